/*
 * Drives the skin-properties frame through its widgets with QtTest and GoogleTest. Each test
 * checks that an edit reaches the shown TSkinComponent, marks it changed and redraws the menu and
 * dialog previews. The fixture installs fresh program settings and shows their skin in a new
 * frame. It also sets a Libraries folder under a program folder scope, and a scripted dialogs
 * guard queues colour and file answers and records each dialog call. Tests read back widget texts,
 * swatch brushes, preview pixels at fixed points, the skin's properties, HasChange and the
 * OnNameChanged count. Some also save window grabs as images.
 */
#include "designer/explorer/FFrameSkinProperties.h"

#include "common/Grabs.h"
#include "common/QtPrinters.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/explorer/SkinPropertiesPreview.h"
#include "designer/explorer/SourceTextMemo.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "designer/sources/UnitTextFileToSkinAPI.h"
#include "designer/support/SkinSourceTestSupport.h"
#include "document/XSkin.h"
#include "imaging/colour/Shapes.h"
#include "platform/core/Dialogs.h"
#include "platform/core/IniFiles.h"
#include "platform/widgets/ImageViewWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

using namespace DesignerTest;

namespace {

// A pixel that no text or artwork covers in each preview: the main menu's body and highlight
// of the 4.xx layout, the 3.xx frame's corner, the dialog's body.
const QPoint kMenu4Body(140, 60);
const QPoint kMenu4Highlight(100, 74);
const QPoint kMenu3FrameCorner(4, 55);
const QPoint kDialogBody(5, 100);

// Shared fixture: each test starts from a fresh skin with every colour none, shown once in a 600
// by 540 frame, with no change recorded.
class FrameSkinPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings must be installed before they are read back, because the skin the frame
        // edits is the one these settings own.
        SetProgramSettings(TProgramSettings::Create());
        Settings = GetProgramSettings();
        // Set before the frame exists, so the file dialogs of the load and save actions open here;
        // tests compare InitialDir with this folder.
        Settings->LibrariesFolder = Folder.MakeFolder(QStringLiteral("Libraries"));
        Skin = Settings->Skin.get();
        Frame = std::make_unique<TFrameSkinProperties>();
        // Hooked before ShowSkin, so a test can prove that merely showing a skin fires no name
        // change. Each call also keeps the title as it stands at that moment.
        Frame->OnNameChanged = [this] {
            ++NameChanges;
            TitlesSeen.append(Skin->TITLE());
        };
        Frame->resize(600, 540);
        Frame->ShowSkin(Skin);
    }

    void TearDown() override
    {
        // The skin belongs to the settings, so the frame that points at it is destroyed first.
        Frame.reset();
        SetProgramSettings(nullptr);
    }

    // Reads the preview layer's own bitmap, not what the view paints, so points are in picture
    // coordinates and need no offset for where the view places the picture.
    TColor32 MenuPixel(QPoint p) const { return Frame->MenuLayer()->Bitmap().Pixel(p.x(), p.y()); }
    TColor32 DialogPixel(QPoint p) const { return Frame->DialogLayer()->Bitmap().Pixel(p.x(), p.y()); }
    // Tags run 1 to 6 and Panels is zero-based, so tag 1 is Panels[0]. Tag order is background,
    // foreground, highlight, highlight text, dialog background, button face.
    TBrush32 SwatchBrush(int tag) const { return Frame->Panels[size_t(tag - 1)]->Shape().Brush(); }

    // Sets each colour through the frame, then refreshes once so fields, swatches and previews all
    // show the new values. HasChange is left set; callers clear it when they need a clean start.
    void SetAllColors(const std::array<TColor, 6>& colors)
    {
        for (int tag = 1; tag <= 6; ++tag)
            Frame->SetMenuColor(tag, colors[size_t(tag - 1)]);
        Frame->RefreshControls();
    }

    // Declared first among the members, so it is destroyed last, after the dialogs guard and the
    // frame.
    TProgramFolderScope Folder;
    // A queued std::nullopt answers a colour or file dialog as cancelled; Calls() keeps the kind,
    // text and options of every dialog shown.
    TScriptedDialogsGuard Dialogs;
    TSkinModule Module;
    TProgramSettings* Settings = nullptr;
    TSkinComponent* Skin = nullptr;
    std::unique_ptr<TFrameSkinProperties> Frame;
    // Counts OnNameChanged calls; tests zero it themselves when setup work would fire it.
    int NameChanges = 0;
    QStringList TitlesSeen;
};

TEST_F(FrameSkinPropertiesTest, ANewSkinShowsItsDefaultsWithoutBeingChanged)
{
    // The default title of a new skin.
    EXPECT_EQ(Frame->Edit1->text(), QStringLiteral("NoNameSkin"));
    EXPECT_EQ(Frame->Memo1->toPlainText(), QString());
    EXPECT_EQ(Frame->Memo2->toPlainText(), QString());
    for (int tag = 1; tag <= 6; ++tag) {
        SCOPED_TRACE(tag);
        // A colour that is none draws its swatch with a clear brush rather than a fill.
        EXPECT_EQ(SwatchBrush(tag).Color, clNone);
        EXPECT_EQ(SwatchBrush(tag).Style, TBrushStyle::bsClear);
        // none has no digits: an empty field that reads "none"
        EXPECT_EQ(Frame->ColorEdits[size_t(tag - 1)]->text(), QString());
        EXPECT_EQ(Frame->ColorEdits[size_t(tag - 1)]->placeholderText(), QStringLiteral("none"));
    }
    // The list shows the skin's default 24-bit format by name.
    EXPECT_EQ(Frame->ComboBox1->currentText(), QStringLiteral("pf24bit"));
    EXPECT_TRUE(Frame->cZentrel4->isChecked());
    EXPECT_FALSE(Frame->cZentrel3->isChecked());
    EXPECT_EQ(Frame->FlatPageControl1->tabText(0), QStringLiteral("Properties"));
    EXPECT_EQ(Frame->FlatPageControl1->tabText(1), QStringLiteral("Menu/Dialogs Colors Editor"));
    EXPECT_EQ(Frame->FlatPageControl1->tabText(2), QStringLiteral("Other"));
    // the previews in the shell's defaults
    EXPECT_EQ(MenuPixel(kMenu4Body), SkinPreview::DefaultBackground);
    EXPECT_EQ(MenuPixel(kMenu4Highlight), SkinPreview::DefaultHighlight);
    EXPECT_EQ(DialogPixel(kDialogBody), SkinPreview::DefaultBackground);
    // Showing a skin only reads it: no change is recorded and the explorer is not told.
    EXPECT_FALSE(Skin->HasChange());
    EXPECT_EQ(NameChanges, 0);
}

TEST_F(FrameSkinPropertiesTest, PreviewLayersLieExactlyOverTheViewsPictures)
{
    // The view must be shown and exposed before GetBitmapRect and the paint buffer reflect a real
    // widget size.
    Frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
    // Brings the colour previews on screen so their views lay out and paint.
    Frame->ShowColorsEditor();
    QApplication::processEvents();
    struct {
        TImage32Widget* View;
        TBitmapLayer* Layer;
        QSize Picture;
    } previews[] = {{Frame->ImgView, Frame->MenuLayer(), QSize(208, 320)},
                    {Frame->ImgView2, Frame->DialogLayer(), QSize(208, 160)}};
    for (const auto& p : previews) {
        TCustomImage32& image = p.View->Image();
        ASSERT_EQ(image.Layers().Count(), 1);
        EXPECT_EQ(image.Layers().Items(0), p.Layer);
        EXPECT_EQ(image.Bitmap().Width(), p.Picture.width());
        EXPECT_EQ(image.Bitmap().Height(), p.Picture.height());
        EXPECT_EQ(p.Layer->Bitmap().Width(), p.Picture.width());
        EXPECT_EQ(p.Layer->Bitmap().Height(), p.Picture.height());
        EXPECT_EQ(p.Layer->Bitmap().DrawMode(), TDrawMode::dmBlend);
        EXPECT_FLOAT_EQ(image.Scale(), 1.0f);
        const QRect shown = image.GetBitmapRect();
        const TFloatRect at = p.Layer->GetAdjustedLocation();
        // The layer's float rectangle excludes its right and bottom edges, while QRect built from
        // two points includes them, hence the minus one. A layer from 10 to 218 gives a QRect
        // whose right is 217 and width 208.
        EXPECT_EQ(QRect(QPoint(int(at.Left), int(at.Top)), QPoint(int(at.Right) - 1, int(at.Bottom) - 1)), shown);
    }
    // an opaque preview pixel is what the view shows there
    TCustomImage32& menu = Frame->ImgView->Image();
    const TBitmap32& buffer = menu.PaintBuffer();
    const QPoint at = menu.GetBitmapRect().topLeft() + kMenu4Body;
    EXPECT_EQ(buffer.Pixel(at.x(), at.y()), SkinPreview::DefaultBackground);
    // the backdrop shows where the layer is transparent (below the menus)
    const QPoint open = menu.GetBitmapRect().topLeft() + QPoint(5, 290);
    // The paint buffer is opaque, so the backdrop pixel is compared with its alpha forced to FF.
    // The point (5, 290) lies in the 320-high picture below the drawn menus.
    EXPECT_EQ(buffer.Pixel(open.x(), open.y()), menu.Bitmap().Pixel(5, 290) | 0xFF000000u);

    // showing the skin again makes the layers anew, one per view
    Frame->ShowSkin(Skin);
    EXPECT_EQ(Frame->ImgView->Image().Layers().Count(), 1);
    EXPECT_EQ(Frame->ImgView2->Image().Layers().Count(), 1);
}

TEST_F(FrameSkinPropertiesTest, TypingTheTitleDropsBlanksAtOnceAndTellsTheExplorer)
{
    // Clearing the field fires name changes too, so the counters are reset after it.
    Frame->Edit1->clear();
    NameChanges = 0;
    TitlesSeen.clear();
    // Nine keystrokes give nine notifications, including the two blanks that are dropped. After
    // the third key (" ") the title is still "My", which TitlesSeen.at(2) checks.
    QTest::keyClicks(Frame->Edit1, QStringLiteral("My Skin 1"));
    EXPECT_EQ(Skin->TITLE(), QStringLiteral("MySkin1"));
    EXPECT_EQ(Frame->Edit1->text(), QStringLiteral("MySkin1"));
    EXPECT_TRUE(Skin->HasChange());
    // once per keystroke, each time with the title as it then stands
    EXPECT_EQ(NameChanges, 9);
    EXPECT_EQ(TitlesSeen.last(), QStringLiteral("MySkin1"));
    EXPECT_EQ(TitlesSeen.at(2), QStringLiteral("My"));

    // the refresh writes the title back without moving the user's place in it
    Frame->Edit1->setCursorPosition(2);
    QTest::keyClicks(Frame->Edit1, QStringLiteral(" X"));
    EXPECT_EQ(Skin->TITLE(), QStringLiteral("MyXSkin1"));
    EXPECT_EQ(Frame->Edit1->cursorPosition(), 3);
    // the dialog preview names the skin by its title
    EXPECT_EQ(DialogPreviewTexts(*Skin).TITLE, QStringLiteral("MyXSkin1"));
}

TEST_F(FrameSkinPropertiesTest, PixelFormatListFollowsTheSkinAndSetsIt)
{
    // The list holds five entries, pf8bit to pf32bit at indexes 0 to 4. Any other format shows no
    // selection (-1) and is kept in the skin untouched, without marking it changed.
    const struct {
        TSkinPixelFormat Format;
        int Item;
    } cases[] = {
        {TSkinPixelFormat::pfDevice, -1}, {TSkinPixelFormat::pf1bit, -1}, {TSkinPixelFormat::pf4bit, -1},
        {TSkinPixelFormat::pf8bit, 0}, {TSkinPixelFormat::pf15bit, 1}, {TSkinPixelFormat::pf16bit, 2},
        {TSkinPixelFormat::pf24bit, 3}, {TSkinPixelFormat::pf32bit, 4}, {TSkinPixelFormat::pfCustom, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Format));
        Skin->SetPixelFormat(c.Format);
        Frame->ShowSkin(Skin);
        EXPECT_EQ(Frame->ComboBox1->currentIndex(), c.Item);
        EXPECT_EQ(Skin->PixelFormat(), c.Format);
        EXPECT_FALSE(Skin->HasChange());
    }
    // A choice in the list writes the format, marks the skin changed and tells the explorer once.
    Frame->ComboBox1->setCurrentIndex(4);
    EXPECT_EQ(Skin->PixelFormat(), TSkinPixelFormat::pf32bit);
    EXPECT_TRUE(Skin->HasChange());
    EXPECT_EQ(NameChanges, 1);
    Frame->ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(Skin->PixelFormat(), TSkinPixelFormat::pf8bit);
}

TEST_F(FrameSkinPropertiesTest, ShellVersionButtonsRedrawTheMenuWithoutChangingTheSkin)
{
    // In the 4.xx layout (4, 55) is not the grey frame corner that the 3.xx layout draws there.
    EXPECT_NE(MenuPixel(kMenu3FrameCorner), SkinPreview::Grey);
    QTest::mouseClick(Frame->cZentrel3, Qt::LeftButton);
    ASSERT_TRUE(Frame->cZentrel3->isChecked());
    EXPECT_EQ(MenuPixel(kMenu3FrameCorner), SkinPreview::Grey);
    // One pixel inside the 3.xx corner the menu body begins, in the default background.
    EXPECT_EQ(MenuPixel(QPoint(5, 56)), SkinPreview::DefaultBackground);
    EXPECT_FALSE(Skin->HasChange());
    EXPECT_EQ(NameChanges, 0);
    // colour changes keep the chosen layout
    Frame->SpeedButton2Click(1);
    EXPECT_EQ(MenuPixel(kMenu3FrameCorner), SkinPreview::Grey);
    QTest::mouseClick(Frame->cZentrel4, Qt::LeftButton);
    EXPECT_NE(MenuPixel(kMenu3FrameCorner), SkinPreview::Grey);
    EXPECT_EQ(MenuPixel(kMenu4Body), SkinPreview::DefaultBackground);
}

TEST_F(FrameSkinPropertiesTest, ClickingASwatchPicksItsColourAndCancelKeepsItButStillMarksTheSkin)
{
    Frame->show();
    Frame->ShowColorsEditor();
    for (int tag = 1; tag <= 6; ++tag) {
        SCOPED_TRACE(tag);
        // Both the changed flag and the dialog log are cleared per tag, so each swatch is checked
        // on its own.
        Skin->SetHasChange(false);
        Dialogs->ClearCalls();
        const TColor before = Frame->MenuColor(tag);
        // 0x102030 times the tag gives a distinct colour per tag, from 0x102030 up to 0x60C120 for
        // tag 6, all within 24 bits.
        const TColor chosen = TColor(0x102030 * tag);
        Dialogs->QueueColor(chosen);
        QTest::mouseClick(Frame->Panels[size_t(tag - 1)], Qt::LeftButton);
        ASSERT_EQ(Dialogs->Calls().size(), 1u);
        EXPECT_EQ(Dialogs->Calls()[0].Kind, QStringLiteral("PickColor"));
        // The picker opens on the swatch's current colour, passed as its text.
        EXPECT_EQ(Dialogs->Calls()[0].Text, ColorToString(before));
        EXPECT_EQ(Frame->MenuColor(tag), chosen);
        EXPECT_EQ(SwatchBrush(tag).Color, chosen);
        EXPECT_EQ(SwatchBrush(tag).Style, TBrushStyle::bsSolid);
        EXPECT_TRUE(Skin->HasChange());

        Skin->SetHasChange(false);
        // A cancelled picker keeps the colour, but the click still marks the skin changed.
        Dialogs->QueueColor(std::nullopt);
        QTest::mouseClick(Frame->Panels[size_t(tag - 1)], Qt::LeftButton);
        EXPECT_EQ(Frame->MenuColor(tag), chosen);
        EXPECT_TRUE(Skin->HasChange());
    }
    // each colour went to its own property
    EXPECT_EQ(Skin->ColorForBackground(), TColor(0x102030));
    EXPECT_EQ(Skin->ColorForForeground(), TColor(0x102030 * 2));
    EXPECT_EQ(Skin->ColorForHighlight(), TColor(0x102030 * 3));
    EXPECT_EQ(Skin->ColorForHighlightText(), TColor(0x102030 * 4));
    EXPECT_EQ(Skin->ColorForDialogBackground(), TColor(0x102030 * 5));
    EXPECT_EQ(Skin->ColorForButtonFace(), TColor(0x102030 * 6));
    // Two clicks for each of six swatches, and every click tells the explorer, the cancelled ones
    // too.
    EXPECT_EQ(NameChanges, 12);
}

TEST_F(FrameSkinPropertiesTest, EachResetButtonClearsOnlyItsOwnColour)
{
    const std::array<TColor, 6> colors{clRed, clLime, clBlue, clYellow, clAqua, clFuchsia};
    for (int tag = 1; tag <= 6; ++tag) {
        SCOPED_TRACE(tag);
        SetAllColors(colors);
        Skin->SetHasChange(false);
        QTest::mouseClick(Frame->ResetButtons[size_t(tag - 1)], Qt::LeftButton);
        for (int other = 1; other <= 6; ++other)
            EXPECT_EQ(Frame->MenuColor(other), other == tag ? clNone : colors[size_t(other - 1)]) << other;
        EXPECT_EQ(SwatchBrush(tag).Style, TBrushStyle::bsClear);
        EXPECT_TRUE(Skin->HasChange());
    }
    // the preview falls back to the default of a colour that is none
    SetAllColors(colors);
    // With the background none the menu body falls back to the default, while the dialog body
    // still shows tag 5, the dialog background in aqua.
    Frame->SpeedButton2Click(1);
    EXPECT_EQ(MenuPixel(kMenu4Body), SkinPreview::DefaultBackground);
    EXPECT_EQ(DialogPixel(kDialogBody), Color32(clAqua));
}

// A colour that is none reads as none in its field whatever made it none, never as the
// FFFFFF of its value's low bytes: white stays FFFFFF, and none an empty field under "none".
TEST_F(FrameSkinPropertiesTest, AColourThatIsNoneReadsAsNoneInItsField)
{
    // Text sources are written here and read back in the imported-skin case.
    const QString sources = Folder.MakeFolder(QStringLiteral("Sources"));
    {
        // The demo skin's sources: two colours set, the dialog background and button face none.
        TSkinComponent demo;
        demo.SetTITLE(QStringLiteral("DemoSkin"));
        demo.SetColorForBackground(clWhite);
        demo.SetColorForForeground(clBlack);
        // A fresh component's other four colours are none, so the written sources carry only
        // background and foreground.
        WriteSkinTextFile(&demo, sources + QStringLiteral("/DemoSkin"));
    }
    const QString colorsFile = Folder.File(QStringLiteral("Libraries/None.VL6"));
    {
        TSkinComponent none;
        TIniFile ini(colorsFile);
        // A fresh component has all six colours none, so this file sets every colour to none when
        // loaded.
        none.SaveMenuColors(&ini);
    }
    // Each case starts from all six colours red, so any none afterwards came from that case.
    const std::array<TColor, 6> set{clRed, clRed, clRed, clRed, clRed, clRed};
    struct TCase {
        const char* Name;
        std::function<void()> MakeNone;
        std::array<bool, 6> None;
    };
    const TCase cases[] = {
        {"reset button", [&] { Frame->SpeedButton2Click(5); }, {false, false, false, false, true, false}},
        {"Reset All Colors", [&] { Frame->ActionResetColorsExecute(); }, {true, true, true, true, true, true}},
        {"loaded menu colours",
         [&] {
             Dialogs->QueueFileName(colorsFile);
             Frame->ActionLoadExecute();
         },
         {true, true, true, true, true, true}},
        {"imported skin",
         [&] {
             // The skin is reset, then read from the sources and shown again, the way an import
             // does it.
             Skin->Reset();
             ASSERT_TRUE(ReadSkinTextFile(Skin, sources + QStringLiteral("/DemoSkin")));
             Frame->ShowSkin(Skin);
         },
         {false, false, true, true, true, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Refills all six colours before each case so cases do not depend on each other.
        SetAllColors(set);
        c.MakeNone();
        for (int tag = 1; tag <= 6; ++tag) {
            SCOPED_TRACE(tag);
            const bool none = c.None[size_t(tag - 1)];
            EXPECT_EQ(Frame->MenuColor(tag) == clNone, none);
            EXPECT_EQ(Frame->ColorEdits[size_t(tag - 1)]->text().isEmpty(), none)
                << Frame->ColorEdits[size_t(tag - 1)]->text().toStdString();
        }
    }
    // The imported white reads white.
    EXPECT_EQ(Frame->ColorEdits[0]->text(), QStringLiteral("FFFFFF"));
    EXPECT_EQ(Frame->ColorEdits[1]->text(), QStringLiteral("000000"));
    // Leaving a field of a colour that is none with a part typed puts "none" back.
    QLineEdit* edit = Frame->ColorEdits[4];
    edit->setFocus();
    // Two digits typed into tag 5's empty field: the colour stays none until six are typed.
    QTest::keyClicks(edit, QStringLiteral("12"));
    EXPECT_EQ(Frame->MenuColor(5), clNone);
    Frame->ColorEdits[3]->setFocus();
    QApplication::processEvents();
    // The signal is sent directly so the leaving handler runs whatever the focus move delivered.
    // The partly typed "12" is replaced by the empty field.
    emit edit->editingFinished();
    EXPECT_EQ(edit->text(), QString());
    Frame->FlatPageControl1->setCurrentIndex(1);
    Frame->show();
    QApplication::processEvents();
    SaveGrab(*Frame, QStringLiteral("skin-properties-colours-none.png"));
}

// The frame taken down (the program's end) while a colour field has the focus: the field's
// last "editing finished" reaches nothing of the frame that is gone.
TEST_F(FrameSkinPropertiesTest, TheFrameGoesWhileAColourFieldHasTheFocus)
{
    // The colours tab is shown and the window activated so the field really holds the focus when
    // the frame is destroyed.
    Frame->FlatPageControl1->setCurrentIndex(1);
    Frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
    Frame->activateWindow();
    QLineEdit* edit = Frame->ColorEdits[2];
    edit->setFocus();
    // A partial entry leaves the field mid-edit, so its focus loss during destruction emits
    // editingFinished.
    QTest::keyClicks(edit, QStringLiteral("12"));
    QApplication::processEvents();
    Frame.reset();   // under the sanitizers a call into the gone frame fails here
    SUCCEED();
}

TEST_F(FrameSkinPropertiesTest, ColourFieldsShowRedGreenBlueAndTakeSixTypedDigits)
{
    // TColor keeps red in its low byte, so 0x00563412 shows as "123456": red 12, green 34, blue
    // 56.
    SetAllColors({TColor(0x00563412), clRed, clBtnFace, clBlack, clWhite, clNone});
    EXPECT_EQ(Frame->ColorEdits[0]->text(), QStringLiteral("123456"));
    EXPECT_EQ(Frame->ColorEdits[1]->text(), QStringLiteral("FF0000"));
    EXPECT_EQ(Frame->ColorEdits[2]->text(), QStringLiteral("0F0000"));   // a system colour's low bytes
    EXPECT_EQ(Frame->ColorEdits[3]->text(), QStringLiteral("000000"));
    EXPECT_EQ(Frame->ColorEdits[4]->text(), QStringLiteral("FFFFFF"));

    QLineEdit* edit = Frame->ColorEdits[1];
    Skin->SetHasChange(false);
    edit->selectAll();
    // Replaces the selected text; five digits do not yet make a colour, so nothing is written and
    // no change is recorded.
    QTest::keyClicks(edit, QStringLiteral("12ab5"));
    // five digits wait: the colour stays
    EXPECT_EQ(Skin->ColorForForeground(), clRed);
    EXPECT_FALSE(Skin->HasChange());
    QTest::keyClicks(edit, QStringLiteral("6"));
    // The sixth digit commits: "12ab56" becomes red 12, green AB, blue 56, stored as 0x0056AB12,
    // and the field is rewritten in upper case.
    EXPECT_EQ(Skin->ColorForForeground(), TColor(0x0056AB12));
    EXPECT_EQ(edit->text(), QStringLiteral("12AB56"));
    EXPECT_TRUE(Skin->HasChange());
    // the dialog preview's texts now stand in the typed colour
    int typed = 0;
    // Scans the region of the dialog preview's texts for pixels exactly in the typed colour as
    // ARGB 0xFF12AB56; more than twenty shows the text was redrawn in it.
    for (int y = 62; y <= 90; ++y)
        for (int x = 10; x < 120; ++x)
            typed += Frame->DialogLayer()->Bitmap().Pixel(x, y) == 0xFF12AB56u;
    EXPECT_GT(typed, 20);

    // what is not hexadecimal is not typed; a short text is put back on leaving the field
    edit->selectAll();
    // The two z's are refused as they are typed, leaving only "9".
    QTest::keyClicks(edit, QStringLiteral("zz9"));
    EXPECT_EQ(edit->text(), QStringLiteral("9"));
    // Return with fewer than six digits restores the last full value and leaves the colour as it
    // was.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("12AB56"));
    EXPECT_EQ(Skin->ColorForForeground(), TColor(0x0056AB12));
}

TEST_F(FrameSkinPropertiesTest, ResetAllColoursThenSaveWritesSixKeysOfNone)
{
    SetAllColors({clRed, clLime, clBlue, clYellow, clAqua, clFuchsia});
    Skin->SetHasChange(false);
    // Triggering the action runs the same handler as the menu entry.
    Frame->ActionResetColors->trigger();
    for (int tag = 1; tag <= 6; ++tag) {
        EXPECT_EQ(Frame->MenuColor(tag), clNone) << tag;
        EXPECT_EQ(SwatchBrush(tag).Color, clNone) << tag;
    }
    EXPECT_TRUE(Skin->HasChange());

    const QString file = Settings->LibrariesFolder + QStringLiteral("Plain.VL6");
    Dialogs->QueueFileName(file);
    Frame->ActionSave->trigger();
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    const TFileDialogOptions& options = Dialogs->Calls()[0].Options;
    EXPECT_EQ(Dialogs->Calls()[0].Kind, QStringLiteral("SaveFileName"));
    EXPECT_EQ(options.Title, QStringLiteral("Save Menu Colors File"));
    EXPECT_EQ(options.Filter, QStringLiteral("Velmoran Menu Colors File (*.VL6)|*.VL6"));
    EXPECT_EQ(options.DefaultExt, QStringLiteral("VL6"));
    // The save dialog asks before overwriting an existing file.
    EXPECT_TRUE(options.OverwritePrompt);
    EXPECT_EQ(options.InitialDir, Settings->LibrariesFolder);
    // The written file uses CRLF line ends, a WhatIs section first, then six MenuColors keys in
    // tag order with a blank line after each section. A colour that is none is written by name as
    // clNone.
    EXPECT_EQ(ReadFile(file), QByteArray("[WhatIs]\r\n"
                                          "Dest=This is Velmoran Menu Colors File\r\n"
                                          "\r\n"
                                          "[MenuColors]\r\n"
                                          "Base_Background=clNone\r\n"
                                          "Base_Foreground=clNone\r\n"
                                          "Highlight=clNone\r\n"
                                          "Highlight_text=clNone\r\n"
                                          "Dialog_Background=clNone\r\n"
                                          "Button_Face=clNone\r\n"
                                          "\r\n"));
}

TEST_F(FrameSkinPropertiesTest, SaveKeepsTheFilesOtherSectionsAndACancelledDialogWritesNothing)
{
    const QString file = Settings->LibrariesFolder + QStringLiteral("Shared.VL6");
    // A section the colours file does not own, which saving must keep in place at the start.
    WriteFile(file, "[Notes]\r\nBy=Ann\r\n\r\n");
    Skin->SetColorForHighlight(clRed);
    Dialogs->QueueFileName(file);
    Frame->ActionSave->trigger();
    const QByteArray bytes = ReadFile(file);
    EXPECT_TRUE(bytes.startsWith("[Notes]\r\nBy=Ann\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Highlight=clRed\r\n")) << bytes.toStdString();
    // A successful save clears the skin's changed flag.
    EXPECT_FALSE(Skin->HasChange());

    // A cancelled save and a cancelled load neither write, nor mark the skin, nor leave any other
    // file in the folder.
    Dialogs->QueueFileName(std::nullopt);
    Frame->ActionSave->trigger();
    Dialogs->QueueFileName(std::nullopt);
    Frame->ActionLoad->trigger();
    EXPECT_EQ(ReadFile(file), bytes);
    EXPECT_FALSE(Skin->HasChange());
    EXPECT_EQ(QDir(Settings->LibrariesFolder).entryList(QDir::Files), QStringList{QStringLiteral("Shared.VL6")});
}

TEST_F(FrameSkinPropertiesTest, LoadReadsTheColoursAndRefreshesEveryControl)
{
    const QString file = Settings->LibrariesFolder + QStringLiteral("Red.VL6");
    // "$000000FF" has FF in the low (red) byte, so it reads as clRed; Button_Face uses a colour
    // name instead.
    WriteFile(file, "[MenuColors]\r\nHighlight=$000000FF\r\nButton_Face=clBlue\r\n");
    Skin->SetColorForBackground(clLime);
    Dialogs->QueueFileName(file);
    Frame->ActionLoad->trigger();
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    const TFileDialogOptions& options = Dialogs->Calls()[0].Options;
    EXPECT_EQ(options.Title, QStringLiteral("Load Menu Colors File"));
    EXPECT_EQ(options.Filter, QStringLiteral("Velmoran Menu Colors File (*.VL6)|*.VL6"));
    EXPECT_EQ(options.DefaultExt, QStringLiteral("VL6"));
    EXPECT_EQ(options.InitialDir, Settings->LibrariesFolder);

    EXPECT_EQ(Skin->ColorForHighlight(), clRed);
    EXPECT_EQ(Skin->ColorForButtonFace(), clBlue);
    // a key the file lacks keeps the colour
    EXPECT_EQ(Skin->ColorForBackground(), clLime);
    EXPECT_TRUE(Skin->HasChange());
    EXPECT_EQ(SwatchBrush(3).Color, clRed);
    EXPECT_EQ(Frame->ColorEdits[2]->text(), QStringLiteral("FF0000"));
    // Preview pixels are ARGB, so red highlight reads 0xFFFF0000 and the lime body 0xFF00FF00.
    EXPECT_EQ(MenuPixel(kMenu4Highlight), 0xFFFF0000u);
    EXPECT_EQ(MenuPixel(kMenu4Body), 0xFF00FF00u);
}

TEST_F(FrameSkinPropertiesTest, AMalformedColourInTheFileIsReportedAndChangesNothing)
{
    const QString file = Settings->LibrariesFolder + QStringLiteral("Bad.VL6");
    WriteFile(file, "[MenuColors]\r\nBase_Background=clRed\r\nHighlight=reddish\r\n");
    Dialogs->QueueFileName(file);
    Frame->ActionLoad->trigger();
    // The file dialog is the first call and the error message the second.
    ASSERT_EQ(Dialogs->Calls().size(), 2u);
    EXPECT_EQ(Dialogs->Calls()[1].Kind, QStringLiteral("MessageDlg"));
    EXPECT_EQ(Dialogs->Calls()[1].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(Dialogs->Calls()[1].Text.contains(QStringLiteral("reddish"))) << Dialogs->Calls()[1].Text.toStdString();
    // The valid Base_Background line before the bad one is not applied either: a file with one bad
    // value changes no colour.
    for (int tag = 1; tag <= 6; ++tag)
        EXPECT_EQ(Frame->MenuColor(tag), clNone) << tag;
    EXPECT_FALSE(Skin->HasChange());
    EXPECT_EQ(SwatchBrush(1).Color, clNone);
    EXPECT_EQ(MenuPixel(kMenu4Body), SkinPreview::DefaultBackground);
}

TEST_F(FrameSkinPropertiesTest, AuthorAndCommentRefuseWhatTheTextSourcesCannotCarry)
{
    const struct {
        TSourceTextMemo* Memo;
        const char* What;
    } fields[] = {
        {Frame->Memo1, "AUTHOR"},
        {Frame->Memo2, "COMMENT"},
    };
    // Field 0 stores to AUTHOR, field 1 to COMMENT.
    auto stored = [this](int field) { return field == 0 ? Skin->AUTHOR() : Skin->COMMENT(); };
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(fields[f].What);
        TSourceTextMemo* memo = fields[f].Memo;
        const QString what = QStringLiteral("The skin's ") + QLatin1String(fields[f].What);
        memo->setFocus();

        // a quotation mark typed among letters: the letters are taken, the mark is not
        QTest::keyClicks(memo, QStringLiteral("Jo\""));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("Jo"));
        EXPECT_EQ(stored(f), QStringLiteral("Jo"));
        EXPECT_FALSE(Frame->EntryWarning->isHidden());
        EXPECT_TRUE(Frame->EntryWarning->text().startsWith(what + QStringLiteral(" cannot hold a quotation mark")))
            << Frame->EntryWarning->text().toStdString();
        // the message goes with the next entry that is taken
        QTest::keyClicks(memo, QStringLiteral("e"));
        EXPECT_EQ(stored(f), QStringLiteral("Joe"));
        EXPECT_TRUE(Frame->EntryWarning->isHidden());

        // Return, Enter and Shift+Return insert no line break
        for (auto [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::NoModifier},
                                      std::pair{Qt::Key_Return, Qt::ShiftModifier}}) {
            QTest::keyClick(memo, key, modifiers);
            EXPECT_EQ(memo->toPlainText(), QStringLiteral("Joe"));
            EXPECT_TRUE(Frame->EntryWarning->text().contains(QStringLiteral("cannot hold a line break")));
        }

        // a paste with a line break or a quotation mark is refused whole; a clean one is taken
        QApplication::clipboard()->setText(QStringLiteral(" and\nAnn"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("Joe"));
        QApplication::clipboard()->setText(QStringLiteral(" \"Ann\""));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("Joe"));
        EXPECT_TRUE(Frame->EntryWarning->text().contains(QStringLiteral("quotation mark")));
        // A paste with neither is taken and stored, and hides the warning.
        QApplication::clipboard()->setText(QStringLiteral(" & Ann"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("Joe & Ann"));
        EXPECT_EQ(stored(f), QStringLiteral("Joe & Ann"));
        EXPECT_TRUE(Frame->EntryWarning->isHidden());
    }
    EXPECT_TRUE(Skin->HasChange());
    EXPECT_EQ(DialogPreviewTexts(*Skin).AUTHOR, QStringLiteral("Joe & Ann"));
}

TEST_F(FrameSkinPropertiesTest, ATextFromAnOlderProjectIsShownWholeAndStaysEditable)
{
    // A value the memo would refuse when typed, set directly on the skin.
    Skin->SetAUTHOR(QStringLiteral("Ann\n\"B\""));
    Frame->ShowSkin(Skin);
    // Shown unchanged, line break and quotation marks included, without marking the skin changed.
    EXPECT_EQ(Frame->Memo1->toPlainText(), QStringLiteral("Ann\n\"B\""));
    EXPECT_FALSE(Skin->HasChange());
    Frame->Memo1->setFocus();
    Frame->Memo1->moveCursor(QTextCursor::End);
    // Typing more is allowed; the characters already there bring no warning.
    QTest::keyClicks(Frame->Memo1, QStringLiteral("x"));
    EXPECT_EQ(Skin->AUTHOR(), QStringLiteral("Ann\n\"B\"x"));
    EXPECT_TRUE(Frame->EntryWarning->isHidden());
}

TEST_F(FrameSkinPropertiesTest, WithoutASkinTheFrameShowsNothingAndChangesNothing)
{
    // With no skin the tabs are disabled and the title field is empty.
    Frame->ShowSkin(nullptr);
    EXPECT_EQ(Frame->Skin(), nullptr);
    EXPECT_FALSE(Frame->FlatPageControl1->isEnabled());
    EXPECT_EQ(Frame->Edit1->text(), QString());
    // Each handler returns without touching anything: no dialog opens and the explorer is not
    // told.
    Frame->SkinChanged();
    Frame->SpeedButton2Click(1);
    Frame->ActionResetColorsExecute();
    Frame->ActionLoadExecute();
    EXPECT_TRUE(Dialogs->Calls().empty());
    EXPECT_EQ(NameChanges, 0);
    // The menu preview is left clear, fully transparent white.
    EXPECT_EQ(Frame->MenuLayer()->Bitmap().Pixel(kMenu4Body.x(), kMenu4Body.y()), clTransparentWhite32);

    // Showing a skin again enables the tabs and fills the fields, still without a recorded change.
    Frame->ShowSkin(Skin);
    EXPECT_TRUE(Frame->FlatPageControl1->isEnabled());
    EXPECT_EQ(Frame->Edit1->text(), QStringLiteral("NoNameSkin"));
    EXPECT_FALSE(Skin->HasChange());
}

TEST_F(FrameSkinPropertiesTest, GrabsOfEveryTab)
{
    // Set on the skin before ShowSkin so every tab grabs with filled fields and colours.
    Skin->SetTITLE(QStringLiteral("BlueNight"));
    Skin->SetAUTHOR(QStringLiteral("Ann Example"));
    Skin->SetCOMMENT(QStringLiteral("A calm skin for the evening"));
    Skin->SetColorForBackground(TColor(0x00402010));
    Skin->SetColorForForeground(clWhite);
    Skin->SetColorForHighlight(TColor(0x00C08020));
    Frame->ShowSkin(Skin);
    Frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
    const char* names[] = {"properties", "colors", "other"};
    for (int tab = 0; tab < 3; ++tab) {
        Frame->FlatPageControl1->setCurrentIndex(tab);
        QApplication::processEvents();
        const QImage image = Frame->grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(SaveGrab(image, QStringLiteral("skinprops-%1.png").arg(QLatin1String(names[tab]))));
    }
    // The colours tab is grabbed again in the 3.xx menu layout.
    Frame->cZentrel3->click();
    QApplication::processEvents();
    Frame->FlatPageControl1->setCurrentIndex(1);
    EXPECT_TRUE(SaveGrab(*Frame, QStringLiteral("skinprops-colors3.png")));
    // A refused quotation mark raises the warning, which the grab of the properties tab then
    // shows.
    QTest::keyClicks(Frame->Memo1, QStringLiteral("\""));
    Frame->FlatPageControl1->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(SaveGrab(*Frame, QStringLiteral("skinprops-refused.png")));
    EXPECT_FALSE(Frame->EntryWarning->isHidden());
}

} // namespace

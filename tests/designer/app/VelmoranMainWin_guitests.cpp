/*
 * Drives the main window through real widgets and checks what the user sees and what lands on
 * disk: start-up, window placement, the save questions, Save and Save As, opening, imports, menus,
 * the explorer's editors, closing, and two runs of the built program as child processes. Each
 * fixture test builds the IDE globals and a skin module, opens the window through Start, and tears
 * them down in the reverse order. Dialogs are scripted: every message and file dialog is recorded
 * in FDialogs and answered from queued results or file names, so a test queues its answers before
 * the action that asks. Settings and projects are written by throwaway settings objects, and the
 * globals are then rebuilt so the next window starts as a fresh run would.
 */
#include "designer/app/VelmoranMainWin.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"

#include "common/Grabs.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramAbout.h"
#include "designer/app/ProgramModule.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/canvas/FFrameSkinPageEditor.h"
#include "designer/canvas/FFramePageObjectsList.h"
#include "designer/canvas/FFrameSkinPageProperties.h"
#include "designer/canvas/FFrameSkinPopUpProperties.h"
#include "designer/canvas/PageEditorController.h"
#include "designer/canvas/PhoneScreenGeometry.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "designer/explorer/FFrameSkinExplorer.h"
#include "designer/explorer/FFrameSkinProperties.h"
#include "designer/inspector/FrameGenInspector.h"
#include "document/XSkin.h"
#include "document/XSkinPage.h"
#include "document/XSkinPageObjects.h"
#include "imageeditor/APIForImagesReg.h"
#include "imageeditor/FVelmoranImageEditor.h"
#include "imageeditor/xImgModule.h"
#include "imaging/colour/Shapes.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "kernel/IDEFormPlacement.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "kernel/MRunOnce.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/system/SingleInstanceChannel.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/ModalRunner.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/TestSkinBuilder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocalSocket>
#include <QScrollArea>
#include <QScrollBar>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTreeView>
#include <QToolButton>
#include <QHeaderView>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QToolBar>
#include <QStackedWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using DesignerTest::EntryCaptions;
using DesignerTest::Texts;

// The caption of a window with no project file; the tests compare it exactly, "Untilted" included,
// and the same word is the LastProjectFile value of an unsaved project.
const QString kUntitledCaption = QStringLiteral("Velmoran Ver 2.350  : Untilted");
// The question asked before an action that would drop the changed project; a carriage return sits
// between its two sentences, and tests compare the recorded text to it character for character.
const QString kQuestionNext = QStringLiteral("\"Skin Project\" has Changed \rSave to file before next action?");
// The variant of the save question asked when the window itself is closing, used for
// AskSaveChanges mode 0 and for every close path.
const QString kQuestionClose = QStringLiteral("\"Skin Project\" has Changed \rSave to file before close Velmoran?");

// Fixture for the window tests: each test gets fresh IDE globals, a skin module, a folder scope
// for the user's files and scripted dialogs; the members are constructed before SetUp and
// destroyed after TearDown.
class MainWindowTest : public ::testing::Test {
protected:
    // Globals come first because the module and the window are built on them; the module must
    // exist before Start creates the window.
    void SetUp() override
    {
        CreateIDEGlobals();
        FModule = std::make_unique<TSkinModule>();
    }
    // Releases in reverse order of creation: the window goes before the program settings are
    // dropped, then the module, and the globals last, so nothing is torn down while something
    // still points at it.
    void TearDown() override
    {
        FWindow.reset();
        SetProgramSettings(nullptr);
        FModule.reset();
        FreeIDEGlobals();
    }

    // Builds and shows a fresh window, replacing any earlier one; "velmoran" is prepended as the
    // program name, so the caller's parameters are the command-line arguments after it, and the
    // readers are moved into the window to enable or disable the import actions.
    TVLMMainWindow& Start(const QStringList& parameters = {}, TSkinSourceReaders readers = {})
    {
        FWindow = std::make_unique<TVLMMainWindow>(QStringList{QStringLiteral("velmoran")} + parameters, nullptr,
                                                   std::move(readers));
        FWindow->show();
        return *FWindow;
    }
    // The program settings the window uses; valid only while they exist, that is between Start and
    // a close or SetProgramSettings(nullptr).
    TProgramSettings& Settings() { return *GetProgramSettings(); }
    TSkinComponent& Skin() { return *Settings().Skin; }

    /** A project file written by a settings object of its own. */
    QString WriteProject(const QString& name, const QString& title)
    {
        // A settings object separate from the window's writes the file, so the project under test
        // is neither changed nor marked saved.
        auto writer = TProgramSettings::Create();
        writer->Skin->SetTITLE(title);
        const QString fileName = FFolder.File(name);
        writer->SaveProject(fileName);
        return fileName;
    }
    /** A file with a project's length whose compressed stream is no zlib data. */
    QString WriteDamagedProject()
    {
        const QString fileName = FFolder.File(QStringLiteral("Broken.Qvx"));
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(400, 'x'));
        return fileName;
    }
    /** A settings file naming the last project, written as the program writes it. */
    void WriteSettings(const QString& lastProject, bool loadLastProject)
    {
        // Saved the way the program saves its settings; after that the globals are rebuilt so the
        // next Start begins from the file and not from objects still in memory.
        auto writer = TProgramSettings::Create();
        writer->LastProjectFile = lastProject;
        writer->LoadLastProject = loadLastProject;
        writer->SaveSettings();
        // Rebuilding the globals drops whatever the writer left in them, as a new run of the
        // program would.
        FreeIDEGlobals();
        CreateIDEGlobals();
    }
    // The kinds of every recorded dialog in call order, such as "MessageDlg", "OpenFileName" or
    // "SaveFileName", for tests that check which dialogs appeared and in what sequence.
    QStringList DialogKinds()
    {
        QStringList kinds;
        for (const auto& call : FDialogs->Calls())
            kinds << call.Kind;
        return kinds;
    }
    bool ErrorShown() { return !Errors().isEmpty(); }
    // Only error-type message boxes count; confirmations and information messages recorded in the
    // same list are skipped, so a test can expect exactly the errors it caused.
    QStringList Errors()
    {
        QStringList texts;
        for (const auto& call : FDialogs->Calls())
            if (call.Kind == QLatin1String("MessageDlg") && call.Type == TMsgDlgType::mtError)
                texts << call.Text;
        return texts;
    }

    // Supplies the paths the tests use: project files through File, the configuration file through
    // ConfigFile, the user folder through Path and the program's own folder through ProgramPath.
    DesignerTest::TProgramFolderScope FFolder;
    // Records every dialog call and hands out queued answers; ClearCalls empties the record
    // between steps of one test.
    TScriptedDialogsGuard FDialogs;
    std::unique_ptr<TSkinModule> FModule;
    // Declared last so that, among the members, it is destroyed first; TearDown resets it earlier
    // still.
    std::unique_ptr<TVLMMainWindow> FWindow;
};

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(MainWindowTest, FirstStartWithoutSettingsFileGivesAnEmptyUntitledProject)
{
    // Precondition: without a settings file this is a first start, so every value below is a
    // default.
    ASSERT_FALSE(QFileInfo::exists(FFolder.ConfigFile(QStringLiteral("VelmoranSettings.log"))));
    TVLMMainWindow& window = Start();
    EXPECT_EQ(window.windowTitle(), kUntitledCaption);
    EXPECT_EQ(Skin().TITLE(), QStringLiteral("NoNameSkin"));
    // "Untilted" marks a project with no file yet; Save checks it and opens Save As instead of
    // writing.
    EXPECT_EQ(Settings().LastProjectFile, QStringLiteral("Untilted"));
    EXPECT_EQ(window.Explorer()->Skin(), &Skin());
    EXPECT_FALSE(Skin().HasChange());
    // On failure the texts of any unexpected dialogs are printed, joined by '|'.
    EXPECT_TRUE(FDialogs->Calls().empty()) << FDialogs->Texts().join(QLatin1Char('|')).toStdString();
    // The main window registers its form class under this name, which is also the settings section
    // its place is stored in.
    EXPECT_NE(FindIDEFormClassRecByName(QStringLiteral("VLMMainWindow")), nullptr);
    // the new skin's folder is the skins folder, the dialogs start in their folders
    EXPECT_EQ(Skin().SkinDirectory(), Settings().DirForZ208Skins);
    EXPECT_EQ(FModule->OpenPictureDialog1.InitialDir, Settings().DirForImages);
    EXPECT_EQ(FModule->OpenTextSkinFileDialog.InitialDir, FFolder.Path());
}

// The user's files live in the user's folders: a first start makes the working folders, the
// settings file is written into the configuration folder, nothing beside the program.
TEST_F(MainWindowTest, AFirstStartKeepsItsFilesInTheUsersFoldersAndNothingBesideTheProgram)
{
    TVLMMainWindow& window = Start();
    // Each working folder must exist as a directory under the user folder after the first start.
    for (const char* name : {"Skin Projects", "Skins", "Images", "Libraries"})
        EXPECT_TRUE(QFileInfo(FFolder.File(QLatin1String(name))).isDir()) << name;
    EXPECT_EQ(Settings().DirforSkinProjects, FFolder.Path() + QStringLiteral("Skin Projects/"));
    EXPECT_EQ(Settings().DirForZ208Skins, FFolder.Path() + QStringLiteral("Skins/"));
    EXPECT_EQ(Skin().SkinDirectory(), FFolder.Path() + QStringLiteral("Skins/"));
    // close() returns true because the new project has no changes, so no question is asked and the
    // settings get written.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(QFileInfo::exists(FFolder.ConfigFile(QStringLiteral("VelmoranSettings.log"))));
    // Hidden entries are counted too, so even a hidden settings file beside the program would fail
    // the check.
    EXPECT_TRUE(QDir(FFolder.ProgramPath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

/** A work area of its own for the main window's placement, for as long as it lives. */
class TWorkAreaScope {
public:
    // Replaces the work-area provider with one that always returns the given area and keeps the
    // previous provider; the area is captured by value, so the lambda outlives the argument.
    explicit TWorkAreaScope(TFormRect area) : FPrevious(SetWorkAreaSeam([area] { return area; })) {}
    // Puts the earlier provider back, so a later test or loop case sees its own area, not this
    // one.
    ~TWorkAreaScope() { SetWorkAreaSeam(FPrevious); }

private:
    // The provider that was active before this scope; restored on destruction.
    TWorkAreaSeam FPrevious;
};

// The picture of the README (docs/main-window.png): the main window at work, a page of pictures,
// buttons and labels in its editor with a button selected. With VELMORAN_GRAB_DIR set, the
// window is saved there as "main-window.png" (from the source folder):
//   VELMORAN_GRAB_DIR=docs build-test/tests/designer/designer_guitests --gtest_filter='*PictureOfTheReadme*'

// A normal page: the phone screen between its two status bars.
constexpr int kPageWidth = 208;
// Size of the background bitmap painted by PaintBackground; both values are also the limits of its
// gradient loops.
constexpr int kPageHeight = 276;

// Packs an opaque 32-bit colour with alpha 0xFF in the top byte, then red, green and blue;
// components above 255 would spill into the next byte, so callers pass 0 to 255.
TColor32 Argb(int r, int g, int b) { return TColor32(0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b)); }

// Linear blend between two components, rounded to the nearest integer: for example Mix(40, 128,
// 0.5) gives 84, and t of 0 or 1 returns the ends exactly.
int Mix(int from, int to, double t) { return int(std::lround(from + (to - from) * t)); }

/** A night-blue to teal gradient from top to bottom. */
void PaintBackground(TBitmap32& bitmap)
{
    // SetSize fixes the bitmap to the page size before ScanLine is used, so every row holds
    // kPageWidth pixels.
    bitmap.SetSize(kPageWidth, kPageHeight);
    for (int y = 0; y < kPageHeight; ++y) {
        // t runs from 0 on the top row to 1 on the bottom row (y 275 of 275), so the first row is
        // (14, 40, 86) and the last (24, 128, 140).
        const double t = double(y) / (kPageHeight - 1);
        const TColor32 c = Argb(Mix(14, 24, t), Mix(40, 128, t), Mix(86, 140, t));
        TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < kPageWidth; ++x)
            row[x] = c;
    }
}

/** A rounded tile of one colour with a lighter top half and a white dot; its mask keeps the
 *  corners out. */
void PaintTile(TUserMaskedButton& button, int size, TColor32 colour)
{
    TBitmap32& bitmap = button.Bitmap;
    TBitmap32& mask = button.MaskBitmap;
    bitmap.SetSize(size, size, clBlack32);
    mask.SetSize(size, size, clBlack32);
    // Corner radius is a quarter of the side: 12 for the 48-pixel tiles used below.
    const int r = size / 4;
    // Clamping the point into the inner square [r, size-1-r] and measuring the distance to it
    // gives a rounded rectangle: for size 48, pixel (0, 0) clamps to (12, 12), 144+144 = 288 >
    // 144, so it lies outside and the corner stays masked off.
    const auto inside = [&](int x, int y) {
        const int cx = std::clamp(x, r, size - 1 - r);
        const int cy = std::clamp(y, r, size - 1 - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    // Splits the packed colour back into its three components; the alpha byte is ignored.
    const int red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!inside(x, y))
                continue;
            mask.SetPixel(x, y, clWhite32);
            // The upper half is blended 18% toward white: red 232 becomes Mix(232, 255, 0.18) =
            // 236.
            const double light = y < size / 2 ? 0.18 : 0.0;
            bitmap.SetPixel(x, y, Argb(Mix(red, 255, light), Mix(green, 255, light), Mix(blue, 255, light)));
        }
    // A white disc of radius size/6 (8 for 48) at the centre, drawn over the tile; it is painted
    // into the bitmap only, the mask already covers it.
    const int dot = size / 6;
    for (int y = -dot; y <= dot; ++y)
        for (int x = -dot; x <= dot; ++x)
            if (x * x + y * y <= dot * dot)
                bitmap.SetPixel(size / 2 + x, size / 2 + y, clWhite32);
}

// Adds a label through the test support and turns it white, with colours given as six hex digits
// of red, green and blue.
TPageLABEL* AddText(TSkinPage& page, int x, int y, int w, int h, const QString& text, bool bold)
{
    TPageLABEL* label = DesignerTest::AddLabel(page, x, y, w, h, text);
    label->SetTextColor(QStringLiteral("FFFFFF"));
    label->SetIsBold(bold);
    return label;
}

TEST_F(MainWindowTest, ThePictureOfTheReadmeShowsAPageInTheEditorWithAButtonSelected)
{
    // The registrations run before Start so the window, explorer and page editor find the object
    // classes, inspector tables, image formats, cursors and tool forms they build on.
    RegisterPageObjectClasses();
    DesignerTest::RegisterInspectorTables();
    RegisterImageFormats();
    LoadCursorSet();
    RegisterIDEForms();
    // A fixed desktop-sized work area so the first-start size and the grab do not depend on the
    // machine's screen.
    const TWorkAreaScope desktop({0, 0, 1920, 1200});   // a first start on a desktop screen
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));

    TSkinComponent& skin = Skin();
    skin.SetTITLE(QStringLiteral("Aurora"));
    TSkinPage* home = DesignerTest::AddPage(skin, QStringLiteral("Home"));
    DesignerTest::AddPage(skin, QStringLiteral("Messages"));
    DesignerTest::AddPage(skin, QStringLiteral("Settings"));
    DesignerTest::AddPopUp(skin, 24, 90, 1, 1, 0);
    // Objects are created through their class, so Add returns the base type and is cast to reach
    // the bitmap.
    auto* background = static_cast<TPageBackGround*>(home->Objects().Add(TPageBackGround::StaticClass()));
    PaintBackground(background->Bitmap);
    AddText(*home, 12, 36, 184, 22, QStringLiteral("Good morning"), true);
    AddText(*home, 12, 58, 184, 18, QStringLiteral("3 new messages"), false);
    const TColor32 tiles[] = {Argb(232, 98, 72), Argb(246, 182, 60), Argb(86, 188, 112),
                              Argb(72, 150, 232), Argb(150, 104, 220), Argb(226, 86, 150)};
    TUserMaskedButton* selected = nullptr;
    for (int i = 0; i < 6; ++i) {
        // Three tiles per row, 60 pixels apart across and 70 down: i = 4 sits at x 20 + 1*60 = 80,
        // y 100 + 1*70 = 170, the middle of the second row, and is the one selected.
        TUserMaskedButton* button = DesignerTest::AddMaskedButton(*home, 20 + (i % 3) * 60, 100 + (i / 3) * 70, 48, 48, 0,
                                                    QString::number(i + 1), tiles[i]);
        PaintTile(*button, 48, tiles[i]);
        if (i == 4)
            selected = button;
    }
    // The explorer is handed the skin again after the pages and objects were added, so its tree
    // shows them.
    FWindow->Explorer()->SetSkin(&skin);

    TFrameSkinExplorer& explorer = *FWindow->Explorer();
    // The first page node, which opens the page properties; the tree is expanded so the grab shows
    // every node.
    QTreeWidgetItem* item = explorer.ItemOf({nkPage, 0});
    ASSERT_NE(item, nullptr);
    explorer.TreeView1->expandAll();
    explorer.TreeView1->setCurrentItem(item);
    // Switches the page properties to the editor tab; events are then processed so the editor has
    // the page before it is read.
    explorer.PageProperties->PageControl1->setCurrentIndex(TFrameSkinPageProperties::EditorTab);
    QApplication::processEvents();
    TFrameSkinPageEditor& editor = *explorer.PageProperties->PageEditor;
    ASSERT_EQ(editor.Page(), home);

    // A click on the fifth tile selects it, as the user does.
    QWidget* viewport = editor.ImgView->viewport();
    // The tile's centre in page coordinates, (80+24, 170+24) = (104, 194), shifted by the screen
    // type's object offset and mapped into the view's control coordinates.
    const QPoint onTile = editor.View().BitmapToControl(QPoint(selected->X() + 24, selected->Y() + 24)
                                                        + PageObjectOffset(home->SCREENTYPE()));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onTile);
    QApplication::processEvents();
    ASSERT_NE(editor.Canvas().SelectedLayer(), nullptr);
    EXPECT_EQ(editor.Canvas().SelectedLayer()->Obj(), selected);

    // The canvas shows the page: the background's colour where no object lies.
    const QImage canvas = viewport->grab().toImage();
    // Point (4, 90) lies left of the first tile column (x 20) and below the second label (ending
    // at y 58+18 = 76), so only the background covers it.
    const QPoint open = editor.View().BitmapToControl(QPoint(4, 90) + PageObjectOffset(home->SCREENTYPE()));
    // The grab is in device pixels, so the logical point is scaled by the device pixel ratio
    // before the pixel is read.
    const QColor shown = canvas.pixelColor(open * canvas.devicePixelRatio());
    const TColor32 painted = background->Bitmap.Pixel(4, 90);
    // Alpha is masked off on both sides; only red, green and blue have to match.
    EXPECT_EQ(shown.rgb() & 0xFFFFFF, painted & 0xFFFFFF);

    const QImage window = FWindow->grab().toImage();
    // The grab holds the whole window at device resolution, not a cut-out.
    EXPECT_EQ(window.size(), FWindow->size() * window.devicePixelRatio());
    EXPECT_TRUE(SaveGrab(window, QStringLiteral("main-window.png")));

    // The skin was changed, so closing asks to save; the queued No lets the window close without
    // writing a project.
    FDialogs->QueueResult(mrNo);
    FWindow->close();
}

/** True when no widget between w and its window cuts any of it off (a scroll area's viewport
 *  shows only the part of its content inside it). */
bool WhollyShown(const QWidget* w)
{
    // Starts with w's own rectangle in its own coordinates and moves it into each parent's in
    // turn.
    QRect rect(QPoint(0, 0), w->size());
    // Stops at the top-level window or at a widget without a parent; at every step the rectangle
    // must lie within the parent's rect, so a widget cut by a scroll area's viewport, or pushed
    // past an edge, fails.
    for (const QWidget* child = w; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        rect.translate(child->pos());
        if (!child->parentWidget()->rect().contains(rect))
            return false;
    }
    return true;
}

// Without a stored place the window opens at the size at which the page editor shows whole,
// centred on the work area; on a work area too small for it, as large as the area.
TEST_F(MainWindowTest, FirstStartOpensLargeEnoughForThePageEditorCentredOnTheWorkArea)
{
    // Each case gets its own work area; Whole says whether the area has room for the full client
    // size of the page editor.
    const struct {
        const char* Name;
        TFormRect Area;
        bool Whole;     // the area has room for the whole page editor
    } cases[] = {
        {"a large screen below a panel", {0, 24, 1920, 1176}, true},
        {"a second screen to the right", {1920, 0, 1280, 1024}, true},
        {"a small screen", {0, 0, 800, 480}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TWorkAreaScope area(c.Area);
        TVLMMainWindow& window = Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // After exposure the frame is known; processing events lets the window settle its place
        // with the frame included.
        QApplication::processEvents();   // the place put right by the frame the window has
        const QRect frame = window.frameGeometry();
        const QRect workArea(c.Area.X, c.Area.Y, c.Area.W, c.Area.H);
        EXPECT_TRUE(workArea.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                              << frame.height();
        // The frame's centre matches the area's centre within one pixel, which absorbs integer
        // rounding of odd sizes.
        EXPECT_LE(std::abs(frame.center().x() - workArea.center().x()), 1);
        EXPECT_LE(std::abs(frame.center().y() - workArea.center().y()), 1);
        EXPECT_EQ(window.MainMenu1()->geometry().top(), 0);
        // Closes the window and rebuilds the globals so the next case starts without a placement
        // remembered from this one.
        const auto next = [this] {
            // The next start: a fresh registry, which has placed no window yet.
            FWindow.reset();
            FreeIDEGlobals();
            CreateIDEGlobals();
        };
        // On the 800x480 area the frame fills the area exactly, and the editor checks that follow
        // are skipped.
        if (!c.Whole) {
            EXPECT_EQ(frame.size(), workArea.size());
            next();
            continue;
        }
        // The client area is at least ClientWidth wide and, below the menu bar, at least
        // ClientHeight tall.
        EXPECT_GE(window.width(), TVLMMainWindow::ClientWidth);
        EXPECT_GE(window.height() - window.MainMenu1()->height(), TVLMMainWindow::ClientHeight);
        SaveGrab(window, QStringLiteral("first-start-main-window.png"));

        // A page of the skin in its editor.
        TFrameSkinExplorer& explorer = *window.Explorer();
        explorer.ActionPageAdd->trigger();
        explorer.PageProperties->PageControl1->setCurrentIndex(TFrameSkinPageProperties::EditorTab);
        QApplication::processEvents();
        SaveGrab(window, QStringLiteral("first-start-page-editor.png"));
        // The explorer's page area sits in a scroll area with this object name; visible scroll
        // bars would mean the editor did not fit.
        auto* scroller = explorer.findChild<QScrollArea*>(QStringLiteral("PageControlScroller"));
        ASSERT_NE(scroller, nullptr);
        EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
        TFrameSkinPageEditor& editor = *explorer.PageProperties->PageEditor;
        // Every tool button, none behind the overflow button.
        for (QAction* action : editor.ToolBar1->actions()) {
            if (action->isSeparator())
                continue;
            QWidget* button = editor.ToolBar1->widgetForAction(action);
            ASSERT_NE(button, nullptr) << action->text().toStdString();
            EXPECT_TRUE(button->isVisible() && WhollyShown(button)) << action->text().toStdString();
        }
        // Qt's tool bar overflow button carries this object name; a visible one would mean some
        // actions were pushed behind it.
        for (QToolButton* extension : editor.ToolBar1->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            EXPECT_FALSE(extension->isVisible());
        // The whole phone screen at zoom 1.
        EXPECT_TRUE(WhollyShown(editor.ImgView));
        // 208 matches kPageWidth, the width of a page at zoom 1.
        EXPECT_GE(editor.ImgView->viewport()->width(), 208);
        EXPECT_GE(editor.ImgView->viewport()->height(), 320);
        // The object list's columns and the inspector.
        QTreeView* list = editor.ObjectsList->Listview1;
        EXPECT_TRUE(WhollyShown(list));
        // The first column plus the description column fit in the list's viewport, so neither
        // column is cut.
        EXPECT_GE(list->viewport()->width(), list->header()->sectionSize(0) + TFrameSkinObjectsList::DescriptionColumnWidth);
        EXPECT_TRUE(WhollyShown(editor.ObjectsList->Inspector));
        EXPECT_TRUE(WhollyShown(editor.ObjectsList->ToolBar));
        next();
    }
}

// A stored place comes back as it was; one that would leave part of the window off the work
// area is brought wholly onto it when the window fits.
TEST_F(MainWindowTest, AStoredPlaceComesBackWhollyOnTheWorkArea)
{
    // The work area starts 24 pixels down, below a panel; its bottom row is 24+1176-1 = 1199.
    const QRect workArea(0, 24, 1920, 1176);
    const TWorkAreaScope area({workArea.x(), workArea.y(), workArea.width(), workArea.height()});
    enum TMove { Stays, Up, Left };
    const struct {
        const char* Name;
        QRect Stored;
        TMove Move;
    } cases[] = {
        {"on the area", {120, 90, 700, 500}, Stays},
        {"its bottom below the area", {300, 720, 900, 500}, Up},
        {"off to the right", {1500, 90, 700, 500}, Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            // The stored place is written into the settings file's section for the main window
            // while a writer exists, then saved and the globals rebuilt, so the next window reads
            // it as at a real start.
            auto writer = TProgramSettings::Create();
            TSuperMemINI* ini = GetSettingsIni();
            const QString section = QStringLiteral("VLMMainWindow");
            ini->WriteInteger(section, QStringLiteral("PosX"), c.Stored.x());
            ini->WriteInteger(section, QStringLiteral("PosY"), c.Stored.y());
            ini->WriteInteger(section, QStringLiteral("PosW"), c.Stored.width());
            ini->WriteInteger(section, QStringLiteral("PosH"), c.Stored.height());
            writer->SaveSettings();
            FreeIDEGlobals();
            CreateIDEGlobals();
        }
        TVLMMainWindow& window = Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();   // the place put right by the frame the window has
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(workArea.contains(frame));
        // The client size keeps the stored width and height; only the position may change.
        EXPECT_EQ(window.size(), c.Stored.size());
        // By the least move: only as far as the edge it was off.
        EXPECT_EQ(frame.x(), c.Move == Left ? workArea.right() + 1 - frame.width() : c.Stored.x());
        EXPECT_EQ(frame.y(), c.Move == Up ? workArea.bottom() + 1 - frame.height() : c.Stored.y());
        // Window and settings are dropped so the next case's written settings are the ones read.
        FWindow.reset();
        SetProgramSettings(nullptr);
    }
}

// At the first layout, before anything is resized or moved, every node of the explorer's tree
// shows its text whole, in a project opened at the start as in one built afterwards.
TEST_F(MainWindowTest, TheExplorersTreeShowsItsTextsWholeAtTheFirstLayout)
{
    QString project;
    {
        auto writer = TProgramSettings::Create();
        writer->Skin->SetTITLE(QStringLiteral("Phone Skin"));
        // Three pages and one popup give the project-on-the-command-line case more nodes than the
        // new project.
        for (const char* name : {"MainPage", "Settings", "Messages"}) {
            TSkinPage* page = writer->Skin->SkinPagesList().Add();
            page->SetNAME(QLatin1String(name));
            page->SetFILENAME(QLatin1String(name));
        }
        writer->Skin->SkinPopUpsList().Add()->SetFILENAME(QStringLiteral("MainPage"));
        project = FFolder.File(QStringLiteral("Phone.Qvx"));
        writer->SaveProject(project);
    }
    // The project case runs first, then an empty command line; the globals are rebuilt between
    // them.
    const QStringList parameters[] = {{project}, {}};
    for (const QStringList& start : parameters) {
        SCOPED_TRACE(start.isEmpty() ? "a new project" : "a project on the command line");
        TVLMMainWindow& window = Start(start);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        QTreeWidget* tree = window.Explorer()->TreeView1;
        SaveGrab(*window.Explorer(), QStringLiteral("explorer-first-layout-%1.png").arg(start.size()));
        int items = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            ++items;
            const QModelIndex index = tree->indexFromItem(*it);
            // The text ends inside the column, and the column inside the tree's view.
            const QRect row = tree->visualRect(index);
            // A row's left edge includes the tree's indentation, so indentation plus the text's
            // preferred width is where the text ends.
            const int textEnd = row.left() + tree->sizeHintForIndex(index).width();
            EXPECT_LE(textEnd, tree->columnWidth(0)) << (*it)->text(0).toStdString();
            EXPECT_LE(textEnd, tree->viewport()->width()) << (*it)->text(0).toStdString();
        }
        // A new project shows the root and its two group nodes (3); the project adds its three
        // pages and one popup, giving 7.
        EXPECT_EQ(items, start.isEmpty() ? 3 : 7);
        EXPECT_FALSE(tree->horizontalScrollBar()->isVisible());
        // Window closed and globals rebuilt so the second case starts without the first's settings
        // or layout.
        FWindow.reset();
        FreeIDEGlobals();
        CreateIDEGlobals();
    }
}

// The place the settings keep is the frame's, title bar included, and it goes back into the
// settings as it came out.
TEST_F(MainWindowTest, TheStoredPlaceIsRestoredAndStoredAgainUnchanged)
{
    const TWorkAreaScope area({0, 24, 1920, 1176});
    {
        // Visible is written with the position so that the section read back after close can be
        // compared as a whole.
        auto writer = TProgramSettings::Create();
        TSuperMemINI* ini = GetSettingsIni();
        const QString section = QStringLiteral("VLMMainWindow");
        ini->WriteBool(section, QStringLiteral("Visible"), true);
        ini->WriteInteger(section, QStringLiteral("PosX"), 120);
        ini->WriteInteger(section, QStringLiteral("PosY"), 90);
        ini->WriteInteger(section, QStringLiteral("PosW"), 700);
        ini->WriteInteger(section, QStringLiteral("PosH"), 500);
        writer->SaveSettings();
        FreeIDEGlobals();
        CreateIDEGlobals();
    }
    TVLMMainWindow& window = Start();
    QApplication::processEvents();
    // The stored X and Y are the frame's top-left, title bar included, while W and H come back as
    // the client size.
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(120, 90));
    EXPECT_EQ(window.size(), QSize(700, 500));
    window.close();
    // Values come back as "key=value" strings in the order written; closing stores the place, so
    // an unchanged list means nothing drifted by the frame's size.
    const QStringList saved = GetSettingsIni()->ReadSectionValues(QStringLiteral("VLMMainWindow"));
    EXPECT_EQ(saved, (QStringList{QStringLiteral("Visible=1"), QStringLiteral("PosX=120"), QStringLiteral("PosY=90"),
                                  QStringLiteral("PosW=700"), QStringLiteral("PosH=500")}));
}

// Alt with a menu's first letter opens that menu, F10 the first; the captions carry no marks.
TEST_F(MainWindowTest, MenusOpenFromTheKeyboardWithTheirCaptionsUnchanged)
{
    TVLMMainWindow& window = Start();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Four top-level menus are expected: File, Edit, Dialogs and Help.
    const QList<QAction*> menus = window.MainMenu1()->actions();
    ASSERT_EQ(menus.size(), 4);
    const struct {
        QKeyCombination Key;
        int Menu;
    } rows[] = {
        {Qt::ALT | Qt::Key_F, 0}, {Qt::ALT | Qt::Key_E, 1}, {Qt::ALT | Qt::Key_D, 2},
        {Qt::ALT | Qt::Key_H, 3}, {QKeyCombination(Qt::Key_F10), 0},
    };
    for (const auto& row : rows) {
        // The key goes to the active window; a menu opened by it becomes the application's active
        // popup.
        QTest::keyClick(&window, row.Key.key(), row.Key.keyboardModifiers());
        // Null when no menu opened; the cast also rejects a popup that is not a menu.
        QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_EQ(open, menus[row.Menu]->menu()) << QKeySequence(row.Key).toString().toStdString();
        // Its first entry that can be chosen is highlighted: Enter takes it.
        QAction* first = nullptr;
        // The first entry that is neither a separator nor disabled is the one a keyboard-opened
        // menu should highlight.
        for (QAction* entry : menus[row.Menu]->menu()->actions())
            if (!first && !entry->isSeparator() && entry->isEnabled())
                first = entry;
        if (open) {
            EXPECT_EQ(open->activeAction(), first) << QKeySequence(row.Key).toString().toStdString();
        }
        // Closing the menu and waiting for the window to be active again makes sure the next key
        // reaches the window and not a leftover popup.
        if (open)
            open->close();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QStringList captions;
    for (QAction* menu : menus)
        captions << menu->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Dialogs"),
                                     QStringLiteral("Help")}));
}

TEST_F(MainWindowTest, ScreenshotOfTheMainWindow)
{
    TVLMMainWindow& window = Start();
    // A fixed size so the grab has comparable dimensions from run to run.
    window.resize(641, 465);
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 641);
    // the tool bar shows its glyphs: not a blank strip
    const QImage bar = window.ToolBar1()->grab().toImage();
    QSet<QRgb> colours;
    // Samples one row across the middle of the tool bar; a bar with drawn glyphs yields many
    // distinct colours, a blank strip only one or two.
    for (int x = 0; x < bar.width(); ++x)
        colours.insert(bar.pixel(x, bar.height() / 2));
    // More than 8 distinct colours is taken as glyphs drawn.
    EXPECT_GT(colours.size(), 8);
    EXPECT_TRUE(SaveGrab(shot, QStringLiteral("MainWindow_screenshot.png")));
    // The about dialog is given the main window as parent and sized to its content before it is
    // grabbed.
    TDlgAbout about(&window);
    about.adjustSize();
    EXPECT_TRUE(SaveGrab(about, QStringLiteral("About_screenshot.png")));
}

// At the main window's first size every page of the skin properties fits the room the explorer
// gives it: nothing scrolls sideways, and every button, field and colour swatch lies in the
// visible part, "Reset All Colors" of the colours page's tool bar too.
TEST_F(MainWindowTest, TheSkinPropertyPagesFitTheFirstSize)
{
    TVLMMainWindow& window = Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TFrameSkinExplorer& explorer = *window.Explorer();
    auto* scroller = explorer.findChild<QScrollArea*>(QStringLiteral("PageControlScroller"));
    ASSERT_NE(scroller, nullptr);
    TFrameSkinProperties& frame = *explorer.SkinProperties;
    ASSERT_EQ(explorer.PageControl1->currentWidget(), &frame);
    // Names for the three tabs, used in traces and grab file names.
    const QStringList tabs{QStringLiteral("properties"), QStringLiteral("colors"), QStringLiteral("other")};
    for (int tab = 0; tab < frame.FlatPageControl1->count(); ++tab) {
        SCOPED_TRACE(tabs[tab].toStdString());
        frame.FlatPageControl1->setCurrentIndex(tab);
        QApplication::processEvents();
        SaveGrab(window, QStringLiteral("first-size-skin-%1.png").arg(tabs[tab]));
        // No scroll area on the way sideways, the explorer's or one of the page's own.
        for (QScrollArea* area : QList<QScrollArea*>{scroller} + frame.findChildren<QScrollArea*>())
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << area->objectName().toStdString();
        // Only visible buttons, line edits, combo boxes and colour swatches are checked; labels
        // and containers are left out.
        QWidget* page = frame.FlatPageControl1->currentWidget();
        QList<QWidget*> controls;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                   qobject_cast<QComboBox*>(w) || dynamic_cast<TShapeControl*>(w)))
                controls << w;
        // An empty list would pass every check below without testing anything.
        EXPECT_FALSE(controls.isEmpty());
        for (QWidget* w : controls) {
            EXPECT_TRUE(WhollyShown(w)) << w->metaObject()->className() << " "
                                                 << w->objectName().toStdString() << " "
                                                 << (qobject_cast<QAbstractButton*>(w)
                                                         ? qobject_cast<QAbstractButton*>(w)->text().toStdString()
                                                         : std::string());
        }
        // Tab 1 is the colours page, which has its own scroll area and tool bar.
        if (tab == 1) {
            // Scrolled down, the menu preview is below the colours, its end and its whole width
            // in sight (it is a little taller than the room at this size).
            frame.ColorsScroller->verticalScrollBar()->setValue(frame.ColorsScroller->verticalScrollBar()->maximum());
            QApplication::processEvents();
            SaveGrab(window, QStringLiteral("first-size-skin-colors-bottom.png"));
            // The preview's rectangle in the scroller viewport's coordinates, compared with the
            // viewport's own rect below.
            const QRect menu(frame.ImgView->mapTo(frame.ColorsScroller->viewport(), QPoint(0, 0)), frame.ImgView->size());
            const QRect room = frame.ColorsScroller->viewport()->rect();
            EXPECT_GE(menu.left(), room.left());
            EXPECT_LE(menu.right(), room.right());
            EXPECT_LE(menu.bottom(), room.bottom());
            frame.ColorsScroller->verticalScrollBar()->setValue(0);
            QApplication::processEvents();
            // The tool bar shows each of its actions itself, none behind an overflow button.
            for (QAction* action : {frame.ActionLoad, frame.ActionSave, frame.ActionResetColors}) {
                // The tool bar's widget for each action must exist and be shown, not folded into
                // an overflow menu.
                QWidget* button = frame.ColorsToolBar->widgetForAction(action);
                ASSERT_NE(button, nullptr);
                EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
                EXPECT_TRUE(WhollyShown(button)) << action->text().toStdString();
            }
        }
    }
    // The page and popup editors at the same size, for a look.
    explorer.ActionPageAdd->trigger();
    // A new page is added and its editor tab opened for the grab; the popup editor follows the
    // same way.
    explorer.PageProperties->PageControl1->setCurrentIndex(TFrameSkinPageProperties::EditorTab);
    QApplication::processEvents();
    SaveGrab(window, QStringLiteral("first-size-page-editor.png"));
    explorer.ActionPopUpAdd->trigger();
    explorer.PopUpProperties->PageControl1->setCurrentIndex(TFrameSkinPopUpProperties::EditorTab);
    QApplication::processEvents();
    SaveGrab(window, QStringLiteral("first-size-popup-editor.png"));
}

TEST_F(MainWindowTest, StartWithAProjectAsFirstParameterOpensItAndNamesItInTheCaption)
{
    // A project written by a separate settings object, then named as the only command-line
    // argument.
    const QString project = WriteProject(QStringLiteral("Alpha.Qvx"), QStringLiteral("Alpha"));
    TVLMMainWindow& window = Start({project});
    EXPECT_EQ(Skin().TITLE(), QStringLiteral("Alpha"));
    // The caption shows the full path of the opened file after the program's name and version.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmoran Ver 2.350  : ") + project);
}

TEST_F(MainWindowTest, ReopensTheLastProjectOnlyWithLoadLastProjectOnAndNoParameter)
{
    const QString project = WriteProject(QStringLiteral("Last.Qvx"), QStringLiteral("LastOne"));
    // Each row sets LoadLastProject and the command line; Title is the skin title expected after
    // Start.
    const struct {
        bool LoadLast;
        QStringList Parameters;
        const char* Title;
    } rows[] = {
        {true, {}, "LastOne"},
        {false, {}, "NoNameSkin"},
        // a parameter that names no file opens nothing and still prevents the reopening
        {true, {QStringLiteral("/no/such/project.Qvx")}, "NoNameSkin"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Title);
        // Rewrites the settings for this row and rebuilds the globals, so each row starts as a
        // separate run.
        WriteSettings(project, row.LoadLast);
        TVLMMainWindow& window = Start(row.Parameters);
        EXPECT_EQ(Skin().TITLE(), QLatin1String(row.Title));
        // Only the reopened project puts its path in the caption; the others show "Untilted".
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmoran Ver 2.350  : ") +
                                            (QLatin1String(row.Title) == QLatin1String("LastOne") ? project : QStringLiteral("Untilted")));
        // The window and settings are dropped so the next row's settings file is the one read.
        FWindow.reset();
        SetProgramSettings(nullptr);
    }
}

TEST_F(MainWindowTest, ACommandLineProjectThatIsNoFileIsNamedInAMessage)
{
    const QString missing = FFolder.File(QStringLiteral("nothing here.Qvx"));
    const QString folder = FFolder.File(QStringLiteral("AFolder.Qvx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A missing file, a directory whose name ends like a project, and a file that fails to
    // decompress each give their own message naming the path.
    const struct {
        QString Parameter;
        QString Message;
    } rows[] = {
        {missing, QStringLiteral("Cannot open \"%1\": there is no such file.").arg(missing)},
        {folder, QStringLiteral("Cannot open \"%1\": it is not a file.").arg(folder)},
        {WriteDamagedProject(), QStringLiteral("Cannot open \"%1\": data error").arg(FFolder.File(QStringLiteral("Broken.Qvx")))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Parameter.toStdString());
        // Calls are cleared per row so Errors holds only this row's message.
        FDialogs->ClearCalls();
        TVLMMainWindow& window = Start({row.Parameter});
        // Exactly one error is shown, and the window carries on with an untitled project.
        EXPECT_EQ(Errors(), QStringList{row.Message});
        EXPECT_EQ(window.windowTitle(), kUntitledCaption);
        EXPECT_EQ(Skin().TITLE(), QStringLiteral("NoNameSkin"));
        FWindow.reset();
        SetProgramSettings(nullptr);
    }
}

TEST_F(MainWindowTest, ADamagedLastProjectIsReportedAndLeavesAnUntitledProject)
{
    // The damaged file is named as the last project with reopening on, so Start tries to read it
    // with no argument given.
    const QString project = WriteDamagedProject();
    WriteSettings(project, true);
    TVLMMainWindow& window = Start();
    // The message names the path and the decompression failure.
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("Cannot open \"%1\": data error").arg(project)});
    // Save must not overwrite the file that could not be read
    EXPECT_EQ(Settings().LastProjectFile, QStringLiteral("Untilted"));
    EXPECT_EQ(window.windowTitle(), kUntitledCaption);
    EXPECT_EQ(window.Explorer()->Skin(), &Skin());
}

// ---------------------------------------------------------------------------------------------
// Ask to save

TEST_F(MainWindowTest, AskSaveChangesTable)
{
    Start();
    const QString project = FFolder.File(QStringLiteral("Asked.Qvx"));
    // Mode 0 asks the close question, 1 the next-action question, and 2 never asks even with
    // changes; Answer -1 means no answer is queued, Result is what AskSaveChanges returns.
    const struct {
        int Mode;
        bool Changed;
        int Answer;          // -1: no question expected
        bool Result;
        const QString* Question;
    } rows[] = {
        {0, false, -1, true, nullptr},
        {1, false, -1, true, nullptr},
        {2, true, -1, true, nullptr},
        {1, true, mrNo, true, &kQuestionNext},
        {1, true, mrCancel, false, &kQuestionNext},
        {1, true, mrYes, true, &kQuestionNext},
        {0, true, mrNo, true, &kQuestionClose},
        {0, true, mrCancel, false, &kQuestionClose},
        {0, true, mrYes, true, &kQuestionClose},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.Mode << " changed " << row.Changed << " answer " << row.Answer);
        // The project file is removed each row so its existence afterwards shows whether this
        // row's answer saved it.
        QFile::remove(project);
        // A full path with folder and extension, so a Yes saves straight to it without a Save As
        // dialog.
        Settings().LastProjectFile = project;
        Skin().SetHasChange(row.Changed);
        FDialogs->ClearCalls();
        // Only rows that expect a question queue an answer, so an unexpected question would find
        // none queued.
        if (row.Answer >= 0)
            FDialogs->QueueResult(row.Answer);
        EXPECT_EQ(FWindow->AskSaveChanges(row.Mode), row.Result);
        if (!row.Question) {
            EXPECT_TRUE(FDialogs->Calls().empty());
            continue;
        }
        // Exactly one confirmation with Yes, No and Cancel; Cancel is the only answer that makes
        // the call return false.
        ASSERT_EQ(FDialogs->Calls().size(), 1u);
        EXPECT_EQ(FDialogs->Calls()[0].Text, *row.Question);
        EXPECT_EQ(FDialogs->Calls()[0].Type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(FDialogs->Calls()[0].Buttons, mbYesNoCancel);
        // Yes saves to the named project and clears the change flags
        EXPECT_EQ(QFileInfo::exists(project), row.Answer == mrYes);
        EXPECT_EQ(Skin().HasChange(), row.Answer != mrYes);
    }
}

TEST_F(MainWindowTest, NewOnAChangedProjectFollowsTheAnswer)
{
    Start();
    // Cancel keeps the changed project; No drops it and New gives the default title.
    const struct {
        int Answer;
        const char* Title;
    } rows[] = {{mrCancel, "Changed"}, {mrNo, "NoNameSkin"}};
    for (const auto& row : rows) {
        // Each row sets its title and change flag again, since the No row replaces the project.
        Skin().SetTITLE(QStringLiteral("Changed"));
        Skin().SetHasChange(true);
        FDialogs->QueueResult(row.Answer);
        FWindow->ActionNew->trigger();
        EXPECT_EQ(Skin().TITLE(), QLatin1String(row.Title));
    }
}

TEST_F(MainWindowTest, CancelledSaveAsAfterYesStopsNewOpenAndClose)
{
    Start();
    // Another project on disk, so the Open row has a real file to open had the question not
    // stopped it.
    const QString other = WriteProject(QStringLiteral("Other.Qvx"), QStringLiteral("Other"));
    const struct {
        const char* Action;
        std::function<void()> Run;
    } rows[] = {
        {"New", [this] { FWindow->ActionNew->trigger(); }},
        {"Open", [this, other] { FDialogs->QueueFileName(other); FWindow->ActionProjectOpen->trigger(); }},
        {"Close", [this] { FWindow->ActionClose->trigger(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Action);
        Skin().SetTITLE(QStringLiteral("Unsaved"));
        Skin().SetHasChange(true);
        FDialogs->ClearCalls();
        // Yes to the question, then Cancel in the Save As dialog of the untitled project
        FDialogs->QueueResult(mrYes);
        // std::nullopt answers the Save As dialog as a cancel; the project is untitled, so Yes
        // leads to Save As.
        FDialogs->QueueFileName(std::nullopt);
        row.Run();
        // The Save As dialog was shown, and its cancel stopped the action: title, change flag,
        // window and settings all remain.
        EXPECT_TRUE(DialogKinds().contains(QStringLiteral("SaveFileName")));
        EXPECT_EQ(Skin().TITLE(), QStringLiteral("Unsaved"));
        EXPECT_TRUE(Skin().HasChange());
        EXPECT_TRUE(FWindow->isVisible());
        // A Close that went through would have freed the settings.
        ASSERT_NE(GetProgramSettings(), nullptr);
        // an Open that stopped never showed its dialog; its queued answer is still there
        while (FDialogs->AnswersLeft())
            OpenFileName({});
    }
}

TEST_F(MainWindowTest, AFailingSaveInsideTheQuestionStopsTheActionAndShowsTheError)
{
    Start();
    Skin().SetTITLE(QStringLiteral("Unsaved"));
    Skin().SetHasChange(true);
    // a full name whose folder does not exist: Save writes without a dialog and fails
    Settings().LastProjectFile = FFolder.Path() + QStringLiteral("missing/folder/P.Qvx");
    // Yes tries to save into a folder that does not exist, so the save fails before New could go
    // on.
    FDialogs->QueueResult(mrYes);
    // The error is shown and New is abandoned, leaving the unsaved project as it was.
    FWindow->ActionNew->trigger();
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(Skin().TITLE(), QStringLiteral("Unsaved"));
    EXPECT_TRUE(Skin().HasChange());
}

// ---------------------------------------------------------------------------------------------
// Save and Save As

TEST_F(MainWindowTest, SaveUsesTheProjectFileOnlyWhenItHasAFolderAndAnExtension)
{
    Start();
    const QString full = FFolder.File(QStringLiteral("Full.Qvx"));
    // Save writes without a dialog only to a name with a folder and an extension; "Untilted" in
    // any case, an empty name, a bare file name or a name without an extension all open Save As.
    const struct {
        QString LastProjectFile;
        bool Dialog;
    } rows[] = {
        {QString(), true},
        {QStringLiteral("Untilted"), true},
        {QStringLiteral("UNTILTED"), true},
        {QStringLiteral("NoFolder.Qvx"), true},
        {FFolder.File(QStringLiteral("NoExtension")), true},
        {full, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.LastProjectFile.toStdString());
        // Every row starts changed, so a direct save is visible as the change flag cleared.
        Settings().LastProjectFile = row.LastProjectFile;
        Skin().SetHasChange(true);
        FDialogs->ClearCalls();
        if (row.Dialog)
            FDialogs->QueueFileName(std::nullopt);
        // ActionProjectSaveExecute returns true only when a file was written; a cancelled Save As
        // gives false.
        EXPECT_EQ(FWindow->ActionProjectSaveExecute(), !row.Dialog);
        EXPECT_EQ(DialogKinds().contains(QStringLiteral("SaveFileName")), row.Dialog);
        if (row.Dialog) {
            const TFileDialogOptions& options = FDialogs->Calls().back().Options;
            EXPECT_EQ(options.Title, QStringLiteral("Save Skin Project File"));
            // Save As opens with the current project name filled in and starts in the skin
            // projects folder.
            EXPECT_EQ(options.FileName, row.LastProjectFile);
            EXPECT_EQ(options.InitialDir, Settings().DirforSkinProjects);
            EXPECT_TRUE(Skin().HasChange());
        } else {
            EXPECT_TRUE(QFileInfo::exists(full));
            EXPECT_FALSE(Skin().HasChange());
        }
    }
}

TEST_F(MainWindowTest, SaveOnANewProjectAsksForAFileThenWritesThereWithoutADialog)
{
    TVLMMainWindow& window = Start();
    const QString file = FFolder.File(QStringLiteral("Saved.Qvx"));
    Skin().SkinPagesList().Add();
    Skin().SetHasChange(true);
    // The new project is untitled, so the first Save must ask; the queued name is the answer.
    FDialogs->QueueFileName(file);
    window.ActionProjectSave->trigger();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(Skin().HasChange());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmoran Ver 2.350  : ") + file);
    // The file is deleted and Save runs again: no dialog is recorded and the file reappears, so
    // Save wrote to the name chosen the first time.
    QFile::remove(file);
    FDialogs->ClearCalls();
    window.ActionProjectSave->trigger();
    EXPECT_TRUE(FDialogs->Calls().empty());
    EXPECT_TRUE(QFileInfo::exists(file));
}

namespace {
/** Scripted dialogs that note, with each message, whether the wait cursor is up. */
class TWaitWatchingDialogs : public TScriptedDialogs {
public:
    // Records the cursor state, then answers like the scripted dialogs it extends, so queued
    // results still apply.
    int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                   const QString& caption) override
    {
        // An override cursor present at the moment of the message means the wait cursor is still
        // up.
        WaitingAtMessage.push_back(QApplication::overrideCursor() != nullptr);
        return TScriptedDialogs::MessageDlg(message, type, buttons, helpContext, caption);
    }
    // One entry per message box, in the order they were shown.
    std::vector<bool> WaitingAtMessage;
};
} // namespace

TEST_F(MainWindowTest, AnOpenThatIsRefusedSaysSoOnceTheWaitCursorIsGone)
{
    // Named on the command line and chosen from the menu alike: the wait is shown while the
    // file is read, and the error box comes after it, not under an hourglass.
    const QString broken = WriteDamagedProject();
    // The watching provider is created here and handed over; the reference stays usable because
    // the provider owns it from then on.
    auto owned = std::make_unique<TWaitWatchingDialogs>();
    TWaitWatchingDialogs& dialogs = *owned;
    // SetDialogProvider returns the provider it replaces, which is put back at the end of the
    // test.
    std::unique_ptr<IDialogProvider> previous = SetDialogProvider(std::move(owned));
    // The damaged file on the command line makes Start show the first error message.
    TVLMMainWindow& window = Start({broken});
    dialogs.QueueFileName(broken);
    window.ActionProjectOpen->trigger();
    // Two messages, the start's and the menu open's, both shown with no override cursor.
    EXPECT_EQ(dialogs.WaitingAtMessage, (std::vector<bool>{false, false}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Restores the earlier provider.
    SetDialogProvider(std::move(previous));
}

TEST_F(MainWindowTest, AFailedOpenKeepsTheOpenProjectAndItsCaption)
{
    TVLMMainWindow& window = Start();
    const QString previous = WriteProject(QStringLiteral("Previous.Qvx"), QStringLiteral("Previous"));
    // A good project is opened first, so the failed open has something to keep.
    FDialogs->QueueFileName(previous);
    window.ActionProjectOpen->trigger();
    ASSERT_EQ(Skin().TITLE(), QStringLiteral("Previous"));
    // A page added after opening; it must still be there after the failed open.
    Skin().SkinPagesList().Add()->SetNAME(QStringLiteral("Kept"));
    const QString caption = window.windowTitle();

    // The damaged file is written after the first open and chosen as the second one.
    const QString broken = WriteDamagedProject();
    FDialogs->ClearCalls();
    FDialogs->QueueFileName(broken);
    window.ActionProjectOpen->trigger();
    // One data error naming the broken file, with the wait cursor gone afterwards.
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("Cannot open \"%1\": data error").arg(broken)});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The project name, caption, title and the added page all stay those of the project opened
    // before.
    EXPECT_EQ(Settings().LastProjectFile, previous);
    EXPECT_EQ(window.windowTitle(), caption);
    EXPECT_EQ(Skin().TITLE(), QStringLiteral("Previous"));
    ASSERT_EQ(Skin().SkinPagesList().Count(), 1);
    EXPECT_EQ(Skin().SkinPagesList().Items(0)->NAME(), QStringLiteral("Kept"));
    EXPECT_EQ(window.Explorer()->Skin(), &Skin());
}

// ---------------------------------------------------------------------------------------------
// Imports

TEST_F(MainWindowTest, ImportActionsAreDisabledWithoutTheirReaders)
{
    // With default-constructed readers none of the three imports has a reader, so all three stay
    // disabled.
    TVLMMainWindow& window = Start();
    EXPECT_FALSE(window.ActionImportSkinFromTextfiles->isEnabled());
    EXPECT_FALSE(window.ActionImportSkinPageFromTextfiles->isEnabled());
    EXPECT_FALSE(window.ActionImportSkinPopUpFromTextfiles->isEnabled());
}

TEST_F(MainWindowTest, WholeSkinImportNamesTheProjectAfterTheSourceFile)
{
    TSkinSourceReaders readers;
    QString readFrom;
    // The reader stores the file it was given and sets a title, so the test can see that it ran
    // and what it read.
    readers.Skin = [&readFrom](TSkinComponent* skin, const QString& fileName) {
        readFrom = fileName;
        skin->SetTITLE(QStringLiteral("Imported"));
        return true;
    };
    TVLMMainWindow& window = Start({}, readers);
    ASSERT_TRUE(window.ActionImportSkinFromTextfiles->isEnabled());
    const QString source = FFolder.File(QStringLiteral("MySkin"));
    FDialogs->QueueFileName(source);
    window.ActionImportSkinFromTextfiles->trigger();
    // nothing changed: no question before the import
    ASSERT_EQ(FDialogs->Calls().size(), 1u);
    EXPECT_EQ(FDialogs->Calls()[0].Options.Title, QStringLiteral("Open Skin Source File"));
    EXPECT_EQ(readFrom, source);
    EXPECT_EQ(Skin().TITLE(), QStringLiteral("Imported"));
    // The caption uses the source file's name only ("MySkin"), not its full path.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmoran Ver 2.350  : MySkin"));
    // An imported skin keeps the skins folder as its directory.
    EXPECT_EQ(Skin().SkinDirectory(), Settings().DirForZ208Skins);
    // the next Save opens Save As with that name
    FDialogs->ClearCalls();
    FDialogs->QueueFileName(std::nullopt);
    window.ActionProjectSave->trigger();
    ASSERT_EQ(FDialogs->Calls().size(), 1u);
    EXPECT_EQ(FDialogs->Calls()[0].Kind, QStringLiteral("SaveFileName"));
    // Save finds no project file for the import, so Save As opens with the source's name as the
    // suggested file name.
    EXPECT_EQ(FDialogs->Calls()[0].Options.FileName, QStringLiteral("MySkin"));
}

TEST_F(MainWindowTest, WholeSkinImportAsksBeforeDroppingChanges)
{
    TSkinSourceReaders readers;
    int reads = 0;
    readers.Skin = [&reads](TSkinComponent* skin, const QString&) {
        ++reads;
        skin->SetTITLE(QStringLiteral("Imported"));
        return true;
    };
    TVLMMainWindow& window = Start({}, readers);
    Skin().SetTITLE(QStringLiteral("Unsaved"));
    Skin().SetHasChange(true);

    // Cancel to the save question stops the import before the file dialog and before any read.
    FDialogs->QueueResult(mrCancel);
    window.ActionImportSkinFromTextfiles->trigger();
    // Only the question appears; the file dialog never opens.
    EXPECT_EQ(DialogKinds(), QStringList{QStringLiteral("MessageDlg")});
    EXPECT_EQ(FDialogs->Calls()[0].Text, kQuestionNext);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(Skin().TITLE(), QStringLiteral("Unsaved"));
    EXPECT_TRUE(Skin().HasChange());

    FDialogs->ClearCalls();
    // No drops the changes; the file dialog is then answered with a name and the reader runs once.
    FDialogs->QueueResult(mrNo);
    FDialogs->QueueFileName(FFolder.File(QStringLiteral("Other")));
    window.ActionImportSkinFromTextfiles->trigger();
    // The question comes first, then the open dialog.
    EXPECT_EQ(DialogKinds(), (QStringList{QStringLiteral("MessageDlg"), QStringLiteral("OpenFileName")}));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(Skin().TITLE(), QStringLiteral("Imported"));
}

TEST_F(MainWindowTest, RefusedWholeSkinImportKeepsTheOpenProject)
{
    TSkinSourceReaders readers;
    // The reader changes the title of the skin it is given, then reports failure.
    readers.Skin = [](TSkinComponent* skin, const QString&) {
        skin->SetTITLE(QStringLiteral("Half read"));
        return false;
    };
    TVLMMainWindow& window = Start({}, readers);
    Skin().SetTITLE(QStringLiteral("Mine"));
    Skin().SkinPagesList().Add();
    Skin().SetHasChange(true);
    const QString captionBefore = window.windowTitle();
    const QString projectBefore = Settings().LastProjectFile;
    FDialogs->QueueResult(mrNo); // the question before the changes would be dropped
    FDialogs->QueueFileName(FFolder.File(QStringLiteral("Broken")));
    window.ActionImportSkinFromTextfiles->trigger();
    // The open project keeps its title, its single page, its change flag, its project name and its
    // caption, despite the reader's change before refusing.
    EXPECT_EQ(Skin().TITLE(), QStringLiteral("Mine"));
    EXPECT_EQ(Skin().SkinPagesList().Count(), 1);
    EXPECT_TRUE(Skin().HasChange());
    EXPECT_EQ(Settings().LastProjectFile, projectBefore);
    EXPECT_EQ(window.windowTitle(), captionBefore);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, ImportActionsAreEnabledWithTheProgramsReaders)
{
    TVLMMainWindow& window = Start({}, DefaultSkinSourceReaders());
    EXPECT_TRUE(window.ActionImportSkinFromTextfiles->isEnabled());
    EXPECT_TRUE(window.ActionImportSkinPageFromTextfiles->isEnabled());
    EXPECT_TRUE(window.ActionImportSkinPopUpFromTextfiles->isEnabled());
}

TEST_F(MainWindowTest, PageAndPopUpImportsAddOnlyWhatTheReaderAccepts)
{
    enum class TReply { Accept, Refuse, Fail };
    TReply reply = TReply::Accept;
    // Refuse makes the wrapped readers return null, Fail throws, and Accept passes through to the
    // program's own readers.
    auto answer = [&reply]() {
        if (reply == TReply::Fail)
            throw Exception(QStringLiteral("Stream read error"));
        return reply == TReply::Accept;
    };
    // Accepted imports go through the program's own readers on sources its writer made.
    const TSkinSourceReaders real = DefaultSkinSourceReaders();
    TSkinSourceReaders readers;
    // Each wrapper asks answer() first, so Refuse and Fail never reach the real reader.
    readers.Page = [&](TSkinComponent& skin, const QString& fileName) -> TSkinPage* {
        return answer() ? real.Page(skin, fileName) : nullptr;
    };
    readers.PopUp = [&](TSkinComponent& skin, const QString& fileName) -> TSkinPopUp* {
        return answer() ? real.PopUp(skin, fileName) : nullptr;
    };
    TVLMMainWindow& window = Start({}, readers);
    const QString source = FFolder.File(QStringLiteral("PageSource"));
    const QString popUpSource = FFolder.File(QStringLiteral("PopUpSource"));
    {
        // A separate skin writes a page and a popup to text files with the program's own writer,
        // so the accepted imports read genuine sources.
        TSkinComponent written;
        TSkinPage* page = written.SkinPagesList().Add();
        page->SetNAME(QStringLiteral("Written"));
        page->SetFILENAME(QStringLiteral("Written_File"));
        WritePageTextFile(page, source);
        TSkinPopUp* popUp = written.SkinPopUpsList().Add();
        popUp->SetFILENAME(QStringLiteral("WrittenPopUp"));
        WritePopUpTextFile(popUp, popUpSource);
    }
    // The flag is cleared so a later change can only have come from an import.
    Skin().SetHasChange(false);

    // Neither a refusal nor a thrown exception adds a page or popup, marks the skin changed or
    // leaves the wait cursor up.
    for (TReply r : {TReply::Refuse, TReply::Fail}) {
        reply = r;
        FDialogs->QueueFileName(source);
        window.ActionImportSkinPageFromTextfiles->trigger();
        FDialogs->QueueFileName(source);
        window.ActionImportSkinPopUpFromTextfiles->trigger();
        EXPECT_EQ(Skin().SkinPagesList().Count(), 0);
        EXPECT_EQ(Skin().SkinPopUpsList().Count(), 0);
        EXPECT_FALSE(Skin().HasChange());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // At least one error message was shown over the two rounds.
    EXPECT_TRUE(ErrorShown());

    // Accepted imports each add one entry, the popup from its own source file.
    reply = TReply::Accept;
    FDialogs->QueueFileName(source);
    window.ActionImportSkinPageFromTextfiles->trigger();
    FDialogs->QueueFileName(popUpSource);
    window.ActionImportSkinPopUpFromTextfiles->trigger();
    ASSERT_EQ(Skin().SkinPagesList().Count(), 1);
    // The imported page gets a fresh name and file name, not the names it was written with.
    EXPECT_EQ(Skin().SkinPagesList().Items(0)->NAME(), QStringLiteral("Page1"));
    EXPECT_EQ(Skin().SkinPagesList().Items(0)->FILENAME(), QStringLiteral("Page1_File"));
    ASSERT_EQ(Skin().SkinPopUpsList().Count(), 1);
    EXPECT_EQ(Skin().SkinPopUpsList().Items(0)->FILENAME(), QStringLiteral("PopUp1_File"));
    EXPECT_TRUE(Skin().HasChange());
}

// ---------------------------------------------------------------------------------------------
// Menus, tool windows, close

// The ten File and Edit items are the explorer's actions, enabled for the selected root.
TEST_F(MainWindowTest, MenusAreBoundToTheExplorersActions)
{
    TVLMMainWindow& window = Start();
    const QList<QAction*> menus = window.MainMenu1()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(menus[3]->text(), QStringLiteral("Help"));
    const QList<QAction*> edit = menus[1]->menu()->actions();
    // The Edit menu's entries are the explorer's own actions, not copies.
    EXPECT_EQ(edit[0], window.Explorer()->ActionPageAdd);
    EXPECT_EQ(edit[3]->text(), QStringLiteral("Delete Selected Object"));
    TFrameSkinExplorer* e = window.Explorer();
    const QList<QAction*> file = menus[0]->menu()->actions();
    // Items 6 and 7 of the File menu, after two separators and four entries, are the explorer's
    // add-from-file actions.
    EXPECT_EQ(file[6], e->ActionPageAddFromFile);
    EXPECT_EQ(file[7], e->ActionPopUpAddFromFile);
    // With the root selected, adding and clearing are enabled.
    for (QAction* a : {e->ActionPageAddFromFile, e->ActionPopUpAddFromFile, e->ActionPageAdd, e->ActionPopUpAdd, e->ActionClear})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // With the root selected, the actions that need a selected page or popup stay disabled.
    for (QAction* a : {e->ActionDelete, e->ActionCopy, e->ActionPaste, e->ActionMoveUp, e->ActionMoveDown})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(window.ActionNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(window.ActionProjectSaveAs->text(), QStringLiteral("Save Skin Project to file As.."));
}

TEST_F(MainWindowTest, ActionsHaveTheirCaptionsHintsAndShortcuts)
{
    TVLMMainWindow& w = Start();
    // Caption, status-bar hint and shortcut of each action; an empty hint or an empty key sequence
    // means none is set.
    const struct {
        QAction* Action;
        const char* Caption;
        const char* Hint;
        QKeySequence Shortcut;
    } rows[] = {
        {w.ActionClose, "Close", "Close Velmoran", {}},
        {w.ActionNew, "New Skin Project", "New Skin Project", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {w.ActionProjectOpen, "Open Skin Project from file", "Open Skin Project from file", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {w.ActionProjectSave, "Save Skin Project to file", "Save Skin Project to file", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {w.ActionProjectSaveAs, "Save Skin Project to file As..", "Save Skin Project to file As..", {}},
        {w.ActionImportSkinFromTextfiles, "Import \"Skin\" from sources files", "Import \"Skin\" from sources files", {}},
        {w.ActionImportSkinPageFromTextfiles, "Import \"Skin Page\" from source file", "Import \"Skin Page\" from source file", {}},
        {w.ActionImportSkinPopUpFromTextfiles, "Import \"Skin PopUp\" from source file", "Import \"Skin PopUp\" from source file", {}},
        {w.ActionOpenBuildDlg, "Skin Builder", "Open Skin Builder", {}},
        {w.ActionDlgSkinTester, "Skin Tester", "Open Skin Tester", {}},
        {w.ActionDlgImageEditor, "Image Editor", "Open Image Editor", {}},
        {w.ActionDlgIDESettings, "IDE Settings", "Open IDE Settings", {}},
        {w.ActionAbout, "About...", "", {}},
        {w.ActionHelp, "Help", "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Caption);
        EXPECT_EQ(row.Action->text(), QLatin1String(row.Caption));
        EXPECT_EQ(row.Action->statusTip(), QLatin1String(row.Hint));
        // A default-constructed key sequence matches an action without a shortcut.
        EXPECT_EQ(row.Action->shortcut(), row.Shortcut);
    }
}

TEST_F(MainWindowTest, MenusAndToolBarHoldTheirEntriesInOrder)
{
    TVLMMainWindow& w = Start();
    const QList<QAction*> menus = w.MainMenu1()->actions();
    ASSERT_EQ(menus.size(), 4);
    const struct {
        const char* Title;
        QStringList Entries;
    } rows[] = {
        {"File",
         Texts({"New Skin Project", "-", "Open Skin Project from file", "Save Skin Project to file", "Save Skin Project to file As..", "-",
          "Add Page(s) to Skin From file(s)", "Add PopUp(s) to Skin From file(s)", "-", "Import \"Skin\" from sources files",
          "Import \"Skin Page\" from source file", "Import \"Skin PopUp\" from source file", "-", "Close"})},
        {"Edit",
         Texts({"Add New Skin Page", "Add New PopUp", "-", "Delete Selected Object", "Clear Selected Object", "-", "Move Up Selected Object ",
          "Move Down Selected Object", "-", "Copy Selected Object Clipboard", "Paste To Selected an Clipboard Object"})},
        {"Dialogs", Texts({"Skin Builder", "Skin Tester", "-", "Image Editor", "-", "IDE Settings"})},
        {"Help", Texts({"About...", "-", "Help"})},
    };
    // The four menus in order; "-" in the expected lists stands for a separator.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].Title);
        EXPECT_EQ(menus[i]->text(), QLatin1String(rows[i].Title));
        EXPECT_EQ(EntryCaptions(menus[i]->menu()->actions()), rows[i].Entries);
    }

    // The tester's button has its own caption and keeps the tester action's hint and effect.
    EXPECT_EQ(EntryCaptions(w.ToolBar1()->actions()),
              Texts({"Close", "-", "New Skin Project", "-", "Open Skin Project from file", "Save Skin Project to file", "-",
                           "Skin Builder", "Test Skin", "-", "Image Editor", "IDE Settings"}));
    // Index 8 of the tool bar, after the separators counted in the list above, is the tester's
    // button.
    QAction* tester = w.ToolBar1()->actions().at(8);
    EXPECT_EQ(tester->statusTip(), QStringLiteral("Open Skin Tester"));
    EXPECT_EQ(tester->toolTip(), QStringLiteral("Open Skin Tester"));
    // The button follows the tester action's enabled state, both at start and after it is changed.
    EXPECT_EQ(tester->isEnabled(), w.ActionDlgSkinTester->isEnabled());
    w.ActionDlgSkinTester->setEnabled(true);
    EXPECT_TRUE(tester->isEnabled());
    int triggered = 0;
    // Triggering the button fires the tester action exactly once.
    QObject::connect(w.ActionDlgSkinTester, &QAction::triggered, [&triggered] { ++triggered; });
    tester->trigger();
    EXPECT_EQ(triggered, 1);
}

TEST_F(MainWindowTest, ToolWindowActionsAreEnabledOnlyForRegisteredWindows)
{
    RegisterIDEForms();
    TVLMMainWindow& window = Start();
    // Each tool-window action is enabled exactly when its form class is registered under the
    // matching name.
    EXPECT_EQ(window.ActionOpenBuildDlg->isEnabled(), FindIDEFormClassRecByName(QStringLiteral("SkinBuild")) != nullptr);
    EXPECT_EQ(window.ActionDlgSkinTester->isEnabled(), FindIDEFormClassRecByName(QStringLiteral("DlgSkinTester")) != nullptr);
    EXPECT_EQ(window.ActionDlgImageEditor->isEnabled(),
              FindIDEFormClassRecByName(QStringLiteral("VelmoranImageEditor")) != nullptr);
    EXPECT_EQ(window.ActionDlgIDESettings->isEnabled(), FindIDEFormClassRecByName(QStringLiteral("DlgIDESettings")) != nullptr);
}

// ---------------------------------------------------------------------------------------------
// The page and popup editors in the explorer

// The explorer shows the page the user walks to in the tree in its page editor; the store hook
// reaches that editor, and New lets go of the page before the skin is emptied.
TEST_F(MainWindowTest, APageSelectedInTheExplorerShowsInItsEditor)
{
    RegisterIDEForms();
    TVLMMainWindow& window = Start();
    // A page with one picture object and an empty popup, built before the explorer is handed the
    // skin.
    TSkinPage* page = Skin().SkinPagesList().Add();
    page->SetNAME(QStringLiteral("Start"));
    auto* obj = static_cast<TPagePicture*>(page->Objects().Add(TPagePicture::StaticClass()));
    Skin().SkinPopUpsList().Add();
    TFrameSkinExplorer* explorer = window.Explorer();
    explorer->SetSkin(&Skin());
    QTreeWidget* tree = explorer->TreeView1;
    // One root node, holding the Pages and PopUps groups with their counts.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Pages (1)"));
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("PopUps (1)"));

    // From the selected root two steps down is the page.
    tree->setFocus();
    // With the root selected, the first Down reaches "Pages (1)" and the second its page.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    // The page properties are shown and both the editor and the explorer hold the page.
    EXPECT_EQ(explorer->PageControl1->currentWidget(), explorer->PageProperties);
    EXPECT_EQ(explorer->PageProperties->PageEditor->Page(), page);
    EXPECT_EQ(explorer->SelectedPage(), page);
    QApplication::processEvents();
    SaveGrab(window, QStringLiteral("explorer-main-window-page.png"));

    // What the editor moved reaches the page through the store hook, as Save stores it.
    auto& canvas = explorer->PageProperties->PageEditor->Canvas();
    // The editor's first object layer is selected and moved to (33, 44), the size kept at 20 by
    // 20.
    canvas.SelectLayer(canvas.ObjectLayerOfItem(0));
    canvas.PositionControlsChanged(33, 44, 20, 20);
    // Storing the editor layers writes the layer's place back to the object, as happens before a
    // save.
    StoreEditorLayers();
    EXPECT_EQ(obj->X(), 33);
    EXPECT_EQ(obj->Y(), 44);

    // Without changes New asks nothing and empties the skin.
    Skin().SetHasChange(false);
    window.ActionNew->trigger();
    // The editor and properties let go of the page, the page group is empty and the skin
    // properties are shown.
    EXPECT_EQ(explorer->PageProperties->PageEditor->Page(), nullptr);
    EXPECT_EQ(explorer->PageProperties->Page(), nullptr);
    EXPECT_EQ(Skin().SkinPagesList().Count(), 0);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->childCount(), 0);
    EXPECT_EQ(explorer->PageControl1->currentWidget(), explorer->SkinProperties);
}

TEST_F(MainWindowTest, AddingAPageOrPopUpShowsItInTheExplorersEditor)
{
    RegisterIDEForms();
    TVLMMainWindow& window = Start();
    TFrameSkinExplorer* explorer = window.Explorer();
    // The first added page is named "Page1" with file "File_Page1" and marks the skin changed.
    explorer->ActionPageAdd->trigger();
    ASSERT_EQ(Skin().SkinPagesList().Count(), 1);
    TSkinPage* page = Skin().SkinPagesList().Items(0);
    EXPECT_EQ(page->NAME(), QStringLiteral("Page1"));
    EXPECT_EQ(page->FILENAME(), QStringLiteral("File_Page1"));
    EXPECT_TRUE(Skin().HasChange());
    EXPECT_EQ(explorer->PageProperties->Page(), page);
    // An empty page shows its status bars.
    EXPECT_NE(explorer->PageProperties->PageEditor->Canvas().TopBarLayer(), nullptr);

    // The added popup is selected in the tree and shown in the popup properties.
    explorer->ActionPopUpAdd->trigger();
    ASSERT_EQ(Skin().SkinPopUpsList().Count(), 1);
    EXPECT_EQ(explorer->PopUpProperties->PopUp(), Skin().SkinPopUpsList().Items(0));
    EXPECT_EQ(explorer->PageControl1->currentWidget(), explorer->PopUpProperties);
    // A popup node's text is its number followed by its name.
    EXPECT_EQ(explorer->TreeView1->currentItem()->text(0), QStringLiteral("1 - Popup_1"));
}

TEST_F(MainWindowTest, TheBuilderIsRegisteredAndRefusesASkinWithoutPages)
{
    RegisterIDEForms();
    TVLMMainWindow& window = Start();
    ASSERT_TRUE(window.ActionOpenBuildDlg->isEnabled());
    ASSERT_EQ(Skin().SkinPagesList().Count(), 0);
    // The skin has no pages, so the builder shows a message instead of opening.
    window.ActionOpenBuildDlg->trigger();
    ASSERT_EQ(FDialogs->Calls().size(), 1u);
    // That message is the only dialog recorded.
    EXPECT_EQ(FDialogs->Calls()[0].Text, QStringLiteral("Sorry..Skin has no Pages!..."));
}

TEST_F(MainWindowTest, TheSettingsCommandOpensTheSettingsDialogOnItsGeneralPage)
{
    RegisterIDEForms();
    TVLMMainWindow& window = Start();
    ASSERT_TRUE(window.ActionDlgIDESettings->isEnabled());
    QString caption, page;
    // The hook sees the modal dialog before it runs, records its title and the current tab and
    // rejects it, so the test does not block.
    const TModalHook previous = SetModalHook([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        if (auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("FlatPageControl1")))
            page = pages->tabText(pages->currentIndex());
        dialog.reject();
    });
    window.ActionDlgIDESettings->trigger();
    // Restores the hook in place before this test.
    SetModalHook(previous);
    EXPECT_EQ(caption, QStringLiteral("Settings"));
    EXPECT_EQ(page, QStringLiteral("General"));
}

TEST_F(MainWindowTest, CloseWithCancelKeepsProgramProjectAndSettings)
{
    TVLMMainWindow& window = Start();
    Skin().SetTITLE(QStringLiteral("Keep"));
    Skin().SetHasChange(true);
    // The settings object's address, compared after the close to show it was not freed or
    // replaced.
    TProgramSettings* before = GetProgramSettings();
    FDialogs->QueueResult(mrCancel);
    // Cancel to the close question makes close() return false and keeps everything.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(GetProgramSettings(), before);
    EXPECT_EQ(Skin().TITLE(), QStringLiteral("Keep"));
    EXPECT_TRUE(Skin().HasChange());
    EXPECT_EQ(window.Explorer()->Skin(), &Skin());
    // One question, the close variant.
    ASSERT_EQ(FDialogs->Calls().size(), 1u);
    EXPECT_EQ(FDialogs->Calls()[0].Text, kQuestionClose);
    // the settings are written in any case
    EXPECT_TRUE(QFileInfo::exists(FFolder.ConfigFile(QStringLiteral("VelmoranSettings.log"))));
}

TEST_F(MainWindowTest, CloseWithNoFreesTheSettingsAndWritesTheSettingsFile)
{
    TVLMMainWindow& window = Start();
    Skin().SetHasChange(true);
    FDialogs->QueueResult(mrNo);
    // With No the window closes, the settings are freed and the explorer lets go of the skin.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    // Freed settings mean the project went with them.
    EXPECT_EQ(GetProgramSettings(), nullptr);
    EXPECT_EQ(window.Explorer()->Skin(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(FFolder.ConfigFile(QStringLiteral("VelmoranSettings.log"))));
}

TEST_F(MainWindowTest, QuittingAsksTheImageEditorAboutItsUnsavedWorkThenTheProject)
{
    // The standalone image editor holds unsaved work: quitting dropped it without a question.
    // Its own question comes first, then the project's; Cancel to either (or a save that is
    // cancelled) keeps the program, the project and the editor's work, and asks nothing more.
    RegisterIDEForms();
    // The cursor set and reset editor settings are in place before the image editor opens.
    LoadCursorSet();
    ResetImageEditorSettings(GetImgDataModule());
    TVLMMainWindow& window = Start();
    // The image editor form is found through the registry under its class name.
    window.ActionDlgImageEditor->trigger();
    auto* editor = dynamic_cast<TVelmoranImageEditor*>(GetIDEForm(QStringLiteral("VelmoranImageEditor"), nullptr));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    // A new empty layer marks the editor's document as modified.
    editor->Action(TImgAction::NewEmptyLayer)->trigger();
    ASSERT_TRUE(editor->Document().Modified());
    Skin().SetHasChange(true);
    const QString imageQuestion = QStringLiteral("\"Image\" has Changed \rSave to file before next action?");
    // After every stopped close: window visible, settings kept, project changed, and the editor
    // still open with its 3 layers and modified document.
    const auto expectRunningWithTheWork = [&] {
        EXPECT_TRUE(window.isVisible());
        EXPECT_NE(GetProgramSettings(), nullptr);
        EXPECT_TRUE(Skin().HasChange());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->ImgView().Layers().Count(), 3);
        EXPECT_TRUE(editor->Document().Modified());
    };

    struct Row {
        const char* What;
        std::vector<int> Answers;   // each Yes is followed by a save dialog that is cancelled
        QStringList Asked;
    };
    // The image's question always comes first; Cancel or a cancelled save stops there, and the
    // project's question comes only after No to the image.
    const Row rows[] = {
        {"Cancel to the image", {mrCancel}, {imageQuestion}},
        {"Yes to the image, its save cancelled", {mrYes}, {imageQuestion, QStringLiteral("Save Norvale Image File")}},
        {"No to the image, Cancel to the project", {mrNo, mrCancel}, {imageQuestion, kQuestionClose}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        FDialogs->ClearCalls();
        // Answers are queued in order; each Yes also queues a cancelled file dialog for the
        // image's save.
        for (int answer : row.Answers) {
            FDialogs->QueueResult(answer);
            if (answer == mrYes)
                FDialogs->QueueFileName(std::nullopt);
        }
        // File > Close and the window's own close box go the same way.
        window.ActionClose->trigger();
        EXPECT_EQ(FDialogs->Texts(), row.Asked);
        // Every queued answer was used, so nothing was asked beyond the expected list.
        EXPECT_FALSE(FDialogs->AnswersLeft());
        expectRunningWithTheWork();
    }

    // No to both: the program ends.
    FDialogs->ClearCalls();
    FDialogs->QueueResult(mrNo);
    FDialogs->QueueResult(mrNo);
    // No to the image and No to the project: the window closes and the settings are freed.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(FDialogs->Texts(), (QStringList{imageQuestion, kQuestionClose}));
    EXPECT_EQ(GetProgramSettings(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The program: a second start hands over and ends with 0

// Whether the instance at the socket answers a ping frame (marker, kind 1, no payload) with its
// answer (kind 2).
bool AnswersAPing(const QString& socketPath)
{
    // Connects to the instance's local socket, waiting at most 5 seconds; no connection means no
    // answer.
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(5000))
        return false;
    QByteArray marker;
    // The marker is written low byte first, four bytes from RunOnceMarker.
    for (int shift = 0; shift < 32; shift += 8)
        marker.append(char((TMRunOnce::RunOnceMarker >> shift) & 0xFF));
    // The frame sent is the marker followed by the five bytes given, 9 bytes in all.
    socket.write(marker + QByteArray("\x01\0\0\0\0", 5));
    QByteArray answer;
    // Reads until 9 bytes have arrived or no data comes for 5 seconds.
    while (answer.size() < 9 && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    // The answer must begin with the same marker followed by the byte 2.
    return answer.startsWith(marker + '\x02');
}

TEST(VelmoranProgram, ASecondStartHandsOverToTheRunningInstanceAndEndsWithZero)
{
    // A private runtime folder and home, so the test's socket and folders cannot meet another
    // running instance.
    QTemporaryDir runtime;
    QTemporaryDir home;
    ASSERT_TRUE(runtime.isValid() && home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen platform: the child processes need no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The runtime folder variable points the single-instance socket into the test's own folder.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // The program makes the user's folders at its start: those of a home of its own.
    env.insert(QStringLiteral("HOME"), home.path());
    // Without XDG_CONFIG_HOME the configuration is looked for under the test's home.
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    // Leak reports are switched off for the child processes, which are killed rather than closed.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // Starts the program named by VELMORAN_PROGRAM with the shared environment and waits up to 10
    // seconds for it to run.
    auto start = [&env](QProcess& p, const QStringList& args) {
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VELMORAN_PROGRAM), args);
        return p.waitForStarted(10000);
    };
    QProcess first;
    ASSERT_TRUE(start(first, {}));
    // The running instance serves once it answers a ping on its channel.
    const QString channel = InstanceSocketPath(runtime.filePath(QStringLiteral("velmoran")), QStringLiteral("VELMORAN"));
    // The ping is retried for up to a minute, since the first instance needs time to start and
    // open its channel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return AnswersAPing(channel); }, 60000));
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    // The second start names a project that does not exist; it only has to hand over and end.
    ASSERT_TRUE(start(second, {QStringLiteral("Some.Qvx")}));
    EXPECT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The first instance keeps running after the hand-over.
    EXPECT_EQ(first.state(), QProcess::Running);
    // The first instance is killed, since it has no reason to end on its own.
    first.kill();
    first.waitForFinished(10000);
}

// Started without XDG_RUNTIME_DIR, the program runs its single-instance check in a private
// folder of the user and says nothing about the missing variable, neither itself nor Qt.
TEST(VelmoranProgram, StartsQuietlyWithoutARuntimeFolderVariable)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Runtime, cache and configuration variables are all removed, leaving only HOME to find
    // folders from.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("XDG_CACHE_HOME"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VELMORAN_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));
    // The socket may land in the login's runtime folder under the effective user id or in the
    // home's cache; either counts.
    const QString login = QStringLiteral("/run/user/%1/velmoran/VELMORAN.sock").arg(geteuid());
    const QString own = home.filePath(QStringLiteral(".cache/velmoran/runtime/velmoran/VELMORAN.sock"));
    // Waits up to 15 seconds for either socket file to appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(own) || QFileInfo::exists(login); }, 15000));
    ASSERT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(10000);
    // Standard error is read after the kill; any mention of the runtime variable or of the
    // single-instance check fails the test.
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_FALSE(errors.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("Single instance"))) << errors.toStdString();
}

} // namespace

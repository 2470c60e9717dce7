// The object inspector frame: its layout values and the settings' colours and flags, one object
// at a time, editing a label through the cells, the colour swatch, and a look at a button.

#include "designer/inspector/FrameGenInspector.h"

#include "common/Grabs.h"
#include "common/QtPrinters.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/InspectorTestHost.h"
#include "designer/inspector/UnitObjectInpectorEditors.h"
#include "document/UnitWCollection.h"
#include "document/XSkinPageObjects.h"
#include "kernel/FCommonProgramVars.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/InspectorDelegate.h"
#include "platform/widgets/PropertyInspector.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Before any frame is made, SetUpTestSuite registers the page object classes and the inspector
// tables once. TearDown removes the program settings, so a test that installs them cannot affect
// the next; TheFramesLayoutValuesWithoutSettings asserts that there are none.
class FrameInspector : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // As at the program's start, before any frame is made.
        RegisterPageObjectClasses();
        DesignerTest::RegisterInspectorTables();
    }
    void TearDown() override { SetProgramSettings(nullptr); }
};

/** A shown frame inspecting one object, its rows named by plain literals. */
struct TShownFrame : DesignerTest::TInspectorHost {
    explicit TShownFrame(TPersistent& object)
        : TInspectorHost(object, 240)
    {
    }
    // The helpers take the row names as plain literals and pass them on as Latin-1 strings to the
    // host's QString versions.
    QString Value(const char* name) { return TInspectorHost::Value(QLatin1String(name)); }
    TInspectorValueEditor* ClickValue(const char* name) { return TInspectorHost::ClickValue(QLatin1String(name)); }
};

/** The pixels of a swatch drawn into a cell of 60 x 16 on a white background. */
QImage SwatchOf(const QString& text)
{
    // A white 60 × 16 image with a canvas over it. Brush, pen and font colours are set before
    // DrawHexTextColorSwatch draws the text's colour into the whole rectangle.
    QImage image(60, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas(painter);
    canvas.SetBrushColor(clWhite);
    canvas.SetPenColor(clNavy);
    canvas.SetFontColor(clNavy);
    DrawHexTextColorSwatch(text, canvas, image.rect());
    return image;
}

} // namespace

TEST_F(FrameInspector, TheFramesLayoutValuesWithoutSettings)
{
    // Holds only because TearDown clears the settings after every test; these are the frame's
    // values with no settings.
    ASSERT_EQ(ProgramSettings(), nullptr);
    TFrameInspector frame;
    const TELPropertyInspector& i = *frame.Inspector1;
    EXPECT_EQ(i.Splitter(), frame.StartSplitter());
    // The splitter starts at StartSplitter, which is at least the class's SplitterPosition.
    EXPECT_GE(i.Splitter(), TFrameInspector::SplitterPosition);
    EXPECT_EQ(i.PropKinds(), TELPropKinds(pkProperties | pkReadOnly));
    EXPECT_EQ(i.SelectionStyle(), TELSelectionStyle::ssFlat);
    EXPECT_TRUE(i.CategoryFont().bold());
    EXPECT_EQ(i.CategoryFontColor(), clHighlightText);
    EXPECT_FALSE(i.HighlightNonDefault());
    EXPECT_EQ(frame.CurrentObject(), nullptr);
}

TEST_F(FrameInspector, EveryNameShowsWholeAndADropDownSitsBesideItsValue)
{
    // The name column starts wide enough for the longest name of every page object, as the
    // rows draw it: the indent, two pixels, the text.
    TFrameInspector frame;
    const TELPropertyInspector& i = *frame.Inspector1;
    QStringList names{QStringLiteral("SelectedTextColor"), QStringLiteral("MaskedPressedName")};
    // Collects each property name of every registered item class, plus the two names listed above.
    for (const TWItemClassRef* itemClass : GetWItemClasses())
        for (const TPropInfo* prop : itemClass->Properties())
            names << prop->Name;
    for (const QString& name : names)
        EXPECT_LE(i.indentation() + 2 + i.fontMetrics().horizontalAdvance(name), i.Splitter()) << name.toStdString();

    // In a wide inspector a drop-down is as wide as its texts: its button beside the value.
    TPageLABEL label;
    TShownFrame v(label);
    ASSERT_TRUE(v.Exposed);
    // At 900 pixels wide, each value cell is far wider than its texts, which is what makes the
    // check on the drop-down's width meaningful.
    v.Frame.resize(900, 240);
    QApplication::processEvents();
    for (const char* name : {"FontName", "LabelType"}) {
        SCOPED_TRACE(name);
        TInspectorValueEditor* editor = v.ClickValue(name);
        ASSERT_NE(editor, nullptr);
        QComboBox* combo = editor->ComboBox();
        ASSERT_NE(combo, nullptr);
        QApplication::processEvents();
        int widest = 0;
        // The widest item text: the popup list must be at least this wide.
        for (int k = 0; k < combo->count(); ++k)
            widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(k)));
        const int value = combo->fontMetrics().horizontalAdvance(combo->currentText());
        const QRect cell = v.Inspector().visualRect(v.Inspector().FindRow(QLatin1String(name)));
        EXPECT_GT(cell.width(), widest + 200);   // a cell far wider than its texts
        // The drop-down's right edge in viewport coordinates must lie between the end of the
        // current text and 60 pixels past it. The value then shows whole, with the button just
        // beside it.
        const int comboRight = editor->mapTo(v.Inspector().viewport(), combo->geometry().topRight()).x();
        EXPECT_LE(comboRight, cell.left() + value + 60) << "the button is beside the value";
        EXPECT_GE(comboRight, cell.left() + value) << "the value shows whole";
        // Its list shows every entry whole.
        combo->showPopup();
        QApplication::processEvents();
        EXPECT_GE(combo->view()->width(), widest);
        combo->hidePopup();
        // Escape closes the cell's editor before the next row is clicked.
        QTest::keyClick(combo, Qt::Key_Escape);
        QApplication::processEvents();
    }
    SaveGrab(v.Frame, QStringLiteral("canvasmends-inspector-wide.png"));

    // The longest names of all, in the width the editors give the inspector.
    TPageTODAYINDICATOR indicator;
    TShownFrame narrow(indicator);
    ASSERT_TRUE(narrow.Exposed);
    // 330 pixels: the frame width used for the longest names.
    narrow.Frame.resize(330, 240);
    narrow.ClickValue("TodayIndicatorType");
    QApplication::processEvents();
    SaveGrab(narrow.Frame, QStringLiteral("canvasmends-inspector-indicator.png"));
}

TEST_F(FrameInspector, TheSettingsColoursAndFlagsAreAppliedWhenTheFrameIsMade)
{
    // Each colour is 0x010101 × its place in the list, so the k-th getter in the array below must
    // return 0x010101 × (k + 1); the eleventh is 0x0B0B0B. A swapped mapping fails at its index.
    auto settings = TCommonProgramSettings::Create();
    settings->BackgroundColor = TColor(0x010101);
    settings->PropertiesColor = TColor(0x020202);
    settings->ValuesColor = TColor(0x030303);
    settings->CompRefColor = TColor(0x040404);
    settings->CompRefChildColor = TColor(0x050505);
    settings->CategoryBackgroundColor = TColor(0x060606);
    settings->GridColor = TColor(0x070707);
    settings->GutterColor = TColor(0x080808);
    settings->GutterLineColor = TColor(0x090909);
    settings->SelectionBackgroundColor = TColor(0x0A0A0A);
    settings->SelectionColor = TColor(0x0B0B0B);
    settings->GridVisible = false;
    settings->GutterVisible = true;
    settings->ShowCategories = true;
    settings->ExpandedCategories = false;
    settings->SelectionStyleFlat = false;
    // The settings are installed before the frame is made, so the constructor applies them.
    SetProgramSettings(std::move(settings));

    TFrameInspector frame;
    const TELPropertyInspector& i = *frame.Inspector1;
    const TColor colours[] = {i.Color(), i.FontColor(), i.ValuesColor(), i.ComponentRefColor(),
                              i.ComponentRefPropColor(), i.CategoryBackgroundColor(), i.GridColor(), i.GutterColor(),
                              i.GutterLineColor(), i.FlatSelectionBackgroundColor(), i.FlatSelectionColor()};
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(colours[k], TColor(0x010101 * (k + 1))) << k;
    EXPECT_FALSE(i.GridVisible());
    EXPECT_TRUE(i.GutterVisible());
    EXPECT_FALSE(i.ExpandedCategories());
    EXPECT_EQ(i.ArrangeKind(), TELArrangeKind::akByCategory);
    EXPECT_EQ(i.SelectionStyle(), TELSelectionStyle::ssClassic);

    // Settings changed after construction take effect only through ApplyInspectorSettings.
    ProgramSettings()->ShowCategories = false;
    ProgramSettings()->SelectionStyleFlat = true;
    frame.ApplyInspectorSettings();
    EXPECT_EQ(i.ArrangeKind(), TELArrangeKind::akByName);
    EXPECT_EQ(i.SelectionStyle(), TELSelectionStyle::ssFlat);
}

TEST_F(FrameInspector, OneObjectAtATime)
{
    TPageLABEL label;
    TUserButton button;
    TShownFrame v(label);
    ASSERT_TRUE(v.Exposed);
    EXPECT_EQ(v.Frame.CurrentObject(), &label);
    EXPECT_EQ(v.Inspector().ObjectCount(), 1);

    // The object already shown: its values are read again, the scroll position stays.
    v.Frame.resize(260, 50);
    QApplication::processEvents();
    QScrollBar* bar = v.Inspector().verticalScrollBar();
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    label.SetTextArgument(QStringLiteral("later"));
    v.Frame.InspectObject(&label);
    EXPECT_EQ(v.Value("TextArgument"), QStringLiteral("later"));
    EXPECT_EQ(bar->value(), scrolled);

    // A different object replaces the first one; the label's TextArgument row is gone.
    v.Frame.InspectObject(&button);
    EXPECT_EQ(v.Frame.CurrentObject(), &button);
    EXPECT_EQ(v.Inspector().ObjectCount(), 1);
    EXPECT_EQ(v.Inspector().Objects(0), &button);
    EXPECT_FALSE(v.Inspector().FindRow(QStringLiteral("TextArgument")).isValid());

    // With no object the model has no rows.
    v.Frame.InspectObject(nullptr);
    EXPECT_EQ(v.Frame.CurrentObject(), nullptr);
    EXPECT_EQ(v.Inspector().ObjectCount(), 0);
    EXPECT_EQ(v.Inspector().model()->rowCount(), 0);
}

TEST_F(FrameInspector, ALabelsTextFontAndColourAreEditedThroughTheCells)
{
    TScriptedDialogsGuard dialogs;
    TPageLABEL label;
    label.SetLabelType(0);
    TShownFrame v(label);
    ASSERT_TRUE(v.Exposed);

    // The text: typed into its cell.
    TInspectorValueEditor* editor = v.ClickValue("TextArgument");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->LineEdit(), nullptr);
    // All text is selected so the typed text replaces it; Return commits the edit.
    editor->LineEdit()->selectAll();
    QTest::keyClicks(editor->LineEdit(), QStringLiteral("Hello phone"));
    QTest::keyClick(editor->LineEdit(), Qt::Key_Return);
    EXPECT_EQ(label.TextArgument(), QStringLiteral("Hello phone"));
    QApplication::processEvents();

    // The font: chosen from its list; the size follows the font.
    editor = v.ClickValue("FontName");
    ASSERT_NE(editor, nullptr);
    QComboBox* fonts = editor->ComboBox();
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->count(), 7);
    const int digital = fonts->findText(QStringLiteral("Digital"));
    ASSERT_GE(digital, 0);
    fonts->setCurrentIndex(digital);
    // Choosing the font also sets FontSize to 35, and the FontSize list then has one entry.
    emit fonts->activated(digital);
    EXPECT_EQ(label.FontName(), QStringLiteral("Digital"));
    EXPECT_EQ(label.FontSize(), 35);
    EXPECT_EQ(v.Value("FontSize"), QStringLiteral("35"));
    QApplication::processEvents();
    editor = v.ClickValue("FontSize");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->ComboBox(), nullptr);
    EXPECT_EQ(editor->ComboBox()->count(), 1);
    // Escape leaves FontSize unchanged, so Changes does not list it below.
    QTest::keyClick(editor->LineEdit(), Qt::Key_Escape);
    QApplication::processEvents();

    // The colour: the "..." button and the colour dialog.
    editor = v.ClickValue("TextColor");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->DialogButton(), nullptr);
    // The scripted colour dialog returns maroon; the property stores it as the hex text "800000".
    dialogs->QueueColor(clMaroon);
    QTest::mouseClick(editor->DialogButton(), Qt::LeftButton);
    EXPECT_EQ(label.TextColor(), QStringLiteral("800000"));
    EXPECT_EQ(v.Value("TextColor"), QStringLiteral("800000"));

    // Exactly three changes, in this order. FontSize is not among them, though it followed the
    // font.
    EXPECT_EQ(v.Changes, (QStringList{QStringLiteral("TextArgument"), QStringLiteral("FontName"),
                                      QStringLiteral("TextColor")}));
    QApplication::processEvents();
    SaveGrab(v.Frame, QStringLiteral("inspector-label.png"));
}

TEST_F(FrameInspector, TheSwatchIsFramedInBlackWhenTheColourIsLight)
{
    struct Case {
        const char* Text;
        QRgb Frame;
        QRgb Inside;
    };
    // As the cases show, a component above 192 (green 0xC1 = 193) frames the swatch in black,
    // while 0xC0 = 192 or red 128 frames it in its own colour.
    const Case cases[] = {
        {"FFFFFF", 0xFF000000, 0xFFFFFFFF},
        {"800000", 0xFF800000, 0xFF800000}, // red 128: maroon, framed in itself
        {"C0C0C0", 0xFFC0C0C0, 0xFFC0C0C0}, // 192 is not above 192
        {"00C100", 0xFF000000, 0xFF00C100},
    };
    for (const Case& c : cases) {
        // In a 16 pixel high cell, (1, 1) and (14, 13) lie on the frame and (7, 7) inside it. (0,
        // 0) and (15, 7) are outside the frame and stay white.
        const QImage swatch = SwatchOf(QLatin1String(c.Text));
        // The cell is 16 high: the square is 16 wide, its framed rectangle (1, 1)-(15, 14).
        EXPECT_EQ(swatch.pixel(1, 1), c.Frame) << c.Text;
        EXPECT_EQ(swatch.pixel(14, 13), c.Frame) << c.Text;
        EXPECT_EQ(swatch.pixel(7, 7), c.Inside) << c.Text;
        // Outside the framed rectangle the square is cleared in the cell's background.
        EXPECT_EQ(swatch.pixel(0, 0), 0xFFFFFFFFu) << c.Text;
        EXPECT_EQ(swatch.pixel(15, 7), 0xFFFFFFFFu) << c.Text;
    }
    // A text that is no colour: an empty square, no error.
    const QImage bad = SwatchOf(QStringLiteral("zz"));
    EXPECT_EQ(bad.pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(bad.pixel(7, 7), 0xFFFFFFFFu);
}

TEST_F(FrameInspector, AButtonAsTheInspectorShowsIt)
{
    // Default settings are installed for this test; TearDown removes them.
    SetProgramSettings(TCommonProgramSettings::Create());
    TUserButton button;
    button.SetImageName(QStringLiteral("ButtonUp"));
    button.SetPressedName(QStringLiteral("ButtonDown"));
    button.SetCommand(101);
    button.SetCommandUID(QStringLiteral("3"));
    TShownFrame v(button);
    ASSERT_TRUE(v.Exposed);
    v.Frame.resize(300, 140);
    // CommandUID is made the current row and its editor opened, so the grab shows a row being
    // edited.
    v.Inspector().setCurrentIndex(v.Inspector().FindRow(QStringLiteral("CommandUID")));
    v.ClickValue("CommandUID");
    QApplication::processEvents();
    const QImage shot = v.Frame.grab().toImage();
    SaveGrab(shot, QStringLiteral("inspector-button.png"));
    EXPECT_EQ(v.Value("Command"), QStringLiteral("101"));
    EXPECT_EQ(v.Value("CommandUID"), QStringLiteral("3"));
    EXPECT_EQ(v.Value("ImageName"), QStringLiteral("ButtonUp"));
}

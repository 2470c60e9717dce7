/*
 * Checks the painting-tool frame over a 16 x 16 white bitmap in blend mode. The first tests cover
 * which page and rows each tool shows. Others check that the tool colour stays in step across the
 * four sliders, the four number boxes, the swatch and the ring picker, whichever source changes
 * it: a control, the colour-picker tool, the ring or the system colour dialog. The remaining tests
 * check the labels of the parameter sliders, the tool options read from them, and that painting
 * reports each painted area to a handler. The bitmap's own change notice is left for when no
 * handler is set.
 */
#include "imageeditor/xImgFrameForTools.h"

#include "imageeditor/support/ImgEditorTestSupport.h"
#include "imageeditor/xImgModule.h"
#include "imaging/colour/XGR32_Panel32.h"
#include "imaging/colour/xHSL_RingPickerControls.h"
#include "platform/core/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct TShownTools : testing::Test {
    TFrameForImageTools frame;
    TBitmap32 bitmap;
    void SetUp() override
    {
        frame.resize(260, 520);
        bitmap.SetSize(16, 16, clWhite32);
        bitmap.SetDrawMode(TDrawMode::dmBlend);
        // The frame paints into and picks from this bitmap.
        frame.SetToolBitmap(&bitmap);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    // These are shortcuts to the ring picker inside the colour-picker control and to the fill
    // colour of the second swatch panel.
    TnvHSLRingPicker& Picker() { return frame.cColorPicker->Picker(); }
    TColor32 Swatch() { return frame.cFillColor2->Panel().FillColor(); }
};

} // namespace

TEST_F(TShownTools, StartsWithNoToolAndOpaqueWhite)
{
    EXPECT_EQ(frame.Tool(), ptNone);
    EXPECT_EQ(frame.ToolColor(), clWhite32);
    EXPECT_EQ(frame.PageControl->currentWidget(), frame.PageNone);
    EXPECT_EQ(frame.CToolSize->value(), 10);
    EXPECT_EQ(frame.CToolSizeText->text(), QStringLiteral("10 Px"));
    EXPECT_EQ(frame.cToolStepsText->text(), QStringLiteral("1Px"));
    EXPECT_EQ(frame.cToolOpacityText->text(), QStringLiteral("100%"));
    EXPECT_EQ(frame.cToleranceText->text(), QStringLiteral("0"));
    EXPECT_TRUE(frame.cRound->isChecked());
    EXPECT_TRUE(frame.cFilling->isChecked());
    EXPECT_FALSE(frame.cAntialising->isChecked());
    EXPECT_FALSE(frame.cOnlyArea->isChecked());
    EXPECT_EQ(frame.SpeedButton1->text(), QStringLiteral("Get Win Color"));
    EXPECT_EQ(frame.SpeedButton1->toolTip(), QStringLiteral("Get Windows Color"));
    // Index 0 of the slider and number-box arrays is red and index 3 is alpha, so the order is
    // red, green, blue, alpha.
    EXPECT_EQ(frame.csColor[0]->objectName(), QStringLiteral("csColorRed"));
    EXPECT_EQ(frame.cColor[3]->objectName(), QStringLiteral("cColorAlpha"));
    EXPECT_EQ(Picker().RingPickerHintFormat(), QStringLiteral("Hue: %h"));
    EXPECT_EQ(Picker().SLPickerHintFormat(), QStringLiteral("S: %s L: %l\rHex: %hex"));
    EXPECT_FALSE(Picker().ShowHint());
}

TEST_F(TShownTools, TheRingOfThe150PixelPickerIs18PixelsWide)
{
    EXPECT_EQ(Picker().Width(), 150);
    EXPECT_EQ(Picker().RingPicker().Radius(), 18);
}

TEST_F(TShownTools, EachToolShowsItsPageAndRows)
{
    const struct {
        int Tool;
        QWidget* Page;
        bool Size, Shape, Brush;
        const char* Grab;
    } cases[] = {
        {ptNone, frame.PageNone, false, false, false, "tools-frame-none.png"},
        {ptPencil, frame.PageGeneral, true, true, false, "tools-frame-pencil.png"},
        {ptBrush, frame.PageGeneral, true, false, true, "tools-frame-brush.png"},
        {ptEraser, frame.PageGeneral, true, false, false, "tools-frame-eraser.png"},
        {ptColorPicker, frame.PageNone, false, false, false, "tools-frame-picker.png"},
        {ptReplaceColor, frame.PageFill, false, false, false, "tools-frame-replace.png"},
        {ptClearColor, frame.PageFill, false, false, false, "tools-frame-clear.png"},
    };
    for (const auto& c : cases) {
        frame.SetTool(c.Tool);
        // Events are processed so the page switch settles before the checks and the grab.
        QApplication::processEvents();
        EXPECT_EQ(frame.Tool(), c.Tool);
        EXPECT_EQ(frame.PageControl->currentWidget(), c.Page) << c.Tool;
        // A row on a page other than the current one is never visible, so the size row can show
        // only on the general page.
        EXPECT_EQ(frame.CToolSize->isVisible(), c.Size && c.Page == frame.PageGeneral) << c.Tool;
        EXPECT_EQ(frame.cRound->isVisible(), c.Shape) << c.Tool;
        EXPECT_EQ(frame.cAntialising->isVisible(), c.Shape) << c.Tool;
        EXPECT_EQ(frame.cToolOpacity->isVisible(), c.Brush) << c.Tool;
        EXPECT_EQ(frame.cToolSteps->isVisible(), c.Brush) << c.Tool;
        GrabAndCheckLaidOut(frame, c.Grab);
    }
}

TEST_F(TShownTools, SetToolTakesTheColourOfTheNumberBoxes)
{
    frame.cColor[0]->setValue(0x12);
    frame.cColor[3]->setValue(0x80);
    // Clearing the stored colour shows that SetTool builds it again from the number boxes: alpha
    // 0x80, red 0x12, and green and blue still 0xFF from the starting white.
    frame.Tools.ToolColor = 0; // as if lost
    frame.SetTool(ptPencil);
    EXPECT_EQ(frame.ToolColor(), 0x8012FFFFu);
    EXPECT_EQ(Picker().SelectedColor(), 0x8012FFFFu);
}

TEST_F(TShownTools, TheColourPickerToolSetsEveryColourControl)
{
    bitmap.SetPixel(3, 4, 0x80FF0000u);
    frame.SetTool(ptColorPicker);
    // The pick reads the bitmap pixel at (3, 4) into the colour and into every colour control,
    // alpha included.
    frame.ToolMouseDown(TMouseButton::mbLeft, ssLeft, 3, 4);
    EXPECT_EQ(frame.ToolColor(), 0x80FF0000u);
    const int expected[4] = {255, 0, 0, 128};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frame.csColor[size_t(i)]->value(), expected[i]) << i;
        EXPECT_EQ(frame.cColor[size_t(i)]->value(), expected[i]) << i;
    }
    EXPECT_EQ(Swatch(), 0x80FF0000u);
    EXPECT_EQ(Picker().SelectedColor(), 0x80FF0000u);
    // Outside the bitmap nothing changes.
    frame.ToolMouseMove(ssLeft, 16, 0);
    EXPECT_EQ(frame.ToolColor(), 0x80FF0000u);
}

TEST_F(TShownTools, TheRedSliderSetsItsNumberBoxAndTheColourWithoutAFeedbackLoop)
{
    frame.SetToolColor(0xFF204060u);
    int pickerChanges = 0;
    const auto previous = Picker().OnChange;
    // The counter wraps the frame's own handler, so a count of 0 shows that the slider updated the
    // picker without the picker reporting a change back.
    Picker().OnChange = [&] {
        ++pickerChanges;
        previous();
    };
    // Red 0x20 becomes 10, or 0x0A, in the colour, and the other bytes stay.
    frame.csColor[0]->setValue(10);
    EXPECT_EQ(frame.cColor[0]->value(), 10);
    EXPECT_EQ(frame.ToolColor(), 0xFF0A4060u);
    EXPECT_EQ(Swatch(), 0xFF0A4060u);
    EXPECT_EQ(Picker().SelectedColor(), 0xFF0A4060u);
    EXPECT_EQ(pickerChanges, 0);
    // And the number box moves the slider.
    frame.cColor[3]->setValue(7);
    EXPECT_EQ(frame.csColor[3]->value(), 7);
    EXPECT_EQ(frame.ToolColor(), 0x070A4060u);
    // The handler captures the local counter, so the frame's own handler is put back before the
    // test ends.
    Picker().OnChange = previous;
}

TEST_F(TShownTools, APickInTheRingBecomesTheToolColour)
{
    frame.SetToolColor(clWhite32);
    Picker().SetSelectedColor(0xFF00FF00u);
    // The frame's change handler is called directly after the picker is set, as a pick in the ring
    // would call it.
    frame.cColorPickerChange();
    EXPECT_EQ(frame.ToolColor(), 0xFF00FF00u);
    EXPECT_EQ(frame.cColor[1]->value(), 255);
    EXPECT_EQ(frame.cColor[0]->value(), 0);
}

TEST_F(TShownTools, GetWinColorTakesTheChosenColourOpaqueAndResolvesSystemColours)
{
    TFreshEditorRun fresh;
    TScriptedDialogsGuard dialogs;
    frame.SetToolColor(0x80102030u);
    Picker().SetSelectedColor(0x80102030u);
    // The scripted dialogs answer the next colour request with the system button-face colour.
    dialogs->QueueColor(clBtnFace);
    QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("PickColor"));
    // The picker's 0x80102030 is offered as $00302010, with alpha dropped and the three colour
    // bytes in reverse order.
    EXPECT_EQ(dialogs->Calls()[0].Text, QStringLiteral("$00302010")) << "the picker's colour, alpha dropped";
    // The button face is (212, 208, 200).
    const TColor32 expected = 0xFFD4D0C8u;
    // The system colour is resolved to its value, (212, 208, 200), and made opaque.
    EXPECT_EQ(frame.ToolColor(), expected);
    EXPECT_EQ(frame.cColor[3]->value(), 255);
    EXPECT_EQ(GetImgDataModule().ColorDialog1.Color, clBtnFace) << "the settings' colour dialog";
    // Cancelled: nothing changes.
    dialogs->QueueColor(std::nullopt);
    QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(frame.ToolColor(), expected);
}

TEST_F(TShownTools, ParameterSlidersShowTheirValues)
{
    frame.CToolSize->setValue(33);
    frame.cToolOpacity->setValue(40);
    frame.cToolSteps->setValue(5);
    frame.cTolerance->setValue(12);
    // Each label follows its slider, with its own unit.
    EXPECT_EQ(frame.CToolSizeText->text(), QStringLiteral("33 Px"));
    EXPECT_EQ(frame.cToolOpacityText->text(), QStringLiteral("40%"));
    EXPECT_EQ(frame.cToolStepsText->text(), QStringLiteral("5 Px"));
    EXPECT_EQ(frame.cToleranceText->text(), QStringLiteral("12"));
    // ToolOptions reads the same four values from the sliders.
    const TPaintToolOptions options = frame.ToolOptions();
    EXPECT_EQ(options.Size, 33);
    EXPECT_EQ(options.Opacity, 40);
    EXPECT_EQ(options.Steps, 5);
    EXPECT_EQ(options.Tolerance, 12);
}

TEST_F(TShownTools, PaintingReportsTheAreaInsteadOfTheWholeBitmap)
{
    frame.SetToolColor(clBlack32);
    frame.SetTool(ptEraser);
    // An eraser size of 4 makes each stamp a 4-pixel square centred on the pointer, so at (5, 5)
    // it starts at 5 - 2 = 3.
    frame.CToolSize->setValue(4);
    int changes = 0;
    bitmap.OnChange = [&](TBitmap32&) { ++changes; };
    std::vector<QRect> painted;
    frame.OnToolPainted = [&](const QRect& area) { painted.push_back(area); };
    frame.ToolMouseDown(TMouseButton::mbLeft, ssLeft, 5, 5);
    frame.ToolMouseMove(ssLeft, 9, 5);
    // The move to (9, 5) reports one more square, starting at 9 - 2 = 7, and while the handler is
    // set the bitmap's change handler is not called.
    EXPECT_EQ(painted, (std::vector<QRect>{QRect(3, 3, 4, 4), QRect(7, 3, 4, 4)}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bitmap.Pixel(3, 3), ErasedColor);
    // Without a handler the bitmap reports its change itself.
    frame.OnToolPainted = nullptr;
    // With no handler, this move paints and the bitmap reports one change.
    frame.ToolMouseMove(ssLeft, 12, 12);
    EXPECT_EQ(changes, 1);
}

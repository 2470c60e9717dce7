// The ring picker frame: the rows follow the colour set in code without a change event; each
// user change in a row or the picker changes the colour, the other controls and raises one.

#include "imaging/colour/xHSL_RingPickerFrame.h"

#include "imaging/colour/xHSL_RingPickerControls.h"

#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The frame stays hidden unless a test shows it; OnColorChange counts the change events the frame
// raises.
struct RingPickerFrame : testing::Test {
    TRingPickerFrame frame;
    int changes = 0;
    void SetUp() override
    {
        frame.resize(240, 340);
        frame.OnColorChange = [this] { ++changes; };
    }
    // Reads the four rows in the order red, green, blue, alpha, each as its number box value
    // followed by its slider value, so twins that are out of step show up as unequal neighbours.
    QList<int> Rows()
    {
        QList<int> values;
        for (int i = 0; i < 4; ++i)
            values << frame.NumberBox(i).value() << frame.Slider(i).value();
        return values;
    }
};

TEST_F(RingPickerFrame, StartsWhiteWithEveryRowAt255)
{
    EXPECT_EQ(frame.SelectedColor(), 0xFFFFFFFFu);
    EXPECT_EQ(Rows(), QList<int>({255, 255, 255, 255, 255, 255, 255, 255}));
    // Tags as the handlers know them, named as the form names them.
    EXPECT_EQ(frame.Slider(0).objectName(), QStringLiteral("csColorRed"));
    EXPECT_EQ(frame.NumberBox(3).objectName(), QStringLiteral("cColorAlpha"));
}

TEST_F(RingPickerFrame, AColourSetInCodeReachesEveryControlAndRaisesNothing)
{
    // 0x80FF2040 splits into alpha 0x80, red 0xFF, green 0x20 and blue 0x40; the rows below list
    // red first and alpha last.
    frame.SetSelectedColor(0x80FF2040u);
    EXPECT_EQ(frame.SelectedColor(), 0x80FF2040u);
    EXPECT_EQ(Rows(), QList<int>({0xFF, 0xFF, 0x20, 0x20, 0x40, 0x40, 0x80, 0x80}));
    EXPECT_EQ(frame.Picker().Picker().SelectedColor(), 0x80FF2040u);
    EXPECT_EQ(changes, 0);
}

TEST_F(RingPickerFrame, ARowChangeMovesItsTwinThePickerAndTheColour)
{
    // Starts from opaque black, and each case builds on the one before: after red 128 and green
    // 0x40 the colour is 0xFF804000.
    frame.SetSelectedColor(0xFF000000u);
    const struct {
        int Row;
        bool Slider;
        int Value;
        TColor32 Expected;
    } cases[] = {
        {0, true, 128, 0xFF800000u},
        {1, false, 0x40, 0xFF804000u},
        {2, true, 0x10, 0xFF804010u},
        {3, false, 0x7F, 0x7F804010u},
    };
    int expectedChanges = 0;
    for (const auto& c : cases) {
        // Slider and number box take turns, so each kind is shown to move its twin.
        if (c.Slider)
            frame.Slider(c.Row).setValue(c.Value);
        else
            frame.NumberBox(c.Row).setValue(c.Value);
        EXPECT_EQ(frame.NumberBox(c.Row).value(), c.Value) << c.Row;
        EXPECT_EQ(frame.Slider(c.Row).value(), c.Value) << c.Row;
        EXPECT_EQ(frame.SelectedColor(), c.Expected) << c.Row;
        EXPECT_EQ(frame.Picker().Picker().SelectedColor(), c.Expected) << c.Row;
        // Exactly one change event per row edit, even though the twin and the picker move too.
        EXPECT_EQ(changes, ++expectedChanges) << c.Row;
    }
}

TEST_F(RingPickerFrame, AClickInThePickerChangesTheColourAndTheRows)
{
    frame.SetSelectedColor(0xFFFF0000u);
    // The click needs a shown, exposed window to reach the square.
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TnvSLColorPicker32Control& square = frame.Picker().SLControl();
    // The middle of the square picks a colour other than the starting red.
    QTest::mouseClick(&square, Qt::LeftButton, {}, QPoint(square.width() / 2, square.height() / 2));
    EXPECT_EQ(changes, 1);
    EXPECT_NE(frame.SelectedColor(), 0xFFFF0000u);
    EXPECT_EQ(frame.SelectedColor(), frame.Picker().Picker().SelectedColor());
    const TColor32 c = frame.SelectedColor();
    EXPECT_EQ(Rows(), QList<int>({RedComponent(c), RedComponent(c), GreenComponent(c), GreenComponent(c),
                                  BlueComponent(c), BlueComponent(c), AlphaComponent(c), AlphaComponent(c)}));
}

} // namespace

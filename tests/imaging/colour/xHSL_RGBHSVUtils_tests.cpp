/*
 * Checks the RGB to HSV conversions against a shared table of colours and against fixed cases. The
 * integer form (RGBTripleToHSV) and the floating form (RGBToHSV, GetHSVHue and its siblings) are
 * checked against separate expected columns, since their rounding differs. HSVToColor, HSVToRGB32
 * and HSVToRGBTriple are checked to agree on hue wrapping, sectors and greys.
 */
#include "imaging/colour/xHSL_RGBHSVUtils.h"

#include "imaging/support/ColourTable.h"

#include <gtest/gtest.h>

namespace {

// Packs red into the low byte and blue into bits 16 to 23, so ColorOf(255, 0, 0) is 0x0000FF.
TColor ColorOf(int r, int g, int b) { return TColor(r | g << 8 | b << 16); }

TEST(RGBToHSV, IntegerAndFloatingFormsOverTheTable)
{
    for (const TColourRow& row : ColourTable) {
        // Puts the row's RGB into any failure message raised in this iteration.
        SCOPED_TRACE(testing::Message() << row.R << ", " << row.G << ", " << row.B);
        std::array<int, 3> hsv{};
        RGBTripleToHSV(RGBtoRGBTriple(uint8_t(row.R), uint8_t(row.G), uint8_t(row.B)), hsv[0], hsv[1], hsv[2]);
        EXPECT_EQ(hsv, row.HsvInteger);
        RGBToHSV(row.R, row.G, row.B, hsv[0], hsv[1], hsv[2]);
        EXPECT_EQ(hsv, row.HsvFloat);
        const TColor c = ColorOf(row.R, row.G, row.B);
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array<int, 3>{GetHSVHue(c), GetHSVSat(c), GetHSVValue(c)}), row.HsvFloat);
    }
}

TEST(RGBToHSV, RoundingDiffersBetweenTheForms)
{
    // 60 * 3 / 8 = 22.5: MulDiv takes it away from zero, Round to the even neighbour.
    int h, s, v;
    RGBTripleToHSV(RGBtoRGBTriple(108, 103, 100), h, s, v);
    EXPECT_EQ(h, 23);
    RGBToHSV(108, 103, 100, h, s, v);
    EXPECT_EQ(h, 22);
    // Just below red: the floating form rounds 359.76 up to 360, the integer form gives 0.
    RGBToHSV(255, 0, 1, h, s, v);
    EXPECT_EQ(h, 360);
    RGBTripleToHSV(RGBtoRGBTriple(255, 0, 1), h, s, v);
    // So for colours just below red the two forms differ by a full turn, 360 against 0, not by one
    // step.
    EXPECT_EQ(h, 0);
}

TEST(RGBToHSV, GreysHaveNoHueOrSaturation)
{
    for (int grey : {0, 1, 127, 128, 254, 255}) {
        // Starting each output at -1 shows any output the function leaves unwritten.
        int h = -1, s = -1, v = -1;
        RGBToHSV(grey, grey, grey, h, s, v);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(v, grey);
    }
}

TEST(HSVToColor, HueWrappingSectorsAndGreys)
{
    struct Case {
        int H, S, V;
        TColor expected;
    };
    // Each hue outside 0..360 is paired with the in-range hue it must match: -30 with 330, 400
    // with 40 and 360 with 0. 800 is brought down by 360 only once, to 440, and comes out black.
    const Case cases[] = {
        {0, 255, 255, ColorOf(255, 0, 0)},     {360, 255, 255, ColorOf(255, 0, 0)},
        {-30, 255, 255, ColorOf(255, 0, 128)}, {330, 255, 255, ColorOf(255, 0, 128)},
        {400, 255, 255, ColorOf(255, 170, 0)}, {40, 255, 255, ColorOf(255, 170, 0)},
        {30, 255, 255, ColorOf(255, 128, 0)},  {200, 128, 200, ColorOf(100, 167, 200)},
        {123, 0, 77, ColorOf(77, 77, 77)},     {800, 255, 255, ColorOf(0, 0, 0)}, // 440 lies in no sector
        {120, 255, 255, ColorOf(0, 255, 0)},   {240, 255, 255, ColorOf(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.H << ", " << c.S << ", " << c.V);
        EXPECT_EQ(HSVToColor(c.H, c.S, c.V), c.expected);
        // HSVToRGB32 holds the channels in the opposite order to a TColor value, so red and blue
        // are swapped in the expected value before comparing.
        EXPECT_EQ(HSVToRGB32(c.H, c.S, c.V), SwapRedBlue(uint32_t(c.expected)));
        EXPECT_EQ(RGBTripleToColor(HSVToRGBTriple(c.H, c.S, c.V)), c.expected);
    }
}

} // namespace

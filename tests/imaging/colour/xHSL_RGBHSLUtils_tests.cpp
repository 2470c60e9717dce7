/*
 * Tests for the HSL conversions. Each test sets the hue, saturation and lightness ranges through a
 * THslRangesScope held for its block. The ColourTable rows are checked under both range settings.
 * The tests also cover HSL to RGB sector by sector, greys, clamping of out-of-range input, and the
 * byte packing helpers.
 */
#include "imaging/colour/xHSL_RGBHSLUtils.h"

#include "imaging/support/ColourTable.h"
#include "imaging/support/HslRanges.h"

#include <gtest/gtest.h>

namespace {

TColor ColorOf(int r, int g, int b) { return TColor(r | g << 8 | b << 16); }

// Gathers the three out-parameters into an array so a whole row compares in one check.
std::array<int, 3> HslOf(TColor c)
{
    std::array<int, 3> hsl{};
    RGBToHSLRange(c, hsl[0], hsl[1], hsl[2]);
    return hsl;
}

std::array<int, 3> Rgb(const TRGBTriple& t) { return {t.rgbtRed, t.rgbtGreen, t.rgbtBlue}; }

TEST(RGBToHSLRange, TableOnTheInitialAndThePickerRanges)
{
    for (const TColourRow& row : ColourTable) {
        const TColor c = ColorOf(row.R, row.G, row.B);
        SCOPED_TRACE(testing::Message() << std::hex << c);
        {
            THslRangesScope ranges(239, 240, 240);
            EXPECT_EQ(HslOf(c), row.HslInitial);
            EXPECT_EQ(GetHValue(c), row.HslInitial[0]);
            EXPECT_EQ(GetSValue(c), row.HslInitial[1]);
            EXPECT_EQ(GetLValue(c), row.HslInitial[2]);
        }
        THslRangesScope ranges(360, 255, 255);
        EXPECT_EQ(HslOf(c), row.HslPicker);
    }
}

TEST(RGBToHSLRange, TheTopByteIsIgnored)
{
    THslRangesScope ranges(360, 255, 255);
    // An alpha of 0x7F in the top byte doesn't change the result for red.
    EXPECT_EQ(HslOf(TColor(0x7F0000FF)), HslOf(clRed));
}

TEST(HSLRangeToRGBTriple, SectorsGreysAndClamping)
{
    THslRangesScope ranges(360, 255, 255);
    struct Case {
        int H, S, L;
        std::array<int, 3> rgb;
    };
    // Saturation 0 gives a grey equal to L whatever the hue. Out-of-range inputs are clamped
    // before the conversion.
    const Case cases[] = {
        {0, 255, 255, {255, 0, 0}},     {120, 255, 255, {0, 255, 0}},  {240, 255, 255, {0, 0, 255}},
        {60, 255, 255, {255, 255, 0}},  {360, 255, 255, {255, 0, 0}},  // 360 is hue 0 again
        {30, 255, 255, {255, 128, 0}},  // t = 255 - 1950750 div 15300
        {200, 128, 200, {100, 167, 200}}, {0, 0, 200, {200, 200, 200}}, {77, 0, 200, {200, 200, 200}},
        {500, 300, -5, {0, 0, 0}},      // clamped to (360, 255, 0)
        {-10, 300, 300, {255, 0, 0}},   // clamped to (0, 255, 255)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.H << ", " << c.S << ", " << c.L);
        EXPECT_EQ(Rgb(HSLRangeToRGBTriple(c.H, c.S, c.L)), c.rgb);
        const uint32_t packed = HSLRangeToRGB32(c.H, c.S, c.L);
        // The packed form puts red in bits 16..23, the reverse of TColor.
        EXPECT_EQ(packed, uint32_t(c.rgb[0] << 16 | c.rgb[1] << 8 | c.rgb[2]));
    }
}

TEST(HSLRangeToRGBTriple, InitialRanges)
{
    THslRangesScope ranges(239, 240, 240);
    // h = 80: sector 1 with f = 20; p = 0, q = 240 - 1152000 div 15300.
    EXPECT_EQ(Rgb(HSLRangeToRGBTriple(80, 240, 240)), (std::array<int, 3>{165, 240, 0}));
    // The hue range is 0..239: 239 is the last step before red.
    EXPECT_EQ(Rgb(HSLRangeToRGBTriple(239, 240, 240)), Rgb(HSLRangeToRGBTriple(239 % 239, 240, 240)));
    EXPECT_EQ(Rgb(HSLRangeToRGBTriple(10, 0, 240)), (std::array<int, 3>{240, 240, 240}));
}

TEST(ByteRoutines, PackingAndSwapping)
{
    const TRGBTriple t = RGBtoRGBTriple(0x12, 0x34, 0x56);
    EXPECT_EQ(t.rgbtRed, 0x12);
    EXPECT_EQ(t.rgbtBlue, 0x56);
    // RGBtoRGBQuad puts red high and RGBTripleToColor puts it low. SwapRedBlue converts between
    // the two and drops the top byte.
    EXPECT_EQ(RGBtoRGBQuad(0x12, 0x34, 0x56), 0x00123456u);
    EXPECT_EQ(RGBTripleToColor(t), TColor(0x563412));
    EXPECT_EQ(SwapRedBlue(0x563412), 0x123456u);
    EXPECT_EQ(SwapRedBlue(0xFF563412u), 0x123456u);
    EXPECT_EQ(MaxOfTriple(t), 0x56);
    EXPECT_EQ(MinOfTriple(t), 0x12);
    EXPECT_EQ(ClampInt(-1, 0, 255), 0);
    EXPECT_EQ(ClampInt(256, 0, 255), 255);
    EXPECT_EQ(ClampInt(7, 0, 255), 7);
}

} // namespace

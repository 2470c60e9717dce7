/*
 * Tests for the CIE conversions. Each ColourTable row is run through RGBToXYZ, RGBToLab and
 * RGBToLCh and compared within Tolerance. Each single-value getter must match the full conversion
 * exactly. The tests also check Lab clamping and the hue given for black.
 */
#include "imaging/colour/xHSL_RGBCIEUtils.h"

#include "imaging/support/ColourTable.h"

#include <gtest/gtest.h>

namespace {

// Packs red into the low byte, green into the next and blue into bits 16..23.
TColor ColorOf(int r, int g, int b) { return TColor(r | g << 8 | b << 16); }

// The table carries six decimals.
constexpr double Tolerance = 1e-5;

TEST(RGBToXYZ, LabAndLChOverTheTable)
{
    for (const TColourRow& row : ColourTable) {
        SCOPED_TRACE(testing::Message() << row.R << ", " << row.G << ", " << row.B);
        const TColor c = ColorOf(row.R, row.G, row.B);
        double x, y, z;
        RGBToXYZ(c, x, y, z);
        EXPECT_NEAR(x, row.Xyz[0], Tolerance);
        EXPECT_NEAR(y, row.Xyz[1], Tolerance);
        EXPECT_NEAR(z, row.Xyz[2], Tolerance);
        double l, a, b;
        RGBToLab(c, l, a, b);
        EXPECT_NEAR(l, row.Lab[0], Tolerance);
        EXPECT_NEAR(a, row.Lab[1], Tolerance);
        EXPECT_NEAR(b, row.Lab[2], Tolerance);
        double l2, ch, h;
        RGBToLCh(c, l2, ch, h);
        // LCh must reuse Lab's lightness exactly, not just within tolerance.
        EXPECT_DOUBLE_EQ(l2, l);
        EXPECT_NEAR(ch, row.ChH[0], Tolerance);
        EXPECT_NEAR(h, row.ChH[1], Tolerance);
        EXPECT_DOUBLE_EQ(GetCIEXValue(c), x);
        EXPECT_DOUBLE_EQ(GetCIEYValue(c), y);
        EXPECT_DOUBLE_EQ(GetCIEZValue(c), z);
        EXPECT_DOUBLE_EQ(GetCIELValue(c), l);
        EXPECT_DOUBLE_EQ(GetCIEAValue(c), a);
        EXPECT_DOUBLE_EQ(GetCIEBValue(c), b);
        EXPECT_DOUBLE_EQ(GetCIECValue(c), ch);
        EXPECT_DOUBLE_EQ(GetCIEHValue(c), h);
    }
}

// Lab output is clamped: a and b to -128..127, and L to 0..100.
TEST(XYZToLab, ClampsEachChannel)
{
    double l, a, b;
    XYZToLab(500, 100, 0, l, a, b);
    EXPECT_EQ(a, 127);
    EXPECT_EQ(b, 127);
    XYZToLab(0, 10, 500, l, a, b);
    EXPECT_EQ(a, -128);
    EXPECT_EQ(b, -128);
    XYZToLab(0, 300, 0, l, a, b);
    EXPECT_EQ(l, 100);
    XYZToLab(0, -50, 0, l, a, b);
    EXPECT_EQ(l, 0);
}

// Black gives chroma 0 and a hue of 360 rather than 0. Its lightness is 0.008, not exactly 0.
TEST(RGBToLCh, AZeroAngleIs360)
{
    double l, c, h;
    RGBToLCh(clBlack, l, c, h);
    EXPECT_NEAR(l, 0.008, 1e-12);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(h, 360);
}

} // namespace

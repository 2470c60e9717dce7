/*
 * Tests the flips and quarter turns of TBitmap32 on a small numbered bitmap: the new size, the
 * pixel order, one OnChange call per transform and an unchanged draw mode. It then tests the
 * bilinear reads GET_T256 and GET_TS256, whose positions are in 256ths of a pixel, at whole and
 * fractional positions and outside the bitmap.
 */
#include "platform/gfx/Transforms.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

namespace {

// 3 x 2 with pixel value = 10 * y + x + 1:   1  2  3
//                                           11 12 13
void Sample(TBitmap32& b)
{
    b.SetSize(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            b.SetPixel(x, y, TColor32(10 * y + x + 1));
}

// Copies all pixels in row order, so the expected lists below read row after row like the grid in
// Sample's comment.
std::vector<TColor32> Pixels(const TBitmap32& b) { return {b.Bits(), b.Bits() + b.Width() * b.Height()}; }

} // namespace

TEST(Transforms, FlipsAndQuarterTurns)
{
    struct Case {
        const char* Name;
        void (*Op)(TBitmap32&);
        int W, H;
        std::vector<TColor32> Expected;
    };
    const Case cases[] = {
        {"FlipHorz", &FlipHorz, 3, 2, {3, 2, 1, 13, 12, 11}},
        {"FlipVert", &FlipVert, 3, 2, {11, 12, 13, 1, 2, 3}},
        {"Rotate90 (clockwise)", &Rotate90, 2, 3, {11, 1, 12, 2, 13, 3}},
        {"Rotate180", &Rotate180, 3, 2, {13, 12, 11, 3, 2, 1}},
        {"Rotate270", &Rotate270, 2, 3, {3, 13, 2, 12, 1, 11}},
    };
    for (const Case& c : cases) {
        TBitmap32 b;
        Sample(b);
        b.SetDrawMode(TDrawMode::dmBlend);
        int changes = 0;
        // Counting OnChange calls shows that each transform reports once as a whole, not once per
        // pixel.
        b.OnChange = [&](TBitmap32&) { ++changes; };
        c.Op(b);
        EXPECT_EQ(b.Width(), c.W) << c.Name;
        EXPECT_EQ(b.Height(), c.H) << c.Name;
        EXPECT_EQ(Pixels(b), c.Expected) << c.Name;
        EXPECT_EQ(changes, 1) << c.Name;
        EXPECT_EQ(b.DrawMode(), TDrawMode::dmBlend) << c.Name;
    }
}

TEST(Transforms, FourQuarterTurnsRestore)
{
    TBitmap32 b, original;
    Sample(b);
    Sample(original);
    for (int i = 0; i < 4; ++i)
        Rotate90(b);
    EXPECT_EQ(Pixels(b), Pixels(original));
}

TEST(Transforms, BilinearReadsAtWholePositionsAreExact)
{
    TBitmap32 b(2, 2);
    b.SetPixel(0, 0, 0x10203040u);
    b.SetPixel(1, 0, 0xFFFFFFFFu);
    b.SetPixel(0, 1, 0x00000000u);
    b.SetPixel(1, 1, 0x80808080u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // A position of x * 256 lands exactly on a pixel, so the read must return that pixel
            // unblended.
            EXPECT_EQ(GET_T256(b, x * 256, y * 256), b.Pixel(x, y));
        }
    EXPECT_EQ(GET_TS256(b, 0, 0), b.Pixel(0, 0));
}

TEST(Transforms, BilinearWeightsAreEightBitFractions)
{
    TBitmap32 b(2, 1);
    b.SetPixel(0, 0, Gray32(0, 0));
    b.SetPixel(1, 0, Gray32(255, 255));
    // (0 * 192 + 255 * 64 + 128) >> 8 = 64 for every channel.
    EXPECT_EQ(GET_T256(b, 64, 0), Gray32(64, 64));
    // At 128 both neighbours weigh half: (0 * 128 + 255 * 128 + 128) >> 8 = 128.
    EXPECT_EQ(GET_T256(b, 128, 0), Gray32(128, 128));
}

TEST(Transforms, EdgeSafeReadsTakeTheOuterColour)
{
    TTestBitmap b(1, 1, Gray32(200));
    b.SetOuterColor(Gray32(0, 0));
    // Half way right of the only pixel: half the pixel, half the outer colour.
    EXPECT_EQ(GET_TS256(b, 128, 0), Gray32(100, 128));
    // Far outside the bitmap every sample is the outer colour.
    EXPECT_EQ(GET_TS256(b, -5 * 256, 3 * 256), Gray32(0, 0));
    // The plain read repeats the edge instead.
    EXPECT_EQ(GET_T256(b, 128, 0), Gray32(200));
}

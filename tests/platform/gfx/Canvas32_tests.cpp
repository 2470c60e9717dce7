/*
 * Tests of TCanvas32, drawing on a 20 x 20 TBitmap32 that SetUp fills with Paper, with a red pen
 * and a blue brush. Each test draws, then reads pixels back to see which ones the pen, the brush
 * or the clip changed.
 */
#include "platform/gfx/Canvas32.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor32 Paper = 0xFF102030u;

struct TCanvasFixture : testing::Test {
    TBitmap32 bitmap{20, 20};
    TCanvas32 canvas{bitmap};
    void SetUp() override
    {
        bitmap.Clear(Paper);
        canvas.Pen.Color = clRed;
        canvas.Brush.Color = clBlue;
    }
};

TEST_F(TCanvasFixture, RectangleCoversLeftTopButNotRightBottom)
{
    // The outline takes columns 2 to 7 and rows 3 to 8, so (8, 5) and (5, 9) keep Paper.
    canvas.Rectangle(2, 3, 8, 9);
    const struct {
        int x, y;
        TColor32 expected;
    } cases[] = {
        {2, 3, clRed32},  {7, 3, clRed32},  {2, 8, clRed32}, {7, 8, clRed32}, // the outline's corners
        {5, 5, clBlue32},                                                      // inside: the brush
        {8, 5, Paper},    {5, 9, Paper},    {1, 5, Paper},   {5, 2, Paper},    // outside
    };
    for (const auto& c : cases)
        EXPECT_EQ(bitmap.Pixel(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST_F(TCanvasFixture, EllipseReachesTheMiddleOfEachSideAndLeavesTheCorners)
{
    canvas.Brush.Style = TBrushStyle::bsClear;
    // With bounds 0 to 11, each side's middle is at 5, and column 11 lies outside.
    canvas.Ellipse(0, 0, 11, 11);
    EXPECT_EQ(bitmap.Pixel(5, 0), clRed32);
    EXPECT_EQ(bitmap.Pixel(0, 5), clRed32);
    EXPECT_EQ(bitmap.Pixel(10, 5), clRed32);
    EXPECT_EQ(bitmap.Pixel(5, 10), clRed32);
    EXPECT_EQ(bitmap.Pixel(0, 0), Paper);
    EXPECT_EQ(bitmap.Pixel(10, 10), Paper);
    EXPECT_EQ(bitmap.Pixel(5, 5), Paper); // no brush
    EXPECT_EQ(bitmap.Pixel(11, 5), Paper);
}

TEST_F(TCanvasFixture, InvertingPenTwiceLeavesThePixelsAsTheyWere)
{
    bitmap.SetPixel(4, 4, 0x80123456u);
    canvas.Pen.Mode = TPenMode::pmNot;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Rectangle(4, 4, 10, 10);
    // Inverting flips each colour byte: 0x12 becomes 0xED, 0x34 becomes 0xCB, 0x56 becomes 0xA9.
    // Alpha 0x80 stays.
    EXPECT_EQ(bitmap.Pixel(4, 4), 0x80EDCBA9u); // colour inverted, alpha kept
    EXPECT_EQ(bitmap.Pixel(6, 6), Paper);
    canvas.Rectangle(4, 4, 10, 10);
    EXPECT_EQ(bitmap.Pixel(4, 4), 0x80123456u);
    EXPECT_EQ(bitmap.Pixel(9, 9), Paper);
}

TEST_F(TCanvasFixture, ClipRegionAndExcludedRectangles)
{
    // The region spans columns 0 to 9. The exclusion then removes rows 0 to 4 from it.
    canvas.SetClipRegion(QRegion(QRect(0, 0, 10, 20)));
    canvas.ExcludeClipRect(QRect(0, 0, 10, 5));
    canvas.FillRect(QRect(0, 0, 20, 20));
    EXPECT_EQ(bitmap.Pixel(5, 2), Paper);   // excluded
    EXPECT_EQ(bitmap.Pixel(5, 7), clBlue32);
    EXPECT_EQ(bitmap.Pixel(12, 7), Paper);  // outside the region
    canvas.ClearClipRegion();
    // This rectangle runs to 25, but only columns and rows 15 to 19 exist to be filled.
    canvas.FillRect(QRect(15, 15, 10, 10)); // clipped to the bitmap
    EXPECT_EQ(bitmap.Pixel(19, 19), clBlue32);
}

TEST_F(TCanvasFixture, LinesAndSystemColours)
{
    canvas.Pen.Color = clBtnFace;
    canvas.MoveTo(0, 10);
    canvas.LineTo(15, 10);
    EXPECT_EQ(bitmap.Pixel(7, 10), TCanvas32::Opaque(clBtnFace));
    // Column 17 lies past the line's end at 15.
    EXPECT_EQ(bitmap.Pixel(17, 10), Paper);
    EXPECT_EQ(TCanvas32::Opaque(clBtnFace), Color32(ColorToRGB(clBtnFace)));
}

} // namespace

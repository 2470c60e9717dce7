/*
 * Unit tests for TGR32Panel, a framed fill panel. Bitmap() keeps the fill colour as set, with a
 * line-colour frame and a grey edge on the right and bottom. PaintBuffer() shows the fill blended
 * over a checkerboard. The tests check the defaults, the 1..10 limit on cube size, exact pixel
 * layout for a 35 x 33 panel, and that switching the line and resizing rebuild the bitmap.
 */
#include "imaging/colour/XGR32_Panel32.h"

#include "imaging/files/XGR32_Procedures.h"

#include <gtest/gtest.h>

namespace {

TEST(TGR32Panel, Defaults)
{
    TGR32Panel panel;
    EXPECT_EQ(panel.Width(), 100);
    EXPECT_EQ(panel.Height(), 100);
    EXPECT_EQ(panel.FillColor(), 0x7FFFFFFFu);
    EXPECT_EQ(panel.FillCubeSize(), 3);
    EXPECT_TRUE(panel.LineEnable());
    EXPECT_EQ(panel.LineColor(), 0xFFFF0000u);
    EXPECT_EQ(panel.Bitmap().DrawMode(), TDrawMode::dmBlend);
    EXPECT_EQ(panel.PaintStages().Items(0).Stage, PST_CUSTOM);
    EXPECT_EQ(panel.Bitmap().Width(), 100);
}

TEST(TGR32Panel, CubeSizeOutsideOneToTenIsRefused)
{
    TGR32Panel panel;
    // Each refused value leaves the previous size of 3 in place. The bounds 1 and 10 themselves
    // are accepted.
    for (int refused : {0, 11, -1}) {
        panel.SetFillCubeSize(refused);
        EXPECT_EQ(panel.FillCubeSize(), 3);
    }
    panel.SetFillCubeSize(1);
    EXPECT_EQ(panel.FillCubeSize(), 1);
    panel.SetFillCubeSize(10);
    EXPECT_EQ(panel.FillCubeSize(), 10);
}

// At 35 x 33 both the frame's inner end and the grey edge can be told apart from the uncovered
// corner pixels.
TEST(TGR32Panel, HalfRedPanelOverTheCheckerboard)
{
    TGR32Panel panel;
    panel.SetSize(35, 33);
    panel.SetFillColor(0x80FF0000u);
    const TBitmap32& b = panel.Bitmap();
    ASSERT_EQ(b.Width(), 35);
    ASSERT_EQ(b.Height(), 33);
    // The frame covers columns 0..33 and rows 0..31; the grey edge the last column from row 1
    // and the last row from column 1.
    const struct {
        int x, y;
        TColor32 expected;
    } cases[] = {
        {0, 0, clRed32},      {33, 0, clRed32},     {0, 31, clRed32},   {33, 31, clRed32}, {17, 0, clRed32},
        {34, 1, clGray32},    {34, 32, clGray32},   {1, 32, clGray32},  {20, 32, clGray32},
        {34, 0, 0x80FF0000u}, {0, 32, 0x80FF0000u}, {10, 10, 0x80FF0000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(b.Pixel(c.x, c.y), c.expected) << c.x << ", " << c.y;

    // Unlike Bitmap(), the paint buffer holds the fill already blended over the checkerboard.
    const TBitmap32& buffer = panel.PaintBuffer();
    // Cells of 8 pixels, the top-left one grey; the colour blended over them.
    EXPECT_EQ(buffer.Pixel(4, 4), BlendReg(0x80FF0000u, CheckerboardColors[1]));
    EXPECT_EQ(buffer.Pixel(12, 4), BlendReg(0x80FF0000u, CheckerboardColors[0]));
    EXPECT_EQ(buffer.Pixel(12, 12), BlendReg(0x80FF0000u, CheckerboardColors[1]));
    EXPECT_EQ(buffer.Pixel(0, 0), clRed32);
    EXPECT_EQ(buffer.Pixel(34, 10), clGray32);
}

// With the line off, the corner shows the fill colour. Turning it back on with blue, then resizing
// to 20 x 12, keeps blue: the frame ends at (18, 10) and the grey edge is at (19, 11).
TEST(TGR32Panel, LineSwitchAndResizeRebuild)
{
    TGR32Panel panel;
    panel.SetSize(10, 10);
    panel.SetLineEnable(false);
    EXPECT_EQ(panel.Bitmap().Pixel(0, 0), 0x7FFFFFFFu);
    panel.SetLineEnable(true);
    panel.SetLineColor(clBlue32);
    EXPECT_EQ(panel.Bitmap().Pixel(0, 0), clBlue32);
    panel.SetSize(20, 12);
    EXPECT_EQ(panel.Bitmap().Width(), 20);
    EXPECT_EQ(panel.Bitmap().Pixel(18, 10), clBlue32);
    EXPECT_EQ(panel.Bitmap().Pixel(19, 11), clGray32);
}

} // namespace

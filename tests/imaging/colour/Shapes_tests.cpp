/*
 * Unit tests for the shape classes. Most tests paint a shape into a bitmap cleared to Paper and
 * check single pixels of its face, pen edge, shadow and rounded corners. One test checks the
 * defaults, and another counts how often OnInvalidate fires as setters are called.
 */
#include "imaging/colour/Shapes.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Clearing to a colour the shapes don't paint here lets the corner and outside checks tell
// untouched pixels from painted ones.
constexpr TColor32 Paper = 0x00000000u;

// The bitmap takes the shape's own Width and Height, so the shadow lies inside it and nothing is
// clipped.
std::unique_ptr<TBitmap32> Painted(TCustomShape& shape)
{
    auto b = std::make_unique<TBitmap32>(shape.Width(), shape.Height());
    b->Clear(Paper);
    shape.Paint(*b);
    return b;
}

TEST(TCustomShape, Defaults)
{
    TRoundRectShape shape;
    EXPECT_EQ(shape.Width(), 65);
    EXPECT_EQ(shape.Height(), 65);
    EXPECT_TRUE(shape.Shadow());
    EXPECT_EQ(shape.ShadowOffset(), 2);
    EXPECT_EQ(shape.ShadowColor(), clBtnShadow);
    EXPECT_EQ(shape.Pen().Width, 1);
    EXPECT_TRUE(TCustomShape::Replicatable);
}

TEST(TRoundRectShape, FaceAndShadowOfTheDefaultShape)
{
    // Face (0, 0)-(63, 63), shadow (2, 2)-(65, 65), corners 15 x 15.
    TRoundRectShape shape;
    shape.SetBrushColor(clYellow);
    shape.SetPenColor(clRed);
    shape.SetShadowColor(clBlue);
    const auto painted = Painted(shape);
    const TBitmap32& b = *painted;
    // With a 1-pixel pen the face edges sit at 0 and 62. Pixels 63 and 64 fall only under the
    // shadow, which is offset by 2.
    const struct {
        int x, y;
        TColor32 expected;
    } cases[] = {
        {0, 32, clRed32},   {62, 32, clRed32},  {32, 0, clRed32},  {32, 62, clRed32}, // the face's edges
        {32, 32, 0xFFFFFF00u},                                                       // its brush
        {63, 32, clBlue32}, {64, 32, clBlue32}, {32, 64, clBlue32},                  // the shadow beyond
        {0, 0, Paper},      {64, 64, Paper},    {1, 1, Paper},                       // rounded corners
    };
    for (const auto& c : cases)
        EXPECT_EQ(b.Pixel(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

// Without a shadow the face takes the full 65 x 65, so the pen reaches column 64 and row 64, where
// the shadow was before.
TEST(TRoundRectShape, WithoutShadowTheFaceTakesTheWholeControl)
{
    TRoundRectShape shape;
    shape.SetShadow(false);
    shape.SetPenColor(clRed);
    const auto painted = Painted(shape);
    const TBitmap32& b = *painted;
    EXPECT_EQ(b.Pixel(64, 32), clRed32);
    EXPECT_EQ(b.Pixel(32, 64), clRed32);
    EXPECT_EQ(b.Pixel(0, 32), clRed32);
}

// For 80 x 40 the square uses min(80, 40) = 40, so it covers 0..39 from the left and leaves column
// 50 unpainted.
TEST(TRoundSquareShape, TakesTheShorterSide)
{
    TRoundSquareShape shape;
    shape.SetSize(80, 40);
    shape.SetShadow(false);
    shape.SetPenColor(clRed);
    shape.SetBrushColor(clLime);
    const auto painted = Painted(shape);
    const TBitmap32& b = *painted;
    EXPECT_EQ(b.Pixel(20, 39), clRed32); // bottom edge of the 40 x 40 square
    EXPECT_EQ(b.Pixel(39, 20), clRed32);
    EXPECT_EQ(b.Pixel(20, 20), clGreen32);
    EXPECT_EQ(b.Pixel(50, 20), Paper);   // right of the square
}

// Each setter fires OnInvalidate only when the value differs from the current one. The first four
// calls pass the defaults and fire nothing. The next five each fire once.
TEST(TCustomShape, OnlyRealChangesRepaint)
{
    TRoundRectShape shape;
    int repaints = 0;
    shape.OnInvalidate = [&](TCustomShape&) { ++repaints; };
    shape.SetShadow(true);
    shape.SetShadowOffset(2);
    shape.SetShadowColor(clBtnShadow);
    shape.SetBrushColor(shape.Brush().Color);
    EXPECT_EQ(repaints, 0);
    shape.SetShadow(false);
    shape.SetShadowOffset(3);
    shape.SetShadowColor(clRed);
    shape.SetBrushColor(clAqua);
    TPen32 pen = shape.Pen();
    pen.Width = 3;
    shape.SetPen(pen);
    EXPECT_EQ(repaints, 5);
}

} // namespace

/*
 * Tests polygon coverage and the fills built on it. PolygonCoverage returns one byte per pixel,
 * row by row, from 0 to 255, for a set of paths on a width x height grid under a fill rule and an
 * antialias mode. The fill and polyline functions blend a colour into a bitmap according to that
 * coverage. The cases cover exact whole-pixel edges, partial coverage from supersampling,
 * alternate against winding on nested paths, degenerate and off-bitmap polygons, and polyline
 * pixels blended only once.
 */
#include "platform/gfx/Polygons.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

namespace {

// Corners run top-left, top-right, bottom-right, bottom-left, so every Rect winds the same way.
// The winding test depends on that.
TPolygonPath Rect(float l, float t, float r, float b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

// Counts only fully covered pixels; partial coverage values are not counted.
int Covered(const std::vector<uint8_t>& mask)
{
    int n = 0;
    for (uint8_t c : mask)
        n += c == 255;
    return n;
}

} // namespace

TEST(Polygons, WholePixelRectangleCoversItsPixelsExactly)
{
    const TPolygonPath path = Rect(1, 1, 4, 3);
    for (TAntialiasMode aa : {TAntialiasMode::amNone, TAntialiasMode::am4times, TAntialiasMode::am8times}) {
        const std::vector<uint8_t> mask = PolygonCoverage(std::span(&path, 1), 5, 4, TPolyFillMode::pfAlternate, aa);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                // The right and bottom edges are exclusive, so Rect(1, 1, 4, 3) covers x 1 to 3
                // and y 1 to 2. Edges on whole pixels give exactly 255 or 0 in every mode.
                const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
                ASSERT_EQ(mask[size_t(y * 5 + x)], inside ? 255 : 0) << int(aa) << " " << x << "," << y;
            }
    }
}

TEST(Polygons, SupersamplingGivesPartialCoverage)
{
    const TPolygonPath half = Rect(0, 0, 0.5f, 1);
    const std::vector<uint8_t> ss = PolygonCoverage(std::span(&half, 1), 2, 1, TPolyFillMode::pfAlternate, TAntialiasMode::am8times);
    EXPECT_EQ(ss[0], 128);   // 32 of 64 samples: 32 * 255 / 64 rounded
    EXPECT_EQ(ss[1], 0);
    // Without antialiasing only the pixel centre counts: 0.5 is outside [0, 0.5).
    const std::vector<uint8_t> plain = PolygonCoverage(std::span(&half, 1), 2, 1, TPolyFillMode::pfAlternate, TAntialiasMode::amNone);
    EXPECT_EQ(plain[0], 0);
}

TEST(Polygons, AlternateAndWindingDifferOnANestedSameDirectionPath)
{
    const std::vector<TPolygonPath> paths = {Rect(0, 0, 6, 6), Rect(2, 2, 4, 4)};
    const auto alternate = PolygonCoverage(paths, 6, 6, TPolyFillMode::pfAlternate, TAntialiasMode::amNone);
    const auto winding = PolygonCoverage(paths, 6, 6, TPolyFillMode::pfWinding, TAntialiasMode::amNone);
    EXPECT_EQ(alternate[size_t(3 * 6 + 3)], 0);    // the hole
    EXPECT_EQ(winding[size_t(3 * 6 + 3)], 255);    // both wind the same way: filled
    // The 6 x 6 square minus the 2 x 2 hole from (2, 2) to (4, 4).
    EXPECT_EQ(Covered(alternate), 36 - 4);
    EXPECT_EQ(Covered(winding), 36);
}

TEST(Polygons, FillBlendsTheColourByCoverage)
{
    TTestBitmap bmp(2, 1, clBlack32);
    const TFloatPoint pts[] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    PolygonFS(bmp, pts, clWhite32, TPolyFillMode::pfAlternate, TAntialiasMode::amNone);
    EXPECT_EQ(bmp.Pixel(0, 0), clWhite32);
    TTestBitmap half(1, 1, clBlack32);
    // FixedOne / 2 is half a pixel, so with am8times the pixel gets coverage 128, as in the
    // supersampling test. The fill equals white at alpha 128 blended over black.
    const TFixedPoint fx[] = {{0, 0}, {FixedOne / 2, 0}, {FixedOne / 2, FixedOne}, {0, FixedOne}};
    PolygonXS(half, fx, clWhite32, TPolyFillMode::pfAlternate, TAntialiasMode::am8times);
    EXPECT_EQ(half.Pixel(0, 0), BlendReg(SetAlpha(clWhite32, 128), clBlack32));
}

TEST(Polygons, DegenerateAndOutsidePolygonsDrawNothing)
{
    TTestBitmap bmp(3, 3, clBlack32);
    // Two points enclose no area, and the triangle lies wholly outside the 3 x 3 bitmap, so
    // neither may change a pixel.
    const TFloatPoint two[] = {{0, 0}, {3, 3}};
    PolygonFS(bmp, two, clWhite32, TPolyFillMode::pfAlternate, TAntialiasMode::am8times);
    const TFloatPoint outside[] = {{10, 10}, {20, 10}, {20, 20}};
    PolygonFS(bmp, outside, clWhite32, TPolyFillMode::pfWinding, TAntialiasMode::am8times);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), clBlack32);
}

TEST(Polygons, PolylineJointsAreDrawnOnce)
{
    TTestBitmap bmp(3, 3, clBlack32);
    const QPoint pts[] = {{0, 0}, {2, 0}, {2, 2}};
    // Half-transparent white makes a double blend visible. A pixel drawn twice would come out
    // lighter than once.
    PolylineTS(bmp, pts, 0x80FFFFFFu, false);
    const TColor32 once = BlendReg(0x80FFFFFFu, clBlack32);
    EXPECT_EQ(bmp.Pixel(2, 0), once);   // the joint
    EXPECT_EQ(bmp.Pixel(2, 2), once);   // the open end
    EXPECT_EQ(bmp.Pixel(0, 0), once);

    TTestBitmap closed(3, 3, clBlack32);
    // Closing adds the diagonal from (2, 2) back to (0, 0) through (1, 1). The start pixel is
    // still blended only once, though the closing segment returns to it.
    PolylineTS(closed, pts, 0x80FFFFFFu, true);
    EXPECT_EQ(closed.Pixel(0, 0), once);
    EXPECT_EQ(closed.Pixel(1, 1), once);   // the closing diagonal
}

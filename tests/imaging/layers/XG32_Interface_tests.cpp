#include "imaging/layers/XG32_Interface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

TFixedPoint Px(double x, double y) { return {Fixed(x), Fixed(y)}; }

// A closed square of straight cubics (each control point on an end point).
std::vector<TFixedPoint> SquarePath(double a, double b)
{
    const TFixedPoint c[4] = {Px(a, a), Px(b, a), Px(b, b), Px(a, b)};
    std::vector<TFixedPoint> path{c[0]};
    for (int i = 1; i <= 4; ++i) {
        const TFixedPoint from = c[i - 1], to = c[i % 4];
        path.insert(path.end(), {from, to, to});
    }
    return path;
}

enum class TInk { None, Partial, Full };

TInk InkAt(const TBitmap32& b, int x, int y)
{
    const TColor32 c = b.Pixel(x, y);
    if (c == clWhite32)
        return TInk::None;
    return c == clBlack32 ? TInk::Full : TInk::Partial;
}

const TFixedRect NoClip{};

} // namespace

TEST(XG32_Interface, OnlyPathsOfOnePlusThreeKPointsDraw)
{
    const std::vector<TFixedPoint> seven = {Px(1, 1), Px(3, 1), Px(5, 3), Px(5, 5), Px(5, 7), Px(3, 8), Px(1, 8)};
    for (size_t n = 0; n <= seven.size(); ++n) {
        const std::span<const TFixedPoint> points(seven.data(), n);
        const bool draws = n == 4 || n == 7;
        EXPECT_EQ(!FlattenBezier32(points, NoClip).empty(), draws) << n;
        TBitmap32 bitmap(10, 10);
        bitmap.Clear(clWhite32);
        DrawBezier32(&bitmap, points, clBlack32, 0, false, TPolyFillMode::pfAlternate);
        bool inked = false;
        for (int i = 0; i < 100; ++i)
            inked |= bitmap.Bits()[i] != clWhite32;
        EXPECT_EQ(inked, draws) << n;
    }
    DrawBezier32(nullptr, seven, clBlack32, 0, false, TPolyFillMode::pfAlternate);
}

TEST(XG32_Interface, StraightCubicGivesItsEndPointOnly)
{
    const std::vector<TFixedPoint> straight = {Px(1, 2), Px(1, 2), Px(40, 30), Px(40, 30)};
    EXPECT_EQ(FlattenBezier32(straight, NoClip), (std::vector<TFixedPoint>{Px(1, 2), Px(40, 30)}));
}

TEST(XG32_Interface, EllipseBeyondOneEdgeAddsNoPoints)
{
    const TFixedRect clip{0, 0, Fixed(20), Fixed(20)};
    const std::array<TFixedPoint, 13> right = BezierEllipsePoints({Fixed(21), Fixed(2), Fixed(30), Fixed(9)});
    EXPECT_TRUE(FlattenBezier32(right, clip).empty());
    // The same ellipse across the edge is flattened; its pieces wholly beyond the edge are kept
    // as single chords.
    const std::array<TFixedPoint, 13> across = BezierEllipsePoints({Fixed(10), Fixed(2), Fixed(30), Fixed(9)});
    const std::vector<TFixedPoint> clipped = FlattenBezier32(across, clip);
    const std::vector<TFixedPoint> whole = FlattenBezier32(across, NoClip);
    EXPECT_FALSE(clipped.empty());
    EXPECT_LT(clipped.size(), whole.size());

    TBitmap32 bitmap(20, 20);
    bitmap.Clear(clWhite32);
    int changes = 0;
    bitmap.OnChange = [&](TBitmap32&) { ++changes; };
    DrawBezierEllipse(&bitmap, {Fixed(21), Fixed(2), Fixed(30), Fixed(9)}, clBlack32, BezierFilled);
    EXPECT_EQ(changes, 0);
}

TEST(XG32_Interface, EllipseStartsAndEndsAtTheMiddleOfItsLeftSide)
{
    const TFixedRect r{0, 0, Fixed(10), Fixed(10)};
    const std::array<TFixedPoint, 13> points = BezierEllipsePoints(r);
    EXPECT_EQ(points.front(), Px(0, 5));
    EXPECT_EQ(points.back(), Px(0, 5));
    // ex = ey = trunc (655360 x 0.2761423749153967) = 180972
    EXPECT_EQ(points[1], (TFixedPoint{0, Fixed(5) - 180972}));
    EXPECT_EQ(points[2], (TFixedPoint{Fixed(5) - 180972, 0}));
    EXPECT_EQ(points[6], Px(10, 5));
    EXPECT_EQ(points[9], Px(5, 10));
    const std::vector<TFixedPoint> polygon = FlattenBezier32(points, {0, 0, Fixed(10), Fixed(10)});
    EXPECT_EQ(polygon.front(), Px(0, 5));
    EXPECT_EQ(polygon.back(), Px(0, 5));

    // Flags 5: filled with antialiasing. The centre is whole, the corners untouched, the middle
    // of the left side almost whole (the circle leaves a sliver of about 5 % of that pixel).
    TBitmap32 bitmap(10, 10);
    bitmap.Clear(clWhite32);
    DrawBezierEllipse(&bitmap, r, clBlack32, BezierFilled | BezierAntialiased);
    EXPECT_EQ(bitmap.Pixel(5, 5), clBlack32);
    EXPECT_EQ(bitmap.Pixel(0, 0), clWhite32);
    EXPECT_EQ(bitmap.Pixel(9, 9), clWhite32);
    const int grey = RedComponent(bitmap.Pixel(0, 5));
    EXPECT_GT(grey, 0);
    EXPECT_LT(grey, 30);
}

TEST(XG32_Interface, QuarterCircleWithinTheTolerance)
{
    // A quarter circle of radius 100 about (150, 150) as one cubic.
    constexpr double R = 100, C = 150, K = 0.5522847498307936 * R;
    const std::vector<TFixedPoint> arc = {Px(C + R, C), Px(C + R, C + K), Px(C + K, C + R), Px(C, C + R)};
    const std::vector<TFixedPoint> polygon = FlattenBezier32(arc, NoClip);
    ASSERT_GT(polygon.size(), 20u);
    EXPECT_EQ(polygon.front(), arc.front());
    EXPECT_EQ(polygon.back(), arc.back());
    const auto offCircle = [&](double x, double y) { return std::fabs(std::hypot(x - C, y - C) - R); };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const double x = FixedToFloat(polygon[i].X), y = FixedToFloat(polygon[i].Y);
        EXPECT_LT(offCircle(x, y), 0.05) << i;
        if (i == 0)
            continue;
        const double px = FixedToFloat(polygon[i - 1].X), py = FixedToFloat(polygon[i - 1].Y);
        // Every chord is no longer than the tolerance and stays by the curve.
        EXPECT_LE(std::fabs(x - px) + std::fabs(y - py), 2.0) << i;
        EXPECT_LT(offCircle((x + px) / 2, (y + py) / 2), 0.05) << i;
    }
}

TEST(XG32_Interface, FlagsChooseFillAndLine)
{
    // A square from 2.5 to 7.5. Lines put a whole coordinate on a pixel: the fixed-point outline
    // falls between pixels 2 and 3 (and 7 and 8), the whole-pixel outline on 3 and 8 (2.5 and
    // 7.5 round up). Fills cover [x, x + 1): the plain fill takes pixels 2 to 6, whose centres
    // lie inside; the supersampled one half of pixels 2 and 7.
    const std::vector<TFixedPoint> square = SquarePath(2.5, 7.5);
    struct Case {
        int Flags;
        TInk Inside, X2, X3, X7, X8, Row2, Row3;
    };
    using enum TInk;
    const Case cases[] = {
        {0, None, None, Full, None, Full, None, Full},                      // plain polyline
        {BezierFixedPoint, None, None, Full, None, Full, None, Full},       // bit 2 alone: the same
        {1, None, None, Full, None, Full, None, Full},                      // Wu polyline, whole pixels
        {3, None, Partial, Partial, Partial, Partial, Partial, Partial},    // Wu polyline, fixed point
        {4, Full, Full, Full, None, None, Full, Full},                      // plain fill
        {5, Full, Partial, Full, Partial, None, Partial, Full},             // supersampled fill
        {7, Full, Partial, Full, Partial, None, Partial, Full},
        {15, Full, Full, Full, Partial, Partial, Full, Full},               // plain fill, fixed outline
    };
    for (const Case& c : cases) {
        TBitmap32 bitmap(12, 12);
        bitmap.Clear(clWhite32);
        DrawBezier32(&bitmap, square, clBlack32, c.Flags, true, TPolyFillMode::pfAlternate);
        EXPECT_EQ(InkAt(bitmap, 5, 5), c.Inside) << c.Flags;
        EXPECT_EQ(InkAt(bitmap, 2, 5), c.X2) << c.Flags;
        EXPECT_EQ(InkAt(bitmap, 3, 5), c.X3) << c.Flags;
        EXPECT_EQ(InkAt(bitmap, 7, 5), c.X7) << c.Flags;
        EXPECT_EQ(InkAt(bitmap, 8, 5), c.X8) << c.Flags;
        EXPECT_EQ(InkAt(bitmap, 5, 2), c.Row2) << c.Flags;
        EXPECT_EQ(InkAt(bitmap, 5, 3), c.Row3) << c.Flags;
        EXPECT_EQ(InkAt(bitmap, 10, 10), None) << c.Flags;
    }
}

TEST(XG32_Interface, OpenPolylinesStayOpen)
{
    const std::vector<TFixedPoint> square = SquarePath(2, 8);
    TBitmap32 bitmap(12, 12);
    bitmap.Clear(clWhite32);
    DrawBezier32(&bitmap, std::span(square).first(10), clBlack32, 0, false, TPolyFillMode::pfAlternate);
    EXPECT_EQ(bitmap.Pixel(5, 2), clBlack32);
    EXPECT_EQ(bitmap.Pixel(2, 5), clWhite32) << "the closing side is not drawn";
    DrawBezier32(&bitmap, std::span(square).first(10), clBlack32, 0, true, TPolyFillMode::pfAlternate);
    EXPECT_EQ(bitmap.Pixel(2, 5), clBlack32);
}

TEST(XG32_Interface, HugeCoordinatesNeitherOverflowNorRunAway)
{
    const std::vector<TFixedPoint> wide = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX},
                                           {INT32_MIN, INT32_MAX}};
    const std::vector<TFixedPoint> polygon = FlattenBezier32(wide, NoClip);
    EXPECT_LE(polygon.size(), size_t(MaxBezierPoints));
    EXPECT_EQ(polygon.back(), wide.back());
    TBitmap32 bitmap(8, 8);
    bitmap.Clear(clWhite32);
    DrawBezierEllipse(&bitmap, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, clBlack32, BezierFilled);
    EXPECT_EQ(bitmap.Pixel(0, 0), clBlack32);
}

#pragma once
// Cubic Bezier paths in 16.16 fixed point flattened into polygons and drawn with the platform's
// polygon fills and polylines. The paint tools' ellipse is its client.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FloatTypes.h"
#include "platform/gfx/Polygons.h"

#include <array>
#include <span>
#include <vector>

/** Right and bottom are the far edges, in 16.16 fixed point. */
struct TFixedRect {
    TFixed Left = 0;
    TFixed Top = 0;
    TFixed Right = 0;
    TFixed Bottom = 0;
    friend bool operator==(const TFixedRect&, const TFixedRect&) = default;
};

/** Flags of DrawBezier32. Bits 1 and 2 together: antialiased on fixed-point coordinates; bit 1
 *  alone: antialiased; bit 1 clear: plain (bit 2 alone changes nothing). */
constexpr int BezierAntialiased = 1;
constexpr int BezierFixedPoint = 2;
constexpr int BezierFilled = 4;
/** With bits 1, 2 and 4: a plain fill under an antialiased closed outline. */
constexpr int BezierOutlined = 8;

/** A piece of a curve is split until its control polygon is at most this long (Manhattan). */
constexpr TFixed BezierTolerance = 2 * FixedOne;
/** The flattened path never holds more points than this; a curve that would need more keeps
 *  its remaining pieces as single chords. */
constexpr int MaxBezierPoints = 1 << 20;

/** The polygon of a path of 1 + 3k points (a start point and k cubic segments): empty unless
 *  there are 1 + 3k points with k >= 1, and empty when every point lies beyond the same edge of
 *  Clip. Pieces wholly beyond one edge of Clip are not split further (Clip all zero: no
 *  clipping). */
std::vector<TFixedPoint> FlattenBezier32(std::span<const TFixedPoint> Points, const TFixedRect& Clip);

/** Draws the path, clipped to the bitmap, by Flags (see the constants); polylines are closed
 *  when Closed is set; fills use FillMode. Nothing without a bitmap. */
void DrawBezier32(TBitmap32* Bitmap, std::span<const TFixedPoint> Points, TColor32 Color, int Flags, bool Closed,
                  TPolyFillMode FillMode);

/** The closed 13-point path of the ellipse inscribed in R, starting and ending at the middle of
 *  its left side. */
std::array<TFixedPoint, 13> BezierEllipsePoints(const TFixedRect& R);
/** DrawBezier32 of that path, closed, alternate fill. */
void DrawBezierEllipse(TBitmap32* Bitmap, const TFixedRect& R, TColor32 Color, int Flags);

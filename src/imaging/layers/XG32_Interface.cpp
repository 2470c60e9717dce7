/*
 * Turns chains of cubic Bézier pieces in 16.16 fixed point into polygons and draws them on 32-bit
 * bitmaps. FlattenBezier32 checks the point count and builds a clip from a rectangle. It then
 * hands each four-point piece to a TFlattener, which halves the piece until its control polygon is
 * flat enough and keeps only each piece's end. DrawBezier32 clips to the bitmap and picks a
 * polygon or polyline routine from the flags. The ellipse functions build a closed four-piece
 * chain and draw it through DrawBezier32.
 */
#include "imaging/layers/XG32_Interface.h"

#include <cstdlib>

namespace {

// Sums of two 16.16 coordinates need 33 bits; the halving keeps each result in range.
struct TPoint64 {
    int64_t X = 0;
    int64_t Y = 0;
    friend bool operator==(const TPoint64&, const TPoint64&) = default;
};

TPoint64 Mid(const TPoint64& a, const TPoint64& b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

enum class TOutcode { Inside, Right, Below, Left, Above };

struct TClip {
    int64_t Left, Top, Right, Bottom;
    bool On;
};

// The tests run in the order Right, Below, Left, Above, so a point both right of and above the
// clip counts only as Right.
TOutcode Outcode(const TPoint64& p, const TClip& c)
{
    if (p.X > c.Right)
        return TOutcode::Right;
    if (p.Y > c.Bottom)
        return TOutcode::Below;
    if (p.X < c.Left)
        return TOutcode::Left;
    if (p.Y < c.Top)
        return TOutcode::Above;
    return TOutcode::Inside;
}

// A curve lies within the hull of its control points, so when every point shares one outside code
// the whole curve is beyond that edge; an Inside first point ends the check at once.
bool AllBeyondOneEdge(std::span<const TPoint64> points, const TClip& clip)
{
    const TOutcode first = Outcode(points[0], clip);
    if (first == TOutcode::Inside)
        return false;
    for (const TPoint64& p : points)
        if (Outcode(p, clip) != first)
            return false;
    return true;
}

// Sums the Manhattan lengths of the three legs of the control polygon; Subdivide splits a half
// again while this exceeds BezierTolerance.
int64_t Flatness(const TPoint64& p0, const TPoint64& p1, const TPoint64& p2, const TPoint64& p3)
{
    return std::llabs(p0.X - p1.X) + std::llabs(p0.Y - p1.Y) + std::llabs(p1.X - p2.X) + std::llabs(p1.Y - p2.Y)
         + std::llabs(p2.X - p3.X) + std::llabs(p2.Y - p3.Y);
}

// Every piece appends three points, so its end lands at every third entry of the buffer.
class TFlattener {
public:
    explicit TFlattener(const TClip& clip) : FClip(clip) { FBuffer.reserve(512); }

    void Append(const TPoint64& p) { FBuffer.push_back({TFixed(p.X), TFixed(p.Y)}); }
    void Append3(const TPoint64& a, const TPoint64& b, const TPoint64& c)
    {
        Append(a);
        Append(b);
        Append(c);
    }

    // A piece stays whole, appended as its three control points so its end still lands on a
    // multiple of three, in three cases: both controls sit on their ends, it lies beyond one clip
    // edge, or six more entries would pass MaxBezierPoints. Otherwise de Casteljau halving gives
    // two halves meeting at p0123. The left half is always handled first, which keeps the points
    // in curve order.
    void Subdivide(const TPoint64& p0, const TPoint64& p1, const TPoint64& p2, const TPoint64& p3)
    {
        const TPoint64 piece[4] = {p0, p1, p2, p3};
        if ((p0 == p1 && p2 == p3) || (FClip.On && AllBeyondOneEdge(piece, FClip))
            || FBuffer.size() + 6 > size_t(MaxBezierPoints)) {
            Append3(p1, p2, p3);
            return;
        }
        // Halving truncates toward zero, as the integer division does.
        const TPoint64 p01 = Mid(p0, p1), p12 = Mid(p1, p2), p23 = Mid(p2, p3);
        const TPoint64 p012 = Mid(p01, p12), p123 = Mid(p12, p23);
        const TPoint64 p0123 = Mid(p012, p123);
        if (Flatness(p0, p01, p012, p0123) > BezierTolerance)
            Subdivide(p0, p01, p012, p0123);
        else
            Append3(p01, p012, p0123);
        if (Flatness(p0123, p123, p23, p3) > BezierTolerance)
            Subdivide(p0123, p123, p23, p3);
        else
            Append3(p123, p23, p3);
    }

    // Takes entries 0, 3, 6 and so on: the chain's start and the end of every kept piece, dropping
    // the controls between. Two unsplit pieces fill entries 0..6 and give three vertices.
    std::vector<TFixedPoint> Polygon() const
    {
        std::vector<TFixedPoint> polygon;
        polygon.reserve(FBuffer.size() / 3 + 1);
        for (size_t i = 0; i < FBuffer.size(); i += 3)
            polygon.push_back(FBuffer[i]);
        return polygon;
    }

private:
    TClip FClip;
    std::vector<TFixedPoint> FBuffer;
};

QPoint WholePixel(const TFixedPoint& p)
{
    return {int((int64_t(p.X) + FixedOne / 2) >> 16), int((int64_t(p.Y) + FixedOne / 2) >> 16)};
}

std::vector<QPoint> WholePixels(std::span<const TFixedPoint> polygon)
{
    std::vector<QPoint> points;
    points.reserve(polygon.size());
    for (const TFixedPoint& p : polygon)
        points.push_back(WholePixel(p));
    return points;
}

} // namespace

std::vector<TFixedPoint> FlattenBezier32(std::span<const TFixedPoint> Points, const TFixedRect& Clip)
{
    const size_t n = Points.size();
    // A chain is a start point plus three points per piece, so it has 4, 7, 10 and so on points;
    // any other count, including 0 and 1, gives an empty polygon.
    if (n <= 1 || (n - 1) % 3 != 0)
        return {};
    // An all-zero rectangle turns clipping off.
    const TClip clip{Clip.Left, Clip.Top, Clip.Right, Clip.Bottom,
                     !(Clip.Left == 0 && Clip.Top == 0 && Clip.Right == 0 && Clip.Bottom == 0)};
    std::vector<TPoint64> points;
    points.reserve(n);
    for (const TFixedPoint& p : Points)
        points.push_back({p.X, p.Y});
    if (clip.On && AllBeyondOneEdge(points, clip))
        return {};
    TFlattener flattener(clip);
    // The start goes in first, so each piece's end falls at buffer index 3, 6 and so on, as
    // Polygon expects.
    flattener.Append(points[0]);
    for (size_t i = 0; i + 3 < n; i += 3)
        flattener.Subdivide(points[i], points[i + 1], points[i + 2], points[i + 3]);
    return flattener.Polygon();
}

void DrawBezier32(TBitmap32* Bitmap, std::span<const TFixedPoint> Points, TColor32 Color, int Flags, bool Closed,
                  TPolyFillMode FillMode)
{
    if (!Bitmap)
        return;
    // The bitmap's far edges in fixed point need more than 32 bits from 32768 pixels on; the
    // clip keeps them in TFixed's range, where every point lies anyway.
    const auto edge = [](int pixels) { return TFixed(std::min<int64_t>(int64_t(pixels) * FixedOne, INT32_MAX)); };
    // A bitmap with no width and no height gives an all-zero rectangle, so its curve is flattened
    // unclipped.
    const std::vector<TFixedPoint> polygon =
        FlattenBezier32(Points, {0, 0, edge(Bitmap->Width()), edge(Bitmap->Height())});
    if (polygon.empty())
        return;
    const bool antialiased = (Flags & BezierAntialiased) != 0;
    const bool fixedPoint = (Flags & BezierFixedPoint) != 0;
    const bool filled = (Flags & BezierFilled) != 0;
    // For an outlined fill, this branch paints the fill with amNone and then a PolylineXS that is
    // always closed, whatever Closed says. Outlines without the fixed-point flag go through
    // WholePixels; fills always keep the fixed-point polygon.
    if (antialiased && fixedPoint) {
        if (!filled) {
            PolylineXS(*Bitmap, polygon, Color, Closed);
        } else if (Flags & BezierOutlined) {
            PolygonXS(*Bitmap, polygon, Color, FillMode, TAntialiasMode::amNone);
            PolylineXS(*Bitmap, polygon, Color, true);
        } else {
            PolygonXS(*Bitmap, polygon, Color, FillMode, TAntialiasMode::am8times);
        }
    } else if (antialiased) {
        if (filled)
            PolygonXS(*Bitmap, polygon, Color, FillMode, TAntialiasMode::am8times);
        else
            PolylineAS(*Bitmap, WholePixels(polygon), Color, Closed);
    } else if (filled) {
        PolygonXS(*Bitmap, polygon, Color, FillMode, TAntialiasMode::amNone);
    } else {
        PolylineTS(*Bitmap, WholePixels(polygon), Color, Closed);
    }
}

std::array<TFixedPoint, 13> BezierEllipsePoints(const TFixedRect& R)
{
    // 0.2761423749153967 of the whole side is the usual 0.5523 of the half axis: the control
    // distance that puts a cubic's midpoint on the quarter circle.
    constexpr double Kappa = 0.2761423749153967;
    const int64_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    const TFixed cx = TFixed((L + Rt) / 2), cy = TFixed((T + B) / 2);
    const TFixed ex = TFixed(Trunc(double(Rt - L) * Kappa)), ey = TFixed(Trunc(double(B - T) * Kappa));
    const TFixed l = R.Left, t = R.Top, r = R.Right, b = R.Bottom;
    // The thirteen points start at the left middle and run through the top, right and bottom back
    // to the left middle: four pieces, the last ending where the first began.
    return {{{l, cy}, {l, cy - ey}, {cx - ex, t}, {cx, t}, {cx + ex, t}, {r, cy - ey}, {r, cy}, {r, cy + ey},
             {cx + ex, b}, {cx, b}, {cx - ex, b}, {l, cy + ey}, {l, cy}}};
}

void DrawBezierEllipse(TBitmap32* Bitmap, const TFixedRect& R, TColor32 Color, int Flags)
{
    // The ellipse is always drawn closed with the alternate fill mode; Flags choose fill, outline
    // and antialiasing as in DrawBezier32.
    const std::array<TFixedPoint, 13> points = BezierEllipsePoints(R);
    DrawBezier32(Bitmap, points, Color, Flags, true, TPolyFillMode::pfAlternate);
}

/*
 * Fills polygons by scanline coverage and draws polylines. Rasterize samples each pixel row on s
 * sub-scanlines and s sub-columns and collects edge crossings per sub-scanline. It turns the
 * inside spans into per-pixel counts and hands each touched row's 0..255 coverage to a callback:
 * FillPaths blends it onto the bitmap, and PolygonCoverage stores it as a mask. Polylines draw
 * each segment with the plain walk or the Wu walk, leaving each shared vertex to a single segment.
 */
#include "platform/gfx/Polygons.h"

#include "platform/gfx/LineWalk.h"
#include "platform/gfx/Lines.h"

#include <algorithm>
#include <cmath>

namespace {

int SamplesOf(TAntialiasMode mode)
{
    static constexpr int Samples[] = {1, 2, 4, 8, 16};
    // The mode's integer value indexes the table: value 2 gives 4 samples per axis, 16 per pixel.
    return Samples[int(mode)];
}

// Edge stored top to bottom whatever its direction in the path; Dir, the winding contribution, is
// +1 where y grows along the path and -1 where it falls.
struct TEdge {
    double YTop, YBottom, XTop, DxDy;
    int Dir;
};

std::vector<TEdge> BuildEdges(std::span<const TPolygonPath> paths)
{
    std::vector<TEdge> edges;
    for (const TPolygonPath& path : paths) {
        const size_t n = path.size();
        // Paths of fewer than three points enclose nothing and add no edges.
        if (n < 3)
            continue;
        for (size_t i = 0; i < n; ++i) {
            const TFloatPoint& a = path[i];
            const TFloatPoint& b = path[(i + 1) % n];
            // Horizontal edges cross no sub-scanline; edges with a non-finite end are dropped too.
            if (a.Y == b.Y || !std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
                continue;
            const bool down = b.Y > a.Y;
            const TFloatPoint& t = down ? a : b;
            const TFloatPoint& u = down ? b : a;
            edges.push_back({t.Y, u.Y, t.X, (double(u.X) - t.X) / (double(u.Y) - t.Y), down ? 1 : -1});
        }
    }
    return edges;
}

// Calls row(y, coverage) for every row that any edge touches; coverage holds width values.
template <class F>
void Rasterize(std::span<const TPolygonPath> paths, int width, int height, TPolyFillMode fillMode,
               TAntialiasMode antialias, F&& row)
{
    const std::vector<TEdge> edges = BuildEdges(paths);
    if (edges.empty() || width <= 0 || height <= 0)
        return;
    double top = edges[0].YTop, bottom = edges[0].YBottom;
    for (const TEdge& e : edges) {
        top = std::min(top, e.YTop);
        bottom = std::max(bottom, e.YBottom);
    }
    const int y0 = int(std::max(0.0, std::floor(top)));
    const int y1 = int(std::min(double(height), std::ceil(bottom)));
    const int s = SamplesOf(antialias);
    // Sub-sample columns are counted in 64 bits because width × 16 can pass the int range.
    const int64_t subWidth = int64_t(width) * s;
    std::vector<int> cov(static_cast<size_t>(width));
    std::vector<int> diff(size_t(width) + 1);
    std::vector<uint8_t> out(static_cast<size_t>(width));
    std::vector<std::pair<double, int>> xs;

    // cov takes the partly covered end pixels, and diff marks the run of whole pixels between
    // them. Example with s = 4, a = 5, b = 14: cov[1] += 3, cov[3] += 2 and diff[2] += 4, so pixel
    // 2 gets 4 and all 9 samples are counted.
    auto addSpan = [&](int64_t a, int64_t b) {   // sub-sample columns [a, b)
        a = std::max<int64_t>(a, 0);
        b = std::min<int64_t>(b, subWidth);
        if (a >= b)
            return;
        const int pa = int(a / s);
        const int pb = int((b - 1) / s);
        if (pa == pb) {
            cov[size_t(pa)] += int(b - a);
            return;
        }
        cov[size_t(pa)] += int(int64_t(pa + 1) * s - a);
        cov[size_t(pb)] += int(b - int64_t(pb) * s);
        diff[size_t(pa + 1)] += s;
        diff[size_t(pb)] -= s;
    };

    for (int y = y0; y < y1; ++y) {
        std::fill(cov.begin(), cov.end(), 0);
        std::fill(diff.begin(), diff.end(), 0);
        bool any = false;
        for (int k = 0; k < s; ++k) {
            const double sy = y + (k + 0.5) / s;
            xs.clear();
            for (const TEdge& e : edges)
                if (e.YTop <= sy && sy < e.YBottom)
                    xs.emplace_back(e.XTop + (sy - e.YTop) * e.DxDy, e.Dir);
            if (xs.size() < 2)
                continue;
            std::sort(xs.begin(), xs.end());
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].second;
                // Alternate fills between crossings 0 and 1, 2 and 3 and so on; winding fills
                // wherever the running sum of directions is not zero.
                const bool inside = fillMode == TPolyFillMode::pfAlternate ? ((i + 1) % 2 == 1) : wind != 0;
                if (!inside)
                    continue;
                // Sample j sits at x = (j + 0.5) / s; it is inside when xa <= x < xb.
                auto first = [&](double x) {
                    // Example with s = 4 and x = 1.3: ceil(4.7) = 5, and sample 5 at 1.375 is the
                    // first at or right of 1.3.
                    const double v = std::ceil(std::clamp(x * s - 0.5, -1e15, 1e15));
                    return int64_t(v);
                };
                addSpan(first(xs[i].first), first(xs[i + 1].first));
                any = true;
            }
        }
        // A row with no span is not passed on, so FillPaths leaves it and the mask keeps its
        // zeros.
        if (!any)
            continue;
        int run = 0;
        const int total = s * s;
        for (int x = 0; x < width; ++x) {
            run += diff[size_t(x)];
            const int c = cov[size_t(x)] + run;
            // Each pixel has s × s samples; with s = 4 and c = 8, (8 × 255 + 8) / 16 = 128.
            out[size_t(x)] = uint8_t((c * 255 + total / 2) / total);
        }
        row(y, out);
    }
}

void FillPaths(TBitmap32& bitmap, std::span<const TPolygonPath> paths, TColor32 color, TPolyFillMode fillMode,
               TAntialiasMode antialias)
{
    // BlendCoverageAt returns at once for zero coverage, so uncovered pixels of a passed row stay
    // as they were.
    Rasterize(paths, bitmap.Width(), bitmap.Height(), fillMode, antialias, [&](int y, const std::vector<uint8_t>& cov) {
        for (int x = 0; x < bitmap.Width(); ++x)
            BlendCoverageAt(bitmap, x, y, color, cov[size_t(x)]);
    });
    bitmap.Changed();
}

template <class P, class Conv>
TPolygonPath ToPath(std::span<const P> points, Conv conv)
{
    TPolygonPath path;
    path.reserve(points.size());
    for (const P& p : points)
        path.push_back(conv(p));
    return path;
}

// Segment of a polyline on the plain walk, its end point left out unless last.
void PlainSegment(TBitmap32& bitmap, QPoint a, QPoint b, TColor32 color, bool withEnd)
{
    const TLineWalk walk(a.x(), a.y(), b.x(), b.y(), bitmap.Width(), bitmap.Height());
    // Dropping step N leaves the end pixel to the next segment; a zero-length segment then draws
    // nothing.
    const int last = withEnd ? walk.Last : std::min(walk.Last, walk.N - 1);
    for (int i = walk.First; i <= last; ++i) {
        int x, y;
        walk.At(i, x, y);
        if (walk.Inside(x, y))
            BlendPixelAt(bitmap, x, y, color);
    }
}

void WuSegment(TBitmap32& bitmap, TFloatPoint a, TFloatPoint b, TColor32 color, bool withEnd)
{
    const bool xMajor = std::fabs(double(b.X) - a.X) >= std::fabs(double(b.Y) - a.Y);
    // lastStep is the number of major steps between the end points rounded to whole pixels.
    const long lastStep = std::labs(std::lround(double(xMajor ? b.X : b.Y)) - std::lround(double(xMajor ? a.X : a.Y)));
    WalkWuLine(bitmap, a.X, a.Y, b.X, b.Y, [&](int x, int y, uint8_t coverage, int step) {
        // A zero-length segment keeps its pixels even without its end, so a point still shows.
        if (withEnd || step < lastStep || lastStep == 0)
            BlendCoverageAt(bitmap, x, y, color, coverage);
    });
}

template <class P, class Seg>
void Polyline(TBitmap32& bitmap, std::span<const P> points, TColor32 color, bool closed, Seg segment)
{
    const size_t n = points.size();
    if (n == 0)
        return;
    if (n == 1) {
        // A single point is drawn as a zero-length segment with its end.
        segment(bitmap, points[0], points[0], color, true);
    } else {
        for (size_t i = 0; i + 1 < n; ++i)
            segment(bitmap, points[i], points[i + 1], color, !closed && i + 2 == n);
        if (closed)
            segment(bitmap, points[n - 1], points[0], color, false);
    }
    bitmap.Changed();
}

} // namespace

std::vector<uint8_t> PolygonCoverage(std::span<const TPolygonPath> paths, int width, int height,
                                     TPolyFillMode fillMode, TAntialiasMode antialias)
{
    // Negative sizes give an empty mask; rows that Rasterize skips stay zero.
    std::vector<uint8_t> mask(size_t(std::max(width, 0)) * size_t(std::max(height, 0)));
    Rasterize(paths, width, height, fillMode, antialias, [&](int y, const std::vector<uint8_t>& cov) {
        std::copy(cov.begin(), cov.end(), mask.begin() + ptrdiff_t(y) * width);
    });
    return mask;
}

void PolyPolygonFS(TBitmap32& bitmap, std::span<const TPolygonPath> paths, TColor32 color, TPolyFillMode fillMode,
                   TAntialiasMode antialias)
{
    FillPaths(bitmap, paths, color, fillMode, antialias);
}

void PolygonFS(TBitmap32& bitmap, std::span<const TFloatPoint> points, TColor32 color, TPolyFillMode fillMode,
               TAntialiasMode antialias)
{
    const TPolygonPath path(points.begin(), points.end());
    FillPaths(bitmap, std::span(&path, 1), color, fillMode, antialias);
}

void PolygonXS(TBitmap32& bitmap, std::span<const TFixedPoint> points, TColor32 color, TPolyFillMode fillMode,
               TAntialiasMode antialias)
{
    const TPolygonPath path = ToPath(points, [](const TFixedPoint& p) { return FloatPoint(p); });
    FillPaths(bitmap, std::span(&path, 1), color, fillMode, antialias);
}

void PolygonTS(TBitmap32& bitmap, std::span<const QPoint> points, TColor32 color, TPolyFillMode fillMode)
{
    const TPolygonPath path = ToPath(points, [](const QPoint& p) { return TFloatPoint{TFloat(p.x()), TFloat(p.y())}; });
    FillPaths(bitmap, std::span(&path, 1), color, fillMode, TAntialiasMode::amNone);
}

void PolylineTS(TBitmap32& bitmap, std::span<const QPoint> points, TColor32 color, bool closed)
{
    Polyline(bitmap, points, color, closed, &PlainSegment);
}

void PolylineAS(TBitmap32& bitmap, std::span<const QPoint> points, TColor32 color, bool closed)
{
    const TPolygonPath path = ToPath(points, [](const QPoint& p) { return TFloatPoint{TFloat(p.x()), TFloat(p.y())}; });
    Polyline(bitmap, std::span<const TFloatPoint>(path), color, closed, &WuSegment);
}

void PolylineFS(TBitmap32& bitmap, std::span<const TFloatPoint> points, TColor32 color, bool closed)
{
    Polyline(bitmap, points, color, closed, &WuSegment);
}

void PolylineXS(TBitmap32& bitmap, std::span<const TFixedPoint> points, TColor32 color, bool closed)
{
    const TPolygonPath path = ToPath(points, [](const TFixedPoint& p) { return FloatPoint(p); });
    Polyline(bitmap, std::span<const TFloatPoint>(path), color, closed, &WuSegment);
}

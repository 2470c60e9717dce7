#include "platform/gfx/Resamplers.h"

#include "platform/gfx/FloatTypes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Integer weights carry 14 fractional bits; every tap list sums to exactly One, so a constant
// image stays constant under every filter.
constexpr int WeightBits = 14;
constexpr int One = 1 << WeightBits;

double Box(double x) { return (x >= -0.5 && x < 0.5) ? 1.0 : 0.0; }
double Linear(double x)
{
    x = std::fabs(x);
    return x < 1.0 ? 1.0 - x : 0.0;
}
double Cosine(double x)
{
    x = std::fabs(x);
    return x < 1.0 ? (std::cos(x * std::numbers::pi) + 1.0) / 2.0 : 0.0;
}
// The cubic B-spline (smooth, no overshoot).
double Spline(double x)
{
    x = std::fabs(x);
    if (x < 1.0)
        return 2.0 / 3.0 + 0.5 * x * x * x - x * x;
    if (x < 2.0) {
        const double t = 2.0 - x;
        return t * t * t / 6.0;
    }
    return 0.0;
}
double Sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}
double Lanczos(double x)
{
    x = std::fabs(x);
    return x < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
}
// Mitchell-Netravali with B = C = 1/3.
double Mitchell(double x)
{
    constexpr double B = 1.0 / 3.0;
    constexpr double C = 1.0 / 3.0;
    x = std::fabs(x);
    if (x < 1.0)
        return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6.0;
    if (x < 2.0)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6.0;
    return 0.0;
}

struct TKernel {
    double Radius;
    double (*Weight)(double);
};

TKernel KernelFor(TStretchFilter filter, bool shrinking)
{
    switch (filter) {
    case TStretchFilter::sfNearest: return {0.0, nullptr};
    case TStretchFilter::sfDraft: return shrinking ? TKernel{0.5, &Box} : TKernel{1.0, &Linear};
    case TStretchFilter::sfLinear: return {1.0, &Linear};
    case TStretchFilter::sfCosine: return {1.0, &Cosine};
    case TStretchFilter::sfSpline: return {2.0, &Spline};
    case TStretchFilter::sfLanczos: return {3.0, &Lanczos};
    case TStretchFilter::sfMitchell: return {2.0, &Mitchell};
    }
    return {0.0, nullptr};
}

// The taps of every destination position along one axis, for the clipped positions only.
struct TAxisTaps {
    std::vector<int> First;   // index into Src/W of each position's first tap
    std::vector<int> Count;
    std::vector<int> Src;     // source index (absolute)
    std::vector<int> W;       // weight, sums to One per position
    int MinSrc = 0;
    int MaxSrc = 0;
};

TAxisTaps BuildTaps(int dstOrigin, int dstSize, int clipFrom, int clipTo, int srcOrigin, int srcSize,
                    TStretchFilter filter)
{
    TAxisTaps taps;
    const double scale = double(srcSize) / double(dstSize);
    const bool shrinking = scale > 1.0;
    const TKernel kernel = KernelFor(filter, shrinking);
    const double widen = std::max(scale, 1.0);
    const double support = kernel.Radius * widen;
    const int srcLast = srcOrigin + srcSize - 1;
    taps.MinSrc = srcLast;
    taps.MaxSrc = srcOrigin;

    std::vector<std::pair<int, double>> row;
    std::vector<int> iw;
    for (int d = clipFrom; d < clipTo; ++d) {
        // Pixel j of the source has its centre at j + 0.5.
        const double centre = srcOrigin + (d - dstOrigin + 0.5) * scale;
        row.clear();
        const int lo = int(std::floor(centre - support));
        const int hi = int(std::ceil(centre + support));
        double sum = 0.0;
        for (int j = lo; j <= hi; ++j) {
            const double w = kernel.Weight((j + 0.5 - centre) / widen);
            if (w == 0.0)
                continue;
            const int jj = std::clamp(j, srcOrigin, srcLast);
            if (!row.empty() && row.back().first == jj)
                row.back().second += w;
            else
                row.emplace_back(jj, w);
            sum += w;
        }
        if (row.empty() || sum == 0.0) {
            row.assign(1, {std::clamp(int(std::floor(centre)), srcOrigin, srcLast), 1.0});
            sum = 1.0;
        }
        iw.resize(row.size());
        int total = 0;
        size_t largest = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            iw[i] = int(std::lround(row[i].second / sum * One));
            total += iw[i];
            if (std::abs(iw[i]) > std::abs(iw[largest]))
                largest = i;
        }
        iw[largest] += One - total;
        taps.First.push_back(int(taps.Src.size()));
        taps.Count.push_back(int(row.size()));
        for (size_t i = 0; i < row.size(); ++i) {
            taps.Src.push_back(row[i].first);
            taps.W.push_back(iw[i]);
            taps.MinSrc = std::min(taps.MinSrc, row[i].first);
            taps.MaxSrc = std::max(taps.MaxSrc, row[i].first);
        }
    }
    return taps;
}

inline uint32_t Pack(int a, int r, int g, int b)
{
    auto ch = [](int v) {
        v = (v + One / 2) >> WeightBits;
        return uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    return (ch(a) << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

struct TClip {
    int X0, Y0, X1, Y1;   // destination pixels to write, right/bottom exclusive
};

void TransferUnscaled(TBitmap32& dst, const QRect& dstRect, const TClip& c, const TBitmap32& src,
                      const QRect& srcRect, const TSpanTransfer& transfer)
{
    const int dx = srcRect.left() - dstRect.left();
    const int dy = srcRect.top() - dstRect.top();
    for (int y = c.Y0; y < c.Y1; ++y)
        transfer(src.ScanLine(y + dy) + (c.X0 + dx), dst.ScanLine(y) + c.X0, c.X1 - c.X0);
}

inline int NearestIndex(int d, int dstOrigin, int dstSize, int srcOrigin, int srcSize)
{
    return std::clamp(NearestSourceIndex(d, dstOrigin, dstSize, srcOrigin, srcSize), srcOrigin,
                      srcOrigin + srcSize - 1);
}

void TransferNearest(TBitmap32& dst, const QRect& dstRect, const TClip& c, const TBitmap32& src,
                     const QRect& srcRect, const TSpanTransfer& transfer)
{
    const int w = c.X1 - c.X0;
    std::vector<int> xmap(static_cast<size_t>(w));
    for (int x = c.X0; x < c.X1; ++x)
        xmap[size_t(x - c.X0)] = NearestIndex(x, dstRect.left(), dstRect.width(), srcRect.left(), srcRect.width());
    std::vector<TColor32> row(static_cast<size_t>(w));
    int lastSy = -1;
    for (int y = c.Y0; y < c.Y1; ++y) {
        const int sy = NearestIndex(y, dstRect.top(), dstRect.height(), srcRect.top(), srcRect.height());
        if (sy != lastSy) {
            const TColor32* s = src.ScanLine(sy);
            for (int i = 0; i < w; ++i)
                row[size_t(i)] = s[xmap[size_t(i)]];
            lastSy = sy;
        }
        transfer(row.data(), dst.ScanLine(y) + c.X0, w);
    }
}

void TransferFiltered(TBitmap32& dst, const QRect& dstRect, const TClip& c, const TBitmap32& src,
                      const QRect& srcRect, TStretchFilter filter, const TSpanTransfer& transfer)
{
    const TAxisTaps hx = BuildTaps(dstRect.left(), dstRect.width(), c.X0, c.X1, srcRect.left(), srcRect.width(), filter);
    const TAxisTaps vy = BuildTaps(dstRect.top(), dstRect.height(), c.Y0, c.Y1, srcRect.top(), srcRect.height(), filter);
    const int w = c.X1 - c.X0;
    const int rows = vy.MaxSrc - vy.MinSrc + 1;

    // Horizontal pass over the source rows that the vertical taps read.
    std::vector<TColor32> tmp(size_t(w) * size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const TColor32* s = src.ScanLine(vy.MinSrc + r);
        TColor32* t = tmp.data() + size_t(r) * size_t(w);
        for (int x = 0; x < w; ++x) {
            int a = 0, rr = 0, g = 0, b = 0;
            const int first = hx.First[size_t(x)];
            for (int k = 0; k < hx.Count[size_t(x)]; ++k) {
                const TColor32 p = s[hx.Src[size_t(first + k)]];
                const int wt = hx.W[size_t(first + k)];
                a += wt * int(AlphaComponent(p));
                rr += wt * int(RedComponent(p));
                g += wt * int(GreenComponent(p));
                b += wt * int(BlueComponent(p));
            }
            t[x] = Pack(a, rr, g, b);
        }
    }

    // Vertical pass into one row, which the transfer then writes.
    std::vector<int> acc(size_t(w) * 4);
    std::vector<TColor32> out(static_cast<size_t>(w));
    for (int y = c.Y0; y < c.Y1; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        const int i = y - c.Y0;
        const int first = vy.First[size_t(i)];
        for (int k = 0; k < vy.Count[size_t(i)]; ++k) {
            const TColor32* t = tmp.data() + size_t(vy.Src[size_t(first + k)] - vy.MinSrc) * size_t(w);
            const int wt = vy.W[size_t(first + k)];
            int* a = acc.data();
            for (int x = 0; x < w; ++x, a += 4) {
                const TColor32 p = t[x];
                a[0] += wt * int(AlphaComponent(p));
                a[1] += wt * int(RedComponent(p));
                a[2] += wt * int(GreenComponent(p));
                a[3] += wt * int(BlueComponent(p));
            }
        }
        const int* a = acc.data();
        for (int x = 0; x < w; ++x, a += 4)
            out[size_t(x)] = Pack(a[0], a[1], a[2], a[3]);
        transfer(out.data(), dst.ScanLine(y) + c.X0, w);
    }
}

} // namespace

namespace {

// Floor and ceiling of n / d for d > 0 and any n.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

} // namespace

int NearestSourceIndex(int d, int dstOrigin, int dstSize, int srcOrigin, int srcSize)
{
    // Pixel d's centre, d + 1/2, lies (d - dstOrigin + 1/2) * srcSize / dstSize into the source.
    return srcOrigin + int(FloorDiv((2 * int64_t(d - dstOrigin) + 1) * srcSize, 2 * int64_t(dstSize)));
}

int NearestDestinationStart(int s, int dstOrigin, int dstSize, int srcOrigin, int srcSize)
{
    // The least d with (2 (d - dstOrigin) + 1) * srcSize >= 2 (s - srcOrigin) * dstSize.
    const int64_t k = int64_t(s - srcOrigin);
    return dstOrigin + int(CeilDiv(2 * k * dstSize - srcSize, 2 * int64_t(srcSize)));
}

double StretchFilterWeight(TStretchFilter filter, double x, bool shrinking)
{
    const TKernel k = KernelFor(filter, shrinking);
    return k.Weight ? k.Weight(x) : (x >= -0.5 && x < 0.5 ? 1.0 : 0.0);
}

double StretchFilterRadius(TStretchFilter filter, bool shrinking) { return KernelFor(filter, shrinking).Radius; }

void StretchTransfer(TBitmap32& dst, const QRect& dstRect, const QRect& dstClip, const TBitmap32& src,
                     const QRect& srcRect, TStretchFilter filter, const TSpanTransfer& transfer)
{
    if (dst.Empty() || src.Empty() || dstRect.width() <= 0 || dstRect.height() <= 0)
        return;
    const QRect s = srcRect & src.BoundsRect();
    if (s != srcRect || s.isEmpty() || transfer.DrawsNothing())
        return;
    const QRect clip = dstRect & dstClip & dst.BoundsRect();
    if (clip.isEmpty())
        return;
    const TClip c{clip.left(), clip.top(), RectRight(clip), RectBottom(clip)};
    if (dstRect.size() == s.size())
        TransferUnscaled(dst, dstRect, c, src, s, transfer);
    else if (filter == TStretchFilter::sfNearest)
        TransferNearest(dst, dstRect, c, src, s, transfer);
    else
        TransferFiltered(dst, dstRect, c, src, s, filter, transfer);
}

void StretchDraw(const TBitmap32& src, TBitmap32& dst, const QRect& dstRect)
{
    StretchDraw(src, dst, dstRect, dst.BoundsRect(), src.BoundsRect());
}

void StretchDraw(const TBitmap32& src, TBitmap32& dst, const QRect& dstRect, const QRect& dstClip,
                 const QRect& srcRect)
{
    StretchTransfer(dst, dstRect, dstClip, src, srcRect, src.StretchFilter(), TSpanTransfer::For(src));
    dst.Changed();
}

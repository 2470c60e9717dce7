#include "platform/gfx/Resamplers.h"

#include "platform/gfx/FloatTypes.h"
#include "platform/gfx/ResampleSpans.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <numbers>
#include <thread>
#include <vector>

namespace {

// Integer weights carry 14 fractional bits; every tap list sums to exactly One, so a constant
// image stays constant under every filter.
constexpr int One = ResampleWeightOne;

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

// What the taps of one axis depend on: the clipped destination positions relative to the
// destination's origin, the sizes, the source's origin and the filter. A stretch drawn again
// where it was, or moved together with its clip, finds its taps as they were.
struct TAxisKey {
    int ClipFrom = 0, ClipTo = 0;   // relative to dstOrigin
    int DstSize = 0, SrcOrigin = 0, SrcSize = 0;
    TStretchFilter Filter = TStretchFilter::sfNearest;
    bool Valid = false;
    friend bool operator==(const TAxisKey&, const TAxisKey&) = default;
};

TAxisKey AxisKey(int dstOrigin, int dstSize, int clipFrom, int clipTo, int srcOrigin, int srcSize,
                 TStretchFilter filter)
{
    return {clipFrom - dstOrigin, clipTo - dstOrigin, dstSize, srcOrigin, srcSize, filter, true};
}

// The horizontal taps laid out for the row loop: every position has the same number of taps
// (the largest), the missing ones weighing 0 on a pixel the position reads anyway, and tap k of
// position x stands at k * count + x.
struct TRowTaps {
    int Taps = 0;
    std::vector<int> Index;
    std::vector<int> Weight;
};

TRowTaps RowTaps(const TAxisTaps& taps)
{
    TRowTaps row;
    const size_t count = taps.Count.size();
    for (int c : taps.Count)
        row.Taps = std::max(row.Taps, c);
    row.Index.resize(size_t(row.Taps) * count);
    row.Weight.assign(size_t(row.Taps) * count, 0);
    for (size_t x = 0; x < count; ++x) {
        const int first = taps.First[x];
        for (int k = 0; k < row.Taps; ++k) {
            const bool real = k < taps.Count[x];
            row.Index[size_t(k) * count + x] = taps.Src[size_t(first + (real ? k : 0))];
            row.Weight[size_t(k) * count + x] = real ? taps.W[size_t(first + k)] : 0;
        }
    }
    return row;
}

} // namespace

struct TStretchCache::TImpl {
    TAxisKey NearestColumnKey, NearestRowKey;
    std::vector<int> NearestColumns;   // source column of each clipped destination column
    std::vector<int> NearestRows;      // and source row of each clipped destination row
    TAxisKey ColumnKey, RowKey;
    TRowTaps Columns;                  // horizontal pass
    TAxisTaps Rows;                    // vertical pass
    std::vector<TColor32> Ring;        // horizontally filtered source rows, RingSize of them
    std::vector<int> RingRow;          // the source row each slot holds, -1 for none
    std::vector<TColor32> Line;        // one resampled destination row
};

TStretchCache::TStretchCache() : FImpl(std::make_unique<TImpl>()) {}
TStretchCache::~TStretchCache() = default;

namespace {

struct TClip {
    int X0, Y0, X1, Y1;   // destination pixels to write, right/bottom exclusive
};

inline int NearestIndex(int d, int dstOrigin, int dstSize, int srcOrigin, int srcSize)
{
    return std::clamp(NearestSourceIndex(d, dstOrigin, dstSize, srcOrigin, srcSize), srcOrigin,
                      srcOrigin + srcSize - 1);
}

void TransferUnscaled(TBitmap32& dst, const QRect& dstRect, const TClip& c, const TBitmap32& src,
                      const QRect& srcRect, const TSpanTransfer& transfer)
{
    const int dx = srcRect.left() - dstRect.left();
    const int dy = srcRect.top() - dstRect.top();
    for (int y = c.Y0; y < c.Y1; ++y)
        transfer(src.ScanLine(y + dy) + (c.X0 + dx), dst.ScanLine(y) + c.X0, c.X1 - c.X0);
}

// Stretches of at least this many destination pixels run on several threads.
constexpr int64_t PixelsForThreads = int64_t(1) << 20;
constexpr int RowsPerBandAtLeast = 32;
std::atomic<int> StretchThreadSetting{0};

int BandCount(int64_t pixels, int rows, bool anyThread)
{
    if (!anyThread || pixels < PixelsForThreads)
        return 1;
    int threads = StretchThreadSetting.load();
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(std::min(threads, rows / RowsPerBandAtLeast), 1, 64);
}

// Runs rowsOf(from, to, work) over bands of the destination rows, one thread a band: every band
// writes rows of its own and works in rows of its own (the first band in the cache's), so the
// bytes are those of a single pass.
template <class F>
void ForEachBand(int from, int to, int64_t pixels, bool anyThread, TStretchCache::TImpl& cache, F&& rowsOf)
{
    const int bands = BandCount(pixels, to - from, anyThread);
    if (bands == 1) {
        rowsOf(from, to, cache);
        return;
    }
    auto bandStart = [&](int b) { return from + int(int64_t(to - from) * b / bands); };
    std::vector<std::unique_ptr<TStretchCache>> scratch;
    std::vector<std::exception_ptr> errors(static_cast<size_t>(bands));
    std::vector<std::thread> workers;
    for (int b = 1; b < bands; ++b) {
        scratch.push_back(std::make_unique<TStretchCache>());
        TStretchCache::TImpl& work = scratch.back()->Impl();
        workers.emplace_back([&, b, &work = work] {
            try {
                rowsOf(bandStart(b), bandStart(b + 1), work);
            } catch (...) {
                errors[size_t(b)] = std::current_exception();
            }
        });
    }
    try {
        rowsOf(bandStart(0), bandStart(1), cache);
    } catch (...) {
        errors[0] = std::current_exception();
    }
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

// The source index of each clipped position along one axis, kept while its key holds.
const std::vector<int>& NearestIndexes(TAxisKey& key, std::vector<int>& indexes, int dstOrigin, int dstSize,
                                       int clipFrom, int clipTo, int srcOrigin, int srcSize)
{
    const TAxisKey wanted = AxisKey(dstOrigin, dstSize, clipFrom, clipTo, srcOrigin, srcSize, TStretchFilter::sfNearest);
    if (!(key == wanted)) {
        indexes.resize(size_t(clipTo - clipFrom));
        for (int d = clipFrom; d < clipTo; ++d)
            indexes[size_t(d - clipFrom)] = NearestIndex(d, dstOrigin, dstSize, srcOrigin, srcSize);
        key = wanted;
    }
    return indexes;
}

void TransferNearest(TBitmap32& dst, const QRect& dstRect, const TClip& c, const TBitmap32& src,
                     const QRect& srcRect, const TSpanTransfer& transfer, TStretchCache::TImpl& cache)
{
    const int w = c.X1 - c.X0;
    const std::vector<int>& columns = NearestIndexes(cache.NearestColumnKey, cache.NearestColumns, dstRect.left(),
                                                     dstRect.width(), c.X0, c.X1, srcRect.left(), srcRect.width());
    const std::vector<int>& rows = NearestIndexes(cache.NearestRowKey, cache.NearestRows, dstRect.top(),
                                                  dstRect.height(), c.Y0, c.Y1, srcRect.top(), srcRect.height());
    const TResampleKernels& kernels = BestResampleKernels();
    auto rowsOf = [&](int from, int to, TStretchCache::TImpl& work) {
        work.Line.resize(size_t(w));
        int lastSy = -1;
        for (int y = from; y < to; ++y) {
            const int sy = rows[size_t(y - c.Y0)];
            if (sy != lastSy) {
                kernels.Gather(src.ScanLine(sy), columns.data(), work.Line.data(), w);
                lastSy = sy;
            }
            transfer(work.Line.data(), dst.ScanLine(y) + c.X0, w);
        }
    };
    ForEachBand(c.Y0, c.Y1, int64_t(w) * (c.Y1 - c.Y0), transfer.RunsOnAnyThread(), cache, rowsOf);
}

// Each source row is filtered across once, into a ring that holds the rows the taps of one
// destination row reach (the taps move down monotonically); each destination row is then
// filtered down from the ring.
void TransferFiltered(TBitmap32& dst, const QRect& dstRect, const TClip& c, const TBitmap32& src,
                      const QRect& srcRect, TStretchFilter filter, const TSpanTransfer& transfer,
                      TStretchCache::TImpl& cache)
{
    const TAxisKey columnKey =
        AxisKey(dstRect.left(), dstRect.width(), c.X0, c.X1, srcRect.left(), srcRect.width(), filter);
    if (!(cache.ColumnKey == columnKey)) {
        cache.Columns = RowTaps(
            BuildTaps(dstRect.left(), dstRect.width(), c.X0, c.X1, srcRect.left(), srcRect.width(), filter));
        cache.ColumnKey = columnKey;
    }
    const TAxisKey rowKey = AxisKey(dstRect.top(), dstRect.height(), c.Y0, c.Y1, srcRect.top(), srcRect.height(), filter);
    if (!(cache.RowKey == rowKey)) {
        cache.Rows = BuildTaps(dstRect.top(), dstRect.height(), c.Y0, c.Y1, srcRect.top(), srcRect.height(), filter);
        cache.RowKey = rowKey;
    }
    const TRowTaps& hx = cache.Columns;
    const TAxisTaps& vy = cache.Rows;
    const int w = c.X1 - c.X0;

    int ringSize = 1;
    for (size_t i = 0; i < vy.Count.size(); ++i) {
        const int first = vy.First[i];
        ringSize = std::max(ringSize, vy.Src[size_t(first + vy.Count[i] - 1)] - vy.Src[size_t(first)] + 1);
    }
    const TResampleKernels& kernels = BestResampleKernels();
    auto rowsOf = [&](int from, int to, TStretchCache::TImpl& work) {
        work.Ring.resize(size_t(ringSize) * size_t(w));
        work.RingRow.assign(size_t(ringSize), -1);
        work.Line.resize(size_t(w));
        std::vector<const TColor32*> rows;
        for (int y = from; y < to; ++y) {
            const size_t i = size_t(y - c.Y0);
            const int first = vy.First[i];
            const int count = vy.Count[i];
            rows.resize(size_t(count));
            for (int k = 0; k < count; ++k) {
                const int sy = vy.Src[size_t(first + k)];
                const size_t slot = size_t(sy % ringSize);
                TColor32* filtered = work.Ring.data() + slot * size_t(w);
                if (work.RingRow[slot] != sy) {
                    kernels.Horizontal(src.ScanLine(sy), hx.Index.data(), hx.Weight.data(), hx.Taps, filtered, w);
                    work.RingRow[slot] = sy;
                }
                rows[size_t(k)] = filtered;
            }
            // A single tap weighs One: the filtered source row is the destination row.
            const TColor32* line = rows[0];
            if (count > 1) {
                kernels.Vertical(rows.data(), vy.W.data() + first, count, work.Line.data(), w);
                line = work.Line.data();
            }
            transfer(line, dst.ScanLine(y) + c.X0, w);
        }
    };
    ForEachBand(c.Y0, c.Y1, int64_t(w) * (c.Y1 - c.Y0), transfer.RunsOnAnyThread(), cache, rowsOf);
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

void SetStretchThreads(int threads) { StretchThreadSetting.store(std::max(threads, 0)); }
int StretchThreads() { return StretchThreadSetting.load(); }

double StretchFilterWeight(TStretchFilter filter, double x, bool shrinking)
{
    const TKernel k = KernelFor(filter, shrinking);
    return k.Weight ? k.Weight(x) : (x >= -0.5 && x < 0.5 ? 1.0 : 0.0);
}

double StretchFilterRadius(TStretchFilter filter, bool shrinking) { return KernelFor(filter, shrinking).Radius; }

void StretchTransfer(TBitmap32& dst, const QRect& dstRect, const QRect& dstClip, const TBitmap32& src,
                     const QRect& srcRect, TStretchFilter filter, const TSpanTransfer& transfer, TStretchCache* cache)
{
    if (dst.Empty() || src.Empty() || dstRect.width() <= 0 || dstRect.height() <= 0)
        return;
    const QRect s = srcRect & src.BoundsRect();
    if (s != srcRect || s.isEmpty() || transfer.DrawsNothing())
        return;
    const QRect clip = dstRect & dstClip & dst.BoundsRect();
    if (clip.isEmpty())
        return;
    if (&src == &dst) {
        // Stretching a bitmap onto itself reads from a copy taken first.
        TBitmap32 copy;
        copy.Assign(src);
        StretchTransfer(dst, dstRect, dstClip, copy, srcRect, filter, transfer, cache);
        return;
    }
    const TClip c{clip.left(), clip.top(), RectRight(clip), RectBottom(clip)};
    if (dstRect.size() == s.size()) {
        TransferUnscaled(dst, dstRect, c, src, s, transfer);
        return;
    }
    std::unique_ptr<TStretchCache> local;
    if (!cache)
        cache = (local = std::make_unique<TStretchCache>()).get();
    TStretchCache::TImpl& work = cache->Impl();
    if (filter == TStretchFilter::sfNearest)
        TransferNearest(dst, dstRect, c, src, s, transfer, work);
    else
        TransferFiltered(dst, dstRect, c, src, s, filter, transfer, work);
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

// The blurs and neighbourhood filters: split and Gaussian blur, emboss, average and median.

#include "imaging/effects/XGR32_Convolution.h"
#include "imaging/effects/XGR32_EffectSpans.h"
#include "imaging/effects/XGR32_EffectsCommon.h"
#include "imaging/effects/XGR32_RowWindow.h"

#include "platform/core/Rounding.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace StandardEffects {
namespace {

constexpr int Shifts[3] = {16, 8, 0}; // red, green, blue

uint8_t Channel(TColor32 c, int shift) { return uint8_t(c >> shift); }

// --- split blur --------------------------------------------------------------------------

// The rule's far index is n - i when i + d passes the last one; for i = 0 (d >= n, a picture
// one pixel wide or high) that is n itself, outside the picture: it is taken as the last.
int NearIndex(int i, int d) { return i - d < 0 ? i : i - d; }
int FarIndex(int i, int d, int n) { return std::min(i + d >= n ? n - i : i + d, n - 1); }

/** The split blur of (x, y) from the bitmap as it is now (rows above already blurred). */
TColor32 SplitPixel(const TBitmap32& b, int x, int y, int d)
{
    const int xa = NearIndex(x, d), xb = FarIndex(x, d, b.Width());
    const int ya = NearIndex(y, d), yb = FarIndex(y, d, b.Height());
    const TColor32 p[4] = {b.Pixel(xa, ya), b.Pixel(xa, yb), b.Pixel(xb, ya), b.Pixel(xb, yb)};
    TColor32 out = b.Pixel(x, y) & AlphaMask;
    for (const int s : Shifts)
        out |= TColor32((Channel(p[0], s) + Channel(p[1], s) + Channel(p[2], s) + Channel(p[3], s)) >> 2) << s;
    return out;
}

void SplitBlurScalar(TBitmap32& b, int d)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, SplitPixel(b, x, y, d));
}

// In place and in order, so one thread; a row that reads only other rows (every row but the
// first d and, when 2y = H, the middle one) has no order within itself and goes by the span.
void SplitBlurFast(TBitmap32& b, int d)
{
    const int w = b.Width(), h = b.Height();
    const TEffectSpans& spans = ActiveEffectSpans();
    const int mid0 = d, mid1 = w - d; // columns whose both neighbours lie d away inside
    for (int y = 0; y < h; ++y) {
        const int ya = NearIndex(y, d), yb = FarIndex(y, d, h);
        if (ya == y || yb == y || mid1 <= mid0) {
            for (int x = 0; x < w; ++x)
                b.SetPixel(x, y, SplitPixel(b, x, y, d));
            continue;
        }
        for (int x = 0; x < mid0; ++x)
            b.SetPixel(x, y, SplitPixel(b, x, y, d));
        spans.FourCornerMean(b.ScanLine(ya) + mid0, b.ScanLine(yb) + mid0, b.ScanLine(y) + mid0, mid1 - mid0, d);
        for (int x = mid1; x < w; ++x)
            b.SetPixel(x, y, SplitPixel(b, x, y, d));
    }
}

class TSplitBlur : public TTwoPathEffect {
    bool Run(TBitmap32& bitmap, bool fast) const override
    {
        if (FValues[0] == 0 || bitmap.Empty())
            return false;
        (fast ? SplitBlurFast : SplitBlurScalar)(bitmap, FValues[0]);
        return true;
    }
};

class TGaussianBlur : public TTwoPathEffect {
    bool Run(TBitmap32& bitmap, bool fast) const override
    {
        if (bitmap.Empty())
            return false;
        for (int pass = 0; pass <= FValues[0]; ++pass)
            (fast ? SplitBlurFast : SplitBlurScalar)(bitmap, 1);
        return true;
    }
};

// --- emboss ------------------------------------------------------------------------------

// Row y reads row y + 1 before it changes: in place, from the top, on one thread.
class TEmboss : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        const TEffectSpans& spans = ActiveEffectSpans();
        for (int y = 0; y + 1 < bitmap.Height(); ++y)
            spans.Emboss(bitmap.ScanLine(y), bitmap.ScanLine(y + 1), bitmap.Width());
        return bitmap.Height() > 1;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        for (int y = 0; y + 1 < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x) {
                const TColor32 p = bitmap.Pixel(x, y), q = bitmap.Pixel(x, y + 1);
                TColor32 out = p & AlphaMask;
                for (const int s : Shifts)
                    out |= TColor32((Channel(p, s) + 255 - Channel(q, s)) >> 1) << s;
                bitmap.SetPixel(x, y, out);
            }
        return bitmap.Height() > 1;
    }
};

// --- average -----------------------------------------------------------------------------

class TAverage : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height();
        if (w < 3 || h < 3)
            return false;
        const std::vector<TColor32> copy(bitmap.Bits(), bitmap.Bits() + size_t(w) * size_t(h));
        const TEffectSpans& spans = ActiveEffectSpans();
        ForRowBands(h - 2, int64_t(w) * h, [&](int first, int end) {
            for (int y = first + 1; y < end + 1; ++y) {
                const TColor32* mid = copy.data() + size_t(y) * size_t(w);
                spans.Average3x3(mid - w + 1, mid + 1, mid + w + 1, bitmap.ScanLine(y) + 1, w - 2);
            }
        });
        return true;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height();
        if (w < 3 || h < 3)
            return false;
        TBitmap32 copy;
        copy.Assign(bitmap);
        constexpr int Weights[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
        for (int y = 1; y <= h - 2; ++y)
            for (int x = 1; x <= w - 2; ++x) {
                TColor32 out = copy.Pixel(x, y) & AlphaMask;
                for (const int s : Shifts) {
                    int sum = 0;
                    for (int j = -1; j <= 1; ++j)
                        for (int i = -1; i <= 1; ++i)
                            sum += Weights[j + 1][i + 1] * Channel(copy.Pixel(x + i, y + j), s);
                    out |= TColor32(Round(sum / 16.0)) << s;
                }
                bitmap.SetPixel(x, y, out);
            }
        return true;
    }
};

// --- median ------------------------------------------------------------------------------

/** The median of the part of the 5 x 5 window around (x, y) that lies inside the picture: per
 *  channel the value at position k / 2 rounded (halves to even) of the k sorted values.
 *  original(j) gives row j as it was before the effect. */
template <class Rows>
TColor32 WindowMedian(const Rows& original, int w, int h, int x, int y)
{
    const int x0 = std::max(x - 2, 0), x1 = std::min(x + 2, w - 1);
    const int y0 = std::max(y - 2, 0), y1 = std::min(y + 2, h - 1);
    TColor32 out = original(y)[x] & AlphaMask;
    uint8_t values[25];
    for (const int s : Shifts) {
        int k = 0;
        for (int j = y0; j <= y1; ++j) {
            const TColor32* row = original(j);
            for (int i = x0; i <= x1; ++i)
                values[k++] = Channel(row[i], s);
        }
        std::sort(values, values + k);
        out |= TColor32(values[Round(k / 2.0)]) << s;
    }
    return out;
}

TColor32 WindowMedian(const TColor32* src, int w, int h, int x, int y)
{
    return WindowMedian([src, w](int j) { return src + size_t(j) * size_t(w); }, w, h, x, y);
}

class TMedian : public TStandardEffect {
public:
    // In place, reading the picture as it was: the inner rows through a window of five
    // original rows per band (no copy of the whole picture, whose first touch of fresh memory
    // costs more than the median itself), the two rows at the top and the bottom afterwards
    // from copies of the four original rows each reads.
    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height();
        if (bitmap.Empty())
            return false;
        const int topRows = std::min(4, h), bottomFirst = std::max(0, h - 4);
        const std::vector<TColor32> top(bitmap.Bits(), bitmap.Bits() + size_t(topRows) * size_t(w));
        const std::vector<TColor32> bottom(bitmap.ScanLine(bottomFirst), bitmap.Bits() + size_t(h) * size_t(w));
        const TEffectSpans& spans = ActiveEffectSpans();

        RunRowWindow(bitmap, 2, size_t(w) * sizeof(TColor32), 0,
                     [w](const TColor32* row, uint8_t* data) { std::memcpy(data, row, size_t(w) * sizeof(TColor32)); },
                     [&](const uint8_t* const* window, TColor32* out, uint8_t*) {
                         const TColor32* rows[5];
                         for (int r = 0; r < 5; ++r)
                             rows[r] = reinterpret_cast<const TColor32*>(window[r]);
                         // The window's middle row stands for row 2 of a five-row picture.
                         const auto windowRow = [&rows](int j) { return rows[j]; };
                         if (w < 5) {
                             for (int x = 0; x < w; ++x)
                                 out[x] = WindowMedian(windowRow, w, 5, x, 2);
                             return;
                         }
                         for (const int x : {0, 1, w - 2, w - 1})
                             out[x] = WindowMedian(windowRow, w, 5, x, 2);
                         const TColor32* shifted[5];
                         for (int r = 0; r < 5; ++r)
                             shifted[r] = rows[r] + 2;
                         spans.Median5x5(shifted, out + 2, w - 4);
                     });

        const auto original = [&](int j) {
            return j < topRows ? top.data() + size_t(j) * size_t(w) : bottom.data() + size_t(j - bottomFirst) * size_t(w);
        };
        for (int y = 0; y < h; ++y) {
            if (y == 2 && h > 4)
                y = h - 2;   // the rows between were done above
            TColor32* out = bitmap.ScanLine(y);
            for (int x = 0; x < w; ++x)
                out[x] = WindowMedian(original, w, h, x, y);
        }
        return true;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height();
        if (bitmap.Empty())
            return false;
        const std::vector<TColor32> copy(bitmap.Bits(), bitmap.Bits() + size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bitmap.SetPixel(x, y, WindowMedian(copy.data(), w, h, x, y));
        return true;
    }
};

// --- Kuwahara ----------------------------------------------------------------------------

class TKuwahara : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        KuwaharaFilter(bitmap);
        return bitmap.Width() >= 5 && bitmap.Height() >= 5;
    }
};

} // namespace

std::unique_ptr<TStandardEffect> MakeGaussianBlur() { return std::make_unique<TGaussianBlur>(); }
std::unique_ptr<TStandardEffect> MakeSplitBlur() { return std::make_unique<TSplitBlur>(); }
std::unique_ptr<TStandardEffect> MakeEmboss() { return std::make_unique<TEmboss>(); }
std::unique_ptr<TStandardEffect> MakeAverage() { return std::make_unique<TAverage>(); }
std::unique_ptr<TStandardEffect> MakeMedian() { return std::make_unique<TMedian>(); }
std::unique_ptr<TStandardEffect> MakeKuwahara() { return std::make_unique<TKuwahara>(); }

} // namespace StandardEffects

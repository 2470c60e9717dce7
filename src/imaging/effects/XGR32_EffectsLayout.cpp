// The layout effects: mosaic, add border, scroll and tile.

#include "imaging/effects/XGR32_EffectsCommon.h"

#include "platform/core/Rounding.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace StandardEffects {
namespace {

// --- mosaic ------------------------------------------------------------------------------

// The block's top-left pixel keeps its colour, so the values read never change: the bands
// (whole rows of blocks) need nothing of each other.
class TMosaic : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height(), s = std::max(FValues[0], 1);
        if (bitmap.Empty() || s == 1)
            return false;
        const int blockRows = (h + s - 1) / s;
        ForRowBands(blockRows, int64_t(w) * h, [&](int first, int end) {
            for (int by = first; by < end; ++by) {
                const int y0 = by * s;
                const TColor32* top = bitmap.ScanLine(y0);
                for (int y = y0; y < std::min(y0 + s, h); ++y) {
                    TColor32* row = bitmap.ScanLine(y);
                    for (int x0 = 0; x0 < w; x0 += s) {
                        const TColor32 c = top[x0] & ColourMask;
                        for (int x = (y == y0 ? x0 + 1 : x0); x < std::min(x0 + s, w); ++x)
                            row[x] = (row[x] & AlphaMask) | c;
                    }
                }
            }
        });
        return true;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        const int s = std::max(FValues[0], 1);
        if (bitmap.Empty() || s == 1)
            return false;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                bitmap.SetPixel(x, y, WithAlphaOf(bitmap.Pixel(x / s * s, y / s * s), bitmap.Pixel(x, y)));
        return true;
    }
};

// --- add border --------------------------------------------------------------------------

// The picture's pixels are placed as they are: drawing a translucent picture with its own
// draw mode would blend it onto the transparent black and lose its colours and alpha.
class TAddBorder : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height();
        const int nw = FValues[0], nh = FValues[1];
        if (nw < w || nh < h)
            return false;
        const int ox = int(Round((nw - w) / 2.0)), oy = int(Round((nh - h) / 2.0));
        TBitmap32 framed(nw, nh); // every pixel 0
        // An empty picture has no rows to copy (a bitmap of width 0 has none to address). The
        // rows go in bands on the drawing threads: a large frame is fresh memory, whose first
        // touches (the kernel clearing its pages) are then shared out too.
        if (w > 0)
            ForRowBands(h, int64_t(nw) * h, [&](int first, int end) {
                for (int y = first; y < end; ++y)
                    std::memcpy(framed.ScanLine(y + oy) + ox, bitmap.ScanLine(y), size_t(w) * sizeof(TColor32));
            });
        bitmap.SwapPixels(framed);
        TakeNewBitmapProperties(bitmap);
        return true;
    }
};

// --- scroll ------------------------------------------------------------------------------

/** Where the colours of column (or row) i go: i + d, less n when past the end, then clamped. */
int ScrolledTo(int i, int d, int n)
{
    int to = i + d;
    if (to > n - 1)
        to -= n;
    return std::clamp(to, 0, n - 1);
}

class TScroll : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height(), dx = FValues[0], dy = FValues[1];
        if (bitmap.Empty() || (dx == 0 && dy == 0))
            return false;
        const std::vector<TColor32> copy(bitmap.Bits(), bitmap.Bits() + size_t(w) * size_t(h));
        // With 0 <= dx < W the colours of column x land on (x + dx) mod W: the target row
        // takes its source row's columns W - dx .. W - 1, then 0 .. W - dx - 1.
        ForRowBands(h, int64_t(w) * h, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                const int sy = (y - dy + h) % h;
                const TColor32* src = copy.data() + size_t(sy) * size_t(w);
                TColor32* out = bitmap.ScanLine(y);
                for (int x = 0; x < dx; ++x)
                    out[x] = WithAlphaOf(src[w - dx + x], out[x]);
                for (int x = dx; x < w; ++x)
                    out[x] = WithAlphaOf(src[x - dx], out[x]);
            }
        });
        return true;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height();
        if (bitmap.Empty())
            return false;
        TBitmap32 copy;
        copy.Assign(bitmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int nx = ScrolledTo(x, FValues[0], w), ny = ScrolledTo(y, FValues[1], h);
                bitmap.SetPixel(nx, ny, WithAlphaOf(copy.Pixel(x, y), bitmap.Pixel(nx, ny)));
            }
        return true;
    }
};

// --- tile --------------------------------------------------------------------------------

// The copies are placed as they are (no blending of a translucent picture onto itself). A pixel
// shows the last copy drawn over it: the one of row min(N - 1, y div tile height) and, in it,
// of column min(N - 1, x div tile width).
class TTile : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height(), n = FValues[0];
        if (!Tiles(w, h, n))
            return false;
        const int tw = w / n, th = h / n;
        const std::vector<TColor32> copy(bitmap.Bits(), bitmap.Bits() + size_t(w) * size_t(h));
        ForRowBands(h, int64_t(w) * h, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                const int a = std::min(n - 1, y / th);
                const TColor32* src = copy.data() + size_t(y - a * th) * size_t(w);
                TColor32* out = bitmap.ScanLine(y);
                for (int b = 0; b < n; ++b) {
                    const int x0 = b * tw, x1 = b == n - 1 ? w : x0 + tw;
                    std::memcpy(out + x0, src, size_t(x1 - x0) * sizeof(TColor32));
                }
            }
        });
        return true;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height(), n = FValues[0];
        if (!Tiles(w, h, n))
            return false;
        TBitmap32 result;
        result.Assign(bitmap);
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                const int left = b * (w / n), top = a * (h / n);
                for (int y = top; y < h; ++y)
                    for (int x = left; x < w; ++x)
                        result.SetPixel(x, y, bitmap.Pixel(x - left, y - top));
            }
        bitmap.Assign(result);
        return true;
    }

private:
    static bool Tiles(int w, int h, int n) { return n > 0 && w / n >= 5 && h / n >= 5; }
};

} // namespace

std::unique_ptr<TStandardEffect> MakeMosaic() { return std::make_unique<TMosaic>(); }
std::unique_ptr<TStandardEffect> MakeAddBorder() { return std::make_unique<TAddBorder>(); }
std::unique_ptr<TStandardEffect> MakeScroll() { return std::make_unique<TScroll>(); }
std::unique_ptr<TStandardEffect> MakeTile() { return std::make_unique<TTile>(); }

} // namespace StandardEffects

#pragma once
// Neighbourhood filters that work in place but read the picture as it was: each output row y
// (Halo <= y < Height - Halo) is computed from the rows y - Halo .. y + Halo as they were before
// the call. Instead of a copy of the whole picture, each band of rows keeps a window of those
// rows, each prepared once (turned into planes) before the band overwrites it; the few rows a
// band reads that a neighbouring band writes are copied before any band starts. So the bytes
// are those of one pass over a copy, whatever the number of bands.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/DrawThreads.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

/** Room for rows of prepared data of `bytes` each, every row on a 64-byte boundary. */
class TRowSlots {
public:
    TRowSlots(int rows, size_t bytes)
        : FStride((bytes + 63) / 64 * 64), FData(std::make_unique<uint8_t[]>(FStride * size_t(rows) + 64))
    {
    }
    uint8_t* Row(int i)
    {
        const auto base = reinterpret_cast<uintptr_t>(FData.get());
        return reinterpret_cast<uint8_t*>((base + 63) / 64 * 64) + FStride * size_t(i);
    }

private:
    size_t FStride;
    std::unique_ptr<uint8_t[]> FData;
};

/** Runs the filter over the output rows Halo .. Height - Halo - 1 in bands on the drawing
 *  threads. prepare(const TColor32* row, uint8_t* data) turns an original row into RowBytes of
 *  data; compute(const uint8_t* const* window, TColor32* out, uint8_t* scratch) writes output
 *  row y from the data of rows y - Halo .. y + Halo (top first), ScratchBytes of scratch being
 *  its own. Nothing when there is no output row. */
template <class Prepare, class Compute>
void RunRowWindow(TBitmap32& bitmap, int halo, size_t rowBytes, size_t scratchBytes, Prepare prepare, Compute compute)
{
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    const int first = halo, end = height - halo;
    if (width <= 0 || end <= first)
        return;
    const int bands = DrawBandCount(int64_t(width) * (end - first), end - first, true);
    const int span = 2 * halo + 1;

    // The rows around each band that the bands beside it overwrite, copied while every row is
    // as it was: the first pass only reads, the second writes.
    std::vector<std::vector<TColor32>> edges(size_t(std::max(bands, 1)));
    ForEachDrawBand(first, end, bands, [&](int index, int a, int b) {
        std::vector<TColor32>& copy = edges[size_t(index)];
        copy.resize(size_t(2 * halo) * size_t(width));
        for (int k = 0; k < halo; ++k) {
            std::memcpy(copy.data() + size_t(k) * size_t(width), bitmap.ScanLine(a - halo + k), size_t(width) * 4);
            std::memcpy(copy.data() + size_t(halo + k) * size_t(width), bitmap.ScanLine(b + k), size_t(width) * 4);
        }
    });

    ForEachDrawBand(first, end, bands, [&](int index, int a, int b) {
        const std::vector<TColor32>& copy = edges[size_t(index)];
        const auto original = [&](int row) -> const TColor32* {
            if (row < a)
                return copy.data() + size_t(row - (a - halo)) * size_t(width);
            if (row >= b)
                return copy.data() + size_t(halo + row - b) * size_t(width);
            return bitmap.ScanLine(row); // not yet written: rows are written top to bottom
        };
        TRowSlots ring(span, rowBytes);
        TRowSlots scratch(1, scratchBytes);
        for (int row = a - halo; row < a + halo; ++row)
            prepare(original(row), ring.Row((row - (a - halo)) % span));
        std::vector<const uint8_t*> window(static_cast<size_t>(span));
        for (int y = a; y < b; ++y) {
            prepare(original(y + halo), ring.Row((y + halo - (a - halo)) % span));
            for (int k = 0; k < span; ++k)
                window[size_t(k)] = ring.Row((y - halo + k - (a - halo)) % span);
            compute(window.data(), bitmap.ScanLine(y), scratch.Row(0));
        }
    });
}

/*
 * Flips the bitmap and turns it by quarters in place, and reads it bilinearly at 8-bit fixed-point
 * positions. The flips and the half turn swap or reverse pixels within the existing buffer. The
 * quarter turns copy the pixels and then rebuild the bitmap at swapped dimensions through Rebuild.
 * Each transform raises the change once.
 */
#include "platform/gfx/Transforms.h"

#include <algorithm>
#include <vector>

namespace {

// Rebuilds the bitmap from a w x h pixel function of the new coordinates.
template <class F>
void Rebuild(TBitmap32& bitmap, int w, int h, F sourceOf)
{
    // The new pixels are gathered first, so sourceOf never reads from the bitmap while it is being
    // resized.
    std::vector<TColor32> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] = sourceOf(x, y);
    bitmap.BeginUpdate();
    bitmap.SetSize(w, h);
    std::copy(pixels.begin(), pixels.end(), bitmap.Bits());
    bitmap.EndUpdate();
    bitmap.Changed();
}

} // namespace

void FlipHorz(TBitmap32& bitmap)
{
    for (int y = 0; y < bitmap.Height(); ++y)
        std::reverse(bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width());
    bitmap.Changed();
}

void FlipVert(TBitmap32& bitmap)
{
    const int w = bitmap.Width();
    // The rows are swapped from both ends toward the middle, and an odd height leaves the centre
    // row where it is.
    for (int y = 0, z = bitmap.Height() - 1; y < z; ++y, --z)
        std::swap_ranges(bitmap.ScanLine(y), bitmap.ScanLine(y) + w, bitmap.ScanLine(z));
    bitmap.Changed();
}

void Rotate90(TBitmap32& bitmap)
{
    // Clockwise: new (x, y) shows old (y, H - 1 - x).
    const int oldH = bitmap.Height();
    const TBitmap32& old = bitmap;
    // A copy is needed because old refers to the same bitmap that Rebuild resizes. For example, a
    // 3 x 2 bitmap becomes 2 x 3, and new (0, 0) shows old (0, 1).
    std::vector<TColor32> copy(old.Bits(), old.Bits() + size_t(old.Width()) * size_t(oldH));
    const int oldW = old.Width();
    Rebuild(bitmap, oldH, oldW, [&](int x, int y) { return copy[size_t(oldH - 1 - x) * size_t(oldW) + size_t(y)]; });
}

void Rotate180(TBitmap32& bitmap)
{
    // Reversing all pixels as one run reverses both the row order and each row.
    std::reverse(bitmap.Bits(), bitmap.Bits() + size_t(bitmap.Width()) * size_t(bitmap.Height()));
    bitmap.Changed();
}

void Rotate270(TBitmap32& bitmap)
{
    // Counter-clockwise quarter: new (x, y) shows old (W - 1 - y, x).
    const int oldW = bitmap.Width();
    const int oldH = bitmap.Height();
    std::vector<TColor32> copy(bitmap.Bits(), bitmap.Bits() + size_t(oldW) * size_t(oldH));
    Rebuild(bitmap, oldH, oldW, [&](int x, int y) { return copy[size_t(x) * size_t(oldW) + size_t(oldW - 1 - y)]; });
}

TColor32 GET_T256(const TBitmap32& bitmap, int x, int y)
{
    // The high bits give the pixel and the low byte gives the weight. For example, x = 384 gives
    // ix = 1 and fx = 128, halfway between columns 1 and 2.
    const int ix = std::clamp(x >> 8, 0, bitmap.Width() - 1);
    const int iy = std::clamp(y >> 8, 0, bitmap.Height() - 1);
    const int fx = x & 0xFF;
    const int fy = y & 0xFF;
    const int nx = std::min(ix + 1, bitmap.Width() - 1);
    const int ny = std::min(iy + 1, bitmap.Height() - 1);
    const TColor32 top = Lerp256(bitmap.Pixel(ix, iy), bitmap.Pixel(nx, iy), fx);
    const TColor32 bottom = Lerp256(bitmap.Pixel(ix, ny), bitmap.Pixel(nx, ny), fx);
    return Lerp256(top, bottom, fy);
}

TColor32 GET_TS256(const TBitmap32& bitmap, int x, int y)
{
    const int ix = x >> 8;
    const int iy = y >> 8;
    const int fx = x & 0xFF;
    const int fy = y & 0xFF;
    const TColor32 top = Lerp256(bitmap.PixelS(ix, iy), bitmap.PixelS(ix + 1, iy), fx);
    const TColor32 bottom = Lerp256(bitmap.PixelS(ix, iy + 1), bitmap.PixelS(ix + 1, iy + 1), fx);
    return Lerp256(top, bottom, fy);
}

#pragma once
// A large picture as a skin holds them: smooth colour in both directions with noise, and an
// alpha that varies across it (opaque parts, translucent parts, transparent parts), so that no
// loop meets the flat runs a fast path could pass over.

#include "platform/gfx/Bitmap32.h"

#include <random>

inline void FillSkinPicture(TBitmap32& b, int size)
{
    b.SetSize(size, size);
    std::mt19937 random(17);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t n = random();
            const int r = (x / 16 + int(n & 15)) & 255, g = (y / 16 + int(n >> 4 & 15)) & 255;
            const int bl = ((x + y) / 32 + int(n >> 8 & 31)) & 255;
            // Bands: opaque, then a ramp, then transparent, then opaque again.
            const int band = (x * 4 / size + y * 4 / size) % 4;
            const int a = band == 2 ? 0 : band == 1 ? (x / 8 + int(n >> 16 & 63)) & 255 : 255;
            b.SetPixel(x, y, uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(bl));
        }
}

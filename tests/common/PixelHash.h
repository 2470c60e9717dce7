#pragma once
// A bitmap's pixels in one number, for tests that pin the bytes of a drawing.

#include "platform/gfx/Bitmap32.h"

#include <cstddef>
#include <cstdint>

/** FNV-1a over the pixels, byte by byte. */
inline uint64_t PixelHash(const TBitmap32& b)
{
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const uint8_t*>(b.Bits());
    const size_t n = size_t(b.Width()) * size_t(b.Height()) * 4;
    for (size_t i = 0; i < n; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

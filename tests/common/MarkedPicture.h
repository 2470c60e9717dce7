#pragma once
// A 10 x 10 picture whose every pixel tells where it came from, alpha included: after a move,
// cut or resize each pixel shows which source pixel landed there.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Color32.h"

#include <cstdint>

inline TColor32 Marked(int x, int y)
{
    return Color32(uint8_t(10 * x), uint8_t(10 * y), 7, uint8_t(100 + 10 * x + y));
}

inline void MakeMarked(TBitmap32& bitmap)
{
    bitmap.SetSize(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            bitmap.SetPixel(x, y, Marked(x, y));
}

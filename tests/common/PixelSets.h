#pragma once
// Sets of pixel positions, for tests that say which pixels a drawing touched.

#include "platform/gfx/Bitmap32.h"

#include <set>
#include <utility>

using TPixels = std::set<std::pair<int, int>>;

/** Every pixel whose colour is not background. */
inline TPixels PixelsUnlike(const TBitmap32& b, TColor32 background)
{
    TPixels out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background)
                out.insert({x, y});
    return out;
}

/** The pixels of a rectangle, both corners included. */
inline TPixels Block(int x1, int y1, int x2, int y2)
{
    TPixels out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            out.insert({x, y});
    return out;
}

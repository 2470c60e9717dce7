#pragma once
// A bitmap painted like a skin's artwork (ArtworkPixels.h), for the benchmarks that make skins
// of such pictures.

#include "common/ArtworkPixels.h"
#include "platform/gfx/Bitmap32.h"

inline void PaintArtwork(TBitmap32& bitmap, int width, int height, int seed)
{
    bitmap.SetSizeForOverwrite(width, height);
    TArtworkPixels pixels(width, height, seed);
    for (int y = 0; y < height; ++y) {
        TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = pixels.Next(x, y);
    }
}

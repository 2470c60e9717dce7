/*
 * Draws straight lines onto a TBitmap32. Integer end points take the shared TLineWalk pixel walk,
 * while float, whole-pixel and 16.16 end points all go through the Wu walk of LineFS with
 * per-pixel coverage.
 */
#include "platform/gfx/Lines.h"

#include "platform/gfx/LineWalk.h"

void LineTS(TBitmap32& bitmap, int x1, int y1, int x2, int y2, TColor32 color)
{
    const TLineWalk walk(x1, y1, x2, y2, bitmap.Width(), bitmap.Height());
    walk.ForEachInside([&](int x, int y, int) { BlendPixelAt(bitmap, x, y, color); });
    // Raised once after the whole walk, not per pixel.
    bitmap.Changed();
}

void LineFS(TBitmap32& bitmap, TFloat x1, TFloat y1, TFloat x2, TFloat y2, TColor32 color)
{
    WalkWuLine(bitmap, x1, y1, x2, y2,
               [&](int x, int y, uint8_t coverage, int) { BlendCoverageAt(bitmap, x, y, color, coverage); });
    bitmap.Changed();
}

void LineAS(TBitmap32& bitmap, int x1, int y1, int x2, int y2, TColor32 color)
{
    LineFS(bitmap, TFloat(x1), TFloat(y1), TFloat(x2), TFloat(y2), color);
}

void LineXS(TBitmap32& bitmap, TFixed x1, TFixed y1, TFixed x2, TFixed y2, TColor32 color)
{
    LineFS(bitmap, FixedToFloat(x1), FixedToFloat(y1), FixedToFloat(x2), FixedToFloat(y2), color);
}

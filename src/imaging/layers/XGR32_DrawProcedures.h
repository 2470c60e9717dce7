#pragma once
// The drawing operations of the image editor's paint tools: rectangle, ellipse, a stamp laid
// along a line, and the soft round brush. Every operation blends with the target bitmap's
// combine mode and master alpha.

#include "platform/gfx/Bitmap32.h"

#include <QRect>

/** Coordinates beyond this many pixels from the origin are clipped before they are turned into
 *  16.16 fixed point, which cannot hold them. */
constexpr int MaxFixedPixels = 32767;

/** Filled: Rect blended with Color; otherwise a one-pixel frame just inside Rect, blended. The
 *  right and bottom edges are outside in both. Antialiased has no effect. Nothing without a
 *  bitmap. */
void DrawRectangle32(TBitmap32* Bitmap, const QRect& Rect, bool Antialiased, bool Filled, TColor32 Color);
/** The ellipse inscribed in Rect (far edges as for the rectangle), filled or outlined, with or
 *  without antialiasing. Nothing without a bitmap. */
void DrawEllipse32(TBitmap32* Bitmap, const QRect& Rect, bool Antialiased, bool Filled, TColor32 Color);

/** The one stamp bitmap the brush lays down, drawn blended; the paint tools size and colour it. */
TBitmap32& GetStampBitmap();
/** Walks the line from (X1, Y1) to (X2, Y2) pixel by pixel and draws the stamp bitmap onto Dest,
 *  centred on the walked point (top-left at the point minus round (Size / 2)), wherever the
 *  length walked since the last stamp reaches Spacing; with Spacing <= 0 at every point, the
 *  first included. */
void StampLine32(TBitmap32& Dest, int X1, int Y1, int X2, int Y2, int Size, int Spacing);
/** Gives a square bitmap a soft round alpha, its colours unchanged: round ((1 / g^3 - 0.125) x
 *  255 / Divisor) with g = d^2 / r^2 + 1 for the distance d from the centre and half the smaller
 *  side r: 223 / Divisor at the centre, 0 from the distance r on. Nothing when the bitmap is
 *  narrower than 6 pixels or has no half side of at least one pixel; a Divisor below 1 counts
 *  as 1. */
void MakeSoftBrush32(TBitmap32& Bitmap, int Divisor);

#pragma once
// Blended and antialiased lines: every pixel is blended with the bitmap's combine mode and
// master alpha, clipped to the bitmap. Each call raises the bitmap's change once.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FloatTypes.h"

/** A blended line, both end points included. */
void LineTS(TBitmap32& bitmap, int x1, int y1, int x2, int y2, TColor32 color);
/** An antialiased (Wu) line between float positions, a whole coordinate being a pixel: each
 *  step of the major axis splits the colour's alpha between the two pixels around the exact
 *  minor position. Both end points included. */
void LineFS(TBitmap32& bitmap, TFloat x1, TFloat y1, TFloat x2, TFloat y2, TColor32 color);
/** The antialiased line with whole-pixel and 16.16 fixed-point end points. */
void LineAS(TBitmap32& bitmap, int x1, int y1, int x2, int y2, TColor32 color);
void LineXS(TBitmap32& bitmap, TFixed x1, TFixed y1, TFixed x2, TFixed y2, TColor32 color);

/** Walks the Wu line and calls plot(x, y, coverage, step) for each pixel inside the bitmap;
 *  step counts the major axis from 0. Shared with the patterned lines. */
template <class F>
void WalkWuLine(const TBitmap32& bitmap, TFloat x1, TFloat y1, TFloat x2, TFloat y2, F&& plot);

#include "platform/gfx/LinesImpl.h"

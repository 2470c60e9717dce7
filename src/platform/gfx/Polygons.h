#pragma once
// Polygon fills and polylines. Fills use an own scanline rasteriser: every pixel is sampled on
// an S x S grid of sub-pixel centres (S = 1 without antialiasing) and the colour's alpha is
// scaled by the share of samples inside, then blended with the bitmap's combine mode and
// master alpha. A pixel (x, y) covers [x, x + 1) x [y, y + 1). Each call raises the bitmap's
// change once.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FloatTypes.h"

#include <QPoint>
#include <span>
#include <vector>

/** Alternate: inside where an odd number of edges lies to the left; winding: where the
 *  signed edge count is not 0. */
enum class TPolyFillMode { pfAlternate, pfWinding };
/** Samples per axis: 1, 2, 4, 8 (the library's 8-times supersampling) or 16. */
enum class TAntialiasMode { amNone, am2times, am4times, am8times, am16times };

using TPolygonPath = std::vector<TFloatPoint>;

/** Coverage 0..255 of each pixel (row by row) of a width x height area. */
std::vector<uint8_t> PolygonCoverage(std::span<const TPolygonPath> paths, int width, int height,
                                     TPolyFillMode fillMode, TAntialiasMode antialias);

void PolyPolygonFS(TBitmap32& bitmap, std::span<const TPolygonPath> paths, TColor32 color,
                   TPolyFillMode fillMode, TAntialiasMode antialias);
void PolygonFS(TBitmap32& bitmap, std::span<const TFloatPoint> points, TColor32 color, TPolyFillMode fillMode,
               TAntialiasMode antialias);
/** 16.16 fixed-point corners. */
void PolygonXS(TBitmap32& bitmap, std::span<const TFixedPoint> points, TColor32 color, TPolyFillMode fillMode,
               TAntialiasMode antialias);
/** Whole-pixel corners, no antialiasing. */
void PolygonTS(TBitmap32& bitmap, std::span<const QPoint> points, TColor32 color, TPolyFillMode fillMode);

/** Polylines; a joint pixel is drawn once (each segment leaves out its end point, except the
 *  last segment of an open polyline), so semi-transparent colours do not darken the corners.
 *  TS: blended plain lines; AS, FS, XS: antialiased (Wu) lines. */
void PolylineTS(TBitmap32& bitmap, std::span<const QPoint> points, TColor32 color, bool closed);
void PolylineAS(TBitmap32& bitmap, std::span<const QPoint> points, TColor32 color, bool closed);
void PolylineFS(TBitmap32& bitmap, std::span<const TFloatPoint> points, TColor32 color, bool closed);
void PolylineXS(TBitmap32& bitmap, std::span<const TFixedPoint> points, TColor32 color, bool closed);

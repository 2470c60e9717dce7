#pragma once
// Flips, quarter turns and the fixed-point bilinear pixel reads of the bitmap library.

#include "platform/gfx/Bitmap32.h"

/** Mirrors the bitmap in place left to right / top to bottom; raises its change. */
void FlipHorz(TBitmap32& bitmap);
void FlipVert(TBitmap32& bitmap);
/** Turns the bitmap in place clockwise by 90, 180 or 270 degrees (90 and 270 swap width and
 *  height); raises its change. The drawing properties stay. */
void Rotate90(TBitmap32& bitmap);
void Rotate180(TBitmap32& bitmap);
void Rotate270(TBitmap32& bitmap);

/** Bilinear read at (x / 256, y / 256): positions carry 8 fractional bits, the weights are the
 *  8-bit fractions (each channel (c0 * (256 - f) + c1 * f + 128) >> 8, across then down), so an
 *  integral position reads the pixel exactly. Neighbours past the last column or row repeat the
 *  edge; the whole-pixel part must lie inside the bitmap. */
TColor32 GET_T256(const TBitmap32& bitmap, int x, int y);
/** The edge-safe form: any of the four neighbours outside the bitmap reads as its outer colour;
 *  a position wholly outside answers the outer colour. */
TColor32 GET_TS256(const TBitmap32& bitmap, int x, int y);
/** The 8-bit-weight mix of two colours per channel: (a * (256 - w) + b * w + 128) >> 8.
 *  Inline: the transformed-bitmap samplers call it three times per pixel. */
inline TColor32 Lerp256(TColor32 a, TColor32 b, int w)
{
    if (w <= 0)
        return a;
    if (w >= 256)
        return b;
    const uint32_t iw = uint32_t(256 - w);
    const uint32_t uw = uint32_t(w);
    // Two channels at a time: 0x00FF00FF lanes keep each product below 2^16.
    const uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * uw + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * uw + 0x00800080u) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

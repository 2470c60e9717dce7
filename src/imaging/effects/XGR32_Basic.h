#pragma once
// Pixel arithmetic on 32-bit ARGB bitmaps: a 256-entry table through the colour channels, the
// tables of contrast, brightness and gamma built from it, and black-and-white error diffusion.
// Every operation works on 8-bit red, green and blue; alpha stays as it is.

#include "platform/gfx/Bitmap32.h"

#include <array>
#include <cstdint>

/** Entry i is the new value of a channel whose value is i. */
using TLookupTable = std::array<uint8_t, 256>;

/** Dest gets Source's size; each Dest pixel is the Source pixel with red, green and blue
 *  replaced through the table and its alpha unchanged; Dest signals its change. Dest's drawing
 *  properties stay; Source is only read (Dest may be Source itself, which filters in place). */
void ApplyLookupTable(TBitmap32& Dest, const TBitmap32& Source, const TLookupTable& Table);

/** The three tables. For i = 0..255, t = i / 255 held as a float; the expression of the amount
 *  and t is evaluated in double and held as a float v; the entry is v x 255 in double, rounded
 *  to the nearest integer (halves to the even neighbour) and clamped to 0..255 (a NaN gives 0).
 *  Contrast: v = (Amount + 1) x (t - 0.5) + 0.5; -1 maps every entry to 128, 0 is the identity. */
TLookupTable ContrastTable(double Amount);
/** v = t + Amount; 0 is the identity, 1 gives 255 everywhere, -1 gives 0. */
TLookupTable BrightnessTable(double Amount);
/** Gamma clamped to 0..5 (a NaN counts as 1); v = t to the power Gamma, 0 to the power 0 being
 *  1: Gamma 0 gives 255 everywhere, 1 is the identity. */
TLookupTable GammaTable(double Gamma);

/** Puts the table through the bitmap in place. The bitmap ends with draw mode blend and the
 *  other drawing properties of a new bitmap (combine mode blend, master alpha 255, outer colour
 *  0, wrap mode clamp, stretch filter nearest), as a full assignment from a fresh temporary
 *  whose draw mode is blend leaves it; it signals its change once. An empty bitmap keeps its
 *  drawing properties too. */
void ApplyAdjustmentTable(TBitmap32& Bitmap, const TLookupTable& Table);

void ApplyContrast(TBitmap32& Bitmap, double Amount);
void ApplyBrightness(TBitmap32& Bitmap, double Amount);
void ApplyGammaCurve(TBitmap32& Bitmap, double Gamma);

/** The shares of the black-and-white dither's error e (-255..255): round (k x e / 8) for
 *  k = 1, 3, 5 and 7, halves to the even neighbour (eighths, not sixteenths: up to +-223). */
struct TDitherErrorTables {
    std::array<int16_t, 511> Eighth1{};
    std::array<int16_t, 511> Eighth3{};
    std::array<int16_t, 511> Eighth5{};
    std::array<int16_t, 511> Eighth7{};
};
TDitherErrorTables MakeDitherErrorTables();

/** Black-and-white error diffusion in place, rows from the top, row 0 from right to left and
 *  then alternately. Each pixel, with the corrections of earlier pixels, becomes white when its
 *  intensity (61 R + 174 G + 21 B) >> 8 is at least 128, else black; each channel's error goes
 *  7/8 to the next pixel in the direction of travel, 1/8 one step ahead on the row below, 5/8
 *  straight below and 3/8 one step behind, each sum clamped to 0..255. Alpha never changes.
 *  The pixels are visited in that order by definition, so this runs on one thread. Signals the
 *  change. */
void DitherBlackWhite(TBitmap32& Bitmap);

#pragma once
// The colour-model shifts of the effects unit: every pixel's colour moved by offsets in RGB, in
// the byte form of HSL or in CMYK, in place, alpha kept. The HSL byte conversion truncates (it
// is the program's own, not the colour pickers' model), so even a shift by nothing moves most
// colours a little; the RGB and CMYK shifts by nothing change no pixel.
//
// The row loops come as a scalar twin (the steps one by one, the reference) and one instance
// per instruction set written for the vectoriser; all give the same bytes, and the widest set
// the processor runs is picked once. Large pictures run in bands of rows on the drawing
// threads; every pixel depends on itself alone, so the bytes do not depend on the bands.

#include "platform/gfx/Bitmap32.h"

#include <cstdint>
#include <span>

/** Red + dR, green + dG, blue + dB, each clamped to 0..255. Signals the change. */
void AdjustRGBChannels(TBitmap32& Bitmap, int dR, int dG, int dB);
/** Through `RGBToHSLBytes`: hue + dH wrapping modulo 256, saturation + dS and lightness + dL
 *  clamped to 0..255, back through `HSLBytesToRGB`. Signals the change. */
void AdjustHSLChannels(TBitmap32& Bitmap, int dH, int dS, int dL);
/** Through C, M, Y (less their common part K) and K, each shifted and clamped to 0..255, back
 *  to red = 255 - C' - K' (0 when that is not positive), and so on. Signals the change. */
void AdjustCMYKChannels(TBitmap32& Bitmap, int dC, int dM, int dY, int dK);

/** The byte HSL of a colour in integer steps (divisions truncate): L = (max + min) div 2; a
 *  negative hue has 510 added before it is taken modulo 256, so the reds just below pure red
 *  land at 212..253 rather than 255. Alpha is not read. */
void RGBToHSLBytes(TColor32 Colour, uint8_t& H, uint8_t& S, uint8_t& L);
/** The colour of byte H, S and L (each 0..255), with alpha 0. An H above 255 is read as the
 *  last sector of the hue circle. */
TColor32 HSLBytesToRGB(int H, int S, int L);

/** The row loops of one instruction set. Offsets are in range: RGB and CMYK ones -255..255
 *  (clamping a channel by a larger offset gives the same), the hue shift 0..255 (its value
 *  modulo 256), the saturation and lightness shifts -255..255. */
struct TColorShiftKernels {
    const char* Name;
    void (*RGB)(TColor32* Row, int Count, int dR, int dG, int dB);
    void (*HSL)(TColor32* Row, int Count, int dH, int dS, int dL);
    void (*CMYK)(TColor32* Row, int Count, int dC, int dM, int dY, int dK);
};

/** Every set this processor runs: the scalar twin first, the widest last. */
std::span<const TColorShiftKernels> SupportedColorShiftKernels();
/** The set the shifts run: the widest, unless a test or a benchmark chose another. */
const TColorShiftKernels& ActiveColorShiftKernels();
/** Chooses one of SupportedColorShiftKernels() by name; an unknown name picks the widest. */
void UseColorShiftKernels(const char* Name);

#pragma once
// Hue/saturation/lightness on adjustable integer ranges, and the byte routines that the HSL
// and HSV units share. Colour values are toolkit colours: red in bits 0-7, green 8-15, blue
// 16-23; the top byte is ignored.

#include "platform/core/Colors.h"

#include <cstdint>

/** Three bytes in the Windows RGBTRIPLE memory order: blue, green, red. */
struct TRGBTriple {
    uint8_t rgbtBlue = 0;
    uint8_t rgbtGreen = 0;
    uint8_t rgbtRed = 0;
    friend bool operator==(const TRGBTriple&, const TRGBTriple&) = default;
};

/** The ranges of the HSL routines. A saturation/luminance square switches them to 360, 255,
 *  255 for the rest of the run (its constructor does); nothing sets them back. */
inline int MaxHue = 239;
inline int MaxSat = 240;
inline int MaxLum = 240;

/** True HSL of a colour value, each scaled to its range and rounded (halves to even). */
void RGBToHSLRange(TColor RGB, int& H, int& S, int& L);
int GetHValue(TColor RGB);
int GetSValue(TColor RGB);
int GetLValue(TColor RGB);

/** The hexcone formula with L in the role of value (with 360/255/255 exactly HSV to RGB);
 *  H, S, L are clamped into their ranges first. */
TRGBTriple HSLRangeToRGBTriple(int H, int S, int L);
/** The same as packed RGB: red in bits 16-23, green 8-15, blue 0-7, top byte 0. */
uint32_t HSLRangeToRGB32(int H, int S, int L);

// --- byte routines ---------------------------------------------------------------------

TRGBTriple RGBtoRGBTriple(uint8_t R, uint8_t G, uint8_t B);
/** Packed RGB with a top byte of 0. */
uint32_t RGBtoRGBQuad(uint8_t R, uint8_t G, uint8_t B);
TColor RGBTripleToColor(const TRGBTriple& triple);
/** Swaps bytes 0 and 2 of a 24-bit value (colour value to packed RGB and back); the top byte
 *  becomes 0. */
uint32_t SwapRedBlue(uint32_t value);
int ClampInt(int value, int low, int high);
uint8_t MaxOfTriple(const TRGBTriple& triple);
uint8_t MinOfTriple(const TRGBTriple& triple);

constexpr uint8_t ColorRed(TColor c) { return uint8_t(c); }
constexpr uint8_t ColorGreen(TColor c) { return uint8_t(c >> 8); }
constexpr uint8_t ColorBlue(TColor c) { return uint8_t(c >> 16); }

/** One hexcone sector: the components of (hue, sat, top) for a hue of 0..359 on a scale
 *  whose sectors are 60 wide, top being the largest component and topRange the saturation's
 *  full scale. Integer steps as the pickers draw with them. */
TRGBTriple HexconeToTriple(int hue, int sat, int top, int topRange);

#pragma once
// Hue/saturation/value: hue in degrees, saturation and value 0..255.

#include "imaging/colour/xHSL_RGBHSLUtils.h"

/** Integer form: H 0..359, S and V 0..255 (MulDiv rounding). */
void RGBTripleToHSV(const TRGBTriple& triple, int& H, int& S, int& V);
/** Floating-point form used by the pickers and the hint: H 0..360 (360 when the hue rounds up
 *  to it), S and V 0..255. */
void RGBToHSV(int R, int G, int B, int& H, int& S, int& V);
int GetHSVHue(TColor c);
int GetHSVSat(TColor c);
int GetHSVValue(TColor c);

/** A hue above 360 loses 360 once, one below 0 gains 360 once; 360 is red again; a hue still
 *  outside 0..359 after that gives black. */
TRGBTriple HSVToRGBTriple(int H, int S, int V);
/** Packed RGB (red in bits 16-23, top byte 0). */
uint32_t HSVToRGB32(int H, int S, int V);
TColor HSVToColor(int H, int S, int V);

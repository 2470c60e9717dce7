#pragma once
// The adjustment of the contrast dialog: contrast, then brightness, then gamma.

#include "platform/gfx/Bitmap32.h"

/** ApplyContrast (Contrast), ApplyBrightness (Brightness) and ApplyGammaCurve (Gamma) in this
 *  order, done as one pass of the three tables composed: each is a table through the colour
 *  channels, so the composed table gives the same bytes, and the bitmap ends with the same
 *  drawing properties (draw mode blend). Signals one change; an empty bitmap stays as it is. */
void ApplyContrastChain(TBitmap32& Bitmap, double Contrast, double Brightness, double Gamma);

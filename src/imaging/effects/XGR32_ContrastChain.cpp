/*
 * Composes the contrast dialog's three byte tables into one table and applies it to the bitmap in
 * one pass.
 */
#include "imaging/effects/XGR32_ContrastChain.h"

#include "imaging/effects/XGR32_Basic.h"

void ApplyContrastChain(TBitmap32& Bitmap, double Contrast, double Brightness, double Gamma)
{
    const TLookupTable contrast = ContrastTable(Contrast);
    const TLookupTable brightness = BrightnessTable(Brightness);
    const TLookupTable gamma = GammaTable(Gamma);
    TLookupTable chain;
    // Order matters: a byte i goes through contrast first, then brightness, then gamma, matching
    // the separate calls.
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i] = gamma[brightness[contrast[i]]];
    ApplyAdjustmentTable(Bitmap, chain);
}

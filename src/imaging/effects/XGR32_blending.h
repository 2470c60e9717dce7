#pragma once
// Two bitmaps combined pixel by pixel with one of eight blend modes chosen by name.

#include "platform/gfx/Bitmap32.h"

#include <QString>
#include <array>

/** The mode names, matched without regard to letter case ("Difference" as written). */
inline constexpr std::array<const char*, 8> BlendModeNames{"additive", "subtract", "multiply", "divide",
                                                           "darkest",  "lightest", "average",  "Difference"};

/** Combines Source into Dest. Dest's master alpha becomes 255 and its draw mode blend; then, for
 *  every pixel (x, y) of Source, with F Dest's pixel and K Source's, when Mode names one of the
 *  eight modes Dest's pixel becomes, per channel c (alpha always 255):
 *  - "additive": min(F.c + K.c, 255);
 *  - "subtract": max(F.c + K.c - 256, 0) (256, not 255: 200 and 100 give 44);
 *  - "multiply": (F.c x K.c) >> 8 (255 and 255 give 254);
 *  - "divide": 0 when F.c is 0, else min(255, K.c x 255 / F.c rounded, halves to even);
 *  - "darkest": min; "lightest": max; "average": (F.c + K.c) >> 1;
 *  - "Difference": |K.c - F.c|.
 *  Any other name changes no pixel. The two bitmaps have the same size in every use; where they
 *  differ only the pixels both hold are combined. Dest signals its change. */
void BlendBitmaps(const TBitmap32& Source, TBitmap32& Dest, const QString& Mode);

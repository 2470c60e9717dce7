#pragma once
// PNG through libpng: 8-bit RGBA, not premultiplied.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Decodes any PNG (palette, grey, 16-bit, interlaced, tRNS) as 32-bit ARGB; raises
 *  "PNG image is not valid". Fuzz entry point. */
void DecodePng(const QByteArray& bytes, TBitmap32& bitmap);
/** A colour-type-6 (RGBA, 8 bits) PNG of the bitmap. */
QByteArray EncodePng(const TBitmap32& bitmap);

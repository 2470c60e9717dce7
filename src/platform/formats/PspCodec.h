#pragma once
// Paint Shop Pro images (.psp), read by hand.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** The visible 24-bit raster layers of files of major version 3 and later, each placed at
 *  its rectangle with its transparency mask and opacity and blended bottom to top;
 *  channel data uncompressed, RLE or LZ77 (zlib). Raises "PSP image is not valid".
 *  Fuzz entry point. */
void DecodePsp(const QByteArray& bytes, TBitmap32& bitmap);

#pragma once
// TIFF through libtiff: the first directory, any photometric and compression libtiff reads.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Decodes the first image as 32-bit ARGB with unassociated alpha; raises
 *  "TIFF image is not valid". Fuzz entry point. */
void DecodeTiff(const QByteArray& bytes, TBitmap32& bitmap);
/** An uncompressed RGBA TIFF (unassociated alpha), used by the tests for fixtures. */
QByteArray EncodeTiff(const TBitmap32& bitmap);

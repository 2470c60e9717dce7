#pragma once
// Truevision Targa, by hand: no Debian library reads or writes it.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Colour-mapped, true-colour and grey images (types 1, 2, 3 and their RLE forms 9, 10, 11)
 *  of 8, 15, 16, 24 and 32 bits, any origin; raises "Targa image is not valid". Fuzz entry point. */
void DecodeTga(const QByteArray& bytes, TBitmap32& bitmap);
/** An uncompressed 32-bit true-colour image (type 2), top-left origin, 8 alpha bits. */
QByteArray EncodeTga(const TBitmap32& bitmap);

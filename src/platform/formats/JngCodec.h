#pragma once
// JNG, by hand on the JPEG and PNG codecs: a JPEG colour image with a PNG-coded alpha.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Grey or colour, with alpha as PNG-compressed samples (IDAT) or as a JPEG (JDAA), or none;
 *  raises "JNG image is not valid". Fuzz entry point. */
void DecodeJng(const QByteArray& bytes, TBitmap32& bitmap);
/** JHDR (colour with 8-bit alpha), JDAT (baseline JPEG), IDAT (alpha, zlib, filter 0), IEND. */
QByteArray EncodeJng(const TBitmap32& bitmap, int quality = 90);

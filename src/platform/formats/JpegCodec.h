#pragma once
// JPEG through libjpeg (62 API): baseline and progressive, grey, YCbCr, CMYK and YCCK.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Decodes as opaque 32-bit ARGB; raises "JPEG image is not valid". Fuzz entry point. */
void DecodeJpeg(const QByteArray& bytes, TBitmap32& bitmap);
/** Baseline YCbCr JPEG of the colour channels (alpha is dropped); quality 1..100. */
QByteArray EncodeJpeg(const TBitmap32& bitmap, int quality = 90);
/** Greyscale JPEG of one byte per pixel (the alpha channel of a JNG). */
QByteArray EncodeJpegGrey(const uint8_t* grey, int width, int height, int quality = 90);

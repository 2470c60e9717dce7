#pragma once
// JPEG 2000 through OpenJPEG: JP2 files and bare J2K code streams.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Decodes grey, grey + alpha, RGB, RGBA (and sYCC) at any precision, scaled to 8 bits;
 *  raises "JPEG 2000 image is not valid". Fuzz entry point. */
void DecodeJpeg2000(const QByteArray& bytes, TBitmap32& bitmap);
/** A lossless JP2 file of the bitmap's four channels (used by the tests for fixtures). */
QByteArray EncodeJpeg2000(const TBitmap32& bitmap);

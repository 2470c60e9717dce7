#pragma once
// Dr. Halo cut files (.cut), read by hand.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** 8-bit RLE images. Their palette lives in a separate .pal file of the painting program;
 *  the indices are shown as a grey ramp. Raises "Dr. Halo image is not valid". Fuzz entry point. */
void DecodeHaloCut(const QByteArray& bytes, TBitmap32& bitmap);

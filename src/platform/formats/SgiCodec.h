#pragma once
// SGI images (.sgi, .rgb, .rgba, .bw), read by hand.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Verbatim and RLE, 8 or 16 bits per channel, 1 to 4 channels (grey, grey + alpha, RGB,
 *  RGBA); raises "SGI image is not valid". Fuzz entry point. */
void DecodeSgi(const QByteArray& bytes, TBitmap32& bitmap);

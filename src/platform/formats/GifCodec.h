#pragma once
// GIF through giflib: the first image of a file, and single-image GIF89a files.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** The first image, placed on its logical screen (transparent where it does not cover it);
 *  its transparent index reads as $00000000. Raises "GIF image is not valid". Fuzz entry point. */
void DecodeGif(const QByteArray& bytes, TBitmap32& bitmap);
/** A GIF89a of at most 256 colours: exact when the opaque pixels hold at most 255 colours,
 *  quantised otherwise; pixels with alpha below 128 become the transparent index. */
QByteArray EncodeGif(const TBitmap32& bitmap);

#pragma once
// DirectDraw Surface, by hand: the top surface of uncompressed (bit-mask) and DXT1/3/5 files.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Raises "DDS image is not valid". Fuzz entry point. */
void DecodeDds(const QByteArray& bytes, TBitmap32& bitmap);
/** An uncompressed A8R8G8B8 surface without mipmaps. */
QByteArray EncodeDds(const TBitmap32& bitmap);

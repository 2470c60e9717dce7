#pragma once
// Photoshop images, read by hand: the merged (composite) image at the end of the file.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Bitmap, grey, indexed, RGB and CMYK modes, 1/8/16 bits, raw or PackBits; the fourth
 *  channel of RGB and the second of grey are alpha. Raises "Photoshop image is not valid".
 *  Fuzz entry point. */
void DecodePsd(const QByteArray& bytes, TBitmap32& bitmap);

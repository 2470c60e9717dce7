#pragma once
// ZSoft Paintbrush (PCX, also the Word 5.x screen captures), read by hand.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** 1-bit mono, 1-bit x 4 planes, 2- and 4-bit, 8-bit with the palette at the end, 24-bit
 *  (3 planes) and 32-bit (4 planes); raises "PCX image is not valid". Fuzz entry point. */
void DecodePcx(const QByteArray& bytes, TBitmap32& bitmap);

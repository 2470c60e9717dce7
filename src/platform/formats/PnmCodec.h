#pragma once
// The portable bit, grey and pixel maps (P1-P6) and the arbitrary map (P7), read by hand.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Raises "Portable map image is not valid". Fuzz entry point. */
void DecodePnm(const QByteArray& bytes, TBitmap32& bitmap);

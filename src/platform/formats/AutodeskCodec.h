#pragma once
// Autodesk Animator cels and pictures (.cel, .pic), read by hand.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** 8-bit uncompressed images with their 6-bit palette; raises "Autodesk image is not valid".
 *  Fuzz entry point. */
void DecodeAutodesk(const QByteArray& bytes, TBitmap32& bitmap);

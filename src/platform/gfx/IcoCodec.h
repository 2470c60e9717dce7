#pragma once
// The icon file codec (the toolkit's icon stream form): an icon directory of images, each a
// device-independent bitmap with its transparency mask, or a PNG stream.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** One image of the icon file: the directory's largest, of those the deepest. A bitmap image
 *  below 32 bits (or one whose alpha is 0 throughout) takes its transparency from the mask; a
 *  PNG image is read by the graphic class registered for "png". A directory without images
 *  reads as an empty bitmap. Raises "Icon image is not valid" for a damaged file, "Stream read
 *  error" for a truncated image and the bitmap reader's errors. */
void DecodeIco(const QByteArray& bytes, TBitmap32& bitmap);
/** One 32-bit image with alpha and the mask of its fully transparent pixels; an empty bitmap
 *  gives a directory without images. */
QByteArray EncodeIco(const TBitmap32& bitmap);

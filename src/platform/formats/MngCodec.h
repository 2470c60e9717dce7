#pragma once
// MNG, by hand on the PNG codec: the first image of a file, and single-image files.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** The first embedded PNG (or JNG) image; raises "MNG image is not valid". Fuzz entry point. */
void DecodeMng(const QByteArray& bytes, TBitmap32& bitmap);
/** MHDR, one RGBA PNG image (IHDR ... IEND) and MEND. */
QByteArray EncodeMng(const TBitmap32& bitmap);

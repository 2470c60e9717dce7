#pragma once
// Pictures for the image editors' tests: pixel comparison and picture files written through
// the export encoders.

#include "platform/gfx/Bitmap32.h"

#include <QString>
#include <ostream>

namespace DesignerTest {

/** Same size and the same four bytes in every pixel. */
bool SamePixels(const TBitmap32& a, const TBitmap32& b);

/** A w x h picture whose pixels differ in colour and alpha (alpha from 0 to 255 across it),
 *  tinted by seed so that pictures of different slots differ. */
void MakeAlphaPicture(TBitmap32& bitmap, int w, int h, uint8_t seed);

/** Writes bitmap to fileName in an export format (1 BMP ... 4 PNG ...); answers fileName. */
QString WritePictureFile(const TBitmap32& bitmap, const QString& fileName, int exportFormat);

} // namespace DesignerTest

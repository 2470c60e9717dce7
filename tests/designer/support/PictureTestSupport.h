#pragma once
// Pictures for the image editors' tests: test pictures and picture files written through the
// export encoders (the pixel comparison is common/PixelChecks.h).

#include "common/PixelChecks.h"
#include "platform/gfx/Bitmap32.h"

#include <QString>
#include <ostream>

namespace DesignerTest {

/** A w x h picture whose pixels differ in colour and alpha (alpha from 0 to 255 across it),
 *  tinted by seed so that pictures of different slots differ. */
void MakeAlphaPicture(TBitmap32& bitmap, int w, int h, uint8_t seed);

/** Writes bitmap to fileName in an export format (1 BMP ... 4 PNG ...); answers fileName. */
QString WritePictureFile(const TBitmap32& bitmap, const QString& fileName, int exportFormat);

} // namespace DesignerTest

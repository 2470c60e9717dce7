#pragma once
// Shared helpers of the document tests: hand-written bytes and small bitmaps (the hexadecimal
// bytes, joins and the pixel comparison are common/TestBytes.h and common/PixelChecks.h).

#include "common/PixelChecks.h"
#include "common/TestBytes.h"
#include "platform/gfx/Bitmap32.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>

class TPageObjectsList;

namespace DocumentTest {


/** A bitmap whose every pixel differs, alpha included: pixel (x, y) is seeded from seed. */
void FillPattern(TBitmap32& bitmap, int width, int height, uint32_t seed);

/** The bytes that a list writes (WriteItems). */
QByteArray WrittenItems(const TPageObjectsList& list);

} // namespace DocumentTest

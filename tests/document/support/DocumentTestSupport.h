#pragma once
// Shared helpers of the document tests: hand-written bytes, small bitmaps, temporary folders.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>

class TPageObjectsList;

namespace DocumentTest {

/** Bytes from a text of hexadecimal pairs; blanks are ignored ("02 00 06 04"). */
QByteArray Hex(const char* text);
/** The tag-6 form of a short text: 06, length, the characters. */
QByteArray ShortText(const char* text);
/** Concatenation. */
QByteArray Cat(std::initializer_list<QByteArray> parts);

/** A bitmap whose every pixel differs, alpha included: pixel (x, y) is seeded from seed. */
void FillPattern(TBitmap32& bitmap, int width, int height, uint32_t seed);
/** True when both bitmaps have the same size and the same pixels, alpha included. */
bool SamePixels(const TBitmap32& a, const TBitmap32& b);

/** The bytes that a list writes (WriteItems). */
QByteArray WrittenItems(const TPageObjectsList& list);

} // namespace DocumentTest

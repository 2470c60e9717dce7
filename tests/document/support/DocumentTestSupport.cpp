/*
 * Builds test inputs: a bitmap filled from a seeded pseudo-random sequence, and the bytes a
 * page-objects list writes into memory.
 */
#include "document/support/DocumentTestSupport.h"

#include "document/XSkinPage.h"
#include "platform/core/Streams.h"
#include "platform/core/ValueStream.h"

namespace DocumentTest {

void FillPattern(TBitmap32& bitmap, int width, int height, uint32_t seed)
{
    bitmap.SetSize(width, height);
    uint32_t v = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Linear congruential step modulo 2^32; the full 32-bit value, alpha included, becomes
            // the pixel.
            v = v * 1664525u + 1013904223u;
            bitmap.SetPixel(x, y, v);
        }
}

QByteArray WrittenItems(const TPageObjectsList& list)
{
    TMemoryStream stream;
    TWriter writer(stream);
    list.WriteItems(writer);
    return stream.Data();
}

} // namespace DocumentTest

#include "platform/formats/HaloCutCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

using namespace Qt::StringLiterals;

// Layout (little-endian): width (2), height (2), reserved (2); then per row a byte count (2)
// and runs: 0 ends the row, $80 | n repeats the next byte n times, n copies n bytes.
void DecodeHaloCut(const QByteArray& bytes, TBitmap32& bitmap)
{
    const QString format = u"Dr. Halo"_s;
    TByteReader in(bytes, format);
    const int width = in.U16LE(), height = in.U16LE();
    in.U16LE();
    TRawImage raw;
    // A run of 127 in two bytes.
    raw.Allocate(format, width, height, bytes.size(), 64, clBlack32);
    for (int y = 0; y < height; ++y) {
        const int64_t count = in.U16LE();
        const int64_t end = in.Position() + count;
        in.Need(count);
        TColor32* dst = raw.Row(y);
        int x = 0;
        while (in.Position() < end) {
            const uint8_t c = in.U8();
            if (c == 0)
                break;
            const int n = c & 0x7F;
            if (c & 0x80) {
                const uint8_t v = in.U8();
                for (int k = 0; k < n; ++k, ++x)
                    if (x < width) dst[x] = Gray32(v);
            } else {
                for (int k = 0; k < n; ++k, ++x) {
                    const uint8_t v = in.U8();
                    if (x < width) dst[x] = Gray32(v);
                }
            }
        }
        in.Seek(end);
    }
    raw.DeliverTo(bitmap);
}

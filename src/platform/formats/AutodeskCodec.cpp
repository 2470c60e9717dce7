#include "platform/formats/AutodeskCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

using namespace Qt::StringLiterals;

// Header (32 bytes, little-endian): 0 magic $9119, 2 width, 4 height, 6 x, 8 y, 10 depth (8),
// 11 compression (0), 12 data size (4), 16 reserved; then 256 x RGB palette entries of
// 0..63, then width * height bytes, top row first.
void DecodeAutodesk(const QByteArray& bytes, TBitmap32& bitmap)
{
    const QString format = u"Autodesk"_s;
    TByteReader in(bytes, format);
    if (in.U16LE() != 0x9119)
        in.Fail();
    const int width = in.U16LE(), height = in.U16LE();
    in.Skip(4);
    const int depth = in.U8(), compression = in.U8();
    if (depth != 8 || compression != 0)
        in.Fail();
    in.Seek(32);
    const uint8_t* pal = in.Take(768);
    in.Need(int64_t(width) * height);
    TRawImage raw;
    raw.Allocate(format, width, height, bytes.size(), 1);
    const auto six = [](uint8_t v) { return uint8_t((std::min<int>(v, 63) * 255 + 31) / 63); };
    const uint8_t* p = in.Take(int64_t(width) * height);
    for (size_t i = 0; i < raw.Pixels.size(); ++i)
        raw.Pixels[i] = Color32(six(pal[p[i] * 3]), six(pal[p[i] * 3 + 1]), six(pal[p[i] * 3 + 2]));
    raw.DeliverTo(bitmap);
}

/*
 * Reads uncompressed and RLE images that are colour-mapped, true-colour or grey, and writes
 * uncompressed 32-bit true-colour images. The decoder parses the 18-byte header, reads the colour
 * map into TColor32 entries, and decodes pixels in file order into TRawImage. It then flips rows
 * and columns according to the descriptor's origin bits. FromBits turns one stored pixel or map
 * entry of 8, 15, 16, 24 or 32 bits into a colour.
 */
#include "platform/formats/TgaCodec.h"

#include "platform/core/Streams.h"
#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"Targa"_s;
// An RLE packet of 128 pixels takes two bytes at 8 bits per pixel.
constexpr int64_t TgaPixelsPerByte = 64;

// Header layout (18 bytes, little-endian):
//  0 id length, 1 colour map type, 2 image type, 3 first map entry (2), 5 map length (2),
//  7 map entry bits, 8 x origin (2), 10 y origin (2), 12 width (2), 14 height (2),
//  16 bits per pixel, 17 descriptor (bits 0-3 alpha bits, bit 4 right-to-left, bit 5 top-down).
TColor32 FromBits(const uint8_t* p, int bits, int alphaBits)
{
    switch (bits) {
    case 8: return Gray32(p[0]);
    case 15:
    case 16: {
        // 15- and 16-bit values hold 5 bits each of red, green and blue. c5 widens a 5-bit value
        // to 8 bits by repeating its top bits, so 31 becomes 255 and 16 becomes 132. The top bit
        // is alpha only for 16 bits with alpha bits declared.
        const unsigned v = unsigned(p[0] | (p[1] << 8));
        const auto c5 = [](unsigned c) { return uint8_t((c << 3) | (c >> 2)); };
        const uint8_t a = (bits == 16 && alphaBits > 0) ? ((v & 0x8000) ? 255 : 0) : 255;
        return Color32(c5((v >> 10) & 31), c5((v >> 5) & 31), c5(v & 31), a);
    }
    // Colours are stored blue first.
    case 24: return Color32(p[2], p[1], p[0]);
    default: return Color32(p[2], p[1], p[0], alphaBits > 0 ? p[3] : 255);
    }
}

}

void DecodeTga(const QByteArray& bytes, TBitmap32& bitmap)
{
    TByteReader in(bytes, FormatName);
    const int idLength = in.U8();
    const int mapType = in.U8();
    const int imageType = in.U8();
    const int mapFirst = in.U16LE();
    const int mapLength = in.U16LE();
    const int mapBits = in.U8();
    // The x and y origins are not used.
    in.Skip(4);
    const int width = in.U16LE();
    const int height = in.U16LE();
    const int bits = in.U8();
    const int descriptor = in.U8();
    const int alphaBits = descriptor & 15;
    // Types 9 to 11 are RLE forms of 1 to 3; any other type fails the check below.
    const bool rle = imageType >= 9;
    const int baseType = rle ? imageType - 8 : imageType;
    if (mapType > 1 || (baseType != 1 && baseType != 2 && baseType != 3))
        in.Fail();
    in.Skip(idLength);

    std::vector<TColor32> palette;
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
            in.Fail();
        const int entryBytes = (mapBits + 7) / 8;
        for (int i = 0; i < mapLength; ++i)
            palette.push_back(FromBits(in.Take(entryBytes), mapBits, mapBits == 32 ? 8 : 0));
    }
    if (baseType == 1 && (mapType != 1 || (bits != 8 && bits != 16)))
        in.Fail();
    if (baseType == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        in.Fail();
    if (baseType == 3 && bits != 8)
        in.Fail();
    const int pixelBytes = (bits + 7) / 8;
    // Raw data can be checked for length up front; RLE data is checked only as it is read.
    if (!rle)
        in.Need(int64_t(width) * height * pixelBytes);

    TRawImage raw;
    raw.Allocate(FormatName, width, height, bytes.size(), rle ? TgaPixelsPerByte : 1);
    auto decodePixel = [&](const uint8_t* p) -> TColor32 {
        if (baseType != 1)
            return FromBits(p, bits, alphaBits);
        // Indexes are taken relative to the first map entry; values outside the map give black.
        const int index = (bits == 8 ? p[0] : (p[0] | (p[1] << 8))) - mapFirst;
        return index >= 0 && index < int(palette.size()) ? palette[size_t(index)] : clBlack32;
    };
    const size_t total = raw.Pixels.size();
    size_t i = 0;
    while (i < total) {
        if (!rle) {
            raw.Pixels[i++] = decodePixel(in.Take(pixelBytes));
            continue;
        }
        const int packet = in.U8();
        // The count is the low 7 bits plus 1 (1 to 128), cut to the pixels left. For example, 0x85
        // repeats one pixel 6 times.
        const size_t count = std::min<size_t>(size_t((packet & 0x7F) + 1), total - i);
        if (packet & 0x80) {
            const TColor32 c = decodePixel(in.Take(pixelBytes));
            for (size_t k = 0; k < count; ++k)
                raw.Pixels[i++] = c;
        } else {
            for (size_t k = 0; k < count; ++k)
                raw.Pixels[i++] = decodePixel(in.Take(pixelBytes));
        }
    }
    // Stored bottom-up unless bit 5; right-to-left with bit 4.
    const bool topDown = descriptor & 0x20;
    const bool rightToLeft = descriptor & 0x10;
    // Rows y and height - 1 - y trade places for the top half; the middle row of an odd height
    // stays put.
    if (!topDown)
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(raw.Row(y), raw.Row(y) + width, raw.Row(height - 1 - y));
    if (rightToLeft)
        for (int y = 0; y < height; ++y)
            std::reverse(raw.Row(y), raw.Row(y) + width);
    raw.DeliverTo(bitmap);
}

QByteArray EncodeTga(const TBitmap32& bitmap)
{
    // Width and height must fit the header's 16-bit fields.
    if (bitmap.Empty() || bitmap.Width() > 65535 || bitmap.Height() > 65535)
        throw EInvalidGraphic(u"Targa image could not be written"_s);
    QByteArray out;
    // ID length 0, map type 0, image type 2.
    out.append(char(0)).append(char(0)).append(char(2));
    out.append(5, '\0'); // no colour map
    LE::Append16(out, 0);
    LE::Append16(out, 0);
    LE::Append16(out, uint16_t(bitmap.Width()));
    LE::Append16(out, uint16_t(bitmap.Height()));
    // 0x28 sets the top-down bit and 8 alpha bits.
    out.append(char(32)).append(char(0x28)); // 8 alpha bits, top-left origin
    for (int y = 0; y < bitmap.Height(); ++y)
        for (const TColor32* p = bitmap.ScanLine(y); p != bitmap.ScanLine(y) + bitmap.Width(); ++p)
            LE::Append32(out, *p); // B, G, R, A
    return out;
}

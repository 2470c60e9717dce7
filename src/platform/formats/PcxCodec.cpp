#include "platform/formats/PcxCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"PCX"_s;
// One run byte pair expands to 63 bytes, each holding up to 8 pixels.
constexpr int64_t PcxPixelsPerByte = 260;
}

// Header (128 bytes, little-endian): 0 maker $0A, 1 version, 2 encoding (1 = RLE),
// 3 bits per pixel per plane, 4 xmin, 6 ymin, 8 xmax, 10 ymax, 12/14 dpi, 16 EGA palette
// (16 x RGB), 64 reserved, 65 planes, 66 bytes per plane line, 68 palette kind.
void DecodePcx(const QByteArray& bytes, TBitmap32& bitmap)
{
    TByteReader in(bytes, FormatName);
    if (in.U8() != 0x0A)
        in.Fail();
    in.U8();
    const int encoding = in.U8();
    const int bpp = in.U8();
    const int xmin = in.U16LE(), ymin = in.U16LE(), xmax = in.U16LE(), ymax = in.U16LE();
    in.Seek(16);
    const uint8_t* ega = in.Take(48);
    in.Seek(65);
    const int planes = in.U8();
    const int bytesPerLine = in.U16LE();
    const int width = xmax - xmin + 1, height = ymax - ymin + 1;
    const bool supported = (bpp == 1 && (planes == 1 || planes == 4)) || ((bpp == 2 || bpp == 4) && planes == 1)
        || (bpp == 8 && (planes == 1 || planes == 3 || planes == 4));
    if (!supported || encoding > 1 || width < 1 || height < 1 || bytesPerLine * 8 < width * bpp)
        in.Fail();

    TColor32 palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = i < 16 ? Color32(ega[i * 3], ega[i * 3 + 1], ega[i * 3 + 2]) : clBlack32;
    if (bpp == 1 && planes == 1) {
        palette[0] = clBlack32;
        palette[1] = clWhite32;
    }
    if (bpp == 8 && planes == 1) {
        // The 256-colour palette: $0C and 768 bytes at the end of the file.
        if (bytes.size() < 128 + 769 || uint8_t(bytes[bytes.size() - 769]) != 0x0C)
            in.Fail();
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + bytes.size() - 768;
        for (int i = 0; i < 256; ++i)
            palette[i] = Color32(p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
    }

    TRawImage raw;
    raw.Allocate(FormatName, width, height, bytes.size(), encoding ? PcxPixelsPerByte : 1);
    in.Seek(128);
    const size_t lineBytes = size_t(planes) * size_t(bytesPerLine);
    std::vector<uint8_t> line(lineBytes);
    for (int y = 0; y < height; ++y) {
        // Runs may cross plane (and line) boundaries; the counter carries over within the line.
        size_t n = 0;
        while (n < lineBytes) {
            uint8_t c = in.U8();
            size_t count = 1;
            if (encoding && (c & 0xC0) == 0xC0) {
                count = c & 0x3F;
                c = in.U8();
            }
            for (size_t k = 0; k < count && n < lineBytes; ++k)
                line[n++] = c;
        }
        TColor32* dst = raw.Row(y);
        for (int x = 0; x < width; ++x) {
            if (bpp == 8 && planes >= 3) {
                const uint8_t a = planes == 4 ? line[size_t(3 * bytesPerLine + x)] : 255;
                dst[x] = Color32(line[size_t(x)], line[size_t(bytesPerLine + x)], line[size_t(2 * bytesPerLine + x)], a);
            } else if (bpp == 8) {
                dst[x] = palette[line[size_t(x)]];
            } else if (bpp == 1 && planes == 4) {
                int index = 0;
                for (int p = 0; p < 4; ++p)
                    index |= ((line[size_t(p * bytesPerLine + x / 8)] >> (7 - x % 8)) & 1) << p;
                dst[x] = palette[index];
            } else {
                const int perByte = 8 / bpp;
                const int shift = (perByte - 1 - x % perByte) * bpp;
                dst[x] = palette[(line[size_t(x / perByte)] >> shift) & ((1 << bpp) - 1)];
            }
        }
    }
    raw.DeliverTo(bitmap);
}

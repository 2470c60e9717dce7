/*
 * Decodes a Windows bitmap file held in memory into a top-down image of four bytes per pixel
 * (blue, green, red, alpha). DecodeBrixelBmp checks the file and info headers, gathers channel
 * masks for 16- and 32-bit pixels, reads the palette at 8 bits and fewer, and then converts each
 * row. Every check throws Exception through Fail before any pixel is read. TChannel turns a mask
 * into a 0..255 value for the masked formats.
 */
#include "brixel/BrixelBmp.h"

#include "brixel/KvnFormat.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;
constexpr int FileHeaderSize = 14;

[[noreturn]] void Fail(const QString& why) { throw Exception(why); }

/** One colour channel of a 16- or 32-bit pixel, scaled to 0..255 with rounding. */
class TChannel {
public:
    // The shift is the mask's trailing zero count and the maximum is the mask moved down by it.
    // For 0x7C00 that is shift 10 and maximum 31, so a field of 16 gives (4080 + 15) / 31 = 132. A
    // zero mask returns the absent value and never divides.
    explicit TChannel(uint32_t mask)
        : FMask(mask), FShift(mask ? std::countr_zero(mask) : 0), FMax(mask ? mask >> FShift : 0) {}
    uint8_t Get(uint32_t pixel, uint8_t absent) const
    {
        if (!FMask)
            return absent;
        const uint32_t v = (pixel & FMask) >> FShift;
        return uint8_t((uint64_t(v) * 255 + FMax / 2) / FMax);
    }

private:
    uint32_t FMask;
    int FShift;
    uint32_t FMax;
};

bool KnownInfoHeader(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }
}

TBrixelBmpImage DecodeBrixelBmp(const QByteArray& file)
{
    const auto* p = reinterpret_cast<const uint8_t*>(file.constData());
    const int64_t size = file.size();
    // Eighteen bytes are needed to read the info header's size at offset 14.
    if (size < FileHeaderSize + 4 || p[0] != 'B' || p[1] != 'M')
        Fail(QStringLiteral("not a Windows bitmap file"));
    const uint32_t dataOffset = LE::U32(p + 10);
    const uint32_t infoSize = LE::U32(p + 14);
    if (!KnownInfoHeader(infoSize))
        Fail(QStringLiteral("unsupported bitmap information header of %1 bytes").arg(infoSize));
    // The whole info header must lie inside the file before any of its fields are read.
    if (FileHeaderSize + int64_t(infoSize) > size)
        Fail(QStringLiteral("the bitmap file is truncated"));
    const uint8_t* info = p + FileHeaderSize;
    const int32_t width = int32_t(LE::U32(info + 4));
    const int32_t rawHeight = int32_t(LE::U32(info + 8));
    const uint16_t bits = LE::U16(info + 14);
    const uint32_t compression = LE::U32(info + 16);
    const uint32_t coloursUsed = LE::U32(info + 32);
    const bool topDown = rawHeight < 0;
    // A negative height marks rows stored top-down. It is widened to 64 bits so that the most
    // negative int32 still negates.
    const int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
    if (width < 1 || height < 1 || width > KvnMaxBitmapSide || height > KvnMaxBitmapSide
        || int64_t(width) * height * 4 > KvnMaxBitmapBytes)
        Fail(QStringLiteral("unsupported bitmap size %1 x %2").arg(width).arg(height));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Fail(QStringLiteral("unsupported bitmap of %1 bits per pixel").arg(bits));
    const bool fields = compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
    if (!(compression == BI_RGB || (fields && (bits == 16 || bits == 32))))
        Fail(QStringLiteral("unsupported bitmap compression %1 at %2 bits per pixel").arg(compression).arg(bits));

    // Masks: those the header holds (none in 40 bytes, red, green and blue in 52, all four in
    // 56 and longer) come from it, the rest right behind it and before the pixel data.
    uint32_t masks[4] = {0, 0, 0, 0};
    int64_t tableStart = FileHeaderSize + int64_t(infoSize);
    if (fields) {
        const int count = compression == BI_ALPHABITFIELDS ? 4 : 3;
        // A 40-byte header holds no masks, a 52-byte one holds three, and the longer sizes hold
        // four.
        const int inHeader = infoSize == 40 ? 0 : (infoSize == 52 ? 3 : 4);
        for (int i = 0; i < std::min(count, inHeader); ++i)
            masks[i] = LE::U32(info + 40 + 4 * i);
        if (count > inHeader) {
            const int64_t tableEnd = tableStart + 4 * (count - inHeader);
            // A mask table after the header must end both inside the file and no later than the
            // pixel data.
            if (tableEnd > size || tableEnd > dataOffset)
                Fail(QStringLiteral("the bitmap file is truncated"));
            for (int i = inHeader; i < count; ++i)
                masks[i] = LE::U32(p + tableStart + 4 * (i - inHeader));
            tableStart = tableEnd;
        }
        // Headers of 56 bytes or more supply the alpha mask even under BI_BITFIELDS, which lists
        // only three.
        if (infoSize >= 56)
            masks[3] = LE::U32(info + 52);
    } else if (bits == 16) {
        // Without bitfields, 16 bits read as 5-5-5 with no alpha, so alpha comes out as 255, and
        // 32 bits read with alpha in the top byte.
        masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else if (bits == 32) {
        masks[0] = 0x00FF0000; masks[1] = 0x0000FF00; masks[2] = 0x000000FF; masks[3] = 0xFF000000;
    }

    // Palette entries are B, G, R, reserved; an index beyond the palette reads as black.
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        // A count of zero, or one above 2^bits, means the full palette.
        const uint32_t entries = coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
        if (tableStart + int64_t(entries) * 4 > size)
            Fail(QStringLiteral("the bitmap file is truncated"));
        // The palette always has 2^bits entries, so every 1-, 4- or 8-bit index stays in range.
        palette.assign(most, 0xFF000000u);
        for (uint32_t i = 0; i < entries; ++i)
            palette[i] = 0xFF000000u | (LE::U32(p + tableStart + 4 * i) & 0xFFFFFF);
    }

    // Rows are padded to four bytes: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12.
    const int64_t stride = (int64_t(width) * bits + 31) / 32 * 4;
    // The pixel data may not start inside the headers, and every row must fit in the file.
    if (dataOffset < FileHeaderSize + infoSize || int64_t(dataOffset) + stride * height > size)
        Fail(QStringLiteral("the bitmap file is truncated"));

    TBrixelBmpImage image;
    image.Width = width;
    image.Height = int32_t(height);
    image.SourceBits = bits;
    image.Pixels.resize(qsizetype(int64_t(width) * height * 4));
    auto* out = reinterpret_cast<uint8_t*>(image.Pixels.data());
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    for (int64_t y = 0; y < height; ++y) {
        // Bottom-up files store the last row first, while y counts output rows from the top.
        const uint8_t* row = p + dataOffset + stride * (topDown ? y : height - 1 - y);
        uint8_t* dst = out + y * width * 4;
        for (int32_t x = 0; x < width; ++x, dst += 4) {
            uint32_t bgra = 0;
            switch (bits) {
            // In 1-bit rows the most significant bit comes first; in 4-bit rows the high nibble
            // comes first.
            case 1: bgra = palette[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: bgra = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; break;
            case 8: bgra = palette[row[x]]; break;
            case 24:
                bgra = 0xFF000000u | row[3 * x] | (uint32_t(row[3 * x + 1]) << 8) | (uint32_t(row[3 * x + 2]) << 16);
                break;
            default: {
                // A missing colour mask gives 0 and a missing alpha mask gives opaque.
                const uint32_t px = bits == 16 ? LE::U16(row + 2 * x) : LE::U32(row + 4 * x);
                bgra = blue.Get(px, 0) | (uint32_t(green.Get(px, 0)) << 8) | (uint32_t(red.Get(px, 0)) << 16)
                       | (uint32_t(alpha.Get(px, 255)) << 24);
            }
            }
            LE::Put32(dst, bgra);
        }
    }
    return image;
}

// The compiler's bitmap reader on hand-made files of every pixel format the designer writes.
#include "brixel/BrixelBmp.h"

#include "brixel/support/ExpectRefused.h"
#include "common/TailBuffers.h"
#include "common/TestBytes.h"
#include "common/Fixtures.h"
#include "platform/core/Streams.h"
#include "platform/gfx/BmpCodec.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/** File header + information header of infoSize bytes (fields at their offsets, the rest zero,
 *  extra written from offset 40), then tables (masks, palette) and the pixel rows. */
QByteArray Bmp(uint32_t infoSize, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
               uint32_t coloursUsed, const QByteArray& tables, const QByteArray& pixels, const QByteArray& extra = {})
{
    QByteArray info(int(std::max<uint32_t>(infoSize, 40)), '\0');
    auto* p = reinterpret_cast<uint8_t*>(info.data());
    LE::Put32(p, infoSize);
    LE::Put32(p + 4, uint32_t(width));
    LE::Put32(p + 8, uint32_t(height));
    LE::Put16(p + 12, 1);
    LE::Put16(p + 14, bits);
    LE::Put32(p + 16, compression);
    LE::Put32(p + 32, coloursUsed);
    if (!extra.isEmpty())
        info.replace(40, extra.size(), extra);
    info.truncate(int(infoSize)); // a short header keeps only its first bytes
    const uint32_t offset = 14 + infoSize + uint32_t(tables.size());
    QByteArray file("BM");
    LE::Append32(file, offset + uint32_t(pixels.size()));
    LE::Append32(file, 0);
    LE::Append32(file, offset);
    return file + info + tables + pixels;
}

struct TBmpCase {
    const char* Name;
    QByteArray File;
    int Width, Height, Bits;
    const char* Pixels; // expected B, G, R, A bytes in hexadecimal, rows top first
};

TEST(BrixelBmp, EveryPixelFormatDecodesToTopFirstBgra)
{
    QByteArray palette256(256 * 4, '\0');
    palette256.replace(5 * 4, 4, Hex("11223300"));
    palette256.replace(255 * 4, 4, Hex("AABBCC00"));
    const TBmpCase cases[] = {
        // Rows bottom-up; the bottom row 1 0 1 is A0, the top row 0 1 1 is 60.
        {"1 bit", Bmp(40, 3, 2, 1, 0, 2, Hex("102030FF" "A0B0C0FF"), Hex("A0000000" "60000000")), 3, 2, 1,
         "102030FF" "A0B0C0FF" "A0B0C0FF" "A0B0C0FF" "102030FF" "A0B0C0FF"},
        {"4 bit, 3 colours used", Bmp(40, 3, 1, 4, 0, 3, Hex("01020300" "04050600" "07080900"), Hex("01200000")),
         3, 1, 4, "010203FF" "040506FF" "070809FF"},
        {"8 bit, full palette", Bmp(40, 2, 1, 8, 0, 0, palette256, Hex("05FF0000")), 2, 1, 8, "112233FF" "AABBCCFF"},
        {"8 bit, index beyond the palette is black", Bmp(40, 2, 1, 8, 0, 2, Hex("01020300" "04050600"), Hex("01070000")),
         2, 1, 8, "040506FF" "000000FF"},
        // 5-5-5: 7C00 is full red; 4210 is 16 of 31 in each channel, 16 * 255 / 31 = 131.6 -> 132.
        {"15 bit as 16 bit BI_RGB", Bmp(40, 2, 1, 16, 0, 0, {}, Hex("007C1042")), 2, 1, 16, "0000FFFF" "848484FF"},
        // 5-6-5 bit fields behind the header: 07E0 is full green; 0821 is 1/31, 1/63, 1/31 -> 8, 4, 8.
        {"16 bit 5-6-5", Bmp(40, 2, 1, 16, 3, 0, Hex("00F80000" "E0070000" "1F000000"), Hex("E0072108")), 2, 1, 16,
         "00FF00FF" "080408FF"},
        {"24 bit with row padding", Bmp(40, 1, 2, 24, 0, 0, {}, Hex("01020300" "04050600")), 1, 2, 24,
         "040506FF" "010203FF"},
        {"32 bit keeps the fourth byte as alpha, top-down", Bmp(40, 2, -1, 32, 0, 0, {}, Hex("01020300" "0A0B0C80")),
         2, 1, 32, "01020300" "0A0B0C80"},
        {"32 bit fields without alpha are opaque", Bmp(40, 1, 1, 32, 3, 0, Hex("0000FF00" "00FF0000" "FF000000"),
                                                        Hex("01020300")),
         1, 1, 32, "010203FF"},
        // Version 5 header with its masks inside: bytes R, G, B, A.
        {"32 bit V5 bit fields", Bmp(124, 1, 1, 32, 3, 0, {}, Hex("11223344"), Hex("FF000000" "00FF0000" "0000FF00" "000000FF")),
         1, 1, 32, "33221144"},
        // A 52-byte header holds red, green and blue; the alpha mask of compression 6 follows it.
        {"32 bit alpha bit fields behind a 52-byte header",
         Bmp(52, 1, 1, 32, 6, 0, Hex("000000FF"), Hex("11223344"), Hex("FF000000" "00FF0000" "0000FF00")), 1, 1, 32,
         "33221144"},
    };
    for (const TBmpCase& c : cases) {
        const TBrixelBmpImage image = DecodeBrixelBmp(c.File);
        EXPECT_EQ(image.Width, c.Width) << c.Name;
        EXPECT_EQ(image.Height, c.Height) << c.Name;
        EXPECT_EQ(image.SourceBits, c.Bits) << c.Name;
        EXPECT_EQ(image.Pixels.toHex().toUpper().toStdString(), std::string(c.Pixels)) << c.Name;
    }
}

TEST(BrixelBmp, ReadsEveryPixelFormatTheDesignersBuildWrites)
{
    // Colours whose channels are 0 or 255 survive every format unchanged (1 bit: black and white only).
    const TColor32 corners[] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                0xFFFFFF00u, 0xFFFF00FFu, 0xFF00FFFFu};
    const struct {
        TPixelFormat Format;
        int Bits;
        int Colours;
    } formats[] = {{TPixelFormat::pf1bit, 1, 2},   {TPixelFormat::pf4bit, 4, 8},   {TPixelFormat::pf8bit, 8, 8},
                   {TPixelFormat::pf15bit, 16, 8}, {TPixelFormat::pf16bit, 16, 8}, {TPixelFormat::pf24bit, 24, 8},
                   {TPixelFormat::pf32bit, 32, 8}};
    for (const auto& f : formats) {
        TBitmap32 bitmap(5, 3);
        QByteArray expected;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                TColor32 c = corners[(x + 2 * y) % f.Colours];
                if (f.Format == TPixelFormat::pf32bit)
                    c = (c & 0x00FFFFFFu) | (uint32_t(40 * x + y) << 24);
                bitmap.SetPixel(x, y, c);
                LE::Append32(expected, c);
            }
        const TBrixelBmpImage image = DecodeBrixelBmp(EncodeBmp(bitmap, f.Format));
        EXPECT_EQ(image.SourceBits, f.Bits);
        EXPECT_EQ(image.Pixels.toHex().toStdString(), expected.toHex().toStdString()) << f.Bits;
    }
}

TEST(BrixelBmp, DamagedAndUnsupportedFilesAreRefusedWithTheReason)
{
    const QByteArray rgb24 = Bmp(40, 1, 1, 24, 0, 0, {}, Hex("01020300"));
    QByteArray farOffset = rgb24;
    LE::Put32(reinterpret_cast<uint8_t*>(farOffset.data()) + 10, 1000);
    // Masks the pixel data starts inside of: the masks are not there.
    QByteArray masksInPixels = Bmp(40, 1, 1, 32, 3, 0, Hex("0000FF00" "00FF0000" "FF000000"), Hex("01020300"));
    LE::Put32(reinterpret_cast<uint8_t*>(masksInPixels.data()) + 10, 54);
    const QByteArray alphaMaskInPixels =
        Bmp(52, 1, 1, 32, 6, 0, {}, Hex("11223344"), Hex("FF000000" "00FF0000" "0000FF00"));
    const struct {
        QByteArray File;
        const char* Message;
    } cases[] = {
        {"hello", "not a Windows bitmap file"},
        {QByteArray(), "not a Windows bitmap file"},
        {Bmp(12, 1, 1, 24, 0, 0, {}, {}), "unsupported bitmap information header of 12 bytes"},
        {rgb24.left(30), "the bitmap file is truncated"},
        {Bmp(40, 1, 1, 2, 0, 0, {}, Hex("00000000")), "unsupported bitmap of 2 bits per pixel"},
        {Bmp(40, 1, 1, 8, 1, 0, {}, Hex("00000000")), "unsupported bitmap compression 1 at 8 bits per pixel"},
        {Bmp(40, 1, 1, 24, 3, 0, {}, Hex("00000000")), "unsupported bitmap compression 3 at 24 bits per pixel"},
        {Bmp(40, 0, 1, 24, 0, 0, {}, {}), "unsupported bitmap size 0 x 1"},
        {Bmp(40, 40000, 1, 24, 0, 0, {}, {}), "unsupported bitmap size 40000 x 1"},
        {Bmp(40, 30000, 30000, 24, 0, 0, {}, {}), "unsupported bitmap size 30000 x 30000"},
        {Bmp(40, 1, INT32_MIN, 24, 0, 0, {}, {}), "unsupported bitmap size 1 x 2147483648"},
        {rgb24.left(rgb24.size() - 1), "the bitmap file is truncated"},
        {farOffset, "the bitmap file is truncated"},
        {Bmp(40, 1, 1, 8, 0, 0, Hex("01020300"), {}), "the bitmap file is truncated"},
        {Bmp(40, 1, 1, 16, 3, 0, Hex("00F8"), {}), "the bitmap file is truncated"},
        {masksInPixels, "the bitmap file is truncated"},
        {alphaMaskInPixels, "the bitmap file is truncated"},
        // Its alpha mask would lie past the end of the file.
        {HostileFixture(u"brixel_bmp"_s, u"brixel_bmp_alphabitfields52.bmp"_s), "the bitmap file is truncated"},
    };
    for (const auto& c : cases)
        ExpectRefused([&] { DecodeBrixelBmp(TTailBytes(c.File)); }, c.Message);
}
}

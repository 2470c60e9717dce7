#include "platform/gfx/BmpCodec.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include "common/TailBuffers.h"
#include "common/TestBytes.h"

namespace {


// The 3 x 2 picture every writer test encodes: top row red, half-transparent green,
// transparent blue; bottom row white, transparent white, black.
const TBitmap32& SamplePicture()
{
    static TBitmap32 b(3, 2);
    b.SetPixel(0, 0, 0xFFFF0000u);
    b.SetPixel(1, 0, 0x8000FF00u);
    b.SetPixel(2, 0, 0x000000FFu);
    b.SetPixel(0, 1, 0xFFFFFFFFu);
    b.SetPixel(1, 1, 0x00FFFFFFu);
    b.SetPixel(2, 1, 0xFF000000u);
    return b;
}

// BITMAPFILEHEADER + BITMAPINFOHEADER as the writer must produce them, field by field.
QByteArray Headers(int fileSize, int offBits, int bitCount, int compression, int imageSize)
{
    QByteArray h = Bytes({'B', 'M'});
    LE::Append32(h, uint32_t(fileSize));
    h += Zeros(4);
    LE::Append32(h, uint32_t(offBits));
    h += Bytes({40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0});
    LE::Append16(h, uint16_t(bitCount));
    LE::Append32(h, uint32_t(compression));
    LE::Append32(h, uint32_t(imageSize));
    h += Zeros(16);
    return h;
}

TEST(BmpWrite, ThirtyTwoBitStreamForm)
{
    const QByteArray expected = Bytes({
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,               // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, // 3 x 2, 32 bpp, BI_RGB
        24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // biSizeImage 24
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, // bottom row first
        0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x80, 0xFF, 0x00, 0x00, 0x00,
    });
    EXPECT_EQ(EncodeBmp32(SamplePicture()).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(EncodeBmp(SamplePicture(), TPixelFormat::pf32bit), expected);
}

struct TFormatCase {
    TPixelFormat Format;
    QByteArray Expected;
};

TEST(BmpWrite, EveryPixelFormat)
{
    const TFormatCase cases[] = {
        {TPixelFormat::pf24bit, Headers(78, 54, 24, 0, 24)
             + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, // rows padded to 12
                      0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0})},
        {TPixelFormat::pf16bit, Headers(82, 66, 16, 3, 16)
             + Bytes({0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}) // 5-6-5 masks
             + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0})},
        {TPixelFormat::pf15bit, Headers(70, 54, 16, 0, 16)
             + Bytes({0xFF, 0x7F, 0xFF, 0x7F, 0, 0, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0})},
        {TPixelFormat::pf1bit, Headers(70, 62, 1, 0, 8)
             + Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}) // black, white
             + Bytes({0xC0, 0, 0, 0, 0x00, 0, 0, 0})},   // white white black / all nearer black
    };
    for (const TFormatCase& c : cases)
        EXPECT_EQ(EncodeBmp(SamplePicture(), c.Format).toHex(' '), c.Expected.toHex(' ')) << int(c.Format);
}

TEST(BmpWrite, FourBitUsesTheVgaPalette)
{
    const QByteArray bytes = EncodeBmp(SamplePicture(), TPixelFormat::pf4bit);
    ASSERT_EQ(bytes.size(), 126);
    EXPECT_EQ(bytes.left(54), Headers(126, 118, 4, 0, 8));
    // Black, maroon, green, olive ... silver, grey, red; white last.
    EXPECT_EQ(bytes.mid(54, 12), Bytes({0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0x80, 0, 0}));
    EXPECT_EQ(bytes.mid(54 + 7 * 4, 12), Bytes({0xC0, 0xC0, 0xC0, 0, 0x80, 0x80, 0x80, 0, 0, 0, 0xFF, 0}));
    EXPECT_EQ(bytes.mid(54 + 15 * 4, 4), Bytes({0xFF, 0xFF, 0xFF, 0}));
    // Bottom row white, white, black = 15 15 0; top row red 9, lime 10, blue 12.
    EXPECT_EQ(bytes.mid(118), Bytes({0xFF, 0x00, 0, 0, 0x9A, 0xC0, 0, 0}));
}

TEST(BmpWrite, EightBitUsesTheColourCube)
{
    const QByteArray bytes = EncodeBmp(SamplePicture(), TPixelFormat::pf8bit);
    ASSERT_EQ(bytes.size(), 1086);
    EXPECT_EQ(bytes.left(54), Headers(1086, 1078, 8, 0, 8));
    auto entry = [&](int i) { return bytes.mid(54 + 4 * i, 4); };
    EXPECT_EQ(entry(0), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(entry(1), Bytes({51, 0, 0, 0}));    // blue level 1
    EXPECT_EQ(entry(6), Bytes({0, 43, 0, 0}));    // green level 1 = round(255 / 6)
    EXPECT_EQ(entry(42), Bytes({0, 0, 51, 0}));   // red level 1
    EXPECT_EQ(entry(251), Bytes({255, 255, 255, 0}));
    EXPECT_EQ(entry(252), Bytes({0, 0, 0, 0}));
    // White 251, white 251, black 0; red 5 * 42 = 210, green 6 * 6 = 36, blue 5.
    EXPECT_EQ(bytes.mid(1078), Bytes({251, 251, 0, 0, 210, 36, 5, 0}));
    // Nearest levels: 25 is nearer 0 than 51, 26 nearer 51; green 21 -> 0, 22 -> 43.
    TBitmap32 b(2, 1);
    b.SetPixel(0, 0, Color32(25, 21, 26));
    b.SetPixel(1, 0, Color32(26, 22, 25));
    EXPECT_EQ(EncodeBmp(b, TPixelFormat::pf8bit).mid(1078, 2), Bytes({1, 48}));
}

TEST(BmpWrite, EmptyBitmapHasNoFileImage)
{
    TBitmap32 empty;
    EXPECT_TRUE(EncodeBmp32(empty).isEmpty());
    TMemoryStream s;
    empty.SaveToStream(s);
    EXPECT_EQ(s.Size(), 0);
}

TEST(BmpRoundTrip, ThirtyTwoBitKeepsAlphaByteForByte)
{
    TBitmap32 b(5, 3);
    for (int i = 0; i < 15; ++i)
        b.Bits()[i] = 0x01000000u * uint32_t(i * 17) + 0x00102030u * uint32_t(i);
    b.SetPixel(4, 2, clTransparentWhite32);
    const QByteArray bytes = EncodeBmp32(b);
    TBitmap32 back;
    DecodeBmp(bytes, back);
    ASSERT_EQ(back.Width(), 5);
    ASSERT_EQ(back.Height(), 3);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(back.Bits()[i], b.Bits()[i]) << i;
    EXPECT_EQ(EncodeBmp32(back), bytes);
}

TEST(BmpRoundTrip, EveryWrittenFormatReadsBack)
{
    // Colours each format holds exactly.
    TBitmap32 b(3, 1);
    b.SetPixel(0, 0, clWhite32);
    b.SetPixel(1, 0, clBlack32);
    b.SetPixel(2, 0, clWhite32);
    for (TPixelFormat f : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf15bit,
                           TPixelFormat::pf16bit, TPixelFormat::pf24bit}) {
        TBitmap32 back;
        DecodeBmp(EncodeBmp(b, f), back);
        ASSERT_EQ(back.Width(), 3) << int(f);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.Pixel(x, 0), b.Pixel(x, 0)) << int(f) << " at " << x;
    }
}

TEST(BmpRoundTrip, ImagesBackToBackReadInOrder)
{
    TBitmap32 first(2, 2), second(3, 1);
    first.Clear(0x11223344u);
    second.Clear(clTransparentWhite32);
    TMemoryStream s;
    first.SaveToStream(s);
    second.SaveToStream(s);
    s.WriteU8(0x5A);
    s.SetPosition(0);
    TBitmap32 a, b;
    a.LoadFromStream(s);
    EXPECT_EQ(s.Position(), 54 + 16);
    b.LoadFromStream(s);
    EXPECT_EQ(s.Position(), 54 + 16 + 54 + 12);
    EXPECT_EQ(s.ReadU8(), 0x5A);
    EXPECT_EQ(a.Width(), 2);
    EXPECT_EQ(a.Pixel(1, 1), 0x11223344u);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Pixel(2, 0), clTransparentWhite32);
}

TEST(BmpRoundTrip, FileSaveAndLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QDir(dir.path()).filePath(QStringLiteral("pic.bmp"));
    SamplePicture().SaveToFile(name);
    TBitmap32 back;
    back.SetMasterAlpha(99);
    back.LoadFromFile(name);
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Pixel(1, 0), 0x8000FF00u);
    EXPECT_EQ(back.MasterAlpha(), 99); // drawing properties are the bitmap's own
}

// A hand-made file image: file header, an information header of the given size (fields
// beyond the first 40 bytes zero unless given in tail), then extra bytes (masks, palette),
// then the pixel data.
struct TFixture {
    int HeaderSize = 40;
    int Width = 1;
    int Height = 1;
    int BitCount = 24;
    int Compression = 0;
    int ClrUsed = 0;
    int SizeImage = 0;
    QByteArray HeaderTail; // bytes 40.. of a larger header
    QByteArray Extra;
    QByteArray Pixels;
    std::optional<uint32_t> FileSize; // default: the true size
    std::optional<uint32_t> OffBits;

    QByteArray Build() const
    {
        QByteArray info;
        if (HeaderSize == 12) {
            LE::Append32(info, 12);
            LE::Append16(info, uint16_t(Width));
            LE::Append16(info, uint16_t(Height));
            LE::Append16(info, 1);
            LE::Append16(info, uint16_t(BitCount));
        } else {
            LE::Append32(info, uint32_t(HeaderSize));
            LE::Append32(info, uint32_t(Width));
            LE::Append32(info, uint32_t(Height));
            LE::Append16(info, 1);
            LE::Append16(info, uint16_t(BitCount));
            LE::Append32(info, uint32_t(Compression));
            LE::Append32(info, uint32_t(SizeImage));
            info += Zeros(8);
            LE::Append32(info, uint32_t(ClrUsed));
            LE::Append32(info, 0);
            info += HeaderTail;
            info += Zeros(HeaderSize - int(info.size()));
        }
        const uint32_t off = OffBits.value_or(uint32_t(14 + info.size() + Extra.size()));
        QByteArray out = Bytes({'B', 'M'});
        LE::Append32(out, FileSize.value_or(uint32_t(14 + info.size() + Extra.size() + Pixels.size())));
        LE::Append32(out, 0);
        LE::Append32(out, off);
        return out + info + Extra + Pixels;
    }
};

std::vector<TColor32> PixelsOf(const TBitmap32& b)
{
    return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
}

// The pixels of a decoded image, rows top first.
std::vector<TColor32> Decoded(const QByteArray& bytes)
{
    TBitmap32 b;
    DecodeBmp(bytes, b);
    return PixelsOf(b);
}

using Px = std::vector<TColor32>;
constexpr TColor32 Red = 0xFFFF0000u, Blue = 0xFF0000FFu, Lime = 0xFF00FF00u, Black = 0xFF000000u;

TEST(BmpRead, PaletteImages)
{
    // 1-bit, 3 x 2, palette red / blue; rows bottom-up: bottom 1 0 1, top 0 1 1.
    TFixture one;
    one.Width = 3;
    one.Height = 2;
    one.BitCount = 1;
    one.Extra = Bytes({0, 0, 0xFF, 0, 0xFF, 0, 0, 0});
    one.Pixels = Bytes({0xA0, 0, 0, 0, 0x60, 0, 0, 0});
    EXPECT_EQ(Decoded(one.Build()), (Px{Red, Blue, Blue, Blue, Red, Blue}));

    // 4-bit with a three-entry palette (biClrUsed 3); index 5 lies beyond it and reads black.
    TFixture four;
    four.Width = 3;
    four.BitCount = 4;
    four.ClrUsed = 3;
    four.Extra = Bytes({0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0});
    four.Pixels = Bytes({0x12, 0x50, 0, 0});
    EXPECT_EQ(Decoded(four.Build()), (Px{Lime, Blue, Black}));

    // 8-bit, two entries, a row of 5 padded to 8.
    TFixture eight;
    eight.Width = 5;
    eight.BitCount = 8;
    eight.ClrUsed = 2;
    eight.Extra = Bytes({0x10, 0x20, 0x30, 0, 0xFF, 0, 0, 0});
    eight.Pixels = Bytes({0, 1, 1, 0, 1, 0, 0, 0});
    const TColor32 c0 = 0xFF302010u;
    EXPECT_EQ(Decoded(eight.Build()), (Px{c0, Blue, Blue, c0, Blue}));

    // OS/2 core header: 12 bytes, palette of RGB triples.
    TFixture core;
    core.HeaderSize = 12;
    core.Width = 2;
    core.BitCount = 1;
    core.Extra = Bytes({0, 0xFF, 0, 0xFF, 0, 0});
    core.Pixels = Bytes({0x40, 0, 0, 0});
    EXPECT_EQ(Decoded(core.Build()), (Px{Lime, Blue}));
}

TEST(BmpRead, Rle8)
{
    // 4 x 2. Bottom row: run of 3 x index 1, run of 1 x index 2, end of row.
    // Top row: jump right by 1, literal (2 1 2) padded to even, end of bitmap.
    TFixture f;
    f.Width = 4;
    f.Height = 2;
    f.BitCount = 8;
    f.Compression = 1;
    f.ClrUsed = 3;
    f.Extra = Bytes({0, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0});
    f.Pixels = Bytes({3, 1, 1, 2, 0, 0, 0, 2, 1, 0, 0, 3, 2, 1, 2, 0, 0, 1});
    EXPECT_EQ(Decoded(f.Build()), (Px{Black, Blue, Red, Blue, Red, Red, Red, Blue}));
}

TEST(BmpRead, Rle4)
{
    // 5 x 2. Bottom row: run of 5 alternating 1 and 2, end of row. Top row: literal 1 2 3
    // (two bytes, already even), run of 2 alternating 2 and 1, end of bitmap.
    TFixture f;
    f.Width = 5;
    f.Height = 2;
    f.BitCount = 4;
    f.Compression = 2;
    f.ClrUsed = 4;
    f.Extra = Bytes({0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0});
    f.Pixels = Bytes({5, 0x12, 0, 0, 0, 3, 0x12, 0x30, 2, 0x21, 0, 1});
    EXPECT_EQ(Decoded(f.Build()), (Px{Red, Lime, Blue, Lime, Red, Red, Lime, Red, Lime, Red}));
}

TEST(BmpRead, RleWithoutSizeEndsAtItsEndCode)
{
    // biSizeImage 0 and bfSize 0: the image ends after the end-of-bitmap code, even when it
    // follows the last end-of-row code, and the next byte stays in the stream.
    TFixture f;
    f.Width = 2;
    f.BitCount = 8;
    f.Compression = 1;
    f.ClrUsed = 1;
    f.Extra = Bytes({0, 0, 0xFF, 0});
    f.Pixels = Bytes({2, 0, 0, 0, 0, 1});
    f.FileSize = 0;
    TMemoryStream s(f.Build() + Bytes({0x77}));
    TBitmap32 b;
    DecodeBmp(s, b);
    EXPECT_EQ(PixelsOf(b), (Px{Red, Red}));
    EXPECT_EQ(s.ReadU8(), 0x77);
}

TEST(BmpRead, TopDownAndBottomUp)
{
    TFixture f;
    f.Width = 1;
    f.Height = -2;
    f.Pixels = Bytes({0, 0, 0xFF, 0, 0xFF, 0, 0, 0}); // first row red, then blue
    EXPECT_EQ(Decoded(f.Build()), (Px{Red, Blue}));
    f.Height = 2;
    EXPECT_EQ(Decoded(f.Build()), (Px{Blue, Red}));
}

TEST(BmpRead, SixteenBitFormats)
{
    // BI_BITFIELDS 5-6-5 from masks after a 40-byte header: $F800 red, $0010 blue 16/31 -> 132,
    // $07E0 green.
    TFixture bf;
    bf.Width = 3;
    bf.BitCount = 16;
    bf.Compression = 3;
    bf.Extra = Bytes({0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0});
    bf.Pixels = Bytes({0x00, 0xF8, 0x10, 0x00, 0xE0, 0x07, 0, 0});
    EXPECT_EQ(Decoded(bf.Build()), (Px{Red, Color32(0, 0, 132), Lime}));
    // BI_RGB 16-bit is 5-5-5: $7C00 red, $03E0 green, the top bit ignored.
    TFixture rgb;
    rgb.Width = 2;
    rgb.BitCount = 16;
    rgb.Pixels = Bytes({0x00, 0xFC, 0xE0, 0x03});
    EXPECT_EQ(Decoded(rgb.Build()), (Px{Red, Lime}));
}

TEST(BmpRead, V5HeaderWithBitFieldsAndAlpha)
{
    // 124-byte header, 32-bit BI_BITFIELDS with bytes in the order red, green, blue, alpha.
    TFixture f;
    f.HeaderSize = 124;
    f.Width = 2;
    f.BitCount = 32;
    f.Compression = 3;
    f.HeaderTail = Bytes({0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF});
    f.Pixels = Bytes({0x10, 0x20, 0x30, 0x40, 0xFF, 0xFF, 0xFF, 0x00});
    EXPECT_EQ(Decoded(f.Build()), (Px{0x40102030u, 0x00FFFFFFu}));
    // A V4 header with 32-bit BI_RGB keeps the fourth byte as alpha.
    TFixture v4;
    v4.HeaderSize = 108;
    v4.BitCount = 32;
    v4.Pixels = Bytes({1, 2, 3, 4});
    EXPECT_EQ(Decoded(v4.Build()), (Px{0x04030201u}));
}

TEST(BmpRead, WhereAnImageEnds)
{
    TFixture f; // 1 x 1, 24-bit: 54 + 4 bytes
    f.Pixels = Bytes({0, 0, 0xFF, 0});
    const QByteArray next = Bytes({0x5A});
    auto endOf = [&](const QByteArray& stream) {
        TMemoryStream s(stream);
        TBitmap32 b;
        DecodeBmp(s, b);
        EXPECT_EQ(b.Pixel(0, 0), Red);
        return s.Position();
    };
    EXPECT_EQ(endOf(f.Build() + next), 58);
    // bfSize covering two padding bytes: they belong to the image.
    f.FileSize = 60;
    EXPECT_EQ(endOf(f.Build() + Bytes({0, 0}) + next), 60);
    // bfSize 0, too small or beyond the stream: the image ends after its pixel data.
    for (uint32_t wrong : {0u, 20u, 1000u}) {
        f.FileSize = wrong;
        EXPECT_EQ(endOf(f.Build() + next), 58) << wrong;
    }
}

struct TErrorCase {
    const char* Name;
    QByteArray Bytes;
    const char* Message;
};

constexpr const char* ReadError = "Stream read error";
constexpr const char* NotValid = "Bitmap image is not valid";

TFixture Base()
{
    TFixture f;
    f.Width = 2;
    f.Height = 2;
    f.Pixels = Zeros(16);
    return f;
}

template <typename Change>
QByteArray With(Change change)
{
    TFixture f = Base();
    change(f);
    return f.Build();
}

TEST(BmpRead, DamagedImagesGiveTheirErrors)
{
    QByteArray badType = Base().Build();
    badType[1] = 'X';
    QByteArray badHeaderSize = Base().Build();
    badHeaderSize[14] = 41;
    const TErrorCase cases[] = {
        {"empty", QByteArray(), ReadError},
        {"only BM", Bytes({'B', 'M'}), ReadError},
        {"header cut", Base().Build().left(30), ReadError},
        {"pixels cut", Base().Build().left(60), ReadError},
        {"not BM", badType, NotValid},
        {"header size 41", badHeaderSize, NotValid},
        {"zero width", With([](TFixture& f) { f.Width = 0; }), NotValid},
        {"zero height", With([](TFixture& f) { f.Height = 0; }), NotValid},
        {"too wide", With([](TFixture& f) { f.Width = MaxBmpDimension + 1; }), NotValid},
        {"too many pixels", With([](TFixture& f) { f.Width = f.Height = 20000; }), NotValid},
        {"huge claim, no data", With([](TFixture& f) { f.Width = 8192; f.Height = 8192; }), ReadError},
        {"2 bits", With([](TFixture& f) { f.BitCount = 2; }), NotValid},
        {"JPEG inside", With([](TFixture& f) { f.Compression = 4; }), NotValid},
        {"RLE8 at 24 bits", With([](TFixture& f) { f.Compression = 1; }), NotValid},
        {"top-down RLE", With([](TFixture& f) { f.Compression = 1; f.BitCount = 8; f.Height = -2; }), NotValid},
        {"offset inside headers", With([](TFixture& f) { f.OffBits = 20; }), NotValid},
        {"offset beyond", With([](TFixture& f) { f.OffBits = 0x7FFFFFF0; }), ReadError},
        {"palette cut", With([](TFixture& f) { f.BitCount = 8; f.Pixels = Zeros(4); f.OffBits = 2000; }), ReadError},
        {"RLE without end", With([](TFixture& f) {
             f.BitCount = 8; f.Compression = 1; f.ClrUsed = 1; f.Extra = Zeros(4); f.Pixels = Bytes({2, 0}); }),
         ReadError},
        {"RLE size beyond", With([](TFixture& f) {
             f.BitCount = 8; f.Compression = 1; f.ClrUsed = 1; f.Extra = Zeros(4); f.Pixels = Bytes({0, 1});
             f.SizeImage = 100; }),
         ReadError},
        {"bit fields at 24 bits", With([](TFixture& f) { f.Compression = 3; f.Extra = Zeros(12); }), NotValid},
    };
    for (const TErrorCase& c : cases) {
        TBitmap32 target(1, 1);
        target.Clear(0x12345678u);
        TMemoryStream s(c.Bytes);
        try {
            DecodeBmp(s, target);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message)) << c.Name;
        }
        // The target and the stream position are as they were.
        EXPECT_EQ(target.Width(), 1) << c.Name;
        EXPECT_EQ(target.Pixel(0, 0), 0x12345678u) << c.Name;
        EXPECT_EQ(s.Position(), 0) << c.Name;
    }
}

} // namespace

namespace {

TEST(BmpWrite, AnotherReaderAgrees)
{
    // Qt's own BMP reader sees the same colours in every written format (it widens 5- and 6-bit
    // channels without repeating the top bits, so those compare on the kept bits only).
    TBitmap32 b(3, 2);
    const TColor32 colours[] = {clWhite32, clBlack32, clRed32, 0xFF00FF00u, clBlue32, clWhite32};
    std::copy(std::begin(colours), std::end(colours), b.Bits());
    for (TPixelFormat f : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf15bit,
                           TPixelFormat::pf16bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        const QImage image = QImage::fromData(EncodeBmp(b, f), "BMP");
        ASSERT_FALSE(image.isNull()) << int(f);
        ASSERT_EQ(image.size(), QSize(3, 2)) << int(f);
        const bool mono = f == TPixelFormat::pf1bit;
        const uint32_t kept = f == TPixelFormat::pf15bit ? 0xF8F8F8u : f == TPixelFormat::pf16bit ? 0xF8FCF8u : 0xFFFFFFu;
        for (int i = 0; i < 6; ++i) {
            const TColor32 want = mono && i >= 2 && i <= 4 ? clBlack32 : colours[i];
            EXPECT_EQ(image.pixel(i % 3, i / 3) & kept, want & kept) << int(f) << " pixel " << i;
        }
    }
}

} // namespace

namespace {

TEST(BmpRead, DamagedBytesNeverCrash)
{
    // Every byte of small fixtures of each kind replaced by a few values, and every
    // truncation, each ending where its allocation ends: each read either succeeds or raises
    // one of the two errors, and reads nothing past the end.
    TFixture rle;
    rle.Width = 4;
    rle.Height = 2;
    rle.BitCount = 8;
    rle.Compression = 1;
    rle.ClrUsed = 3;
    rle.Extra = Zeros(12);
    rle.Pixels = Bytes({3, 1, 1, 2, 0, 0, 0, 2, 1, 0, 0, 3, 2, 1, 2, 0, 0, 1});
    TFixture rle4 = rle;
    rle4.BitCount = 4;
    rle4.Compression = 2;
    TFixture fields;
    fields.HeaderSize = 124;
    fields.Width = 2;
    fields.BitCount = 16;
    fields.Compression = 3;
    fields.HeaderTail = Bytes({0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0});
    fields.Pixels = Zeros(4);
    for (const QByteArray& good : {rle.Build(), rle4.Build(), fields.Build(), EncodeBmp(SamplePicture(), TPixelFormat::pf4bit)}) {
        std::vector<QByteArray> damaged;
        for (int i = 0; i < good.size(); ++i) {
            damaged.push_back(good.left(i));
            for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                QByteArray d = good;
                d[i] = char(value);
                damaged.push_back(d);
            }
        }
        for (const QByteArray& d : damaged) {
            TBitmap32 b;
            try {
                DecodeBmp(TTailBytes(d), b);
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message() == QLatin1String(ReadError) || e.Message() == QLatin1String(NotValid))
                    << e.what();
            }
        }
    }
}

} // namespace

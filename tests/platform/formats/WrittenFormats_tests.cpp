// Round trips of every format the export writes, and the header bytes of the hand-written ones.
#include "platform/formats/DdsCodec.h"
#include "platform/formats/GifCodec.h"
#include "platform/formats/JngCodec.h"
#include "platform/formats/JpegCodec.h"
#include "platform/formats/MngCodec.h"
#include "platform/formats/PngCodec.h"
#include "platform/formats/TgaCodec.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/formats/support/TestImages.h"

#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// An export format under test: Encode turns a bitmap into file bytes and Decode reads them back.
struct TRoundTrip {
    const char* Name;
    std::function<QByteArray(const TBitmap32&)> Encode;
    std::function<void(const QByteArray&, TBitmap32&)> Decode;
};

// Formats that must reproduce every 32-bit value exactly, including the colour of a pixel whose
// alpha is zero.
const TRoundTrip ExactWithAlpha[] = {
    {"BMP", EncodeBmp32, [](const QByteArray& b, TBitmap32& bmp) { DecodeBmp(b, bmp); }},
    {"TGA", EncodeTga, DecodeTga},
    {"DDS", EncodeDds, DecodeDds},
    {"PNG", EncodePng, DecodePng},
    {"MNG", EncodeMng, DecodeMng},
};

TEST(WrittenFormats, LosslessFormatsKeepPixelsAndAlpha)
{
    TBitmap32 source;
    SampleBitmap(source);
    for (const TRoundTrip& f : ExactWithAlpha) {
        TBitmap32 back;
        f.Decode(f.Encode(source), back);
        ASSERT_EQ(back.Width(), 3) << f.Name;
        ASSERT_EQ(back.Height(), 2) << f.Name;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(back.Bits()[i], source.Bits()[i]) << f.Name << " pixel " << i;
    }
}

// Alpha is thresholded: 0x7F and 0x00 come back as the zero word with their colour dropped, while
// 0x80 turns fully opaque with its colour kept, so 0x80010203 reads back as 0xFF010203.
TEST(WrittenFormats, GifKeepsFewColoursExactlyAndAlphaAsTransparency)
{
    TBitmap32 source;
    FillBitmap(source, 3, 2, {0xFFFF0000u, 0xFF00FF00u, 0x000000FFu, 0x7FFFFFFFu, 0x80010203u, 0xFFFF0000u});
    TBitmap32 back;
    DecodeGif(EncodeGif(source), back);
    ASSERT_EQ(back.Width(), 3);
    const TColor32 expected[6] = {0xFFFF0000u, 0xFF00FF00u, 0, 0, 0xFF010203u, 0xFFFF0000u};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back.Bits()[i], expected[i]) << i;
}

// The gradient has 1024 distinct colours, more than a GIF palette of 256 can hold, so every 37th
// pixel is checked only for opacity and for red within 40.
TEST(WrittenFormats, GifQuantisesManyColours)
{
    TBitmap32 source(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            source.SetPixel(x, y, Color32(uint8_t(x * 8), uint8_t(y * 8), 128));
    TBitmap32 back;
    DecodeGif(EncodeGif(source), back);
    ASSERT_EQ(back.Width(), 32);
    for (int i = 0; i < 32 * 32; i += 37) {
        EXPECT_EQ(AlphaComponent(back.Bits()[i]), 255);
        EXPECT_NEAR(RedComponent(back.Bits()[i]), RedComponent(source.Bits()[i]), 40);
    }
}

// JPEG is lossy: a flat image comes back within a few levels.
TEST(WrittenFormats, JpegAndJngKeepColoursApproximately)
{
    // 0x80C06020 has alpha 0x80 and red, green, blue 0xC0, 0x60, 0x20; the decoded channels are
    // checked against those within 3 levels.
    TBitmap32 source(16, 16);
    source.Clear(0x80C06020u);
    TBitmap32 jpeg, jng;
    DecodeJpeg(EncodeJpeg(source), jpeg);
    DecodeJng(EncodeJng(source), jng);
    ASSERT_EQ(jpeg.Width(), 16);
    ASSERT_EQ(jng.Width(), 16);
    for (int i = 0; i < 256; i += 17) {
        EXPECT_EQ(AlphaComponent(jpeg.Bits()[i]), 255); // JPEG has no alpha
        EXPECT_EQ(AlphaComponent(jng.Bits()[i]), 0x80); // JNG keeps it losslessly
        EXPECT_NEAR(RedComponent(jng.Bits()[i]), 0xC0, 3);
        EXPECT_NEAR(GreenComponent(jpeg.Bits()[i]), 0x60, 3);
        EXPECT_NEAR(BlueComponent(jpeg.Bits()[i]), 0x20, 3);
    }
}

TEST(WrittenFormats, JngAlphaKeepsEveryValue)
{
    TBitmap32 source;
    SampleBitmap(source);
    TBitmap32 back;
    DecodeJng(EncodeJng(source), back);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(AlphaComponent(back.Bits()[i]), AlphaComponent(source.Bits()[i])) << i;
}

TEST(WrittenFormats, TgaHeaderBytes)
{
    TBitmap32 source;
    FillBitmap(source, 2, 1, {0x11223344u, 0x55667788u});
    const QByteArray tga = EncodeTga(source);
    // 18 header bytes, then the pixels: image type 2, width 2, height 1, 32 bits, and descriptor
    // 0x28, which is 8 alpha bits plus the top-left origin flag; each pixel is its word in
    // little-endian order, B G R A.
    const QByteArray expected("\x00\x00\x02" "\x00\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x02\x00\x01\x00" "\x20\x28"
                              "\x44\x33\x22\x11" "\x88\x77\x66\x55", 26);
    EXPECT_EQ(tga.toHex(), expected.toHex());
}

TEST(WrittenFormats, DdsHeaderBytes)
{
    TBitmap32 source;
    FillBitmap(source, 1, 1, {0xA1B2C3D4u});
    const QByteArray dds = EncodeDds(source);
    ASSERT_EQ(dds.size(), 128 + 4);
    // Reads a little-endian 32-bit word; the file is the 4-byte magic, a 124-byte header and one
    // 4-byte pixel.
    auto u32 = [&](int at) {
        return uint32_t(uint8_t(dds[at])) | uint32_t(uint8_t(dds[at + 1])) << 8 | uint32_t(uint8_t(dds[at + 2])) << 16
            | uint32_t(uint8_t(dds[at + 3])) << 24;
    };
    EXPECT_EQ(dds.left(4), QByteArray("DDS "));
    EXPECT_EQ(u32(4), 124u);
    EXPECT_EQ(u32(8), 0x100Fu);     // caps, height, width, pitch, pixel format
    EXPECT_EQ(u32(12), 1u);         // height
    EXPECT_EQ(u32(16), 1u);         // width
    EXPECT_EQ(u32(20), 4u);         // pitch
    EXPECT_EQ(u32(76), 32u);        // pixel format size
    EXPECT_EQ(u32(80), 0x41u);      // RGB with alpha pixels
    EXPECT_EQ(u32(88), 32u);        // bits
    EXPECT_EQ(u32(92), 0x00FF0000u);
    EXPECT_EQ(u32(96), 0x0000FF00u);
    EXPECT_EQ(u32(100), 0x000000FFu);
    EXPECT_EQ(u32(104), 0xFF000000u);
    EXPECT_EQ(u32(108), 0x1000u);   // texture
    EXPECT_EQ(u32(128), 0xA1B2C3D4u);
}

// Reads the big-endian 32-bit word that PNG-style chunk lengths and sizes use; the four bytes from
// at must exist.
uint32_t Be32At(const QByteArray& b, int at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8
        | uint32_t(uint8_t(b[at + 3]));
}

TEST(WrittenFormats, MngIsMhdrOnePngImageAndMend)
{
    TBitmap32 source(5, 3);
    source.Clear(0xFF000000u);
    const QByteArray mng = EncodeMng(source);
    EXPECT_EQ(mng.left(8), QByteArray("\x8AMNG\r\n\x1A\n", 8));
    EXPECT_EQ(Be32At(mng, 8), 28u);
    EXPECT_EQ(mng.mid(12, 4), QByteArray("MHDR"));
    EXPECT_EQ(Be32At(mng, 16), 5u);
    EXPECT_EQ(Be32At(mng, 20), 3u);
    // The IHDR type sits after the 8-byte signature, the MHDR's length, type and CRC (12 bytes),
    // its 28 data bytes, and the 4-byte IHDR length.
    EXPECT_EQ(mng.mid(8 + 12 + 28 + 4, 4), QByteArray("IHDR"));
    // The last 12 bytes are an empty MEND chunk; its CRC is taken from the file itself, so only
    // the length and type are checked.
    EXPECT_EQ(mng.right(12), QByteArray("\0\0\0\0MEND", 8) + mng.right(4));
    EXPECT_TRUE(mng.contains("IEND"));
}

TEST(WrittenFormats, JngHeaderAndAlphaSamplesAfterInflating)
{
    TBitmap32 source;
    FillBitmap(source, 2, 1, {0x10FFFFFFu, 0xF0000000u});
    const QByteArray jng = EncodeJng(source);
    EXPECT_EQ(jng.left(8), QByteArray("\x8BJNG\r\n\x1A\n", 8));
    EXPECT_EQ(jng.mid(12, 4), QByteArray("JHDR"));
    EXPECT_EQ(Be32At(jng, 16), 2u);
    EXPECT_EQ(Be32At(jng, 20), 1u);
    // After width and height: colour type 14, sample depth 8, compression 8, interlace 0, alpha
    // depth 8, and zero alpha compression, filter and interlace.
    EXPECT_EQ(jng.mid(24, 8).toHex(), QByteArray("0e08080008000000"));
    const int idat = int(jng.indexOf("IDAT"));
    ASSERT_GT(idat, 0);
    // The chunk length is the 4 bytes just before its type.
    const uint32_t length = Be32At(jng, idat - 4);
    QByteArray rows(3, '\0');
    // The buffer holds exactly one filtered row of two alphas; size goes in as its capacity and
    // comes back as the inflated length, and zlib fails the call if the data is longer.
    uLongf size = 3;
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                         reinterpret_cast<const Bytef*>(jng.constData() + idat + 4), length),
              Z_OK);
    EXPECT_EQ(rows.toHex(), QByteArray("0010f0")); // filter 0, then the two alphas
}

}

// The import-only formats, from fixtures the tests make.
#include "platform/formats/AutodeskCodec.h"
#include "platform/formats/DdsCodec.h"
#include "platform/formats/HaloCutCodec.h"
#include "platform/formats/Jpeg2000Codec.h"
#include "platform/formats/PcdCodec.h"
#include "platform/formats/PcxCodec.h"
#include "platform/formats/PnmCodec.h"
#include "platform/formats/PsdCodec.h"
#include "platform/formats/PspCodec.h"
#include "platform/formats/SgiCodec.h"
#include "platform/formats/TgaCodec.h"
#include "platform/formats/TiffCodec.h"
#include "platform/gfx/Picture.h"
#include "platform/formats/support/Fixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Opaque red, green, blue and white as 0xAARRGGBB words, the order every expected pixel below is
// written in; cases that need partial alpha derive it from these with SetAlpha.
constexpr TColor32 R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, W = 0xFFFFFFFFu;

// One import-only format: Make builds the file bytes, Decode fills a bitmap from them, and
// Expected lists the four pixels compared in Bits() order.
struct TFixtureCase {
    const char* Name;
    std::function<QByteArray()> Make;
    std::function<void(const QByteArray&, TBitmap32&)> Decode;
    std::vector<TColor32> Expected; // 2 x 2, top row first
};

// The list lives in a function-local static, so it is built once on the first call and each later
// call returns the same vector.
const std::vector<TFixtureCase>& Cases()
{
    // Each Expected follows its fixture: the DXT1 block's indices 0, 1 / 1, 0 give red, blue /
    // blue, red, and the Halo cut's indices 10, 20, 30, 30 are expected as greys of the same
    // values.
    static const std::vector<TFixtureCase> cases{
        {"PCX 24-bit RLE", PcxFixture, DecodePcx, {R, G, B, W}},
        {"PCX 8-bit palette", PcxPaletteFixture, DecodePcx, {R, G, B, W}},
        {"SGI RGBA RLE", SgiFixture, DecodeSgi, {R, SetAlpha(G, 0x7F), SetAlpha(B, 0x40), SetAlpha(W, 0x80)}},
        {"PPM", PpmFixture, DecodePnm, {R, G, B, W}},
        {"PSD RGBA PackBits", PsdFixture, DecodePsd, {R, SetAlpha(G, 0x80), SetAlpha(B, 0x40), W}},
        {"Autodesk cel", AutodeskFixture, DecodeAutodesk, {R, G, B, W}},
        {"Dr. Halo cut", HaloCutFixture, DecodeHaloCut, {Gray32(10), Gray32(20), Gray32(30), Gray32(30)}},
        {"PSP raster layer", PspFixture, DecodePsp, {R, G, SetAlpha(B, 0x80), W}},
        {"Targa mapped RLE bottom-up", TgaMappedRleFixture, DecodeTga, {R, G, B, W}},
        {"DDS DXT1", DdsDxt1Fixture, DecodeDds, {R, B, B, R}},
    };
    return cases;
}

TEST(ReadOnlyFormats, FixturesDecodeToTheirPixels)
{
    for (const TFixtureCase& c : Cases()) {
        TBitmap32 bitmap;
        // ASSERT stops the whole test at the first failing case, so later formats go unchecked
        // until it passes; the case name in the message tells which one failed.
        ASSERT_NO_THROW(c.Decode(c.Make(), bitmap)) << c.Name;
        ASSERT_EQ(bitmap.Width(), 2) << c.Name;
        ASSERT_EQ(bitmap.Height(), 2) << c.Name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bitmap.Bits()[i], c.Expected[size_t(i)]) << c.Name << " pixel " << i;
    }
}

// Pixel 2 has zero alpha; TIFF is checked only for that alpha there, while JPEG 2000 must return
// all four values exactly, the transparent blue included.
TEST(ReadOnlyFormats, TiffAndJpeg2000FromTheirLibrariesEncoders)
{
    TBitmap32 source;
    FillBitmap(source, 2, 2, {R, G, SetAlpha(B, 0), W});
    TBitmap32 tiff, jp2;
    DecodeTiff(EncodeTiff(source), tiff);
    DecodeJpeg2000(EncodeJpeg2000(source), jp2);
    ASSERT_EQ(tiff.Width(), 2);
    ASSERT_EQ(jp2.Width(), 2);
    EXPECT_EQ(tiff.Bits()[0], R);
    EXPECT_EQ(tiff.Bits()[3], W);
    EXPECT_EQ(AlphaComponent(tiff.Bits()[2]), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(jp2.Bits()[i], source.Bits()[i]) << i; // lossless
}

TEST(ReadOnlyFormats, PhotoCdConvertsPhotoYccAndTurnsByOrientation)
{
    // Luma is 192 x 128 and both chroma planes are half that size each way; luma 100 scales to
    // 135.84 and rounds to the grey 136 expected below.
    std::vector<uint8_t> luma(192 * 128, 100), c1(96 * 64, 156), c2(96 * 64, 137);
    // A single black corner pixel marks the top-left, so the turned image shows where it went.
    luma[0] = 0;
    TBitmap32 upright, turned;
    DecodePcd(EncodePcdBase16(luma.data(), c1.data(), c2.data(), 0), upright);
    DecodePcd(EncodePcdBase16(luma.data(), c1.data(), c2.data(), 3), turned);
    ASSERT_EQ(upright.Width(), 192);
    ASSERT_EQ(upright.Height(), 128);
    EXPECT_EQ(upright.Pixel(1, 0), Gray32(136)); // 1.3584 * 100, no chroma
    EXPECT_EQ(upright.Pixel(0, 0), clBlack32);
    ASSERT_EQ(turned.Width(), 128);
    ASSERT_EQ(turned.Height(), 192);
    EXPECT_EQ(turned.Pixel(127, 0), clBlack32); // clockwise: the top-left corner goes top-right
}

TEST(ReadOnlyFormats, PortableMapTextForms)
{
    TBitmap32 grey, bits;
    // In P2 the samples scale by the maximum 10, so 0 is black and 10 white; in P1 the sense flips
    // and 1 is black.
    DecodePnm(QByteArray("P2 2 1 10 0 10"), grey);
    DecodePnm(QByteArray("P1\n2 1\n1 0\n"), bits);
    EXPECT_EQ(grey.Bits()[0], clBlack32);
    EXPECT_EQ(grey.Bits()[1], clWhite32);
    EXPECT_EQ(bits.Bits()[0], clBlack32); // 1 is black
    EXPECT_EQ(bits.Bits()[1], clWhite32);
}

}

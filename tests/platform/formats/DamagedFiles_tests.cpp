// Damaged and hostile files: every decoder answers its error or a bitmap, never a crash, an
// out-of-bounds read (the sanitizers watch) or a huge allocation.
#include "platform/formats/AutodeskCodec.h"
#include "platform/formats/DdsCodec.h"
#include "platform/formats/GifCodec.h"
#include "platform/formats/HaloCutCodec.h"
#include "platform/formats/Jpeg2000Codec.h"
#include "platform/formats/JngCodec.h"
#include "platform/formats/JpegCodec.h"
#include "platform/formats/MngCodec.h"
#include "platform/formats/PcdCodec.h"
#include "platform/formats/PcxCodec.h"
#include "platform/formats/PngCodec.h"
#include "platform/formats/PnmCodec.h"
#include "platform/formats/PsdCodec.h"
#include "platform/formats/PspCodec.h"
#include "platform/formats/SgiCodec.h"
#include "platform/formats/TgaCodec.h"
#include "platform/formats/TiffCodec.h"
#include "platform/gfx/Picture.h"
#include "platform/formats/support/Fixtures.h"

#include "common/TailBuffers.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using TDecoder = std::function<void(const QByteArray&, TBitmap32&)>;

struct TSample {
    const char* Name;
    QByteArray Bytes;
    TDecoder Decode;
};

// The smallest Photo CD file: its Base/16 image, grey.
QByteArray PcdFixture()
{
    const std::vector<uint8_t> luma(192 * 128, 100), chroma1(96 * 64, 156), chroma2(96 * 64, 137);
    return EncodePcdBase16(luma.data(), chroma1.data(), chroma2.data(), 0);
}

std::vector<TSample> Samples()
{
    TBitmap32 image;
    SampleBitmap(image);
    return {
        {"PNG", EncodePng(image), DecodePng},
        {"JPEG", EncodeJpeg(image), DecodeJpeg},
        {"GIF", EncodeGif(image), DecodeGif},
        {"MNG", EncodeMng(image), DecodeMng},
        {"JNG", EncodeJng(image), DecodeJng},
        {"TGA", EncodeTga(image), DecodeTga},
        {"TGA RLE", TgaMappedRleFixture(), DecodeTga},
        {"DDS", EncodeDds(image), DecodeDds},
        {"DDS DXT1", DdsDxt1Fixture(), DecodeDds},
        {"TIFF", EncodeTiff(image), DecodeTiff},
        {"JPEG 2000", EncodeJpeg2000(image), DecodeJpeg2000},
        {"PCX", PcxFixture(), DecodePcx},
        {"PCX palette", PcxPaletteFixture(), DecodePcx},
        {"SGI", SgiFixture(), DecodeSgi},
        {"PPM", PpmFixture(), DecodePnm},
        {"PSD", PsdFixture(), DecodePsd},
        {"Autodesk", AutodeskFixture(), DecodeAutodesk},
        {"Dr. Halo", HaloCutFixture(), DecodeHaloCut},
        {"PSP", PspFixture(), DecodePsp},
        {"PCD", PcdFixture(), DecodePcd},
    };
}

// Runs the decoder on the bytes, which end where their allocation ends (so that a read past
// them is reported); only the loader's own errors may come out, and a failed decode leaves
// the bitmap as it was.
void ExpectErrorOrImage(const TSample& s, const QByteArray& bytes, const char* what, int index)
{
    TBitmap32 bitmap(1, 1);
    bitmap.Clear(0x12345678u);
    const TTailBytes input(bytes);
    try {
        s.Decode(input, bitmap);
        EXPECT_LE(int64_t(bitmap.Width()) * bitmap.Height(), int64_t(1) << 20) << s.Name << " " << what << " " << index;
    } catch (const Exception&) {
        EXPECT_EQ(bitmap.Width(), 1) << s.Name << " " << what << " " << index;
        EXPECT_EQ(bitmap.Pixel(0, 0), 0x12345678u) << s.Name << " " << what << " " << index;
    }
}

TEST(DamagedFiles, EveryTruncationGivesAnErrorOrAnImage)
{
    // Every length; past the first 4 KiB (where the Photo CD file's headers are), in its
    // 40 KiB of image rows, which it checks by their end, one length in 97 and the last 256.
    for (const TSample& s : Samples()) {
        const int size = int(s.Bytes.size());
        for (int n = 0; n < size; n += n < 4096 || size - n <= 256 ? 1 : 97)
            ExpectErrorOrImage(s, s.Bytes.left(n), "truncated to", n);
    }
}

TEST(DamagedFiles, RandomByteDamageGivesAnErrorOrAnImage)
{
    std::mt19937 random(7);
    for (const TSample& s : Samples()) {
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes = s.Bytes;
            const int flips = 1 + int(random() % 4);
            for (int k = 0; k < flips; ++k)
                bytes[qsizetype(random() % uint32_t(bytes.size()))] = char(random());
            ExpectErrorOrImage(s, bytes, "damage round", round);
        }
    }
}

// Headers that claim huge images in a few bytes are refused before any allocation.
TEST(DamagedFiles, HugeClaimedSizesAreRefused)
{
    QByteArray tga(18, '\0');
    tga[2] = 10; // RLE true colour
    tga[12] = tga[13] = tga[14] = tga[15] = char(0xFF);
    tga[16] = 32;
    QByteArray pcx = PcxFixture();
    pcx[8] = pcx[9] = pcx[10] = pcx[11] = char(0xFF);
    pcx[66] = pcx[67] = char(0xFF);
    QByteArray sgi = SgiFixture();
    sgi[6] = sgi[7] = sgi[8] = sgi[9] = char(0xFF);
    QByteArray psd = PsdFixture();
    psd[14] = psd[18] = char(0x7F);
    const QByteArray ppm("P6 30000 30000 255\n");
    QByteArray gif = Samples()[2].Bytes;
    gif[6] = gif[7] = gif[8] = gif[9] = char(0xFF); // logical screen 65535 x 65535
    const std::vector<TSample> hostile{
        {"TGA", tga, DecodeTga}, {"PCX", pcx, DecodePcx}, {"SGI", sgi, DecodeSgi},
        {"PSD", psd, DecodePsd}, {"PPM", ppm, DecodePnm}, {"GIF", gif, DecodeGif},
    };
    for (const TSample& s : hostile) {
        TBitmap32 bitmap;
        EXPECT_THROW(s.Decode(TTailBytes(s.Bytes), bitmap), EInvalidGraphic) << s.Name;
    }
}

TEST(DamagedFiles, ErrorNamesTheFormat)
{
    TBitmap32 bitmap;
    try {
        DecodePng(QByteArray("not a png"), bitmap);
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("PNG image is not valid"));
    }
}

}

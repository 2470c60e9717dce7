// TIFF alpha as other programs write it: unassociated alpha (ExtraSamples = 2) keeps its stored
// colours exactly, also where a pixel is fully transparent; associated alpha is un-premultiplied
// once. Fixtures are written with libtiff in every layout the decoder meets.
#include "platform/formats/TiffCodec.h"

#include "common/PixelChecks.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>

namespace {

struct TRgba {
    uint8_t R, G, B, A;
};

// 4 x 3 pixels: fully transparent ones with colour, every kind of partial alpha, opaque.
const TRgba Pixels[12] = {
    {200, 100, 50, 0},  {255, 255, 255, 0}, {13, 240, 77, 1},   {255, 0, 128, 7},
    {90, 91, 92, 64},   {255, 255, 0, 127}, {1, 2, 3, 128},     {250, 5, 160, 129},
    {33, 66, 99, 200},  {255, 128, 0, 254}, {12, 34, 56, 255},  {0, 0, 0, 255},
};

struct TTiffLayout {
    const char* Name;
    uint16_t Compression;
    bool Planar;
    bool BigEndian;
};

const TTiffLayout Layouts[] = {
    {"uncompressed", COMPRESSION_NONE, false, false},  {"LZW", COMPRESSION_LZW, false, false},
    {"deflate", COMPRESSION_ADOBE_DEFLATE, false, false}, {"planar", COMPRESSION_NONE, true, false},
    {"big-endian", COMPRESSION_NONE, false, true},     {"planar LZW big-endian", COMPRESSION_LZW, true, true},
};

uint8_t Premultiplied(uint8_t c, uint8_t a) { return uint8_t((c * a + 127) / 255); }

QByteArray WriteTiff(const QString& path, const TTiffLayout& layout, uint16_t alphaKind)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), layout.BigEndian ? "wb" : "wl");
    const uint32_t w = 4, h = 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, layout.Planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.Compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &alphaKind);
    const bool associated = alphaKind == EXTRASAMPLE_ASSOCALPHA;
    auto sample = [&](const TRgba& p, int s) -> uint8_t {
        const uint8_t v = s == 0 ? p.R : s == 1 ? p.G : s == 2 ? p.B : p.A;
        return associated && s < 3 ? Premultiplied(v, p.A) : v;
    };
    uint8_t row[16];
    if (layout.Planar) {
        // Plane after plane: the strips of one sample are written before the next one's.
        for (int s = 0; s < 4; ++s)
            for (uint32_t y = 0; y < h; ++y) {
                for (uint32_t x = 0; x < w; ++x)
                    row[x] = sample(Pixels[y * w + x], s);
                TIFFWriteScanline(tif, row, y, uint16_t(s));
            }
    } else {
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x)
                for (int s = 0; s < 4; ++s)
                    row[x * 4 + s] = sample(Pixels[y * w + x], s);
            TIFFWriteScanline(tif, row, y, 0);
        }
    }
    TIFFClose(tif);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Every layout written with the alpha kind decodes to expected(pixel) at each pixel.
template <class Expected>
void ExpectEveryLayoutDecodesTo(uint16_t alphaKind, Expected expected)
{
    QTemporaryDir dir;
    for (const TTiffLayout& layout : Layouts) {
        const QByteArray file = WriteTiff(dir.filePath(QStringLiteral("alpha.tif")), layout, alphaKind);
        TBitmap32 bitmap;
        DecodeTiff(file, bitmap);
        ASSERT_EQ(bitmap.Width(), 4) << layout.Name;
        ASSERT_EQ(bitmap.Height(), 3) << layout.Name;
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(PixelText(bitmap.Pixel(i % 4, i / 4)), PixelText(expected(Pixels[i]))) << layout.Name << " pixel " << i;
    }
}

TEST(TiffAlpha, UnassociatedAlphaKeepsTheStoredColours)
{
    ExpectEveryLayoutDecodesTo(EXTRASAMPLE_UNASSALPHA, [](const TRgba& p) { return Color32(p.R, p.G, p.B, p.A); });
}

TEST(TiffAlpha, AssociatedAlphaIsUnpremultipliedOnce)
{
    ExpectEveryLayoutDecodesTo(EXTRASAMPLE_ASSOCALPHA, [](const TRgba& p) {
        // What the file holds, divided back by alpha with rounding; transparent stays black.
        auto undo = [&](uint8_t c) {
            const unsigned stored = Premultiplied(c, p.A);
            return p.A == 0 ? uint8_t(0) : uint8_t(std::min(255u, (stored * 255 + p.A / 2) / p.A));
        };
        return Color32(undo(p.R), undo(p.G), undo(p.B), p.A);
    });
}

}

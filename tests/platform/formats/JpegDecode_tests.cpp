// The JPEG decoder writes the library's BGRA straight into the image: the same pixels as the
// library's RGB output turned into opaque 0xFFRRGGBB, for colour and grey files.
#include "platform/formats/JpegCodec.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>

namespace {

// Decodes with libjpeg directly and packs each RGB triple as opaque 0xFFRRGGBB in row order. The
// image size is returned through width and height.
std::vector<uint32_t> LibraryRgb(const QByteArray& bytes, int& width, int& height)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // Setting RGB output after reading the header makes libjpeg expand grey files to equal R, G
    // and B, so grey and colour files are compared the same way.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    width = int(cinfo.output_width);
    height = int(cinfo.output_height);
    std::vector<uint32_t> pixels;
    std::vector<unsigned char> row(size_t(width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < width; ++x)
            pixels.push_back(0xFF000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2]);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

TEST(JpegDecode, ColourAndGreyFilesGiveTheLibrarysRgbAsOpaquePixels)
{
    TBitmap32 image(37, 21);
    uint32_t noise = 5;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x) {
            // A linear congruential step seeded with 5 adds fixed noise, so the image is not
            // smooth and every run gives the same file.
            noise = noise * 1664525u + 1013904223u;
            image.SetPixel(x, y, Color32(uint8_t(x * 7 + (noise >> 28)), uint8_t(y * 12), uint8_t(noise >> 24)));
        }
    std::vector<uint8_t> grey(37 * 21);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = uint8_t(i * 13);
    const struct {
        const char* Name;
        QByteArray File;
    } cases[] = {
        {"colour", EncodeJpeg(image, 90)},
        {"colour, low quality", EncodeJpeg(image, 20)},
        {"grey", EncodeJpegGrey(grey.data(), 37, 21, 80)},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        const std::vector<uint32_t> expected = LibraryRgb(c.File, w, h);
        TBitmap32 bitmap;
        DecodeJpeg(c.File, bitmap);
        ASSERT_EQ(bitmap.Width(), w) << c.Name;
        ASSERT_EQ(bitmap.Height(), h) << c.Name;
        // Compares the first w * h words of Bits, taken as rows of width w, with the library's
        // pixels.
        EXPECT_EQ(std::vector<uint32_t>(bitmap.Bits(), bitmap.Bits() + w * h), expected) << c.Name;
    }
}

}

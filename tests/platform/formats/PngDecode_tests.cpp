// The PNG decoder against the library's own simplified reader (the form it replaced): the same
// 8-bit BGRA for every colour type, bit depth, transparency, gamma and interlace, except where
// that reader is wrong (16-bit interlaced files), and the same answer for damaged files.
#include "platform/formats/PngCodec.h"

#include "platform/formats/PngChunks.h"

#include "platform/gfx/Picture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <random>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

// One PNG to write: colour type, bit depth, whether a tRNS chunk is added, the gamma chunk, and
// interlacing.
struct TPngForm {
    int Colour;
    int Depth;
    bool Trns = false;
    int Gamma = 0; // gAMA in 1/100000, 0 for none; -1 for an sRGB chunk
    bool Interlaced = false;
};

// libpng write callback: appends the bytes to the QByteArray passed as the io pointer.
void AppendToBytes(png_structp png, png_bytep data, size_t size)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A 7 x 5 image of random samples in the given form, written with the library's full API.
QByteArray WritePng(const TPngForm& f, uint32_t seed)
{
    const int width = 7, height = 5;
    const int channels = f.Colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : f.Colour == PNG_COLOR_TYPE_RGB ? 3
                       : f.Colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // Worked examples: RGB at depth 16 gives 7 * 3 * 16 = 336 bits, or 42 bytes. Grey at depth 1
    // gives (7 + 7) / 8 = 1 byte.
    const int rowBytes = (width * channels * f.Depth + 7) / 8;
    std::mt19937 random(seed);
    // At least 8 bytes a row: the transparent key is taken from the first samples.
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(size_t(std::max(rowBytes, 8))));
    for (auto& row : rows)
        for (auto& b : row)
            b = png_byte(random());
    // Only 8-bit indices can reach the 20-entry palette's end. Depths 1, 2 and 4 give at most 1, 3
    // and 15.
    if (f.Colour == PNG_COLOR_TYPE_PALETTE && f.Depth == 8)
        for (auto& row : rows)
            for (auto& b : row)
                b = png_byte(b % 20); // indices inside the palette
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, width, height, f.Depth, f.Colour, f.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[20];
    png_byte paletteAlpha[20];
    for (int i = 0; i < 20; ++i) {
        palette[i] = {png_byte(i * 13), png_byte(255 - i * 7), png_byte(i * 29 % 256)};
        paletteAlpha[i] = png_byte(i * 37 % 256);
    }
    // Depth 1 gives 2 entries, depth 4 gives 16, and depth 8 gives 20. The result is used only for
    // palette images.
    const int entries = std::min(20, 1 << std::min(f.Depth, 8));
    if (f.Colour == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, entries);
    if (f.Trns) {
        png_color_16 key{};
        // The first sample's bits are the top bits of the first byte. Shifting by 8 - depth makes
        // the key equal the first pixel's grey value, so at least one pixel matches it.
        key.gray = png_uint_16(rows[0][0] >> (8 - std::min(f.Depth, 8)));
        // The RGB key is the first pixel's samples: big-endian pairs at depth 16, single bytes
        // otherwise.
        key.red = png_uint_16(f.Depth == 16 ? (rows[0][0] << 8 | rows[0][1]) : rows[0][0]);
        key.green = png_uint_16(f.Depth == 16 ? (rows[0][2] << 8 | rows[0][3]) : rows[0][1]);
        key.blue = png_uint_16(f.Depth == 16 ? (rows[0][4] << 8 | rows[0][5]) : rows[0][2]);
        if (f.Colour == PNG_COLOR_TYPE_GRAY && f.Depth == 16)
            key.gray = png_uint_16(rows[0][0] << 8 | rows[0][1]);
        // Palette images get per-entry alpha. The other types pass a count of 0 and use the key
        // instead.
        png_set_tRNS(png, info, paletteAlpha, f.Colour == PNG_COLOR_TYPE_PALETTE ? entries : 0, &key);
    }
    if (f.Gamma > 0)
        png_set_gAMA_fixed(png, info, f.Gamma);
    if (f.Gamma < 0)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    // Adam7 gives 7 passes, otherwise 1. Every pass is handed all rows, and libpng picks out the
    // pass's pixels.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (auto& row : rows)
            png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The simplified reader's BGRA, or empty when it refuses the file.
std::vector<uint32_t> SimplifiedRead(const QByteArray& bytes, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> pixels;
    // When the header is refused, pixels stays empty and width and height are left as the caller
    // set them.
    if (png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size()))) {
        image.format = PNG_FORMAT_BGRA;
        pixels.resize(size_t(image.width) * image.height);
        // A stride of 0 lets libpng derive the row stride from the width. A failed finish empties
        // the result to signal refusal.
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            pixels.clear();
        width = int(image.width);
        height = int(image.height);
    }
    png_image_free(&image);
    return pixels;
}

std::string FormName(const TPngForm& f)
{
    return "colour " + std::to_string(f.Colour) + " depth " + std::to_string(f.Depth) + (f.Trns ? " tRNS" : "")
         + " gamma " + std::to_string(f.Gamma) + (f.Interlaced ? " interlaced" : "");
}

TEST(PngDecode, EveryFormGivesTheSimplifiedReadersPixels)
{
    const struct {
        int Colour;
        std::vector<int> Depths;
        bool TrnsAllowed;
    } types[] = {
        {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true},      {PNG_COLOR_TYPE_RGB, {8, 16}, true},
        {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},       {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
        {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false},
    };
    // `compared` also seeds WritePng, so each form gets its own random samples.
    int compared = 0;
    for (const auto& t : types)
        for (int depth : t.Depths)
            for (bool trns : {false, true}) {
                // Grey with alpha and RGBA cannot carry a tRNS chunk.
                if (trns && !t.TrnsAllowed)
                    continue;
                for (int gamma : {0, -1, 45455, 100000, 70000})
                    for (bool interlaced : {false, true}) {
                        const TPngForm form{t.Colour, depth, trns, gamma, interlaced};
                        const QByteArray png = WritePng(form, uint32_t(compared));
                        // The simplified reader mixes up the rows of 16-bit interlaced files: those
                        // must give what the same image gives not interlaced.
                        const bool sameAsPlain = interlaced && depth == 16;
                        const TPngForm plain{t.Colour, depth, trns, gamma, false};
                        int w = 0, h = 0;
                        const std::vector<uint32_t> expected =
                            SimplifiedRead(sameAsPlain ? WritePng(plain, uint32_t(compared)) : png, w, h);
                        ASSERT_FALSE(expected.empty()) << FormName(form);
                        TBitmap32 bitmap;
                        DecodePng(png, bitmap);
                        ASSERT_EQ(bitmap.Width(), w) << FormName(form);
                        ASSERT_EQ(bitmap.Height(), h) << FormName(form);
                        const std::vector<uint32_t> got(bitmap.Bits(), bitmap.Bits() + w * h);
                        EXPECT_EQ(got, expected) << FormName(form);
                        ++compared;
                    }
            }
    // The loops cover 100 grey, 40 RGB, 80 palette, 20 grey-with-alpha and 20 RGBA forms, 260 in
    // all.
    EXPECT_GT(compared, 100);
}

TEST(PngDecode, DamagedFilesGiveTheSimplifiedReadersAnswer)
{
    std::mt19937 random(11);
    // A single interlaced 8-bit RGBA file with a gamma chunk is the base for every damaged
    // variant.
    const QByteArray base = WritePng({PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 45455, true}, 3);
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = base;
        for (int k = 0; k < 1 + int(random() % 3); ++k)
            bytes[qsizetype(8 + random() % uint32_t(bytes.size() - 8))] = char(random());
        int w = 0, h = 0;
        const std::vector<uint32_t> expected = SimplifiedRead(bytes, w, h);
        TBitmap32 bitmap;
        try {
            DecodePng(bytes, bitmap);
            // Whenever the decoder accepts a file, the simplified reader must have accepted it
            // too, with the same pixels.
            ASSERT_FALSE(expected.empty()) << round;
            EXPECT_EQ(std::vector<uint32_t>(bitmap.Bits(), bitmap.Bits() + w * h), expected) << round;
        } catch (const EInvalidGraphic&) {
            // Refused where the library read on: only for a chunk that runs past the end.
            if (!expected.empty()) {
                // The chunk walker, given a callback that accepts every chunk, must throw by
                // itself. That shows the refusal comes from the chunk structure.
                EXPECT_THROW(WalkPngChunks(bytes, u"PNG"_s, [](const char*, const char*, uint32_t) { return true; }),
                             EInvalidGraphic) << round;
            }
        }
    }
}

}

#include "platform/formats/JpegCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"JPEG"_s;
// An 8x8 block of one DC value and an end-of-block code takes a few bits; progressive
// end-of-band runs go further, so the ratio is generous.
constexpr int64_t JpegPixelsPerByte = 4096;
// libjpeg's own working memory (coefficient buffers of progressive images) is capped too.
constexpr long JpegMaxMemory = 512L << 20;

// libjpeg reports errors by calling error_exit, which must not return. The routines that
// use setjmp keep no C++ objects with destructors in their own frames.
struct TJpegError {
    jpeg_error_mgr Mgr;
    std::jmp_buf Jump;
};

void ErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->Jump, 1);
}

void SilentMessage(j_common_ptr) {}

void InitError(TJpegError& err)
{
    jpeg_std_error(&err.Mgr);
    err.Mgr.error_exit = ErrorExit;
    err.Mgr.output_message = SilentMessage;
}

// Reads the header; answers false on a damaged stream. On true the caller must finish
// with DecodeRows or jpeg_destroy_decompress.
bool ReadHeader(jpeg_decompress_struct& cinfo, TJpegError& err, const QByteArray& bytes)
{
    cinfo.err = &err.Mgr;
    InitError(err);
    jpeg_create_decompress(&cinfo);
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.mem->max_memory_to_use = JpegMaxMemory;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
        cinfo.out_color_space = JCS_CMYK;
    else
        cinfo.out_color_space = JCS_EXT_BGRA; // B, G, R, 255: the bitmap's own bytes
    return true;
}

// Decodes into out (width * height pixels, already allocated); answers false on an error.
// Always destroys the decompressor.
bool DecodeRows(jpeg_decompress_struct& cinfo, TJpegError& err, TColor32* out, unsigned char* row)
{
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const bool cmyk = cinfo.out_color_space == JCS_CMYK;
    // Adobe's CMYK JPEGs store inverted inks; that is what every reader assumes.
    while (cinfo.output_scanline < cinfo.output_height) {
        TColor32* dst = out + size_t(cinfo.output_scanline) * cinfo.output_width;
        if (!cmyk) {
            JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(dst)};
            jpeg_read_scanlines(&cinfo, rows, 1);
            continue;
        }
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            const unsigned c = row[x * 4], m = row[x * 4 + 1], y = row[x * 4 + 2], k = row[x * 4 + 3];
            dst[x] = Color32(uint8_t(c * k / 255), uint8_t(m * k / 255), uint8_t(y * k / 255));
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct TEncodeResult {
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    ~TEncodeResult() { std::free(Buffer); }
};

// channels 3 (RGB from ARGB pixels) or 1 (grey bytes).
bool EncodeRows(const void* pixels, int width, int height, int channels, int quality, TEncodeResult& result,
                unsigned char* row)
{
    jpeg_compress_struct cinfo;
    TJpegError err;
    cinfo.err = &err.Mgr;
    InitError(err);
    jpeg_create_compress(&cinfo);
    if (setjmp(err.Jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_mem_dest(&cinfo, &result.Buffer, &result.Size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = channels;
    cinfo.in_color_space = channels == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const size_t y = cinfo.next_scanline;
        if (channels == 3) {
            const TColor32* src = static_cast<const TColor32*>(pixels) + y * size_t(width);
            for (int x = 0; x < width; ++x) {
                row[x * 3] = RedComponent(src[x]);
                row[x * 3 + 1] = GreenComponent(src[x]);
                row[x * 3 + 2] = BlueComponent(src[x]);
            }
        } else {
            const uint8_t* src = static_cast<const uint8_t*>(pixels) + y * size_t(width);
            for (int x = 0; x < width; ++x)
                row[x] = src[x];
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

QByteArray Encode(const void* pixels, int width, int height, int channels, int quality)
{
    if (width < 1 || height < 1 || width > 65500 || height > 65500)
        throw EInvalidGraphic(u"JPEG image could not be written"_s);
    TEncodeResult result;
    std::vector<unsigned char> row(size_t(width) * 3);
    if (!EncodeRows(pixels, width, height, channels, std::clamp(quality, 1, 100), result, row.data()))
        throw EInvalidGraphic(u"JPEG image could not be written"_s);
    return QByteArray(reinterpret_cast<const char*>(result.Buffer), qsizetype(result.Size));
}

}

void DecodeJpeg(const QByteArray& bytes, TBitmap32& bitmap)
{
    jpeg_decompress_struct cinfo;
    TJpegError err;
    if (!ReadHeader(cinfo, err, bytes))
        RaiseInvalidGraphic(FormatName);
    TRawImage raw;
    std::vector<unsigned char> row;
    try {
        raw.Allocate(FormatName, cinfo.image_width, cinfo.image_height, bytes.size(), JpegPixelsPerByte);
        row.resize(size_t(cinfo.image_width) * 4);
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    if (!DecodeRows(cinfo, err, raw.Pixels.data(), row.data()))
        RaiseInvalidGraphic(FormatName);
    raw.DeliverTo(bitmap);
}

QByteArray EncodeJpeg(const TBitmap32& bitmap, int quality)
{
    return Encode(bitmap.Bits(), bitmap.Width(), bitmap.Height(), 3, quality);
}

QByteArray EncodeJpegGrey(const uint8_t* grey, int width, int height, int quality)
{
    return Encode(grey, width, height, 1, quality);
}

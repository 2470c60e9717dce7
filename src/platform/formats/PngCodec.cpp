#include "platform/formats/PngCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/formats/PngChunks.h"
#include "platform/gfx/Picture.h"

#include <bit>
#include <cstring>
#include <png.h>

using namespace Qt::StringLiterals;

// PNG_FORMAT_BGRA stores B, G, R, A bytes: a little-endian 0xAARRGGBB word.
static_assert(std::endian::native == std::endian::little);

namespace {
const QString FormatName = u"PNG"_s;
// Deflate expands at most about 1032:1, and a 1-bit image holds 8 pixels per byte.
constexpr int64_t PngPixelsPerByte = 8300;
}

void DecodePng(const QByteArray& bytes, TBitmap32& bitmap)
{
    // The library trusts a chunk's declared length and allocates it before reading: a few
    // bytes could claim gigabytes. Every chunk must lie inside the file.
    WalkPngChunks(bytes, FormatName,
                  [](const char* type, const char*, uint32_t) { return std::memcmp(type, "IEND", 4) != 0; });
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size())))
        RaiseInvalidGraphic(FormatName);
    struct Guard {
        png_image* Image;
        ~Guard() { png_image_free(Image); }
    } guard{&image};

    TRawImage raw;
    raw.Allocate(FormatName, image.width, image.height, bytes.size(), PngPixelsPerByte);
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, raw.Pixels.data(), 0, nullptr))
        RaiseInvalidGraphic(FormatName);
    raw.DeliverTo(bitmap);
}

QByteArray EncodePng(const TBitmap32& bitmap)
{
    if (bitmap.Empty())
        throw EInvalidGraphic(u"Cannot save an empty PNG image"_s);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bitmap.Width());
    image.height = png_uint_32(bitmap.Height());
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.Bits(), 0, nullptr))
        throw EInvalidGraphic(u"PNG image could not be written"_s);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, bitmap.Bits(), 0, nullptr))
        throw EInvalidGraphic(u"PNG image could not be written"_s);
    out.resize(qsizetype(size));
    return out;
}

#include "platform/formats/PngCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/formats/PngChunks.h"
#include "platform/gfx/Picture.h"

#include <bit>
#include <csetjmp>
#include <cstring>
#include <png.h>

using namespace Qt::StringLiterals;

// BGRA bytes are a little-endian 0xAARRGGBB word.
static_assert(std::endian::native == std::endian::little);

namespace {
const QString FormatName = u"PNG"_s;
// Deflate expands at most about 1032:1, and a 1-bit image holds 8 pixels per byte.
constexpr int64_t PngPixelsPerByte = 8300;
// The library's own limits: no ancillary chunk (text, profile) may make it allocate more than
// this, nor keep more than so many chunks of one kind.
constexpr png_alloc_size_t PngChunkMallocMax = png_alloc_size_t(8) << 20;
constexpr png_uint_32 PngChunkCacheMax = 128;

struct TPngInput {
    const uint8_t* Data;
    size_t Size;
    size_t Pos = 8; // the signature is checked before the library reads
};

void ReadInput(png_structp png, png_bytep out, size_t count)
{
    auto* in = static_cast<TPngInput*>(png_get_io_ptr(png));
    if (count > in->Size - in->Pos)
        png_error(png, "truncated");
    std::memcpy(out, in->Data + in->Pos, count);
    in->Pos += count;
}

// The library reports through longjmp; its messages are not shown (the caller raises the
// format's own error).
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct TPngReader {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    ~TPngReader() { png_destroy_read_struct(&Png, &Info, nullptr); }
};

// The functions that may longjmp hold no object with a destructor.
bool ReadHeader(TPngReader& r, TPngInput& input, png_uint_32& width, png_uint_32& height)
{
    if (setjmp(png_jmpbuf(r.Png)))
        return false;
    png_set_read_fn(r.Png, &input, ReadInput);
    png_set_sig_bytes(r.Png, 8);
    png_set_user_limits(r.Png, png_uint_32(MaxImageDimension), png_uint_32(MaxImageDimension));
    png_set_chunk_malloc_max(r.Png, PngChunkMallocMax);
    png_set_chunk_cache_max(r.Png, PngChunkCacheMax);
    png_read_info(r.Png, r.Info);
    int depth = 0, colour = 0;
    png_get_IHDR(r.Png, r.Info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    // 8-bit sRGB BGRA, colour not premultiplied: every form expanded, grey made colour, the
    // file's gamma brought to sRGB, 16 bits scaled with rounding. A file that states no gamma
    // is taken as sRGB, or as linear light at 16 bits (as the library's simplified reader does).
    png_set_expand(r.Png);
    if (!(colour & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(r.Png);
    png_fixed_point fileGamma = 0;
    const bool statesGamma = png_get_gAMA_fixed(r.Png, r.Info, &fileGamma) != 0;
    png_set_alpha_mode_fixed(r.Png, PNG_ALPHA_PNG, depth == 16 && !statesGamma ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
    png_set_alpha_mode_fixed(r.Png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (depth == 16)
        png_set_scale_16(r.Png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.Png, r.Info, PNG_INFO_tRNS))
        png_set_add_alpha(r.Png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(r.Png);
    png_set_interlace_handling(r.Png);
    png_read_update_info(r.Png, r.Info);
    return png_get_rowbytes(r.Png, r.Info) == size_t(width) * 4;
}

bool ReadRows(TPngReader& r, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(r.Png)))
        return false;
    png_read_image(r.Png, rows);
    return true;
}

}

void DecodePng(const QByteArray& bytes, TBitmap32& bitmap)
{
    // The library trusts a chunk's declared length and allocates it before reading: a few
    // bytes could claim gigabytes. Every chunk must lie inside the file.
    if (!bytes.startsWith(PngSignature))
        RaiseInvalidGraphic(FormatName);
    WalkPngChunks(bytes, FormatName,
                  [](const char* type, const char*, uint32_t) { return std::memcmp(type, "IEND", 4) != 0; });

    TPngReader reader;
    reader.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (reader.Png)
        reader.Info = png_create_info_struct(reader.Png);
    if (!reader.Info)
        RaiseInvalidGraphic(FormatName);
    TPngInput input{reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
    png_uint_32 width = 0, height = 0;
    if (!ReadHeader(reader, input, width, height))
        RaiseInvalidGraphic(FormatName);

    TRawImage raw;
    raw.Allocate(FormatName, width, height, bytes.size(), PngPixelsPerByte);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(raw.Row(int(y)));
    if (!ReadRows(reader, rows.data()))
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
    // One pass into a buffer of the largest size the file can have (deflate's stored blocks).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, bitmap.Bits(), 0, nullptr))
        throw EInvalidGraphic(u"PNG image could not be written"_s);
    out.resize(qsizetype(size));
    out.squeeze();
    return out;
}

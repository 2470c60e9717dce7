/*
 * Decodes and encodes JPEG 2000 through OpenJPEG, with the stream held in memory. TMemory is a
 * byte array plus a position that the four stream callbacks read, write and move, and MakeStream
 * binds it to an OpenJPEG stream. TOpjResources frees the stream, codec and image on every exit,
 * including when an error is raised. Decoding reads the header and checks the size and plane
 * memory before the library allocates anything. It then decodes and converts up to four components
 * to 32-bit pixels. Encoding writes all pixels as four 8-bit sRGB planes into a JP2 file.
 */
#include "platform/formats/Jpeg2000Codec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <openjpeg.h>

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"JPEG 2000"_s;
// Wavelet code blocks of constant value cost almost nothing.
constexpr int64_t J2kPixelsPerByte = 8192;

struct TMemory {
    QByteArray* Bytes;
    // Read and write offset into Bytes, which the seek and skip callbacks also move.
    OPJ_OFF_T Pos = 0;
};

OPJ_SIZE_T ReadFn(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* m = static_cast<TMemory*>(user);
    const OPJ_OFF_T avail = OPJ_OFF_T(m->Bytes->size()) - m->Pos;
    // At or past the end, OpenJPEG takes (OPJ_SIZE_T)-1 as end of stream.
    if (avail <= 0)
        return OPJ_SIZE_T(-1);
    const OPJ_SIZE_T n = std::min<OPJ_SIZE_T>(count, OPJ_SIZE_T(avail));
    std::memcpy(buffer, m->Bytes->constData() + m->Pos, n);
    m->Pos += OPJ_OFF_T(n);
    return n;
}

OPJ_SIZE_T WriteFn(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* m = static_cast<TMemory*>(user);
    const OPJ_OFF_T end = m->Pos + OPJ_OFF_T(count);
    // Writes past the end grow the array, and zero bytes fill any gap left by a seek.
    if (end > OPJ_OFF_T(m->Bytes->size()))
        m->Bytes->resize(qsizetype(end), '\0');
    std::memcpy(m->Bytes->data() + m->Pos, buffer, count);
    m->Pos = end;
    return count;
}

OPJ_OFF_T SkipFn(OPJ_OFF_T count, void* user)
{
    auto* m = static_cast<TMemory*>(user);
    const OPJ_OFF_T target = m->Pos + count;
    if (target < 0)
        return -1;
    m->Pos = target;
    return count;
}

OPJ_BOOL SeekFn(OPJ_OFF_T position, void* user)
{
    auto* m = static_cast<TMemory*>(user);
    if (position < 0)
        return OPJ_FALSE;
    m->Pos = position;
    return OPJ_TRUE;
}

// Swallows OpenJPEG's messages, so failures show only through return values.
void Silent(const char*, void*) {}

opj_stream_t* MakeStream(TMemory& memory, bool input)
{
    // 64 KiB of library buffering, with input choosing a read or a write stream.
    opj_stream_t* stream = opj_stream_create(1 << 16, input ? OPJ_TRUE : OPJ_FALSE);
    // There is no free function, so the caller owns memory, which must outlive the stream.
    opj_stream_set_user_data(stream, &memory, nullptr);
    opj_stream_set_user_data_length(stream, OPJ_UINT64(memory.Bytes->size()));
    opj_stream_set_read_function(stream, ReadFn);
    opj_stream_set_write_function(stream, WriteFn);
    opj_stream_set_skip_function(stream, SkipFn);
    opj_stream_set_seek_function(stream, SeekFn);
    return stream;
}

void Quiet(opj_codec_t* codec)
{
    opj_set_error_handler(codec, Silent, nullptr);
    opj_set_warning_handler(codec, Silent, nullptr);
    opj_set_info_handler(codec, Silent, nullptr);
}

struct TOpjResources {
    opj_stream_t* Stream = nullptr;
    opj_codec_t* Codec = nullptr;
    opj_image_t* Image = nullptr;
    // Members are freed in reverse order of use, image first, and each may be null when setup
    // stopped early.
    ~TOpjResources()
    {
        if (Image) opj_image_destroy(Image);
        if (Codec) opj_destroy_codec(Codec);
        if (Stream) opj_stream_destroy(Stream);
    }
};

// A component sample scaled to 8 bits.
uint8_t Sample(const opj_image_comp_t& c, OPJ_UINT32 x, OPJ_UINT32 y)
{
    // Subsampled components are indexed at x / dx, clamped to the component's last column and row.
    const OPJ_UINT32 cx = std::min(x / std::max<OPJ_UINT32>(c.dx, 1), c.w - 1);
    const OPJ_UINT32 cy = std::min(y / std::max<OPJ_UINT32>(c.dy, 1), c.h - 1);
    int64_t v = c.data[size_t(cy) * c.w + cx];
    // Signed samples are shifted to unsigned, so at 8 bits -128 becomes 0.
    if (c.sgnd)
        v += int64_t(1) << (c.prec - 1);
    const int64_t maxValue = (int64_t(1) << c.prec) - 1;
    v = std::clamp<int64_t>(v, 0, maxValue);
    // Example: at 12 bits maxValue is 4095, and 2048 becomes (2048 * 255 + 2047) / 4095 = 128.
    return uint8_t(c.prec == 8 ? v : (v * 255 + maxValue / 2) / maxValue);
}

}

void DecodeJpeg2000(const QByteArray& bytes, TBitmap32& bitmap)
{
    static const char jp2Signature[] = "\x00\x00\x00\x0CjP  \r\n\x87\n";
    static const char j2kSignature[] = "\xFF\x4F\xFF\x51";
    OPJ_CODEC_FORMAT codecFormat;
    if (bytes.startsWith(QByteArray(jp2Signature, 12)))
        codecFormat = OPJ_CODEC_JP2;
    else if (bytes.startsWith(QByteArray(j2kSignature, 4)))
        codecFormat = OPJ_CODEC_J2K;
    else
        RaiseInvalidGraphic(FormatName);

    // TMemory takes a non-const pointer, so it is given a local array rather than bytes.
    QByteArray data = bytes;
    TMemory memory{&data};
    TOpjResources res;
    res.Stream = MakeStream(memory, true);
    res.Codec = opj_create_decompress(codecFormat);
    Quiet(res.Codec);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(res.Codec, &params) || !opj_read_header(res.Stream, res.Codec, &res.Image) || !res.Image)
        RaiseInvalidGraphic(FormatName);
    const opj_image_t& header = *res.Image;
    // Empty extents and more than 16384 components are refused before any sizes are computed.
    if (header.x1 <= header.x0 || header.y1 <= header.y0 || header.numcomps < 1 || header.numcomps > 16384)
        RaiseInvalidGraphic(FormatName);
    // Checked before opj_decode allocates the component planes: the image, and every plane
    // (four bytes a sample, each subsampled by its own step) with the 32-bit image beside them.
    const int64_t width = int64_t(header.x1) - header.x0, height = int64_t(header.y1) - header.y0;
    CheckImageSize(FormatName, width, height, bytes.size(), J2kPixelsPerByte);
    // Starts with the 32-bit output image at four bytes a pixel.
    int64_t planeBytes = width * height * 4;
    for (OPJ_UINT32 i = 0; i < header.numcomps; ++i) {
        const int64_t dx = std::max<OPJ_UINT32>(header.comps[i].dx, 1), dy = std::max<OPJ_UINT32>(header.comps[i].dy, 1);
        // Example: 1000 x 600 with dx = dy = 2 is 500 * 300 samples, or 600,000 bytes. The check
        // runs per plane, so the sum stops far below any overflow.
        planeBytes += (width + dx - 1) / dx * ((height + dy - 1) / dy) * 4;
        CheckImageLoadBytes(FormatName, planeBytes);
    }
    if (!opj_decode(res.Codec, res.Stream, res.Image) || !opj_end_decompress(res.Codec, res.Stream))
        RaiseInvalidGraphic(FormatName);

    const opj_image_t& img = *res.Image;
    // Components past the fourth are ignored, and only these are validated and read.
    const OPJ_UINT32 n = std::min<OPJ_UINT32>(img.numcomps, 4);
    for (OPJ_UINT32 i = 0; i < n; ++i)
        if (!img.comps[i].data || img.comps[i].w == 0 || img.comps[i].h == 0 || img.comps[i].prec < 1
            || img.comps[i].prec > 31)
            RaiseInvalidGraphic(FormatName);
    TRawImage raw;
    raw.Allocate(FormatName, int64_t(img.x1) - img.x0, int64_t(img.y1) - img.y0, bytes.size(), J2kPixelsPerByte);
    // One component is grey, two are grey with alpha, three are colour and four are colour with
    // alpha.
    const bool grey = n < 3;
    const bool hasAlpha = n == 2 || n == 4;
    // sYCC uses the full-range YCbCr to RGB formulas, while other colour spaces are read as RGB.
    const bool sycc = img.color_space == OPJ_CLRSPC_SYCC && !grey;
    for (int y = 0; y < raw.Height; ++y) {
        for (int x = 0; x < raw.Width; ++x) {
            const OPJ_UINT32 ux = OPJ_UINT32(x), uy = OPJ_UINT32(y);
            uint8_t r, g, b;
            if (grey) {
                r = g = b = Sample(img.comps[0], ux, uy);
            } else if (sycc) {
                const double Y = Sample(img.comps[0], ux, uy);
                const double cb = Sample(img.comps[1], ux, uy) - 128.0;
                const double cr = Sample(img.comps[2], ux, uy) - 128.0;
                r = uint8_t(std::clamp(std::lround(Y + 1.402 * cr), 0L, 255L));
                g = uint8_t(std::clamp(std::lround(Y - 0.344136 * cb - 0.714136 * cr), 0L, 255L));
                b = uint8_t(std::clamp(std::lround(Y + 1.772 * cb), 0L, 255L));
            } else {
                r = Sample(img.comps[0], ux, uy);
                g = Sample(img.comps[1], ux, uy);
                b = Sample(img.comps[2], ux, uy);
            }
            // Alpha is taken from the last component read.
            const uint8_t a = hasAlpha ? Sample(img.comps[n - 1], ux, uy) : 255;
            raw.At(x, y) = Color32(r, g, b, a);
        }
    }
    raw.DeliverTo(bitmap);
}

QByteArray EncodeJpeg2000(const TBitmap32& bitmap)
{
    if (bitmap.Empty())
        throw EInvalidGraphic(u"JPEG 2000 image could not be written"_s);
    const OPJ_UINT32 w = OPJ_UINT32(bitmap.Width()), h = OPJ_UINT32(bitmap.Height());
    opj_image_cmptparm_t parms[4];
    std::memset(parms, 0, sizeof parms);
    for (auto& p : parms) {
        p.dx = p.dy = 1;
        p.w = w;
        p.h = h;
        p.prec = 8;
    }
    TOpjResources res;
    res.Image = opj_image_create(4, parms, OPJ_CLRSPC_SRGB);
    res.Image->x1 = w;
    res.Image->y1 = h;
    // Marks the fourth component as alpha for the JP2 header.
    res.Image->comps[3].alpha = 1;
    // Bits is read as w * h pixels in row order, one sample per plane.
    for (OPJ_UINT32 i = 0; i < w * h; ++i) {
        const TColor32 c = bitmap.Bits()[i];
        res.Image->comps[0].data[i] = RedComponent(c);
        res.Image->comps[1].data[i] = GreenComponent(c);
        res.Image->comps[2].data[i] = BlueComponent(c);
        res.Image->comps[3].data[i] = AlphaComponent(c);
    }
    QByteArray data;
    TMemory memory{&data};
    res.Codec = opj_create_compress(OPJ_CODEC_JP2);
    Quiet(res.Codec);
    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    // Uses a single resolution level.
    params.numresolution = 1;
    res.Stream = MakeStream(memory, false);
    // Any failed step throws, and TOpjResources frees whatever was made.
    if (!opj_setup_encoder(res.Codec, &params, res.Image) || !opj_start_compress(res.Codec, res.Image, res.Stream)
        || !opj_encode(res.Codec, res.Stream) || !opj_end_compress(res.Codec, res.Stream))
        throw EInvalidGraphic(u"JPEG 2000 image could not be written"_s);
    return data;
}

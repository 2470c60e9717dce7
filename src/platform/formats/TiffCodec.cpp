/*
 * Connects a QByteArray to libtiff through its client I/O callbacks, so TIFF images are read from
 * and written to memory. Open gives libtiff the callbacks, a per-allocation limit and handlers
 * that drop messages. TTiffCloser closes the handle on every exit, including thrown errors. The
 * decoder reads the first image through libtiff's RGBA interface, keeps stored alpha as it is, and
 * reorders the channels. The encoder writes uncompressed RGBA scanlines into a buffer that grows
 * as needed.
 */
#include "platform/formats/TiffCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

#include <algorithm>
#include <cstring>
#include <tiffio.h>

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"TIFF"_s;
// Deflate and LZW of 1-bit images.
constexpr int64_t TiffPixelsPerByte = 8300;
// 512 MiB is the largest single allocation libtiff may make.
constexpr tmsize_t TiffMaxSingleAlloc = tmsize_t(512) << 20;

// Bytes is not owned. Pos is the current offset and may be set past the end by SeekProc. Writable
// is true only for encoding.
struct TMemoryFile {
    QByteArray* Bytes;
    toff_t Pos = 0;
    bool Writable = false;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t size)
{
    auto* f = static_cast<TMemoryFile*>(h);
    // Reads at or past the end return 0 bytes.
    const toff_t avail = f->Pos < toff_t(f->Bytes->size()) ? toff_t(f->Bytes->size()) - f->Pos : 0;
    const tmsize_t n = tmsize_t(std::min<toff_t>(avail, toff_t(size)));
    if (n > 0)
        std::memcpy(buf, f->Bytes->constData() + f->Pos, size_t(n));
    f->Pos += toff_t(n);
    return n;
}

tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t size)
{
    auto* f = static_cast<TMemoryFile*>(h);
    if (!f->Writable || size < 0)
        return -1;
    const toff_t end = f->Pos + toff_t(size);
    // A write past the end, after a seek, fills the gap with zeros.
    if (end > toff_t(f->Bytes->size()))
        f->Bytes->resize(qsizetype(end), '\0');
    std::memcpy(f->Bytes->data() + f->Pos, buf, size_t(size));
    f->Pos = end;
    return size;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence)
{
    auto* f = static_cast<TMemoryFile*>(h);
    // Any other whence, such as SEEK_SET, counts from 0.
    toff_t base = whence == SEEK_CUR ? f->Pos : whence == SEEK_END ? toff_t(f->Bytes->size()) : 0;
    f->Pos = base + off;
    return f->Pos;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return toff_t(static_cast<TMemoryFile*>(h)->Bytes->size()); }
// The file is already in memory: libtiff reads its strips and tiles in place.
int MapProc(thandle_t h, void** base, toff_t* size)
{
    auto* f = static_cast<TMemoryFile*>(h);
    // When writing, returning 0 leaves libtiff to use ReadProc.
    if (f->Writable)
        return 0;
    *base = const_cast<char*>(f->Bytes->constData());
    *size = toff_t(f->Bytes->size());
    return 1;
}
void UnmapProc(thandle_t, void*, toff_t) {}
// Returning 1 drops the message, so errors show only as failed calls.
int SilentHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* Open(TMemoryFile& file, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, TiffMaxSingleAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(options, SilentHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, SilentHandler, nullptr);
    TIFF* tif = TIFFClientOpenExt("memory", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                                  UnmapProc, options);
    // The options are needed only during the open call.
    TIFFOpenOptionsFree(options);
    return tif;
}

struct TTiffCloser {
    TIFF* Tif;
    ~TTiffCloser()
    {
        if (Tif)
            TIFFClose(Tif);
    }
};

}

void DecodeTiff(const QByteArray& bytes, TBitmap32& bitmap)
{
    // TMemoryFile needs a non-const pointer, which this local copy provides.
    QByteArray data = bytes; // shared, never written
    TMemoryFile file{&data};
    TTiffCloser tif{Open(file, "r")};
    if (!tif.Tif)
        RaiseInvalidGraphic(FormatName);
    uint32_t w = 0, h = 0;
    TIFFGetField(tif.Tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif.Tif, TIFFTAG_IMAGELENGTH, &h);
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    // The defaulted form gives a count of 0 when the tag is absent.
    TIFFGetFieldDefaulted(tif.Tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    const uint16_t alphaKind = extraCount > 0 && extraTypes ? extraTypes[0] : EXTRASAMPLE_UNSPECIFIED;
    // libtiff premultiplies unassociated alpha as it reads, and 8 bits cannot undo that (a
    // transparent pixel loses its colour). Declared associated, the stored samples come
    // through as they are; associated files are then un-premultiplied here, once.
    if (alphaKind == EXTRASAMPLE_UNASSALPHA) {
        std::vector<uint16_t> types(extraTypes, extraTypes + extraCount);
        types[0] = EXTRASAMPLE_ASSOCALPHA;
        if (!TIFFSetField(tif.Tif, TIFFTAG_EXTRASAMPLES, extraCount, types.data()))
            RaiseInvalidGraphic(FormatName);
    }
    const bool associated = alphaKind == EXTRASAMPLE_ASSOCALPHA;

    TRawImage raw;
    raw.Allocate(FormatName, w, h, bytes.size(), TiffPixelsPerByte);
    char message[1024] = {};
    // The reason written to message is not used.
    if (!TIFFRGBAImageOK(tif.Tif, message))
        RaiseInvalidGraphic(FormatName);
    // libtiff's 0xAABBGGRR words are read into the image and turned in place.
    if (!TIFFReadRGBAImageOriented(tif.Tif, w, h, raw.Pixels.data(), ORIENTATION_TOPLEFT, 0))
        RaiseInvalidGraphic(FormatName);
    if (!associated) {
        // 0xAABBGGRR to 0xAARRGGBB: red and blue change places.
        for (TColor32& px : raw.Pixels)
            px = (px & 0xFF00FF00u) | ((px >> 16) & 0xFFu) | ((px & 0xFFu) << 16);
        raw.DeliverTo(bitmap);
        return;
    }
    for (TColor32& px : raw.Pixels) {
        const uint32_t p = px;
        uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
        const uint32_t a = TIFFGetA(p);
        // This divides out the premultiplied alpha with rounding. For example, a = 128 and r = 64
        // give (16320 + 64) / 128 = 128. Alpha 0 and 255 are left unchanged, and results are
        // capped at 255.
        if (a > 0 && a < 255) {
            r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        px = Color32(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
    }
    raw.DeliverTo(bitmap);
}

QByteArray EncodeTiff(const TBitmap32& bitmap)
{
    if (bitmap.Empty())
        throw EInvalidGraphic(u"TIFF image could not be written"_s);
    QByteArray data;
    TMemoryFile file{&data, 0, true};
    TTiffCloser tif{Open(file, "w")};
    if (!tif.Tif)
        throw EInvalidGraphic(u"TIFF image could not be written"_s);
    const uint32_t w = uint32_t(bitmap.Width()), h = uint32_t(bitmap.Height());
    TIFFSetField(tif.Tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif.Tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif.Tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif.Tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif.Tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif.Tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif.Tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // The whole image is written as one strip.
    TIFFSetField(tif.Tif, TIFFTAG_ROWSPERSTRIP, h);
    // Unassociated alpha lets DecodeTiff return these samples unchanged.
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif.Tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    std::vector<uint8_t> row(size_t(w) * 4);
    for (uint32_t y = 0; y < h; ++y) {
        const TColor32* src = bitmap.ScanLine(int(y));
        for (uint32_t x = 0; x < w; ++x) {
            row[x * 4] = RedComponent(src[x]);
            row[x * 4 + 1] = GreenComponent(src[x]);
            row[x * 4 + 2] = BlueComponent(src[x]);
            row[x * 4 + 3] = AlphaComponent(src[x]);
        }
        if (TIFFWriteScanline(tif.Tif, row.data(), y, 0) < 0)
            throw EInvalidGraphic(u"TIFF image could not be written"_s);
    }
    // Closing here writes the directory into data before it is returned; clearing Tif stops the
    // destructor from closing a second time.
    TIFFClose(tif.Tif);
    tif.Tif = nullptr;
    return data;
}

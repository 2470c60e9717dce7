/*
 * Reads and writes JNG by handing the work to the JPEG and PNG codecs. Decoding checks the
 * signature and the 16-byte JHDR, joins all JDAT and all JDAA data, collects the IDAT chunks and
 * decodes the colour JPEG. When JHDR gives an alpha colour type, it decodes the alpha either as a
 * JPEG or as a grey PNG rebuilt from JHDR and the IDATs, then copies that image's red channel into
 * each pixel's alpha. Encoding writes a JPEG for the colour and the alpha channel as zlib-packed
 * unfiltered rows.
 */
#include "platform/formats/JngCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/formats/JpegCodec.h"
#include "platform/formats/PngChunks.h"
#include "platform/formats/PngCodec.h"
#include "platform/gfx/Picture.h"

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"JNG"_s;
// JHDR (16 bytes, big-endian): 0 width, 4 height, 8 colour type (8 grey, 10 colour, 12 grey
// + alpha, 14 colour + alpha), 9 sample depth (8), 10 compression (8 = JPEG), 11 interlace,
// 12 alpha sample depth, 13 alpha compression (0 = PNG IDAT, 8 = JPEG JDAA), 14 alpha
// filter, 15 alpha interlace.
constexpr int ColourAlpha = 14;
}

void DecodeJng(const QByteArray& bytes, TBitmap32& bitmap)
{
    if (!bytes.startsWith(JngSignature))
        RaiseInvalidGraphic(FormatName);
    const std::vector<TPngChunk> chunks = ReadPngChunks(bytes, FormatName);
    if (chunks.empty() || chunks.front().Type != "JHDR" || chunks.front().Data.size() != 16)
        RaiseInvalidGraphic(FormatName);
    TByteReader header(chunks.front().Data, FormatName);
    const uint32_t width = header.U32BE(), height = header.U32BE();
    const int colourType = header.U8();
    // Skips sample depth, compression and interlace, which go unused here.
    header.Skip(3);
    const int alphaDepth = header.U8();
    const int alphaCompression = header.U8();
    header.Skip(1);
    const int alphaInterlace = header.U8();
    QByteArray jdat, jdaa;
    std::vector<TPngChunk> idat;
    for (const TPngChunk& c : chunks) {
        if (c.Type == "JDAT") jdat.append(c.Data);
        else if (c.Type == "JDAA") jdaa.append(c.Data);
        else if (c.Type == "IDAT") idat.push_back(c);
    }
    // Checked before either inner decoder runs, allowing up to 4096 pixels per input byte.
    CheckImageSize(FormatName, width, height, bytes.size(), 4096);
    TBitmap32 colour;
    try {
        DecodeJpeg(jdat, colour);
    } catch (const EInvalidGraphic&) {
        RaiseInvalidGraphic(FormatName);
    }
    if (uint32_t(colour.Width()) != width || uint32_t(colour.Height()) != height)
        RaiseInvalidGraphic(FormatName);
    const bool hasAlpha = colourType == 12 || colourType == 14;
    if (hasAlpha) {
        TBitmap32 alpha;
        try {
            if (alphaCompression == 8) {
                DecodeJpeg(jdaa, alpha);
            } else {
                QByteArray ihdr;
                AppendU32BE(ihdr, width);
                AppendU32BE(ihdr, height);
                // Builds a grey PNG header from the alpha sample depth, colour type 0, compression
                // and filter method 0, and the alpha interlace from JHDR.
                ihdr.append(char(alphaDepth)).append(char(0)).append(char(0)).append(char(0)).append(char(alphaInterlace));
                std::vector<TPngChunk> png{{"IHDR", ihdr}};
                png.insert(png.end(), idat.begin(), idat.end());
                png.push_back({"IEND", {}});
                DecodePng(AssemblePng(png), alpha);
            }
        } catch (const EInvalidGraphic&) {
            RaiseInvalidGraphic(FormatName);
        }
        if (alpha.Width() != colour.Width() || alpha.Height() != colour.Height())
            RaiseInvalidGraphic(FormatName);
        // Both bitmaps were checked to have the same size, so they hold width * height pixels in
        // the same order.
        for (size_t i = 0; i < size_t(width) * height; ++i)
            colour.Bits()[i] = SetAlpha(colour.Bits()[i], RedComponent(alpha.Bits()[i]));
    }
    CopyBitmapPixels(colour, bitmap);
}

QByteArray EncodeJng(const TBitmap32& bitmap, int quality)
{
    const QByteArray jpeg = EncodeJpeg(bitmap, quality);
    const int w = bitmap.Width(), h = bitmap.Height();
    QByteArray rows;
    // Each row is one filter byte plus one alpha byte per pixel.
    rows.reserve(qsizetype(size_t(w + 1) * size_t(h)));
    for (int y = 0; y < h; ++y) {
        rows.append(char(0)); // filter type None
        for (int x = 0; x < w; ++x)
            rows.append(char(AlphaComponent(bitmap.ScanLine(y)[x])));
    }
    // compressBound gives the worst-case size, so one compress2 call at level 9 fits into the
    // buffer. The buffer is then trimmed to the real length.
    uLongf packedSize = compressBound(uLong(rows.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.constData()),
                  uLong(rows.size()), 9) != Z_OK)
        throw EInvalidGraphic(u"JNG image could not be written"_s);
    packed.resize(qsizetype(packedSize));

    QByteArray header;
    AppendU32BE(header, uint32_t(w));
    AppendU32BE(header, uint32_t(h));
    // Colour with alpha, 8-bit samples, JPEG compression and no interlace, followed by 8-bit
    // alpha, PNG (IDAT) compression, filter 0 and no interlace.
    header.append(char(ColourAlpha)).append(char(8)).append(char(8)).append(char(0));
    header.append(char(8)).append(char(0)).append(char(0)).append(char(0));
    QByteArray out = JngSignature;
    AppendPngChunk(out, "JHDR", header);
    AppendPngChunk(out, "JDAT", jpeg);
    AppendPngChunk(out, "IDAT", packed);
    AppendPngChunk(out, "IEND", {});
    return out;
}

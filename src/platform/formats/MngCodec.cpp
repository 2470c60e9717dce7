/*
 * Reads an MNG by cutting out its first embedded PNG or JNG image and passing it to that format's
 * decoder, and writes a one-image MNG around the PNG encoder's output. ReadPngChunks keeps reading
 * past IEND for MNG data, so every embedded image comes back in one list ending at MEND. The
 * decoder scans that list for the first IHDR or JHDR and takes the chunks through the next IEND.
 */
#include "platform/formats/MngCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/formats/JngCodec.h"
#include "platform/formats/PngChunks.h"
#include "platform/formats/PngCodec.h"
#include "platform/gfx/Picture.h"

using namespace Qt::StringLiterals;

void DecodeMng(const QByteArray& bytes, TBitmap32& bitmap)
{
    const QString format = u"MNG"_s;
    if (!bytes.startsWith(MngSignature))
        RaiseInvalidGraphic(format);
    const std::vector<TPngChunk> chunks = ReadPngChunks(bytes, format);
    if (chunks.empty() || chunks.front().Type != "MHDR")
        RaiseInvalidGraphic(format);
    for (size_t i = 0; i < chunks.size(); ++i) {
        const bool png = chunks[i].Type == "IHDR";
        if (!png && chunks[i].Type != "JHDR")
            continue;
        std::vector<TPngChunk> image;
        // The first pass always takes chunk i itself, so image is never empty when back() is read
        // below.
        for (size_t k = i; k < chunks.size(); ++k) {
            image.push_back(chunks[k]);
            if (chunks[k].Type == "IEND")
                break;
        }
        if (image.back().Type != "IEND")
            RaiseInvalidGraphic(format);
        try {
            if (png) {
                DecodePng(AssemblePng(image), bitmap);
            } else {
                QByteArray jng = AssemblePng(image);
                // AssemblePng always writes the PNG signature, so its first 8 bytes are swapped
                // for the JNG one before DecodeJng sees the data.
                jng.replace(0, 8, JngSignature);
                DecodeJng(jng, bitmap);
            }
        } catch (const EInvalidGraphic&) {
            RaiseInvalidGraphic(format);
        }
        return;
    }
    RaiseInvalidGraphic(format);
}

QByteArray EncodeMng(const TBitmap32& bitmap)
{
    const QByteArray png = EncodePng(bitmap);
    QByteArray out = MngSignature;
    // MHDR: frame width and height, ticks per second, nominal layer, frame and play-time
    // counts (1 each: one still image), simplicity profile 0 (not stated).
    QByteArray header;
    AppendU32BE(header, uint32_t(bitmap.Width()));
    AppendU32BE(header, uint32_t(bitmap.Height()));
    AppendU32BE(header, 1);
    AppendU32BE(header, 1);
    AppendU32BE(header, 1);
    AppendU32BE(header, 1);
    AppendU32BE(header, 0);
    AppendPngChunk(out, "MHDR", header);
    out.append(PngWithoutSignature(png));
    AppendPngChunk(out, "MEND", {});
    return out;
}

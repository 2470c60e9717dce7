/*
 * Splits the chunk streams of PNG, MNG and JNG files and rebuilds a PNG file from chunks. Both
 * readers go through WalkPngChunks, which bounds each chunk by the data before handing it on.
 */
#include "platform/formats/PngChunks.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

const QByteArray PngSignature("\x89PNG\r\n\x1A\n", 8);
const QByteArray MngSignature("\x8AMNG\r\n\x1A\n", 8);
const QByteArray JngSignature("\x8BJNG\r\n\x1A\n", 8);

void WalkPngChunks(const QByteArray& bytes, const QString& format,
                   const std::function<bool(const char* type, const char* data, uint32_t length)>& visit)
{
    TByteReader in(bytes, format);
    // The signature is skipped here, not checked.
    in.Skip(8);
    // 12 bytes is the smallest chunk: length, type and CRC with no data.
    while (in.Remaining() >= 12) {
        const uint32_t length = in.U32BE();
        if (length > 0x7FFFFFFFu)
            in.Fail();
        const auto* type = reinterpret_cast<const char*>(in.Take(4));
        const auto* data = reinterpret_cast<const char*>(in.Take(length));
        in.Skip(4); // CRC
        if (!visit(type, data, length))
            break;
    }
}

std::vector<TPngChunk> ReadPngChunks(const QByteArray& bytes, const QString& format)
{
    std::vector<TPngChunk> chunks;
    const bool mng = bytes.startsWith(MngSignature);
    WalkPngChunks(bytes, format, [&](const char* type, const char* data, uint32_t length) {
        chunks.push_back({QByteArray(type, 4), QByteArray(data, qsizetype(length))});
        // Reading stops after MEND, or after the first IEND for anything but an MNG. In an MNG
        // each embedded image's IEND is passed, so the chunks after it are still read.
        return !(chunks.back().Type == "MEND" || (chunks.back().Type == "IEND" && !mng));
    });
    return chunks;
}

QByteArray AssemblePng(const std::vector<TPngChunk>& chunks)
{
    QByteArray out = PngSignature;
    for (const TPngChunk& c : chunks)
        AppendPngChunk(out, c.Type.constData(), c.Data);
    return out;
}

QByteArray PngWithoutSignature(const QByteArray& png) { return png.mid(8); }

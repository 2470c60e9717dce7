#include "platform/formats/PngChunks.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

const QByteArray PngSignature("\x89PNG\r\n\x1A\n", 8);
const QByteArray MngSignature("\x8AMNG\r\n\x1A\n", 8);
const QByteArray JngSignature("\x8BJNG\r\n\x1A\n", 8);

std::vector<TPngChunk> ReadPngChunks(const QByteArray& bytes, const QString& format)
{
    TByteReader in(bytes, format);
    in.Skip(8);
    std::vector<TPngChunk> chunks;
    while (in.Remaining() >= 12) {
        const uint32_t length = in.U32BE();
        const auto* type = reinterpret_cast<const char*>(in.Take(4));
        const auto* data = reinterpret_cast<const char*>(in.Take(length));
        in.Skip(4); // CRC
        chunks.push_back({QByteArray(type, 4), QByteArray(data, qsizetype(length))});
        if (chunks.back().Type == "MEND" || (chunks.back().Type == "IEND" && !bytes.startsWith(MngSignature)))
            break;
    }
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

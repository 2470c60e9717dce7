#include "platform/core/ZlibStreams.h"

#include "platform/core/Streams.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {
[[noreturn]] void RaiseZError(int code, bool decompressing)
{
    const QString text = QString::fromLatin1(zError(code));
    if (decompressing)
        throw EZDecompressionError(text);
    throw EZCompressionError(text);
}

[[noreturn]] void RaiseTooLarge(int64_t maxSize)
{
    throw EZDecompressionError(QStringLiteral("Decompressed data exceeds %1 bytes").arg(maxSize));
}

// zlib counts in uInt; larger buffers are fed in slices of this size.
constexpr int64_t MaxSlice = std::numeric_limits<uInt>::max() / 2;
constexpr int64_t FirstGuess = 64 * 1024;
}

QByteArray CompressBytes(const char* data, int64_t size)
{
    uLongf bound = compressBound(uLong(size));
    QByteArray output(qsizetype(bound), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(output.data()), &bound, reinterpret_cast<const Bytef*>(data),
                             uLong(size), Z_BEST_COMPRESSION);
    if (rc != Z_OK)
        RaiseZError(rc, false);
    output.truncate(qsizetype(bound));
    return output;
}

QByteArray InflateBytes(const char* data, int64_t size, int64_t maxSize, int64_t sizeHint)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        RaiseZError(Z_MEM_ERROR, true);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    int64_t inLeft = size;

    // The output grows only as far as the data really goes and stops at the cap instead of
    // trusting any size the data claims; with a size hint it is allocated once. One byte more
    // than the cap is room to tell "exactly maxSize" from "more".
    QByteArray output;
    int64_t produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (produced == output.size()) {
            if (produced > maxSize) {
                inflateEnd(&zs);
                RaiseTooLarge(maxSize);
            }
            // A hint gets one byte more, so the stream's end is seen without growing again.
            const int64_t want = output.isEmpty() ? (sizeHint > 0 ? sizeHint + 1 : FirstGuess) : output.size() * 2;
            output.resize(qsizetype(std::min(want, maxSize + 1)));
        }
        const uInt inSlice = uInt(std::min(inLeft, MaxSlice));
        const uInt outSlice = uInt(std::min(int64_t(output.size()) - produced, MaxSlice));
        zs.avail_in = inSlice;
        zs.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
        zs.avail_out = outSlice;
        rc = inflate(&zs, Z_NO_FLUSH);
        inLeft -= inSlice - zs.avail_in;
        produced += outSlice - zs.avail_out;
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            // Z_BUF_ERROR here means the input ended before the stream did.
            RaiseZError(rc == Z_BUF_ERROR ? Z_DATA_ERROR : rc, true);
        }
    }
    inflateEnd(&zs);
    if (produced > maxSize)
        RaiseTooLarge(maxSize);
    output.truncate(qsizetype(produced));
    return output;
}

void CompressStream(const TMemoryStream& source, TMemoryStream& dest)
{
    dest.WriteBytes(CompressBytes(source.Data().constData(), source.Size()));
}

void DecompressStream(TMemoryStream& source, TMemoryStream& dest, int64_t maxSize)
{
    const int64_t count = source.Remaining();
    if (count > 0) {
        const char* input = source.Data().constData() + source.Position();
        const QByteArray output = InflateBytes(input, count, maxSize);
        source.SetPosition(source.Size());
        dest.WriteBytes(output);
    }
    dest.SetPosition(0);
}

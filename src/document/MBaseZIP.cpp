#include "document/MBaseZIP.h"

#include "platform/core/Streams.h"

#include <zlib.h>

#include <QByteArray>

namespace {
[[noreturn]] void RaiseZError(int code, bool decompressing)
{
    const QString text = QString::fromLatin1(zError(code));
    if (decompressing)
        throw EZDecompressionError(text);
    throw EZCompressionError(text);
}
}

void CompressStream(const TMemoryStream& source, TMemoryStream& dest)
{
    const QByteArray& input = source.Data();
    uLongf size = compressBound(uLong(input.size()));
    QByteArray output(qsizetype(size), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(output.data()), &size,
                             reinterpret_cast<const Bytef*>(input.constData()), uLong(input.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK)
        RaiseZError(rc, false);
    dest.Write(output.constData(), int64_t(size));
}

void DecompressStream(TMemoryStream& source, TMemoryStream& dest, int64_t maxSize)
{
    const int64_t count = source.Remaining();
    if (count > 0) {
        const QByteArray input = source.ReadBytes(count);
        z_stream zs{};
        if (inflateInit(&zs) != Z_OK)
            RaiseZError(Z_MEM_ERROR, true);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
        zs.avail_in = uInt(input.size());

        // Inflate in chunks, so the output grows only as far as the data really goes and
        // stops at the cap instead of trusting any size the data claims.
        QByteArray output;
        char chunk[64 * 1024];
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            zs.next_out = reinterpret_cast<Bytef*>(chunk);
            zs.avail_out = sizeof(chunk);
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                inflateEnd(&zs);
                // Z_BUF_ERROR here means the input ended before the stream did.
                RaiseZError(rc == Z_BUF_ERROR ? Z_DATA_ERROR : rc, true);
            }
            const qsizetype produced = qsizetype(sizeof(chunk) - zs.avail_out);
            if (output.size() + produced > maxSize) {
                inflateEnd(&zs);
                throw EZDecompressionError(QStringLiteral("Decompressed data exceeds %1 bytes").arg(maxSize));
            }
            output.append(chunk, produced);
        }
        inflateEnd(&zs);
        dest.WriteBytes(output);
    }
    dest.SetPosition(0);
}

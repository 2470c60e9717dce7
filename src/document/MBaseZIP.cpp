/*
 * Compresses the whole of a memory stream, whatever its position, at best compression into
 * another, and inflates what is left of a stream after its position, capped at maxSize, into
 * another.
 */
#include "document/MBaseZIP.h"

#include "platform/core/Streams.h"

#include <zlib.h>

void CompressStream(const TMemoryStream& source, TMemoryStream& dest)
{
    const QByteArray& input = source.Data();
    if (dest.Position() == dest.Size()) {
        // Deflated straight onto the end of dest: the compressed bytes are not copied again.
        ZDeflate(input.constData(), input.size(), Z_BEST_COMPRESSION, dest.Data());
        dest.SetPosition(dest.Size());
        return;
    }
    QByteArray packed;
    ZDeflate(input.constData(), input.size(), Z_BEST_COMPRESSION, packed);
    dest.WriteBytes(packed);
}

void DecompressStream(TMemoryStream& source, TMemoryStream& dest, int64_t maxSize)
{
    const int64_t count = source.Remaining();
    if (count > 0) {
        QByteArray inflated = ZInflate(source.Data().constData() + source.Position(), count, maxSize);
        source.Seek(count, TSeekOrigin::soCurrent);
        if (dest.Size() == 0 && dest.Position() == 0)
            dest.SetData(std::move(inflated));
        else
            dest.WriteBytes(inflated);
    }
    // dest is rewound even when source had nothing left, so the caller reads the inflated data
    // from its start.
    dest.SetPosition(0);
}

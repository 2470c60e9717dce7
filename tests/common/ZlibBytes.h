#pragma once
// Whole zlib streams for the tests of the compressed files, made and read by the program's own
// compressor and reader (the form the page, popup and project files and the layered image use).

#include "platform/core/Streams.h"
#include "platform/core/ZlibStreams.h"

#include <QByteArray>

/** bytes as one zlib stream at level (9, the files' level, unless said). */
inline QByteArray Deflated(const QByteArray& bytes, int level = 9)
{
    QByteArray out;
    ZDeflate(bytes.constData(), bytes.size(), level, out);
    return out;
}

/** A whole zlib stream inflated (nothing for no bytes); damaged data raises EZDecompressionError. */
inline QByteArray Inflated(const QByteArray& stream)
{
    TMemoryStream source(stream);
    TMemoryStream dest;
    DecompressStream(source, dest);
    return dest.Data();
}

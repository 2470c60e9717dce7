#pragma once
// Whole-stream zlib compression shared by every file that carries deflated data (page, popup
// and project files, the multi-layer image file): level 9, zlib format (two-byte header,
// deflate data, Adler-32 trailer), inflated against a cap.

#include "platform/core/Exceptions.h"

#include <QByteArray>
#include <cstdint>

class TMemoryStream;

/** The zlib wrapper's errors; the message is zlib's own text ("data error", ...). */
class EZCompressionError : public Exception { using Exception::Exception; };
class EZDecompressionError : public Exception { using Exception::Exception; };

/** Largest inflated size accepted: a damaged or hostile stream cannot make us allocate more. */
constexpr int64_t MaxDecompressedSize = int64_t(256) << 20;

/** Compresses the whole of source (from position 0) and appends the result at dest's position. */
void CompressStream(const TMemoryStream& source, TMemoryStream& dest);
/** Inflates source from its position to its end, writes the result at dest's position and sets
 *  dest's position to 0; nothing is inflated when no bytes remain. Raises EZDecompressionError
 *  for damaged data, data that ends early, or more than maxSize bytes of output. */
void DecompressStream(TMemoryStream& source, TMemoryStream& dest, int64_t maxSize = MaxDecompressedSize);

/** Level-9 zlib stream of the bytes. */
QByteArray CompressBytes(const char* data, int64_t size);
/** One whole zlib stream inflated, at most maxSize bytes of it; sizeHint, when known, is the
 *  size the caller expects, so the output is allocated once. Raises as DecompressStream. */
QByteArray InflateBytes(const char* data, int64_t size, int64_t maxSize, int64_t sizeHint = 0);

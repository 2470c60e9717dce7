#pragma once
// Whole-stream zlib compression of the page, popup and project files: level 9, zlib format
// (two-byte header, deflate data, Adler-32 trailer).

#include "platform/core/Exceptions.h"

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
 *  dest's position to 0; nothing is inflated when no bytes remain. Raises EDecompressionError
 *  for damaged data, data that ends early, or more than maxSize bytes of output. */
void DecompressStream(TMemoryStream& source, TMemoryStream& dest, int64_t maxSize = MaxDecompressedSize);

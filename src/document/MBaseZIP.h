#pragma once
// Whole-stream zlib compression of the page, popup and project files: level 9, zlib format
// (two-byte header, deflate data, Adler-32 trailer). The work is the core's one capped
// inflate and deflate (ZlibStreams.h); these are the streams' form of it.

#include "platform/core/ZlibStreams.h"

#include <cstdint>

class TMemoryStream;

/** Compresses the whole of source (from position 0) and appends the result at dest's position. */
void CompressStream(const TMemoryStream& source, TMemoryStream& dest);
/** Inflates source from its position to its end (consuming it), writes the result at dest's
 *  position and sets dest's position to 0; nothing is inflated when no bytes remain. Raises
 *  EZDecompressionError for damaged data, data that ends early, or more than maxSize bytes. */
void DecompressStream(TMemoryStream& source, TMemoryStream& dest, int64_t maxSize = InflateCap());

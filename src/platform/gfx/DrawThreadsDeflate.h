#pragma once
// The compressor of the saved files on the drawing threads: the pieces of a zlib stream
// (TDeflateWriter) compressed at once on as many threads as a large drawing may use.

#include "platform/core/DeflateWriter.h"

#include <memory>

/** A TDeflateWriter at level that compresses DrawThreadCount() pieces at a time on the drawing
 *  threads. */
std::unique_ptr<TDeflateWriter> MakeDeflateOnDrawThreads(TDeflateWriter::TOutput output, int level);

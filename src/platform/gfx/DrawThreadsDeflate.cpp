/*
 * Builds a deflate writer that compresses up to DrawThreadCount() pieces at once by running them
 * as draw bands, one band per piece, on whichever drawing thread takes each first.
 */
#include "platform/gfx/DrawThreadsDeflate.h"

#include "platform/gfx/DrawThreads.h"

std::unique_ptr<TDeflateWriter> MakeDeflateOnDrawThreads(TDeflateWriter::TOutput output, int level)
{
    const auto run = [](int count, const std::function<void(int)>& piece) {
        ForEachDrawBand(0, count, count, [&piece](int, int first, int end) {
            for (int i = first; i < end; ++i)
                piece(i);
        });
    };
    return std::make_unique<TDeflateWriter>(std::move(output), level, std::max(DrawThreadCount(), 1), run);
}

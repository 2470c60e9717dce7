#pragma once
// A zlib stream written as its bytes come, without holding them all: the bytes are cut into
// pieces, each piece is compressed by libdeflate at the stream's level (several at once where
// threads are given), and the pieces are joined into one zlib stream that any zlib reader
// inflates. A piece starts without the history of the one before: each ends with its last
// block marked as not final and an empty stored block that brings it to a byte boundary (a sync
// flush), the stream with an empty final block and the Adler-32 of all the bytes. Pieces of
// some MiB lose next to nothing against one whole-buffer compression.

#include "platform/core/Streams.h"

#include <cstdint>
#include <functional>
#include <memory>

class TDeflateWriter : public TStreamSink {
public:
    /** Where the compressed bytes go, in order. */
    using TOutput = std::function<void(const char* data, int64_t size)>;
    /** Runs piece(i) for every i in [0, count), on whichever threads it has, and returns when
     *  all are done (raising the error of one that failed). */
    using TRunPieces = std::function<void(int count, const std::function<void(int)>& piece)>;

    static constexpr int64_t DefaultPieceBytes = int64_t(2) << 20;

    /** Writes the zlib header at once. level: 0 to 9. Up to `pieces` pieces are compressed at a
     *  time, through run (on the calling thread, one after the other, when run is empty). */
    TDeflateWriter(TOutput output, int level, int pieces = 1, TRunPieces run = {},
                   int64_t pieceBytes = DefaultPieceBytes);
    ~TDeflateWriter() override;
    TDeflateWriter(const TDeflateWriter&) = delete;
    TDeflateWriter& operator=(const TDeflateWriter&) = delete;

    void Take(const char* data, int64_t count) override;
    /** Compresses what is left and writes the end of the stream. Nothing may be taken after it. */
    void Finish();
    /** The bytes taken so far (the inflated size of the stream). */
    int64_t Taken() const;

    struct TState;

private:
    std::unique_ptr<TState> F;
};

/** Turns a raw deflate stream (as libdeflate writes it, its last block final) into a piece that
 *  another can follow: the last block is marked not final and an empty stored block is added
 *  after it, so the piece ends on a byte boundary. Raises EZCompressionError for data that is
 *  no whole raw deflate stream. */
void EndDeflatePieceUnfinished(QByteArray& deflated);

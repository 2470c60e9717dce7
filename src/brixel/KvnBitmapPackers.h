#pragma once
// The compiler's pictures packed on several threads while it reads on: packing (zlib at its
// highest level) costs far more than reading and decoding a bitmap file, and the pictures are
// packed each by itself, so they can all be packed at once. Every entry holds the bytes
// PackKvnBitmap gives it alone, whatever the number of threads.

#include "brixel/KvnFormat.h"

#include <memory>
#include <vector>

class TKvnBitmapPackers {
public:
    /** Packs on `threads` threads of its own besides the calling one; 0 packs each picture on
     *  the calling thread as it is added. */
    explicit TKvnBitmapPackers(int threads);
    /** Waits for the pictures in hand, then ends the threads. */
    ~TKvnBitmapPackers();
    TKvnBitmapPackers(const TKvnBitmapPackers&) = delete;
    TKvnBitmapPackers& operator=(const TKvnBitmapPackers&) = delete;

    /** How many threads of its own it packs on. */
    int Threads() const;

    /** Takes one picture to pack and answers its index: 0, 1, 2 ... in the order added. A few
     *  pictures a thread wait at most; with more waiting the calling thread packs one itself,
     *  so the pixels in hand stay few. */
    uint32_t Add(const QString& name, uint16_t sourceBits, int32_t width, int32_t height, QByteArray pixels);

    /** One picture that could not be packed: its index and the reason. */
    struct TFailure {
        uint32_t Index;
        QString Message;
    };
    /** Waits until every picture is packed and hands them over in the order added (a picture
     *  that failed is an entry without packed bytes, named in failures). Errors that are not
     *  the toolkit's (no memory) are raised, the first picture's first. */
    std::vector<TKvnBitmap> Finish(std::vector<TFailure>& failures);

    struct TState;

private:
    std::unique_ptr<TState> FState;
};

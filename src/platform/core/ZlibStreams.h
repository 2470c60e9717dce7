#pragma once
// The one zlib inflate and deflate of every layer: page, popup and project files, the
// resource store and the compiler tool's skin file. Inflating is zlib's, deflating libdeflate's.
//
// Every inflate is capped. The cap stands far above any real skin (a quarter of the machine's
// physical memory, at least 2 GiB) and guards only against hostile data; it is never a ratio,
// since flat pictures compress a thousandfold. Writers check their data against the same cap
// before they write, so that every file saved opens again.

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

class TMemoryStream;

/** The zlib wrapper's errors; the message is zlib's own text ("data error", ...). */
class EZCompressionError : public Exception { using Exception::Exception; };
class EZDecompressionError : public Exception { using Exception::Exception; };

/** Smallest cap on inflated data, whatever the machine. */
constexpr int64_t MinInflateCap = int64_t(2) << 30;

/** The largest inflated size any reader accepts: InflateCapForMemory of this machine, or the
 *  value of the innermost TScopedInflateCap. */
int64_t InflateCap();
/** A quarter of physicalMemory, at least MinInflateCap. */
int64_t InflateCapForMemory(int64_t physicalMemory);

/** Replaces InflateCap() while it lives, so that tests of the cap need little data. */
class TScopedInflateCap {
public:
    explicit TScopedInflateCap(int64_t cap);
    ~TScopedInflateCap();
    TScopedInflateCap(const TScopedInflateCap&) = delete;
    TScopedInflateCap& operator=(const TScopedInflateCap&) = delete;

private:
    int64_t FPrevious;
};

/** The most a zlib stream of inflated bytes can take (zlib's compress bound): the largest file
 *  worth reading for a cap. */
int64_t MaxDeflatedSize(int64_t inflated);

/** "Decompressed data exceeds <cap> bytes". */
QString InflateCapText(int64_t cap);

/** How far an inflate reads. */
enum class TInflateEnd {
    /** The whole stream; more output than the limit raises InflateCapText(limit). */
    WholeStream,
    /** The first bytes up to the limit, or fewer when the stream (or its input) ends sooner. */
    Prefix,
};

/** Inflates the zlib stream (two-byte header, deflate data, Adler-32) at data. Damaged data,
 *  and for WholeStream input that ends before the stream does, raise EZDecompressionError
 *  with zlib's text. The result is written straight into a buffer reserved for the most it
 *  can hold (the limit, or what the input can inflate to when that is less, up to 512 MiB at
 *  first; untouched pages cost no memory) and shrunk to its size, so no byte is copied. inputUsed, when given,
 *  answers how many bytes of the input the stream took. */
QByteArray ZInflate(const char* data, int64_t size, int64_t limit, TInflateEnd end = TInflateEnd::WholeStream,
                    int64_t* inputUsed = nullptr);
inline QByteArray ZInflate(const QByteArray& data, int64_t limit, TInflateEnd end = TInflateEnd::WholeStream,
                           int64_t* inputUsed = nullptr)
{
    return ZInflate(data.constData(), data.size(), limit, end, inputUsed);
}

/** A zlib stream inflated (by TFastInflate) as its reader pulls the bytes, a TMemoryStream's
 *  source: the inflated stream is never whole in memory. It refuses what zlib's inflate refuses
 *  (as ZInflate with TInflateEnd::WholeStream), with the same errors at the same pull as zlib's
 *  inflate asked for those bytes: damaged data, input that ends before the stream does, and more
 *  than limit bytes of output. No input at all is an empty stream (as DecompressStream takes it).
 *  Once it failed every pull raises that error again. */
class TInflateSource : public TStreamSource {
public:
    TInflateSource(const char* data, int64_t size, int64_t limit = InflateCap());
    ~TInflateSource() override;
    TInflateSource(const TInflateSource&) = delete;
    TInflateSource& operator=(const TInflateSource&) = delete;

    int64_t Pull(void* out, int64_t count) override;
    /** Inflates what the reader left to the stream's end, checking it as a whole inflate would
     *  (its reader stopped early, or read all it wanted: the stream must still be sound). */
    void Drain();
    /** Bytes inflated so far. */
    int64_t Inflated() const;

private:
    struct TState;
    std::unique_ptr<TState> F;
};

/** Appends one zlib stream of size bytes at data, compressed at level (0 to 9, or
 *  Z_DEFAULT_COMPRESSION) by libdeflate, to out; the output is written in place. Any zlib
 *  reader inflates it. Raises EZCompressionError. */
void ZDeflate(const char* data, int64_t size, int level, QByteArray& out);

/** Compresses the whole of source (from position 0) at level 9 and appends the result at dest's
 *  position: the form the page, popup and project files and the multi-layer image file use. */
void CompressStream(const TMemoryStream& source, TMemoryStream& dest);
/** Inflates source from its position to its end (consuming it), writes the result at dest's
 *  position and sets dest's position to 0; nothing is inflated when no bytes remain. Raises
 *  EZDecompressionError for damaged data, data that ends early, or more than maxSize bytes. */
void DecompressStream(TMemoryStream& source, TMemoryStream& dest, int64_t maxSize = InflateCap());

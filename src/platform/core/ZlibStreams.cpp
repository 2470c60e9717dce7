#include "platform/core/ZlibStreams.h"

#include "platform/core/FastInflate.h"
#include "platform/core/Streams.h"

#include <libdeflate.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Deflate's best ratio is 1032 : 1 (a 258-byte match in two bits), so an input of n bytes
// inflates to at most about 1032 n; the slack covers the headers of tiny streams.
constexpr int64_t kMaxInflateRatio = 1032;
constexpr int64_t kRatioSlack = int64_t(64) << 10;
// The first buffer holds at most this much (the largest skins inflate to a quarter of it);
// beyond it the buffer grows by doubling, which the allocator does by remapping, not copying.
// Reserving more at once would trip allocators that cap one block (sanitizers, strict
// overcommit) for no gain.
constexpr int64_t kMaxFirstReserve = int64_t(512) << 20;
// Where to start when even that cannot be reserved.
constexpr int64_t kFallbackReserve = int64_t(64) << 20;
// zlib counts in unsigned int: larger buffers are handed over in pieces.
constexpr int64_t kMaxZlibPiece = std::numeric_limits<uInt>::max();

std::atomic<int64_t> gCapOverride{0};

int64_t MachineInflateCap()
{
    static const int64_t cap = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        const int64_t memory = pages > 0 && pageSize > 0 ? int64_t(pages) * pageSize : 0;
        return InflateCapForMemory(memory);
    }();
    return cap;
}

[[noreturn]] void RaiseInflateError(int code)
{
    // A stream that cannot go on for want of input is cut short: damaged data to the reader.
    const int shown = code == Z_BUF_ERROR || code == Z_NEED_DICT ? Z_DATA_ERROR : code;
    throw EZDecompressionError(QString::fromLatin1(zError(shown)));
}

int64_t MostInflated(int64_t inputSize)
{
    if (inputSize > (std::numeric_limits<int64_t>::max() - kRatioSlack) / kMaxInflateRatio)
        return std::numeric_limits<int64_t>::max();
    return inputSize * kMaxInflateRatio + kRatioSlack;
}

/** Sizes out to at least want bytes, as far as the allocator gives them; answers the size. */
int64_t Reserve(QByteArray& out, int64_t want)
{
    try {
        out.resize(qsizetype(want));
    } catch (const std::bad_alloc&) {
        // A machine that will not lend the whole cap at once still inflates what fits.
        out.resize(qsizetype(std::min(want, std::max<int64_t>(out.size(), kFallbackReserve))));
    }
    return out.size();
}

class TInflater {
public:
    TInflater(const char* data, int64_t size) : FData(data), FSize(size)
    {
        if (inflateInit(&FStream) != Z_OK)
            throw EZDecompressionError(QString::fromLatin1(zError(Z_MEM_ERROR)));
    }
    ~TInflater() { inflateEnd(&FStream); }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    /** Inflates into [out, out + room); answers zlib's code and how much was written. */
    int Step(char* out, int64_t room, int64_t& written)
    {
        if (FStream.avail_in == 0 && FFed < FSize) {
            const int64_t piece = std::min(FSize - FFed, kMaxZlibPiece);
            FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(FData + FFed));
            FStream.avail_in = uInt(piece);
            FFed += piece;
        }
        const int64_t given = std::min(room, kMaxZlibPiece);
        FStream.next_out = reinterpret_cast<Bytef*>(out);
        FStream.avail_out = uInt(given);
        const int rc = inflate(&FStream, Z_NO_FLUSH);
        written = given - FStream.avail_out;
        return rc;
    }
    bool InputLeft() const { return FStream.avail_in > 0 || FFed < FSize; }
    int64_t InputUsed() const { return FFed - FStream.avail_in; }

private:
    z_stream FStream{};
    const char* FData;
    int64_t FSize;
    int64_t FFed = 0;
};

} // namespace

struct TInflateSource::TState {
    TState(const char* data, int64_t size, int64_t limit)
    try : Inflater(reinterpret_cast<const uint8_t*>(data), size), Limit(std::max<int64_t>(limit, 0)), Empty(size <= 0) {
    } catch (const std::bad_alloc&) {
        // As zlib's inflateInit said when it found no memory.
        throw EZDecompressionError(QString::fromLatin1(zError(Z_MEM_ERROR)));
    }
    TFastInflate Inflater;
    int64_t Limit;
    bool Empty;
    int64_t Handed = 0;
    bool Ended = false;
    QString Failure;

    [[noreturn]] void Fail(const QString& text)
    {
        Failure = text;
        throw EZDecompressionError(text);
    }
};

TInflateSource::TInflateSource(const char* data, int64_t size, int64_t limit)
    : F(std::make_unique<TState>(data, std::max<int64_t>(size, 0), limit))
{
}

TInflateSource::~TInflateSource() = default;

int64_t TInflateSource::Inflated() const { return F->Handed; }

int64_t TInflateSource::Pull(void* out, int64_t count)
{
    TState& s = *F;
    if (!s.Failure.isEmpty())
        throw EZDecompressionError(s.Failure);
    if (s.Ended || s.Empty || count <= 0)
        return 0;
    TFastInflate& inflater = s.Inflater;
    auto* into = static_cast<char*>(out);
    const int64_t wanted = s.Handed + std::min(count, std::numeric_limits<int64_t>::max() - s.Handed);
    const int64_t need = std::min(wanted, s.Limit);
    // The inflater runs ahead in pieces; the pull raises what zlib's inflate, asked for the same
    // bytes, would have raised. zlib goes on reading codes after the last byte it was asked for
    // until it needs room for the next, so a fault right behind the bytes asked for is raised
    // with them, unless it is one zlib finds only with room to write (FaultWaitsForRoom): hence
    // the piece after them is inflated before they are handed out.
    int64_t done = 0;
    for (;;) {
        const int64_t ready = std::min(inflater.Produced(), need) - s.Handed;
        if (ready > 0) {
            const int64_t pieceStart = inflater.Produced() - inflater.PieceSize();
            std::memcpy(into + done, inflater.Piece() + (s.Handed - pieceStart), size_t(ready));
            done += ready;
            s.Handed += ready;
        }
        if (inflater.Produced() > need || inflater.Finished())
            break;
        inflater.DecodePiece();
    }
    const int64_t produced = inflater.Produced();
    if (inflater.Finished() && !inflater.Ended()) {
        // Beyond the limit zlib is asked for one byte more: a fault there is raised with room.
        const bool withRoom = need < wanted || !inflater.FaultWaitsForRoom();
        // zlib says "data error" for every damage (RaiseInflateError), a stream cut short too.
        if (produced < need || (produced == need && withRoom))
            s.Fail(QString::fromLatin1(zError(Z_DATA_ERROR)));
    }
    if (wanted > s.Limit && produced > s.Limit)
        s.Fail(InflateCapText(s.Limit));
    if (inflater.Ended() && s.Handed == produced)
        s.Ended = true;
    return done;
}

void TInflateSource::Drain()
{
    char scratch[64 << 10];
    while (Pull(scratch, sizeof scratch) > 0) {
    }
}

int64_t InflateCapForMemory(int64_t physicalMemory) { return std::max(MinInflateCap, physicalMemory / 4); }

int64_t InflateCap()
{
    const int64_t override = gCapOverride.load();
    return override > 0 ? override : MachineInflateCap();
}

TScopedInflateCap::TScopedInflateCap(int64_t cap)
    : FPrevious(gCapOverride.exchange(std::max<int64_t>(cap, 1)))
{
}

TScopedInflateCap::~TScopedInflateCap() { gCapOverride.store(FPrevious); }

int64_t MaxDeflatedSize(int64_t inflated)
{
    inflated = std::max<int64_t>(inflated, 0);
    return inflated + (inflated >> 12) + (inflated >> 14) + (inflated >> 25) + 13;
}

QString InflateCapText(int64_t cap) { return QStringLiteral("Decompressed data exceeds %1 bytes").arg(cap); }

QByteArray ZInflate(const char* data, int64_t size, int64_t limit, TInflateEnd end, int64_t* inputUsed)
{
    limit = std::max<int64_t>(limit, 0);
    TInflater inflater(data, std::max<int64_t>(size, 0));
    QByteArray out;
    int64_t capacity = 0;
    int64_t produced = 0;
    for (;;) {
        if (produced == capacity) {
            if (produced == limit) {
                if (end == TInflateEnd::Prefix)
                    break;
                // The buffer holds the limit: the stream may only end now, its trailer aside.
                char probe;
                int64_t written = 0;
                const int rc = inflater.Step(&probe, 1, written);
                if (written > 0)
                    throw EZDecompressionError(InflateCapText(limit));
                if (rc == Z_STREAM_END)
                    break;
                if (rc != Z_OK || !inflater.InputLeft())
                    RaiseInflateError(rc == Z_OK ? Z_BUF_ERROR : rc);
                continue;
            }
            const int64_t most = std::min({limit, MostInflated(size), kMaxFirstReserve});
            const int64_t want = capacity == 0 ? most : std::min(limit, std::max(capacity * 2, capacity + 1));
            capacity = Reserve(out, want);
            if (capacity <= produced)
                throw std::bad_alloc();
        }
        int64_t written = 0;
        const int rc = inflater.Step(out.data() + produced, capacity - produced, written);
        produced += written;
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_OK)
            continue;
        if (rc != Z_BUF_ERROR)
            RaiseInflateError(rc);
        if (produced < capacity) {
            // No progress with room left: the input ended before the stream did.
            if (end == TInflateEnd::Prefix && !inflater.InputLeft())
                break;
            RaiseInflateError(Z_BUF_ERROR);
        }
    }
    if (inputUsed)
        *inputUsed = inflater.InputUsed();
    out.resize(qsizetype(produced));
    out.squeeze();
    return out;
}

void ZDeflate(const char* data, int64_t size, int level, QByteArray& out)
{
    // libdeflate writes the same zlib format as zlib at the same levels, in a fraction of the
    // time and no larger (a whole skin project: a third of zlib's time at level 9).
    size = std::max<int64_t>(size, 0);
    const int libdeflateLevel = level == Z_DEFAULT_COMPRESSION ? 6 : std::clamp(level, 0, 9);
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(libdeflateLevel);
    if (!compressor)
        throw EZCompressionError(QString::fromLatin1(zError(Z_MEM_ERROR)));
    const qsizetype start = out.size();
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size_t(size));
    size_t length = 0;
    try {
        out.resize(start + qsizetype(bound));
        length = libdeflate_zlib_compress(compressor, data, size_t(size), out.data() + start, bound);
    } catch (...) {
        libdeflate_free_compressor(compressor);
        out.resize(start);
        throw;
    }
    libdeflate_free_compressor(compressor);
    if (length == 0) {
        out.resize(start);
        throw EZCompressionError(QString::fromLatin1(zError(Z_BUF_ERROR)));
    }
    out.resize(start + qsizetype(length));
}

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
    dest.SetPosition(0);
}

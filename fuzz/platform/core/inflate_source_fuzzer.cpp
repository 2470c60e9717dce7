// Differential harness of the streaming inflate: the same bytes, pulled in sizes the input
// chooses and under a limit it chooses, through TInflateSource and through zlib's inflate as the
// reader drove it before (TZlibPullReference). Any difference in the bytes handed out, in the
// count of a pull, in the error raised or the pull that raises it, is a finding. The inflater
// underneath is also run alone to its end beside one whole zlib inflate: the same bytes, the
// same place of the fault and zlib's own reason for it.
//
// Input: an 18-byte header, then the payload.
//   [0]    bit 0: deflate the payload with zlib first (else it is the zlib stream itself);
//          bits 1-2: the limit (InflateCap, the u16 at [3], that times 61, a byte's worth)
//   [1]    level (mod 10), strategy (/ 10 mod 5), window bits 15, 13, 11 or 9 (bits 6-7)
//   [2]    how often the payload repeats (low nibble) and the random bytes between repeats
//          (high nibble, 2200 each), so that matches reach far back and across pieces
//   [3-4]  the limit's u16
//   [5-12] eight pull sizes, used in turn
//   [13-14] where to flip bits of the deflated stream, [15] the bits, [16] bytes cut off its end
//   [17]   a full flush every that many KiB of the deflate (0: none)

#include "fuzz/platform/core/ZlibPullReference.h"
#include "platform/core/FastInflate.h"
#include "platform/core/ZlibStreams.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kHeader = 18;
constexpr int64_t kMostOutput = int64_t(4) << 20;
constexpr int kMostPulls = 60000;

[[noreturn]] void Differ(const char* what, int pull, long long a, long long b)
{
    std::fprintf(stderr, "inflate_source: %s differ at pull %d: new %lld, zlib %lld\n", what, pull, a, b);
    std::abort();
}

int64_t PullSize(uint8_t code)
{
    if (code < 100)
        return code;
    if (code < 200)
        return int64_t(code - 100) * 2731 + 1;
    if (code < 250)
        return int64_t(code - 200) * 7 + 32760;
    return int64_t(code - 249) * 300001;
}

std::vector<uint8_t> Deflated(const uint8_t* head, const uint8_t* payload, size_t size)
{
    std::vector<uint8_t> data;
    const unsigned repeats = head[2] & 15;
    const size_t filler = size_t(head[2] >> 4) * 2200;
    uint32_t seed = 0x9e3779b9u ^ head[1];
    for (unsigned r = 0; r <= repeats; ++r) {
        data.insert(data.end(), payload, payload + size);
        if (r == repeats)
            break;
        for (size_t i = 0; i < filler; ++i) {
            seed = seed * 1664525u + 1013904223u;
            data.push_back(uint8_t(seed >> 24));
        }
    }
    z_stream z{};
    const int level = head[1] % 10;
    const int strategy = (head[1] / 10) % 5;
    const int windowBits = 15 - 2 * (head[1] >> 6);
    if (deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, strategy) != Z_OK)
        std::abort();
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())) + 64 * (data.size() / 1024 + 1) + 64);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const size_t flushEvery = size_t(head[17]) << 10;
    size_t fed = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const size_t piece = flushEvery ? std::min(flushEvery, data.size() - fed) : data.size() - fed;
        z.next_in = data.data() + fed;
        z.avail_in = uInt(piece);
        fed += piece;
        rc = deflate(&z, fed == data.size() ? Z_FINISH : Z_FULL_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            std::abort();
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

void Damage(const uint8_t* head, std::vector<uint8_t>& stream)
{
    if (head[15] && !stream.empty())
        stream[(head[13] | head[14] << 8) % stream.size()] ^= head[15];
    stream.resize(stream.size() - std::min<size_t>(head[16], stream.size()));
}

QString Pulled(auto& reader, void* out, int64_t count, int64_t& got)
{
    try {
        got = reader.Pull(out, count);
        return {};
    } catch (const EZDecompressionError& e) {
        got = -1;
        return e.Message();
    }
}

/** TInflateSource against the zlib reader, pull by pull. */
void ComparePulls(const uint8_t* head, const std::vector<uint8_t>& stream)
{
    int64_t limit = InflateCap();
    switch ((head[0] >> 1) & 3) {
    case 1:
        limit = head[3] | head[4] << 8;
        break;
    case 2:
        limit = int64_t(head[3] | head[4] << 8) * 61;
        break;
    case 3:
        limit = head[3];
        break;
    }
    const char* data = reinterpret_cast<const char*>(stream.data());
    TInflateSource fresh(data, int64_t(stream.size()), limit);
    TZlibPullReference zlib(data, int64_t(stream.size()), limit);
    std::vector<char> a(size_t(PullSize(255))), b(a.size());
    int64_t total = 0;
    for (int pull = 0; pull < kMostPulls && total < kMostOutput; ++pull) {
        const int64_t count = PullSize(head[5 + pull % 8]);
        int64_t gotA = 0, gotB = 0;
        const QString errorA = Pulled(fresh, a.data(), count, gotA);
        const QString errorB = Pulled(zlib, b.data(), count, gotB);
        if (errorA != errorB) {
            std::fprintf(stderr, "errors: new \"%s\", zlib \"%s\"\n", qPrintable(errorA), qPrintable(errorB));
            Differ("errors", pull, gotA, gotB);
        }
        if (gotA != gotB)
            Differ("counts", pull, gotA, gotB);
        if (fresh.Inflated() != zlib.Inflated())
            Differ("inflated totals", pull, fresh.Inflated(), zlib.Inflated());
        // The bytes handed out, and on a failed pull those it wrote before it failed.
        const size_t written = size_t(gotA >= 0 ? gotA : fresh.Inflated() - total);
        if (std::memcmp(a.data(), b.data(), written) != 0)
            Differ("bytes", pull, fresh.Inflated(), zlib.Inflated());
        if (!errorA.isEmpty()) {
            // A failed reader says so again at every pull, a pull of nothing included.
            int64_t again = 0;
            if (Pulled(fresh, a.data(), pull % 2, again) != errorA)
                Differ("repeated errors", pull, 0, 0);
            return;
        }
        total += gotA;
        if (gotA == 0 && count > 0)
            return;
    }
}

/** The inflater alone against one whole zlib inflate: bytes, end, fault place and reason. */
void CompareWhole(const std::vector<uint8_t>& stream)
{
    TFastInflate fast(stream.data(), int64_t(stream.size()));
    std::vector<uint8_t> fastOut;
    while (!fast.Finished() && int64_t(fastOut.size()) <= kMostOutput) {
        fast.DecodePiece();
        fastOut.insert(fastOut.end(), fast.Piece(), fast.Piece() + fast.PieceSize());
    }
    if (!fast.Finished())
        return;
    std::vector<uint8_t> zlibOut(fastOut.size() + 1);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        std::abort();
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = zlibOut.data();
    z.avail_out = uInt(zlibOut.size());
    int rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_OK)
        rc = inflate(&z, Z_NO_FLUSH); // out of input: Z_BUF_ERROR
    const long long zlibProduced = (long long)(z.total_out);
    const char* zlibReason = rc == Z_DATA_ERROR && z.msg ? z.msg : "";
    if (zlibProduced != fast.Produced())
        Differ("whole inflate sizes", 0, fast.Produced(), zlibProduced);
    if (!fastOut.empty() && std::memcmp(zlibOut.data(), fastOut.data(), fastOut.size()) != 0)
        Differ("whole inflate bytes", 0, fast.Produced(), zlibProduced);
    const TInflateFault fault = fast.Fault();
    const int expected = fast.Ended() ? Z_STREAM_END
                         : fault == TInflateFault::InputEnded ? Z_BUF_ERROR
                         : fault == TInflateFault::NeedsDictionary ? Z_NEED_DICT
                                                                   : Z_DATA_ERROR;
    if (rc != expected)
        Differ("whole inflate codes", 0, expected, rc);
    if (std::strcmp(InflateFaultText(fault), zlibReason) != 0) {
        std::fprintf(stderr, "reasons: new \"%s\", zlib \"%s\"\n", InflateFaultText(fault), zlibReason);
        Differ("whole inflate reasons", 0, 0, 0);
    }
    if (fast.Ended() && fast.InputUsed() != (long long)(z.total_in))
        Differ("input used", 0, fast.InputUsed(), (long long)(z.total_in));
    inflateEnd(&z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeader)
        return 0;
    const uint8_t* head = data;
    std::vector<uint8_t> stream = head[0] & 1 ? Deflated(head, data + kHeader, size - kHeader)
                                              : std::vector<uint8_t>(data + kHeader, data + size);
    Damage(head, stream);
    ComparePulls(head, stream);
    CompareWhole(stream);
    return 0;
}

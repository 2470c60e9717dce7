/*
 * Per-row operations for several effects: a four-corner mean, a 1-2-1 weighted 3 x 3 average,
 * emboss, a 5 x 5 median, and byte-wise minimum and maximum of three rows. Each vector operation
 * is written once as an inlined body and compiled three times under different target attributes by
 * a macro. Plain channel-by-channel forms sit beside them. SupportedEffectSpans filters the four
 * sets, scalar first, down to those this processor runs. ActiveEffectSpans returns the set last
 * given to UseEffectSpans, or else the last supported one. The median runs a fixed exchange
 * network over bytes and reads its middle slot.
 */
#include "imaging/effects/XGR32_EffectSpans.h"

#include "platform/core/Rounding.h"
#include "platform/gfx/VectorTargets.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>
#include <vector>

namespace {

// B: both outputs, Lo: only the smaller, Hi: only the larger.
constexpr TExchangeKeep B = TExchangeKeep::ekBoth;
// A Lo exchange writes only the smaller value into slot I, and a Hi exchange writes only the
// larger into slot J; the other slot keeps its old value.
constexpr TExchangeKeep Lo = TExchangeKeep::ekMin;
constexpr TExchangeKeep Hi = TExchangeKeep::ekMax;
// MedianChunk runs these exchanges in array order and then reads slot 12; Median5x5Scalar, which
// sorts the 25 values and takes element 12, gives the result this must match.
constexpr TExchange Network[] = {
    {0, 1, B}, {2, 3, B}, {0, 2, B}, {1, 3, B}, {1, 2, B}, {4, 5, B}, {6, 7, B}, {4, 6, B}, {5, 7, B},
    {5, 6, B}, {0, 4, B}, {2, 6, B}, {2, 4, B}, {1, 5, B}, {3, 7, B}, {3, 5, B}, {1, 2, B}, {3, 4, B},
    {5, 6, B}, {8, 9, B}, {10, 11, B}, {8, 10, B}, {9, 11, B}, {9, 10, B}, {12, 13, B}, {14, 15, B},
    {12, 14, B}, {13, 15, B}, {13, 14, B}, {8, 12, B}, {10, 14, B}, {10, 12, B}, {9, 13, B}, {11, 15, B},
    {11, 13, B}, {9, 10, B}, {11, 12, B}, {13, 14, B}, {0, 8, B}, {4, 12, B}, {4, 8, B}, {2, 10, B},
    {6, 14, B}, {6, 10, B}, {2, 4, B}, {6, 8, B}, {10, 12, B}, {1, 9, B}, {5, 13, B}, {5, 9, B}, {3, 11, B},
    {7, 15, Lo}, {7, 11, B}, {3, 5, B}, {7, 9, B}, {11, 13, B}, {1, 2, B}, {3, 4, B}, {5, 6, B}, {7, 8, B},
    {9, 10, B}, {11, 12, B}, {13, 14, Lo}, {16, 17, B}, {18, 19, B}, {16, 18, B}, {17, 19, B}, {17, 18, B},
    {20, 21, B}, {22, 23, B}, {20, 22, B}, {21, 23, B}, {21, 22, B}, {16, 20, B}, {18, 22, B}, {18, 20, B},
    {17, 21, B}, {19, 23, B}, {19, 21, B}, {17, 18, B}, {19, 20, B}, {21, 22, B}, {16, 24, B}, {20, 24, B},
    {18, 20, B}, {22, 24, B}, {19, 21, B}, {17, 18, B}, {19, 20, B}, {21, 22, B}, {23, 24, B}, {0, 16, Hi},
    {8, 24, Lo}, {8, 16, Hi}, {4, 20, Hi}, {12, 20, Lo}, {12, 16, Lo}, {2, 18, Hi}, {10, 18, Lo}, {6, 22, Lo},
    {6, 10, Hi}, {10, 12, Hi}, {1, 17, Hi}, {9, 17, Hi}, {5, 21, Hi}, {13, 21, Lo}, {13, 17, Lo}, {3, 19, Hi},
    {11, 19, Lo}, {7, 23, Lo}, {7, 11, Hi}, {11, 13, Lo}, {11, 12, Hi},
};
// Drives the index sequence, so each exchange becomes a template instance with its slot numbers
// fixed at compile time.
constexpr size_t NetworkSize = sizeof(Network) / sizeof(Network[0]);

// Pixels are packed as alpha in bits 24..31, then red, green and blue in 16, 8 and 0, matching
// Shifts below.
constexpr uint32_t RedBlue = 0x00FF00FFu;
constexpr uint32_t Green = 0x0000FF00u;
constexpr uint32_t Alpha = 0xFF000000u;

// Red and blue share one 32-bit lane pair and green has bits of its own, so sums of up to 257
// channel values never carry into a neighbour.
VELMORAN_INLINE void FourCornerMeanBody(const TColor32* __restrict a, const TColor32* __restrict b,
                                        TColor32* __restrict out, int count, int d)
{
    // Reads d pixels to either side of i in both rows, so the caller must give d pixels of margin.
    // Each red-blue half sums to at most 4 x 255 = 1020, below bit 16. After the shift by 2, red
    // bits that slide into blue's field are masked off. The mean truncates: channels 1, 2, 2 and 2
    // give 7 >> 2 = 1, as in the scalar form.
    for (int i = 0; i < count; ++i) {
        const uint32_t p0 = a[i - d], p1 = a[i + d], p2 = b[i - d], p3 = b[i + d];
        const uint32_t rb = (p0 & RedBlue) + (p1 & RedBlue) + (p2 & RedBlue) + (p3 & RedBlue);
        const uint32_t g = (p0 & Green) + (p1 & Green) + (p2 & Green) + (p3 & Green);
        out[i] = ((rb >> 2) & RedBlue) | ((g >> 2) & Green) | (out[i] & Alpha);
    }
}

// Rounds each 16-bit lane's s / 16 half to even: s + 7 + (bit 4 of s), then >> 4.
VELMORAN_INLINE uint32_t Sixteenths(uint32_t s) { return (s + 0x00070007u + ((s >> 4) & 0x00010001u)) >> 4; }

// Needs one pixel of margin on each side. The weights add up to 16, so each sum is at most 16 x
// 255 = 4080 and stays within a 16-bit half. Green is shifted down to bit 0 first, and its empty
// upper half passes through Sixteenths as 0. Alpha comes from the middle row.
VELMORAN_INLINE void Average3x3Body(const TColor32* __restrict up, const TColor32* __restrict mid,
                                    const TColor32* __restrict down, TColor32* __restrict out, int count)
{
    for (int i = 0; i < count; ++i) {
        auto rb = [](uint32_t p) { return p & RedBlue; };
        auto g = [](uint32_t p) { return (p >> 8) & 0xFFu; };
        const uint32_t sumRB = rb(up[i - 1]) + 2 * rb(up[i]) + rb(up[i + 1]) + 2 * rb(mid[i - 1]) + 4 * rb(mid[i]) +
                               2 * rb(mid[i + 1]) + rb(down[i - 1]) + 2 * rb(down[i]) + rb(down[i + 1]);
        const uint32_t sumG = g(up[i - 1]) + 2 * g(up[i]) + g(up[i + 1]) + 2 * g(mid[i - 1]) + 4 * g(mid[i]) +
                              2 * g(mid[i + 1]) + g(down[i - 1]) + 2 * g(down[i]) + g(down[i + 1]);
        out[i] = (Sixteenths(sumRB) & RedBlue) | ((Sixteenths(sumG) & 0xFFu) << 8) | (mid[i] & Alpha);
    }
}

// Computes (p - q + 255) / 2 per channel, in place on row. Adding the full channel mask before
// subtracting keeps each field at 0 or above, so no borrow crosses into a neighbour. For example,
// p = 10 and q = 200 give 65 >> 1 = 32. The bit that red's shift drops into bit 15 is masked off.
VELMORAN_INLINE void EmbossBody(TColor32* row, const TColor32* below, int count)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t p = row[i], q = below[i];
        const uint32_t rb = (((p & RedBlue) + RedBlue - (q & RedBlue)) >> 1) & RedBlue;
        const uint32_t g = (((p & Green) + Green - (q & Green)) >> 1) & Green;
        row[i] = rb | g | (p & Alpha);
    }
}

// The network over Lanes bytes at once: each exchange is a loop of its own over the lanes, with
// its two inputs known at compile time, which the vectoriser turns into a min and a max.
template <int Lanes, TExchange E>
VELMORAN_INLINE void Exchange(uint8_t (&v)[25][Lanes])
{
    for (int l = 0; l < Lanes; ++l) {
        const uint8_t a = v[E.I][l], b = v[E.J][l];
        if constexpr (E.Keep != TExchangeKeep::ekMax)
            v[E.I][l] = a < b ? a : b;
        if constexpr (E.Keep != TExchangeKeep::ekMin)
            v[E.J][l] = a < b ? b : a;
    }
}

// The fold expands into one Exchange call per network entry, strictly in array order.
template <int Lanes, size_t... K>
VELMORAN_INLINE void RunNetwork(uint8_t (&v)[25][Lanes], std::index_sequence<K...>)
{
    (Exchange<Lanes, Network[K]>(v), ...);
}

// Lanes bytes of output from the 5 x 5 windows around them; rows[r] points at the output's
// first byte in window row r. Alpha lanes are worked out too and put back by the caller.
template <int Lanes>
VELMORAN_INLINE void MedianChunk(const uint8_t* const* rows, uint8_t* __restrict out)
{
    // Slot k covers window row k / 5 and column k % 5 - 2. The offset steps 4 bytes per pixel, so
    // lane l always compares the same channel byte of the neighbouring pixels. This needs two
    // pixels of margin on each side.
    uint8_t v[25][Lanes];
    for (int k = 0; k < 25; ++k) {
        const uint8_t* src = rows[k / 5] + 4 * (k % 5 - 2);
        for (int l = 0; l < Lanes; ++l)
            v[k][l] = src[l];
    }
    RunNetwork<Lanes>(v, std::make_index_sequence<NetworkSize>());
    for (int l = 0; l < Lanes; ++l)
        out[l] = v[12][l];
}

VELMORAN_INLINE void Median5x5Body(const TColor32* const* rows, TColor32* out, int count)
{
    // Whole chunks of 16 pixels (64 byte lanes) run first. The tail then goes one pixel (4 lanes)
    // at a time.
    constexpr int Pixels = 16;
    const uint8_t* r[5];
    for (int k = 0; k < 5; ++k)
        r[k] = reinterpret_cast<const uint8_t*>(rows[k]);
    uint8_t* o = reinterpret_cast<uint8_t*>(out);
    int i = 0;
    for (; i + Pixels <= count; i += Pixels) {
        const uint8_t* at[5] = {r[0] + 4 * i, r[1] + 4 * i, r[2] + 4 * i, r[3] + 4 * i, r[4] + 4 * i};
        MedianChunk<4 * Pixels>(at, o + 4 * i);
    }
    for (; i < count; ++i) {
        const uint8_t* at[5] = {r[0] + 4 * i, r[1] + 4 * i, r[2] + 4 * i, r[3] + 4 * i, r[4] + 4 * i};
        MedianChunk<4>(at, o + 4 * i);
    }
    // Alpha bytes went through the network like the colours, so the centre pixel's alpha is put
    // back over them.
    const TColor32* centre = rows[2];
    for (int j = 0; j < count; ++j)
        out[j] = (out[j] & ~Alpha) | (centre[j] & Alpha);
}

// The byte-wise minimum of three equally long spans; count counts bytes, not pixels.
VELMORAN_INLINE void Min3Body(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* __restrict out, int count)
{
    for (int i = 0; i < count; ++i) {
        const uint8_t ab = a[i] < b[i] ? a[i] : b[i];
        out[i] = ab < c[i] ? ab : c[i];
    }
}

// The byte-wise maximum, mirroring Min3Body.
VELMORAN_INLINE void Max3Body(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* __restrict out, int count)
{
    for (int i = 0; i < count; ++i) {
        const uint8_t ab = a[i] < b[i] ? b[i] : a[i];
        out[i] = ab < c[i] ? c[i] : ab;
    }
}

// The bodies are inlined into each wrapper, so every copy is vectorised for its own target
// attribute. Baseline passes an empty attribute.
#define VELMORAN_EFFECT_SPANS(suffix, target)                                                                   \
    target void FourCornerMean##suffix(const TColor32* a, const TColor32* b, TColor32* out, int count, int d)    \
    {                                                                                                            \
        FourCornerMeanBody(a, b, out, count, d);                                                                 \
    }                                                                                                            \
    target void Average3x3##suffix(const TColor32* up, const TColor32* mid, const TColor32* down, TColor32* out, \
                                   int count)                                                                    \
    {                                                                                                            \
        Average3x3Body(up, mid, down, out, count);                                                               \
    }                                                                                                            \
    target void Emboss##suffix(TColor32* row, const TColor32* below, int count) { EmbossBody(row, below, count); } \
    target void Median5x5##suffix(const TColor32* const* rows, TColor32* out, int count)                        \
    {                                                                                                            \
        Median5x5Body(rows, out, count);                                                                         \
    }                                                                                                            \
    target void Min3##suffix(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int count)      \
    {                                                                                                            \
        Min3Body(a, b, c, out, count);                                                                           \
    }                                                                                                            \
    target void Max3##suffix(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int count)      \
    {                                                                                                            \
        Max3Body(a, b, c, out, count);                                                                           \
    }

VELMORAN_EFFECT_SPANS(Baseline, )
VELMORAN_EFFECT_SPANS(Avx2, VELMORAN_TARGET_AVX2)
VELMORAN_EFFECT_SPANS(Avx512, VELMORAN_TARGET_AVX512)

// The plain forms, channel by channel, that the vector sets are held to.
uint8_t Channel(TColor32 c, int shift) { return uint8_t(c >> shift); }

// Each v entry must already lie in 0..255, because the values are shifted into place without
// masking.
TColor32 Channels(const int (&v)[3], TColor32 alphaFrom)
{
    return (alphaFrom & Alpha) | (TColor32(v[0]) << 16) | (TColor32(v[1]) << 8) | TColor32(v[2]);
}

constexpr int Shifts[3] = {16, 8, 0};

// Truncates with >> 2 exactly as the packed form does, channel by channel.
void FourCornerMeanScalar(const TColor32* a, const TColor32* b, TColor32* out, int count, int d)
{
    for (int i = 0; i < count; ++i) {
        int v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = (Channel(a[i - d], Shifts[c]) + Channel(a[i + d], Shifts[c]) + Channel(b[i - d], Shifts[c]) +
                    Channel(b[i + d], Shifts[c])) >>
                   2;
        out[i] = Channels(v, out[i]);
    }
}

void Average3x3Scalar(const TColor32* up, const TColor32* mid, const TColor32* down, TColor32* out, int count)
{
    constexpr int Weights[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    const TColor32* rows[3] = {up, mid, down};
    for (int i = 0; i < count; ++i) {
        int v[3];
        for (int c = 0; c < 3; ++c) {
            int sum = 0;
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    sum += Weights[r][k] * Channel(rows[r][i - 1 + k], Shifts[c]);
            // Rounding is left to Round, from platform/core/Rounding.h.
            v[c] = int(Round(sum / 16.0));
        }
        out[i] = Channels(v, mid[i]);
    }
}

void EmbossScalar(TColor32* row, const TColor32* below, int count)
{
    for (int i = 0; i < count; ++i) {
        int v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = (Channel(row[i], Shifts[c]) + 255 - Channel(below[i], Shifts[c])) >> 1;
        row[i] = Channels(v, row[i]);
    }
}

// Sorts each channel's 25 window values and takes element 12, the median. The window reaches two
// pixels to each side and uses all five rows.
void Median5x5Scalar(const TColor32* const* rows, TColor32* out, int count)
{
    for (int i = 0; i < count; ++i) {
        int v[3];
        for (int c = 0; c < 3; ++c) {
            std::array<uint8_t, 25> window;
            for (int k = 0; k < 25; ++k)
                window[size_t(k)] = Channel(rows[k / 5][i + k % 5 - 2], Shifts[c]);
            std::sort(window.begin(), window.end());
            v[c] = window[12];
        }
        out[i] = Channels(v, rows[2][i]);
    }
}

// The reference for Min3Body.
void Min3Scalar(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = std::min({a[i], b[i], c[i]});
}

void Max3Scalar(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = std::max({a[i], b[i], c[i]});
}

// Null until UseEffectSpans stores a set; atomic so that a store and a load on different threads
// do not race.
std::atomic<const TEffectSpans*> Chosen{nullptr};

} // namespace

const std::span<const TExchange> Median25Network(Network, NetworkSize);

std::span<const TEffectSpans> SupportedEffectSpans()
{
#define VELMORAN_SPAN_SET(name, suffix)                                                                      \
    TEffectSpans { name, &FourCornerMean##suffix, &Average3x3##suffix, &Emboss##suffix, &Median5x5##suffix, \
                   &Min3##suffix, &Max3##suffix }
    // Built once on first call. The sets are listed scalar, x86-64, AVX2, AVX-512, and
    // KernelSetsThisCpuRuns decides which of them remain.
    static const std::vector<TEffectSpans>& list = KeptToProcessEnd(KernelSetsThisCpuRuns<TEffectSpans>(
        VELMORAN_SPAN_SET("scalar", Scalar), VELMORAN_SPAN_SET("x86-64", Baseline), VELMORAN_SPAN_SET("avx2", Avx2),
        VELMORAN_SPAN_SET("avx512", Avx512)));
#undef VELMORAN_SPAN_SET
    return list;
}

const TEffectSpans& ActiveEffectSpans()
{
    const TEffectSpans* chosen = Chosen.load();
    // Without a chosen set, the last entry of the supported list is used.
    return chosen ? *chosen : SupportedEffectSpans().back();
}

// Stores the pointer itself, so the set must outlive its use. Passing null returns
// ActiveEffectSpans to the default.
void UseEffectSpans(const TEffectSpans* spans) { Chosen.store(spans); }

/*
 * Provides the per-pixel loops of resampling (a gather, a horizontal filter and a vertical filter)
 * in four sets: a scalar reference with vectorisation turned off, and baseline, AVX2 and AVX-512
 * instances stamped out from one macro. The Horizontal and Vertical entry points switch on the tap
 * count to fixed-tap template instances, and route two convex taps to lerp loops that need one
 * product a channel. Weights are 14-bit fixed point; every weighted sum goes back to a byte
 * through PackChannel. SupportedResampleKernels builds the list of sets once, and
 * BestResampleKernels takes its last entry.
 */
#include "platform/gfx/ResampleSpans.h"

#include "platform/gfx/VectorTargets.h"

#include <cstring>
#include <vector>

// Compiled with -O3 in every build type (see CMakeLists.txt), as BlendSpans.cpp is.

namespace {

// Must stay the log2 of ResampleWeightOne: PackChannel adds One / 2 but shifts by this, so the two
// disagreeing would mis-round every channel.
constexpr int WeightBits = 14;

// A weighted sum back to a channel: rounded to nearest (halves up), clamped to 0..255, as the
// kernels with negative lobes overshoot.
VELMORAN_INLINE uint32_t PackChannel(int v)
{
    // Example: 200.5 * 16384 = 3,284,992, plus 8192 is 3,293,184, and the shift gives 201, so
    // halves round up. A negative sum such as -20,000 shifts to -1 (an arithmetic shift floors)
    // and is clamped to 0.
    v = (v + ResampleWeightOne / 2) >> WeightBits;
    return uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

VELMORAN_INLINE TColor32 PackPixel(int a, int r, int g, int b)
{
    // Alpha goes to bits 24..31, red 16..23, green 8..15 and blue 0..7, the same order
    // HorizontalLoop unpacks.
    return (PackChannel(a) << 24) | (PackChannel(r) << 16) | (PackChannel(g) << 8) | PackChannel(b);
}

// The outputs never overlap the inputs (the callers' buffers are their own): restrict lets the
// gathers vectorise.
VELMORAN_INLINE void GatherLoop(const TColor32* __restrict src, const int* __restrict index,
                                TColor32* __restrict out, int count)
{
    // Every index entry must name a pixel inside src; nothing here checks it.
    for (int i = 0; i < count; ++i)
        out[i] = src[index[i]];
}

// Taps is a constant in the vector instances, so that the loop over positions vectorises (the
// source pixels are gathered); RuntimeTaps is the plain loop for any number.
template <int Taps>
VELMORAN_INLINE void HorizontalLoop(const TColor32* __restrict src, const int* __restrict index,
                                    const int* __restrict weight, int runtimeTaps, TColor32* __restrict out, int count)
{
    // Taps = 0 marks the runtime instance. A fixed Taps lets the compiler unroll the inner loop.
    const int taps = Taps > 0 ? Taps : runtimeTaps;
    for (int x = 0; x < count; ++x) {
        int a = 0, r = 0, g = 0, b = 0;
        // Tap k of position x sits at k * count + x, so for one k consecutive positions read
        // consecutive index and weight entries.
        for (int k = 0; k < taps; ++k) {
            const TColor32 p = src[index[k * count + x]];
            const int w = weight[k * count + x];
            // With non-negative weights summing to One, a channel sum is at most 255 * 16384 =
            // 4,177,920, far inside int.
            a += w * int(p >> 24);
            r += w * int((p >> 16) & 255);
            g += w * int((p >> 8) & 255);
            b += w * int(p & 255);
        }
        out[x] = PackPixel(a, r, g, b);
    }
}

// Two taps w0, w1 >= 0 with w0 + w1 = One (linear and cosine growing): w0 a + w1 b is
// One a + w1 (b - a), and as One a is a multiple of One, rounding and shifting give
// a + ((w1 (b - a) + One / 2) >> 14) exactly, which lies between a and b: one product a
// channel and no clamping.
VELMORAN_INLINE uint32_t LerpChannel(int a, int b, int w1) { return uint32_t(a + ((w1 * (b - a) + ResampleWeightOne / 2) >> WeightBits)); }

// Exactly One is required, not just non-negative weights. For example, 10000 and 6384 pass; -100
// and 16484 sum to One but fail, so they go to the general loop, which clamps.
VELMORAN_INLINE bool Convex(int w0, int w1) { return w0 >= 0 && w1 >= 0 && w0 + w1 == ResampleWeightOne; }

VELMORAN_INLINE bool EveryPositionConvex(const int* __restrict weight, int count)
{
    // A flag ORed over every position instead of a return at the first failure leaves the loop
    // without an early exit.
    int bad = 0;
    for (int x = 0; x < count; ++x)
        bad |= Convex(weight[x], weight[count + x]) ? 0 : 1;
    return bad == 0;
}

// Tap 0 of position x is at index[x] and tap 1 at index[count + x]. Only w1 is read, since w0 =
// One - w1 holds by Convex. Example: a = 100, b = 200, w1 = 4096 gives 100 + ((409,600 + 8192) >>
// 14) = 125, the same as the full sum 2,048,000 rounded and shifted.
VELMORAN_INLINE void HorizontalLerpLoop(const TColor32* __restrict src, const int* __restrict index,
                                        const int* __restrict weight, TColor32* __restrict out, int count)
{
    for (int x = 0; x < count; ++x) {
        const TColor32 p = src[index[x]], q = src[index[count + x]];
        const int w = weight[count + x];
        out[x] = (LerpChannel(int(p >> 24), int(q >> 24), w) << 24) |
                 (LerpChannel(int((p >> 16) & 255), int((q >> 16) & 255), w) << 16) |
                 (LerpChannel(int((p >> 8) & 255), int((q >> 8) & 255), w) << 8) |
                 LerpChannel(int(p & 255), int(q & 255), w);
    }
}

// The weight is the same for all four channels, so each byte of a row is blended with the same
// byte of the other row. Byte order inside TColor32 therefore does not matter.
VELMORAN_INLINE void VerticalLerpLoop(const TColor32* a, const TColor32* b, int w, TColor32* out, int count)
{
    const uint8_t* __restrict p = reinterpret_cast<const uint8_t*>(a);
    const uint8_t* __restrict q = reinterpret_cast<const uint8_t*>(b);
    uint8_t* __restrict o = reinterpret_cast<uint8_t*>(out);
    for (int i = 0; i < 4 * count; ++i)
        o[i] = uint8_t(LerpChannel(p[i], q[i], w));
}

// Down a column the weights are the same for the whole row, so the four channels are four
// bytes alike: the loop runs over bytes.
template <int Taps>
VELMORAN_INLINE void VerticalLoop(const TColor32* const* rows, const int* weight, int runtimeTaps, TColor32* out,
                                  int count)
{
    // Gives the local arrays a positive size in the Taps = 0 instance, where they are declared but
    // unused.
    constexpr int MaxTaps = Taps > 0 ? Taps : 1;
    if constexpr (Taps > 0) {
        // Row pointers and weights are copied into fixed-size locals once per call rather than
        // reread per byte.
        const uint8_t* row[MaxTaps];
        int w[MaxTaps];
        for (int k = 0; k < Taps; ++k) {
            row[k] = reinterpret_cast<const uint8_t*>(rows[k]);
            w[k] = weight[k];
        }
        uint8_t* o = reinterpret_cast<uint8_t*>(out);
        for (int i = 0; i < 4 * count; ++i) {
            int v = 0;
            for (int k = 0; k < Taps; ++k)
                v += w[k] * int(row[k][i]);
            // PackChannel returns a value already clamped to 0..255, so the narrowing to a byte
            // loses nothing.
            o[i] = uint8_t(PackChannel(v));
        }
    } else {
        uint8_t* o = reinterpret_cast<uint8_t*>(out);
        for (int i = 0; i < 4 * count; ++i) {
            int v = 0;
            for (int k = 0; k < runtimeTaps; ++k)
                v += weight[k] * int(reinterpret_cast<const uint8_t*>(rows[k])[i]);
            o[i] = uint8_t(PackChannel(v));
        }
    }
}

// Dispatch on the number of taps outside the pixel loops: linear and cosine growing have 1 or 2,
// spline and Mitchell 4, Lanczos 6; shrinking widens them.
#define VELMORAN_RESAMPLE_KERNELS(suffix, target)                                                              \
    target void Gather##suffix(const TColor32* src, const int* index, TColor32* out, int count)               \
    {                                                                                                           \
        GatherLoop(src, index, out, count);                                                                     \
    }                                                                                                           \
    target void Horizontal##suffix(const TColor32* src, const int* index, const int* weight, int taps,         \
                                   TColor32* out, int count)                                                    \
    {                                                                                                           \
        switch (taps) {                                                                                         \
        case 1: HorizontalLoop<1>(src, index, weight, taps, out, count); break;                                 \
        case 2:                                                                                                 \
            if (EveryPositionConvex(weight, count))                                                             \
                HorizontalLerpLoop(src, index, weight, out, count);                                             \
            else                                                                                                \
                HorizontalLoop<2>(src, index, weight, taps, out, count);                                        \
            break;                                                                                              \
        case 3: HorizontalLoop<3>(src, index, weight, taps, out, count); break;                                 \
        case 4: HorizontalLoop<4>(src, index, weight, taps, out, count); break;                                 \
        case 5: HorizontalLoop<5>(src, index, weight, taps, out, count); break;                                 \
        case 6: HorizontalLoop<6>(src, index, weight, taps, out, count); break;                                 \
        case 7: HorizontalLoop<7>(src, index, weight, taps, out, count); break;                                 \
        case 8: HorizontalLoop<8>(src, index, weight, taps, out, count); break;                                 \
        default: HorizontalLoop<0>(src, index, weight, taps, out, count); break;                                \
        }                                                                                                       \
    }                                                                                                           \
    target void Vertical##suffix(const TColor32* const* rows, const int* weight, int taps, TColor32* out,      \
                                 int count)                                                                     \
    {                                                                                                           \
        switch (taps) {                                                                                         \
        case 1: VerticalLoop<1>(rows, weight, taps, out, count); break;                                         \
        case 2:                                                                                                 \
            if (Convex(weight[0], weight[1]))                                                                   \
                VerticalLerpLoop(rows[0], rows[1], weight[1], out, count);                                      \
            else                                                                                                \
                VerticalLoop<2>(rows, weight, taps, out, count);                                                \
            break;                                                                                              \
        case 3: VerticalLoop<3>(rows, weight, taps, out, count); break;                                         \
        case 4: VerticalLoop<4>(rows, weight, taps, out, count); break;                                         \
        case 5: VerticalLoop<5>(rows, weight, taps, out, count); break;                                         \
        case 6: VerticalLoop<6>(rows, weight, taps, out, count); break;                                         \
        case 7: VerticalLoop<7>(rows, weight, taps, out, count); break;                                         \
        case 8: VerticalLoop<8>(rows, weight, taps, out, count); break;                                         \
        default: VerticalLoop<0>(rows, weight, taps, out, count); break;                                        \
        }                                                                                                       \
    }

// The same code is stamped out three times, differing only in the target attribute. Baseline
// passes none and is built for the default architecture.
VELMORAN_RESAMPLE_KERNELS(Baseline, )
VELMORAN_RESAMPLE_KERNELS(Avx2, VELMORAN_TARGET_AVX2)
VELMORAN_RESAMPLE_KERNELS(Avx512, VELMORAN_TARGET_AVX512)

// The plain loops for any number of taps, kept as the reference the vector sets are held to.
__attribute__((optimize("no-tree-vectorize"))) void HorizontalScalar(const TColor32* src, const int* index,
                                                                     const int* weight, int taps, TColor32* out,
                                                                     int count)
{
    // Always the runtime-tap loop with no convex shortcut. The vector sets' lerp paths still
    // produce the same bytes, as the derivation above LerpChannel shows.
    HorizontalLoop<0>(src, index, weight, taps, out, count);
}

__attribute__((optimize("no-tree-vectorize"))) void VerticalScalar(const TColor32* const* rows, const int* weight,
                                                                   int taps, TColor32* out, int count)
{
    // The runtime-tap loop again, without the two-tap lerp, so tests compare both vertical paths
    // against the general sum.
    VerticalLoop<0>(rows, weight, taps, out, count);
}

__attribute__((optimize("no-tree-vectorize"))) void GatherScalar(const TColor32* src, const int* index,
                                                                 TColor32* out, int count)
{
    // Kept as its own function so the attribute disables vectorisation for this copy alone.
    GatherLoop(src, index, out, count);
}

} // namespace

std::span<const TResampleKernels> SupportedResampleKernels()
{
    // Filled on first call; the language runs this static initialisation once even if several
    // threads call at the same time. The candidates are listed from plain to widest, which gives
    // the list its order.
    static const std::vector<TResampleKernels>& list = KeptToProcessEnd(KernelSetsThisCpuRuns<TResampleKernels>(
        {"scalar", &GatherScalar, &HorizontalScalar, &VerticalScalar},
        {"x86-64", &GatherBaseline, &HorizontalBaseline, &VerticalBaseline},
        {"avx2", &GatherAvx2, &HorizontalAvx2, &VerticalAvx2}, {"avx512", &GatherAvx512, &HorizontalAvx512, &VerticalAvx512}));
    // The span refers to the static vector, so it stays valid for later calls.
    return list;
}

const TResampleKernels& BestResampleKernels()
{
    // The last entry of the list, cached in its own static so later calls skip the list lookup.
    static const TResampleKernels& best = SupportedResampleKernels().back();
    return best;
}

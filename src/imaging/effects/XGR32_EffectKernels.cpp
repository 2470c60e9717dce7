/*
 * Builds the image-effect kernels once per x86 instruction set and lists the sets the running CPU
 * can execute. The kernels cover four jobs: mapping red, green and blue through a 256-entry table;
 * splitting pixels into colour planes; convolving one row with a 3x3, 5x5 or 7x7 kernel; and one
 * row of a Kuwahara filter. Each kernel is written once as an inline template, and the macros
 * below stamp out a baseline, an AVX2 and an AVX-512 copy of it. SupportedEffectKernels appends
 * the sets in order of capability, and BestEffectKernels takes the last one.
 */
#include "imaging/effects/XGR32_EffectKernels.h"

#include "platform/gfx/VectorTargets.h"

#include <immintrin.h>
#include <vector>

// This file is compiled with -O3 in every build type (see CMakeLists.txt): the loops are
// written for the vectoriser.

namespace {

// --- lookup table --------------------------------------------------------------------------

// Three dependent loads a pixel: the vectoriser would turn them into gathers, which are slower
// than these plain loads, so the loop stays scalar in every instruction set but the one below.
VELMORAN_INLINE void LookupSpanImpl(const TColor32* src, TColor32* dst, int64_t count, const uint8_t* table)
{
    // Alpha passes through unchanged while red, green and blue each go through the same table; for
    // c = 0x80102030 the result is 0x80 followed by table[0x10], table[0x20] and table[0x30].
    for (int64_t i = 0; i < count; ++i) {
        const TColor32 c = src[i];
        dst[i] = (c & 0xFF000000u) | (uint32_t(table[(c >> 16) & 0xFF]) << 16) | (uint32_t(table[(c >> 8) & 0xFF]) << 8)
               | uint32_t(table[c & 0xFF]);
    }
}

// Functions marked with this may use AVX-512 F, BW and VBMI instructions, so they must run only
// where CpuRunsAvx512Vbmi answers true.
#define VELMORAN_TARGET_AVX512VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

bool CpuRunsAvx512Vbmi()
{
    // __builtin_cpu_init must run before __builtin_cpu_supports if this can be reached before
    // static constructors have run; VBMI counts only on top of the base AVX-512 check.
    __builtin_cpu_init();
    return CpuRunsAvx512() && __builtin_cpu_supports("avx512vbmi");
}

} // namespace

// The included header marks its routines with these two names, so they pick up the AVX-512 and
// AVX-512 VBMI target attributes.
#define VELMORAN_AVX512_ROUTINE VELMORAN_TARGET_AVX512
#define VELMORAN_AVX512VBMI_ROUTINE VELMORAN_TARGET_AVX512VBMI
#include "imaging/effects/XGR32_EffectKernelsAvx512.h"

namespace {

// --- planes --------------------------------------------------------------------------------

template <class Lane>
VELMORAN_INLINE void PlanesImpl(const TColor32* __restrict src, Lane* __restrict planes, int width, int stride)
{
    // The layout is three planes of stride lanes each, red first, so stride must be at least
    // width; 0xFF123456 becomes red 0x12, green 0x34 and blue 0x56, and alpha is dropped.
    Lane* red = planes;
    Lane* green = planes + stride;
    Lane* blue = planes + 2 * stride;
    for (int x = 0; x < width; ++x) {
        const TColor32 c = src[x];
        red[x] = Lane((c >> 16) & 0xFF);
        green[x] = Lane((c >> 8) & 0xFF);
        blue[x] = Lane(c & 0xFF);
    }
}

// --- convolution ---------------------------------------------------------------------------

// 16-bit lanes add modulo 2^16 (unsigned, so no overflow is undefined): every partial sum of a
// kernel on this path lies within -32768..32767, so the lane's bits are the sum's. 32-bit lanes
// are taken only where every partial sum fits in 32 bits.
VELMORAN_INLINE uint16_t MultiplyAdd(uint16_t sum, uint16_t weight, uint16_t value)
{
    // The product is formed in 32 bits and truncated back to 16, so the sum wraps modulo 2^16
    // instead of overflowing.
    return uint16_t(sum + uint32_t(weight) * uint32_t(value));
}
VELMORAN_INLINE int32_t MultiplyAdd(int32_t sum, int32_t weight, int32_t value) { return sum + weight * value; }

// Reading the 16-bit lane as signed recovers negative sums: a lane holding 0xFFFE gives -2.
VELMORAN_INLINE int32_t SumOf(uint16_t lane) { return int16_t(lane); }
VELMORAN_INLINE int32_t SumOf(int32_t lane) { return lane; }

// The truncating division of a sum by the divisor, for sums clamped to 0..limit: the
// multiplier and shift are chosen per call so that the product is exact on that range.
template <bool Wide>
VELMORAN_INLINE uint32_t DivideClamped(int32_t sum, int32_t limit, uint64_t multiplier, int shift)
{
    // Negative sums become 0 and sums above limit become limit, before the multiply and shift
    // stand in for the division; Wide takes a 64-bit product for ranges where the 32-bit one would
    // overflow.
    const int32_t n = sum < 0 ? 0 : (sum > limit ? limit : sum);
    if constexpr (Wide)
        return uint32_t((uint64_t(uint32_t(n)) * multiplier) >> shift);
    else
        return (uint32_t(n) * uint32_t(multiplier)) >> shift;
}

// The weights are applied by explicit offsets: the loops over the kernel have constant bounds
// and are unrolled, leaving one loop over the row's pixels for the vectoriser.
template <class Lane, int N, bool Wide>
VELMORAN_INLINE void ConvolveRowImpl(const TConvolutionRow& a)
{
    // Window row i holds three planes of stride lanes, so channel c's value at window column x + j
    // is rows[i][c * stride + x + j]; the weights are stored row by row, N x N.
    const Lane* rows[N];
    for (int i = 0; i < N; ++i)
        rows[i] = static_cast<const Lane*>(a.Window[i]);
    Lane w[N * N];
    for (int k = 0; k < N * N; ++k)
        w[k] = Lane(a.Weights[k]);
    const int stride = a.Stride;
    const int32_t limit = a.Limit;
    const uint64_t multiplier = a.Multiplier;
    const int shift = a.Shift;
    const int count = a.Count;
    // Output pixel x is centred on window column x + N/2, so the write starts N/2 pixels in.
    TColor32* out = a.Out + N / 2;
    // The output row is none of the window's rows: no store feeds a later load.
#pragma GCC ivdep
    for (int x = 0; x < count; ++x) {
        // Each channel has its own accumulator, and the three unrolled loops add all N x N
        // weighted values into it.
        Lane sum[3] = {0, 0, 0};
#pragma GCC unroll 3
        for (int c = 0; c < 3; ++c)
#pragma GCC unroll 7
            for (int i = 0; i < N; ++i)
#pragma GCC unroll 7
                for (int j = 0; j < N; ++j)
                    sum[c] = MultiplyAdd(sum[c], w[i * N + j], rows[i][c * stride + x + j]);
        const uint32_t red = DivideClamped<Wide>(SumOf(sum[0]), limit, multiplier, shift);
        const uint32_t green = DivideClamped<Wide>(SumOf(sum[1]), limit, multiplier, shift);
        const uint32_t blue = DivideClamped<Wide>(SumOf(sum[2]), limit, multiplier, shift);
        // Alpha is read back from the destination pixel and kept.
        out[x] = (out[x] & 0xFF000000u) | (red << 16) | (green << 8) | blue;
    }
}

// --- convolution by pairs of weights (AVX-512) ---------------------------------------------

// --- Kuwahara ------------------------------------------------------------------------------

VELMORAN_INLINE void KuwaharaPlanesImpl(const TColor32* __restrict src, int32_t* __restrict planes, int width, int stride)
{
    // Shifts of 16, 8 and 0 select red, green and blue; planes 0 to 2 get the values and planes 3
    // to 5 their squares (at most 65025), six planes of stride entries in all.
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        int32_t* values = planes + c * stride;
        int32_t* squares = planes + (3 + c) * stride;
        for (int x = 0; x < width; ++x) {
            const int32_t v = int32_t((src[x] >> shift) & 0xFF);
            values[x] = v;
            squares[x] = v * v;
        }
    }
}

// sum / 6 rounded, halves to the even neighbour, for 0 <= sum <= 1530: floor (sum / 6) is
// (sum x 10923) >> 16 there (10923 x 6 exceeds 2^16 by 2, and 2 x 1530 < 2^16).
VELMORAN_INLINE int32_t MeanOfSix(int32_t sum)
{
    // Worked examples: for sum 15, q = 163845 >> 16 = 2 and r = 3, and q is even, so 2.5 gives 2;
    // for sum 21, q = 3 and r = 3, and q is odd, so 3.5 gives 4.
    const int32_t q = (sum * 10923) >> 16;
    const int32_t r = sum - 6 * q;
    return q + (r > 3 ? 1 : (r == 3 ? (q & 1) : 0));
}

// The groups' sums by columns: over rows y-2..y-1 (A's columns), y-2..y (B's), y..y+2 (C's) and
// y+1..y+2 (D's); each group is then two or three neighbouring column sums. The spread 6 x sum
// of squares - sum^2 is 30 x the sample variance, exact in integers (at most 2.4e6).
VELMORAN_INLINE void KuwaharaRowImpl(const TKuwaharaRow& a)
{
    // Two margin columns on each side: only columns 2 .. width - 3 are written, which is Count
    // pixels.
    const int width = a.Count + 4;
    const int stride = a.Stride;
    // The scratch holds eight rows of column sums (values, then squares) followed by three byte
    // rows of means, each stride entries apart.
    int32_t* __restrict top2 = a.Scratch;
    int32_t* __restrict top3 = a.Scratch + stride;
    int32_t* __restrict bottom3 = a.Scratch + 2 * stride;
    int32_t* __restrict bottom2 = a.Scratch + 3 * stride;
    int32_t* __restrict top2q = a.Scratch + 4 * stride;
    int32_t* __restrict top3q = a.Scratch + 5 * stride;
    int32_t* __restrict bottom3q = a.Scratch + 6 * stride;
    int32_t* __restrict bottom2q = a.Scratch + 7 * stride;
    uint8_t* __restrict means = reinterpret_cast<uint8_t*>(a.Scratch + 8 * stride);
    for (int c = 0; c < 3; ++c) {
        const int32_t* v0 = a.Window[0] + c * stride;
        const int32_t* v1 = a.Window[1] + c * stride;
        const int32_t* v2 = a.Window[2] + c * stride;
        const int32_t* v3 = a.Window[3] + c * stride;
        const int32_t* v4 = a.Window[4] + c * stride;
        const int32_t* q0 = a.Window[0] + (3 + c) * stride;
        const int32_t* q1 = a.Window[1] + (3 + c) * stride;
        const int32_t* q2 = a.Window[2] + (3 + c) * stride;
        const int32_t* q3 = a.Window[3] + (3 + c) * stride;
        const int32_t* q4 = a.Window[4] + (3 + c) * stride;
        // The scratch rows are none of the window's rows.
#pragma GCC ivdep
        for (int x = 0; x < width; ++x) {
            // Window[2] is the centre row y, so the three-row sums include it and the two-row sums
            // leave it out.
            top2[x] = v0[x] + v1[x];
            top3[x] = v0[x] + v1[x] + v2[x];
            bottom2[x] = v3[x] + v4[x];
            bottom3[x] = v2[x] + v3[x] + v4[x];
            top2q[x] = q0[x] + q1[x];
            top3q[x] = q0[x] + q1[x] + q2[x];
            bottom2q[x] = q3[x] + q4[x];
            bottom3q[x] = q2[x] + q3[x] + q4[x];
        }
        uint8_t* mean = means + c * stride;
#pragma GCC ivdep
        for (int x = 2; x < width - 2; ++x) {
            // Each group has six pixels: A is rows y-2..y-1 by columns x-2..x, B is rows y-2..y by
            // x..x+1, C is rows y..y+2 by x-1..x, and D is rows y+1..y+2 by x..x+2.
            const int32_t sa = top2[x - 2] + top2[x - 1] + top2[x];
            const int32_t sb = top3[x] + top3[x + 1];
            const int32_t sc = bottom3[x - 1] + bottom3[x];
            const int32_t sd = bottom2[x] + bottom2[x + 1] + bottom2[x + 2];
            // For six equal values v the spread is 6·6v² - (6v)² = 0, so a flat group always wins
            // against a varied one.
            const int32_t da = 6 * (top2q[x - 2] + top2q[x - 1] + top2q[x]) - sa * sa;
            const int32_t db = 6 * (top3q[x] + top3q[x + 1]) - sb * sb;
            const int32_t dc = 6 * (bottom3q[x - 1] + bottom3q[x]) - sc * sc;
            const int32_t dd = 6 * (bottom2q[x] + bottom2q[x + 1] + bottom2q[x + 2]) - sd * sd;
            // The group with the smallest spread wins; because the comparisons are strict, ties
            // keep the earlier group in the order A, B, C, D.
            int32_t best = sa, spread = da;
            best = db < spread ? sb : best;
            spread = db < spread ? db : spread;
            best = dc < spread ? sc : best;
            spread = dc < spread ? dc : spread;
            best = dd < spread ? sd : best;
            // Each channel picks its own group, so red, green and blue can take their means from
            // different quadrants.
            mean[x] = uint8_t(MeanOfSix(best));
        }
    }
    const uint8_t* red = means;
    const uint8_t* green = means + stride;
    const uint8_t* blue = means + 2 * stride;
    TColor32* out = a.Out;
#pragma GCC ivdep
    // Output column x lines up with window column x, and alpha is kept.
    for (int x = 2; x < width - 2; ++x)
        out[x] = (out[x] & 0xFF000000u) | (uint32_t(red[x]) << 16) | (uint32_t(green[x]) << 8) | uint32_t(blue[x]);
}

// Each wrapper fixes a lane type, a kernel size and a product width, and carries the instruction
// set's target attribute, so every combination gets its own compiled copy of the template.
#define VELMORAN_CONVOLVE(lanes, lane, size, wide, suffix, target)                                                 \
    target void Convolve##lanes##_##size##_##wide##suffix(const TConvolutionRow& a)                                \
    {                                                                                                              \
        ConvolveRowImpl<lane, size, wide>(a);                                                                     \
    }

#define VELMORAN_CONVOLVE_SET(lanes, lane, suffix, target)                                                         \
    VELMORAN_CONVOLVE(lanes, lane, 3, false, suffix, target)                                                       \
    VELMORAN_CONVOLVE(lanes, lane, 3, true, suffix, target)                                                        \
    VELMORAN_CONVOLVE(lanes, lane, 5, false, suffix, target)                                                       \
    VELMORAN_CONVOLVE(lanes, lane, 5, true, suffix, target)                                                        \
    VELMORAN_CONVOLVE(lanes, lane, 7, false, suffix, target)                                                       \
    VELMORAN_CONVOLVE(lanes, lane, 7, true, suffix, target)

// LookupSpan has vectorisation turned off so the table loads stay scalar rather than becoming
// gathers.
#define VELMORAN_EFFECT_KERNELS(suffix, target)                                                                    \
    target __attribute__((optimize("no-tree-vectorize"))) void LookupSpan##suffix(const TColor32* src, TColor32* dst, \
                                                                                  int64_t count, const uint8_t* table) \
    {                                                                                                              \
        LookupSpanImpl(src, dst, count, table);                                                                    \
    }                                                                                                              \
    target void Planes16##suffix(const TColor32* src, uint16_t* planes, int width, int stride)                     \
    {                                                                                                              \
        PlanesImpl<uint16_t>(src, planes, width, stride);                                                          \
    }                                                                                                              \
    target void Planes32##suffix(const TColor32* src, int32_t* planes, int width, int stride)                      \
    {                                                                                                              \
        PlanesImpl<int32_t>(src, planes, width, stride);                                                           \
    }                                                                                                              \
    VELMORAN_CONVOLVE_SET(16, uint16_t, suffix, target)                                                            \
    VELMORAN_CONVOLVE_SET(32, int32_t, suffix, target)                                                             \
    target void KuwaharaPlanes##suffix(const TColor32* src, int32_t* planes, int width, int stride)                \
    {                                                                                                              \
        KuwaharaPlanesImpl(src, planes, width, stride);                                                            \
    }                                                                                                              \
    target void KuwaharaRow##suffix(const TKuwaharaRow& a) { KuwaharaRowImpl(a); }

// The empty target compiles the baseline set for the build's default instruction set.
VELMORAN_EFFECT_KERNELS(Baseline, )
VELMORAN_EFFECT_KERNELS(Avx2, VELMORAN_TARGET_AVX2)
VELMORAN_EFFECT_KERNELS(Avx512, VELMORAN_TARGET_AVX512)

#define VELMORAN_CONVOLVE_TABLE(lanes, suffix)                                                                     \
    TConvolutionKernels                                                                                            \
    {                                                                                                              \
        {                                                                                                          \
            {&Convolve##lanes##_3_false##suffix, &Convolve##lanes##_3_true##suffix},                               \
                {&Convolve##lanes##_5_false##suffix, &Convolve##lanes##_5_true##suffix},                           \
                {&Convolve##lanes##_7_false##suffix, &Convolve##lanes##_7_true##suffix},                           \
        }                                                                                                          \
    }

#define VELMORAN_KERNEL_SET(name, suffix)                                                                          \
    TEffectKernels                                                                                                 \
    {                                                                                                              \
        name, &LookupSpan##suffix, &Planes16##suffix, &Planes32##suffix, VELMORAN_CONVOLVE_TABLE(16, suffix),      \
            VELMORAN_CONVOLVE_TABLE(32, suffix), nullptr, TConvolutionKernels{}, &KuwaharaPlanes##suffix,          \
            &KuwaharaRow##suffix                                                                                   \
    }

} // namespace

// The list is built once, on the first call, and never changes afterwards; a set is appended only
// when the CPU runs its instruction set, so the most capable set ends up last.
std::span<const TEffectKernels> SupportedEffectKernels()
{
    static const std::vector<TEffectKernels>& list = KeptToProcessEnd([] {
        std::vector<TEffectKernels> sets{VELMORAN_KERNEL_SET("x86-64", Baseline)};
        if (CpuRunsAvx2())
            sets.push_back(VELMORAN_KERNEL_SET("avx2", Avx2));
        if (CpuRunsAvx512()) {
            sets.push_back(VELMORAN_KERNEL_SET("avx512", Avx512));
            // Only the AVX-512 set carries the paired-weight kernels; every other set keeps the
            // null Pairs and the empty ConvolvePairs table from VELMORAN_KERNEL_SET.
            sets.back().Pairs = &PairsAvx512;
            sets.back().ConvolvePairs = ConvolvePairsAvx512Kernels();
        }
        if (CpuRunsAvx512Vbmi()) {
            // CpuRunsAvx512Vbmi implies CpuRunsAvx512, so the copied set is the AVX-512 one,
            // including its pair kernels; only the name and LookupSpan differ.
            TEffectKernels vbmi = sets.back();
            vbmi.Name = "avx512vbmi";
            vbmi.LookupSpan = &LookupSpanAvx512Vbmi;
            sets.push_back(vbmi);
        }
        return sets;
    }());
    return list;
}

const TEffectKernels& BestEffectKernels()
{
    // Taken once, from the last entry of the unchanging static list, so the reference stays valid
    // for the rest of the process.
    static const TEffectKernels& best = SupportedEffectKernels().back();
    return best;
}

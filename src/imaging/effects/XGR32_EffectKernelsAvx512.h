#pragma once
// The effect kernels written by hand with AVX-512 intrinsics: the table lookup by byte permutes
// and the convolution by pairs of weights. XGR32_EffectKernels.cpp compiles them on the
// processor's intrinsics; the tests compile them once more on SIMDe's portable forms of the same
// intrinsics, so that they run, and are held to the plain forms, on processors without AVX-512
// too. The includer provides the intrinsics and the attributes VELMORAN_AVX512_ROUTINE (AVX-512
// F, BW, VL and DQ) and VELMORAN_AVX512VBMI_ROUTINE (F, BW and VBMI). Internal to the imaging
// library.

#include "imaging/effects/XGR32_EffectKernels.h"
#include "platform/gfx/VectorTargets.h"

#include <cstdint>

#if !defined(VELMORAN_AVX512_ROUTINE) || !defined(VELMORAN_AVX512VBMI_ROUTINE)
#error "define the target attributes of the AVX-512 routines before including this file"
#endif

namespace {

// --- lookup table (AVX-512 VBMI) -----------------------------------------------------------

// The whole table in four registers: a byte permute across two of them looks up the entries
// 0..127 and one across the other two 128..255, by the low seven bits of every byte of 16
// pixels at once; the byte's top bit picks between them, and the alpha bytes (every fourth)
// are kept.
VELMORAN_AVX512VBMI_ROUTINE VELMORAN_INLINE __m512i LookUp16(__m512i v, __m512i low0, __m512i low1, __m512i high0,
                                                              __m512i high1)
{
    constexpr __mmask64 AlphaBytes = 0x8888888888888888ull;
    const __m512i low = _mm512_permutex2var_epi8(low0, v, low1);
    const __m512i high = _mm512_permutex2var_epi8(high0, v, high1);
    const __m512i colour = _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
    return _mm512_mask_blend_epi8(AlphaBytes, colour, v);
}

VELMORAN_AVX512VBMI_ROUTINE void LookupSpanAvx512Vbmi(const TColor32* src, TColor32* dst, int64_t count,
                                                      const uint8_t* table)
{
    const __m512i low0 = _mm512_loadu_si512(table), low1 = _mm512_loadu_si512(table + 64);
    const __m512i high0 = _mm512_loadu_si512(table + 128), high1 = _mm512_loadu_si512(table + 192);
    int64_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(dst + i, LookUp16(_mm512_loadu_si512(src + i), low0, low1, high0, high1));
    if (i < count) {
        const __mmask16 rest = __mmask16((1u << (count - i)) - 1);
        _mm512_mask_storeu_epi32(dst + i, rest, LookUp16(_mm512_maskz_loadu_epi32(rest, src + i), low0, low1, high0, high1));
    }
}

// --- convolution by pairs of weights (AVX-512) ---------------------------------------------

// GCC 12's AVX-512 headers initialise their undefined vectors from themselves, which its own
// -Wmaybe-uninitialized then reports wherever one is inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

VELMORAN_AVX512_ROUTINE void PairsAvx512(const TColor32* src, uint32_t* planes, int width, int stride)
{
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        uint32_t* plane = planes + c * stride;
        for (int x = 0; x + 1 < width; ++x)
            plane[x] = ((src[x] >> shift) & 0xFF) | (((src[x + 1] >> shift) & 0xFF) << 16);
        plane[width - 1] = (src[width - 1] >> shift) & 0xFF;
    }
}

// n clamped to 0..limit, times the multiplier, shifted: 32-bit products where they fit, else
// 64-bit products of the even and the odd lanes.
template <bool Wide>
VELMORAN_AVX512_ROUTINE VELMORAN_INLINE __m512i DividePairsAvx512(__m512i sum, __m512i limit, __m512i multiplier,
                                                                   __m128i shift)
{
    const __m512i n = _mm512_min_epi32(_mm512_max_epi32(sum, _mm512_setzero_si512()), limit);
    if constexpr (Wide) {
        const __m512i even = _mm512_srl_epi64(_mm512_mul_epu32(n, multiplier), shift);
        const __m512i odd = _mm512_srl_epi64(_mm512_mul_epu32(_mm512_srli_epi64(n, 32), multiplier), shift);
        return _mm512_mask_blend_epi32(__mmask16(0xAAAA), even, _mm512_slli_epi64(odd, 32));
    } else {
        return _mm512_srl_epi32(_mm512_mullo_epi32(n, multiplier), shift);
    }
}

// Lane x of pair plane row i at x + 2p holds the channels at x + 2p and x + 2p + 1: one
// multiply-add of 16-bit halves applies the weights of columns 2p and 2p + 1 of row i.
template <int N>
struct TPairWeights {
    static constexpr int Pairs = (N + 1) / 2;
    __m512i Pair[N][Pairs];
};

template <int N, bool Wide>
VELMORAN_AVX512_ROUTINE VELMORAN_INLINE void ConvolvePairPixels(const uint32_t* const* rows, const TPairWeights<N>& w,
                                                                int stride, int x, __mmask16 lanes, __m512i limit,
                                                                __m512i multiplier, __m128i shift, TColor32* out)
{
    __m512i value[3];
    for (int c = 0; c < 3; ++c) {
        __m512i sum = _mm512_setzero_si512();
#pragma GCC unroll 7
        for (int i = 0; i < N; ++i)
#pragma GCC unroll 4
            for (int p = 0; p < TPairWeights<N>::Pairs; ++p)
                sum = _mm512_add_epi32(sum, _mm512_madd_epi16(_mm512_maskz_loadu_epi32(lanes, rows[i] + c * stride + x + 2 * p),
                                                              w.Pair[i][p]));
        value[c] = DividePairsAvx512<Wide>(sum, limit, multiplier, shift);
    }
    const __m512i old = _mm512_maskz_loadu_epi32(lanes, out + x);
    const __m512i colour = _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi32(value[0], 16), _mm512_slli_epi32(value[1], 8)), value[2]);
    _mm512_mask_storeu_epi32(out + x, lanes, _mm512_or_si512(_mm512_and_si512(old, _mm512_set1_epi32(int(0xFF000000u))), colour));
}

template <int N, bool Wide>
VELMORAN_AVX512_ROUTINE void ConvolvePairsAvx512(const TConvolutionRow& a)
{
    const uint32_t* rows[N];
    TPairWeights<N> w;
    for (int i = 0; i < N; ++i) {
        rows[i] = static_cast<const uint32_t*>(a.Window[i]);
        for (int p = 0; p < TPairWeights<N>::Pairs; ++p) {
            const uint32_t low = uint16_t(a.Weights[i * N + 2 * p]);
            const uint32_t high = 2 * p + 1 < N ? uint16_t(a.Weights[i * N + 2 * p + 1]) : 0u;
            w.Pair[i][p] = _mm512_set1_epi32(int(low | (high << 16)));
        }
    }
    const __m512i limit = _mm512_set1_epi32(a.Limit);
    const __m512i multiplier = Wide ? _mm512_set1_epi64((long long)a.Multiplier) : _mm512_set1_epi32(int(a.Multiplier));
    const __m128i shift = _mm_cvtsi32_si128(a.Shift);
    TColor32* out = a.Out + N / 2;
    const int count = a.Count;
    int x = 0;
    for (; x + 16 <= count; x += 16)
        ConvolvePairPixels<N, Wide>(rows, w, a.Stride, x, __mmask16(0xFFFF), limit, multiplier, shift, out);
    if (x < count)
        ConvolvePairPixels<N, Wide>(rows, w, a.Stride, x, __mmask16((1u << (count - x)) - 1), limit, multiplier, shift, out);
}

#pragma GCC diagnostic pop

/** The convolutions by pairs by size and division, as TEffectKernels holds them. */
TConvolutionKernels ConvolvePairsAvx512Kernels()
{
    return {{{&ConvolvePairsAvx512<3, false>, &ConvolvePairsAvx512<3, true>},
             {&ConvolvePairsAvx512<5, false>, &ConvolvePairsAvx512<5, true>},
             {&ConvolvePairsAvx512<7, false>, &ConvolvePairsAvx512<7, true>}}};
}

} // namespace

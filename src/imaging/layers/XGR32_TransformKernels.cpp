#include "imaging/layers/XGR32_TransformKernels.h"

#include "platform/gfx/Transforms.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#define VELMORAN_SSE2_KERNELS 1
#endif

namespace {

// A turned source is read along slanted lines that the hardware does not foresee, so the
// nearest kernel asks for source lines early: the line under the unshifted sums (vx, vy). The
// address is only worked out, never read, so one outside the bitmap is harmless. (The linear
// kernels ask for nothing: measured, their requests cost more than they hid.)
inline void PrefetchAt(const TColor32* bits, int64_t w, int64_t vx, int64_t vy)
{
#if VELMORAN_SSE2_KERNELS
    const int64_t offset = ((vy >> 12) * w + (vx >> 12)) * int64_t(sizeof(TColor32));
    const uintptr_t p = reinterpret_cast<uintptr_t>(bits) + uintptr_t(offset);
    _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
#else
    (void)bits, (void)w, (void)vx, (void)vy;
#endif
}

void Nearest(const TSampleRun& r, TColor32* out)
{
    // Locals: the stores through out could otherwise alias every value read from r.
    const TColor32* const bits = r.Bits;
    const int64_t w = r.Width, a = r.A, d = r.D;
    int64_t vx = r.Vx, vy = r.Vy;
    auto next = [&] {
        const TColor32 c = bits[(vy >> 12) * w + (vx >> 12)];
        vx += a;
        vy += d;
        return c;
    };
    int i = 0;
    if (r.AheadX != 0 || r.AheadY != 0) {
        // Every other pixel: a slanted line stays on one source row for only a few pixels.
        const int64_t ax = r.AheadX, ay = r.AheadY;
        for (; i + 4 <= r.Count; i += 4, out += 4) {
            PrefetchAt(bits, w, vx + ax, vy + ay);
            PrefetchAt(bits, w, vx + ax + 2 * a, vy + ay + 2 * d);
            out[0] = next();
            out[1] = next();
            out[2] = next();
            out[3] = next();
        }
    }
    // Else the line 16 pixels on along this row.
    for (; i + 4 <= r.Count; i += 4, out += 4) {
        PrefetchAt(bits, w, vx + 16 * a, vy + 16 * d);
        out[0] = next();
        out[1] = next();
        out[2] = next();
        out[3] = next();
    }
    for (; i < r.Count; ++i)
        *out++ = next();
}

void LinearScalar(const TSampleRun& r, TColor32* out)
{
    int64_t vx = r.Vx, vy = r.Vy;
    const int64_t w = r.Width;
    for (int i = 0; i < r.Count; ++i, vx += r.A, vy += r.D) {
        const int64_t sx = vx >> 4;
        const int64_t sy = vy >> 4;
        const TColor32* p = r.Bits + (sy >> 8) * w + (sx >> 8);
        const int fx = int(sx & 0xFF);
        out[i] = Lerp256(Lerp256(p[0], p[1], fx), Lerp256(p[w], p[w + 1], fx), int(sy & 0xFF));
    }
}

#if VELMORAN_SSE2_KERNELS

// The SIMD forms keep every channel of a pixel in a 16-bit lane: a (256 - f) + b f + 128
// never exceeds 65408, so the lanes give Lerp256's bytes.

// The source under one destination pixel: its top-left neighbour and its 8-bit fractions.
struct TSourcePoint {
    const TColor32* P;
    int Fx, Fy;
};

inline TSourcePoint PointAt(const TColor32* bits, int64_t w, int64_t vx, int64_t vy)
{
    const int64_t sx = vx >> 4;
    const int64_t sy = vy >> 4;
    return {bits + (sy >> 8) * w + (sx >> 8), int(sx & 0xFF), int(sy & 0xFF)};
}

inline __m128i Load2(const TColor32* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// The neighbours of two pixels a and b in one row, (a0 b0 a1 b1): widened to 16-bit lanes the
// low half holds the left neighbours, the high half the right ones.
inline __m128i PairRow(const TColor32* pa, const TColor32* pb) { return _mm_unpacklo_epi32(Load2(pa), Load2(pb)); }

// Fraction a in the four lanes of the first pixel, b in those of the second.
inline __m128i Spread(int a, int b)
{
    const __m128i ab = _mm_cvtsi32_si128(a | (b << 16));
    const __m128i aabb = _mm_unpacklo_epi16(ab, ab);
    return _mm_unpacklo_epi32(aabb, aabb);
}

inline __m128i Mix2(__m128i l, __m128i r, __m128i w)
{
    const __m128i half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(256);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(l, _mm_sub_epi16(full, w)), _mm_mullo_epi16(r, w)), half), 8);
}

inline void SamplePair(const TSourcePoint& a, const TSourcePoint& b, int64_t w, TColor32* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = PairRow(a.P, b.P);
    const __m128i bottom = PairRow(a.P + w, b.P + w);
    const __m128i fx = Spread(a.Fx, b.Fx);
    const __m128i upper = Mix2(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), fx);
    const __m128i lower = Mix2(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), fx);
    const __m128i both = Mix2(upper, lower, Spread(a.Fy, b.Fy));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(both, both));
}

void LinearSse2(const TSampleRun& r, TColor32* out)
{
    const TColor32* const bits = r.Bits;
    const int64_t w = r.Width, a = r.A, d = r.D;
    int64_t vx = r.Vx, vy = r.Vy;
    int i = 0;
    for (; i + 2 <= r.Count; i += 2, vx += 2 * a, vy += 2 * d, out += 2) {
        SamplePair(PointAt(bits, w, vx, vy), PointAt(bits, w, vx + a, vy + d), w, out);
    }
    if (i < r.Count)
        LinearScalar({bits, r.Width, vx, vy, a, d, r.Count - i}, out);
}

// The pair twice over, one pair in each 128-bit half.
__attribute__((target("avx2"))) inline __m256i Mix4(__m256i l, __m256i r, __m256i w)
{
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i full = _mm256_set1_epi16(256);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(l, _mm256_sub_epi16(full, w)), _mm256_mullo_epi16(r, w)),
                         half),
        8);
}

__attribute__((target("avx2"))) void LinearAvx2(const TSampleRun& r, TColor32* out)
{
    const TColor32* const bits = r.Bits;
    const int64_t w = r.Width, a = r.A, d = r.D;
    int64_t vx = r.Vx, vy = r.Vy;
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 4 <= r.Count; i += 4, vx += 4 * a, vy += 4 * d, out += 4) {
        const TSourcePoint p0 = PointAt(bits, w, vx, vy);
        const TSourcePoint p1 = PointAt(bits, w, vx + a, vy + d);
        const TSourcePoint p2 = PointAt(bits, w, vx + 2 * a, vy + 2 * d);
        const TSourcePoint p3 = PointAt(bits, w, vx + 3 * a, vy + 3 * d);
        const __m256i top = _mm256_set_m128i(PairRow(p2.P, p3.P), PairRow(p0.P, p1.P));
        const __m256i bottom = _mm256_set_m128i(PairRow(p2.P + w, p3.P + w), PairRow(p0.P + w, p1.P + w));
        const __m256i fx = _mm256_set_m128i(Spread(p2.Fx, p3.Fx), Spread(p0.Fx, p1.Fx));
        const __m256i fy = _mm256_set_m128i(Spread(p2.Fy, p3.Fy), Spread(p0.Fy, p1.Fy));
        const __m256i upper = Mix4(_mm256_unpacklo_epi8(top, zero), _mm256_unpackhi_epi8(top, zero), fx);
        const __m256i lower = Mix4(_mm256_unpacklo_epi8(bottom, zero), _mm256_unpackhi_epi8(bottom, zero), fx);
        const __m256i both = Mix4(upper, lower, fy);
        const __m256i packed = _mm256_packus_epi16(both, both);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2), _mm256_extracti128_si256(packed, 1));
    }
    if (i < r.Count)
        LinearSse2({bits, r.Width, vx, vy, a, d, r.Count - i}, out);
}

#endif

TSampleKernelSet Asked = TSampleKernelSet::ksAvx2;

} // namespace

const TSampleKernels& SampleKernels(TSampleKernelSet set)
{
    static const TSampleKernels scalar{&Nearest, &LinearScalar};
#if VELMORAN_SSE2_KERNELS
    static const TSampleKernels sse2{&Nearest, &LinearSse2};
    static const TSampleKernels avx2{&Nearest, &LinearAvx2};
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (set == TSampleKernelSet::ksAvx2 && hasAvx2)
        return avx2;
    if (set != TSampleKernelSet::ksScalar)
        return sse2;
#else
    (void)set;
#endif
    return scalar;
}

const TSampleKernels& ActiveSampleKernels() { return SampleKernels(Asked); }

void UseSampleKernels(TSampleKernelSet set) { Asked = set; }

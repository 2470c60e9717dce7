#include "imaging/XGR32_TransformKernels.h"

#include "platform/gfx/Transforms.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define VELMORAN_SSE2_KERNELS 1
#endif

namespace {

// A turned source is read along slanted lines that the hardware does not foresee: the rows
// under the pixel 16 steps ahead are asked for early (a prefetch past the bitmap is harmless).
inline void PrefetchAhead(const TColor32* bits, int64_t w, int64_t vx, int64_t vy, int64_t a, int64_t d, bool below)
{
#if VELMORAN_SSE2_KERNELS
    constexpr int Ahead = 16;
    const TColor32* p = bits + ((vy + Ahead * d) >> 12) * w + ((vx + Ahead * a) >> 12);
    _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
    if (below)
        _mm_prefetch(reinterpret_cast<const char*>(p + w), _MM_HINT_T0);
#else
    (void)bits, (void)w, (void)vx, (void)vy, (void)a, (void)d, (void)below;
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
    for (; i + 4 <= r.Count; i += 4, out += 4) {
        PrefetchAhead(bits, w, vx, vy, a, d, false);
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

// Two pixels at once, one in each half of the registers, every channel in a 16-bit lane: pa
// and pb are their top-left neighbours, the f their 8-bit fractions. a (256 - f) + b f + 128
// never exceeds 65408, so the lanes give Lerp256's bytes.
inline void SamplePair(const TColor32* pa, const TColor32* pb, int64_t width, int fxa, int fya, int fxb, int fyb,
                       TColor32* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(256);
    auto load = [](const TColor32* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    // (a0 b0 a1 b1) per row: widened, the left neighbours and the right ones.
    const __m128i top = _mm_unpacklo_epi32(load(pa), load(pb));
    const __m128i bottom = _mm_unpacklo_epi32(load(pa + width), load(pb + width));
    // Each fraction in the four lanes of its pixel.
    auto spread = [](int a, int b) {
        const __m128i ab = _mm_cvtsi32_si128(a | (b << 16));
        const __m128i aabb = _mm_unpacklo_epi16(ab, ab);
        return _mm_unpacklo_epi32(aabb, aabb);
    };
    const __m128i fx = spread(fxa, fxb);
    const __m128i fy = spread(fya, fyb);
    auto mix = [&](__m128i a, __m128i b, __m128i w) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(full, w)), _mm_mullo_epi16(b, w)), half), 8);
    };
    const __m128i upper = mix(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), fx);
    const __m128i lower = mix(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), fx);
    const __m128i both = mix(upper, lower, fy);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(both, both));
}

void LinearSse2(const TSampleRun& r, TColor32* out)
{
    const TColor32* const bits = r.Bits;
    const int64_t w = r.Width, a = r.A, d = r.D;
    int64_t vx = r.Vx, vy = r.Vy;
    int i = 0;
    for (; i + 2 <= r.Count; i += 2, vx += 2 * a, vy += 2 * d, out += 2) {
        PrefetchAhead(bits, w, vx, vy, a, d, true);
        const int64_t sxa = vx >> 4, sya = vy >> 4;
        const int64_t sxb = (vx + a) >> 4, syb = (vy + d) >> 4;
        SamplePair(bits + (sya >> 8) * w + (sxa >> 8), bits + (syb >> 8) * w + (sxb >> 8), w, int(sxa & 0xFF),
                   int(sya & 0xFF), int(sxb & 0xFF), int(syb & 0xFF), out);
    }
    if (i < r.Count)
        LinearScalar({bits, r.Width, vx, vy, a, d, r.Count - i}, out);
}

#endif

bool ScalarAsked = false;

} // namespace

const TSampleKernels& ScalarSampleKernels()
{
    static const TSampleKernels kernels{&Nearest, &LinearScalar};
    return kernels;
}

const TSampleKernels& WidestSampleKernels()
{
#if VELMORAN_SSE2_KERNELS
    static const TSampleKernels sse2{&Nearest, &LinearSse2};
    return sse2;
#else
    return ScalarSampleKernels();
#endif
}

const TSampleKernels& ActiveSampleKernels() { return ScalarAsked ? ScalarSampleKernels() : WidestSampleKernels(); }

void UseScalarSampleKernels(bool scalar) { ScalarAsked = scalar; }

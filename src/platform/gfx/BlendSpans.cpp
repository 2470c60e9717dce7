#include "platform/gfx/BlendSpans.h"

#include "platform/gfx/BlendPixel.h"
#include "platform/gfx/VectorTargets.h"

#include <cmath>
#include <cstring>
#include <vector>

// This file is compiled with -O3 in every build type (see CMakeLists.txt): the loops below are
// written for the vectoriser, and the tests must exercise the vector code that ships.

namespace {

using BlendPixel::BlendWithAlpha;
using BlendPixel::MergeWithAlpha;

// Round(x / 255) for 0 <= x <= 65025 without a division: the usual (t + (t >> 8)) >> 8 with
// t = x + 128, exact over that whole range (the tests check every value).
VELMORAN_INLINE uint32_t Div255Fast(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The same on two 16-bit lanes of one word (bits 0-15 and 16-31), each 0..65025: no lane
// carries into the other, since every intermediate stays below 65536.
VELMORAN_INLINE uint32_t Div255Lanes(uint32_t x)
{
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

VELMORAN_INLINE uint32_t EffectiveAlpha(TColor32 f, uint32_t master, bool withMaster)
{
    return withMaster ? Div255Fast((f >> 24) * master) : f >> 24;
}

// cmBlend without branches. Alpha follows the colour formula with F's alpha read as 255:
// Div255(255 * a + Ba * (255 - a)) = Ba + Div255((255 - Ba) * a), since 255 * Ba is a multiple
// of 255. So all four channels are B * 255 + (F - B) * a, two per word: the products are taken
// modulo 2^32, and as each lane's true value lies in 0..65025 the word holds both lanes exactly
// even where a lane's (F - B) is negative. a = 0 gives B and a = 255 gives F | $FF000000, the
// two cases the definition names.
VELMORAN_INLINE TColor32 BlendPixelFast(TColor32 f, TColor32 b, uint32_t a)
{
    f |= 0xFF000000u;
    const uint32_t frb = f & 0x00FF00FFu, brb = b & 0x00FF00FFu;
    const uint32_t fag = (f >> 8) & 0x00FF00FFu, bag = (b >> 8) & 0x00FF00FFu;
    const uint32_t rb = brb * 255 + (frb - brb) * a;
    const uint32_t ag = bag * 255 + (fag - bag) * a;
    return Div255Lanes(rb) | (Div255Lanes(ag) << 8);
}

// By runs of pixels: a run of wholly transparent sources changes nothing and one of opaque
// sources (without master alpha) is a copy; the alpha test costs a small part of a blend, and
// pictures consist largely of such runs.
template <bool WithMaster>
VELMORAN_INLINE void BlendLoop(const TColor32* src, TColor32* dst, int count, uint32_t master)
{
    constexpr int Block = 64;
    int i = 0;
    for (; i + Block <= count; i += Block) {
        const TColor32* s = src + i;
        TColor32* d = dst + i;
        uint32_t any = 0, all = ~0u;
        for (int j = 0; j < Block; ++j) {
            any |= s[j];
            all &= s[j];
        }
        if (any >> 24 == 0)
            continue;
        if (!WithMaster && all >> 24 == 255) {
            std::memmove(d, s, sizeof(TColor32) * Block);
            continue;
        }
        for (int j = 0; j < Block; ++j)
            d[j] = BlendPixelFast(s[j], d[j], EffectiveAlpha(s[j], master, WithMaster));
    }
    for (; i < count; ++i)
        dst[i] = BlendPixelFast(src[i], dst[i], EffectiveAlpha(src[i], master, WithMaster));
}

VELMORAN_INLINE uint32_t FloatToBits(float f)
{
    uint32_t x;
    std::memcpy(&x, &f, sizeof x);
    return x;
}

// 1.5 * 2^23: adding it to |t| < 2^22 rounds t to an integer (to nearest, halves to even) and
// leaves that integer, as a two's complement offset from the bias's bits, in the mantissa.
constexpr float RoundingBias = 12582912.0f;
constexpr uint32_t RoundingBiasBits = 0x4B400000u;
// How close to a half a channel may come before the float estimate is not trusted. The
// estimate of (Fc - Bc) * W is within 3.1e-5 of the exact value (W and the product each
// rounded once, |Fc - Bc| <= 255); 2^-13 leaves a wide margin.
constexpr float HalfMargin = 0.5f - 1.0f / 8192.0f;

// One channel of cmMerge estimated in float: C = Bc + round((Fc - Bc) * W), W = 255 Fa / 255 Ra.
// Away from halves that is the exact value's rounding; distance says how far from a whole
// number the estimate lay (near 0.5 the caller takes the exact definition, exact halves included).
VELMORAN_INLINE uint32_t MergeChannelEstimate(uint32_t fc, uint32_t bc, float w, float& distance)
{
    const float t = float(int(fc) - int(bc)) * w;
    const float biased = t + RoundingBias;
    const float d = std::fabs(t - (biased - RoundingBias));
    distance = d > distance ? d : distance;
    return bc + (FloatToBits(biased) - RoundingBiasBits);
}

// The whole pixel by the estimate; nearHalf is set when some channel must be done exactly.
// Fa = 0 over Ba = 0 (the only case with Ra = 0) gives W = 0, so every channel is B's and
// alpha 0: B, as the definition says.
VELMORAN_INLINE TColor32 MergeEstimate(TColor32 f, TColor32 b, uint32_t fa, uint32_t& nearHalf)
{
    const uint32_t ba = b >> 24;
    const uint32_t faw = fa * 255;
    const uint32_t ra255 = faw + ba * (255 - fa);
    const uint32_t divisor = ra255 | ((int32_t(ra255) - 1) >> 31 & 1);   // 0 becomes 1
    const float w = float(int(faw)) / float(int(divisor));
    float distance = 0;
    const uint32_t r = MergeChannelEstimate((f >> 16) & 255, (b >> 16) & 255, w, distance);
    const uint32_t g = MergeChannelEstimate((f >> 8) & 255, (b >> 8) & 255, w, distance);
    const uint32_t bl = MergeChannelEstimate(f & 255, b & 255, w, distance);
    nearHalf = distance >= HalfMargin ? 1u : 0u;
    return (Div255Fast(ra255) << 24) | (r << 16) | (g << 8) | bl;
}

// cmMerge divides by the result's alpha, which differs from pixel to pixel, and rounds halves to
// even. It goes by blocks, each routine below free of branches: a block whose source alphas are
// all 0 or 255 only keeps or replaces pixels; over a wholly opaque target merge is blend (Ra = 255
// and 255 is odd, so no halves); elsewhere the float estimate, with the few pixels it is unsure
// of done again by the exact definition.
template <bool WithMaster>
VELMORAN_INLINE void MergeLoop(const TColor32* src, TColor32* dst, int count, uint32_t master)
{
    constexpr int Block = 64;
    int i = 0;
    for (; i + Block <= count; i += Block) {
        const TColor32* s = src + i;
        TColor32* d = dst + i;
        uint32_t fa[Block];
        uint32_t anyAlpha = 0, partialSource = 0, partialTarget = 0;
        for (int j = 0; j < Block; ++j) {
            fa[j] = EffectiveAlpha(s[j], master, WithMaster);
            anyAlpha |= fa[j];
            partialSource |= fa[j] - 1 < 254 ? 1u : 0u;
            partialTarget |= (d[j] >> 24) != 255 ? 1u : 0u;
        }
        if (anyAlpha == 0)
            continue;
        TColor32 out[Block];
        if (!partialSource) {
            for (int j = 0; j < Block; ++j)
                out[j] = fa[j] == 0 ? d[j] : s[j] | 0xFF000000u;
        } else if (!partialTarget) {
            for (int j = 0; j < Block; ++j)
                out[j] = BlendPixelFast(s[j], d[j], fa[j]);
        } else {
            uint32_t nearHalf[Block];
            uint32_t anyNearHalf = 0;
            for (int j = 0; j < Block; ++j) {
                out[j] = MergeEstimate(s[j], d[j], fa[j], nearHalf[j]);
                anyNearHalf |= nearHalf[j];
            }
            if (anyNearHalf)
                for (int j = 0; j < Block; ++j)
                    if (nearHalf[j])
                        out[j] = MergeWithAlpha(s[j], d[j], fa[j]);
        }
        std::memcpy(d, out, sizeof out);
    }
    for (; i < count; ++i)
        dst[i] = MergeWithAlpha(src[i], dst[i], EffectiveAlpha(src[i], master, WithMaster));
}

// Master alpha 255 leaves Fa as it is (Div255(Fa * 255) = Fa) and 0 changes nothing.
#define VELMORAN_SPAN_KERNELS(suffix, target)                                                        \
    target void BlendSpan##suffix(const TColor32* src, TColor32* dst, int count, uint8_t masterAlpha) \
    {                                                                                                 \
        if (masterAlpha == 255)                                                                       \
            BlendLoop<false>(src, dst, count, 255);                                                   \
        else if (masterAlpha != 0)                                                                    \
            BlendLoop<true>(src, dst, count, masterAlpha);                                            \
    }                                                                                                 \
    target void MergeSpan##suffix(const TColor32* src, TColor32* dst, int count, uint8_t masterAlpha) \
    {                                                                                                 \
        if (masterAlpha == 255)                                                                       \
            MergeLoop<false>(src, dst, count, 255);                                                   \
        else if (masterAlpha != 0)                                                                    \
            MergeLoop<true>(src, dst, count, masterAlpha);                                            \
    }

VELMORAN_SPAN_KERNELS(Baseline, )
VELMORAN_SPAN_KERNELS(Avx2, VELMORAN_TARGET_AVX2)
VELMORAN_SPAN_KERNELS(Avx512, VELMORAN_TARGET_AVX512)

// The definition pixel by pixel, kept as the reference the vector sets are held to.
void BlendSpanScalar(const TColor32* src, TColor32* dst, int count, uint8_t masterAlpha)
{
    for (int i = 0; i < count; ++i)
        dst[i] = BlendWithAlpha(src[i], dst[i], BlendPixel::MasterAlpha(AlphaComponent(src[i]), masterAlpha));
}

void MergeSpanScalar(const TColor32* src, TColor32* dst, int count, uint8_t masterAlpha)
{
    for (int i = 0; i < count; ++i)
        dst[i] = MergeWithAlpha(src[i], dst[i], BlendPixel::MasterAlpha(AlphaComponent(src[i]), masterAlpha));
}

} // namespace

std::span<const TSpanKernels> SupportedSpanKernels()
{
    static const std::vector<TSpanKernels>& list = KeptToProcessEnd(KernelSetsThisCpuRuns<TSpanKernels>(
        {"scalar", &BlendSpanScalar, &MergeSpanScalar}, {"x86-64", &BlendSpanBaseline, &MergeSpanBaseline},
        {"avx2", &BlendSpanAvx2, &MergeSpanAvx2}, {"avx512", &BlendSpanAvx512, &MergeSpanAvx512}));
    return list;
}

const TSpanKernels& BestSpanKernels()
{
    static const TSpanKernels& best = SupportedSpanKernels().back();
    return best;
}

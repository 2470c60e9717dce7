#pragma once
// The blend definition pixel by pixel: the reference that every span routine must match to the
// bit. Internal to platform_gfx (Blend.cpp and the span kernels).

#include "platform/gfx/Color32.h"

namespace BlendPixel {

// x / 255 rounded to nearest for x >= 0. 255 is odd, so an exact half never occurs and the tie
// rule does not matter here.
inline uint32_t Div255(uint32_t x) { return (x + 127) / 255; }

// n / d rounded to nearest with halves to even (n >= 0, d > 0).
inline uint32_t DivRoundEven(uint64_t n, uint64_t d)
{
    uint64_t q = n / d;
    const uint64_t r2 = (n % d) * 2;
    if (r2 > d || (r2 == d && (q & 1)))
        ++q;
    return uint32_t(q);
}

inline uint32_t MasterAlpha(uint32_t alpha, uint32_t master) { return Div255(alpha * master); }

// One channel of cmBlend: B + (F - B) * a / 255, rounded. Written as a weighted sum so it stays
// non-negative; the sum differs from B * 255 + (F - B) * a only by the multiple B * 255, so it
// rounds the same.
inline uint32_t BlendChannel(uint32_t f, uint32_t b, uint32_t a) { return Div255(f * a + b * (255 - a)); }

inline TColor32 BlendWithAlpha(TColor32 F, TColor32 B, uint32_t fa)
{
    if (fa == 0)
        return B;
    if (fa == 255)
        return F | 0xFF000000u;
    const uint32_t ba = AlphaComponent(B);
    const uint32_t a = ba + Div255((255 - ba) * fa);
    const uint32_t r = BlendChannel(RedComponent(F), RedComponent(B), fa);
    const uint32_t g = BlendChannel(GreenComponent(F), GreenComponent(B), fa);
    const uint32_t bl = BlendChannel(BlueComponent(F), BlueComponent(B), fa);
    return (a << 24) | (r << 16) | (g << 8) | bl;
}

inline TColor32 MergeWithAlpha(TColor32 F, TColor32 B, uint32_t fa)
{
    if (fa == 0)
        return B;
    if (fa == 255)
        return F | 0xFF000000u;
    const uint32_t ba = AlphaComponent(B);
    // Everything scaled by 255 so the only rounding is the final one:
    // Ra * 255 = Fa * 255 + Ba * (255 - Fa), C * Ra * 255 = Fc * Fa * 255 + Bc * Ba * (255 - Fa).
    const uint32_t bw = ba * (255 - fa);
    const uint32_t ra255 = fa * 255 + bw;
    auto channel = [&](uint32_t fc, uint32_t bc) {
        return DivRoundEven(uint64_t(fc) * fa * 255 + uint64_t(bc) * bw, ra255);
    };
    const uint32_t r = channel(RedComponent(F), RedComponent(B));
    const uint32_t g = channel(GreenComponent(F), GreenComponent(B));
    const uint32_t bl = channel(BlueComponent(F), BlueComponent(B));
    return (Div255(ra255) << 24) | (r << 16) | (g << 8) | bl;
}

} // namespace BlendPixel

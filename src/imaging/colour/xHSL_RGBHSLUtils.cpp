/*
 * Converts colour values to hue, saturation and lightness scaled to the global MaxHue, MaxSat and
 * MaxLum. The way back goes through one hexcone sector routine, which the HSV unit also uses. The
 * ranges are read on every call, not fixed once. The remaining routines pack, unpack and swap
 * colour bytes between the red-low colour value, the triple and red-high packed RGB.
 */
#include "imaging/colour/xHSL_RGBHSLUtils.h"

#include "platform/core/Rounding.h"

#include <algorithm>

void RGBToHSLRange(TColor RGB, int& H, int& S, int& L)
{
    // Each step is evaluated in extended precision and stored as a double, as the routine
    // keeps its variables; near halves the rounding of the scaled results depends on it.
    using X = long double;
    const double r = X(ColorRed(RGB)) / 255, g = X(ColorGreen(RGB)) / 255, b = X(ColorBlue(RGB)) / 255;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double l = (X(mx) + mn) / 2;
    double h = 0, s = 0;
    if (mx != mn) {
        const double d = X(mx) - mn;
        // Pure red: max 1, min 0 and l = 0.5, so s = 1 / (2 − 1 − 0) = 1. With the default ranges
        // it gives H 0, S 240 and L 120.
        s = l < 0.5 ? X(d) / (X(mx) + mn) : X(d) / (2 - X(mx) - mn);
        if (r == mx)
            h = (X(g) - b) / d;
        else if (g == mx)
            h = (X(b) - r) / d + 2;
        else
            h = (X(r) - g) / d + 4;
        h = X(h) / 6;
        // Magenta gives (0 − 1) / 1 / 6 = −1/6, which is lifted to 5/6, so H = 239 × 5/6 ≈ 199.
        if (h < 0)
            h = X(h) + 1;
    }
    H = int(Round(X(MaxHue) * h));
    S = int(Round(X(MaxSat) * s));
    L = int(Round(X(MaxLum) * l));
}

int GetHValue(TColor RGB)
{
    int h, s, l;
    RGBToHSLRange(RGB, h, s, l);
    return h;
}

int GetSValue(TColor RGB)
{
    int h, s, l;
    RGBToHSLRange(RGB, h, s, l);
    return s;
}

int GetLValue(TColor RGB)
{
    int h, s, l;
    RGBToHSLRange(RGB, h, s, l);
    return l;
}

TRGBTriple HexconeToTriple(int hue, int sat, int top, int topRange)
{
    // f is the position inside the 60-wide sector and i is the sector. Example: hue 30, sat 255,
    // top 255 and topRange 255 give p 0 and q = t = 128, because 255·255·30 / 15300 truncates to
    // 127. The result is (255, 128, 0).
    const int f = hue % 60;
    const int i = hue / 60;
    const int p = top - (top * sat) / topRange;
    const int q = top - (top * sat * f) / 15300;
    const int t = top - (top * sat * (60 - f)) / 15300;
    int r = 0, g = 0, b = 0;
    switch (i) {
    case 0: r = top, g = t, b = p; break;
    case 1: r = q, g = top, b = p; break;
    case 2: r = p, g = top, b = t; break;
    case 3: r = p, g = q, b = top; break;
    case 4: r = t, g = p, b = top; break;
    case 5: r = top, g = p, b = q; break;
    // A sector outside 0..5 leaves all three components at 0.
    default: break;
    }
    // Each component keeps its low byte, as a byte store does.
    return RGBtoRGBTriple(uint8_t(r), uint8_t(g), uint8_t(b));
}

TRGBTriple HSLRangeToRGBTriple(int H, int S, int L)
{
    H = ClampInt(H, 0, MaxHue);
    S = ClampInt(S, 0, MaxSat);
    L = ClampInt(L, 0, MaxLum);
    if (S == 0)
        return RGBtoRGBTriple(uint8_t(L), uint8_t(L), uint8_t(L));
    // A zero hue range leaves nothing to divide by: every hue is the first sector.
    const int h = MaxHue > 0 ? H % MaxHue : 0;
    // The lightness takes the place of the hexcone's largest component, and max keeps the divisor
    // of p above zero.
    return HexconeToTriple(h, S, L, std::max(MaxLum, 1));
}

uint32_t HSLRangeToRGB32(int H, int S, int L)
{
    const TRGBTriple t = HSLRangeToRGBTriple(H, S, L);
    return RGBtoRGBQuad(t.rgbtRed, t.rgbtGreen, t.rgbtBlue);
}

TRGBTriple RGBtoRGBTriple(uint8_t R, uint8_t G, uint8_t B)
{
    TRGBTriple t;
    t.rgbtRed = R;
    t.rgbtGreen = G;
    t.rgbtBlue = B;
    return t;
}

uint32_t RGBtoRGBQuad(uint8_t R, uint8_t G, uint8_t B) { return uint32_t(R) << 16 | uint32_t(G) << 8 | uint32_t(B); }

TColor RGBTripleToColor(const TRGBTriple& triple)
{
    return TColor(uint32_t(triple.rgbtRed) | uint32_t(triple.rgbtGreen) << 8 | uint32_t(triple.rgbtBlue) << 16);
}

uint32_t SwapRedBlue(uint32_t value)
{
    // For example 0x123456 becomes 0x563412.
    return (value & 0xFFu) << 16 | (value & 0xFF00u) | (value >> 16 & 0xFFu);
}

int ClampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

uint8_t MaxOfTriple(const TRGBTriple& t) { return std::max({t.rgbtRed, t.rgbtGreen, t.rgbtBlue}); }

uint8_t MinOfTriple(const TRGBTriple& t) { return std::min({t.rgbtRed, t.rgbtGreen, t.rgbtBlue}); }

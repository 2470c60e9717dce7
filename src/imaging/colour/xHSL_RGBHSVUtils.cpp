/*
 * Converts between RGB and hue/saturation/value in two forms: an integer form using MulDiv and a
 * floating-point form. Colours are built back from HSV through the shared hexcone routine, with a
 * saturation scale of 255. The Get functions run the floating-point form and keep one output.
 */
#include "imaging/colour/xHSL_RGBHSVUtils.h"

#include "platform/core/Rounding.h"

#include <algorithm>

void RGBTripleToHSV(const TRGBTriple& triple, int& H, int& S, int& V)
{
    const int r = triple.rgbtRed, g = triple.rgbtGreen, b = triple.rgbtBlue;
    V = MaxOfTriple(triple);
    const int m = MinOfTriple(triple);
    const int d = uint8_t(V - m);
    if (V == m) {
        H = 0;
        S = 0;
        return;
    }
    S = MulDiv(d, 255, V);
    if (r == V)
        H = MulDiv(60, g - b, d);
    else if (g == V)
        H = MulDiv(60, b - r, d) + 120;
    else
        H = MulDiv(60, r - g, d) + 240;
    // For (255, 0, 128) red is the maximum, so H = MulDiv(60, −128, 255) = −30, which moves to
    // 330.
    if (H < 0)
        H += 360;
}

void RGBToHSV(int R, int G, int B, int& H, int& S, int& V)
{
    // Extended-precision steps stored as doubles, as the routine keeps its variables.
    using X = long double;
    V = std::max({R, G, B});
    const int m = std::min({R, G, B});
    const int d = V - m;
    // The zero test stops black from dividing by zero, and it makes every grey skip the hue.
    const double s = V == 0 ? 0.0 : double(X(d) / V);
    double h = 0;
    if (s != 0) {
        if (R == V)
            h = X(G - B) * 60 / d;
        else if (G == V)
            h = X(B - R) * 60 / d + 120;
        else
            h = X(R - G) * 60 / d + 240;
        if (h < 0)
            h = X(h) + 360;
    }
    // For example (255, 0, 1) gives −0.235 + 360 = 359.76, which rounds to 360.
    H = int(Round(h));
    S = int(Round(X(s) * 255));
}

int GetHSVHue(TColor c)
{
    int h, s, v;
    RGBToHSV(ColorRed(c), ColorGreen(c), ColorBlue(c), h, s, v);
    return h;
}

int GetHSVSat(TColor c)
{
    int h, s, v;
    RGBToHSV(ColorRed(c), ColorGreen(c), ColorBlue(c), h, s, v);
    return s;
}

int GetHSVValue(TColor c)
{
    int h, s, v;
    RGBToHSV(ColorRed(c), ColorGreen(c), ColorBlue(c), h, s, v);
    return v;
}

TRGBTriple HSVToRGBTriple(int H, int S, int V)
{
    if (H > 360)
        H -= 360;
    if (H < 0)
        H += 360;
    if (S == 0)
        return RGBtoRGBTriple(uint8_t(V), uint8_t(V), uint8_t(V));
    // This check comes after the grey case, so a grey keeps V whatever its hue. Otherwise 360
    // becomes 0, which keeps the sector index within 0..5.
    if (H == 360)
        H = 0;
    return HexconeToTriple(H, S, V, 255);
}

uint32_t HSVToRGB32(int H, int S, int V)
{
    const TRGBTriple t = HSVToRGBTriple(H, S, V);
    return RGBtoRGBQuad(t.rgbtRed, t.rgbtGreen, t.rgbtBlue);
}

TColor HSVToColor(int H, int S, int V) { return RGBTripleToColor(HSVToRGBTriple(H, S, V)); }

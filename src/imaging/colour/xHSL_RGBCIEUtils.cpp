/*
 * Computes CIE XYZ from a colour value, then L*a*b* from XYZ and LCh from L*a*b*. Each Get
 * function runs the whole chain and keeps a single output, so reading several values repeats the
 * work.
 */
#include "imaging/colour/xHSL_RGBCIEUtils.h"

#include "imaging/colour/xHSL_RGBHSLUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

long double Linear(uint8_t value)
{
    long double c = value / 255.0L;
    // Undoes the sRGB curve: small values are linear and the rest follow the 2.4 power. The result
    // is scaled to 0..100, so 255 gives 100.
    c = c <= 0.04045L ? c / 12.92L : std::pow((c + 0.055L) / 1.055L, 2.4L);
    return c * 100;
}

// A cube root above the threshold and a straight line below it. Black gives t = 0, hence 0.138 and
// L* = 116 × 0.138 − 16 = 0.008.
long double LabCurve(long double t) { return t > 0.008856L ? std::cbrt(t) : 7.787L * t + 0.138L; }

} // namespace

void RGBToXYZ(TColor c, double& X, double& Y, double& Z)
{
    const long double r = Linear(ColorRed(c)), g = Linear(ColorGreen(c)), b = Linear(ColorBlue(c));
    X = double(0.4124L * r + 0.3576L * g + 0.1805L * b);
    Y = double(0.2126L * r + 0.7152L * g + 0.0722L * b);
    Z = double(0.0193L * r + 0.1192L * g + 0.9505L * b);
}

void XYZToLab(double X, double Y, double Z, double& L, double& A, double& B)
{
    const long double fx = LabCurve(X / 96.422L), fy = LabCurve(Y / 100.0L), fz = LabCurve(Z / 82.521L);
    L = double(std::clamp(116 * fy - 16, 0.0L, 100.0L));
    A = double(std::clamp(500 * (fx - fy), -128.0L, 127.0L));
    B = double(std::clamp(200 * (fy - fz), -128.0L, 127.0L));
}

void RGBToLab(TColor c, double& L, double& A, double& B)
{
    double x, y, z;
    RGBToXYZ(c, x, y, z);
    XYZToLab(x, y, z, L, A, B);
}

void RGBToLCh(TColor c, double& L, double& C, double& H)
{
    double a, b;
    RGBToLab(c, L, a, b);
    C = double(std::sqrt(static_cast<long double>(a) * a + static_cast<long double>(b) * b));
    // Degrees from atan2 of b* over a*. With a* = 0 and b* = −10 this is −90, which becomes 360 −
    // 90 = 270.
    const long double angle = std::atan2(static_cast<long double>(b), static_cast<long double>(a)) * 180
        / std::numbers::pi_v<long double>;
    H = double(angle > 0 ? angle : 360 - std::fabs(angle));
}

double GetCIEXValue(TColor c)
{
    double x, y, z;
    RGBToXYZ(c, x, y, z);
    return x;
}

double GetCIEYValue(TColor c)
{
    double x, y, z;
    RGBToXYZ(c, x, y, z);
    return y;
}

double GetCIEZValue(TColor c)
{
    double x, y, z;
    RGBToXYZ(c, x, y, z);
    return z;
}

double GetCIELValue(TColor c)
{
    double l, a, b;
    RGBToLab(c, l, a, b);
    return l;
}

double GetCIEAValue(TColor c)
{
    double l, a, b;
    RGBToLab(c, l, a, b);
    return a;
}

double GetCIEBValue(TColor c)
{
    double l, a, b;
    RGBToLab(c, l, a, b);
    return b;
}

double GetCIECValue(TColor c)
{
    double l, ch, h;
    RGBToLCh(c, l, ch, h);
    return ch;
}

double GetCIEHValue(TColor c)
{
    double l, ch, h;
    RGBToLCh(c, l, ch, h);
    return h;
}

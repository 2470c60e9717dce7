// The distortions: twist, fish eye and the three waves.

#include "imaging/effects/XGR32_EffectsCommon.h"

#include "platform/core/Rounding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace StandardEffects {
namespace {

// --- twist and fish eye ------------------------------------------------------------------

// Positions and distances are 32-bit floats; angles, sines, cosines and arctangents are worked
// out in long double and stored into floats only at the steps that hold them.
constexpr long double Pi = std::numbers::pi_v<long double>;

/** Wraps a column or row index into 0..n - 1 as the sampler does. */
int64_t Wrap(int64_t i, int64_t n)
{
    if (i < 0)
        return (n - 1) - ((-i) % n);
    if (i > n - 1)
        return i % n;
    return i;
}

/** Where the wrap-around sampler reads for a source position: the rows and columns of its
 *  four samples and their weights. */
struct TSamplePoint {
    int64_t Row0, Row1; // offsets of rows iy and iy + 1 (wrapped) into the pixels
    int64_t X0, X1;     // columns ix and ix + 1 (wrapped)
    float Weights[4];   // (ix, iy), (ix + 1, iy), (ix, iy + 1), (ix + 1, iy + 1)
};

TSamplePoint LocateSample(int w, int h, float sx, float sy)
{
    // Sources lie within a few picture sizes of it (Fish Eye reaches R² / 2d); the bound only
    // keeps the conversion defined for any float (a NaN reads the first column or row).
    constexpr float Far = 4.0e18f;
    sx = std::isnan(sx) ? 0.0f : std::clamp(sx, -Far, Far);
    sy = std::isnan(sy) ? 0.0f : std::clamp(sy, -Far, Far);
    const int64_t ix = int64_t(sx), iy = int64_t(sy);
    const float fx = float(ix), fy = float(iy);
    const float wx0 = sx >= 0 ? 1.0f - (sx - fx) : fx - sx;
    const float wx1 = sx >= 0 ? sx - fx : 1.0f - (fx - sx);
    const float wy0 = sy >= 0 ? 1.0f - (sy - fy) : fy - sy;
    const float wy1 = sy >= 0 ? sy - fy : 1.0f - (fy - sy);
    const int64_t x0 = Wrap(ix, w), y0 = Wrap(iy, h);
    const int64_t y1 = y0 + 1 == h ? 0 : y0 + 1;
    return {y0 * w, y1 * w, x0, x0 + 1 == w ? 0 : x0 + 1, {wx0 * wy0, wx1 * wy0, wx0 * wy1, wx1 * wy1}};
}

/** The wrap-around sampler's mix: red, green and blue only, the weight products added in float
 *  in the order of the samples, rounded half to even. */
TColor32 MixSample(const TColor32* src, const TSamplePoint& at)
{
    const TColor32 p[4] = {src[at.Row0 + at.X0], src[at.Row0 + at.X1], src[at.Row1 + at.X0], src[at.Row1 + at.X1]};
    TColor32 out = 0;
    for (const int shift : {16, 8, 0}) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
            sum += float(uint8_t(p[k] >> shift)) * at.Weights[k];
        out |= TColor32(Clamp255(int(Round(double(sum))))) << shift;
    }
    return out;
}

/** v rounded to a float when that is sure to be what v ± error rounds to (no float midpoint
 *  lies within error of v). */
template <class TWide>
bool SafelyRounded(TWide v, TWide error, float& out)
{
    const float f = float(v);
    if (!std::isfinite(f) || f == 0)
        return false;
    // The floats either side of a finite non-zero f are its bit pattern plus and minus one;
    // their midpoints with f are exact in double and wider.
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    const TWide below = ((TWide)f + std::bit_cast<float>(f > 0 ? bits - 1 : bits + 1)) / 2;
    const TWide above = ((TWide)f + std::bit_cast<float>(f > 0 ? bits + 1 : bits - 1)) / 2;
    if (std::fabs(v - below) <= error || std::fabs(v - above) <= error)
        return false;
    out = f;
    return true;
}

/** MixSample's bytes, the three channels at once: each lane adds the same products in the same
 *  order in float, and the conversion rounds half to even as Round does. */
inline TColor32 MixSampleFast(const TColor32* src, const TSamplePoint& at)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const TColor32 p[4] = {src[at.Row0 + at.X0], src[at.Row0 + at.X1], src[at.Row1 + at.X0], src[at.Row1 + at.X1]};
    __m128 sum = _mm_setzero_ps();
    for (int k = 0; k < 4; ++k) {
        const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[k])), zero), zero);
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(lanes), _mm_set1_ps(at.Weights[k])));
    }
    const __m128i rounded = _mm_cvtps_epi32(sum);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(rounded, rounded), zero);
    return TColor32(_mm_cvtsi128_si32(bytes)) & ColourMask;
#else
    return MixSample(src, at);
#endif
}

/** The source of a pixel, as a twist or a fish eye sees it. */
struct TSource {
    float X, Y;
};

/** Resamples every pixel from the picture as it was; each pixel keeps its own alpha. The plain
 *  form: a copy, then every pixel's source worked out and mixed one after the other. */
template <class TSourceOf>
void ResamplePlain(TBitmap32& bitmap, const TSourceOf& sourceOf)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    const std::vector<TColor32> copy(bitmap.Bits(), bitmap.Bits() + size_t(w) * size_t(h));
    const TColor32* src = copy.data();
    for (int y = 0; y < h; ++y) {
        TColor32* out = bitmap.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const TSource s = sourceOf(x, y);
            out[x] = (src[size_t(y) * size_t(w) + size_t(x)] & AlphaMask) | MixSample(src, LocateSample(w, h, s.X, s.Y));
        }
    }
}

/** The same bytes, fast: rows in bands on the drawing threads (rows are independent), the copy
 *  too, so that its fresh memory is first touched by many threads. rowSources(y, sources)
 *  works out the sources of a whole row (what depends on the row alone once); the samples are
 *  then located some pixels ahead of their mixing and their memory asked for: the sources
 *  scatter over the whole picture. */
template <class TRowSources>
void ResampleFast(TBitmap32& bitmap, const TRowSources& rowSources)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    const size_t width = size_t(w);
    const std::unique_ptr<TColor32[]> copy(new TColor32[width * size_t(h)]);
    const TColor32* src = copy.get();
    ForRowBands(h, int64_t(w) * h, [&](int first, int end) {
        std::memcpy(copy.get() + size_t(first) * width, bitmap.ScanLine(first),
                    size_t(end - first) * width * sizeof(TColor32));
    });
    ForRowBands(h, int64_t(w) * h, [&](int first, int end) {
        constexpr int Ahead = 32;
        std::vector<TSource> sources(width);
        std::array<TSamplePoint, Ahead> ring;
        const auto locate = [&](int x) {
            TSamplePoint& p = ring[size_t(x % Ahead)];
            p = LocateSample(w, h, sources[size_t(x)].X, sources[size_t(x)].Y);
            __builtin_prefetch(src + p.Row0 + p.X0);
            __builtin_prefetch(src + p.Row1 + p.X0);
        };
        for (int y = first; y < end; ++y) {
            rowSources(y, sources.data());
            for (int x = 0; x < std::min(w, Ahead); ++x)
                locate(x);
            const TColor32* alpha = src + size_t(y) * width;
            TColor32* out = bitmap.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                const TSamplePoint p = ring[size_t(x % Ahead)];
                if (x + Ahead < w)
                    locate(x + Ahead);
                out[x] = (alpha[x] & AlphaMask) | MixSampleFast(src, p);
            }
        }
    });
}

/** The distance from the centre, held as a float. */
float Distance(float dx, float dy)
{
    return float(std::sqrt((long double)dx * dx + (long double)dy * dy));
}

/** The same distance from the double square root, which rounds to the same float unless the root
 *  lies next to a float midpoint (then it is taken the defined way): dx and dy are whole or
 *  half pixels, so their squares and sum are exact in double. */
float DistanceQuick(float dx, float dy)
{
    const double root = std::sqrt(double(dx) * dx + double(dy) * dy);
    float d;
    if (root == 0 || !SafelyRounded(root, root * 0x1p-46, d))
        return Distance(dx, dy);
    return d;
}

/** The pixels' offsets (dx, dy) from the centre (cx, cy) and their distance d from it: the
 *  centre itself (d = 0) reads the centre. */
template <class TSourceAt>
void ResampleAroundPlain(TBitmap32& bitmap, float cx, float cy, const TSourceAt& sourceAt)
{
    ResamplePlain(bitmap, [&](int x, int y) -> TSource {
        const float dx = float(x) - cx, dy = float(y) - cy;
        const float d = Distance(dx, dy);
        if (d == 0)
            return {cx, cy};
        return sourceAt(dx, dy, d);
    });
}

template <class TSourceAt>
void ResampleAroundFast(TBitmap32& bitmap, float cx, float cy, const TSourceAt& sourceAt)
{
    const int w = bitmap.Width();
    ResampleFast(bitmap, [&](int y, TSource* sources) {
        const float dy = float(y) - cy;
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - cx;
            const float d = DistanceQuick(dx, dy);
            sources[x] = d == 0 ? TSource{cx, cy} : sourceAt(dx, dy, d);
        }
    });
}

/** The twist's source of a pixel d > 0 from the centre, as defined: θ, φ (held), cos φ and
 *  sin φ in long double. */
TSource TwistSource(float cx, float cy, float dx, float dy, float d, long double amount)
{
    long double theta;
    if (dx == 0)
        theta = dy > 0 ? Pi / 2 : -Pi / 2;
    else
        theta = std::atan((long double)dy / dx) + (dx < 0 ? Pi : 0.0L);
    const float phi = float(theta - (long double)d / amount + Pi / 2);
    return {float(cx + (long double)d * std::cos((long double)phi)), float(cy + (long double)d * std::sin((long double)phi))};
}

/** The same source worked out in double (an atan, a sine and a cosine several times faster than
 *  the long double ones, and no long double step): each float whose double value lies close
 *  enough to a rounding midpoint that the defined long double value might round elsewhere is
 *  taken the defined way instead, so the floats are the defined ones. The double steps err by a
 *  few units in the last place at most (the atan and the sine and cosine by an ulp or two: only
 *  that bound matters, not which routine); the margins allow some hundreds of times that. */
TSource TwistSourceQuick(float cx, float cy, float dx, float dy, float d, long double amount)
{
    if (dx == 0)
        return TwistSource(cx, cy, dx, dy, d, amount);
    const double theta = std::atan(double(dy) / double(dx)) + (dx < 0 ? std::numbers::pi : 0.0);
    const double turn = double(d) / double(amount);
    const double phiWide = theta - turn + std::numbers::pi / 2;
    float phi;
    if (!SafelyRounded(phiWide, 0x1p-40 * (std::fabs(theta) + turn + 3), phi))
        return TwistSource(cx, cy, dx, dy, d, amount);
    const double error = 0x1p-42 * (double(d) + std::fabs(cx) + std::fabs(cy) + 1);
    TSource s;
    double sine, cosine;
    ::sincos(double(phi), &sine, &cosine);
    if (!SafelyRounded(cx + double(d) * cosine, error, s.X) || !SafelyRounded(cy + double(d) * sine, error, s.Y))
        return TwistSource(cx, cy, dx, dy, d, amount);
    return s;
}

/** The fast form with the quick sources, the plain one with the defined sources; both are
 *  source(cx, cy, dx, dy, d, parameter). */
template <auto Quick, auto Defined, class TParameter>
void ResampleAround(TBitmap32& bitmap, float cx, float cy, bool fast, TParameter parameter)
{
    const auto quick = [&](float dx, float dy, float d) { return Quick(cx, cy, dx, dy, d, parameter); };
    const auto defined = [&](float dx, float dy, float d) { return Defined(cx, cy, dx, dy, d, parameter); };
    if (fast)
        ResampleAroundFast(bitmap, cx, cy, quick);
    else
        ResampleAroundPlain(bitmap, cx, cy, defined);
}

class TTwist : public TTwoPathEffect {
    bool Run(TBitmap32& bitmap, bool fast) const override
    {
        if (bitmap.Empty())
            return false;
        const float cx = float((bitmap.Width() - 1) / 2.0), cy = float((bitmap.Height() - 1) / 2.0);
        const long double amount = FValues[0];
        ResampleAround<&TwistSourceQuick, &TwistSource>(bitmap, cx, cy, fast, amount);
        return true;
    }
};

/** The fish eye's source of a pixel d > 0 from the centre, as defined, in long double. */
TSource FishEyeSource(float cx, float cy, float dx, float dy, float d, float r)
{
    long double q = (1 - (long double)d / r) - 1;
    if (q == 0)
        q = 1;
    const float s = float((1 / q) * ((long double)r / 2));
    return {float((long double)dx * s / d + cx), float((long double)dy * s / d + cy)};
}

/** The same source in double, each float checked as the twist's are (TwistSourceQuick). The
 *  double q = (1 - d / r) - 1 errs by a few units of 2^-53 against the defined one, which is
 *  a relative error of that times (1 + r / d); the rest are a division or two each. */
TSource FishEyeSourceQuick(float cx, float cy, float dx, float dy, float d, float r)
{
    const double t = double(d) / double(r);
    const double q = (1 - t) - 1;
    float s;
    if (!(std::fabs(q) > 0x1p-30))
        return FishEyeSource(cx, cy, dx, dy, d, r);
    const double wide = (1 / q) * (double(r) / 2);
    if (!SafelyRounded(wide, std::fabs(wide) * 0x1p-40 * (2 + (t + 1) / std::fabs(q)), s))
        return FishEyeSource(cx, cy, dx, dy, d, r);
    const double x = double(dx) * s / d, y = double(dy) * s / d;
    TSource out;
    if (!SafelyRounded(x + cx, 0x1p-42 * (std::fabs(x) + std::fabs(cx) + 1), out.X) ||
        !SafelyRounded(y + cy, 0x1p-42 * (std::fabs(y) + std::fabs(cy) + 1), out.Y))
        return FishEyeSource(cx, cy, dx, dy, d, r);
    return out;
}

class TFishEye : public TTwoPathEffect {
    bool Run(TBitmap32& bitmap, bool fast) const override
    {
        const long double f = FValues[0] / 10.0L;
        if (f == 0 || bitmap.Empty())
            return false;
        const float cx = float(bitmap.Width() / 2.0), cy = float(bitmap.Height() / 2.0);
        float r = float(bitmap.Width() * f);
        if (r == 0)
            r = 1;
        ResampleAround<&FishEyeSourceQuick, &FishEyeSource>(bitmap, cx, cy, fast, r);
        return true;
    }
};

// --- waves -------------------------------------------------------------------------------

// Sines and cosines in double, rounded half to even.
constexpr double HalfPi = std::numbers::pi / 2;

/** "Wave Horizonal": rows H - 1 - 2A down to A of a copy go down by A + d, d depending on the
 *  column only; each pixel of the bitmap is reached at most once. */
class TWaveHorizontal : public TStandardEffect {
public:
    void SetValues(const TEffectValues& values, int width, int height) override
    {
        TStandardEffect::SetValues(values, width, height);
        const int a = values[0], p = values[1], mode = values[2];
        const double k = HalfPi / a;
        // The shift of column x is worked out after column x - 1 was copied, from x - 1.
        FShift.assign(size_t(std::max(width, 0)), 0);
        for (int x = 1; x < width; ++x) {
            const double at = double(x - 1);
            double d = 0;
            if (mode == 0)
                d = a * std::sin(at * k);
            else if (mode == 1)
                d = a * std::sin(at * k) * std::cos(at * k);
            else
                d = a * std::sin(at * k) * std::sin(p * k * at);
            FShift[size_t(x)] = int(Round(d));
        }
    }

    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height(), a = FValues[0];
        if (h - 1 - 2 * a < a)
            return false;
        TBitmap32 copy;
        copy.Assign(bitmap);
        for (int r = h - 1 - 2 * a; r >= a; --r) {
            const TColor32* src = copy.ScanLine(r);
            for (int x = 0; x < w; ++x)
                bitmap.SetPixel(x, r + a + FShift[size_t(x)], src[x]);
        }
        return true;
    }

private:
    std::vector<int> FShift;
};

/** "Wave Vertical": columns 2A .. W - A - 1 of every row take the whole pixels D further on. */
class TWaveVertical : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height(), a = FValues[0], p = FValues[1];
        if (w < 3 * a + 1)
            return false;
        const int d = int(Round(a * std::sin(p * HalfPi / a)));
        // Moving within one row reads the row as it was: memmove copies as if through a copy.
        for (int y = h - 1; y >= 0; --y) {
            TColor32* row = bitmap.ScanLine(y);
            std::memmove(row + 2 * a, row + 2 * a + d, size_t(w - 3 * a) * sizeof(TColor32));
        }
        return h > 0;
    }

    bool ApplyScalar(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height(), a = FValues[0], p = FValues[1];
        if (w < 3 * a + 1)
            return false;
        TBitmap32 copy;
        copy.Assign(bitmap);
        const int d = int(Round(a * std::sin(p * HalfPi / a)));
        for (int y = h - 1; y >= 0; --y)
            for (int x = 2 * a; x <= w - a - 1; ++x)
                bitmap.SetPixel(x, y, copy.Pixel(x + d, y));
        return h > 0;
    }
};

/** "Wave2": pixels move by amounts that depend on their row; later pixels overwrite earlier
 *  ones, so it runs in the order the effect is defined in. */
class TWave2 : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const override
    {
        const int w = bitmap.Width(), h = bitmap.Height(), a = FValues[0], mode = FValues[2];
        const int period = FValues[1] <= 0 ? 1 : FValues[1];
        if (bitmap.Empty())
            return false;
        TBitmap32 copy;
        copy.Assign(bitmap);
        for (int y = 0; y < h; ++y) {
            const double angle = double(y) / period;
            const int sx = mode == 0 || mode == 2 ? int(Round(a * std::sin(angle))) : 0;
            int ny = mode == 1 || mode == 2 ? y + int(Round(a * std::cos(angle))) : y;
            if (ny > h - 1)
                ny -= h - 1;
            ny = std::clamp(ny, 0, h - 1);
            const TColor32* src = copy.ScanLine(y);
            TColor32* out = bitmap.ScanLine(ny);
            for (int x = 0; x < w; ++x) {
                int nx = x + sx;
                if (nx > w - 1)
                    nx -= w - 1;
                nx = std::clamp(nx, 0, w - 1);
                out[nx] = WithAlphaOf(src[x], out[nx]);
            }
        }
        return true;
    }
};

} // namespace

std::unique_ptr<TStandardEffect> MakeTwist() { return std::make_unique<TTwist>(); }
std::unique_ptr<TStandardEffect> MakeFishEye() { return std::make_unique<TFishEye>(); }
std::unique_ptr<TStandardEffect> MakeWaveHorizontal() { return std::make_unique<TWaveHorizontal>(); }
std::unique_ptr<TStandardEffect> MakeWaveVertical() { return std::make_unique<TWaveVertical>(); }
std::unique_ptr<TStandardEffect> MakeWave2() { return std::make_unique<TWave2>(); }

} // namespace StandardEffects

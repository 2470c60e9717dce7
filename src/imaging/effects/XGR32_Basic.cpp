#include "imaging/effects/XGR32_Basic.h"

#include "imaging/effects/XGR32_PixelPaths.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// v x 255 in double, rounded half to even, clamped; the comparisons also send a NaN to 0.
uint8_t TableEntry(float v)
{
    const double x = double(v) * 255.0;
    if (!(x > 0.0))
        return 0;
    if (x >= 255.0)
        return 255;
    return uint8_t(std::nearbyint(x));
}

template <class Expression>
TLookupTable MakeTable(Expression expression)
{
    TLookupTable table{};
    for (int i = 0; i < 256; ++i) {
        const float t = float(i) / 255.0f;
        table[size_t(i)] = TableEntry(float(expression(double(t))));
    }
    return table;
}

// The drawing properties a fresh TBitmap32 has, with draw mode blend: what the bitmap ends with
// after a full assignment from the temporary that the adjustments filter into.
void TakeFreshBlendProperties(TBitmap32& bitmap)
{
    const TBitmap32 fresh;
    bitmap.SetDrawMode(TDrawMode::dmBlend);
    bitmap.SetCombineMode(fresh.CombineMode());
    bitmap.SetMasterAlpha(fresh.MasterAlpha());
    bitmap.SetOuterColor(fresh.OuterColor());
    bitmap.SetWrapMode(fresh.WrapMode());
    bitmap.SetStretchFilter(fresh.StretchFilter());
}

} // namespace

void ApplyLookupTable(TBitmap32& Dest, const TBitmap32& Source, const TLookupTable& Table)
{
    if (&Dest != &Source) {
        Dest.BeginUpdate();
        Dest.SetSize(Source.Width(), Source.Height());
        Dest.EndUpdate();
    }
    if (!Dest.Empty())
        RunLookupTable(Source.Bits(), Dest.Bits(), int64_t(Dest.Width()) * Dest.Height(), Dest.Height(), Table);
    Dest.Changed();
}

TLookupTable ContrastTable(double Amount)
{
    return MakeTable([Amount](double t) { return (Amount + 1.0) * (t - 0.5) + 0.5; });
}

TLookupTable BrightnessTable(double Amount)
{
    return MakeTable([Amount](double t) { return t + Amount; });
}

TLookupTable GammaTable(double Gamma)
{
    Gamma = std::isnan(Gamma) ? 1.0 : std::clamp(Gamma, 0.0, 5.0);
    // std::pow gives 0^0 = 1 and 0^g = 0 for g > 0, as the table needs.
    return MakeTable([Gamma](double t) { return std::pow(std::clamp(t, 0.0, 1.0), Gamma); });
}

void ApplyAdjustmentTable(TBitmap32& Bitmap, const TLookupTable& Table)
{
    if (Bitmap.Empty())
        return;
    Bitmap.BeginUpdate();
    ApplyLookupTable(Bitmap, Bitmap, Table);
    TakeFreshBlendProperties(Bitmap);
    Bitmap.EndUpdate();
    Bitmap.Changed();
}

void ApplyContrast(TBitmap32& Bitmap, double Amount) { ApplyAdjustmentTable(Bitmap, ContrastTable(Amount)); }

void ApplyBrightness(TBitmap32& Bitmap, double Amount) { ApplyAdjustmentTable(Bitmap, BrightnessTable(Amount)); }

void ApplyGammaCurve(TBitmap32& Bitmap, double Gamma) { ApplyAdjustmentTable(Bitmap, GammaTable(Gamma)); }

// --- black-and-white dither ----------------------------------------------------------------

TDitherErrorTables MakeDitherErrorTables()
{
    TDitherErrorTables tables;
    for (int e = -255; e <= 255; ++e) {
        const size_t i = size_t(e + 255);
        tables.Eighth1[i] = int16_t(std::nearbyint(1.0 * e / 8.0));
        tables.Eighth3[i] = int16_t(std::nearbyint(3.0 * e / 8.0));
        tables.Eighth5[i] = int16_t(std::nearbyint(5.0 * e / 8.0));
        tables.Eighth7[i] = int16_t(std::nearbyint(7.0 * e / 8.0));
    }
    return tables;
}

namespace {

struct TChannelErrors {
    int Red, Green, Blue;
};

// Adds one share of the errors to a neighbour's channels, each sum clamped; alpha stays.
void SpreadError(TColor32& pixel, const std::array<int16_t, 511>& share, const TChannelErrors& e)
{
    const auto add = [&share](int channel, int error) {
        return uint32_t(std::clamp(channel + share[size_t(error + 255)], 0, 255));
    };
    pixel = (pixel & 0xFF000000u) | (add(RedComponent(pixel), e.Red) << 16) | (add(GreenComponent(pixel), e.Green) << 8)
          | add(BlueComponent(pixel), e.Blue);
}

} // namespace

namespace {

// The share round (k e / 8), halves to even, of errors e held in 16-bit lanes (|k e| <= 1785).
#if defined(__SSE2__)
inline __m128i Eighths(__m128i e, int k)
{
    const __m128i ke = k == 1 ? e : _mm_mullo_epi16(e, _mm_set1_epi16(int16_t(k)));
    const __m128i q = _mm_srai_epi16(ke, 3);
    const __m128i rest = _mm_add_epi16(_mm_and_si128(ke, _mm_set1_epi16(7)), _mm_and_si128(q, _mm_set1_epi16(1)));
    return _mm_sub_epi16(q, _mm_cmpgt_epi16(rest, _mm_set1_epi16(4)));
}
#endif

inline int Eighths(int e, int k)
{
    const int ke = k * e;
    const int q = ke >> 3;
    return q + (((ke & 7) + (q & 1)) > 4);
}

// The row below gets its shares once the row above is done: pixel x takes 1/8 of the errors
// of the pixel before it on the row above (in the direction of travel), then 5/8 of those of
// the one above it, then 3/8 of those of the one after, each sum clamped. errors holds the
// row's errors as blue, green, red and 0 for x = -1 .. width (0 at both ends, where a share
// of nothing changes nothing); alpha takes shares of 0.
void SpreadBelow(TColor32* below, const int16_t* errors, int width, int step)
{
    const int16_t* const at = errors + 4; // pixel 0
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi16(255);
    const auto add = [&](__m128i v, __m128i share) {
        return _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(v, share), zero), top);
    };
    for (; x + 2 <= width; x += 2) {
        const auto load = [&](int from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 4 * from)); };
        __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(below + x)), zero);
        v = add(v, Eighths(load(x - step), 1));
        v = add(v, Eighths(load(x), 5));
        v = add(v, Eighths(load(x + step), 3));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(below + x), _mm_packus_epi16(v, v));
    }
#endif
    for (; x < width; ++x) {
        TColor32 pixel = below[x];
        TColor32 out = pixel & 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            int v = int((pixel >> (8 * c)) & 255u);
            v = std::clamp(v + Eighths(at[4 * (x - step) + c], 1), 0, 255);
            v = std::clamp(v + Eighths(at[4 * x + c], 5), 0, 255);
            v = std::clamp(v + Eighths(at[4 * (x + step) + c], 3), 0, 255);
            out |= TColor32(v) << (8 * c);
        }
        below[x] = out;
    }
}

} // namespace

void DitherBlackWhite(TBitmap32& Bitmap)
{
    if (Bitmap.Empty())
        return;
    const TDitherErrorTables tables = MakeDitherErrorTables();
    const int16_t* const seven = tables.Eighth7.data() + 255; // indexed by the error, -255..255
    const int width = Bitmap.Width();
    const int height = Bitmap.Height();
    std::vector<int16_t> errors(4 * (size_t(width) + 2), 0);
    int16_t* const at = errors.data() + 4;
    // Each row in two passes: along the row, only what depends on the pixel before (7/8 of its
    // errors, carried in registers); then the row below, whose shares depend on nothing else
    // of the row, several pixels at once. The additions to every pixel come in the plain
    // form's order, each clamped as it is made.
    for (int y = 0; y < height; ++y) {
        const int step = y % 2 == 0 ? -1 : 1;
        TColor32* const row = Bitmap.ScanLine(y);
        int carryRed = 0, carryGreen = 0, carryBlue = 0;
        for (int k = 0, x = step < 0 ? width - 1 : 0; k < width; ++k, x += step) {
            const TColor32 pixel = row[x];
            const int red = std::clamp(int(RedComponent(pixel)) + carryRed, 0, 255);
            const int green = std::clamp(int(GreenComponent(pixel)) + carryGreen, 0, 255);
            const int blue = std::clamp(int(BlueComponent(pixel)) + carryBlue, 0, 255);
            // -1 for white (intensity 128 on), 0 for black, without a branch: the choice is as
            // good as random. The next pixel's shares of both outcomes are read meanwhile.
            const int white = (128 * 256 - 1 - (red * 61 + green * 174 + blue * 21)) >> 31;
            const int out = white & 255;
            row[x] = (pixel & 0xFF000000u) | (uint32_t(out) * 0x010101u);
            const auto pick = [white](int ifBlack, int ifWhite) { return ifBlack ^ ((ifBlack ^ ifWhite) & white); };
            carryRed = pick(seven[red], seven[red - 255]);
            carryGreen = pick(seven[green], seven[green - 255]);
            carryBlue = pick(seven[blue], seven[blue - 255]);
            int16_t* e = at + 4 * x;
            e[0] = int16_t(blue - out);
            e[1] = int16_t(green - out);
            e[2] = int16_t(red - out);
        }
        if (y + 1 < height)
            SpreadBelow(Bitmap.ScanLine(y + 1), errors.data(), width, step);
    }
    Bitmap.Changed();
}

namespace ScalarPath {

void DitherBlackWhite(TBitmap32& Bitmap)
{
    if (Bitmap.Empty())
        return;
    const TDitherErrorTables tables = MakeDitherErrorTables();
    const int width = Bitmap.Width();
    const int height = Bitmap.Height();
    for (int y = 0; y < height; ++y) {
        const int step = y % 2 == 0 ? -1 : 1;
        const int start = step < 0 ? width - 1 : 0;
        TColor32* row = Bitmap.ScanLine(y);
        TColor32* below = y + 1 < height ? Bitmap.ScanLine(y + 1) : nullptr;
        for (int k = 0; k < width; ++k) {
            const int x = start + step * k;
            const TColor32 pixel = row[x];
            const int out = Intensity(pixel) >= 128 ? 255 : 0;
            const TChannelErrors errors{RedComponent(pixel) - out, GreenComponent(pixel) - out,
                                        BlueComponent(pixel) - out};
            row[x] = (pixel & 0xFF000000u) | (uint32_t(out) * 0x010101u);
            const bool lastOfRow = k == width - 1;
            if (!lastOfRow)
                SpreadError(row[x + step], tables.Eighth7, errors);
            if (below) {
                if (!lastOfRow)
                    SpreadError(below[x + step], tables.Eighth1, errors);
                SpreadError(below[x], tables.Eighth5, errors);
                if (k > 0)
                    SpreadError(below[x - step], tables.Eighth3, errors);
            }
        }
    }
    Bitmap.Changed();
}

} // namespace ScalarPath

#include "imaging/effects/XGR32_Basic.h"

#include "imaging/effects/XGR32_PixelPaths.h"

#include <algorithm>
#include <cmath>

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

// The soft brush of the paint tools laid along a 1000-pixel line: a 64 x 64 stamp (radius 32)
// shaped by the soft brush, stamped at every walked pixel of a line across a 2048 x 2048
// picture, in stamps per second. The yardstick of the same run is a plain loop blending the
// same stamp at the same points pixel by pixel.
#include "imaging/layers/XGR32_DrawProcedures.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int PictureSize = 2048;
constexpr int Radius = 32;
constexpr int LineLength = 1000;

void FillPicture(TBitmap32& b)
{
    b.SetSize(PictureSize, PictureSize);
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
}

void PrepareStamp()
{
    TBitmap32& stamp = GetStampBitmap();
    stamp.SetSize(2 * Radius, 2 * Radius, Color32(200, 40, 90));
    MakeSoftBrush32(stamp, 2);
}

void SoftBrushLine(benchmark::State& state)
{
    TBitmap32 picture;
    FillPicture(picture);
    PrepareStamp();
    const int y = PictureSize / 2;
    for (auto _ : state) {
        StampLine32(picture, 500, y, 500 + LineLength, y + LineLength / 3, 2 * Radius, 1);
        benchmark::DoNotOptimize(picture.Bits());
    }
    // Spacing 1 puts a stamp on every walked point but the first.
    state.counters["stamps/s"] = benchmark::Counter(double(LineLength), benchmark::Counter::kIsIterationInvariantRate);
}

void PlainStampLoop(benchmark::State& state)
{
    TBitmap32 picture;
    FillPicture(picture);
    PrepareStamp();
    const TBitmap32& stamp = GetStampBitmap();
    const int y0 = PictureSize / 2;
    for (auto _ : state) {
        for (int i = 1; i <= LineLength; ++i) {
            const int left = 500 + i - Radius, top = y0 + (i * LineLength / 3 + LineLength / 2) / LineLength - Radius;
            for (int y = 0; y < stamp.Height(); ++y) {
                const TColor32* s = stamp.ScanLine(y);
                TColor32* d = picture.ScanLine(top + y) + left;
                for (int x = 0; x < stamp.Width(); ++x)
                    d[x] = BlendReg(s[x], d[x]);
            }
        }
        benchmark::DoNotOptimize(picture.Bits());
    }
    state.counters["stamps/s"] = benchmark::Counter(double(LineLength), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(SoftBrushLine)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainStampLoop)->Unit(benchmark::kMillisecond);

#include "imaging/colour/xHSL_RingPicker.h"

#include "imaging/colour/xHSL_RGBHSLUtils.h"
#include "imaging/colour/xHSL_RGBHSVUtils.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Size = 256;

void PerSecond(benchmark::State& state, const char* name)
{
    state.counters[name] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The ring from scratch: a new size, so every pixel's hue and saturation are worked out
// (extended-precision angle and distance), coloured, and painted with band clip and hue line.
void BM_RingPickerFromScratch(benchmark::State& state)
{
    TnvHRingPicker ring;
    TBitmap32 canvas(Size, Size);
    int size = Size;
    for (auto _ : state) {
        size = size == Size ? Size - 1 : Size;
        ring.SetSize(size, size);
        ring.Paint(canvas);
        benchmark::DoNotOptimize(canvas.Bits());
    }
    PerSecond(state, "pictures/s");
}
BENCHMARK(BM_RingPickerFromScratch)->Unit(benchmark::kMillisecond);

// A Value change at the same size: the picture coloured again and painted.
void BM_RingPickerNewValue(benchmark::State& state)
{
    TnvHRingPicker ring;
    ring.SetSize(Size, Size);
    TBitmap32 canvas(Size, Size);
    int value = 255;
    for (auto _ : state) {
        value = value == 255 ? 254 : 255;
        ring.SetValue(value);
        ring.Paint(canvas);
        benchmark::DoNotOptimize(canvas.Bits());
    }
    PerSecond(state, "pictures/s");
}
BENCHMARK(BM_RingPickerNewValue)->Unit(benchmark::kMillisecond);

// Yardstick: the bare colour conversion over the same pixel count, no geometry.
void BM_RingYardstickPlainHSVLoop(benchmark::State& state)
{
    TBitmap32 canvas(Size, Size);
    for (auto _ : state) {
        for (int y = 0; y < Size; ++y) {
            TColor32* row = canvas.ScanLine(y);
            for (int x = 0; x < Size; ++x)
                row[x] = HSVToRGB32((x * 360) / Size, y, 255) | 0xFF000000u;
        }
        benchmark::DoNotOptimize(canvas.Bits());
    }
    PerSecond(state, "pictures/s");
}
BENCHMARK(BM_RingYardstickPlainHSVLoop)->Unit(benchmark::kMillisecond);

// The square from scratch: a hue change rebuilds its 256 x 256 picture, draws it into the
// control and composes checkerboard, square and marker.
void BM_SquareFromScratch(benchmark::State& state)
{
    TnvSLColorPicker32 square;
    square.SetSize(Size, Size);
    int hue = 0;
    for (auto _ : state) {
        hue = (hue + 7) % 360;
        square.SetHue(hue);
        benchmark::DoNotOptimize(square.Picture().Bits());
    }
    PerSecond(state, "pictures/s");
}
BENCHMARK(BM_SquareFromScratch)->Unit(benchmark::kMillisecond);

void BM_SquareYardstickPlainHSLLoop(benchmark::State& state)
{
    TBitmap32 canvas(Size, Size);
    MaxHue = 360;
    MaxSat = 255;
    MaxLum = 255;
    for (auto _ : state) {
        for (int i = 0; i < Size; ++i) {
            TColor32* row = canvas.ScanLine(i);
            for (int j = 0; j < Size; ++j)
                row[j] = HSLRangeToRGB32(100, j, 255 - i) | 0xFF000000u;
        }
        benchmark::DoNotOptimize(canvas.Bits());
    }
    PerSecond(state, "pictures/s");
}
BENCHMARK(BM_SquareYardstickPlainHSLLoop)->Unit(benchmark::kMillisecond);

// Dragging over the square: each move selects a colour and the picture the screen gets is
// brought up to date. Aim: 500 moves a second at 256 x 256. A half-transparent colour, so
// the square is blended over the checkerboard as the user sees it.
void SquareDrag(benchmark::State& state, bool fullRedraw)
{
    TnvSLColorPicker32 square;
    square.SetSize(Size, Size);
    square.SetHue(200);
    square.SetxAlpha(128);
    square.Picture();
    int step = 0;
    for (auto _ : state) {
        const int x = 20 + step % 200, y = 30 + (step * 7) % 190;
        ++step;
        square.MouseMove(ssLeft, x, y);
        if (fullRedraw)
            square.Bitmap().Changed(); // what a repaint of everything costs
        benchmark::DoNotOptimize(square.Picture().Bits());
    }
    PerSecond(state, "moves/s");
}

void BM_SquareMouseMove(benchmark::State& state) { SquareDrag(state, false); }
BENCHMARK(BM_SquareMouseMove)->Unit(benchmark::kMicrosecond);

void BM_SquareMouseMoveFullRedraw(benchmark::State& state) { SquareDrag(state, true); }
BENCHMARK(BM_SquareMouseMoveFullRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

// The gradient dialog's live preview: a new rotation given to the painter rebuilds the colour
// table and the 362 x 362 radial pattern and stretches it over a 1024 x 768 picture, in
// pictures per second. The yardstick of the same run is a plain loop of the same work: the
// radial distances with their table look-ups, then a nearest-neighbour copy through a
// precomputed column map. The picture is stretched in bands on threads above the library's
// threshold; the one-thread line shows what that costs or saves here.
#include "imaging/effects/XGR32_Gradient.h"

#include "platform/gfx/Color32.h"
#include "platform/gfx/DrawThreads.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;

// Argument: the draw threads (0 as many as the processor runs, 1 the calling thread only).
void RadialRepaint(benchmark::State& state)
{
    SetDrawThreads(int(state.range(0)));
    TBitmap32 picture(Width, Height);
    TGradient32 painter(&picture);
    painter.SetStartColor(clNavy);
    painter.SetEndColor(clYellow);
    int rotation = 0;
    for (auto _ : state) {
        rotation = rotation == 10 ? 11 : 10;
        painter.SetRotation(rotation);
        benchmark::DoNotOptimize(picture.Bits());
    }
    state.counters["pictures/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    SetDrawThreads(0);
}

void YardstickPlainLoop(benchmark::State& state)
{
    TBitmap32 picture(Width, Height);
    std::vector<TColor32> pattern(362 * 362);
    std::vector<TColor32> table(256);
    std::vector<int> columns(Width);
    for (int x = 0; x < Width; ++x)
        columns[size_t(x)] = (2 * x + 1) * 362 / (2 * Width);
    int rotation = 0;
    for (auto _ : state) {
        rotation = rotation == 10 ? 11 : 10;
        for (int i = 0; i < 256; ++i)
            table[size_t(i)] = Gray32(uint8_t((i * (255 - rotation)) / 255));
        for (int y = 0; y < 362; ++y) {
            const int dy = y <= 180 ? 180 - y : y - 181;
            for (int x = 0; x < 362; ++x) {
                const int dx = x <= 180 ? 180 - x : x - 181;
                const int r = int(std::nearbyint(std::sqrt(double(dx * dx + dy * dy))));
                pattern[size_t(y * 362 + x)] = table[size_t(r > 255 ? 255 : r)];
            }
        }
        for (int y = 0; y < Height; ++y) {
            const TColor32* src = pattern.data() + size_t((2 * y + 1) * 362 / (2 * Height)) * 362;
            TColor32* row = picture.ScanLine(y);
            for (int x = 0; x < Width; ++x)
                row[x] = src[columns[size_t(x)]];
        }
        benchmark::DoNotOptimize(picture.Bits());
    }
    state.counters["pictures/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(RadialRepaint)->Name("BM_GradientRadialRepaint")->ArgName("threads")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(YardstickPlainLoop)->Name("BM_GradientYardstickPlainLoop")->UseRealTime()->Unit(benchmark::kMillisecond);

// Each stretch filter enlarging a 1024 x 1024 bitmap to 2048 x 2048, in megapixels written per
// second.
#include "platform/gfx/Resamplers.h"

#include <benchmark/benchmark.h>

namespace {

void StretchFilter(benchmark::State& state)
{
    const auto filter = TStretchFilter(state.range(0));
    TBitmap32 src(1024, 1024);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            src.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(x + y)));
    TBitmap32 dst(2048, 2048);
    const TSpanTransfer opaque(TDrawMode::dmOpaque, TCombineMode::cmBlend, 255);
    for (auto _ : state) {
        StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), src, src.BoundsRect(), filter, opaque);
        benchmark::DoNotOptimize(dst.Bits());
    }
    state.counters["MP/s"] = benchmark::Counter(2048.0 * 2048.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(StretchFilter)
    ->ArgName("filter")
    ->DenseRange(int(TStretchFilter::sfNearest), int(TStretchFilter::sfMitchell))
    ->Unit(benchmark::kMillisecond);

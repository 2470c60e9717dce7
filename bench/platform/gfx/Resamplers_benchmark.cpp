// Each stretch filter enlarging a 1024 x 1024 bitmap to 2048 x 2048, in megapixels written per
// second of wall time (a stretch this large runs on several threads).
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
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

namespace {

// The image editor's resize at its largest: 4096 x 4096 to 8192 x 8192 with linear filtering,
// on one thread (range 1) and on as many as the processor runs (range 0), in megapixels written
// per second of wall time. The bytes are the same.
void BM_Resize4096To8192(benchmark::State& state)
{
    TBitmap32 src(4096, 4096);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            src.SetPixel(x, y, Color32(uint8_t(x / 16), uint8_t(y / 16), uint8_t((x ^ y) / 16), uint8_t(x + y)));
    TBitmap32 dst(8192, 8192);
    const TSpanTransfer opaque(TDrawMode::dmOpaque, TCombineMode::cmBlend, 255);
    const int setting = StretchThreads();
    SetStretchThreads(int(state.range(0)));
    for (auto _ : state) {
        StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), src, src.BoundsRect(), TStretchFilter::sfLinear, opaque);
        benchmark::DoNotOptimize(dst.Bits());
    }
    SetStretchThreads(setting);
    state.counters["MP/s"] = benchmark::Counter(8192.0 * 8192.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_Resize4096To8192)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

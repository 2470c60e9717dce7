#include "platform/gfx/Bitmap32.h"

#include <benchmark/benchmark.h>

namespace {

// A 4096 x 4096 source with a spread of alphas drawn with cmBlend at master alpha 128 onto an
// opaque 4096 x 4096 target: the layer compositing of the image editor at its largest.
void BM_DrawBlendMasterAlpha(benchmark::State& state)
{
    constexpr int Size = 4096;
    TBitmap32 src(Size, Size), dst(Size, Size);
    for (int y = 0; y < Size; ++y) {
        TColor32* row = src.ScanLine(y);
        for (int x = 0; x < Size; ++x)
            row[x] = Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(x + y));
    }
    dst.Clear(0xFF336699u);
    src.SetDrawMode(TDrawMode::dmBlend);
    src.SetCombineMode(TCombineMode::cmBlend);
    src.SetMasterAlpha(128);
    for (auto _ : state) {
        src.DrawTo(dst, 0, 0);
        benchmark::DoNotOptimize(dst.Bits());
        benchmark::ClobberMemory();
    }
    // Megapixels per second.
    state.counters["MPixels"] = benchmark::Counter(double(Size) * Size / 1e6 * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawBlendMasterAlpha)->Unit(benchmark::kMillisecond);

} // namespace

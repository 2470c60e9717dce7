// A 1024 x 1024 opaque picture layer turned by 30 degrees and scaled by 1.5 drawn onto a
// 2048 x 2048 bitmap, with the nearest and the linear filter, copied and blended, in output
// megapixels per second (the pixels the turned picture covers). The aims on one thread:
// linear at least 150, nearest at least 400. Yardsticks of the same run: the platform's
// resampler stretching the same picture by 1.5 without turning it, and a plain loop that
// copies as many pixels.
#include "imaging/layers/XGR32_ExtLayers.h"
#include "platform/gfx/DrawThreads.h"
#include "platform/gfx/Resamplers.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int SourceSize = 1024;
constexpr int TargetSize = 2048;

// Opaque, with colour varying in both directions (no flat runs).
void FillPicture(TBitmap32& b)
{
    b.SetSize(SourceSize, SourceSize);
    for (int y = 0; y < SourceSize; ++y)
        for (int x = 0; x < SourceSize; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x * 3 + y), uint8_t(y * 5 - x), uint8_t((x ^ y) * 7), 255));
}

struct TTurnedLayer {
    TTurnedLayer(TStretchFilter filter, TDrawMode mode)
    {
        Layer = Layers.Add<TExtBitmapLayer>();
        FillPicture(Layer->Bitmap());
        Layer->Bitmap().SetStretchFilter(filter);
        Layer->Bitmap().SetDrawMode(mode);
        Layer->SetPivotAnchor(0);
        Layer->SetPosition(TargetSize / 2 - SourceSize / 2, TargetSize / 2 - SourceSize / 2);
        Layer->SetAngle(30);
        Layer->SetScaling(1.5f, 1.5f);
        Target.SetSize(TargetSize, TargetSize, 0x00000000u);
        Paint();
        // The covered pixels: every one the picture wrote (it has no transparent black).
        for (int i = 0; i < TargetSize * TargetSize; ++i)
            Covered += Target.Bits()[i] != 0;
    }
    void Paint() { Layer->DoPaint(Target); }
    TLayerCollection Layers;
    TExtBitmapLayer* Layer = nullptr;
    TBitmap32 Target;
    double Covered = 0;
};

void OutputRate(benchmark::State& state, double pixels)
{
    state.counters["MP/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void TurnedLayer(benchmark::State& state)
{
    // On one thread, as the aims are: a drawing this large would otherwise run in bands.
    const int threads = DrawThreads();
    SetDrawThreads(1);
    TTurnedLayer t(TStretchFilter(state.range(0)), TDrawMode(state.range(1)));
    for (auto _ : state) {
        t.Paint();
        benchmark::DoNotOptimize(t.Target.Bits());
        benchmark::ClobberMemory();
    }
    SetDrawThreads(threads);
    OutputRate(state, t.Covered);
}

void StretchWithoutTurning(benchmark::State& state)
{
    TBitmap32 src, dst;
    FillPicture(src);
    dst.SetSize(TargetSize, TargetSize);
    const int shown = SourceSize * 3 / 2;
    const QRect to(0, 0, shown, shown);
    const TSpanTransfer opaque(TDrawMode::dmOpaque, TCombineMode::cmBlend, 255);
    for (auto _ : state) {
        StretchTransfer(dst, to, to, src, src.BoundsRect(), TStretchFilter(state.range(0)), opaque);
        benchmark::DoNotOptimize(dst.Bits());
        benchmark::ClobberMemory();
    }
    OutputRate(state, double(shown) * shown);
}

void PlainCopy(benchmark::State& state)
{
    TTurnedLayer t(TStretchFilter::sfNearest, TDrawMode::dmOpaque);
    const size_t count = size_t(t.Covered);
    std::vector<TColor32> from(count, 0xFF123456u), to(count);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), count * sizeof(TColor32));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    OutputRate(state, t.Covered);
}

} // namespace

BENCHMARK(TurnedLayer)
    ->ArgNames({"filter", "mode"})
    ->Args({int(TStretchFilter::sfNearest), int(TDrawMode::dmOpaque)})
    ->Args({int(TStretchFilter::sfLinear), int(TDrawMode::dmOpaque)})
    ->Args({int(TStretchFilter::sfNearest), int(TDrawMode::dmBlend)})
    ->Args({int(TStretchFilter::sfLinear), int(TDrawMode::dmBlend)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StretchWithoutTurning)
    ->ArgName("filter")
    ->Arg(int(TStretchFilter::sfNearest))
    ->Arg(int(TStretchFilter::sfLinear))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

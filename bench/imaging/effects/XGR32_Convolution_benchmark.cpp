// The convolution and the Kuwahara filter on a 4096 x 4096 picture, in megapixels per second of
// wall time, on one thread and on every core (argument: threads, 0 for all). The peer figures
// come from /work/shared/bench-anchors/vips_anchor.c run in the same session on the same size
// with the same kernels: "Blur" (1 2 1 / 2 4 2 / 1 2 1, divisor 16) and the 7 x 7 binomial
// kernel (1 6 15 20 15 6 1 times itself, divisor 4096). The yardsticks in this run are the plain
// scalar definitions (64-bit sums, one pixel at a time, from a copy).
//
// Presets2048: every matrix effect on a 2048 x 2048 picture on every core, in milliseconds;
// the aim is at most 100 ms each.
#include "imaging/effects/XGR32_Convolution.h"

#include "imaging/EffectsBench.h"
#include "imaging/SkinPicture.h"
#include "imaging/effects/XGR32_PixelPaths.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Side = 4096;

TSizedKernel Binomial7()
{
    const int g[7] = {1, 6, 15, 20, 15, 6, 1};
    TSizedKernel k;
    k.Size = 7;
    for (int i = 0; i < 49; ++i)
        k.Kernel[size_t(i)] = g[i / 7] * g[i % 7];
    k.Kernel[KernelDivisorIndex] = 4096;
    return k;
}

TBitmap32& Picture()
{
    static TBitmap32 picture;
    if (picture.Empty())
        FillSkinPicture(picture, Side);
    return picture;
}

void RunConvolution(benchmark::State& state, const TSizedKernel& k)
{
    TBenchThreads threads(int(state.range(0)));
    TBitmap32 b;
    b.Assign(Picture());
    for (auto _ : state) {
        ApplyConvolution(b, k.Kernel, k.Size);
        benchmark::DoNotOptimize(b.Bits());
    }
    CountMegapixels(state, int64_t(Side) * Side);
}

void Convolution3x3Blur(benchmark::State& state) { RunConvolution(state, MatrixPreset(9)); }
void Convolution5x5BlurMore(benchmark::State& state) { RunConvolution(state, MatrixPreset(11)); }
void Convolution7x7Binomial(benchmark::State& state) { RunConvolution(state, Binomial7()); }
void Convolution7x7Gaussian(benchmark::State& state) { RunConvolution(state, MatrixPreset(7)); }

void PlainConvolution(benchmark::State& state)
{
    const TSizedKernel k = state.range(0) == 3 ? MatrixPreset(9) : Binomial7();
    TBitmap32 b;
    b.Assign(Picture());
    for (auto _ : state) {
        ScalarPath::ApplyConvolution(b, k.Kernel, k.Size);
        benchmark::DoNotOptimize(b.Bits());
    }
    CountMegapixels(state, int64_t(Side) * Side);
}

void Kuwahara(benchmark::State& state)
{
    TBenchThreads threads(int(state.range(0)));
    TBitmap32 b;
    b.Assign(Picture());
    for (auto _ : state) {
        KuwaharaFilter(b);
        benchmark::DoNotOptimize(b.Bits());
    }
    CountMegapixels(state, int64_t(Side) * Side);
}

void PlainKuwahara(benchmark::State& state)
{
    TBitmap32 b;
    b.Assign(Picture());
    for (auto _ : state) {
        ScalarPath::KuwaharaFilter(b);
        benchmark::DoNotOptimize(b.Bits());
    }
    CountMegapixels(state, int64_t(Side) * Side);
}

void Presets2048(benchmark::State& state)
{
    const int index = int(state.range(0));
    state.SetLabel(MatrixPresetNames[size_t(index)]);
    TBenchThreads threads(0);
    TBitmap32 b;
    FillSkinPicture(b, 2048);
    const TSizedKernel k = MatrixPreset(index);
    for (auto _ : state) {
        ApplyConvolution(b, k.Kernel, k.Size);
        benchmark::DoNotOptimize(b.Bits());
    }
    CountMegapixels(state, int64_t(2048) * 2048);
}

} // namespace

BENCHMARK(Convolution3x3Blur)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Convolution5x5BlurMore)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Convolution7x7Binomial)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Convolution7x7Gaussian)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlainConvolution)->Arg(3)->Arg(7)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Kuwahara)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlainKuwahara)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Presets2048)->DenseRange(0, MatrixPresetCount - 1)->UseRealTime()->Unit(benchmark::kMillisecond);

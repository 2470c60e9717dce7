// The standard effects on large pictures with varying colour and alpha, as a preview reruns
// them on every slider move.
// - Median5x5/threads:N: "Median" on 4096 x 4096 in megapixels per second (MP/s) on 1 thread and
//   on all; the aim is 10 x libvips's 5 x 5 median at the same thread count, measured in the
//   same session by the program in the shared bench anchors (see bench/README.md).
//   MedianPlainForm is the per-pixel sorting form on 1 thread, for scale.
// - Effect2048/<number>: every effect at its start values (and the slowest parameters where
//   they cost more) on 2048 x 2048 on all cores, wall time per run in ms; the aim is at most
//   100 ms. PlainCopy2048, the yardstick, copies the picture once. The counter cpuMs is the
//   processor time of all the program's threads per run: on a machine busy with other work
//   the wall time grows, cpuMs / threads is what the run takes on free processors.
//   Effect2048OneThread runs the costliest on one thread.
#include "imaging/effects/XGR32_Effects.h"

#include "common/ProcessorSeconds.h"
#include "imaging/EffectsBench.h"
#include "imaging/SkinPicture.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void FillPicture(TBitmap32& b, int size) { FillSkinPicture(b, size); }

void Median5x5(benchmark::State& state)
{
    const TBenchThreads threads(int(state.range(0)));
    TBitmap32 picture, work;
    FillPicture(picture, 4096);
    work.SetSize(4096, 4096);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(work.Bits(), picture.Bits(), size_t(4096) * 4096 * sizeof(TColor32));
        state.ResumeTiming();
        ApplyStandardEffect(work, 19, 0, 0, 0);
        benchmark::DoNotOptimize(work.Bits());
    }
    CountMegapixels(state, int64_t(4096) * 4096);
}
BENCHMARK(Median5x5)->ArgName("threads")->Arg(1)->Arg(0)->Iterations(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void MedianPlainForm(benchmark::State& state)
{
    TBitmap32 picture, work;
    FillPicture(picture, 1024);
    const auto median = MakeStandardEffect(19);
    median->SetValues({0, 0, 0}, 1024, 1024);
    for (auto _ : state) {
        state.PauseTiming();
        work.Assign(picture);
        state.ResumeTiming();
        median->ApplyScalar(work);
    }
    CountMegapixels(state, int64_t(1024) * 1024);
}
BENCHMARK(MedianPlainForm)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// Effect number, then P0, P1, P2 (-1: the start value).
void Effect2048(benchmark::State& state)
{
    const int effect = int(state.range(0));
    const auto rows = StandardEffectRows(effect, 2048, 2048);
    int p[3];
    for (int k = 0; k < 3; ++k)
        p[k] = state.range(k + 1) < 0 ? rows[size_t(k)].Value : int(state.range(k + 1));
    state.SetLabel(StandardEffectNames[size_t(effect)].toStdString());
    TBitmap32 picture, work;
    FillPicture(picture, 2048);
    double cpuSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        work.Assign(picture);
        const double before = ProcessorSeconds();
        state.ResumeTiming();
        ApplyStandardEffect(work, effect, p[0], p[1], p[2]);
        benchmark::DoNotOptimize(work.Bits());
        state.PauseTiming();
        cpuSeconds += ProcessorSeconds() - before;
        state.ResumeTiming();
    }
    state.counters["cpuMs"] = 1000 * cpuSeconds / double(state.iterations());
}

void EffectArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"effect", "p0", "p1", "p2"});
    for (int effect = 1; effect < StandardEffectCount; ++effect)
        b->Args({effect, -1, -1, -1});
    // Where the start values are not the slowest: the most passes and the widest distance, an
    // offset in both directions, waves that reach every row, the largest tiles count.
    b->Args({3, 20, 0, 0});
    b->Args({4, 30, 0, 0});
    b->Args({16, 1000, 700, 0});
    b->Args({10, 25, 50, 2});
    b->Args({11, 25, 50, 0});
    b->Args({12, 50, 50, 2});
    b->Args({13, 4096, 4096, 0});
    b->Args({27, 16, 0, 0});
}
// A fixed count of runs: an effect that changes nothing would otherwise run for tens of
// thousands of iterations, each with an untimed copy of the picture.
BENCHMARK(Effect2048)->Apply(EffectArguments)->Iterations(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// The costliest effects on one thread: what each core spends, whatever the machine's load.
void Effect2048OneThread(benchmark::State& state)
{
    const TBenchThreads threads(1);
    Effect2048(state);
}
BENCHMARK(Effect2048OneThread)
    ->ArgNames({"effect", "p0", "p1", "p2"})
    ->Args({8, -1, -1, -1})
    ->Args({9, -1, -1, -1})
    ->Args({19, -1, -1, -1})
    ->Args({25, -1, -1, -1})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void PlainCopy2048(benchmark::State& state)
{
    TBitmap32 picture, work;
    FillPicture(picture, 2048);
    for (auto _ : state) {
        work.Assign(picture);
        benchmark::DoNotOptimize(work.Bits());
    }
}
BENCHMARK(PlainCopy2048)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

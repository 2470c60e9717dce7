#pragma once
// What the effects' benchmarks share besides the skin picture (SkinPicture.h): megapixels per
// second of wall time, and the drawing threads of one run.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/DrawThreads.h"

#include <benchmark/benchmark.h>

#include <cstdint>

/** Megapixels per second of wall time, the unit the peer figures are given in. */
inline void CountMegapixels(benchmark::State& state, int64_t pixels)
{
    state.counters["MP/s"] = benchmark::Counter(double(pixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

/** Threads for one benchmark run: its argument (0: every core), put back afterwards. */
class TBenchThreads {
public:
    explicit TBenchThreads(int threads) : FThreads(DrawThreads()) { SetDrawThreads(threads); }
    ~TBenchThreads() { SetDrawThreads(FThreads); }

private:
    int FThreads;
};

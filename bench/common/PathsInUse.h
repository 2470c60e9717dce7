#pragma once
// The instruction sets the pixel paths of this run take, named in the label of a benchmark of
// their own ("PathsInUse"), so that every figure of a run stands beside the paths that made it:
// the widest set of each table is chosen at start from what the processor runs.

#include "platform/gfx/BlendSpans.h"
#include "platform/gfx/DrawThreads.h"
#include "platform/gfx/ResampleSpans.h"

#include <benchmark/benchmark.h>

#include <string>

/** The platform's blend and resample spans, and the threads a large drawing runs on. */
inline std::string GfxPathsInUse()
{
    return std::string("blend spans ") + BestSpanKernels().Name + ", resample spans " + BestResampleKernels().Name
        + ", drawing threads " + std::to_string(DrawThreadCount());
}

/** The benchmark PathsInUse, labelled with paths (a program adds the tables it links). */
#define VELMORAN_PATHS_IN_USE(paths)                                                                                   \
    namespace {                                                                                                        \
    void PathsInUse(benchmark::State& state)                                                                           \
    {                                                                                                                  \
        for (auto _ : state)                                                                                           \
            benchmark::DoNotOptimize(state.iterations());                                                              \
        state.SetLabel(paths);                                                                                         \
    }                                                                                                                  \
    }                                                                                                                  \
    BENCHMARK(PathsInUse)->Iterations(1)

#pragma once
// The instruction sets the hot pixel loops are compiled for, picked once at run time. Each loop
// is written once, as plain code for the vectoriser, and instantiated under every target below;
// the plain x86-64 instance runs anywhere. Used by the bitmap library and the imaging
// library's effect loops.

#include <utility>
#include <vector>

#define VELMORAN_INLINE inline __attribute__((always_inline))
#define VELMORAN_TARGET_AVX2 __attribute__((target("avx2")))
#define VELMORAN_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))

inline bool CpuRunsAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

inline bool CpuRunsAvx512()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
}

/** A loop's table of kernel sets, made once and never destroyed: a drawing still under way on
 *  another thread when the program exits goes on reading it to its end. */
template <class TKernels>
const std::vector<TKernels>& KeptToProcessEnd(std::vector<TKernels> sets)
{
    return *new const std::vector<TKernels>(std::move(sets));
}

/** The sets of kernels this processor runs, widest last: the plain ones and the baseline
 *  instance always, then those of each wider instruction set it has. */
template <class TKernels>
std::vector<TKernels> KernelSetsThisCpuRuns(const TKernels& scalar, const TKernels& baseline, const TKernels& avx2,
                                            const TKernels& avx512)
{
    std::vector<TKernels> sets{scalar, baseline};
    if (CpuRunsAvx2())
        sets.push_back(avx2);
    if (CpuRunsAvx512())
        sets.push_back(avx512);
    return sets;
}

#pragma once
// The sets of effect loops the tests hold to the plain forms: those the library runs, then, in
// the sanitizer build, the same vector sets as the release build compiles them (its checks keep
// GCC from vectorising the library's own), and the hand-written AVX-512 kernels on portable
// forms of their intrinsics, which run on every processor (see ../CMakeLists.txt).

#include "imaging/effects/XGR32_ColorShifts.h"
#include "imaging/effects/XGR32_EffectKernels.h"
#include "imaging/effects/XGR32_EffectSpans.h"

#include <vector>

/** Baseline x86-64 first, as in SupportedEffectKernels(); the portable AVX-512 set last. */
const std::vector<TEffectKernels>& EffectKernelsUnderTest();
/** The plain set first, as in SupportedEffectSpans(). */
const std::vector<TEffectSpans>& EffectSpansUnderTest();
/** The scalar twin first, as in SupportedColorShiftKernels(). */
const std::vector<TColorShiftKernels>& ColorShiftKernelsUnderTest();

/** The baseline set with the table lookup, the pair planes and the convolutions by pairs of the
 *  AVX-512 sets, on SIMDe's portable forms of their intrinsics. */
const TEffectKernels& PortableAvx512EffectKernels();

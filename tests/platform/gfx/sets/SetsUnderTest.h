#pragma once
// The sets of blend and resampling loops the tests hold to the plain loops: those the library
// runs, then, in the sanitizer build, the same vector sets as the release build compiles them
// (its checks keep GCC from vectorising the library's own; see ../CMakeLists.txt).

#include "platform/gfx/BlendSpans.h"
#include "platform/gfx/ResampleSpans.h"

#include <vector>

/** The plain definition first, as in SupportedSpanKernels(). */
const std::vector<TSpanKernels>& SpanKernelsUnderTest();
/** The plain loops first, as in SupportedResampleKernels(). */
const std::vector<TResampleKernels>& ResampleKernelsUnderTest();

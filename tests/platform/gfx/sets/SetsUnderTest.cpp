/*
 * Builds the lists of blend-span and resampling kernel sets that the tests compare with the plain
 * loops. Each list starts from the library's supported sets and, when VELMORAN_UNSANITIZED_TWINS
 * is defined, adds the unsanitized twins through WithSetsBuilt; otherwise the twin lists are
 * empty.
 */
#include "platform/gfx/sets/SetsUnderTest.h"

#include "common/InstructionSets.h"

namespace Unsanitized {
#ifdef VELMORAN_UNSANITIZED_TWINS
std::span<const TSpanKernels> SupportedSpanKernels();
std::span<const TResampleKernels> SupportedResampleKernels();
#else
// Outside the sanitizer build the library's own sets are the vector code that ships.
std::span<const TSpanKernels> SupportedSpanKernels() { return {}; }
std::span<const TResampleKernels> SupportedResampleKernels() { return {}; }
#endif
} // namespace Unsanitized

const std::vector<TSpanKernels>& SpanKernelsUnderTest()
{
    // A function-local static is built on the first call only, so every later caller gets the same
    // vector.
    static const auto sets = WithSetsBuilt(SupportedSpanKernels(), Unsanitized::SupportedSpanKernels(), 1, "unsanitized");
    return sets;
}

const std::vector<TResampleKernels>& ResampleKernelsUnderTest()
{
    static const auto sets =
        WithSetsBuilt(SupportedResampleKernels(), Unsanitized::SupportedResampleKernels(), 1, "unsanitized");
    return sets;
}

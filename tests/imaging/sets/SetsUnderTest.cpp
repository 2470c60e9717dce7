/*
 * Builds the lists of kernel sets the tests run through. Each list holds the library's supported
 * sets, plus, in a build with VELMORAN_UNSANITIZED_TWINS, the unsanitized sets passed to
 * WithSetsBuilt. The effect-kernel list also ends with the portable AVX-512 set. Each list is
 * built once, on first use, in a function-local static.
 */
#include "imaging/sets/SetsUnderTest.h"

#include "common/InstructionSets.h"

namespace Unsanitized {
#ifdef VELMORAN_UNSANITIZED_TWINS
std::span<const TEffectKernels> SupportedEffectKernels();
std::span<const TEffectSpans> SupportedEffectSpans();
std::span<const TColorShiftKernels> SupportedColorShiftKernels();
#else
// Outside the sanitizer build the library's own sets are the vector code that ships.
std::span<const TEffectKernels> SupportedEffectKernels() { return {}; }
// Empty spans leave the lists with the library's sets alone.
std::span<const TEffectSpans> SupportedEffectSpans() { return {}; }
std::span<const TColorShiftKernels> SupportedColorShiftKernels() { return {}; }
#endif
} // namespace Unsanitized

const std::vector<TEffectKernels>& EffectKernelsUnderTest()
{
    static const std::vector<TEffectKernels> sets = [] {
        auto all = WithSetsBuilt(SupportedEffectKernels(), Unsanitized::SupportedEffectKernels(), 0, "unsanitized");
        // Added last, after the library's and unsanitized sets.
        all.push_back(PortableAvx512EffectKernels());
        return all;
    }();
    return sets;
}

const std::vector<TEffectSpans>& EffectSpansUnderTest()
{
    static const auto sets = WithSetsBuilt(SupportedEffectSpans(), Unsanitized::SupportedEffectSpans(), 1, "unsanitized");
    return sets;
}

const std::vector<TColorShiftKernels>& ColorShiftKernelsUnderTest()
{
    static const auto sets =
        WithSetsBuilt(SupportedColorShiftKernels(), Unsanitized::SupportedColorShiftKernels(), 1, "unsanitized");
    return sets;
}

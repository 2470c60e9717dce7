// The sets the effect tests hold to the plain forms include the vector code that ships, for
// every instruction set the processor has.
#include "imaging/sets/SetsUnderTest.h"

#include "common/InstructionSets.h"

#include <gtest/gtest.h>

TEST(SetsUnderTest, TheShippedEffectLoopsRunForEveryInstructionSet)
{
    std::vector<TInstructionSet> withVbmi = VectorInstructionSets();
    withVbmi.push_back(Avx512VbmiInstructionSet());
    ExpectTheShippedLoopsRunForEachInstructionSet(EffectKernelsUnderTest(), withVbmi, "effect kernels");
    ExpectTheShippedLoopsRunForEachInstructionSet(EffectSpansUnderTest(), VectorInstructionSets(), "effect spans");
    ExpectTheShippedLoopsRunForEachInstructionSet(ColorShiftKernelsUnderTest(), VectorInstructionSets(), "colour shifts");
}

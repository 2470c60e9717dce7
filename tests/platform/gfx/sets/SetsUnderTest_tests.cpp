// The sets the blend and resampling tests hold to the plain loops include the vector code that
// ships, for every instruction set the processor has.
#include "platform/gfx/sets/SetsUnderTest.h"

#include "common/InstructionSets.h"

#include <gtest/gtest.h>

TEST(SetsUnderTest, TheShippedBlendAndResamplingLoopsRunForEveryInstructionSet)
{
    ExpectTheShippedLoopsRunForEachInstructionSet(SpanKernelsUnderTest(), VectorInstructionSets(), "blend spans");
    ExpectTheShippedLoopsRunForEachInstructionSet(ResampleKernelsUnderTest(), VectorInstructionSets(), "resampling");
}

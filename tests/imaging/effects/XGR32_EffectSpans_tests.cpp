/*
 * Runs every span routine of each instruction set and compares its output with that of the first
 * set from EffectSpansUnderTest, on identical inputs. The inputs cover every tail length and
 * offset. Each output buffer is copied before either call, so both routines start from the same
 * bytes and any pixel either leaves alone still has to match. Inputs are placed at offsets that
 * differ from the output's, so inputs and output run at different alignments.
 */
#include "imaging/effects/XGR32_EffectSpans.h"

#include "common/InstructionSets.h"
#include "common/TailBuffers.h"
#include "imaging/sets/SetsUnderTest.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

class EffectSpansOnEachInstructionSet : public testing::TestWithParam<TInstructionSet> {};

using TRow = TTailBuffer<TColor32>;

} // namespace

// Every span routine on rows of every length around the vector widths, each row starting off
// the vectors' alignment and ending, with the columns the routine reads beside its pixels, where
// its allocation ends; the output is held to the plain set's.
TEST_P(EffectSpansOnEachInstructionSet, RowsOfEveryLengthEndWhereTheirPixelsEnd)
{
    VELMORAN_RUN_ON_INSTRUCTION_SET(sets, EffectSpansUnderTest(), GetParam());
    // The reference is element 0 of the same list, and the outputs of both routines are compared.
    const TEffectSpans& plain = EffectSpansUnderTest()[0];
    std::mt19937 random(31);
    for (const TEffectSpans& set : sets)
        for (int count : TailLengths())
            for (int offset : TailOffsets()) {
                SCOPED_TRACE(testing::Message() << set.Name << ", " << count << " pixels at " << offset);
                // The four corners d columns either side of each pixel.
                for (int d : {1, 3}) {
                    const TRow a(count, offset, random, d, d), b(count, offset + 1, random, d, d);
                    // got is copied from expected before either call, so both outputs start with
                    // the same random contents.
                    TRow expected(count, offset, random), got = expected;
                    plain.FourCornerMean(a.At(), b.At(), expected.At(), count, d);
                    set.FourCornerMean(a.At(), b.At(), got.At(), count, d);
                    EXPECT_EQ(got.Values(), expected.Values()) << "four corners " << d << " apart";
                }
                {
                    const TRow up(count, offset, random, 1, 1), mid(count, offset + 2, random, 1, 1),
                        down(count, offset + 1, random, 1, 1);
                    TRow expected(count, offset, random), got = expected;
                    plain.Average3x3(up.At(), mid.At(), down.At(), expected.At(), count);
                    set.Average3x3(up.At(), mid.At(), down.At(), got.At(), count);
                    EXPECT_EQ(got.Values(), expected.Values()) << "average";
                }
                {
                    std::vector<TRow> window;
                    for (int k = 0; k < 5; ++k)
                        window.emplace_back(count, (offset + k) % 4, random, 2, 2);
                    const TColor32* rows[5];
                    for (int k = 0; k < 5; ++k)
                        rows[k] = window[size_t(k)].At();
                    TRow expected(count, offset, random), got = expected;
                    plain.Median5x5(rows, expected.At(), count);
                    set.Median5x5(rows, got.At(), count);
                    EXPECT_EQ(got.Values(), expected.Values()) << "median";
                }
                {
                    const TRow below(count, offset + 1, random);
                    TRow expected(count, offset, random), got = expected;
                    // Emboss writes into its first row in place while reading the row below.
                    plain.Emboss(expected.At(), below.At(), count);
                    set.Emboss(got.At(), below.At(), count);
                    EXPECT_EQ(got.Values(), expected.Values()) << "emboss";
                }
                {
                    using TBytes = TTailBuffer<uint8_t>;
                    const TBytes a(count, offset, random), b(count, offset + 1, random), c(count, offset + 2, random);
                    TBytes expected(count, offset, random), got = expected;
                    plain.Min3(a.At(), b.At(), c.At(), expected.At(), count);
                    set.Min3(a.At(), b.At(), c.At(), got.At(), count);
                    EXPECT_EQ(got.Values(), expected.Values()) << "least";
                    // The maxima go into the buffers that hold the minima; both are overwritten
                    // the same way, so the comparison still holds.
                    plain.Max3(a.At(), b.At(), c.At(), expected.At(), count);
                    set.Max3(a.At(), b.At(), c.At(), got.At(), count);
                    EXPECT_EQ(got.Values(), expected.Values()) << "largest";
                }
            }
}

// These sets come from VectorInstructionSets alone, without the AVX-512 VBMI set that the kernel
// tests add.
INSTANTIATE_TEST_SUITE_P(, EffectSpansOnEachInstructionSet, testing::ValuesIn(VectorInstructionSets()), InstructionSetName);

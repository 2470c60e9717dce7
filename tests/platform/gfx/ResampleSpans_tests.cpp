/*
 * Checks every resample kernel set against the first one, the scalar loops, which serve as the
 * reference. Gather copies source pixels at given indexes. Horizontal sums several taps per output
 * pixel, with indexes and weights laid out tap by tap at k * count + x. Vertical applies one set
 * of weights to the same column of several row pointers. Fixed seeds keep the random inputs the
 * same on every run. The parameterised suite repeats the comparison for each vector instruction
 * set, over every tail length and offset, with buffers ending exactly where their allocation ends.
 */
#include "platform/gfx/ResampleSpans.h"

#include "common/InstructionSets.h"
#include "common/TailBuffers.h"
#include "platform/gfx/sets/SetsUnderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using TPixels = std::vector<TColor32>;

// Normalised weights sum to ResampleWeightOne and may be negative. Convex weights are not negative
// and also sum to One. Any weights are unconstrained.
enum class TWeights { Normalised, Convex, Any };

// Tap weights as the resampler makes them: summing to One, with negative lobes for the sharper
// filters (and so channels that overshoot and clamp), or all of them positive, as linear
// filtering gives (from 0 to One - 1); or any weights at all.
std::vector<int> Weights(std::mt19937& random, int taps, TWeights kind)
{
    std::vector<int> w(static_cast<size_t>(taps));
    for (int& v : w)
        v = kind == TWeights::Convex ? int(random() % uint32_t(ResampleWeightOne / taps)) : int(random() % 12000) - 3000;
    if (kind == TWeights::Convex && taps == 2 && random() % 4 == 0)
        w[1] = random() % 2 ? 0 : ResampleWeightOne - 1;   // the ends of the range
    if (kind != TWeights::Any) {
        int rest = 0;
        for (size_t k = 1; k < w.size(); ++k)
            rest += w[k];
        // w[0] takes up the difference so the weights sum to exactly One. For Normalised, w[0] can
        // land far from One, pushing channel sums past 255 or below 0.
        w[0] = ResampleWeightOne - rest;
    }
    return w;
}

} // namespace

TEST(ResampleSpans, EverySetGivesThePlainLoopsBytes)
{
    // There must be at least two sets, so something is compared with the scalar reference. The
    // best set is the last one supported.
    ASSERT_GE(SupportedResampleKernels().size(), 2u);
    EXPECT_EQ(&BestResampleKernels(), &SupportedResampleKernels().back());
    const auto& sets = ResampleKernelsUnderTest();
    EXPECT_STREQ(sets[0].Name, "scalar");
    std::mt19937 random(5);
    TPixels source(300);
    for (TColor32& p : source)
        p = random();
    for (int taps : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13})
        for (int count : {1, 7, 16, 33, 100})
            for (TWeights kind : {TWeights::Normalised, TWeights::Convex, TWeights::Any}) {
                // Horizontal: every position its own taps, laid out tap by tap.
                std::vector<int> index(size_t(taps * count)), weight(size_t(taps * count));
                for (int x = 0; x < count; ++x) {
                    const std::vector<int> w = Weights(random, taps, kind);
                    for (int k = 0; k < taps; ++k) {
                        index[size_t(k * count + x)] = int(random() % source.size());
                        weight[size_t(k * count + x)] = w[size_t(k)];
                    }
                }
                // Vertical: one set of weights over rows of the source.
                const std::vector<int> rowWeights = Weights(random, taps, kind);
                std::vector<const TColor32*> rows;
                for (int k = 0; k < taps; ++k)
                    rows.push_back(source.data() + random() % (source.size() - size_t(count)));

                const size_t n = static_cast<size_t>(count);
                TPixels gatherExpected(n), horizontalExpected(n), verticalExpected(n);
                sets[0].Gather(source.data(), index.data(), gatherExpected.data(), count);
                sets[0].Horizontal(source.data(), index.data(), weight.data(), taps, horizontalExpected.data(), count);
                sets[0].Vertical(rows.data(), rowWeights.data(), taps, verticalExpected.data(), count);
                // A direct sanity check of the reference: output 0 is the source pixel at tap 0's
                // index.
                EXPECT_EQ(gatherExpected[0], source[size_t(index[0])]);
                for (size_t s = 1; s < sets.size(); ++s) {
                    TPixels out(n);
                    sets[s].Gather(source.data(), index.data(), out.data(), count);
                    EXPECT_EQ(out, gatherExpected) << sets[s].Name << " gather, " << count;
                    sets[s].Horizontal(source.data(), index.data(), weight.data(), taps, out.data(), count);
                    EXPECT_EQ(out, horizontalExpected) << sets[s].Name << " across, " << taps << " taps, " << count;
                    sets[s].Vertical(rows.data(), rowWeights.data(), taps, out.data(), count);
                    EXPECT_EQ(out, verticalExpected) << sets[s].Name << " down, " << taps << " taps, " << count;
                }
            }
}

TEST(ResampleSpans, ChannelsRoundHalvesUpAndClamp)
{
    // Two taps of a half each: (1 + 2) / 2 = 1.5 rounds up to 2; weights past One overshoot and
    // clamp at 255, negative sums clamp at 0.
    const TColor32 a = Color32(1, 255, 0, 10), b = Color32(2, 255, 0, 11);
    const TColor32* rows[] = {&a, &b};
    for (const TResampleKernels& set : ResampleKernelsUnderTest()) {
        TColor32 out = 0;
        const int halves[] = {ResampleWeightOne / 2, ResampleWeightOne / 2};
        set.Vertical(rows, halves, 2, &out, 1);
        EXPECT_EQ(out, Color32(2, 255, 0, 11)) << set.Name;
        const int over[] = {ResampleWeightOne * 2, -ResampleWeightOne};
        set.Vertical(rows, over, 2, &out, 1);
        EXPECT_EQ(out, Color32(0, 255, 0, 9)) << set.Name;
        const int index[] = {0, 1};
        const TColor32 pair[] = {a, b};
        // Indexes 0 and 1 into {a, b} make Horizontal sum the same two pixels with the same
        // weights as Vertical, so the result must match.
        set.Horizontal(pair, index, over, 2, &out, 1);
        EXPECT_EQ(out, Color32(0, 255, 0, 9)) << set.Name;
    }
}

// --- every instruction set, at every length -------------------------------------------------

class ResampleSpansOnEachInstructionSet : public testing::TestWithParam<TInstructionSet> {};

// Rows of every length around the vector widths, each input and output ending where its
// allocation ends and starting off the vectors' alignment; every tap count the dispatch tells
// apart, with convex weights (the two-tap shortcut) and with negative lobes.
TEST_P(ResampleSpansOnEachInstructionSet, RowsOfEveryLengthEndWhereTheirPixelsEnd)
{
    // Declares sets, used below, from the kernels under test and this test's instruction set
    // parameter.
    VELMORAN_RUN_ON_INSTRUCTION_SET(sets, ResampleKernelsUnderTest(), GetParam());
    const TResampleKernels& plain = ResampleKernelsUnderTest()[0];
    std::mt19937 random(23);
    for (const TResampleKernels& set : sets)
        for (int count : TailLengths())
            for (int offset : TailOffsets())
                for (int taps : {1, 2, 3, 4, 6, 8, 9})
                    for (TWeights kind : {TWeights::Convex, TWeights::Normalised}) {
                        SCOPED_TRACE(testing::Message() << set.Name << ", " << count << " pixels at " << offset << ", "
                                                        << taps << " taps");
                        // Indexes are drawn from 0 to count + taps - 1, so they are spread beyond
                        // the output length.
                        const int sourceSize = count + taps;
                        TTailBuffer<TColor32> source(sourceSize, offset, random);
                        // The weight buffer starts one further off than the index buffer, so the
                        // two reads are misaligned differently.
                        TTailBuffer<int> index(taps * count, offset, random), weight(taps * count, offset + 1, random);
                        for (int x = 0; x < count; ++x) {
                            const std::vector<int> w = Weights(random, taps, kind);
                            for (int k = 0; k < taps; ++k) {
                                index.At()[k * count + x] = int(random() % uint32_t(sourceSize));
                                weight.At()[k * count + x] = w[size_t(k)];
                            }
                        }
                        std::vector<TTailBuffer<TColor32>> rowPixels;
                        for (int k = 0; k < taps; ++k)
                            rowPixels.emplace_back(count, (offset + k) % 4, random);
                        std::vector<const TColor32*> rows;
                        for (TTailBuffer<TColor32>& r : rowPixels)
                            rows.push_back(r.At());
                        const std::vector<int> rowWeights = Weights(random, taps, kind);

                        TTailBuffer<TColor32> out(count, offset, random);
                        // The reference output has a spare element; only the first count pixels
                        // are compared.
                        TPixels expected(size_t(count) + 1);
                        plain.Gather(source.At(), index.At(), expected.data(), count);
                        set.Gather(source.At(), index.At(), out.At(), count);
                        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + count, out.At())) << "gather";
                        plain.Horizontal(source.At(), index.At(), weight.At(), taps, expected.data(), count);
                        set.Horizontal(source.At(), index.At(), weight.At(), taps, out.At(), count);
                        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + count, out.At())) << "across";
                        plain.Vertical(rows.data(), rowWeights.data(), taps, expected.data(), count);
                        set.Vertical(rows.data(), rowWeights.data(), taps, out.At(), count);
                        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + count, out.At())) << "down";
                    }
}

// The prefix is empty. One instance runs per vector instruction set, named by InstructionSetName.
INSTANTIATE_TEST_SUITE_P(, ResampleSpansOnEachInstructionSet, testing::ValuesIn(VectorInstructionSets()),
                         InstructionSetName);

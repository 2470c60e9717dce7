#include "platform/gfx/BlendSpans.h"

#include "platform/gfx/Blend.h"

#include "common/InstructionSets.h"
#include "common/TailBuffers.h"
#include "platform/gfx/sets/SetsUnderTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using TPixels = std::vector<TColor32>;

struct TSpanCase {
    TPixels Src, Dst;
};

// Runs one routine on a copy of the case's target, into out (kept between calls: large cases
// then cost no fresh pages).
void RunSpan(TSpanBlender blend, const TSpanCase& c, uint8_t master, TPixels& out)
{
    out.assign(c.Dst.begin(), c.Dst.end());
    blend(c.Src.data(), out.data(), int(out.size()), master);
}

TPixels RunSpan(TSpanBlender blend, const TSpanCase& c, uint8_t master)
{
    TPixels out;
    RunSpan(blend, c, master, out);
    return out;
}

constexpr std::initializer_list<TCombineMode> BothModes = {TCombineMode::cmBlend, TCombineMode::cmMerge};

// Every set under test gives the bytes of the pixel-by-pixel definition (the first set).
void ExpectEverySetAgrees(const TSpanCase& c, std::initializer_list<int> masters, const char* what,
                          std::initializer_list<TCombineMode> modes = BothModes)
{
    const auto& sets = SpanKernelsUnderTest();
    ASSERT_GE(sets.size(), 2u);
    TPixels expected, got;
    for (int master : masters)
        for (TCombineMode mode : modes) {
            auto pick = [&](const TSpanKernels& k) { return mode == TCombineMode::cmMerge ? k.Merge : k.Blend; };
            RunSpan(pick(sets[0]), c, uint8_t(master), expected);
            for (size_t s = 1; s < sets.size(); ++s) {
                RunSpan(pick(sets[s]), c, uint8_t(master), got);
                if (got.empty() || std::memcmp(got.data(), expected.data(), got.size() * sizeof(TColor32)) == 0)
                    continue;
                size_t bad = 0;
                while (bad < got.size() && got[bad] == expected[bad])
                    ++bad;
                ADD_FAILURE() << what << ": set " << sets[s].Name << ", mode " << int(mode) << ", master " << master
                              << ", pixel " << bad << " " << std::hex << c.Src[bad] << " onto " << c.Dst[bad]
                              << " gives " << got[bad] << " instead of " << expected[bad];
            }
        }
}

TSpanCase RandomCase(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    TSpanCase c;
    for (size_t i = 0; i < count; ++i) {
        c.Src.push_back(random());
        c.Dst.push_back(random());
    }
    return c;
}

} // namespace

TEST(BlendSpans, TheScalarDefinitionComesFirstAndTheWidestIsChosen)
{
    const auto sets = SupportedSpanKernels();
    ASSERT_GE(sets.size(), 2u);
    EXPECT_STREQ(sets[0].Name, "scalar");
    EXPECT_EQ(&BestSpanKernels(), &sets.back());
    EXPECT_EQ(SpanBlenderFor(TCombineMode::cmBlend), sets.back().Blend);
    EXPECT_EQ(SpanBlenderFor(TCombineMode::cmMerge), sets.back().Merge);
}

TEST(BlendSpans, EdgePixelsAtEveryLength)
{
    // Alphas and channels at and next to 0, 128 and 255, transparent white among them; lengths
    // around the vector widths and the blocks of the merge routine.
    const TColor32 edges[] = {0x00000000u, 0x00FFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0x01FF0000u, 0xFE00FF00u,
                              0x800000FFu, 0x7F808080u, 0x81010101u, 0x40FEFEFEu, 0xC07F7F80u, 0x02FFFFFFu};
    constexpr size_t n = std::size(edges);
    for (size_t length : {0u, 1u, 7u, 15u, 16u, 17u, 63u, 64u, 65u, 130u, 144u}) {
        TSpanCase c;
        for (size_t i = 0; i < length; ++i) {
            c.Src.push_back(edges[i % n]);
            c.Dst.push_back(edges[(i / n + i) % n]);
        }
        ExpectEverySetAgrees(c, {0, 1, 127, 128, 254, 255}, "edges");
    }
}

namespace {

// For each source alpha, (source, target) channel pairs, a third of them in each colour
// channel, with target alphas running through all values: every step-th pair.
TSpanCase AlphaAndChannelPairs(uint32_t step)
{
    const uint32_t pairs = 65536 / 3 + 1;
    const uint32_t perAlpha = (pairs + step - 1) / step;
    TSpanCase c;
    c.Src.resize(256 * perAlpha);
    c.Dst.resize(c.Src.size());
    TColor32* src = c.Src.data();
    TColor32* dst = c.Dst.data();
    for (uint32_t fa = 0; fa < 256; ++fa)
        for (uint32_t k = 0; k < pairs; k += step) {
            const uint32_t r = k, g = (k + pairs) & 0xFFFF, b = (k + 2 * pairs) & 0xFFFF;
            *src++ = (fa << 24) | ((r & 255) << 16) | ((g & 255) << 8) | (b & 255);
            *dst++ = ((k * 13 + fa) & 255) << 24 | ((r >> 8) << 16) | ((g >> 8) << 8) | (b >> 8);
        }
    return c;
}

} // namespace

TEST(BlendSpans, EveryAlphaPairAndEveryChannelPair)
{
    // All 8-bit inputs of cmBlend; cmMerge, whose scalar definition divides, on a sample with
    // every pair of alphas.
    ExpectEverySetAgrees(AlphaAndChannelPairs(1), {255}, "every pair", {TCombineMode::cmBlend});
    ExpectEverySetAgrees(AlphaAndChannelPairs(7), {255}, "sampled pairs", {TCombineMode::cmMerge});
}

TEST(BlendSpans, MergeHalvesGoToTheEvenNeighbourInEverySet)
{
    // By hand: C = (Fc Fa 255 + Bc Ba (255 - Fa)) / (Fa 255 + Ba (255 - Fa)), alpha = that
    // divisor / 255, both rounded, the channels' halves to the even neighbour.
    const struct {
        const char* Name;
        TColor32 F, B, Expected;
    } cases[] = {
        // Fa = Ba = 2: divisor 510 + 506 = 1016 (alpha 3.98: 4); red 254 x 506 / 1016 = 126.5.
        {"126.5 gives 126", 0x02000000u, 0x02FE0000u, 0x047E0000u},
        // Red as above; green 254 x 510 / 1016 = 127.5 and blue (510 + 255 x 506) / 1016 = 127.5.
        {"126.5, 127.5 and 127.5", 0x0200FE01u, 0x02FE00FFu, 0x047E8080u},
        // Fa = Ba = 128: divisor 32640 + 16256 = 48896 (alpha 191.75: 192); red and blue
        // 191 x 16256 / 48896 = 63.5, green (32640 + 192 x 16256) / 48896 = 64.5.
        {"63.5, 64.5 and 63.5", 0x80000100u, 0x80BFC0BFu, 0xC0404040u},
    };
    const auto& sets = SpanKernelsUnderTest();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MergeReg(c.F, c.B), c.Expected) << std::hex << MergeReg(c.F, c.B);
        // Each set at every place of a span of 70 pixels: in and after the vector blocks.
        for (const TSpanKernels& set : sets)
            for (int at : {0, 5, 31, 63, 64, 69}) {
                TPixels src(70, 0x80123456u), dst(70, 0x80654321u);
                src[size_t(at)] = c.F;
                dst[size_t(at)] = c.B;
                set.Merge(src.data(), dst.data(), int(dst.size()), 255);
                EXPECT_EQ(dst[size_t(at)], c.Expected) << set.Name << " at " << at << " gives " << std::hex << dst[size_t(at)];
            }
    }
}

TEST(BlendSpans, EverySetAgreesOnTheMergesHalves)
{
    // cmMerge channels that are exact halves (n / d with 2n = d modulo 2d), where a float
    // estimate may land on either side; collected from a spread of alpha pairs.
    TSpanCase c;
    for (uint32_t fa = 1; fa < 255; fa += 17)
        for (uint32_t ba = 1; ba < 256; ba += 15) {
            const uint64_t bw = ba * (255 - fa);
            const uint64_t d = fa * 255 + bw;
            for (uint32_t fc = 0; fc < 256; ++fc)
                for (uint32_t bc = 0; bc < 256; ++bc) {
                    const uint64_t n = uint64_t(fc) * fa * 255 + bc * bw;
                    if ((2 * n) % (2 * d) != d)
                        continue;
                    c.Src.push_back(Color32(uint8_t(fc), uint8_t(255 - fc), uint8_t(fc), uint8_t(fa)));
                    c.Dst.push_back(Color32(uint8_t(bc), uint8_t(255 - bc), uint8_t(bc ^ 1), uint8_t(ba)));
                }
        }
    ASSERT_GT(c.Src.size(), 1000u) << c.Src.size();
    ExpectEverySetAgrees(c, {255}, "halves");
}

TEST(BlendSpans, RandomPixelsWithEveryMasterAlpha)
{
    const TSpanCase c = RandomCase(5000, 1234);
    for (int master = 0; master < 256; master += 17)
        ExpectEverySetAgrees(c, {master}, "random");
    ExpectEverySetAgrees(c, {1, 128, 254}, "random");
}

TEST(BlendSpans, RunsOfEveryKind)
{
    // The vector routines go by runs of pixels and take shortcuts where a whole run allows one:
    // runs of fully transparent sources, of sources that are all transparent or opaque, of
    // opaque targets, and mixed runs, each followed by a partial run at the span's end.
    std::mt19937 random(7);
    auto alpha = [&](int kind) -> uint32_t {
        switch (kind) {
        case 0: return 0;
        case 1: return random() % 2 ? 255 : 0;
        case 2: return 255;
        default: return random() & 255;
        }
    };
    for (int sourceKind = 0; sourceKind < 4; ++sourceKind)
        for (int targetKind = 0; targetKind < 4; ++targetKind) {
            TSpanCase c;
            for (int i = 0; i < 64 * 5 + 37; ++i) {
                const int sk = i % 128 < 64 ? sourceKind : 3;   // every other run mixed
                c.Src.push_back(SetAlpha(random(), uint8_t(alpha(sk))));
                c.Dst.push_back(SetAlpha(random(), uint8_t(alpha(targetKind))));
            }
            ExpectEverySetAgrees(c, {255, 254, 128, 1}, "runs");
        }
}

TEST(BlendSpans, SourceAndTargetMayBeTheSamePixels)
{
    const TSpanCase c = RandomCase(200, 99);
    for (const TSpanKernels& set : SpanKernelsUnderTest())
        for (TSpanBlender blend : {set.Blend, set.Merge}) {
            TPixels expected = c.Dst;
            const TPixels copy = c.Dst;
            blend(copy.data(), expected.data(), int(expected.size()), 200);
            TPixels same = c.Dst;
            blend(same.data(), same.data(), int(same.size()), 200);
            EXPECT_EQ(same, expected) << set.Name;
        }
}

// All 2^32 cmMerge inputs; minutes in an optimised build, so run by hand:
// platform_gfx_tests --gtest_also_run_disabled_tests --gtest_filter=*Exhaustive*
TEST(BlendSpans, DISABLED_ExhaustiveMerge)
{
    TSpanCase c;
    c.Src.resize(65536);
    c.Dst.resize(65536);
    for (uint32_t fa = 0; fa < 256; ++fa)
        for (uint32_t ba = 0; ba < 256; ++ba) {
            for (uint32_t k = 0; k < 65536; ++k) {
                const uint32_t fc = k & 255, bc = k >> 8;
                c.Src[k] = (fa << 24) | (fc << 16) | ((255 - fc) << 8) | (fc ^ bc);
                c.Dst[k] = (ba << 24) | (bc << 16) | ((255 - bc) << 8) | bc;
            }
            const auto& sets = SpanKernelsUnderTest();
            const TPixels expected = RunSpan(sets[0].Merge, c, 255);
            for (size_t s = 1; s < sets.size(); ++s)
                ASSERT_EQ(RunSpan(sets[s].Merge, c, 255), expected) << sets[s].Name << " fa " << fa << " ba " << ba;
        }
}

// --- every instruction set, at every length -------------------------------------------------

class BlendSpansOnEachInstructionSet : public testing::TestWithParam<TInstructionSet> {};

// Spans of every length around the vector widths and the 64-pixel blocks, starting off the
// vectors' alignment and ending where their allocation ends, apart and in place; the sources'
// alphas in runs of 0, of 255 and of anything, as the blocks' shortcuts look for them.
TEST_P(BlendSpansOnEachInstructionSet, SpansOfEveryLengthEndWhereTheirPixelsEnd)
{
    VELMORAN_RUN_ON_INSTRUCTION_SET(sets, SpanKernelsUnderTest(), GetParam());
    const TSpanKernels& plain = SpanKernelsUnderTest()[0];
    std::mt19937 random(17);
    for (const TSpanKernels& set : sets)
        for (int count : TailLengths())
            for (int offset : TailOffsets())
                for (int master : {255, 200, 1})
                    for (bool merge : {false, true}) {
                        SCOPED_TRACE(testing::Message() << set.Name << (merge ? " merge" : " blend") << ", " << count
                                                        << " pixels at " << offset << ", master " << master);
                        TTailBuffer<TColor32> src(count, offset, random), dst(count, offset + 2, random);
                        for (int i = 0; i < count; ++i) {
                            const int run = (i / 64 + offset) % 3;
                            src.At()[i] = SetAlpha(src.At()[i], run == 0 ? 0 : run == 1 ? 255 : AlphaComponent(src.At()[i]));
                        }
                        const TSpanBlender blend = merge ? set.Merge : set.Blend;
                        const TSpanBlender reference = merge ? plain.Merge : plain.Blend;
                        TPixels expected = dst.Values();
                        reference(src.At(), expected.data(), count, uint8_t(master));
                        TTailBuffer<TColor32> apart = dst;
                        blend(src.At(), apart.At(), count, uint8_t(master));
                        EXPECT_EQ(apart.Values(), expected);
                        TPixels sameExpected = src.Values();
                        reference(sameExpected.data(), sameExpected.data(), count, uint8_t(master));
                        blend(src.At(), src.At(), count, uint8_t(master));
                        EXPECT_EQ(src.Values(), sameExpected);
                    }
}

INSTANTIATE_TEST_SUITE_P(, BlendSpansOnEachInstructionSet, testing::ValuesIn(VectorInstructionSets()), InstructionSetName);

/*
 * Checks each instruction set's effect row loops against the ScalarPath definitions: table
 * lookups, plane splitting, single convolution and Kuwahara rows, and whole convolution and
 * Kuwahara operations. ExpectEveryRowLoop runs the five checks in a fixed order from one seeded
 * generator, so every run sees the same data. Each row check builds its input planes with the
 * set's own plane routines, then compares one output row with the matching row of the plain
 * result. The parameterized test runs this for each instruction set. A second test runs it on the
 * portable forms of the AVX-512 routines.
 */
#include "imaging/effects/XGR32_EffectKernels.h"

#include "common/InstructionSets.h"
#include "common/PixelChecks.h"
#include "common/TailBuffers.h"
#include "imaging/effects/XGR32_PixelPaths.h"
#include "imaging/sets/SetsUnderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

// The row loops of the table, convolution and Kuwahara operations on rows of every width around
// the vector widths: each input and output starts off the vectors' alignment and ends where its
// allocation ends, the planes of a row lie exactly Stride lanes apart (the width, or a few lanes
// more), and every result is held to the plain definitions.

namespace {

using TPixels = std::vector<TColor32>;

// Channel 0 is bits 16 to 23, channel 1 bits 8 to 15 and channel 2 bits 0 to 7. For example,
// 0x00123456 gives 0x12, 0x34 and 0x56.
int Channel(TColor32 c, int channel) { return int((c >> (16 - 8 * channel)) & 0xFF); }

// Rows of random pixels, one allocation each.
std::vector<TTailBuffer<TColor32>> PixelRows(int rows, int width, int offset, std::mt19937& random)
{
    std::vector<TTailBuffer<TColor32>> out;
    // Each row's offset moves on by one and wraps at 4, so rows of one window start at different
    // misalignments; offset 2 gives 2, 3, 0, 1.
    for (int y = 0; y < rows; ++y)
        out.emplace_back(width, (offset + y) % 4, random);
    return out;
}

// The rows as one picture, for the plain definitions.
void PictureOf(std::vector<TTailBuffer<TColor32>>& rows, int width, TBitmap32& b)
{
    // The picture is exactly width pixels wide and one scanline per row, so the row buffers' extra
    // lanes never reach it.
    b.SetSize(width, int(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        std::copy_n(rows[y].At(), width, b.ScanLine(int(y)));
}

// Copies Width() pixels so the result compares directly with a buffer's Values().
TPixels RowOf(const TBitmap32& b, int y) { return {b.ScanLine(y), b.ScanLine(y) + b.Width()}; }

// The expected pixel keeps its top byte and passes each of the three lower channels through the
// random table.
void ExpectLookupSpans(const TEffectKernels& set, std::mt19937& random)
{
    TLookupTable table;
    for (uint8_t& v : table)
        v = uint8_t(random());
    for (int count : TailLengths())
        for (int offset : TailOffsets()) {
            // The destination sits one offset further than the source, so the two run at different
            // alignments.
            TTailBuffer<TColor32> src(count, offset, random), dst(count, offset + 1, random);
            TPixels expected = src.Values();
            for (TColor32& c : expected)
                c = (c & 0xFF000000u) | uint32_t(table[size_t(Channel(c, 0))]) << 16 |
                    uint32_t(table[size_t(Channel(c, 1))]) << 8 | table[size_t(Channel(c, 2))];
            set.LookupSpan(src.At(), dst.At(), count, table.data());
            EXPECT_EQ(dst.Values(), expected) << set.Name << " table, " << count << " pixels at " << offset;
            // The in-place pass overwrites src, so it must come after the out-of-place check that
            // still reads src as input.
            set.LookupSpan(src.At(), src.At(), count, table.data());
            EXPECT_EQ(src.Values(), expected) << set.Name << " table in place, " << count << " pixels at " << offset;
        }
}

// Each plane of the row's channel c at lane x: Value(c, x).
template <class Lane, class TValue>
void ExpectPlanes(const TTailBuffer<Lane>& planes, int planeCount, int width, int stride, TValue value, const char* what)
{
    // Plane p occupies lanes p * stride to p * stride + width - 1; with stride 10, plane 2 lane 3
    // is index 23. The lanes between width and stride are not checked.
    const std::vector<Lane> got = planes.Values();
    for (int p = 0; p < planeCount; ++p)
        for (int x = 0; x < width; ++x)
            if (got[size_t(p * stride + x)] != Lane(value(p, x))) {
                ADD_FAILURE() << what << ", width " << width << ", stride " << stride << ": plane " << p << " lane " << x
                              << " is " << int64_t(got[size_t(p * stride + x)]) << " instead of " << int64_t(value(p, x));
                // Stops at the first wrong lane, so one broken routine gives one failure rather
                // than a whole row of them.
                return;
            }
}

void ExpectPlaneRoutines(const TEffectKernels& set, std::mt19937& random)
{
    for (int width : TailLengths())
        for (int pad : {0, 3}) {
            // The empty row is skipped, so width is at least 1 and every plane holds at least one
            // lane.
            if (width == 0)
                continue; // no operation makes planes of an empty row
            // A pad of 3 puts the planes further apart than the width, so a routine that uses
            // width as the distance writes the wrong lanes.
            const int stride = width + pad;
            TTailBuffer<TColor32> src(width, pad, random);
            const TColor32* px = src.At();
            TTailBuffer<uint16_t> planes16(3 * stride, pad, random);
            set.Planes16(px, planes16.At(), width, stride);
            ExpectPlanes(planes16, 3, width, stride, [&](int c, int x) { return Channel(px[x], c); }, set.Name);
            TTailBuffer<int32_t> planes32(3 * stride, pad, random);
            set.Planes32(px, planes32.At(), width, stride);
            ExpectPlanes(planes32, 3, width, stride, [&](int c, int x) { return Channel(px[x], c); }, set.Name);
            // Six planes: the three channel values, then their squares in the same channel order.
            TTailBuffer<int32_t> kuwahara(6 * stride, pad, random);
            set.KuwaharaPlanes(px, kuwahara.At(), width, stride);
            ExpectPlanes(kuwahara, 6, width, stride, [&](int p, int x) {
                const int v = Channel(px[x], p % 3);
                return p < 3 ? v : v * v; // the values, then their squares
            }, set.Name);
            // Pairs may be null for a set, and then only the other three routines are checked.
            if (set.Pairs) {
                TTailBuffer<uint32_t> pairs(3 * stride, pad, random);
                set.Pairs(px, pairs.At(), width, stride);
                ExpectPlanes(pairs, 3, width, stride, [&](int c, int x) {
                    // The low 16 bits hold the channel at x and the high 16 bits the channel at x
                    // + 1. The last lane has no neighbour, so its high half is 0; with width 4,
                    // lane 3 holds only pixel 3.
                    return uint32_t(Channel(px[x], c)) | (x + 1 < width ? uint32_t(Channel(px[x + 1], c)) << 16 : 0u);
                }, set.Name);
            }
        }
}

// Weights within +-span: 2 makes every sum fit 16-bit lanes, 3000 needs 32-bit lanes with 16-bit
// weights (the pairs' multiply-adds), 40000 32-bit lanes with larger weights, 2000000 64 bits.
constexpr int32_t Spans16 = 2, SpansPairs = 3000, Spans32 = 40000, Spans64 = 2000000;

TKernelRecord RandomKernel(int size, int32_t span, int32_t divisor, std::mt19937& random)
{
    // Weights are uniform in [-span, span], and the divisor goes in its own slot at
    // KernelDivisorIndex.
    TKernelRecord k{};
    std::uniform_int_distribution<int32_t> weight(-span, span);
    for (int i = 0; i < size * size; ++i)
        k[size_t(i)] = weight(random);
    // The centre weight is forced to span, so the kernel is never all zero; for size 5 this is
    // index 12.
    k[size_t((size / 2) * size + size / 2)] = span; // not all zero
    k[KernelDivisorIndex] = divisor;
    return k;
}

// One output row of every size, lane width and division, from planes the test makes by their
// definition, against the middle row of the plain convolution of the window's rows.
void ExpectConvolutionRows(const TEffectKernels& set, std::mt19937& random)
{
    // Counts rows by the plan's Wide flag, so the closing checks fail unless both row variants ran
    // at least once.
    int wideRows = 0, narrowRows = 0;
    for (int size : {3, 5, 7})
        for (int width : TailLengths()) {
            // A row narrower than the kernel is skipped, so at least one output pixel remains
            // after dropping size / 2 columns on each side.
            if (width < size)
                continue;
            for (int32_t span : {Spans16, SpansPairs, Spans32})
                for (int32_t divisor : {1, 3, 255, -7, 99999989}) {
                    const TKernelRecord kernel = RandomKernel(size, span, divisor, random);
                    const TConvolutionPlan plan = PlanConvolution(kernel, size);
                    const bool sixteen = span == Spans16;
                    // SpansPairs uses the pair planes only when the set has Pairs; otherwise it
                    // falls to the 32-bit planes.
                    const bool pairs = span == SpansPairs && set.Pairs;
                    // The span must select the lane width, so each span exercises the routine
                    // family it is meant for; ASSERT ends this check at the first mismatch.
                    ASSERT_EQ(plan.LaneBits, sixteen ? 16 : 32);
                    ASSERT_EQ(plan.WeightsFit16, span != Spans32);
                    // width % 3 varies the pad between 0 and 2 across widths.
                    const int pad = width % 3;
                    const int stride = width + pad;
                    auto rows = PixelRows(size, width, pad, random);
                    std::vector<TTailBuffer<uint16_t>> planes16;
                    std::vector<TTailBuffer<int32_t>> planes32;
                    std::vector<TTailBuffer<uint32_t>> pairPlanes;
                    std::vector<const void*> window;
                    for (auto& row : rows) {
                        if (sixteen) {
                            planes16.emplace_back(3 * stride, pad, random);
                            set.Planes16(row.At(), planes16.back().At(), width, stride);
                            window.push_back(planes16.back().At());
                        } else if (pairs) {
                            pairPlanes.emplace_back(3 * stride, pad, random);
                            set.Pairs(row.At(), pairPlanes.back().At(), width, stride);
                            window.push_back(pairPlanes.back().At());
                        } else {
                            planes32.emplace_back(3 * stride, pad, random);
                            set.Planes32(row.At(), planes32.back().At(), width, stride);
                            window.push_back(planes32.back().At());
                        }
                    }
                    TBitmap32 picture;
                    PictureOf(rows, width, picture);
                    // out starts as the middle row before the scalar pass, so the full-row
                    // comparison also covers any pixels the row routine leaves as they were.
                    TTailBuffer<TColor32> out(width, pad + 1, random);
                    std::copy_n(picture.ScanLine(size / 2), width, out.At());
                    // ApplyConvolution changes the picture in place, so the middle row must be
                    // copied first.
                    ScalarPath::ApplyConvolution(picture, kernel, size);

                    std::vector<int32_t> weights(plan.Weights.begin(), plan.Weights.begin() + size * size);
                    const TConvolutionKernels& kernels = sixteen ? set.Convolve16 : pairs ? set.ConvolvePairs : set.Convolve32;
                    // Row is indexed by the kernel radius less one (size 3, 5, 7 give 0, 1, 2) and
                    // by the plan's Wide flag. The count is the width without both margins; width
                    // 10 with size 5 gives 6.
                    kernels.Row[size / 2 - 1][plan.Wide ? 1 : 0](
                        {window.data(), out.At(), width - 2 * (size / 2), stride, weights.data(), int32_t(plan.Limit),
                         plan.Multiplier, plan.Shift});
                    ++(plan.Wide ? wideRows : narrowRows);
                    EXPECT_EQ(out.Values(), RowOf(picture, size / 2))
                        << set.Name << (pairs ? " pairs" : "") << ", " << size << " x " << size << ", " << plan.LaneBits
                        << "-bit lanes, divisor " << divisor << ", width " << width << ", stride " << stride;
                }
        }
    EXPECT_GT(wideRows, 0);
    EXPECT_GT(narrowRows, 0);
}

void ExpectKuwaharaRows(const TEffectKernels& set, std::mt19937& random)
{
    for (int width : TailLengths()) {
        // The 5 x 5 window needs at least five columns to leave an output pixel; the routine gets
        // width - 4 of them.
        if (width < 5)
            continue;
        for (int pad : {0, 3}) {
            const int stride = width + pad;
            auto rows = PixelRows(5, width, pad, random);
            std::vector<TTailBuffer<int32_t>> planes;
            std::vector<const int32_t*> window;
            for (auto& row : rows) {
                planes.emplace_back(6 * stride, pad, random);
                set.KuwaharaPlanes(row.At(), planes.back().At(), width, stride);
                window.push_back(planes.back().At());
            }
            TBitmap32 picture;
            PictureOf(rows, width, picture);
            TTailBuffer<TColor32> out(width, pad + 1, random);
            std::copy_n(picture.ScanLine(2), width, out.At());
            // The row routine gets a scratch area of nine planes of stride lanes each.
            TTailBuffer<int32_t> scratch(9 * stride, pad, random);
            ScalarPath::KuwaharaFilter(picture);
            set.KuwaharaRow({window.data(), out.At(), scratch.At(), width - 4, stride});
            EXPECT_EQ(out.Values(), RowOf(picture, 2)) << set.Name << " Kuwahara, width " << width << ", stride " << stride;
        }
    }
}

// The whole operations on small pictures of odd sizes, through the library's own row windows.
void ExpectWholeOperations(const TEffectKernels& set, std::mt19937& random)
{
    // The sizes include pictures smaller than every kernel and the 5 x 5 window, such as 1 x 1, so
    // border handling is checked too.
    for (int width : {1, 2, 3, 5, 7, 8, 15, 17, 33, 65})
        for (int height : {1, 3, 5, 8, 17}) {
            TBitmap32 source(width, height);
            for (int i = 0; i < width * height; ++i)
                source.Bits()[i] = TColor32(random());
            for (int size : {3, 5, 7})
                for (int32_t span : {Spans16, SpansPairs, Spans32, Spans64}) {
                    const TKernelRecord kernel = RandomKernel(size, span, 255, random);
                    TBitmap32 expected, got;
                    expected.Assign(source);
                    got.Assign(source);
                    ScalarPath::ApplyConvolution(expected, kernel, size);
                    ConvolveWith(set, got, kernel, size);
                    EXPECT_TRUE(SamePixels(got, expected))
                        << set.Name << ", " << size << " x " << size << " kernel of weights up to " << span << " on "
                        << width << " x " << height;
                }
            TBitmap32 expected, got;
            expected.Assign(source);
            got.Assign(source);
            ScalarPath::KuwaharaFilter(expected);
            KuwaharaWith(set, got);
            EXPECT_TRUE(SamePixels(got, expected))
                << set.Name << " Kuwahara on " << width << " x " << height;
        }
}

void ExpectEveryRowLoop(const TEffectKernels& set)
{
    // The five checks share this generator, so changing their order or adding a draw changes every
    // later input.
    std::mt19937 random(41);
    ExpectLookupSpans(set, random);
    ExpectPlaneRoutines(set, random);
    ExpectConvolutionRows(set, random);
    ExpectKuwaharaRows(set, random);
    ExpectWholeOperations(set, random);
}

class EffectKernelsOnEachInstructionSet : public testing::TestWithParam<TInstructionSet> {};

std::vector<TInstructionSet> EffectKernelInstructionSets()
{
    std::vector<TInstructionSet> sets = VectorInstructionSets();
    // The effect kernels add the AVX-512 VBMI set to the vector sets they are tested on.
    sets.push_back(Avx512VbmiInstructionSet());
    return sets;
}

} // namespace

TEST_P(EffectKernelsOnEachInstructionSet, RowLoopsOfEveryWidthEndWhereTheirPixelsEnd)
{
    VELMORAN_RUN_ON_INSTRUCTION_SET(sets, EffectKernelsUnderTest(), GetParam());
    for (const TEffectKernels& set : sets)
        ExpectEveryRowLoop(set);
}

INSTANTIATE_TEST_SUITE_P(, EffectKernelsOnEachInstructionSet, testing::ValuesIn(EffectKernelInstructionSets()),
                         InstructionSetName);

// The hand-written AVX-512 routines run here on every processor, on portable forms of their
// intrinsics: the byte-permute table lookup, the pair planes and the convolution by pairs.
TEST(EffectKernels, HandWrittenAvx512RoutinesOnPortableIntrinsicsGiveThePlainBytes)
{
    const TEffectKernels& portable = PortableAvx512EffectKernels();
    ASSERT_NE(portable.Pairs, nullptr);
    // The portable lookup must differ from the first supported set's routine, so this test
    // exercises its own code.
    ASSERT_NE(portable.LookupSpan, SupportedEffectKernels()[0].LookupSpan);
    ExpectEveryRowLoop(portable);
}

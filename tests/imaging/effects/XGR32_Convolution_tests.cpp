/*
 * Tests the convolution effect, its preset table, the Kuwahara filter and the matrix effect file.
 * Presets are stored on a 7 x 7 grid indexed 7r + c, with the divisor at KernelDivisorIndex.
 * KernelFromMatrix must turn that grid into the smallest centred record that holds every non-zero
 * weight. ApplyConvolution is checked for truncation toward zero, clamping to 0..255, 64-bit sums,
 * untouched borders and alpha, and the offset each weight reads. Every kernel set from
 * EffectKernelsUnderTest is compared byte for byte with ScalarPath, on one band and on five. The
 * file tests cover golden bytes, round trips, and errors that name the file.
 */
#include "imaging/effects/XGR32_Convolution.h"

#include "imaging/effects/XGR32_PixelPaths.h"
#include "imaging/sets/SetsUnderTest.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/DrawThreads.h"

#include "common/PixelChecks.h"
#include "common/TestBytes.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies width x height pixels in storage order; the product is formed in size_t, not int.
std::vector<TColor32> PixelsOf(const TBitmap32& b) { return {b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height())}; }

// Resizes first and then fills every pixel, alpha included, with raw generator output, so a given
// seed always gives the same picture.
void FillRandom(TBitmap32& b, int width, int height, std::mt19937& random)
{
    b.SetSize(width, height);
    for (int i = 0; i < width * height; ++i)
        b.Bits()[i] = TColor32(random());
}

void CopyInto(TBitmap32& dest, const TBitmap32& source) { dest.Assign(source); }

// The sizes the fast paths must agree with their twins on: a single pixel, thin and odd ones,
// the phone screen, one longer than a vector row.
const std::vector<std::pair<int, int>> OddSizes = {{1, 1}, {2, 7}, {5, 5}, {208, 320}, {1021, 3}, {7, 7}, {9, 64}, {3, 1021}};

// Runs `body` once on one band and once on as many bands as there are threads.
template <class Body>
void OnOneAndManyBands(Body body)
{
    // The threshold and thread count are saved and restored afterwards so later tests start from
    // the same settings. A failing ASSERT inside body returns only from the lambda, so the restore
    // still runs.
    const int64_t from = DrawThreadsFrom();
    const int threads = DrawThreads();
    SetDrawThreadsFrom(int64_t(1) << 40);
    body("one band");
    SetDrawThreadsFrom(1);
    SetDrawThreads(5); // an odd count, so the bands are of different heights
    body("five bands");
    SetDrawThreads(threads);
    SetDrawThreadsFrom(from);
}

// The record is laid out with a row stride of size, not 7, so the centre is element 4 for size 3
// and element 24 for size 7. Every other weight stays zero.
TKernelRecord CentreKernel(int size, int32_t weight, int32_t divisor)
{
    TKernelRecord k{};
    k[size_t((size / 2) * size + size / 2)] = weight;
    k[KernelDivisorIndex] = divisor;
    return k;
}

} // namespace

// --- presets -------------------------------------------------------------------------------

TEST(XGR32_Convolution, PresetNamesAreTheSystemsOwn)
{
    // The names are listed in preset index order, so the size check also proves that none is
    // missing or extra.
    const char* names[] = {"No Filtering", "Emboss Color", "Emboss Light", "Emboss Medium", "Emboss Dark",
                           "Edge Enhance", "Blur Bartlett", "Blur Gaussian", "Average", "Blur", "Blur Softly",
                           "Blur More", "Prewitt", "Trace contour", "Sharpen", "Sharpen more", "Sharpen less",
                           "Unsharp mask", "Edges Strong", "Edges Weak", "Etch", "Laplacian horz./vert.",
                           "Laplacian omnidir.", "Sharpen directional", "Sobel pass", "Glow", "Waggle", "Pattern"};
    ASSERT_EQ(std::size(names), size_t(MatrixPresetCount));
    for (int i = 0; i < MatrixPresetCount; ++i)
        EXPECT_STREQ(MatrixPresetNames[size_t(i)], names[i]) << i;
}

TEST(XGR32_Convolution, PresetsHoldTheirBlocksCentredInTheMatrix)
{
    struct TCase {
        int Index, Size, Divisor;
        std::vector<std::pair<int, int>> Cells; // 7r + c, weight: every non-zero weight
    };
    // Cells use the 7 x 7 grid, so a 3 x 3 preset fills rows and columns 2 to 4, that is cells
    // 16-18, 23-25 and 30-32. Sobel pass (24), for example, has 1 2 1 on its top row and -1 -2 -1
    // on its bottom row.
    const TCase cases[] = {
        {0, 3, 1, {{24, 1}}},
        {2, 3, 1, {{17, -1}, {31, 1}}},
        {5, 3, 4, {{16, -1}, {17, -2}, {18, -1}, {23, -2}, {24, 16}, {25, -2}, {30, -1}, {31, -2}, {32, -1}}},
        {13, 3, 1, {{16, -6}, {17, -2}, {18, -6}, {23, -1}, {24, 32}, {25, -1}, {30, -6}, {31, -2}, {32, -6}}},
        {20, 3, 1, {{16, -6}, {17, 2}, {18, -6}, {23, -1}, {24, 32}, {25, -1}, {30, -6}, {31, -2}, {32, -6}}},
        {24, 3, 1, {{16, 1}, {17, 2}, {18, 1}, {30, -1}, {31, -2}, {32, -1}}},
        {25, 5, 8, {{8, 1},  {9, 2},  {10, 2}, {11, 2}, {12, 1}, {15, 2}, {19, 2}, {22, 2}, {24, -20}, {26, 2},
                    {29, 2}, {33, 2}, {36, 1}, {37, 2}, {38, 2}, {39, 2}, {40, 1}}},
        {26, 7, 3, {{1, 1}, {13, 1}, {44, 1}}},
    };
    // Each case lists every non-zero weight, so comparing whole records also proves that all other
    // cells are zero.
    for (const TCase& c : cases) {
        SCOPED_TRACE(MatrixPresetNames[size_t(c.Index)]);
        TKernelRecord expected{};
        for (const auto& [cell, weight] : c.Cells)
            expected[size_t(cell)] = weight;
        expected[KernelDivisorIndex] = c.Divisor;
        EXPECT_EQ(MatrixPresets[size_t(c.Index)], expected);
        EXPECT_EQ(MatrixPreset(c.Index).Size, c.Size);
    }
    // The large ones by their corners, centres and sums.
    EXPECT_EQ(MatrixPresets[6][0], 1);
    EXPECT_EQ(MatrixPresets[6][24], 16);
    EXPECT_EQ(MatrixPresets[7][24], 67);
    EXPECT_EQ(MatrixPresets[7][48], 1);
    EXPECT_EQ(MatrixPresets[7][KernelDivisorIndex], 999);
    EXPECT_EQ(MatrixPresets[27][24], 168);
    EXPECT_EQ(MatrixPreset(27).Size, 5);
    EXPECT_EQ(MatrixPreset(11).Size, 5);
    // Adds up the 49 grid weights only. Preset 7's sum of 999 equals its divisor, so a flat colour
    // passes through it unchanged; the zero sums of presets 18 and 27 turn a flat colour into 0.
    const auto sum = [](int index) {
        int s = 0;
        for (int i = 0; i < 49; ++i)
            s += MatrixPresets[size_t(index)][size_t(i)];
        return s;
    };
    EXPECT_EQ(sum(6), 256);
    EXPECT_EQ(sum(7), 999);
    EXPECT_EQ(sum(10), 32);
    EXPECT_EQ(sum(13), 2);
    EXPECT_EQ(sum(18), 0);
    EXPECT_EQ(sum(27), 0);
    EXPECT_EQ(sum(11), 64);
}

TEST(XGR32_Convolution, KernelFromMatrixPicksTheSizeByTheRings)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<int, int>> Cells; // 7r + c, weight
        int Size;
        std::vector<std::pair<int, int>> Record; // element, weight
    };
    // Rows and columns 2 to 4 make size 3, 1 to 5 make size 5, and anything else makes 7. The
    // element is then (r - o) x size + (c - o) with o = (7 - size) / 2. Cell 24 (row 3, column 3)
    // at size 5 gives 2 x 5 + 2 = 12, and cell 40 gives 4 x 5 + 4 = 24.
    const TCase cases[] = {
        {"nothing at all is 3 x 3", {}, 3, {}},
        {"the centre block is 3 x 3", {{16, 5}, {32, -7}}, 3, {{0, 5}, {8, -7}}},
        {"one weight of the second ring is 5 x 5", {{8, 9}, {24, 1}}, 5, {{0, 9}, {12, 1}}},
        {"the second ring's far corner", {{40, 2}}, 5, {{24, 2}}},
        {"one weight of the outer ring is 7 x 7", {{3, 4}}, 7, {{3, 4}}},
        {"the outer ring's last cell", {{48, -1}, {24, 3}}, 7, {{48, -1}, {24, 3}}},
        {"column 6 of row 3", {{27, 1}}, 7, {{27, 1}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMatrixWeights weights{};
        for (const auto& [cell, weight] : c.Cells)
            weights[size_t(cell)] = weight;
        // The divisor 17 must land in the divisor slot whatever size is picked.
        const TSizedKernel sized = KernelFromMatrix(weights, 17);
        EXPECT_EQ(sized.Size, c.Size);
        TKernelRecord expected{};
        for (const auto& [element, weight] : c.Record)
            expected[size_t(element)] = weight;
        expected[KernelDivisorIndex] = 17;
        EXPECT_EQ(sized.Kernel, expected);
    }
}

// --- the convolution -----------------------------------------------------------------------

TEST(XGR32_Convolution, SumsAreTruncatedTowardZeroAndClamped)
{
    // A 3 x 3 picture whose centre has red r, green 1 and blue 255, through a kernel with only a
    // centre weight: each channel's sum is weight x channel.
    struct TCase {
        const char* Name;
        int Red;
        int32_t Weight, Divisor;
        int Red2, Green2, Blue2;
    };
    // Each row traces all three channels. With red 7, weight 1 and divisor 2: red 7 / 2 gives 3,
    // green 1 / 2 gives 0 and blue 255 / 2 gives 127. With 2^30 over 2^22 the factor is 256, so
    // green 1 becomes 256 and is clamped to 255.
    const TCase cases[] = {
        {"-5 / 2 is -2, clamped to 0", 5, -1, 2, 0, 0, 0},
        {"600 / 2 is 300, clamped to 255", 200, 3, 2, 255, 1, 255},
        {"7 / 2 truncates to 3", 7, 1, 2, 3, 0, 127},
        {"negative divisor: -7 / -2 truncates to 3", 7, -1, -2, 3, 0, 127},
        {"divisor 0 acts as 1", 100, 1, 0, 100, 1, 255},
        {"divisor 0 with a negative weight", 100, -1, 0, 0, 0, 0},
        {"255 x (2^31 - 1) does not overflow", 255, INT32_MAX, INT32_MAX, 255, 1, 255},
        {"255 x -2^31 over -2^31", 255, INT32_MIN, INT32_MIN, 255, 1, 255},
        {"255 x 2^30 / 2^22 is 65280, clamped", 255, 1 << 30, 1 << 22, 255, 255, 255},
        {"sum just below a multiple", 99, 1, 100, 0, 0, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap32 b;
        // A 3 x 3 picture has the centre as its only inner pixel. The eight pixels within half a
        // kernel of an edge must come back as they were, and the centre must keep alpha 0x3C.
        b.SetSize(3, 3, 0x80101010u);
        b.SetPixel(1, 1, Color32(uint8_t(c.Red), 1, 255, 0x3C));
        ApplyConvolution(b, CentreKernel(3, c.Weight, c.Divisor), 3);
        EXPECT_EQ(b.Pixel(1, 1), Color32(uint8_t(c.Red2), uint8_t(c.Green2), uint8_t(c.Blue2), 0x3C));
        for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
            EXPECT_EQ(b.Bits()[i], 0x80101010u) << "border pixel " << i;
    }
}

TEST(XGR32_Convolution, LargeWeightsAreSummedIn64Bits)
{
    // Nine weights of 2^31 - 1 over channels of 255: a sum of about 4.9e12 that 32 bits would
    // wrap; over the divisor 2^31 - 1 it is 9 x 255, clamped to 255. With channels of 1 the sum
    // is 9 x (2^31 - 1), giving 9.
    TKernelRecord k{};
    for (int i = 0; i < 9; ++i)
        k[size_t(i)] = INT32_MAX;
    k[KernelDivisorIndex] = INT32_MAX;
    TBitmap32 b;
        b.SetSize(3, 3, 0xFFFF0101u);
    ApplyConvolution(b, k, 3);
    EXPECT_EQ(b.Pixel(1, 1), 0xFFFF0909u);

    // Weights that cancel: 2^31 - 1 and -2^31 + 1 over the same channel give 0, plus a centre
    // weight of 1: the channel itself.
    TKernelRecord cancel{};
    // Corners 0 and 8 read the same flat colour, so their products cancel exactly in the 64-bit
    // sum and leave only the centre weight of 1.
    cancel[0] = INT32_MAX;
    cancel[8] = -INT32_MAX;
    cancel[4] = 1;
    cancel[KernelDivisorIndex] = 1;
    TBitmap32 c;
        c.SetSize(3, 3, 0xFF204060u);
    ApplyConvolution(c, cancel, 3);
    EXPECT_EQ(c.Pixel(1, 1), 0xFF204060u);
}

TEST(XGR32_Convolution, EveryWeightMultipliesThePixelAtItsOwnOffset)
{
    std::mt19937 random(7);
    TBitmap32 source;
    FillRandom(source, 19, 17, random);
    for (int size : {3, 5, 7}) {
        const int h = size / 2;
        for (int cell = 0; cell < size * size; ++cell) {
            SCOPED_TRACE(std::to_string(size) + " x " + std::to_string(size) + ", cell " + std::to_string(cell));
            TKernelRecord k{};
            k[size_t(cell)] = 1;
            k[KernelDivisorIndex] = 1;
            TBitmap32 b;
            CopyInto(b, source);
            ApplyConvolution(b, k, size);
            // The cell's offset from the centre. For size 5 and cell 7 (row 1, column 2) this
            // gives dr -1 and dc 0, so each inner pixel takes the colour of the pixel above it.
            const int dr = cell / size - h, dc = cell % size - h;
            for (int y = 0; y < 17; ++y)
                for (int x = 0; x < 19; ++x) {
                    // Inner pixels take their red, green and blue from the neighbour at the offset
                    // and keep their own alpha; pixels closer than h to an edge are left as they
                    // were.
                    const bool inner = x >= h && y >= h && x < 19 - h && y < 17 - h;
                    const TColor32 expected = inner ? (source.Pixel(x, y) & 0xFF000000u) | (source.Pixel(x + dc, y + dr) & 0xFFFFFFu)
                                                    : source.Pixel(x, y);
                    ASSERT_EQ(b.Pixel(x, y), expected) << x << "," << y;
                }
        }
    }
}

TEST(XGR32_Convolution, SmallBitmapsOtherSizesAndPresetZeroChangeNothing)
{
    std::mt19937 random(3);
    struct TCase {
        const char* Name;
        int Width, Height, Size;
        TKernelRecord Kernel;
    };
    const TKernelRecord sharpen = MatrixPreset(14).Kernel;
    // Pictures smaller than the kernel have no inner pixel. Sizes other than 3, 5 and 7 must leave
    // the picture alone, and No Filtering (centre 1, divisor 1) reproduces it.
    const TCase cases[] = {
        {"2 x 2 and size 3", 2, 2, 3, sharpen},       {"6 x 6 and size 7", 6, 6, 7, MatrixPreset(7).Kernel},
        {"4 x 9 and size 5", 4, 9, 5, MatrixPreset(11).Kernel}, {"size 4", 20, 20, 4, sharpen},
        {"size 9", 20, 20, 9, sharpen},               {"size -3", 20, 20, -3, sharpen},
        {"No Filtering", 31, 23, 3, MatrixPreset(0).Kernel},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap32 b;
        FillRandom(b, c.Width, c.Height, random);
        const std::vector<TColor32> before = PixelsOf(b);
        int changes = 0;
        b.OnChange = [&](TBitmap32&) { ++changes; };
        ApplyConvolution(b, c.Kernel, c.Size);
        EXPECT_EQ(PixelsOf(b), before);
    }
}

TEST(XGR32_Convolution, BitmapKeepsItsDrawingPropertiesAndSignalsOnce)
{
    TBitmap32 b;
        b.SetSize(9, 9, 0xFF808080u);
    b.SetDrawMode(TDrawMode::dmTransparent);
    b.SetMasterAlpha(9);
    b.SetOuterColor(0x01020304u);
    int changes = 0;
    b.OnChange = [&](TBitmap32&) { ++changes; };
    // Unlike the contrast chain, the convolution keeps dmTransparent as well as master alpha and
    // outer colour.
    ApplyConvolution(b, MatrixPreset(8).Kernel, 3);
    EXPECT_EQ(b.DrawMode(), TDrawMode::dmTransparent);
    EXPECT_EQ(b.MasterAlpha(), 9);
    EXPECT_EQ(b.OuterColor(), 0x01020304u);
    EXPECT_EQ(changes, 1);
}

TEST(XGR32_Convolution, FastPathsGiveTheBytesOfThePlainDefinition)
{
    std::mt19937 random(2024);
    // The presets, then random kernels of every width of sum: small weights (16-bit sums),
    // moderate ones (32-bit sums) and huge ones (64-bit sums), with divisors of both signs, 0
    // included. Small pictures get every divisor with every span, large ones one each.
    std::vector<TSizedKernel> kernels;
    for (int i = 0; i < MatrixPresetCount; ++i)
        kernels.push_back(MatrixPreset(i));
    const size_t presets = kernels.size();
    const int32_t spans[] = {3, 100, 5000, 1 << 20, INT32_MAX};
    const int32_t divisors[] = {1, 2, 3, 7, 16, 255, 999, 1000, 65536, 12345678, -3, 0, INT32_MAX, INT32_MIN};
    // Divisors are the outer loop and sizes the inner one, so each divisor owns a block of 5 spans
    // x 3 sizes = 15 kernels. Position p in a block is span index x 3 + size index.
    for (int32_t divisor : divisors)
        for (int32_t span : spans)
            for (int size : {3, 5, 7}) {
                TSizedKernel k;
                k.Size = size;
                std::uniform_int_distribution<int64_t> weight(-int64_t(span), span);
                for (int i = 0; i < size * size; ++i)
                    k.Kernel[size_t(i)] = int32_t(weight(random));
                k.Kernel[KernelDivisorIndex] = divisor;
                kernels.push_back(k);
            }
    for (const auto& [w, h] : OddSizes) {
        TBitmap32 source;
        FillRandom(source, w, h, random);
        // 9 x 64 (576) counts as small and 208 x 320 (66560) as large; 1021 x 3 and 3 x 1021
        // (3063) are neither.
        const bool small = w * h <= 1000;
        const bool large = w * h > 10000;
        TBitmap32 b, expected;
        for (size_t n = 0; n < kernels.size(); ++n) {
            // Large pictures: of each divisor's 15 kernels one, a different span and size each time.
            // The phone screen: the presets and one kernel of each width of sum.
            if (!small && n >= presets && (n - presets) % 15 != ((n - presets) / 15) % 15)
                continue;
            // The large picture also keeps only divisors 0, 3, 6, 9 and 12, whose positions 0, 3,
            // 6, 9 and 12 are spans 3 to 2^31 - 1, all at size 3: one kernel per width of sum.
            if (large && n >= presets && (n - presets) / 15 % 3 != 0)
                continue;
            const TSizedKernel& k = kernels[n];
            CopyInto(expected, source);
            // The scalar result is made once per kernel, so both band layouts and every kernel set
            // are held against the same bytes.
            ScalarPath::ApplyConvolution(expected, k.Kernel, k.Size);
            OnOneAndManyBands([&](const char* bands) {
                for (const TEffectKernels& set : EffectKernelsUnderTest()) {
                    CopyInto(b, source);
                    ConvolveWith(set, b, k.Kernel, k.Size);
                    ASSERT_TRUE(SamePixels(b, expected))
                        << w << " x " << h << ", kernel " << n << ", " << bands << ", " << set.Name;
                }
            });
        }
    }
}

TEST(XGR32_Convolution, TheReciprocalIsExactOnEverySumThatCanOccur)
{
    // (n x m) >> s rises with n; so it equals floor (n / d) on all of 0..Limit when it does at
    // 0, at Limit and on both sides of every multiple of d up to Limit.
    std::mt19937 random(99);
    std::vector<TKernelRecord> kernels;
    const int32_t divisors[] = {1, 2, 3, 5, 7, 9, 10, 16, 255, 641, 999, 1000, 4096, 6700417, 99999989, INT32_MAX, INT32_MIN, -1, -999};
    for (int32_t divisor : divisors)
        for (int32_t span : {1, 16, 999, 65535, 8000000})
            for (int rep = 0; rep < 3; ++rep) {
                TKernelRecord k{};
                std::uniform_int_distribution<int32_t> weight(rep == 0 ? 0 : -span, span);
                for (int i = 0; i < 49; ++i)
                    k[size_t(i)] = weight(random);
                k[KernelDivisorIndex] = divisor;
                kernels.push_back(k);
            }
    // Weight 255 on channels of up to 255 gives sums up to 65025, so for each divisor from 1 to
    // 2000 every quotient that can survive clamping occurs.
    for (int d = 1; d <= 2000; ++d) {
        TKernelRecord k{};
        k[0] = 255; // a sum of up to 65025: every quotient 0..255 occurs
        k[KernelDivisorIndex] = d;
        kernels.push_back(k);
    }
    for (const TKernelRecord& k : kernels) {
        const TConvolutionPlan plan = PlanConvolution(k, 7);
        // Plans with 64-bit lanes are skipped; the checks below cover the others.
        if (plan.LaneBits == 64)
            continue;
        // Limit is at most the largest sum whose quotient is 255; for divisor 3 that is 767.
        ASSERT_LE(plan.Limit, 256 * plan.Divisor - 1);
        ASSERT_LT(plan.Multiplier, uint64_t(1) << 32);
        if (!plan.Wide) {
            ASSERT_LT(plan.Shift, 32);
            // A plan that is not Wide must fit Limit x Multiplier in 32 bits, with a shift under
            // 32.
            ASSERT_LE(uint64_t(plan.Limit) * plan.Multiplier, UINT32_MAX);
        }
        const auto quotient = [&](int64_t n) { return int64_t((uint64_t(n) * plan.Multiplier) >> plan.Shift); };
        ASSERT_EQ(quotient(0), 0);
        ASSERT_EQ(quotient(plan.Limit), plan.Limit / plan.Divisor) << plan.Divisor;
        // The multiplier is unsigned and the shift fixed, so the quotient never falls as n rises.
        // Matching just below and at each multiple therefore pins every value between. For divisor
        // 3 the checks are 2, 3, 5, 6 and so on up to Limit.
        for (int64_t multiple = plan.Divisor; multiple <= plan.Limit; multiple += plan.Divisor) {
            ASSERT_EQ(quotient(multiple - 1), multiple / plan.Divisor - 1) << plan.Divisor;
            ASSERT_EQ(quotient(multiple), multiple / plan.Divisor) << plan.Divisor;
        }
    }
}

// --- Kuwahara ------------------------------------------------------------------------------

TEST(XGR32_Convolution, KuwaharaOnAFlatColourAndOnSmallBitmapsChangesNothing)
{
    std::mt19937 random(11);
    struct TCase {
        const char* Name;
        int Width, Height;
        bool Flat;
    };
    // 4 x 30 and 30 x 4 are under 5 pixels in one direction, so no pixel has a whole 5 x 5
    // neighbourhood and nothing may change.
    const TCase cases[] = {{"flat 9 x 7", 9, 7, true}, {"flat 5 x 5", 5, 5, true}, {"random 4 x 4", 4, 4, false},
                           {"random 4 x 30", 4, 30, false}, {"random 30 x 4", 30, 4, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap32 b;
        if (c.Flat)
            b.SetSize(c.Width, c.Height, 0x7F3A80C1u);
        else
            FillRandom(b, c.Width, c.Height, random);
        const std::vector<TColor32> before = PixelsOf(b);
        KuwaharaFilter(b);
        EXPECT_EQ(PixelsOf(b), before);
    }
}

TEST(XGR32_Convolution, KuwaharaTakesTheMeanOfTheQuietestGroup)
{
    // The 5 x 5 neighbourhood of the centre, one plane per channel (row by row). Groups: A rows
    // 0-1 columns 0-2, B rows 0-2 columns 2-3, C rows 2-4 columns 1-2, D rows 3-4 columns 2-4.
    // Red: A (0 0 0 / 6 6 6, mean 3) and D (10 10 10 / 16 16 16, mean 13) have the same spread
    // 6 x 108 - 18^2 = 6 x 1068 - 78^2 = 324 and B and C far more: a true tie, A wins: 3.
    const int red[25] = {0,   0, 0,   200, 9,   //
                         6,   6, 6,   0,   9,   //
                         9, 250, 100, 255, 9,   //
                         9,   0, 10,  10,  10,  //
                         9, 250, 16,  16,  16};
    // Green: only C is quiet (4 4 / 4 5 / 5 5, spread 9): its mean 27 / 6 = 4.5 goes to 4.
    const int green[25] = {0,   255, 0, 9,   9, //
                           255, 0, 255, 255, 9, //
                           9,   4, 4,   0,   9, //
                           9,   4, 5,   200, 0, //
                           9,   5, 5,   200, 0};
    // Blue: only B is quiet (7 7 / 8 8 / 7 8, spread 9): 45 / 6 = 7.5 goes to 8.
    const int blue[25] = {255, 0,   7, 7,   9, //
                          0,   255, 8, 8,   9, //
                          9,   0,   7, 8,   9, //
                          9,   255, 0, 255, 0, //
                          9,   255, 0, 255, 0};
    TBitmap32 b(5, 5);
    for (int i = 0; i < 25; ++i)
        b.Bits()[i] = Color32(uint8_t(red[i]), uint8_t(green[i]), uint8_t(blue[i]), uint8_t(i * 10));
    std::vector<TColor32> expected = PixelsOf(b);
    // Only the centre, element 12, has a whole neighbourhood. It keeps alpha 120 (12 x 10). The
    // means 4.5 and 7.5 becoming 4 and 8 both go to the even neighbour.
    expected[12] = Color32(3, 4, 8, 120);
    KuwaharaFilter(b);
    EXPECT_EQ(PixelsOf(b), expected);
}

TEST(XGR32_Convolution, KuwaharaFastPathGivesTheBytesOfThePlainDefinition)
{
    std::mt19937 random(5);
    for (const auto& [w, h] : OddSizes) {
        for (int range : {256, 4, 2}) { // few values make many ties
            TBitmap32 source(w, h);
            for (int i = 0; i < w * h; ++i)
                source.Bits()[i] = TColor32(random()) & (range == 256 ? 0xFFFFFFFFu : range == 4 ? 0xFF030303u : 0xFF010101u);
            TBitmap32 expected;
            CopyInto(expected, source);
            ScalarPath::KuwaharaFilter(expected);
            OnOneAndManyBands([&](const char* bands) {
                for (const TEffectKernels& set : EffectKernelsUnderTest()) {
                    TBitmap32 b;
                    CopyInto(b, source);
                    KuwaharaWith(set, b);
                    ASSERT_TRUE(SamePixels(b, expected))
                        << w << " x " << h << ", range " << range << ", " << bands << ", " << set.Name;
                }
            });
        }
    }
}

// --- the matrix effect file ----------------------------------------------------------------

namespace {


// Writes the value low byte first, so -9999 (0xFFFFD8F1) becomes F1 D8 FF FF, as in the header
// below.
QByteArray I32(int32_t v) { return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int((uint32_t(v) >> 24) & 0xFF)}); }

// The file of the "Sobel pass" kernel with divisor 3, byte by byte from the file's table.
QByteArray GoldenSobelFile()
{
    QByteArray weights;
    for (int cell = 0; cell < 49; ++cell) {
        // These are the weights of Sobel pass on the 7 x 7 grid, written as 49 four-byte values
        // from offset 200 in 7r + c order.
        const int32_t w = cell == 16 ? 1 : cell == 17 ? 2 : cell == 18 ? 1 : cell == 30 ? -1 : cell == 31 ? -2 : cell == 32 ? -1 : 0;
        weights += I32(w);
    }
    // The pieces add up to 72 + 4 + 4 + 101 + 3 + 12 + 4 + 196 = 396 bytes.
    return Bytes({26}) + QByteArray("Norvale Matrix Effect File") + Zeros(72 - 27) // signature
         + Bytes({0x0D, 0x64, 0x03, 0x00})                                         // kind 222221
         + Bytes({0x01, 0x00, 0x00, 0x00})                                         // version 1
         + Zeros(101)                                                              // empty text, 80..180
         + Zeros(3)                                                                // 181..183
         + Bytes({0xF1, 0xD8, 0xFF, 0xFF, 0xF1, 0xD8, 0xFF, 0xFF, 0xF1, 0xD8, 0xFF, 0xFF}) // -9999 x 3
         + Bytes({0x03, 0x00, 0x00, 0x00})                                         // divisor at 196
         + weights;                                                                // 200..395
}

TMatrixEffect SobelEffect()
{
    TMatrixEffect e;
    e.Divisor = 3;
    // Copies the 49 grid weights of preset 24 but uses divisor 3, so the divisor field carries a
    // value other than the preset's 1.
    std::copy_n(MatrixPresets[24].begin(), 49, e.Weights.begin());
    return e;
}

} // namespace

TEST(XGR32_Convolution, MatrixEffectFileHasItsGoldenBytes)
{
    const QByteArray golden = GoldenSobelFile();
    ASSERT_EQ(golden.size(), 396);
    EXPECT_EQ(WriteMatrixEffect(SobelEffect()), golden);

    // The Kind is set to 5 first, so matching the golden bytes, which hold the matrix kind at
    // offset 72, shows that InitMatrixEffectHeader overwrites it. The header is everything before
    // the divisor at offset 196.
    TImageFileHeader header;
    header.Kind = 5;
    InitMatrixEffectHeader(header);
    TMemoryStream stream;
    WriteImageFileHeader(header, stream);
    EXPECT_EQ(stream.Data(), golden.left(196));

    const TMatrixEffect read = ReadMatrixEffect(golden, QStringLiteral("sobel.IMtx"));
    EXPECT_EQ(read.Divisor, 3);
    EXPECT_EQ(read.Weights, SobelEffect().Weights);
}

TEST(XGR32_Convolution, MatrixEffectFileSavesAndLoadsWhole)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kernel.IMtx"));
    TMatrixEffect e;
    // A negative divisor, weights of about plus or minus 24 million, and both int32 extremes at
    // the corners must all come back unchanged through the file.
    e.Divisor = -77;
    for (int i = 0; i < 49; ++i)
        e.Weights[size_t(i)] = (i - 24) * 1000003;
    e.Weights[0] = INT32_MIN;
    e.Weights[48] = INT32_MAX;
    SaveMatrixEffectFile(name, e);
    EXPECT_EQ(QFileInfo(name).size(), 396);
    const TMatrixEffect loaded = LoadMatrixEffectFile(name);
    EXPECT_EQ(loaded.Divisor, -77);
    EXPECT_EQ(loaded.Weights, e.Weights);
    // Bytes after the 396th are not part of the record.
    WriteFile(name, GoldenSobelFile() + QByteArray(100, '\x7F'));
    EXPECT_EQ(LoadMatrixEffectFile(name).Weights, SobelEffect().Weights);
}

TEST(XGR32_Convolution, AnythingButAWholeMatrixEffectFileIsRefusedNamingTheFile)
{
    QTemporaryDir dir;
    QByteArray otherKind = GoldenSobelFile();
    // Only the four kind bytes at offset 72 change and the length stays 396, so the refusal must
    // come from the kind check alone.
    otherKind.replace(72, 4, Bytes({0x97, 0xEF, 0x06, 0x00})); // 454551, a multi-layer image
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        const char* Reason;
    };
    // Short files must report their actual byte count, including 196 for a header with no divisor
    // or weights.
    const TCase cases[] = {
        {"multi-layer image kind", otherKind, "not a matrix effect file"},
        {"one byte short", GoldenSobelFile().left(395), "holds 395 bytes"},
        {"the header alone", GoldenSobelFile().left(196), "holds 196 bytes"},
        {"empty", QByteArray(), "holds 0 bytes"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case writes its own file, so the message must quote the exact path that failed.
        const QString name = dir.filePath(QStringLiteral("bad %1.IMtx").arg(QLatin1String(c.Name)));
        WriteFile(name, c.Bytes);
        try {
            LoadMatrixEffectFile(name);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open \"%1\": ").arg(name))) << e.what();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Reason))) << e.what();
        }
    }
    // A missing file only has to name itself somewhere in the message; the quoted prefix is not
    // checked.
    try {
        LoadMatrixEffectFile(dir.filePath(QStringLiteral("missing.IMtx")));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("missing.IMtx"))) << e.what();
    }
}

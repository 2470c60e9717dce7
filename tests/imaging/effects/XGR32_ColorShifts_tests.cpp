#include "imaging/effects/XGR32_ColorShifts.h"

#include "common/InstructionSets.h"
#include "common/PixelChecks.h"
#include "common/TailBuffers.h"
#include "imaging/sets/SetsUnderTest.h"
#include "platform/gfx/DrawThreads.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr TColor32 Argb(int a, int r, int g, int b)
{
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Pictures of random colours and alphas (no flat runs a loop could pass over).
void FillRandom(TBitmap32& b, int w, int h, uint32_t seed)
{
    b.SetSize(w, h);
    std::mt19937 random(seed);
    for (int i = 0; i < w * h; ++i)
        b.Bits()[i] = random();
}

std::unique_ptr<TBitmap32> OnePixel(TColor32 c)
{
    auto b = std::make_unique<TBitmap32>(1, 1);
    b->SetPixel(0, 0, c);
    return b;
}

// The picture of all 2^24 colours, each with an alpha of its own.
const std::vector<TColor32>& EveryColour()
{
    static const std::vector<TColor32> all = [] {
        std::vector<TColor32> v(size_t(1) << 24);
        for (uint32_t c = 0; c < v.size(); ++c)
            v[c] = c | ((c * 2654435761u) & 0xFF000000u);
        return v;
    }();
    return all;
}

// Which shift of a set of kernels, with which offsets.
struct TShift {
    const char* Model;
    int D[4];
};

void RunRow(const TColorShiftKernels& k, const TShift& s, TColor32* row, int count)
{
    if (std::strcmp(s.Model, "RGB") == 0)
        k.RGB(row, count, s.D[0], s.D[1], s.D[2]);
    else if (std::strcmp(s.Model, "HSL") == 0)
        k.HSL(row, count, s.D[0], s.D[1], s.D[2]);
    else
        k.CMYK(row, count, s.D[0], s.D[1], s.D[2], s.D[3]);
}

void ExpectSameBytes(const std::vector<TColor32>& expected, const std::vector<TColor32>& got, const std::string& what,
                     const std::vector<TColor32>& source)
{
    if (std::memcmp(expected.data(), got.data(), expected.size() * sizeof(TColor32)) == 0)
        return;
    size_t bad = 0;
    while (expected[bad] == got[bad])
        ++bad;
    ADD_FAILURE() << what << ": pixel " << bad << " " << std::hex << source[bad] << " gives " << got[bad]
                  << " instead of " << expected[bad];
}

// The shift on a whole picture, through the bitmap operation.
void RunShift(const TShift& s, TBitmap32& b)
{
    if (std::strcmp(s.Model, "RGB") == 0)
        AdjustRGBChannels(b, s.D[0], s.D[1], s.D[2]);
    else if (std::strcmp(s.Model, "HSL") == 0)
        AdjustHSLChannels(b, s.D[0], s.D[1], s.D[2]);
    else
        AdjustCMYKChannels(b, s.D[0], s.D[1], s.D[2], s.D[3]);
}

// Element by element: the sanitizer's own copy of large blocks is many times slower.
void CopyPixels(const std::vector<TColor32>& from, std::vector<TColor32>& to)
{
    to.resize(from.size());
    TColor32* out = to.data();
    const TColor32* in = from.data();
    for (size_t i = 0, n = from.size(); i < n; ++i)
        out[i] = in[i];
}

// Every set under test beside the scalar twin (set 0) on the same pixels.
void ExpectEverySetAgrees(const std::vector<TColor32>& source, const TShift& s, const std::string& what)
{
    const auto& sets = ColorShiftKernelsUnderTest();
    ASSERT_GE(sets.size(), 2u);
    static std::vector<TColor32> expected, got;
    CopyPixels(source, expected);
    RunRow(sets[0], s, expected.data(), int(expected.size()));
    for (size_t i = 1; i < sets.size(); ++i) {
        CopyPixels(source, got);
        RunRow(sets[i], s, got.data(), int(got.size()));
        ExpectSameBytes(expected, got, what + " " + s.Model + " " + sets[i].Name, source);
    }
}

const TShift ShiftsToCompare[] = {
    {"RGB", {0, 0, 0, 0}},       {"RGB", {255, -255, 17, 0}},   {"RGB", {-1, 1, -128, 0}},
    {"HSL", {0, 0, 0, 0}},       {"HSL", {128, 0, 0, 0}},       {"HSL", {37, 100, -50, 0}},
    {"HSL", {200, -255, 255, 0}}, {"HSL", {255, 255, -255, 0}}, {"HSL", {1, -17, 90, 0}},
    {"CMYK", {0, 0, 0, 0}},      {"CMYK", {255, -255, 3, -7}},  {"CMYK", {-60, 40, -255, 255}},
    {"CMYK", {12, 34, 56, 78}},
};

// Restores the drawing threads' settings a test changed.
class TThreadsScope {
public:
    TThreadsScope(int threads, int64_t from) : FThreads(DrawThreads()), FFrom(DrawThreadsFrom())
    {
        SetDrawThreads(threads);
        SetDrawThreadsFrom(from);
    }
    ~TThreadsScope()
    {
        SetDrawThreads(FThreads);
        SetDrawThreadsFrom(FFrom);
    }

private:
    int FThreads;
    int64_t FFrom;
};

class TKernelsScope {
public:
    explicit TKernelsScope(const char* name) { UseColorShiftKernels(name); }
    ~TKernelsScope() { UseColorShiftKernels(nullptr); }
};

} // namespace

TEST(ColorShifts, RGBToHSLBytesFollowsTheIntegerSteps)
{
    // Worked by hand from the steps: max, min, L = (max + min) div 2, D = (max - min) x 255 ...
    struct {
        int R, G, B, H, S, L;
    } const cases[] = {
        {255, 0, 0, 0, 255, 127},     // D = 65025, S = D div 255
        {200, 100, 50, 14, 153, 125}, // S = 38250 div 250; H = 50 x 65025 div 229500
        {255, 0, 10, 253, 255, 127},  // H = -1, + 510 = 509, modulo 256
        {0, 255, 0, 85, 255, 127},
        {0, 0, 255, 170, 255, 127},
        {10, 20, 30, 149, 127, 20},   // 170 + (-650250 div 30600 = -21)
        {250, 200, 150, 21, 231, 200}, // L > 127: S = 25500 div (510 - 400)
        {128, 128, 128, 0, 0, 128},
        {0, 0, 0, 0, 0, 0},
        {255, 255, 255, 0, 0, 255},
    };
    for (const auto& c : cases) {
        uint8_t h = 99, s = 99, l = 99;
        RGBToHSLBytes(Argb(0x5A, c.R, c.G, c.B), h, s, l);
        EXPECT_EQ(int(h), c.H) << c.R << "," << c.G << "," << c.B;
        EXPECT_EQ(int(s), c.S) << c.R << "," << c.G << "," << c.B;
        EXPECT_EQ(int(l), c.L) << c.R << "," << c.G << "," << c.B;
    }
}

TEST(ColorShifts, HSLBytesToRGBFollowsTheSectorTable)
{
    struct {
        int H, S, L;
        TColor32 Rgb;
    } const cases[] = {
        {0, 255, 127, Argb(0, 253, 1, 1)},     // V = 127 x 511 shr 8 = 253, M = 1
        {14, 153, 125, Argb(0, 199, 99, 51)},  // F = 148 x 84 shr 8 = 48
        {85, 255, 127, Argb(0, 3, 253, 1)},    // sector 1, F = 252 x 254 shr 8 = 250
        {0, 0, 255, Argb(0, 255, 255, 255)},   // L > 127: V = L + S - L S div 255
        {200, 0, 128, Argb(0, 128, 128, 128)}, // no saturation: grey whatever the hue
        {77, 200, 0, 0},                       // V <= 0: black, alpha 0
        {255, 255, 200, Argb(0, 255, 145, 148)}, // sector 5; V = 255, M = 145, F = 110 x 250 shr 8
    };
    for (const auto& c : cases)
        EXPECT_EQ(HSLBytesToRGB(c.H, c.S, c.L), c.Rgb) << c.H << "," << c.S << "," << c.L;
}

TEST(ColorShifts, EdgeCasesOfTheShifts)
{
    const TColor32 picture[] = {Argb(0x80, 12, 200, 99), Argb(0xFF, 255, 0, 0), Argb(0x00, 0, 0, 0),
                                Argb(0x33, 128, 128, 128), Argb(0xFE, 200, 100, 50), Argb(0x7F, 1, 254, 3)};
    const int n = int(std::size(picture));
    struct TCase {
        const char* What;
        void (*Shift)(TBitmap32&);
        TColor32 (*Expected)(TColor32 before);
    };
    const TCase cases[] = {
        {"RGB Red 255", [](TBitmap32& b) { AdjustRGBChannels(b, 255, 0, 0); },
         [](TColor32 c) { return c | 0x00FF0000u; }},
        {"RGB all -255", [](TBitmap32& b) { AdjustRGBChannels(b, -255, -255, -255); },
         [](TColor32 c) { return c & 0xFF000000u; }},
        {"RGB nothing", [](TBitmap32& b) { AdjustRGBChannels(b, 0, 0, 0); }, [](TColor32 c) { return c; }},
        {"HSL Lightness -255", [](TBitmap32& b) { AdjustHSLChannels(b, 0, 0, -255); },
         [](TColor32 c) { return c & 0xFF000000u; }},
        {"CMYK Black 255", [](TBitmap32& b) { AdjustCMYKChannels(b, 0, 0, 0, 255); },
         [](TColor32 c) { return c & 0xFF000000u; }},
        {"CMYK nothing", [](TBitmap32& b) { AdjustCMYKChannels(b, 0, 0, 0, 0); }, [](TColor32 c) { return c; }},
        {"CMYK Cyan 255", [](TBitmap32& b) { AdjustCMYKChannels(b, 255, 0, 0, 0); },
         [](TColor32 c) { return c & 0xFF00FFFFu; }},
    };
    for (const TCase& c : cases) {
        TBitmap32 b(n, 1);
        std::copy(picture, picture + n, b.Bits());
        int changes = 0;
        b.OnChange = [&](TBitmap32&) { ++changes; };
        c.Shift(b);
        EXPECT_EQ(changes, 1) << c.What;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(b.Pixel(i, 0), c.Expected(picture[i])) << c.What << ", pixel " << i;
    }
}

TEST(ColorShifts, HSLByNothingMovesColoursByTheTruncation)
{
    struct {
        TColor32 Before, After;
    } const cases[] = {
        {Argb(0xFF, 255, 0, 0), Argb(0xFF, 253, 1, 1)},
        {Argb(0x40, 200, 100, 50), Argb(0x40, 199, 99, 51)},
        {Argb(0x00, 0, 0, 0), Argb(0x00, 0, 0, 0)},
        {Argb(0x12, 255, 255, 255), Argb(0x12, 255, 255, 255)},
    };
    for (const auto& c : cases) {
        auto b = OnePixel(c.Before);
        AdjustHSLChannels(*b, 0, 0, 0);
        EXPECT_EQ(b->Pixel(0, 0), c.After) << std::hex << c.Before;
    }
}

TEST(ColorShifts, GreyStaysGreyWhateverTheHueWhileSaturationIsNought)
{
    for (int grey : {0, 1, 100, 127, 128, 200, 254, 255})
        for (int hue : {-255, -128, -1, 1, 77, 128, 255, 1000}) {
            auto b = OnePixel(Argb(0x9C, grey, grey, grey));
            AdjustHSLChannels(*b, hue, 0, 0);
            EXPECT_EQ(b->Pixel(0, 0), Argb(0x9C, grey, grey, grey)) << "grey " << grey << ", hue " << hue;
        }
}

TEST(ColorShifts, TheHueWrapsModulo256)
{
    TBitmap32 a, b;
    FillRandom(a, 64, 64, 7);
    b.Assign(a);
    AdjustHSLChannels(a, 128, 0, 0);
    AdjustHSLChannels(b, -128, 0, 0);
    EXPECT_TRUE(SamePixels(a, b));
    // A whole turn and more is the same as its rest: 300 = 44, -300 = 212, -256 = 0.
    for (auto [big, rest] : {std::pair{300, 44}, {-300, 212}, {-256, 0}, {INT_MIN, 0}, {INT_MAX, 255}}) {
        FillRandom(a, 32, 5, 11);
        b.Assign(a);
        AdjustHSLChannels(a, big, 3, -4);
        AdjustHSLChannels(b, rest, 3, -4);
        EXPECT_TRUE(SamePixels(a, b)) << big;
    }
}

TEST(ColorShifts, OffsetsBeyondTheRangeActAsTheRangesEnds)
{
    struct {
        int Big, End;
    } const cases[] = {{100000, 255}, {-100000, -255}, {INT_MAX, 255}, {INT_MIN, -255}, {256, 255}};
    for (const auto& c : cases) {
        TBitmap32 a, b;
        FillRandom(a, 17, 3, 5);
        b.Assign(a);
        AdjustRGBChannels(a, c.Big, 7, c.Big);
        AdjustRGBChannels(b, c.End, 7, c.End);
        EXPECT_TRUE(SamePixels(a, b)) << "RGB " << c.Big;
        FillRandom(a, 17, 3, 6);
        b.Assign(a);
        AdjustCMYKChannels(a, c.Big, 0, c.Big, c.Big);
        AdjustCMYKChannels(b, c.End, 0, c.End, c.End);
        EXPECT_TRUE(SamePixels(a, b)) << "CMYK " << c.Big;
        FillRandom(a, 17, 3, 7);
        b.Assign(a);
        AdjustHSLChannels(a, 5, c.Big, c.Big);
        AdjustHSLChannels(b, 5, c.End, c.End);
        EXPECT_TRUE(SamePixels(a, b)) << "HSL " << c.Big;
    }
}

TEST(ColorShifts, AnEmptyPictureStaysEmpty)
{
    TBitmap32 b;
    int changes = 0;
    b.OnChange = [&](TBitmap32&) { ++changes; };
    AdjustRGBChannels(b, 1, 2, 3);
    AdjustHSLChannels(b, 1, 2, 3);
    AdjustCMYKChannels(b, 1, 2, 3, 4);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(changes, 3);
}

TEST(ColorShifts, EverySetGivesTheScalarBytesOnRandomPicturesOfOddSizes)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 7}, {5, 5}, {208, 320}, {1021, 3}, {17, 1}, {63, 2}};
    uint32_t seed = 1;
    for (auto [w, h] : sizes)
        for (const TShift& s : ShiftsToCompare) {
            TBitmap32 b;
            FillRandom(b, w, h, seed++);
            const std::vector<TColor32> source(b.Bits(), b.Bits() + w * h);
            ExpectEverySetAgrees(source, s, std::to_string(w) + " x " + std::to_string(h));
        }
}

TEST(ColorShifts, EverySetGivesTheScalarBytesForEveryColour)
{
    // A few shifts only: each runs every set over 2^24 pixels; the random pictures above try many.
    const TShift shifts[] = {{"RGB", {-100, 100, 255, 0}}, {"HSL", {0, 0, 0, 0}}, {"HSL", {91, 60, -30, 0}},
                             {"CMYK", {-30, 70, 0, -90}}};
    for (const TShift& s : shifts)
        ExpectEverySetAgrees(EveryColour(), s, "every colour");
}

TEST(ColorShifts, CMYKByNothingKeepsEveryColour)
{
    std::vector<TColor32> all;
    CopyPixels(EveryColour(), all);
    SupportedColorShiftKernels()[0].CMYK(all.data(), int(all.size()), 0, 0, 0, 0);
    EXPECT_EQ(std::memcmp(all.data(), EveryColour().data(), all.size() * sizeof(TColor32)), 0);
}

TEST(ColorShifts, BandsOnThreadsGiveTheBytesOfOnePass)
{
    // Small pictures split into bands of 32 rows on 4 threads, beside the scalar twin on one.
    for (auto [w, h] : {std::pair{3, 200}, {1021, 129}, {64, 64}}) {
        TBitmap32 source;
        FillRandom(source, w, h, uint32_t(w * h));
        for (const TShift& s : ShiftsToCompare) {
            TBitmap32 banded, single;
            banded.Assign(source);
            single.Assign(source);
            {
                TThreadsScope threads(4, 1);
                ASSERT_GT(DrawBandCount(int64_t(w) * h, h, true), 1);
                RunShift(s, banded);
            }
            {
                TThreadsScope threads(1, 1);
                TKernelsScope scalar("scalar");
                EXPECT_STREQ(ActiveColorShiftKernels().Name, "scalar");
                RunShift(s, single);
            }
            EXPECT_TRUE(SamePixels(banded, single))
                << s.Model << " " << w << " x " << h;
        }
    }
}

// --- every instruction set, at every length -------------------------------------------------

namespace {

class ColorShiftsOnEachInstructionSet : public testing::TestWithParam<TInstructionSet> {};

} // namespace

// Rows of every length around the vector widths and the RGB loop's 16-pixel blocks, starting
// off the vectors' alignment and ending where their allocation ends.
TEST_P(ColorShiftsOnEachInstructionSet, RowsOfEveryLengthEndWhereTheirPixelsEnd)
{
    VELMORAN_RUN_ON_INSTRUCTION_SET(sets, ColorShiftKernelsUnderTest(), GetParam());
    const TColorShiftKernels& plain = ColorShiftKernelsUnderTest()[0];
    std::mt19937 random(37);
    for (const TColorShiftKernels& set : sets)
        for (int count : TailLengths())
            for (int offset : TailOffsets())
                for (const TShift& s : ShiftsToCompare) {
                    TTailBuffer<TColor32> expected(count, offset, random), got = expected;
                    RunRow(plain, s, expected.At(), count);
                    RunRow(set, s, got.At(), count);
                    EXPECT_EQ(got.Values(), expected.Values())
                        << set.Name << " " << s.Model << ", " << count << " pixels at " << offset;
                }
}

INSTANTIATE_TEST_SUITE_P(, ColorShiftsOnEachInstructionSet, testing::ValuesIn(VectorInstructionSets()), InstructionSetName);

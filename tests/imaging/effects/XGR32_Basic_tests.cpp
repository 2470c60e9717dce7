#include "imaging/effects/XGR32_Basic.h"

#include "common/PixelChecks.h"
#include "imaging/effects/XGR32_PixelPaths.h"
#include "imaging/sets/SetsUnderTest.h"
#include "platform/gfx/DrawThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

TLookupTable Identity()
{
    TLookupTable t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = uint8_t(i);
    return t;
}

TLookupTable Filled(uint8_t v)
{
    TLookupTable t{};
    t.fill(v);
    return t;
}

// A picture of every channel value in every channel, with varying alpha.
void FillEveryValue(TBitmap32& b)
{
    b.SetSize(256, 3);
    for (int x = 0; x < 256; ++x) {
        b.SetPixel(x, 0, Color32(uint8_t(x), uint8_t(255 - x), uint8_t(x / 2), uint8_t(x)));
        b.SetPixel(x, 1, Color32(uint8_t(x), uint8_t(x), uint8_t(x), 0x80));
        b.SetPixel(x, 2, Color32(uint8_t(7 * x), uint8_t(x), uint8_t(255 - x), uint8_t(255 - x)));
    }
}

std::vector<TColor32> PixelsOf(const TBitmap32& b) { return {b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height())}; }

} // namespace

// --- the tables --------------------------------------------------------------------------

struct TTableCase {
    const char* Name;
    std::function<TLookupTable()> Make;
    std::vector<std::pair<int, int>> Entries; // index, value; empty: compare with Whole
    std::function<TLookupTable()> Whole;
};

TEST(XGR32_Basic, TablesGiveTheValuesOfTheirFormulas)
{
    // Contrast 1 puts every entry on a half (255 v = 2i - 127.5 exactly); t held as a float lies
    // a little above i / 255 for the i listed, so their halves round up: 1, 3, 5, 129, 253, 255
    // (not the even 0, 2, 4, 128, 252, 254); 127 lies a little below.
    const std::vector<TTableCase> cases = {
        {"contrast -1 is 0.5 x 255 = 127.5, rounded to 128", [] { return ContrastTable(-1); }, {}, [] { return Filled(128); }},
        {"contrast 0 is the identity", [] { return ContrastTable(0); }, {}, Identity},
        {"brightness 0 is the identity", [] { return BrightnessTable(0); }, {}, Identity},
        {"brightness 1 is white", [] { return BrightnessTable(1); }, {}, [] { return Filled(255); }},
        {"brightness -1 is black", [] { return BrightnessTable(-1); }, {}, [] { return Filled(0); }},
        {"gamma 0 is white, entry 0 included", [] { return GammaTable(0); }, {}, [] { return Filled(255); }},
        {"gamma 1 is the identity", [] { return GammaTable(1); }, {}, Identity},
        {"gamma above 5 acts as 5", [] { return GammaTable(7.5); }, {}, [] { return GammaTable(5); }},
        {"gamma below 0 acts as 0", [] { return GammaTable(-2); }, {}, [] { return Filled(255); }},
        {"contrast 1, float steps", [] { return ContrastTable(1); }, {{0, 0}, {63, 0}, {64, 1}, {65, 3}, {66, 5}, {127, 127}, {128, 129}, {190, 253}, {191, 255}}, {}},
        {"contrast 0.5", [] { return ContrastTable(0.5); }, {{42, 0}, {43, 1}, {100, 86}, {128, 128}, {200, 236}, {255, 255}}, {}},
        {"brightness 0.1", [] { return BrightnessTable(0.1); }, {{0, 26}, {1, 27}, {100, 126}, {229, 255}, {255, 255}}, {}},
        {"gamma 0.5", [] { return GammaTable(0.5); }, {{0, 0}, {1, 16}, {2, 23}, {64, 128}, {128, 181}, {255, 255}}, {}},
        {"gamma 2.2", [] { return GammaTable(2.2); }, {{0, 0}, {10, 0}, {128, 56}, {254, 253}, {255, 255}}, {}},
        // The top of the range the contrast dialog offers (0..5), by hand: 128 / 255 = 0.50196,
        // to the 4.5th 0.044980 (x 255 = 11.47), to the 5th 0.031867 (8.13); 200 / 255 = 0.78431,
        // 0.33512 (85.46) and 0.29679 (75.68); 254 / 255 = 0.99608, 0.98247 (250.53) and
        // 0.98054 (250.04); 64 / 255 = 0.25098, 0.0019878 (0.507) and 0.00099586 (0.254).
        {"gamma 4.5", [] { return GammaTable(4.5); }, {{0, 0}, {64, 1}, {128, 11}, {200, 85}, {254, 251}, {255, 255}}, {}},
        {"gamma 5", [] { return GammaTable(5); }, {{0, 0}, {64, 0}, {128, 8}, {200, 76}, {254, 250}, {255, 255}}, {}},
        {"a huge contrast clamps, never wraps", [] { return ContrastTable(1e300); }, {{0, 0}, {127, 0}, {128, 255}, {255, 255}}, {}},
        {"a NaN amount gives 0", [] { return BrightnessTable(std::nan("")); }, {}, [] { return Filled(0); }},
    };
    for (const TTableCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLookupTable table = c.Make();
        if (c.Whole) {
            EXPECT_EQ(table, c.Whole());
        }
        for (const auto& [index, value] : c.Entries)
            EXPECT_EQ(table[size_t(index)], value) << "entry " << index;
    }
}

// --- applying tables -----------------------------------------------------------------------

TEST(XGR32_Basic, ApplyLookupTableSizesDestAndKeepsAlphaAndSource)
{
    TBitmap32 source;
    FillEveryValue(source);
    const std::vector<TColor32> before = PixelsOf(source);
    TBitmap32 dest(3, 9);
    dest.SetDrawMode(TDrawMode::dmTransparent);
    int changes = 0;
    dest.OnChange = [&](TBitmap32&) { ++changes; };
    TLookupTable invert{};
    for (int i = 0; i < 256; ++i)
        invert[size_t(i)] = uint8_t(255 - i);
    ApplyLookupTable(dest, source, invert);

    EXPECT_EQ(PixelsOf(source), before);
    ASSERT_EQ(dest.Width(), 256);
    ASSERT_EQ(dest.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x)
            EXPECT_EQ(dest.Pixel(x, y), source.Pixel(x, y) ^ 0x00FFFFFFu) << x << "," << y;
    EXPECT_EQ(dest.DrawMode(), TDrawMode::dmTransparent);
    EXPECT_EQ(changes, 1);
}

TEST(XGR32_Basic, AdjustmentsEndWithBlendAndTheOtherPropertiesOfANewBitmap)
{
    const std::vector<std::pair<const char*, std::function<void(TBitmap32&)>>> adjustments = {
        {"contrast", [](TBitmap32& b) { ApplyContrast(b, 0); }},
        {"brightness", [](TBitmap32& b) { ApplyBrightness(b, 0); }},
        {"gamma", [](TBitmap32& b) { ApplyGammaCurve(b, 1); }},
    };
    for (const auto& [name, adjust] : adjustments) {
        SCOPED_TRACE(name);
        TBitmap32 b;
        FillEveryValue(b);
        const std::vector<TColor32> before = PixelsOf(b);
        b.SetDrawMode(TDrawMode::dmOpaque);
        b.SetCombineMode(TCombineMode::cmMerge);
        b.SetMasterAlpha(17);
        b.SetOuterColor(0x12345678u);
        b.SetWrapMode(TWrapMode::wmMirror);
        b.SetStretchFilter(TStretchFilter::sfLanczos);
        int changes = 0;
        b.OnChange = [&](TBitmap32&) { ++changes; };
        adjust(b);
        EXPECT_EQ(PixelsOf(b), before) << "the identity changes no pixel value";
        EXPECT_EQ(b.DrawMode(), TDrawMode::dmBlend);
        EXPECT_EQ(b.CombineMode(), TCombineMode::cmBlend);
        EXPECT_EQ(b.MasterAlpha(), 255);
        EXPECT_EQ(b.OuterColor(), 0u);
        EXPECT_EQ(b.WrapMode(), TWrapMode::wmClamp);
        EXPECT_EQ(b.StretchFilter(), TStretchFilter::sfNearest);
        EXPECT_EQ(changes, 1);
    }
}

TEST(XGR32_Basic, ContrastMinusOneMakesEveryChannel128WithAlphaKept)
{
    TBitmap32 b, original;
    FillEveryValue(b);
    FillEveryValue(original);
    ApplyContrast(b, -1);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            EXPECT_EQ(b.Pixel(x, y), (original.Pixel(x, y) & 0xFF000000u) | 0x808080u);
}

TEST(XGR32_Basic, AnEmptyBitmapStaysAsItIs)
{
    TBitmap32 b;
    b.SetDrawMode(TDrawMode::dmOpaque);
    ApplyBrightness(b, 0.5);
    DitherBlackWhite(b);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.DrawMode(), TDrawMode::dmOpaque);
}

// --- the dither ----------------------------------------------------------------------------

TEST(XGR32_Basic, DitherErrorTablesHoldRoundedEighths)
{
    const TDitherErrorTables t = MakeDitherErrorTables();
    struct TCase {
        int Error, One, Three, Five, Seven;
    };
    // -255: -31.875, -95.625, -159.375, -223.125 (eighths, wide enough for -223); 4: 0.5, 1.5,
    // 2.5 and 3.5 go to the even neighbour.
    const TCase cases[] = {{-255, -32, -96, -159, -223}, {255, 32, 96, 159, 223}, {4, 0, 2, 2, 4},
                           {-4, 0, -2, -2, -4},          {0, 0, 0, 0, 0},         {12, 2, 4, 8, 10},
                           {1, 0, 0, 1, 1},              {-127, -16, -48, -79, -111}};
    for (const TCase& c : cases) {
        const size_t i = size_t(c.Error + 255);
        EXPECT_EQ(t.Eighth1[i], c.One) << c.Error;
        EXPECT_EQ(t.Eighth3[i], c.Three) << c.Error;
        EXPECT_EQ(t.Eighth5[i], c.Five) << c.Error;
        EXPECT_EQ(t.Eighth7[i], c.Seven) << c.Error;
    }
}

TEST(XGR32_Basic, DitherSpreadsASaturatedGreensErrorsUnwrapped)
{
    // Row 0 runs from right to left: (0, 0, 0) is black with no error; the green (intensity
    // 173) turns white and spreads -255 in red and blue: -223 onto (200, 200, 200), leaving
    // (0, 200, 0) (a wrapped share would add 33 instead); -32, -159 and -96 onto the row below,
    // leaving (223, 128, 223), (96, 128, 96), (159, 128, 159). (0, 200, 0) has intensity 135:
    // white; its errors -255, -55, -255 add -159, -34, -159 below it and -96, -21, -96 behind:
    // (64, 94, 64) and (0, 107, 0). Row 1, left to right: (64, 94, 64) has intensity 84: black,
    // adding 56, 82, 56 to (0, 107, 0): (56, 189, 56), intensity 146: white, adding -174, -58,
    // -174 to (159, 128, 159): (0, 70, 0), intensity 47: black.
    TBitmap32 b(3, 2);
    b.SetPixel(0, 0, Color32(200, 200, 200, 0x10));
    b.SetPixel(1, 0, Color32(0, 255, 0, 0x20));
    b.SetPixel(2, 0, Color32(0, 0, 0, 0x30));
    for (int x = 0; x < 3; ++x)
        b.SetPixel(x, 1, Color32(255, 128, 255, uint8_t(0x40 + x)));
    DitherBlackWhite(b);
    EXPECT_EQ(b.Pixel(0, 0), 0x10FFFFFFu);
    EXPECT_EQ(b.Pixel(1, 0), 0x20FFFFFFu);
    EXPECT_EQ(b.Pixel(2, 0), 0x30000000u);
    EXPECT_EQ(b.Pixel(0, 1), 0x40000000u);
    EXPECT_EQ(b.Pixel(1, 1), 0x41FFFFFFu);
    EXPECT_EQ(b.Pixel(2, 1), 0x42000000u);
}

TEST(XGR32_Basic, DitherOfGrey127StartsBlackAtTheTopRightAndLeavesOnlyBlackAndWhite)
{
    TBitmap32 b(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            b.SetPixel(x, y, Color32(127, 127, 127, uint8_t(x * 30 + y)));
    int changes = 0;
    b.OnChange = [&](TBitmap32&) { ++changes; };
    DitherBlackWhite(b);
    // 127 is below the threshold; its error 127 adds 111 to the next pixel to the left: 238.
    EXPECT_EQ(b.Pixel(6, 0) & 0xFFFFFFu, 0u);
    EXPECT_EQ(b.Pixel(5, 0) & 0xFFFFFFu, 0xFFFFFFu);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const TColor32 c = b.Pixel(x, y) & 0xFFFFFFu;
            EXPECT_TRUE(c == 0 || c == 0xFFFFFFu) << x << "," << y;
            EXPECT_EQ(AlphaComponent(b.Pixel(x, y)), x * 30 + y);
        }
    EXPECT_EQ(changes, 1);
}

TEST(XGR32_Basic, DitherGivesTheBytesOfThePlainForm)
{
    // Saturated and mid colours side by side, so that shares push channels past both ends and
    // the clamps of every neighbour bite; widths of one and two, and odd ones.
    std::mt19937 random(5);
    const int levels[] = {0, 1, 127, 128, 200, 254, 255};
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {2, 7}, {3, 2}, {37, 23}, {300, 201}};
    for (const auto& [w, h] : sizes) {
        TBitmap32 fast(w, h), plain;
        for (int i = 0; i < w * h; ++i) {
            const auto level = [&] { return uint8_t(random() % 3 ? levels[random() % 7] : random()); };
            fast.Bits()[i] = Color32(level(), level(), level(), uint8_t(random()));
        }
        plain.Assign(fast);
        DitherBlackWhite(fast);
        ScalarPath::DitherBlackWhite(plain);
        EXPECT_TRUE(SamePixels(fast, plain)) << w << " x " << h;
    }
}

// --- fast paths against their twins --------------------------------------------------------

TEST(XGR32_Basic, LookupTableOnBandsGivesTheBytesOfThePlainLoop)
{
    std::mt19937 random(37);
    TLookupTable table{};
    for (uint8_t& v : table)
        v = uint8_t(random());
    const int64_t threadsFrom = DrawThreadsFrom();
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 7}, {5, 5}, {208, 320}, {1021, 3}, {3, 1021}}) {
        TBitmap32 source(w, h);
        for (int i = 0; i < w * h; ++i)
            source.Bits()[i] = TColor32(random());
        TBitmap32 expected(w, h);
        ScalarPath::ApplyLookupTable(expected, source, table);
        for (int64_t from : {int64_t(1) << 40, int64_t(1)}) {
            SetDrawThreadsFrom(from); // one band, then as many bands as there are threads
            TBitmap32 dest;
            ApplyLookupTable(dest, source, table);
            EXPECT_EQ(PixelsOf(dest), PixelsOf(expected)) << w << " x " << h << " from " << from;
            for (const TEffectKernels& set : EffectKernelsUnderTest()) {
                TBitmap32 inPlace;
                inPlace.Assign(source);
                RunLookupTable(inPlace.Bits(), inPlace.Bits(), int64_t(w) * h, h, table, set);
                EXPECT_EQ(PixelsOf(inPlace), PixelsOf(expected)) << w << " x " << h << " in place, " << set.Name;
            }
        }
    }
    SetDrawThreadsFrom(threadsFrom);
}

#include "imaging/effects/XGR32_Effects.h"

#include "imaging/effects/XGR32_EffectSpans.h"
#include "imaging/effects/XGR32_EffectsCommon.h"
#include "imaging/effects/XGR32_PixelPaths.h"
#include "imaging/sets/SetsUnderTest.h"

#include "platform/gfx/DrawThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

enum : int {
    fxMonoNoise = 1, fxColorNoise, fxGaussian, fxSplitBlur, fxPosterize, fxSolarize, fxMosaic, fxTwist, fxFishEye,
    fxWaveH, fxWaveV, fxWave2, fxAddBorder, fxEmboss, fxDither, fxScroll, fxGradient, fxAverage, fxMedian,
    fxErosion, fxDilation, fxOpening, fxClosing, fxItAndMiss, fxKuwahara, fxOutline, fxTile
};

/** Opaque and translucent colours mixed: no effect may take a flat-colour shortcut. */
void FillRandom(TBitmap32& b, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, rng());
}

TBitmap32* Picture(TBitmap32& b, int w, int h, uint32_t seed)
{
    b.SetSize(w, h);
    FillRandom(b, seed);
    return &b;
}

std::vector<TColor32> Pixels(const TBitmap32& b) { return {b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height())}; }

/** True when the effect leaves a random picture of this size as it was. */
bool LeavesAsItWas(int w, int h, int effect, int p0, int p1 = 0)
{
    TBitmap32 b, before;
    Picture(b, w, h, uint32_t(effect + w));
    before.Assign(b);
    ApplyStandardEffect(b, effect, p0, p1, 0);
    return Pixels(b) == Pixels(before) && b.Width() == w && b.Height() == h;
}

struct TFilled : TBitmap32 {
    TFilled(int w, int h, TColor32 c) { SetSize(w, h, c); }
};

TColor32 Apply(TColor32 c, int effect, int p0, int p1 = 0, int p2 = 0)
{
    TBitmap32 b(1, 1);
    b.SetPixel(0, 0, c);
    ApplyStandardEffect(b, effect, p0, p1, p2);
    return b.Pixel(0, 0);
}

struct TDrawThreadsScope {
    TDrawThreadsScope(int threads, int64_t from) : FThreads(DrawThreads()), FFrom(DrawThreadsFrom())
    {
        SetDrawThreads(threads);
        SetDrawThreadsFrom(from);
    }
    ~TDrawThreadsScope()
    {
        SetDrawThreads(FThreads);
        SetDrawThreadsFrom(FFrom);
    }
    int FThreads;
    int64_t FFrom;
};

struct TSpansScope {
    explicit TSpansScope(const TEffectSpans* spans) { UseEffectSpans(spans); }
    ~TSpansScope() { UseEffectSpans(nullptr); }
};

} // namespace

// --- the table -------------------------------------------------------------------------------

TEST(XGR32_Effects, NamesInTheirOrder)
{
    const char* expected[StandardEffectCount] = {
        "No Filtering",      "Add Mono Noise",     "Add Color Noise",   "Gaussian Blur",     "Split Blur",
        "Posterize",         "Solarize",           "Mosaic",            "Twist",             "Fish Eye",
        "Wave Horizonal",    "Wave Vertical",      "Wave2",             "Add Border",        "Emboss",
        "Dither BW",         "Scroll",             "Gradient",          "Average",           "Median",
        "GreyScale Erosion", "GreyScale Dilation", "GreyScale Opening", "GreyScale Closing", "ItAndMiss",
        "Kuwahara",          "Outline",            "Tile"};
    for (int i = 0; i < StandardEffectCount; ++i)
        EXPECT_EQ(StandardEffectNames[size_t(i)], QString::fromLatin1(expected[i])) << i;
    EXPECT_EQ(StandardEffectInfo(-1).Name, QStringLiteral("No Filtering"));
    EXPECT_EQ(StandardEffectInfo(28).Name, QStringLiteral("No Filtering"));
}

TEST(XGR32_Effects, ParameterRowsOfTheDialog)
{
    struct Case {
        int Effect;
        int Shown;
        int Min[3], Max[3], Value[3];
    };
    // W x H = 300 x 200: the ranges of "Scroll" come from the picture.
    const Case cases[] = {
        {0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {fxMonoNoise, 1, {0, 0, 0}, {1000, 0, 0}, {128, 0, 0}},
        {fxColorNoise, 1, {0, 0, 0}, {1000, 0, 0}, {128, 0, 0}},
        {fxGaussian, 1, {0, 0, 0}, {20, 0, 0}, {0, 0, 0}},
        {fxSplitBlur, 1, {0, 0, 0}, {30, 0, 0}, {0, 0, 0}},
        {fxPosterize, 1, {1, 0, 0}, {255, 0, 0}, {128, 0, 0}},
        {fxSolarize, 1, {0, 0, 0}, {255, 0, 0}, {128, 0, 0}},
        {fxMosaic, 1, {0, 0, 0}, {255, 0, 0}, {10, 0, 0}},
        {fxTwist, 1, {1, 0, 0}, {255, 0, 0}, {50, 0, 0}},
        {fxFishEye, 1, {1, 0, 0}, {50, 0, 0}, {10, 0, 0}},
        {fxWaveH, 3, {1, 1, 0}, {50, 50, 2}, {25, 1, 0}},
        {fxWaveV, 3, {1, 1, 0}, {50, 50, 2}, {25, 1, 0}},
        {fxWave2, 3, {1, 1, 0}, {50, 50, 2}, {25, 1, 0}},
        {fxAddBorder, 2, {0, 0, 0}, {4096, 4096, 0}, {512, 512, 0}},
        {fxEmboss, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {fxDither, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {fxScroll, 2, {0, 0, 0}, {299, 199, 0}, {0, 0, 0}},
        {fxGradient, 3, {0, 0, 0}, {255, 255, 3}, {0, 255, 0}},
        {fxTile, 1, {1, 0, 0}, {16, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto rows = StandardEffectRows(c.Effect, 300, 200);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message() << StandardEffectNames[size_t(c.Effect)].toStdString() << " row " << k);
            EXPECT_EQ(rows[size_t(k)].Shown, k < c.Shown);
            EXPECT_TRUE(rows[size_t(k)].Caption.isEmpty());
            EXPECT_EQ(rows[size_t(k)].Min, c.Min[k]);
            EXPECT_EQ(rows[size_t(k)].Max, c.Max[k]);
            EXPECT_EQ(rows[size_t(k)].Value, c.Value[k]);
        }
    }
    for (int e = 18; e <= 26; ++e)
        EXPECT_FALSE(StandardEffectRows(e, 10, 10)[0].Shown) << e;
    // "Add Border" at its start values frames a smaller picture to 512 x 512, centred:
    // (512 - 100) / 2 = 206, (512 - 51) / 2 = 230.5 rounds to 230.
    TBitmap32 small;
    Picture(small, 100, 51, 3);
    const TColor32 corner = small.Pixel(0, 0);
    const auto border = StandardEffectRows(fxAddBorder, 100, 51);
    ApplyStandardEffect(small, fxAddBorder, border[0].Value, border[1].Value, border[2].Value);
    ASSERT_EQ(small.Width(), 512);
    ASSERT_EQ(small.Height(), 512);
    EXPECT_EQ(small.Pixel(206, 230), corner);
    EXPECT_EQ(small.Pixel(205, 230), 0u);
    EXPECT_EQ(small.Pixel(206, 229), 0u);
    // An empty picture leaves "Scroll" the range 0..0.
    EXPECT_EQ(StandardEffectRows(fxScroll, 0, 0)[0].Max, 0);
}

// --- mends -------------------------------------------------------------------------------

TEST(XGR32_Effects, ParametersOutsideTheRangesAreClamped)
{
    // A typed "Add Border" of 100000 x 100000 would ask for 40 GB: it is 4096 x 4096.
    TFilled b(10, 10, 0xFF102030u);
    ApplyStandardEffect(b, fxAddBorder, 100000, 100000, 0);
    ASSERT_EQ(b.Width(), 4096);
    ASSERT_EQ(b.Height(), 4096);
    EXPECT_EQ(b.Pixel(2043, 2043), 0xFF102030u);
    EXPECT_EQ(b.Pixel(2042, 2043), 0u);

    // "Scroll" offsets beyond the picture act as W - 1 and H - 1; negative ones as 0.
    TBitmap32 s, expected;
    Picture(s, 7, 5, 1);
    expected.Assign(s);
    ApplyStandardEffect(expected, fxScroll, 6, 4, 0);
    ApplyStandardEffect(s, fxScroll, 1000, 99999, 0);
    EXPECT_EQ(Pixels(s), Pixels(expected));
    Picture(s, 7, 5, 1);
    expected.Assign(s);
    ApplyStandardEffect(s, fxScroll, -5, -1, 0);
    EXPECT_EQ(Pixels(s), Pixels(expected));

    // Each other range, from both sides.
    struct Case {
        int Effect;
        TEffectValues Typed, Clamped;
    };
    const Case cases[] = {
        {fxSplitBlur, {-3, 0, 0}, {0, 0, 0}},    {fxSplitBlur, {31, 0, 0}, {30, 0, 0}},
        {fxGaussian, {100, 0, 0}, {20, 0, 0}},   {fxPosterize, {0, 0, 0}, {1, 0, 0}},
        {fxMosaic, {-1, 0, 0}, {0, 0, 0}},       {fxTwist, {0, 0, 0}, {1, 0, 0}},
        {fxFishEye, {51, 0, 0}, {50, 0, 0}},     {fxWaveH, {0, 99, 7}, {1, 50, 2}},
        {fxGradient, {-9, 300, 4}, {0, 255, 3}}, {fxTile, {17, 0, 0}, {16, 0, 0}},
        {fxEmboss, {5, 6, 7}, {0, 0, 0}},        {fxMonoNoise, {2000, 1, 1}, {1000, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampStandardEffectValues(c.Effect, c.Typed, 40, 30), c.Clamped) << c.Effect;
        TBitmap32 typed, clamped;
        Picture(typed, 40, 30, 7);
        Picture(clamped, 40, 30, 7);
        if (c.Effect == fxMonoNoise)
            continue;
        ApplyStandardEffect(typed, c.Effect, c.Typed[0], c.Typed[1], c.Typed[2]);
        ApplyStandardEffect(clamped, c.Effect, c.Clamped[0], c.Clamped[1], c.Clamped[2]);
        EXPECT_EQ(Pixels(typed), Pixels(clamped)) << c.Effect;
    }
}

TEST(XGR32_Effects, SplitAndGaussianBlurNeverReadOutsideThePicture)
{
    // The far index of the rule is H - y (W - x) once y + D passes the last row; for y = 0 and
    // D >= H that is H itself, which is taken as the last row (column).
    // A column of three, D = 30: y = 0 reads rows 0 and 2 (3 - 0 clamped), y = 1 rows 1 and 2,
    // y = 2 rows 2 and 1 (3 - 2), the row above already blurred. Red only: 100, 20, 0.
    TBitmap32 column(1, 3);
    column.SetPixel(0, 0, Color32(100, 0, 0));
    column.SetPixel(0, 1, Color32(20, 0, 0));
    column.SetPixel(0, 2, Color32(0, 0, 0));
    ApplyStandardEffect(column, fxSplitBlur, 30, 0, 0);
    EXPECT_EQ(RedComponent(column.Pixel(0, 0)), (100 + 0 + 100 + 0) >> 2);   // 50
    EXPECT_EQ(RedComponent(column.Pixel(0, 1)), (20 + 0 + 20 + 0) >> 2);     // 10
    EXPECT_EQ(RedComponent(column.Pixel(0, 2)), (0 + 10 + 0 + 10) >> 2);     // 5

    // A single pixel reads only itself, however far, and a row of two likewise at x = 0.
    for (const int d : {1, 5, 30}) {
        EXPECT_EQ(Apply(0x80C0A060u, fxSplitBlur, d), 0x80C0A060u) << d;
        EXPECT_EQ(Apply(0x80C0A060u, fxGaussian, d % 21), 0x80C0A060u) << d;
    }
    TBitmap32 row(2, 1);
    row.SetPixel(0, 0, Color32(200, 0, 0));
    row.SetPixel(1, 0, Color32(40, 0, 0));
    ApplyStandardEffect(row, fxGaussian, 0, 0, 0); // one split blur of distance 1
    // x = 0: columns 0 and 1 (0 + 1); x = 1: columns 0 (already 120) and 1 (2 - 1).
    EXPECT_EQ(RedComponent(row.Pixel(0, 0)), (200 + 40 + 200 + 40) >> 2);    // 120
    EXPECT_EQ(RedComponent(row.Pixel(1, 0)), (120 + 40 + 120 + 40) >> 2);    // 80
}

TEST(XGR32_Effects, AddBorderAndTilePlaceTranslucentPixelsAsTheyAre)
{
    const TColor32 glass = 0x40FF8000u, clear = 0x00123456u;
    for (const TDrawMode mode : {TDrawMode::dmBlend, TDrawMode::dmOpaque}) {
        TFilled b(6, 5, glass);
        b.SetPixel(1, 1, clear);
        b.SetDrawMode(mode);
        b.SetMasterAlpha(100);
        ApplyStandardEffect(b, fxAddBorder, 10, 8, 0);
        ASSERT_EQ(b.Width(), 10);
        // (10 - 6) / 2 = 2, (8 - 5) / 2 = 1.5 rounds to 2.
        EXPECT_EQ(b.Pixel(2, 2), glass);
        EXPECT_EQ(b.Pixel(3, 3), clear);
        EXPECT_EQ(b.Pixel(7, 6), glass);
        EXPECT_EQ(b.Pixel(1, 2), 0u);
        EXPECT_EQ(b.Pixel(2, 7), 0u);
        // The drawing properties of a new bitmap.
        EXPECT_EQ(b.DrawMode(), TDrawMode::dmOpaque);
        EXPECT_EQ(b.MasterAlpha(), 255);

        TFilled t(10, 10, glass);
        t.SetPixel(0, 0, clear);
        t.SetDrawMode(mode);
        ApplyStandardEffect(t, fxTile, 2, 0, 0);
        for (const auto& [x, y] : {std::pair{0, 0}, {5, 0}, {0, 5}, {5, 5}})
            EXPECT_EQ(t.Pixel(x, y), clear) << x << "," << y;
        EXPECT_EQ(t.Pixel(1, 0), glass);
        EXPECT_EQ(t.DrawMode(), mode);
    }
}

// --- golden results from the effects' definitions -------------------------------------------

TEST(XGR32_Effects, PosterizeSolarizeAndTheirBands)
{
    struct Case {
        int Effect, P;
        int In, Out;
    };
    const Case cases[] = {
        // Posterize 128: 0..64 -> 0 (64 / 128 = 0.5 rounds to 0), 65..191 -> 128, 192..255 -> 255
        // (1.5 rounds to 2, 256 clamped).
        {fxPosterize, 128, 0, 0},     {fxPosterize, 128, 64, 0},    {fxPosterize, 128, 65, 128},
        {fxPosterize, 128, 191, 128}, {fxPosterize, 128, 192, 255}, {fxPosterize, 128, 255, 255},
        {fxPosterize, 1, 77, 77},     {fxPosterize, 10, 15, 20},    {fxPosterize, 10, 25, 20},
        {fxPosterize, 10, 254, 250},  {fxPosterize, 255, 127, 0},   {fxPosterize, 255, 128, 255},
        // Solarize inverts when the average is above the threshold.
        {fxSolarize, 255, 255, 255},  {fxSolarize, 0, 1, 254},      {fxSolarize, 0, 0, 0},
        {fxSolarize, 100, 100, 100},  {fxSolarize, 100, 101, 154},
    };
    for (const Case& c : cases) {
        const TColor32 grey = Gray32(uint8_t(c.In), 0x37);
        EXPECT_EQ(Apply(grey, c.Effect, c.P), Gray32(uint8_t(c.Out), 0x37)) << c.Effect << " " << c.P << " " << c.In;
    }
    // Each channel on its own (blue like red and green); solarize looks at the average.
    EXPECT_EQ(Apply(Color32(64, 65, 192, 9), fxPosterize, 128), Color32(0, 128, 255, 9));
    EXPECT_EQ(Apply(Color32(0, 0, 3, 9), fxSolarize, 0), Color32(255, 255, 252, 9));
    EXPECT_EQ(Apply(Color32(0, 0, 2, 9), fxSolarize, 0), Color32(0, 0, 2, 9)); // 2 div 3 = 0
}

TEST(XGR32_Effects, NoiseOnlyBrightensWithinItsBounds)
{
    TBitmap32 b;
    for (const int amount : {0, 1})
        for (const int effect : {fxMonoNoise, fxColorNoise}) {
            Picture(b, 50, 40, 3);
            const auto before = Pixels(b);
            ApplyStandardEffect(b, effect, amount, 0, 0);
            EXPECT_EQ(Pixels(b), before) << effect << " " << amount;
        }
    // Amount 1000: n = uniform 0..999 less 500, clamped to 0..255: 0 for about half the
    // pixels, 255 for about a quarter (755..999), never darker, never wrapped.
    for (const int effect : {fxMonoNoise, fxColorNoise}) {
        TFilled grey(400, 250, Gray32(0, 0x55));
        ApplyStandardEffect(grey, effect, 1000, 0, 0);
        std::map<int, int> counts;
        int monoSame = 0;
        for (const TColor32 p : Pixels(grey)) {
            ASSERT_EQ(AlphaComponent(p), 0x55);
            ++counts[RedComponent(p)];
            monoSame += RedComponent(p) == BlueComponent(p) && GreenComponent(p) == BlueComponent(p);
        }
        const double n = 400.0 * 250.0;
        EXPECT_NEAR(counts[0] / n, 0.501, 0.01);
        EXPECT_NEAR(counts[255] / n, 0.245, 0.01);
        EXPECT_NEAR(counts[128] / n, 0.001, 0.0005);
        if (effect == fxMonoNoise)
            EXPECT_EQ(monoSame, 400 * 250);
        else
            EXPECT_LT(monoSame, 400 * 250 * 0.35);

        TFilled bright(200, 100, Color32(250, 0, 255, 3));
        ApplyStandardEffect(bright, effect, 100, 0, 0); // n in 0..49
        for (const TColor32 p : Pixels(bright)) {
            ASSERT_GE(RedComponent(p), 250);
            ASSERT_EQ(BlueComponent(p), 255);
            ASSERT_LE(GreenComponent(p), 49);
        }
    }
}

TEST(XGR32_Effects, MosaicBlocksFromTheTopLeft)
{
    EXPECT_TRUE(LeavesAsItWas(25, 25, fxMosaic, 1));
    EXPECT_TRUE(LeavesAsItWas(25, 25, fxMosaic, 0));
    TBitmap32 b, before;
    Picture(b, 25, 25, 11);
    before.Assign(b);
    ApplyStandardEffect(b, fxMosaic, 10, 0, 0); // blocks of 10, 10 and 5
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) {
            const int bx = x < 10 ? 0 : (x < 20 ? 10 : 20), by = y < 10 ? 0 : (y < 20 ? 10 : 20);
            ASSERT_EQ(b.Pixel(x, y), (before.Pixel(bx, by) & 0xFFFFFFu) | (before.Pixel(x, y) & 0xFF000000u)) << x << "," << y;
        }
    TBitmap32 empty;
    ApplyStandardEffect(empty, fxMosaic, 10, 0, 0);
    EXPECT_TRUE(empty.Empty());
}

TEST(XGR32_Effects, ScrollMovesColoursCyclicallyAndLeavesAlpha)
{
    TBitmap32 b, before;
    Picture(b, 6, 4, 5);
    before.Assign(b);
    ApplyStandardEffect(b, fxScroll, 5, 0, 0); // DX = W - 1
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(b.Pixel(5, y) & 0xFFFFFFu, before.Pixel(0, y) & 0xFFFFFFu);
        EXPECT_EQ(b.Pixel(0, y) & 0xFFFFFFu, before.Pixel(1, y) & 0xFFFFFFu);
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(AlphaComponent(b.Pixel(x, y)), AlphaComponent(before.Pixel(x, y)));
    }
    b.Assign(before);
    ApplyStandardEffect(b, fxScroll, 2, 3, 0);
    EXPECT_EQ(b.Pixel(2, 3) & 0xFFFFFFu, before.Pixel(0, 0) & 0xFFFFFFu);
    EXPECT_EQ(b.Pixel(1, 2) & 0xFFFFFFu, before.Pixel(5, 3) & 0xFFFFFFu);
}

TEST(XGR32_Effects, GradientRampsRiseFromLeftAndTop)
{
    struct Case {
        int A, B, Mode;
        int X, Y, Value;
    };
    // 11 x 5: tx = x / 10, ty = y / 4.
    const Case cases[] = {
        {0, 255, 0, 0, 3, 0},     {0, 255, 0, 10, 0, 255},  {0, 255, 0, 5, 2, 128}, // 127.5 rounds to 128
        {255, 0, 0, 0, 3, 0},     {255, 0, 0, 10, 1, 255},  {255, 0, 0, 3, 4, 76},  // (1 - .7) * -255 + 255 = 76.5
        {0, 255, 1, 9, 0, 0},     {0, 255, 1, 0, 4, 255},   {0, 255, 1, 3, 1, 64},  // 63.75
        {0, 255, 2, 10, 4, 255},  {0, 255, 2, 0, 0, 0},     {0, 255, 2, 5, 2, 128}, // 0.5 * 255 = 127.5
        {0, 200, 3, 5, 2, 100},   {0, 200, 3, 0, 0, 0},     {0, 200, 3, 10, 4, 0},  {0, 200, 3, 4, 1, 65}, // .2 + .125
        {100, 100, 0, 7, 3, 100},
    };
    for (const Case& c : cases) {
        TBitmap32 b;
        Picture(b, 11, 5, 2);
        const uint8_t alpha = AlphaComponent(b.Pixel(c.X, c.Y));
        ApplyStandardEffect(b, fxGradient, c.A, c.B, c.Mode);
        EXPECT_EQ(b.Pixel(c.X, c.Y), Gray32(uint8_t(c.Value), alpha)) << c.A << " " << c.B << " " << c.Mode << " (" << c.X << "," << c.Y << ")";
    }
    // A picture one pixel wide or high takes t = 0 along that axis.
    TFilled line(1, 5, 0);
    ApplyStandardEffect(line, fxGradient, 30, 200, 2);
    EXPECT_EQ(line.Pixel(0, 0), Gray32(30, 0));
    EXPECT_EQ(line.Pixel(0, 4), Gray32(115, 0)); // 0.5 * 170 + 30
}

TEST(XGR32_Effects, EmbossAverageAndMedian)
{
    TFilled flat(9, 7, Color32(10, 200, 255, 77));
    ApplyStandardEffect(flat, fxEmboss, 0, 0, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(flat.Pixel(x, y), y < 6 ? Gray32(127, 77) : Color32(10, 200, 255, 77));
    // (c + 255 - below) >> 1: 200 over 10 gives 222, 10 over 200 gives 32.
    TBitmap32 two(1, 2);
    two.SetPixel(0, 0, Color32(200, 10, 0, 1));
    two.SetPixel(0, 1, Color32(10, 200, 0, 2));
    ApplyStandardEffect(two, fxEmboss, 0, 0, 0);
    EXPECT_EQ(two.Pixel(0, 0), Color32(222, 32, 127, 1));

    // Average: 1 2 1 / 2 4 2 / 1 2 1 over 16, halves to even; the border stays.
    TFilled avg(3, 3, Color32(0, 0, 0, 5));
    avg.SetPixel(1, 1, Color32(2, 6, 10, 9)); // 4 x 2 / 16 = 0.5 -> 0, 24 / 16 = 1.5 -> 2, 2.5 -> 2
    avg.SetPixel(0, 0, Color32(24, 0, 0, 5));  // + 24 / 16 = 1.5 on red: 2
    ApplyStandardEffect(avg, fxAverage, 0, 0, 0);
    EXPECT_EQ(avg.Pixel(1, 1), Color32(2, 2, 2, 9));
    EXPECT_EQ(avg.Pixel(0, 0), Color32(24, 0, 0, 5));

    // Median: one bright pixel in a flat area goes; the windows at the edges hold k = 9..25
    // values and take the one at k / 2 rounded.
    TFilled spot(9, 9, Color32(40, 50, 60, 200));
    spot.SetPixel(4, 4, Color32(255, 255, 255, 3));
    spot.SetPixel(0, 0, Color32(255, 255, 255, 3));
    ApplyStandardEffect(spot, fxMedian, 0, 0, 0);
    EXPECT_EQ(spot.Pixel(4, 4), Color32(40, 50, 60, 3));
    EXPECT_EQ(spot.Pixel(0, 0), Color32(40, 50, 60, 3));
    // A 1 x 3 column: k = 3 at every pixel, position 1.5 -> 2, the largest.
    TBitmap32 col(1, 3);
    col.SetPixel(0, 0, Color32(1, 9, 5));
    col.SetPixel(0, 1, Color32(2, 8, 5));
    col.SetPixel(0, 2, Color32(3, 7, 5));
    ApplyStandardEffect(col, fxMedian, 0, 0, 0);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(col.Pixel(0, y), Color32(3, 9, 5));
    // 1 x 2: k = 2, position 1, the larger; 2 x 2: k = 4, position 2, the third smallest.
    TBitmap32 sq(2, 2);
    sq.SetPixel(0, 0, Color32(1, 0, 0));
    sq.SetPixel(1, 0, Color32(2, 0, 0));
    sq.SetPixel(0, 1, Color32(3, 0, 0));
    sq.SetPixel(1, 1, Color32(4, 0, 0));
    ApplyStandardEffect(sq, fxMedian, 0, 0, 0);
    EXPECT_EQ(sq.Pixel(1, 1), Color32(3, 0, 0));
}

TEST(XGR32_Effects, TileTwoOnHundredBySixty)
{
    TBitmap32 b;
    Picture(b, 100, 60, 4);
    TBitmap32 before;
    before.Assign(b);
    ApplyStandardEffect(b, fxTile, 2, 0, 0);
    for (const auto& [ox, oy] : {std::pair{0, 0}, {50, 0}, {0, 30}, {50, 30}})
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(b.Pixel(ox + x, oy + y), before.Pixel(x, y)) << ox << "," << oy;
    // Tiles under 5 pixels, or a count of 0, change nothing.
    for (const auto& [w, h, n] : {std::tuple{24, 100, 5}, {100, 9, 2}, {30, 30, 0}})
        EXPECT_TRUE(LeavesAsItWas(w, h, fxTile, n)) << w << "x" << h << " " << n;
    // 3 on 17 x 15: tiles of 5 x 5 at 0, 5, 10; the last column 15..16 shows the last copy.
    Picture(b, 17, 15, 8);
    before.Assign(b);
    ApplyStandardEffect(b, fxTile, 3, 0, 0);
    EXPECT_EQ(b.Pixel(16, 14), before.Pixel(6, 4));
    EXPECT_EQ(b.Pixel(9, 3), before.Pixel(4, 3));
}

TEST(XGR32_Effects, TwistAndFishEyeWrapAndKeepTheirCentres)
{
    // Pixels all different and linear in x and y: red 30 x, green 25 y, blue x + 9 y, alpha
    // 255 - x - 9 y. Sampled at (sx, sy) between the four pixels of its cell, a channel is that
    // same line at (sx, sy), until the cell reaches past an edge and wraps. Each pixel keeps its alpha.
    const auto fill = [](TBitmap32& b, int w, int h) {
        b.SetSize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.SetPixel(x, y, Color32(uint8_t(30 * x), uint8_t(25 * y), uint8_t(x + 9 * y), uint8_t(255 - x - 9 * y)));
    };
    struct TPixel {
        int X, Y;
        uint8_t R, G, B;
    };
    const auto expectPixels = [](const TBitmap32& b, std::initializer_list<TPixel> pixels, const char* name) {
        for (const TPixel& p : pixels)
            EXPECT_EQ(b.Pixel(p.X, p.Y), Color32(p.R, p.G, p.B, uint8_t(255 - p.X - 9 * p.Y)))
                << name << " at " << p.X << "," << p.Y << ": 0x" << std::hex << b.Pixel(p.X, p.Y);
    };
    TBitmap32 b;

    // Fish Eye 5 on 8 x 6: centre (4, 3), R = 8 x 0.5 = 4, and (x, y) takes the point at
    // R^2 / (2d) = 8 / d beyond the centre on the other side: (4 - 8 dx / d^2, 3 - 8 dy / d^2).
    fill(b, 8, 6);
    ApplyStandardEffect(b, fxFishEye, 5, 0, 0);
    expectPixels(b,
                 {
                     {4, 3, 120, 75, 31},   // d = 0: itself
                     {3, 3, 120, 75, 31},   // d = 1: (12, 3), column 12 wraps to 12 mod 8 = 4
                     {5, 3, 120, 75, 31},   // d = 1: (-4, 3): columns 3 and 4 weigh 0 and 1
                     {6, 3, 0, 75, 27},     // d = 2: (0, 3)
                     {7, 3, 40, 75, 28},    // d = 3: (1.333, 3): red 40, blue 28.33
                     {0, 3, 180, 75, 33},   // d = 4: (6, 3)
                     {2, 1, 180, 125, 51},  // d = 2.83: (4 + 2, 3 + 2)
                     // d = 3: (4, 5.667): rows 5 and 6 = 0 by 1/3 and 2/3: green 41.7, blue 49/3 + 8/3 = 19
                     {4, 0, 120, 42, 19},
                     {4, 4, 120, 25, 13},   // d = 1: (4, -5): rows 0 and 1 weigh 0 and 1
                 },
                 "Fish Eye");

    // Twist 4 on 9 x 9: centre (4, 4); (x, y) at distance d and angle t takes the point at d and
    // t - d / 4 + pi / 2: a quarter turn, twisted back by a quarter radian per pixel out.
    fill(b, 9, 9);
    ApplyStandardEffect(b, fxTwist, 4, 0, 0);
    expectPixels(b,
                 {
                     {4, 4, 120, 100, 40},  // d = 0: itself
                     {5, 4, 127, 124, 49},  // d = 1, 1.321 rad: (4.247, 4.969)
                     {6, 4, 149, 144, 57},  // d = 2, 1.071 rad: (4.959, 5.755)
                     {8, 4, 221, 154, 63},  // d = 4, 0.571 rad: (7.366, 6.161)
                     {4, 1, 186, 49, 24},   // d = 3, -0.75 rad: (6.195, 1.955)
                     {2, 6, 35, 94, 35},    // d = 2.83, 3.22 rad: (1.180, 3.779)
                     // d = 5.66, 4.084 rad: (0.673, -0.575): below 0 rows 0 and 1 weigh 0.575 and
                     // 0.425, so green is 25 x 0.425 = 10.6
                     {0, 0, 20, 11, 4},
                     // the same turned half round: (7.327, 8.575), row 9 wraps to row 0 weighing
                     // 0.575: green 200 x 0.425 = 85.0, blue 79.3 x 0.425 + 7.3 x 0.575 = 37.9
                     {8, 8, 220, 85, 38},
                 },
                 "Twist 4");

    // Twist 255 on 5 x 5: a quarter turn about (2, 2), twisted by d / 255 only.
    fill(b, 5, 5);
    ApplyStandardEffect(b, fxTwist, 255, 0, 0);
    expectPixels(b,
                 {
                     {3, 2, 60, 75, 29},    // d = 1: (2.004, 3.000), near pixel (2, 3)
                     {2, 0, 120, 50, 22},   // d = 2: (4.000, 1.984), near pixel (4, 2)
                     {0, 2, 60, 0, 2},      // d = 2: (1.984, 0.000), near pixel (2, 0)
                     // d = 2.83: (0.022, 4.022), near pixel (0, 4); row 5 wraps to row 0 weighing
                     // 0.022: green 100 x 0.978 = 97.8
                     {4, 4, 1, 98, 35},
                 },
                 "Twist 255");

    // Sources beyond the edges wrap: on a flat picture every pixel stays as it is.
    TFilled flat(13, 9, Color32(90, 80, 70, 60));
    ApplyStandardEffect(flat, fxFishEye, 50, 0, 0);
    ApplyStandardEffect(flat, fxTwist, 1, 0, 0);
    for (const TColor32 p : Pixels(flat))
        ASSERT_EQ(p, Color32(90, 80, 70, 60));
}

TEST(XGR32_Effects, WavesMoveAsDefined)
{
    // "Wave Horizonal" with A = 25 on a picture 40 pixels high changes nothing, nor "Wave
    // Vertical" with A = 4 on one 12 wide (W < 3A + 1).
    EXPECT_TRUE(LeavesAsItWas(30, 40, fxWaveH, 25, 1));
    EXPECT_TRUE(LeavesAsItWas(12, 3, fxWaveV, 4, 4));
    TBitmap32 b, before;
    // A = 2, mode 0 on 6 x 10: k = π/4; column shifts d(0) = 0, d(x) = round(2 sin((x - 1) π/4)):
    // 0, 0, 1, 2, 1, 0 (1.414 -> 1, 2, 1.414 -> 1, 0 for x = 5: sin π = 0). Rows 5 down to 2
    // go to r + 2 + d.
    Picture(b, 6, 10, 6);
    before.Assign(b);
    ApplyStandardEffect(b, fxWaveH, 2, 1, 0);
    const int d[6] = {0, 0, 1, 2, 1, 0};
    for (int x = 0; x < 6; ++x)
        for (int r = 2; r <= 5; ++r)
            EXPECT_EQ(b.Pixel(x, r + 2 + d[x]), before.Pixel(x, r)) << x << "," << r;
    EXPECT_EQ(b.Pixel(0, 0), before.Pixel(0, 0));
    EXPECT_EQ(b.Pixel(3, 4), before.Pixel(3, 4)); // no copy reaches (3, 4): rows 6..9 do

    // "Wave Vertical" with P = A shifts columns 2A..W - A - 1 by A in every row.
    Picture(b, 20, 3, 9);
    before.Assign(b);
    ApplyStandardEffect(b, fxWaveV, 4, 4, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(b.Pixel(x, y), before.Pixel(x >= 8 && x <= 15 ? x + 4 : x, y)) << x << "," << y;

    // "Wave2" mode 0: the shift depends on the row only; pushed to x = W it lands on x = 1.
    // Row 0: angle 0, no shift. Row 2 with P = 1: round(3 sin 2) = 3 (2.73).
    Picture(b, 8, 3, 10);
    before.Assign(b);
    ApplyStandardEffect(b, fxWave2, 3, 1, 0);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(b.Pixel(x, 0), before.Pixel(x, 0));
    EXPECT_EQ(b.Pixel(1, 2) & 0xFFFFFFu, before.Pixel(5, 2) & 0xFFFFFFu); // 5 + 3 = 8 = W -> 8 - 7 = 1
    EXPECT_EQ(b.Pixel(3, 2) & 0xFFFFFFu, before.Pixel(7, 2) & 0xFFFFFFu); // 10 - 7, drawn after 0 + 3
    EXPECT_EQ(b.Pixel(0, 2), before.Pixel(0, 2));                        // no source reaches x = 0
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(AlphaComponent(b.Pixel(x, 2)), AlphaComponent(before.Pixel(x, 2)));
}

TEST(XGR32_Effects, GreyLevelOperations)
{
    const TColor32 white = Color32(255, 255, 255, 0x90), black = Color32(0, 0, 0, 0x91);
    TFilled b(7, 7, white);
    b.SetPixel(3, 3, black);
    b.SetDrawMode(TDrawMode::dmBlend);
    ApplyStandardEffect(b, fxErosion, 0, 0, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool square = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
            ASSERT_EQ(b.Pixel(x, y), Gray32(square ? 0 : 255, x == 3 && y == 3 ? 0x91 : 0x90)) << x << "," << y;
        }
    EXPECT_EQ(b.DrawMode(), TDrawMode::dmOpaque); // the result bitmap's drawing properties

    b.SetSize(7, 7, white);
    b.SetPixel(3, 3, black);
    ApplyStandardEffect(b, fxDilation, 0, 0, 0);
    EXPECT_EQ(b.Pixel(3, 3), Gray32(255, 0x91));

    // The outer ring is computed from its neighbours inside: a black corner erodes its corner
    // 2 x 2 block, no transparent black frame.
    b.SetSize(5, 4, white);
    b.SetPixel(0, 0, black);
    ApplyStandardEffect(b, fxErosion, 0, 0, 0);
    EXPECT_EQ(b.Pixel(1, 1), Gray32(0, 0x90));
    EXPECT_EQ(b.Pixel(2, 0), Gray32(255, 0x90));
    EXPECT_EQ(b.Pixel(4, 3), Gray32(255, 0x90));

    // Opening and closing leave a flat grey; ItAndMiss of a flat picture is black, alpha 255,
    // draw mode blend; grey is (r + g + b) div 3.
    for (const int effect : {fxOpening, fxClosing}) {
        TFilled g(6, 5, Color32(10, 20, 31, 0x40));
        ApplyStandardEffect(g, effect, 0, 0, 0);
        for (const TColor32 p : Pixels(g))
            ASSERT_EQ(p, Gray32(20, 0x40)) << effect;
    }
    TFilled flat(6, 5, Color32(10, 20, 31, 0x40));
    ApplyStandardEffect(flat, fxItAndMiss, 0, 0, 0);
    for (const TColor32 p : Pixels(flat))
        ASSERT_EQ(p, 0xFF000000u);
    EXPECT_EQ(flat.DrawMode(), TDrawMode::dmBlend);

    // Outline: a white square on black keeps its one-pixel rim and turns its inside black;
    // other grey levels stay.
    TFilled o(9, 9, Color32(0, 0, 0));
    o.FillRect(2, 2, 7, 7, Color32(255, 255, 255));
    o.SetPixel(0, 8, Color32(90, 90, 93));
    ApplyStandardEffect(o, fxOutline, 0, 0, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool inSquare = x >= 2 && x <= 6 && y >= 2 && y <= 6;
            const bool rim = inSquare && (x == 2 || x == 6 || y == 2 || y == 6);
            const int v = x == 0 && y == 8 ? 91 : (rim ? 255 : 0);
            ASSERT_EQ(o.Pixel(x, y), Gray32(uint8_t(v))) << x << "," << y;
        }
    // A white picture: nothing touches black, so all of it (the outer ring too) turns black.
    EXPECT_EQ(Apply(Color32(255, 255, 255, 7), fxOutline, 0), Gray32(0, 7));
}

TEST(XGR32_Effects, EveryEffectSignalsOnceWhenItRan)
{
    for (int effect = 1; effect < StandardEffectCount; ++effect) {
        TBitmap32 b;
        Picture(b, 30, 20, 1);
        int changes = 0;
        b.OnChange = [&](TBitmap32&) { ++changes; };
        const auto rows = StandardEffectRows(effect, 30, 20);
        ApplyStandardEffect(b, effect, rows[0].Value, rows[1].Value, rows[2].Value);
        // At their start values these change nothing on 30 x 20: distance 0, no offset, and
        // waves of amplitude 25 need 76 pixels.
        const bool noOp = effect == fxSplitBlur || effect == fxScroll || effect == fxWaveH || effect == fxWaveV;
        EXPECT_EQ(changes, noOp ? 0 : 1) << StandardEffectNames[size_t(effect)].toStdString();
    }
    TBitmap32 b(4, 4);
    int changes = 0;
    b.OnChange = [&](TBitmap32&) { ++changes; };
    ApplyStandardEffect(b, 0, 1, 2, 3);
    ApplyStandardEffect(b, 28, 1, 2, 3);
    ApplyStandardEffect(b, fxAddBorder, 3, 3, 0); // smaller: nothing
    EXPECT_EQ(changes, 0);
}

// A layer of a multi-layer file may be 0 pixels wide or high (a valid file): every effect takes
// it at the dialog's start values and at the ends of its ranges without touching a row it does
// not have, and "Add Border" makes it the bordered size, every pixel transparent black.
TEST(XGR32_Effects, EveryEffectTakesAPictureWithoutWidthOrHeight)
{
    for (const auto& [w, h] : {std::pair{0, 7}, {7, 0}, {0, 0}}) {
        for (int effect = 1; effect < StandardEffectCount; ++effect) {
            SCOPED_TRACE(StandardEffectNames[size_t(effect)].toStdString() + " on " + std::to_string(w) + " x " +
                         std::to_string(h));
            const auto rows = StandardEffectRows(effect, w, h);
            for (const bool atMax : {false, true}) {
                TBitmap32 b;
                b.SetSize(w, h);
                const auto value = [&](int k) { return atMax ? rows[size_t(k)].Max : rows[size_t(k)].Value; };
                ApplyStandardEffect(b, effect, value(0), value(1), value(2));
                if (effect != fxAddBorder) {
                    EXPECT_EQ(b.Width(), w);
                    EXPECT_EQ(b.Height(), h);
                    continue;
                }
                ASSERT_EQ(b.Width(), value(0));
                ASSERT_EQ(b.Height(), value(1));
                const TColor32* bits = b.Bits();
                EXPECT_TRUE(std::all_of(bits, bits + size_t(b.Width()) * size_t(b.Height()),
                                        [](TColor32 c) { return c == 0; }));
            }
        }
    }
}

// --- fast paths against their plain twins ---------------------------------------------------

namespace {

// The plain form of each effect: its own ApplyScalar where it has one; for the effects whose
// Apply is their only form, the definition written out here (Kuwahara: the filter's own plain
// form, held to worked cases in the convolution tests).
void ApplyPlainForm(int effect, const TEffectValues& p, const TStandardEffect& fx, TBitmap32& b)
{
    const int w = b.Width(), h = b.Height();
    if (effect == fxKuwahara) {
        ScalarPath::KuwaharaFilter(b);
    } else if (effect == fxWaveH) {
        // Rows H - 1 - 2A down to A: pixel (x, r) goes to (x, r + A + d), d worked from x - 1.
        const int a = p[0], period = p[1], mode = p[2];
        if (a == 0 || mode < 0 || mode > 2 || h - 1 - 2 * a < a)
            return;
        TBitmap32 copy;
        copy.Assign(b);
        const double k = std::numbers::pi / 2 / a;
        for (int r = h - 1 - 2 * a; r >= a; --r) {
            int d = 0;
            for (int x = 0; x < w; ++x) {
                b.SetPixel(x, r + a + d, copy.Pixel(x, r));
                const double wave = mode == 0   ? a * std::sin(x * k)
                                    : mode == 1 ? a * std::sin(x * k) * std::cos(x * k)
                                                : a * std::sin(x * k) * std::sin(period * k * x);
                d = int(std::nearbyint(wave));
            }
        }
    } else if (effect == fxAddBorder) {
        // A new bitmap of NW x NH, all 0, the picture at the rounded centring offsets.
        const int nw = p[0], nh = p[1];
        if (nw < w || nh < h)
            return;
        const int ox = int(std::nearbyint((nw - w) / 2.0)), oy = int(std::nearbyint((nh - h) / 2.0));
        TBitmap32 framed(nw, nh);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                framed.SetPixel(x + ox, y + oy, b.Pixel(x, y));
        b.Assign(framed);
    } else {
        fx.ApplyScalar(b);
    }
}

} // namespace

TEST(XGR32_Effects, FastPathsGiveTheBytesOfThePlainForms)
{
    struct Values {
        int Effect;
        TEffectValues P;
    };
    std::vector<Values> runs;
    for (int effect = 1; effect < StandardEffectCount; ++effect) {
        const auto rows = StandardEffectRows(effect, 9, 9);
        runs.push_back({effect, {rows[0].Value, rows[1].Value, rows[2].Value}});
    }
    const Values more[] = {
        {fxSplitBlur, {1, 0, 0}},   {fxSplitBlur, {3, 0, 0}},   {fxSplitBlur, {30, 0, 0}}, {fxGaussian, {4, 0, 0}},
        {fxMosaic, {3, 0, 0}},      {fxMosaic, {255, 0, 0}},    {fxTwist, {1, 0, 0}},      {fxTwist, {7, 0, 0}},
        {fxTwist, {255, 0, 0}},     {fxFishEye, {1, 0, 0}},
        {fxFishEye, {50, 0, 0}},    {fxScroll, {1, 2, 0}},      {fxScroll, {99999, 99999, 0}},
        {fxGradient, {200, 10, 3}}, {fxGradient, {5, 250, 2}},  {fxTile, {3, 0, 0}},       {fxPosterize, {7, 0, 0}},
        {fxSolarize, {60, 0, 0}},   {fxWave2, {7, 3, 2}},       {fxWaveV, {1, 3, 0}},      {fxMonoNoise, {1000, 0, 0}},
        {fxColorNoise, {77, 0, 0}}, {fxAddBorder, {1100, 400, 0}}, {fxAddBorder, {1022, 1031, 0}},
        {fxWaveH, {1, 1, 0}},       {fxWaveH, {2, 3, 1}},       {fxWaveH, {5, 3, 2}},
    };
    runs.insert(runs.end(), std::begin(more), std::end(more));
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 7}, {5, 5}, {208, 320}, {1021, 3}, {3, 1021}, {37, 41}};
    TDrawThreadsScope threads(4, 1); // bands on threads for every picture
    for (const Values& run : runs)
        for (const auto& [w, h] : sizes) {
            TBitmap32 fast, plain;
            Picture(fast, w, h, uint32_t(run.Effect * 1000 + w));
            plain.Assign(fast);
            const TEffectValues p = ClampStandardEffectValues(run.Effect, run.P, w, h);
            auto a = MakeStandardEffect(run.Effect);
            a->SetValues(p, w, h);
            StandardEffects::SetNoiseSeed(*a, 42);
            a->Apply(fast);
            ApplyPlainForm(run.Effect, p, *a, plain);
            ASSERT_EQ(fast.Width(), plain.Width());
            ASSERT_EQ(fast.Height(), plain.Height());
            const std::vector<TColor32> got = Pixels(fast), want = Pixels(plain);
            const size_t at = size_t(std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin());
            ASSERT_EQ(at, got.size()) << StandardEffectNames[size_t(run.Effect)].toStdString() << " " << p[0] << ","
                                      << p[1] << "," << p[2] << " on " << w << " x " << h << ": pixel "
                                      << at % size_t(fast.Width()) << "," << at / size_t(fast.Width()) << " is 0x"
                                      << std::hex << got[at] << " instead of 0x" << want[at];
            EXPECT_EQ(fast.DrawMode(), plain.DrawMode()) << run.Effect;
        }
}

TEST(XGR32_Effects, TwistAndFishEyeGiveThePlainBytesOnLargePictures)
{
    // Enough pixels for the quick sources to meet, now and then, a value next to a rounding
    // midpoint and fall back to the defined one; odd and even sides, so that the centre lies
    // on a pixel and between pixels.
    struct TRun {
        int Effect, Amount, W, H;
    };
    const TRun runs[] = {{fxTwist, 1, 301, 257},   {fxTwist, 50, 640, 480}, {fxTwist, 255, 255, 300},
                         {fxFishEye, 1, 640, 481}, {fxFishEye, 10, 301, 300}, {fxFishEye, 50, 400, 257}};
    TDrawThreadsScope threads(4, 1);
    for (const TRun& run : runs) {
        TBitmap32 fast, plain;
        Picture(fast, run.W, run.H, uint32_t(run.Effect * 7 + run.Amount));
        plain.Assign(fast);
        auto effect = MakeStandardEffect(run.Effect);
        effect->SetValues({run.Amount, 0, 0}, run.W, run.H);
        effect->Apply(fast);
        effect->ApplyScalar(plain);
        EXPECT_TRUE(Pixels(fast) == Pixels(plain))
            << StandardEffectNames[size_t(run.Effect)].toStdString() << " " << run.Amount << " on " << run.W << " x " << run.H;
    }
}

TEST(XGR32_Effects, EverySpanSetGivesTheBytesOfThePlainOne)
{
    const std::span<const TEffectSpans> sets = EffectSpansUnderTest();
    ASSERT_GE(sets.size(), 2u);
    const TEffectSpans& plain = sets[0];
    std::mt19937 rng(5);
    for (const int count : {1, 2, 15, 16, 17, 63, 64, 65, 200}) {
        std::vector<TColor32> rows[5];
        std::vector<TColor32> out0(static_cast<size_t>(count)), out1(static_cast<size_t>(count));
        for (auto& r : rows) {
            r.resize(size_t(count) + 64);
            for (auto& p : r)
                p = rng();
        }
        const TColor32* at[5];
        for (int k = 0; k < 5; ++k)
            at[k] = rows[k].data() + 32;
        std::vector<uint8_t> g0(static_cast<size_t>(count)), g1(static_cast<size_t>(count));
        for (const TEffectSpans& set : sets.subspan(1)) {
            SCOPED_TRACE(testing::Message() << set.Name << " " << count);
            for (auto& p : out0)
                p = rng();
            out1 = out0;
            plain.FourCornerMean(at[0], at[1], out0.data(), count, 7);
            set.FourCornerMean(at[0], at[1], out1.data(), count, 7);
            EXPECT_EQ(out0, out1);
            plain.Average3x3(at[0], at[1], at[2], out0.data(), count);
            set.Average3x3(at[0], at[1], at[2], out1.data(), count);
            EXPECT_EQ(out0, out1);
            plain.Median5x5(at, out0.data(), count);
            set.Median5x5(at, out1.data(), count);
            EXPECT_EQ(out0, out1);
            std::vector<TColor32> e0(at[0], at[0] + count), e1 = e0;
            plain.Emboss(e0.data(), at[1], count);
            set.Emboss(e1.data(), at[1], count);
            EXPECT_EQ(e0, e1);
            const uint8_t* b[3] = {reinterpret_cast<const uint8_t*>(at[0]), reinterpret_cast<const uint8_t*>(at[1]),
                                   reinterpret_cast<const uint8_t*>(at[2])};
            plain.Min3(b[0], b[1], b[2], g0.data(), count);
            set.Min3(b[0], b[1], b[2], g1.data(), count);
            EXPECT_EQ(g0, g1);
            plain.Max3(b[0], b[1], b[2], g0.data(), count);
            set.Max3(b[0], b[1], b[2], g1.data(), count);
            EXPECT_EQ(g0, g1);
        }
    }
}

TEST(XGR32_Effects, MedianNetworkSelectsTheMiddleOfEveryInput)
{
    // By the 0-1 principle a comparator network that leaves the 13th smallest of every input of
    // 0s and 1s in wire 12 does so for every input. Each bit of a 64-bit word is one input; all
    // 2^25 inputs in 2^19 words.
    for (uint64_t block = 0; block < (uint64_t(1) << 19); ++block) {
        uint64_t v[25];
        for (int i = 0; i < 6; ++i) { // inputs 0..5 from the bit's index within the word
            uint64_t word = 0;
            for (int bit = 0; bit < 64; ++bit)
                word |= uint64_t((bit >> i) & 1) << bit;
            v[i] = word;
        }
        for (int i = 6; i < 25; ++i)
            v[i] = (block >> (i - 6)) & 1 ? ~uint64_t(0) : 0;
        // The median of 0s and 1s is 1 exactly when at least 13 are 1: the bit's own index
        // holds the ones of inputs 0..5, the block those of the others.
        const int blockOnes = std::popcount(block);
        uint64_t expected = 0;
        for (int bit = 0; bit < 64; ++bit)
            expected |= uint64_t(std::popcount(unsigned(bit)) + blockOnes >= 13) << bit;
        for (const TExchange& e : Median25Network) {
            const uint64_t lo = v[e.I] & v[e.J], hi = v[e.I] | v[e.J];
            if (e.Keep != TExchangeKeep::ekMax)
                v[e.I] = lo;
            if (e.Keep != TExchangeKeep::ekMin)
                v[e.J] = hi;
        }
        ASSERT_EQ(v[12], expected) << block;
    }
}

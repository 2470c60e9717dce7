#include "platform/gfx/Resamplers.h"

#include "common/PixelChecks.h"

#include "common/PixelHash.h"
#include "platform/gfx/DrawThreads.h"
#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>

namespace {

constexpr TStretchFilter AllFilters[] = {TStretchFilter::sfNearest, TStretchFilter::sfDraft,  TStretchFilter::sfLinear,
                                         TStretchFilter::sfCosine,  TStretchFilter::sfSpline, TStretchFilter::sfLanczos,
                                         TStretchFilter::sfMitchell};

// A small bitmap whose pixels are all different.
void FillPattern(TBitmap32& b)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, Color32(uint8_t(x * 40), uint8_t(y * 40), uint8_t(x * 7 + y * 3), uint8_t(255 - x - y)));
}

const TSpanTransfer Opaque(TDrawMode::dmOpaque, TCombineMode::cmBlend, 255);

} // namespace

TEST(Resamplers, NearestDuplicatesPixelsExactly)
{
    TBitmap32 src(2, 2);
    FillPattern(src);
    TTestBitmap dst(4, 6, clTransparent32);
    StretchTransfer(dst, QRect(0, 0, 4, 6), dst.BoundsRect(), src, src.BoundsRect(), TStretchFilter::sfNearest, Opaque);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.Pixel(x, y), src.Pixel(x / 2, y / 3)) << x << "," << y;
}

TEST(Resamplers, NearestShrinkTakesTheCentralSource)
{
    TBitmap32 src(6, 1);
    FillPattern(src);
    TTestBitmap dst(2, 1, 0);
    StretchTransfer(dst, QRect(0, 0, 2, 1), dst.BoundsRect(), src, src.BoundsRect(), TStretchFilter::sfNearest, Opaque);
    // Destination pixel centres 0.5 and 1.5 map to source 1.5 and 4.5.
    EXPECT_EQ(dst.Pixel(0, 0), src.Pixel(1, 0));
    EXPECT_EQ(dst.Pixel(1, 0), src.Pixel(4, 0));
}

TEST(Resamplers, EqualSizesCopyUnfilteredWithEveryFilter)
{
    TBitmap32 src(5, 4);
    FillPattern(src);
    for (TStretchFilter f : AllFilters) {
        TTestBitmap dst(7, 6, 0);
        StretchTransfer(dst, QRect(1, 2, 5, 4), dst.BoundsRect(), src, src.BoundsRect(), f, Opaque);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(dst.Pixel(x + 1, y + 2), src.Pixel(x, y)) << int(f);
        EXPECT_EQ(dst.Pixel(0, 0), 0u);
    }
}

TEST(Resamplers, ConstantImagesStayConstantUnderEveryFilter)
{
    const TColor32 c = 0x80C04010u;
    TTestBitmap src(7, 5, c);
    const QSize sizes[] = {{3, 2}, {16, 11}, {7, 13}, {1, 1}};
    for (TStretchFilter f : AllFilters)
        for (QSize s : sizes) {
            TTestBitmap dst(s.width(), s.height(), 0);
            StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), src, src.BoundsRect(), f, Opaque);
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x)
                    ASSERT_EQ(dst.Pixel(x, y), c) << int(f) << " " << s.width() << "x" << s.height();
        }
}

TEST(Resamplers, ClippingWritesOnlyInsideTheClipAndTheBitmap)
{
    TTestBitmap src(4, 4, clRed32);
    for (TStretchFilter f : AllFilters) {
        TTestBitmap dst(10, 10, clBlack32);
        // The target reaches past the bitmap on the left; the clip keeps columns 2..5 and rows 1..3.
        StretchTransfer(dst, QRect(-3, 0, 12, 8), QRect(2, 1, 4, 3), src, src.BoundsRect(), f, Opaque);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
                ASSERT_EQ(dst.Pixel(x, y), inside ? clRed32 : clBlack32) << int(f) << " " << x << "," << y;
            }
    }
}

TEST(Resamplers, ClippedPixelsMatchTheUnclippedStretch)
{
    TBitmap32 src(5, 3);
    FillPattern(src);
    for (TStretchFilter f : AllFilters) {
        TTestBitmap whole(13, 9, 0);
        TTestBitmap part(13, 9, 0);
        StretchTransfer(whole, whole.BoundsRect(), whole.BoundsRect(), src, src.BoundsRect(), f, Opaque);
        StretchTransfer(part, part.BoundsRect(), QRect(4, 3, 5, 4), src, src.BoundsRect(), f, Opaque);
        for (int y = 3; y < 7; ++y)
            for (int x = 4; x < 9; ++x)
                ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x, y)) << int(f);
    }
}

TEST(Resamplers, SourceRectangleLimitsWhatIsRead)
{
    // Only the red middle column is read: kernels reaching past it repeat it, never the green.
    TTestBitmap src(3, 2, clGreen32);
    src.SetPixel(1, 0, clRed32);
    src.SetPixel(1, 1, clRed32);
    for (TStretchFilter f : AllFilters) {
        TTestBitmap dst(6, 5, 0);
        StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), src, QRect(1, 0, 1, 2), f, Opaque);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(dst.Pixel(x, y), clRed32) << int(f);
    }
}

TEST(Resamplers, LinearUpscaleInterpolatesBetweenNeighbours)
{
    TBitmap32 src(2, 1);
    src.SetPixel(0, 0, Gray32(0));
    src.SetPixel(1, 0, Gray32(200));
    TTestBitmap dst(4, 1, 0);
    StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), src, src.BoundsRect(), TStretchFilter::sfLinear, Opaque);
    // Centres 0.25, 0.75, 1.25, 1.75 of source pixels centred at 0.5 and 1.5.
    EXPECT_EQ(dst.Pixel(0, 0), Gray32(0));
    EXPECT_EQ(dst.Pixel(1, 0), Gray32(50));
    EXPECT_EQ(dst.Pixel(2, 0), Gray32(150));
    EXPECT_EQ(dst.Pixel(3, 0), Gray32(200));
}

TEST(Resamplers, DraftShrinkAveragesBoxes)
{
    TBitmap32 src(4, 1);
    src.SetPixel(0, 0, Gray32(0));
    src.SetPixel(1, 0, Gray32(100));
    src.SetPixel(2, 0, Gray32(200));
    src.SetPixel(3, 0, Gray32(250));
    TTestBitmap dst(2, 1, 0);
    StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), src, src.BoundsRect(), TStretchFilter::sfDraft, Opaque);
    EXPECT_EQ(dst.Pixel(0, 0), Gray32(50));
    EXPECT_EQ(dst.Pixel(1, 0), Gray32(225));
}

TEST(Resamplers, DrawModesApplyToTheResampledRows)
{
    TTestBitmap src(1, 1, 0x80FF0000u);
    TTestBitmap dst(2, 2, clBlue32);
    src.SetDrawMode(TDrawMode::dmBlend);
    StretchDraw(src, dst, dst.BoundsRect());
    EXPECT_EQ(dst.Pixel(1, 1), BlendReg(0x80FF0000u, clBlue32));

    TBitmap32 keyed(2, 1);
    keyed.SetPixel(0, 0, clGreen32);
    keyed.SetPixel(1, 0, clWhite32);
    keyed.SetDrawMode(TDrawMode::dmTransparent);
    keyed.SetOuterColor(clWhite32);
    TTestBitmap under(2, 1, clBlack32);
    StretchDraw(keyed, under, under.BoundsRect());
    EXPECT_EQ(under.Pixel(0, 0), clGreen32);
    EXPECT_EQ(under.Pixel(1, 0), clBlack32);
}

TEST(Resamplers, StretchDrawRaisesOneChange)
{
    TTestBitmap src(2, 2, clRed32);
    TTestBitmap dst(4, 4, 0);
    int changes = 0;
    dst.OnChange = [&](TBitmap32&) { ++changes; };
    StretchDraw(src, dst, dst.BoundsRect());
    EXPECT_EQ(changes, 1);
}

TEST(Resamplers, EmptyOrOutsideTargetsDrawNothing)
{
    TTestBitmap src(2, 2, clRed32);
    TTestBitmap dst(3, 3, clBlack32);
    StretchTransfer(dst, QRect(5, 5, 4, 4), dst.BoundsRect(), src, src.BoundsRect(), TStretchFilter::sfLinear, Opaque);
    StretchTransfer(dst, QRect(0, 0, 0, 3), dst.BoundsRect(), src, src.BoundsRect(), TStretchFilter::sfLinear, Opaque);
    TBitmap32 empty;
    StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), empty, empty.BoundsRect(), TStretchFilter::sfLinear, Opaque);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst.Pixel(x, y), clBlack32);
}

namespace {

struct TStretchCase {
    const char* Name;
    QSize Source;
    QRect SourceRect, Target, Clip;
};

// Growing, shrinking, both at once, clipped, partly outside, from a part of the source, thin.
const TStretchCase StretchCases[] = {
    {"grow", {7, 5}, {0, 0, 7, 5}, {0, 0, 23, 17}, {0, 0, 40, 40}},
    {"grow 3x", {9, 6}, {0, 0, 9, 6}, {2, 1, 27, 18}, {0, 0, 40, 40}},
    {"shrink", {40, 30}, {0, 0, 40, 30}, {0, 0, 13, 9}, {0, 0, 40, 40}},
    {"shrink far", {77, 60}, {0, 0, 77, 60}, {3, 3, 5, 4}, {0, 0, 40, 40}},
    {"grow and shrink", {9, 31}, {0, 0, 9, 31}, {1, 2, 27, 8}, {0, 0, 40, 40}},
    {"clipped", {11, 8}, {0, 0, 11, 8}, {-5, -3, 38, 29}, {3, 2, 20, 17}},
    {"part of the source", {20, 20}, {4, 6, 9, 7}, {0, 0, 31, 25}, {0, 0, 40, 40}},
    {"one column", {1, 9}, {0, 0, 1, 9}, {5, 0, 3, 30}, {0, 0, 40, 40}},
};

} // namespace

TEST(Resamplers, StretchesKeepTheirBytes)
{
    // Hashes of these stretches as the resampler has always drawn them, for every filter, copied
    // and blended: a change of any pixel of any of them shows here.
    const uint64_t expected[std::size(AllFilters)][2][std::size(StretchCases)] = {
        {{0x531f12e7a1a5f34eu, 0x4dc4e7037ab07cbdu, 0x9512571d8e4e91d1u, 0x1ba1860fd97b7846u, 0xa212aceb8a1436e3u, 0xc1415e18f4f89414u, 0x136f3a68c187f188u, 0xd1dfcc58754325d2u},
         {0xfa5833d901142842u, 0xfdc73578f1cc46d7u, 0xc9640d31820868b2u, 0xf186cfc9b59bac1du, 0x5227b9df3a3f579eu, 0x9da9045c5ec439b4u, 0xf0ce1becfbd90be4u, 0x5cabf853df276aa4u}},
        {{0x1efd697851ac9070u, 0x9f0efacc5c6577b3u, 0xb4522457da983c25u, 0x9e534e0d77080ab0u, 0x8a30ab35c3c1c436u, 0xb8c0fd4b878385f8u, 0xfce572e365144e60u, 0xe17020ae2c78710eu},
         {0x52c633173876ffc9u, 0x91f9ba6dbebf7c4u, 0x52d05bb93c31ede1u, 0x7845c9ea5403b1a2u, 0x236303031a51dee6u, 0x771f962eff31f9a8u, 0x1d75a7b46a34012au, 0x3ba502ecedd12f15u}},
        {{0x1efd697851ac9070u, 0x9f0efacc5c6577b3u, 0xeee17bee40ba561du, 0x39b3008b9fd88112u, 0x801252ebdeff896eu, 0xb8c0fd4b878385f8u, 0xfce572e365144e60u, 0xe17020ae2c78710eu},
         {0x52c633173876ffc9u, 0x91f9ba6dbebf7c4u, 0xe6568876092482bau, 0x639cf587889166d3u, 0x83ec874480170259u, 0x771f962eff31f9a8u, 0x1d75a7b46a34012au, 0x3ba502ecedd12f15u}},
        {{0x7b665f6f689f184bu, 0xaf89f1310e98a34u, 0xe7d39ccb679a69ddu, 0x11fde99cadadf8f9u, 0x4db3e8deaf174ca1u, 0x6abf9a26bb0dac8eu, 0x1f05369381a55fe6u, 0xf551bd30d65ebf8eu},
         {0x125d24c52973a856u, 0xcc4471ad2a47cbbu, 0x97279f04151b11dau, 0xfd23d94ffd8582c4u, 0x7a0c531c69179adeu, 0xd2a120c9d6160e0cu, 0xa3abe55325ba2d31u, 0xf67635f9abb11a82u}},
        {{0xa0d54f0825fd07u, 0x152ea4a35b1f56a8u, 0xec6d0196d939fbb0u, 0x9ce5cba0e899c798u, 0xaf75b214c51a4fa8u, 0x8123426335b7c68u, 0xd789976117a34eau, 0x82be4275688c702u},
         {0x39fdf369e19a0a62u, 0xc27873fb614e2870u, 0xf2d66cf83c800f3bu, 0x4fbfeaac8072290u, 0xc82094ec18d23bedu, 0x36d75527e7ef4db0u, 0x555040fe1668a621u, 0xe72462d481e40ad6u}},
        {{0x82080eda2b354c80u, 0x5bd0a599e3bfa964u, 0xfb3069e370d62ac4u, 0xa5cebd5946cfe6b6u, 0xcf085eae07ff3b05u, 0x3f8aee079bb9517eu, 0x3e36410088592940u, 0xe02e41d96e66aaa4u},
         {0x65c6e05f2a5d6e97u, 0x4f84047cd2c22093u, 0xd6d66cb34c23935du, 0x5d5d5ec285f2bd24u, 0xc03501bf5d11d3b4u, 0x766d5dc0981761a2u, 0x25abb7be729b574cu, 0xc365bebab9f0b37fu}},
        {{0x36eee775c23080f5u, 0x467ee194380c350bu, 0x2c10de6afe574d6cu, 0xaaefa6f5c1c0ee34u, 0x982cde1ccb33877bu, 0x27a433752a92a06au, 0xad340348579312f1u, 0x4475b1e83cee7b04u},
         {0x38e2f9fd9b654d97u, 0x6e56482795c8d114u, 0x7f3954bd14563764u, 0x86305769f25d9246u, 0x5174ac4fc8c420aeu, 0x5f0ec8b1306e15b7u, 0x7851b0b83e93f0c0u, 0xe04db976301563fdu}},
    };
    std::mt19937 random(2024);
    for (size_t c = 0; c < std::size(StretchCases); ++c) {
        const TStretchCase& sc = StretchCases[c];
        TBitmap32 src(sc.Source.width(), sc.Source.height());
        for (int i = 0; i < src.Width() * src.Height(); ++i)
            src.Bits()[i] = random();
        for (size_t f = 0; f < std::size(AllFilters); ++f)
            for (int blend = 0; blend < 2; ++blend) {
                TTestBitmap dst(40, 40, 0xFF405060u);
                const TSpanTransfer transfer(blend ? TDrawMode::dmBlend : TDrawMode::dmOpaque, TCombineMode::cmBlend, 200);
                StretchTransfer(dst, sc.Target, sc.Clip, src, sc.SourceRect, AllFilters[f], transfer);
                EXPECT_EQ(PixelHash(dst), expected[f][blend][c])
                    << sc.Name << " filter " << f << (blend ? " blended" : " copied") << " 0x" << std::hex << PixelHash(dst);
            }
    }
}

TEST(Resamplers, ACacheGivesTheBytesOfAFreshStretch)
{
    // One cache through stretches of other sizes, clips, filters and sources, and through a
    // source that changes between two equal stretches: every result as without a cache.
    std::mt19937 random(77);
    TBitmap32 src(19, 13);
    TStretchCache cache;
    for (int round = 0; round < 3; ++round)
        for (const TStretchCase& sc : StretchCases)
            for (TStretchFilter f : AllFilters) {
                if (src.Width() != sc.Source.width() || src.Height() != sc.Source.height())
                    src.SetSize(sc.Source.width(), sc.Source.height());
                for (int i = 0; i < src.Width() * src.Height(); ++i)
                    src.Bits()[i] = random();
                TTestBitmap fresh(40, 40, 0xFF405060u), cached(40, 40, 0xFF405060u);
                StretchTransfer(fresh, sc.Target, sc.Clip, src, sc.SourceRect, f, Opaque);
                StretchTransfer(cached, sc.Target, sc.Clip, src, sc.SourceRect, f, Opaque, &cache);
                ASSERT_EQ(PixelHash(cached), PixelHash(fresh)) << sc.Name << " filter " << int(f) << " round " << round;
            }
}

TEST(Resamplers, StretchingABitmapOntoItselfReadsTheOldPixels)
{
    TBitmap32 b(8, 8);
    FillPattern(b);
    TBitmap32 copy;
    copy.Assign(b);
    TTestBitmap expected(8, 8, 0);
    expected.Assign(b);
    for (TStretchFilter f : {TStretchFilter::sfNearest, TStretchFilter::sfLinear}) {
        StretchTransfer(expected, QRect(1, 1, 7, 7), expected.BoundsRect(), copy, QRect(0, 0, 4, 4), f, Opaque);
        StretchTransfer(b, QRect(1, 1, 7, 7), b.BoundsRect(), b, QRect(0, 0, 4, 4), f, Opaque);
        EXPECT_EQ(PixelHash(b), PixelHash(expected)) << int(f);
        copy.Assign(b);
    }
    // Unscaled, moved by one pixel.
    StretchTransfer(expected, QRect(1, 0, 6, 8), expected.BoundsRect(), copy, QRect(0, 0, 6, 8), TStretchFilter::sfNearest, Opaque);
    StretchTransfer(b, QRect(1, 0, 6, 8), b.BoundsRect(), b, QRect(0, 0, 6, 8), TStretchFilter::sfNearest, Opaque);
    EXPECT_EQ(PixelHash(b), PixelHash(expected));
}

TEST(Resamplers, LargeStretchesGiveTheSameBytesOnSeveralThreads)
{
    // Large stretches run in bands on threads; growing and shrinking,
    // copied and blended, the bytes must be those of one thread.
    struct TLarge {
        QSize Source;
        QRect Target;
    };
    const TLarge cases[] = {{{300, 200}, {-3, 0, 1210, 905}}, {{1500, 1150}, {0, 0, 1100, 1000}}};
    struct TWay {
        TStretchFilter Filter;
        bool Blend;
    };
    const TWay ways[] = {{TStretchFilter::sfNearest, false}, {TStretchFilter::sfLinear, true}, {TStretchFilter::sfSpline, false}};
    std::mt19937 random(11);
    const int setting = DrawThreads();
    for (const TLarge& c : cases) {
        TBitmap32 src(c.Source.width(), c.Source.height());
        for (int i = 0; i < src.Width() * src.Height(); ++i)
            src.Bits()[i] = random();
        for (const TWay& way : ways) {
            const TSpanTransfer transfer(way.Blend ? TDrawMode::dmBlend : TDrawMode::dmOpaque, TCombineMode::cmMerge, 255);
            TTestBitmap one(1200, 1000, 0x80405060u), several(1200, 1000, 0x80405060u);
            SetDrawThreads(1);
            StretchTransfer(one, c.Target, one.BoundsRect(), src, src.BoundsRect(), way.Filter, transfer);
            SetDrawThreads(5);
            StretchTransfer(several, c.Target, several.BoundsRect(), src, src.BoundsRect(), way.Filter, transfer);
            EXPECT_TRUE(SamePixels(one, several))
                << c.Source.width() << " filter " << int(way.Filter);
        }
    }
    SetDrawThreads(setting);
}

TEST(Resamplers, APixelCombineCallbackRunsOnTheDrawingThread)
{
    TTestBitmap src(400, 300, clRed32);
    src.SetDrawMode(TDrawMode::dmCustom);
    const std::thread::id drawing = std::this_thread::get_id();
    int elsewhere = 0;
    src.OnPixelCombine = [&](TColor32 F, TColor32& B, uint8_t) {
        elsewhere += std::this_thread::get_id() != drawing;
        B = F;
    };
    const int setting = DrawThreads();
    SetDrawThreads(4);
    TTestBitmap dst(1200, 900, 0);
    StretchDraw(src, dst, dst.BoundsRect());
    SetDrawThreads(setting);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(dst.Pixel(1199, 899), clRed32);
}

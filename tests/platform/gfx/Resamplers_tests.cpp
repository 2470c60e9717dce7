#include "platform/gfx/Resamplers.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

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

#include "platform/gfx/Resamplers.h"

#include "common/PixelChecks.h"

#include "common/PixelHash.h"
#include "platform/gfx/DrawThreads.h"
#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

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

namespace {

// The stretch filters written out from their definitions, independently of the resampler: the
// kernels as functions of the distance in source pixels, and their radii.
double ReferenceKernel(TStretchFilter f, bool shrinking, double x)
{
    const double pi = 3.14159265358979323846;
    const double a = std::fabs(x);
    auto sinc = [pi](double t) { return t == 0.0 ? 1.0 : std::sin(pi * t) / (pi * t); };
    switch (f) {
    case TStretchFilter::sfNearest: return 0.0;
    case TStretchFilter::sfDraft:
        if (shrinking)
            return x >= -0.5 && x < 0.5 ? 1.0 : 0.0;   // a box over the destination pixel's span
        [[fallthrough]];
    case TStretchFilter::sfLinear: return a < 1 ? 1 - a : 0;
    case TStretchFilter::sfCosine: return a < 1 ? 0.5 + 0.5 * std::cos(pi * a) : 0;
    case TStretchFilter::sfSpline:   // cubic B-spline
        return a < 1 ? (3 * a * a * a - 6 * a * a + 4) / 6 : a < 2 ? (2 - a) * (2 - a) * (2 - a) / 6 : 0;
    case TStretchFilter::sfLanczos: return a < 3 ? sinc(a) * sinc(a / 3) : 0;
    case TStretchFilter::sfMitchell:   // Mitchell-Netravali, B = C = 1/3
        return a < 1 ? (7 * a * a * a - 12 * a * a + 16.0 / 3) / 6
                     : a < 2 ? (-7.0 / 3 * a * a * a + 12 * a * a - 20 * a + 32.0 / 3) / 6 : 0;
    }
    return 0;
}

double ReferenceRadius(TStretchFilter f, bool shrinking)
{
    switch (f) {
    case TStretchFilter::sfDraft: return shrinking ? 0.5 : 1;
    case TStretchFilter::sfSpline:
    case TStretchFilter::sfMitchell: return 2;
    case TStretchFilter::sfLanczos: return 3;
    default: return 1;
    }
}

// The normalised weights by which destination pixel d of one axis takes the source pixels:
// d's centre falls at srcOrigin + (d - dstOrigin + 1/2) * scale; source pixel j's centre is at
// j + 1/2; a shrink widens the kernel by the scale; taps beyond the source's edge repeat it.
std::vector<double> ReferenceWeights(int d, int dstOrigin, int dstSize, int srcOrigin, int srcSize, TStretchFilter f)
{
    std::vector<double> w(size_t(srcSize), 0.0);
    if (f == TStretchFilter::sfNearest) {
        // The source pixel whose span holds d's centre, worked in integers.
        w[size_t((2 * (d - dstOrigin) + 1) * srcSize / (2 * dstSize))] = 1.0;
        return w;
    }
    const double scale = double(srcSize) / dstSize;
    const bool shrinking = srcSize > dstSize;
    const double widen = shrinking ? scale : 1.0;
    const double centre = srcOrigin + (d - dstOrigin + 0.5) * scale;
    const double reach = ReferenceRadius(f, shrinking) * widen + 2;
    double sum = 0;
    for (int j = int(centre - reach) - 1; j <= int(centre + reach) + 1; ++j) {
        const double k = ReferenceKernel(f, shrinking, (j + 0.5 - centre) / widen);
        w[size_t(std::clamp(j - srcOrigin, 0, srcSize - 1))] += k;
        sum += k;
    }
    for (double& v : w)
        v /= sum;
    return w;
}

// A weighted sum back to a channel: rounded to nearest, halves up (the 1e-9 takes a half that
// the sum of doubles left a hair below it), clamped.
uint8_t ReferenceChannel(double v) { return uint8_t(std::clamp(std::floor(v + 0.5 + 1e-9), 0.0, 255.0)); }

// The resampler's weights carry 14 fractional bits, rounded from the exact ones, with what the
// rounding lost put on the largest: over n taps a sum of channels moves by less than
// n * 255 / 2^14. Where the exact sum lies that close to a half, the two may round apart by one.
bool NearAHalf(double v, int taps)
{
    return std::fabs(v - std::floor(v) - 0.5) <= taps * 255.0 / (1 << 14) + 1e-9;
}

// The stretch as a plain computation over the whole target: each source row filtered across and
// kept as pixels (rounded and clamped, as a resampled row is), then each destination pixel
// filtered down from those rows. Equal sizes copy. Doubt holds, per pixel, the channels (bits
// 0..3, blue first) that may round apart: near a half themselves, or made of a row pixel that was.
struct TReference {
    TBitmap32 Pixels;
    std::vector<uint8_t> Doubt;
};

int Taps(const std::vector<double>& w) { return int(std::count_if(w.begin(), w.end(), [](double v) { return v != 0; })); }

void ReferenceStretch(const TBitmap32& src, const QRect& sr, QSize target, TStretchFilter f, TReference& out)
{
    out.Pixels.SetSize(target.width(), target.height());
    out.Doubt.assign(size_t(target.width() * target.height()), 0);
    if (target == sr.size()) {
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                out.Pixels.SetPixel(x, y, src.Pixel(sr.left() + x, sr.top() + y));
        return;
    }
    TBitmap32 across(target.width(), sr.height());
    std::vector<uint8_t> acrossDoubt(size_t(target.width() * sr.height()), 0);
    for (int x = 0; x < target.width(); ++x) {
        const std::vector<double> w = ReferenceWeights(x, 0, target.width(), sr.left(), sr.width(), f);
        for (int y = 0; y < sr.height(); ++y) {
            double c[4] = {};
            for (int j = 0; j < sr.width(); ++j)
                for (int k = 0; k < 4; ++k)
                    c[k] += w[size_t(j)] * ((src.Pixel(sr.left() + j, sr.top() + y) >> (8 * k)) & 255);
            TColor32 p = 0;
            for (int k = 0; k < 4; ++k) {
                p |= TColor32(ReferenceChannel(c[k])) << (8 * k);
                if (NearAHalf(c[k], Taps(w)))
                    acrossDoubt[size_t(y * target.width() + x)] |= uint8_t(1 << k);
            }
            across.SetPixel(x, y, p);
        }
    }
    for (int y = 0; y < target.height(); ++y) {
        const std::vector<double> w = ReferenceWeights(y, 0, target.height(), sr.top(), sr.height(), f);
        for (int x = 0; x < target.width(); ++x) {
            double c[4] = {};
            uint8_t doubt = 0;
            for (int i = 0; i < sr.height(); ++i) {
                for (int k = 0; k < 4; ++k)
                    c[k] += w[size_t(i)] * ((across.Pixel(x, i) >> (8 * k)) & 255);
                if (w[size_t(i)] != 0)
                    doubt |= acrossDoubt[size_t(i * target.width() + x)];
            }
            TColor32 p = 0;
            for (int k = 0; k < 4; ++k) {
                p |= TColor32(ReferenceChannel(c[k])) << (8 * k);
                if (NearAHalf(c[k], Taps(w)))
                    doubt |= uint8_t(1 << k);
            }
            out.Pixels.SetPixel(x, y, p);
            out.Doubt[size_t(y * target.width() + x)] = doubt;
        }
    }
}

// Whether got is want, but for a difference of one in the doubtful channels.
bool SameBut(TColor32 got, TColor32 want, uint8_t doubt)
{
    for (int k = 0; k < 4; ++k) {
        const int d = std::abs(int((got >> (8 * k)) & 255) - int((want >> (8 * k)) & 255));
        if (d > ((doubt >> k) & 1))
            return false;
    }
    return true;
}

} // namespace

TEST(Resamplers, StretchesGiveTheBytesOfThePlainComputation)
{
    // Every filter over growing, shrinking, clipped and partial stretches, copied and blended,
    // against the plain computation of the same stretch; outside the clipped target the
    // destination keeps its colour.
    std::mt19937 random(2024);
    for (const TStretchCase& sc : StretchCases) {
        TBitmap32 src(sc.Source.width(), sc.Source.height());
        for (int i = 0; i < src.Width() * src.Height(); ++i)
            src.Bits()[i] = random();
        for (TStretchFilter f : AllFilters) {
            TReference reference;
            ReferenceStretch(src, sc.SourceRect, sc.Target.size(), f, reference);
            const QRect written = sc.Target & sc.Clip & QRect(0, 0, 40, 40);
            for (int blend = 0; blend < 2; ++blend) {
                TTestBitmap dst(40, 40, 0xFF405060u);
                const TSpanTransfer transfer(blend ? TDrawMode::dmBlend : TDrawMode::dmOpaque, TCombineMode::cmBlend, 200);
                StretchTransfer(dst, sc.Target, sc.Clip, src, sc.SourceRect, f, transfer);
                int bad = 0;
                for (int y = 0; y < 40 && bad < 5; ++y)
                    for (int x = 0; x < 40 && bad < 5; ++x) {
                        TColor32 want = 0xFF405060u;
                        uint8_t doubt = 0;
                        if (written.contains(x, y)) {
                            const int rx = x - sc.Target.left(), ry = y - sc.Target.top();
                            const TColor32 p = reference.Pixels.Pixel(rx, ry);
                            transfer(&p, &want, 1);
                            // Blending carries a difference of one through or rounds it away; one
                            // of alpha moves each colour by less than one.
                            doubt = reference.Doubt[size_t(ry * sc.Target.width() + rx)];
                            if (blend && (doubt & 8))
                                doubt = 15;
                        }
                        const TColor32 got = dst.Pixel(x, y);
                        if (!SameBut(got, want, doubt)) {
                            ++bad;
                            ADD_FAILURE() << sc.Name << " filter " << int(f) << (blend ? " blended" : " copied") << " pixel "
                                          << x << "," << y << ": 0x" << std::hex << got << " instead of 0x" << want;
                        }
                    }
            }
        }
    }
}

TEST(Resamplers, SmallStretchesGiveTheBytesWorkedByHand)
{
    // 0 and 200 stretched from 2 to 4 pixels: destination centres 0.25, 0.75, 1.25, 1.75 in source
    // pixels, 0.25 from the nearer source centre and 0.75 from the farther one.
    TBitmap32 two(2, 1);
    two.SetPixel(0, 0, Gray32(0));
    two.SetPixel(1, 0, Gray32(200));
    struct TCase {
        TStretchFilter Filter;
        uint8_t Expected[4];
    };
    const TCase grows[] = {
        {TStretchFilter::sfNearest, {0, 0, 200, 200}},
        {TStretchFilter::sfDraft, {0, 50, 150, 200}},      // linear when growing: 0.25 * 200 = 50
        {TStretchFilter::sfLinear, {0, 50, 150, 200}},
        // (1 + cos(0.75 pi)) / 2 = 0.1464 of the farther pixel: 29.3, and 200 - 29.3 = 170.7.
        {TStretchFilter::sfCosine, {0, 29, 171, 200}},
        // B-spline at 0.25, 0.75, 1.25, 1.75: 0.6120, 0.3151, 0.0703, 0.0026; the taps past the
        // edge repeat it: pixel 1 takes 0.0703 of 200 = 14.1 at 0.25 and 0.3177 of 200 = 63.5 at 0.75.
        {TStretchFilter::sfSpline, {14, 64, 136, 186}},
    };
    for (const TCase& c : grows) {
        TTestBitmap dst(4, 1, 0);
        StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), two, two.BoundsRect(), c.Filter, Opaque);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.Pixel(x, 0), Gray32(c.Expected[x])) << int(c.Filter) << " pixel " << x;
    }

    // 3 x 3 shrunk to 2 x 2 with the linear filter widened by 1.5: destination centre 0.75 takes
    // source pixels -1, 0, 1 (centres -0.5, 0.5, 1.5) by 1/6, 5/6, 1/2; the first repeats pixel 0,
    // so pixel 0 weighs 2/3 and pixel 1 weighs 1/3, and mirrored for the other centre.
    // Red follows x (0, 90, 180): 30 and 150; green follows y (0, 60, 120): 20 and 100; blue is
    // 30 x y: the rows give (0, 0), (10, 50), (20, 100) across, then down 3.3, 16.7, 16.7, 83.3.
    TBitmap32 nine(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            nine.SetPixel(x, y, Color32(uint8_t(90 * x), uint8_t(60 * y), uint8_t(30 * x * y), 255));
    TTestBitmap small(2, 2, 0);
    StretchTransfer(small, small.BoundsRect(), small.BoundsRect(), nine, nine.BoundsRect(), TStretchFilter::sfLinear, Opaque);
    EXPECT_EQ(small.Pixel(0, 0), Color32(30, 20, 3, 255));
    EXPECT_EQ(small.Pixel(1, 0), Color32(150, 20, 17, 255));
    EXPECT_EQ(small.Pixel(0, 1), Color32(30, 100, 17, 255));
    EXPECT_EQ(small.Pixel(1, 1), Color32(150, 100, 83, 255));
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

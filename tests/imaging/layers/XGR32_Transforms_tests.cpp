/*
 * Tests the affine transformation and the Transform drawing routine. They cover the fixed-point
 * inverse entries, the forward matrix, rounding in the reverse mappings and bounds, and drawing
 * with the nearest, linear and Lanczos filters. ReferenceTransform draws one destination pixel at
 * a time, and ExpectAsThePlainDrawing runs it and Transform on equal pictures through two
 * transformations built alike. Other tests cover clipping, the source area, kernel sets, draw
 * modes, bands on threads and areas drawn apart. UseSampleKernels and the draw-thread settings are
 * process-wide, so each test that changes them sets them back.
 */
#include "imaging/layers/XGR32_Transforms.h"

#include "imaging/layers/XGR32_TransformKernels.h"
#include "platform/gfx/DrawThreads.h"
#include "platform/gfx/Transforms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The six inverse entries after preparing. With 4096 as one, identity gives {4096, 0, 0, 0, 4096,
// 0}. The defaulted == lets EXPECT_EQ compare them, and operator<< prints them on failure.
struct TFixed6 {
    int32_t A, B, C, D, E, F;
    friend bool operator==(const TFixed6&, const TFixed6&) = default;
};

// Takes a non-const transformation because PrepareTransform computes the entries and marks the
// transformation valid.
TFixed6 InverseOf(TXAffineTransformation& t)
{
    t.PrepareTransform();
    return {t.A, t.B, t.C, t.D, t.E, t.F};
}

std::ostream& operator<<(std::ostream& os, const TFixed6& f)
{
    return os << f.A << ' ' << f.B << ' ' << f.C << ' ' << f.D << ' ' << f.E << ' ' << f.F;
}

// The area runs between the outer pixel centres, so a 3 × 2 bitmap gives (0, 0, 2, 1).
TSrcRect WholeOf(const TBitmap32& b) { return {0, 0, TFloat(b.Width() - 1), TFloat(b.Height() - 1)}; }

// Pixel value = 10 * y + x + 1, opaque: 3 x 2 gives  1  2  3 / 11 12 13.
void Numbered(TBitmap32& b, int w, int h)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, 0xFF000000u | TColor32(10 * y + x + 1));
}

// A picture with varying colour and alpha, so that every interpolation shows.
void Picture(TBitmap32& b, int w, int h)
{
    // The channels wrap through uint8_t. Alpha is 40 plus a remainder from 0 to 215, so it lies
    // between 40 and 255: never fully transparent, and mostly not opaque.
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x * 37 + y * 11), uint8_t(x * 5 + y * 53), uint8_t(x * y * 7),
                                     uint8_t(40 + (x * 29 + y * 17) % 216)));
}

std::vector<TColor32> Pixels(const TBitmap32& b) { return {b.Bits(), b.Bits() + b.Width() * b.Height()}; }

// The first entry, ksAvx2, is the set the tests restore afterwards.
constexpr TSampleKernelSet AllKernelSets[] = {TSampleKernelSet::ksAvx2, TSampleKernelSet::ksSse2,
                                              TSampleKernelSet::ksScalar};

// The drawing written the plain way, one destination pixel after the other: the source
// position of each pixel, the rule whether it is drawn and its sample, as the routine under
// test must give them.
void ReferenceTransform(TBitmap32& dest, const TBitmap32& src, TXAffineTransformation& t)
{
    // Must come first: the reverse mappings read the entries that preparing computes.
    t.PrepareTransform();
    // The bounds are clipped to the destination. QRect's right and bottom are inclusive, so the
    // loops use <=.
    const QRect b = t.GetTransformedBounds() & QRect(0, 0, dest.Width(), dest.Height());
    // The source area is rounded to whole pixels and clamped to the bitmap. For the area (1, 0, 1,
    // 1) this gives L = R = 1, so only column 1 is read.
    const int L = std::max(int(std::nearbyint(t.SrcRect().Left)), 0);
    const int T = std::max(int(std::nearbyint(t.SrcRect().Top)), 0);
    const int R = std::min(int(std::nearbyint(t.SrcRect().Right)), src.Width() - 1);
    const int B = std::min(int(std::nearbyint(t.SrcRect().Bottom)), src.Height() - 1);
    for (int y = b.top(); y <= b.bottom(); ++y) {
        for (int x = b.left(); x <= b.right(); ++x) {
            TColor32 sample;
            if (src.StretchFilter() == TStretchFilter::sfNearest) {
                int sx, sy;
                t.ReverseTransformInt(x, y, sx, sy);
                // Nearest: the source pixel must lie inside the rounded area, or the destination
                // pixel is left as it was.
                if (sx < L || sx > R || sy < T || sy > B)
                    continue;
                sample = src.Pixel(sx, sy);
            } else {
                int sx, sy;
                t.ReverseTransformFixed(x, y, sx, sy);
                // Linear: positions carry 8 fraction bits, so 256 is one pixel. A position must
                // lie strictly less than a pixel beyond the area. With L = 0, sx = -255 is drawn,
                // but sx = -256, a whole pixel outside, is skipped.
                if (sx <= (L - 1) * 256 || sx >= (R + 1) * 256 || sy <= (T - 1) * 256 || sy >= (B + 1) * 256)
                    continue;
                // Every filter other than sfNearest takes this path, so sfLanczos drawings are
                // held to this sample too.
                sample = GET_TS256(src, sx, sy);
            }
            TColor32& d = dest.ScanLine(y)[x];
            // Opaque mode writes the sample. Any other mode combines it with the destination by
            // the source's combine mode and master alpha.
            d = src.DrawMode() == TDrawMode::dmOpaque ? sample : CombinePixel(sample, d, src.CombineMode(), src.MasterAlpha());
        }
    }
}

// A transformation's name and how it is built.
struct TBuildCase {
    const char* Name;
    // Applied after the source area is set.
    std::function<void(TXAffineTransformation&)> Build;
};

// src drawn through the transformation onto a picture of w x h by Transform and the plain way.
void ExpectAsThePlainDrawing(const TBitmap32& src, int w, int h, const TBuildCase& c, const std::string& what)
{
    // Both destinations start as the same picture, so blending against them is compared as well.
    TBitmap32 expected, actual;
    Picture(expected, w, h);
    Picture(actual, w, h);
    // Two transformations built alike, so that the one prepared by ReferenceTransform is not the
    // one Transform prepares.
    TExtAffineTransformation t1, t2;
    t1.SetSrcRect(WholeOf(src));
    t2.SetSrcRect(WholeOf(src));
    c.Build(t1);
    c.Build(t2);
    ReferenceTransform(expected, src, t1);
    Transform(actual, src, t2);
    EXPECT_EQ(Pixels(actual), Pixels(expected)) << c.Name << ", " << what;
}

} // namespace

TEST(XGR32_Transforms, InverseEntriesOfTheBasicOperations)
{
    struct Case {
        const char* Name;
        std::function<void(TXAffineTransformation&)> Build;
        TFixed6 Expected;
    };
    const Case cases[] = {
        {"identity", [](TXAffineTransformation&) {}, {4096, 0, 0, 0, 4096, 0}},
        // cos 90 in single precision is -4.4e-8: its 4096th rounds to 0.
        {"rotation by 90", [](TXAffineTransformation& t) { t.Rotate(0, 0, 90); }, {0, -4096, 0, 4096, 0, 0}},
        {"scale (2, 0.5)", [](TXAffineTransformation& t) { t.Scale(2, 0.5f); }, {2048, 0, 0, 0, 8192, 0}},
        {"skew (0.5, 0)", [](TXAffineTransformation& t) { t.Skew(0.5f, 0); }, {4096, -2048, 0, 0, 4096, 0}},
        {"skew (0, 0.25)", [](TXAffineTransformation& t) { t.Skew(0, 0.25f); }, {4096, 0, 0, -1024, 4096, 0}},
        // Translate first, then scale: x' = 2 (x + 10), y' = 2 (y - 3).
        {"translate (10, -3) then scale 2",
         [](TXAffineTransformation& t) {
             // Inverse: x = x' / 2 - 10, giving C = -10 × 4096 = -40960; y = y' / 2 + 3, giving F
             // = 3 × 4096 = 12288.
             t.Translate(10, -3);
             t.Scale(2, 2);
         },
         {2048, 0, -40960, 0, 2048, 12288}},
        // The other order: x' = 2 x + 10.
        {"scale 2 then translate (10, -3)",
         [](TXAffineTransformation& t) {
             // Inverse: x = x' / 2 - 5, giving C = -5 × 4096 = -20480; y = y' / 2 + 1.5, giving F
             // = 6144.
             t.Scale(2, 2);
             t.Translate(10, -3);
         },
         {2048, 0, -20480, 0, 2048, 6144}},
        // A singular matrix inverts as the identity: the source is drawn unscaled.
        {"scale (0, 1)", [](TXAffineTransformation& t) { t.Scale(0, 1); }, {4096, 0, 0, 0, 4096, 0}},
    };
    // A fresh transformation for each case, so no case inherits another's operations.
    for (const Case& c : cases) {
        TExtAffineTransformation t;
        c.Build(t);
        // Building alone leaves the transformation unprepared. Reading the inverse prepares it.
        EXPECT_FALSE(t.TransformValid()) << c.Name;
        EXPECT_EQ(InverseOf(t), c.Expected) << c.Name;
        EXPECT_TRUE(t.TransformValid()) << c.Name;
    }
}

TEST(XGR32_Transforms, ForwardMatrixOfRotations)
{
    TExtAffineTransformation t;
    t.Rotate(0, 0, 90);
    // A positive angle turns counter-clockwise on a screen whose y axis points down.
    const TFloatPoint p = TransformFloatPoint(t, {1, 0});
    EXPECT_NEAR(p.X, 0, 1e-6);
    EXPECT_FLOAT_EQ(p.Y, -1);
    // Matrix()[0][1] carries x into y': (1, 0) goes to y' = -1.
    EXPECT_FLOAT_EQ(t.Matrix()[1][0], 1);
    EXPECT_FLOAT_EQ(t.Matrix()[0][1], -1);

    TExtAffineTransformation about;
    // A half turn about (5, 5) sends (0, 0) to (10, 10) and leaves the centre in place.
    about.Rotate(5, 5, 180);
    const TFloatPoint q = TransformFloatPoint(about, {0, 0});
    EXPECT_NEAR(q.X, 10, 1e-5);
    EXPECT_NEAR(q.Y, 10, 1e-5);
    const TFloatPoint centre = TransformFloatPoint(about, {5, 5});
    EXPECT_NEAR(centre.X, 5, 1e-5);
    EXPECT_NEAR(centre.Y, 5, 1e-5);
}

TEST(XGR32_Transforms, ReverseMappingsOfTheIdentity)
{
    TExtAffineTransformation t;
    t.PrepareTransform();
    // The points include negative and large coordinates. The fixed mapping returns each one times
    // 256.
    for (const QPoint p : {QPoint(0, 0), QPoint(7, -3), QPoint(-100, 250), QPoint(4095, 1)}) {
        int x, y;
        t.ReverseTransformInt(p.x(), p.y(), x, y);
        EXPECT_EQ(QPoint(x, y), p);
        t.ReverseTransformFixed(p.x(), p.y(), x, y);
        EXPECT_EQ(QPoint(x, y), p * 256);
    }
}

TEST(XGR32_Transforms, ReverseMappingRoundsToTheNearestSourcePixel)
{
    TExtAffineTransformation t;
    t.Scale(2, 2);   // A = 2048: destination x maps to x / 2, + 2047 / 4096 before the shift
    t.PrepareTransform();
    // By the rule above, x = 3 gives (6144 + 2047) >> 12 = 8191 >> 12 = 1, and x = 4 gives 10239
    // >> 12 = 2.
    const int expected[] = {0, 0, 1, 1, 2, 2};
    for (int x = 0; x < 6; ++x) {
        int sx, sy;
        t.ReverseTransformInt(x, 0, sx, sy);
        EXPECT_EQ(sx, expected[x]) << x;
    }
    // The shift floors: left of the origin lies source pixel -1.
    int sx, sy;
    // Here -2048 + 2047 = -1, and -1 >> 12 = -1.
    t.ReverseTransformInt(-1, 0, sx, sy);
    EXPECT_EQ(sx, -1);
}

TEST(XGR32_Transforms, BoundsRoundHalvesToEven)
{
    struct Case {
        TFloat Dx, Dy;
        QRect Expected;   // right and bottom inclusive
    };
    // Source area (0, 0, 2, 1): the bounds are (round (min - 0.5), ..., round (max + 0.5)).
    const Case cases[] = {
        {0, 0, QRect(QPoint(0, 0), QPoint(2, 2))},          // -0.5 -> 0, 2.5 -> 2, 1.5 -> 2
        {0.5f, 0.5f, QRect(QPoint(0, 0), QPoint(3, 2))},    // 0 -> 0, 3 -> 3, 2 -> 2
        {1, 1, QRect(QPoint(0, 0), QPoint(4, 2))},          // 0.5 -> 0, 3.5 -> 4, 2.5 -> 2
        {2, 3, QRect(QPoint(2, 2), QPoint(4, 4))},          // 1.5 -> 2, 4.5 -> 4, 2.5 -> 2, 4.5 -> 4
        {-1.5f, 0.25f, QRect(QPoint(-2, 0), QPoint(1, 2))}, // -2 -> -2, 1 -> 1, -0.25 -> 0, 1.75 -> 2
    };
    // Each case gets a fresh transformation that is only translated.
    for (const Case& c : cases) {
        TExtAffineTransformation t;
        t.SetSrcRect({0, 0, 2, 1});
        t.Translate(c.Dx, c.Dy);
        EXPECT_EQ(t.GetTransformedBounds(), c.Expected) << c.Dx << ", " << c.Dy;
    }
}

TEST(XGR32_Transforms, NearestDrawOfATranslatedBitmapPixelByPixel)
{
    TBitmap32 src;
    Numbered(src, 3, 2);
    TBitmap32 dst;
    dst.SetSize(6, 4, clWhite32);
    int changes = 0;
    // Counts change notifications. One drawing should notify once, however many pixels it writes.
    dst.OnChange = [&](TBitmap32&) { ++changes; };
    TExtAffineTransformation t;
    t.SetSrcRect(WholeOf(src));
    // The 3 × 2 bounds land at columns 2 to 4 and rows 1 to 2, and every other pixel stays white.
    t.Translate(2, 1);
    Transform(dst, src, t);
    const TColor32 W = clWhite32;
    const std::vector<TColor32> expected = {
        W, W, W,           W,           W,           W,   //
        W, W, 0xFF000001u, 0xFF000002u, 0xFF000003u, W,   //
        W, W, 0xFF00000Bu, 0xFF00000Cu, 0xFF00000Du, W,   //
        W, W, W,           W,           W,           W,
    };
    EXPECT_EQ(Pixels(dst), expected);
    EXPECT_EQ(changes, 1);
}

TEST(XGR32_Transforms, BoundsOutsideTheDestinationDrawNothing)
{
    TBitmap32 src;
    Numbered(src, 3, 2);
    TBitmap32 dst;
    dst.SetSize(4, 4, clWhite32);
    int changes = 0;
    dst.OnChange = [&](TBitmap32&) { ++changes; };
    // Each shift puts the bounds wholly outside 4 × 4, for example (10, 0) at columns 10 to 12, or
    // (0, -3) at rows -3 to -2.
    for (const QPointF d : {QPointF(10, 0), QPointF(-10, 0), QPointF(0, 50), QPointF(0, -3)}) {
        TExtAffineTransformation t;
        t.SetSrcRect(WholeOf(src));
        t.Translate(TFloat(d.x()), TFloat(d.y()));
        EXPECT_NO_THROW(Transform(dst, src, t));
    }
    // Nothing drawn also means no change notification.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Pixels(dst), std::vector<TColor32>(16, clWhite32));
}

TEST(XGR32_Transforms, OverflowedMatricesDrawNothing)
{
    // Values a file may hold (scales near the largest single) overflow the matrix to infinities;
    // drawing through it must neither convert a non-number nor draw.
    TBitmap32 src;
    Numbered(src, 3, 2);
    TBitmap32 dst;
    dst.SetSize(4, 4, clWhite32);
    int changes = 0;
    dst.OnChange = [&](TBitmap32&) { ++changes; };
    for (const TStretchFilter filter : {TStretchFilter::sfNearest, TStretchFilter::sfLinear}) {
        src.SetStretchFilter(filter);
        TExtAffineTransformation t;
        t.SetSrcRect(WholeOf(src));
        t.Scale(3e38f, -3e38f);
        // 3e38 × 10 exceeds the largest single, so the scale entries become infinite.
        t.Scale(10, 10);
        t.Translate(1, 1);
        EXPECT_TRUE(t.GetTransformedBounds().isEmpty());
        EXPECT_NO_THROW(Transform(dst, src, t));
        int srcX = 0, srcY = 0;
        // The results are not checked: only that both mappings run on the overflowed matrix.
        t.ReverseTransformInt(2, 2, srcX, srcY);
        t.ReverseTransformFixed(2, 2, srcX, srcY);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Pixels(dst), std::vector<TColor32>(16, clWhite32));
}

TEST(XGR32_Transforms, UntransformedDrawCopiesEveryPixelWithBothFilters)
{
    // Also a bitmap one pixel wide or high: its bounds are a single column or row.
    for (const QSize size : {QSize(3, 2), QSize(1, 4), QSize(5, 1), QSize(1, 1)}) {
        for (const TStretchFilter filter : {TStretchFilter::sfNearest, TStretchFilter::sfLinear}) {
            TBitmap32 src;
            Picture(src, size.width(), size.height());
            src.SetStretchFilter(filter);
            TBitmap32 dst;
            // The destination starts all zero, so any pixel the drawing misses shows as a
            // difference.
            dst.SetSize(size.width(), size.height(), 0);
            TExtAffineTransformation t;
            t.SetSrcRect(WholeOf(src));
            Transform(dst, src, t);
            EXPECT_EQ(Pixels(dst), Pixels(src)) << size.width() << "x" << size.height() << " filter " << int(filter);
        }
    }
}

TEST(XGR32_Transforms, LinearFilterNeverDrawsTheOuterColourAlone)
{
    // Moved by a whole pixel the bounds take in one more column on the left, whose source
    // position lies a full pixel outside: it stays as it was.
    TBitmap32 src;
    Picture(src, 3, 2);
    src.SetStretchFilter(TStretchFilter::sfLinear);
    src.SetOuterColor(0xFF00FF00u);
    TBitmap32 dst;
    dst.SetSize(5, 2, clWhite32);
    TExtAffineTransformation t;
    t.SetSrcRect(WholeOf(src));
    // The bounds are round(-0.5 + 1) = 0 to round(2.5 + 1) = 4. Column 0 maps to source -256,
    // which is not above (0 - 1) × 256, and column 4 maps to 768 = (2 + 1) × 256. Both are
    // skipped.
    t.Translate(1, 0);
    Transform(dst, src, t);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(dst.Pixel(0, y), clWhite32);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst.Pixel(x + 1, y), src.Pixel(x, y));
        EXPECT_EQ(dst.Pixel(4, y), clWhite32);
    }
}

TEST(XGR32_Transforms, EveryPixelAsThePlainPerPixelDrawing)
{
    const TBuildCase cases[] = {
        {"rotated 30, scaled 1.5", [](TXAffineTransformation& t) {
             t.Rotate(0, 0, 30);
             t.Scale(1.5f, 1.5f);
             t.Translate(12, 3);
         }},
        {"rotated -135 about a point", [](TXAffineTransformation& t) { t.Rotate(9, 6, -135); }},
        {"shrunk and skewed", [](TXAffineTransformation& t) {
             t.Scale(0.6f, 0.45f);
             t.Skew(0.3f, -0.2f);
             t.Translate(2.5f, 4.25f);
         }},
        {"mirrored", [](TXAffineTransformation& t) {
             t.Scale(-1, 1);
             t.Translate(16.5f, 0.75f);
         }},
        {"moved by fractions", [](TXAffineTransformation& t) { t.Translate(3.3f, -1.6f); }},
        {"moved by whole pixels", [](TXAffineTransformation& t) { t.Translate(-4, 7); }},
        {"enlarged 3 times", [](TXAffineTransformation& t) { t.Scale(3, 3); }},
        {"flipped upside down and turned", [](TXAffineTransformation& t) {
             t.Scale(1, -1);
             t.Rotate(0, 0, 71);
             t.Translate(14.5f, 3.25f);
         }},
        {"scaled unevenly, skewed and turned", [](TXAffineTransformation& t) {
             t.Scale(1.7f, 0.8f);
             t.Skew(0.25f, -0.1f);
             t.Rotate(6, 4, -22);
             t.Translate(5, 6);
         }},
    };
    // Selects a kernel set for one pass of the loop. The destructor puts ksAvx2 back, so later
    // tests draw with it.
    struct TKernels {
        explicit TKernels(TSampleKernelSet set) { UseSampleKernels(set); }
        ~TKernels() { UseSampleKernels(TSampleKernelSet::ksAvx2); }
    };
    const TStretchFilter filters[] = {TStretchFilter::sfNearest, TStretchFilter::sfLinear, TStretchFilter::sfLanczos};
    const TDrawMode modes[] = {TDrawMode::dmOpaque, TDrawMode::dmBlend};
    // Every set of kernels alike.
    for (const TSampleKernelSet set : AllKernelSets) {
        const TKernels kernels(set);
        for (const TBuildCase& c : cases) {
            for (const TStretchFilter filter : filters) {
                for (const TDrawMode mode : modes) {
                    TBitmap32 src;
                    Picture(src, 13, 9);
                    src.SetStretchFilter(filter);
                    src.SetDrawMode(mode);
                    src.SetMasterAlpha(200);
                    // A transparent outer colour that is not zero, so a sample that reaches it
                    // shows.
                    src.SetOuterColor(0x00102030u);
                    // The 30 × 24 destination leaves room for the bounds, and some cases reach
                    // past its edges and are clipped.
                    ExpectAsThePlainDrawing(src, 30, 24, c,
                                            "filter " + std::to_string(int(filter)) + ", mode " +
                                                std::to_string(int(mode)) + ", kernels " + std::to_string(int(set)));
                }
            }
        }
    }
}

// Rows longer than the piece a row is sampled in: the pieces meet without a seam.
TEST(XGR32_Transforms, RowsLongerThanOneSamplePieceAsThePlainDrawing)
{
    const TBuildCase cases[] = {
        {"turned a little and widened", [](TXAffineTransformation& t) {
             t.Rotate(0, 0, 3);
             t.Scale(1.25f, 0.9f);
             t.Translate(6.5f, 4);
         }},
        {"mirrored and skewed", [](TXAffineTransformation& t) {
             t.Scale(-1.1f, 1);
             t.Skew(0.05f, 0);
             t.Translate(690.25f, 2);
         }},
        {"moved by whole pixels", [](TXAffineTransformation& t) { t.Translate(-3, 5); }},
    };
    for (const TBuildCase& c : cases) {
        for (const TStretchFilter filter : {TStretchFilter::sfNearest, TStretchFilter::sfLinear}) {
            for (const TDrawMode mode : {TDrawMode::dmOpaque, TDrawMode::dmBlend}) {
                TBitmap32 src;
                // 640 × 30 gives rows far longer than the other tests, drawn into 820 × 90.
                Picture(src, 640, 30);
                src.SetStretchFilter(filter);
                src.SetDrawMode(mode);
                src.SetMasterAlpha(180);
                ExpectAsThePlainDrawing(src, 820, 90, c,
                                        "filter " + std::to_string(int(filter)) + ", mode " + std::to_string(int(mode)));
            }
        }
    }
}

// The same rotated and scaled drawing is made with each kernel set and compared byte for byte with
// the first set's result.
TEST(XGR32_Transforms, EveryKernelSetGivesTheScalarBytesOnLongRuns)
{
    TBitmap32 src;
    Picture(src, 200, 150);
    for (const TStretchFilter filter : {TStretchFilter::sfNearest, TStretchFilter::sfLinear}) {
        src.SetStretchFilter(filter);
        std::vector<std::vector<TColor32>> results;
        for (const TSampleKernelSet set : AllKernelSets) {
            UseSampleKernels(set);
            TBitmap32 dst;
            dst.SetSize(300, 300, 0xFF000000u);
            TExtAffineTransformation t;
            t.SetSrcRect(WholeOf(src));
            t.Rotate(100, 75, 17);
            t.Scale(1.3f, 1.1f);
            t.Translate(20.4f, 35.7f);
            Transform(dst, src, t);
            results.push_back(Pixels(dst));
        }
        // Puts the default set back, since the selection outlasts this test.
        UseSampleKernels(TSampleKernelSet::ksAvx2);
        for (size_t i = 1; i < results.size(); ++i)
            EXPECT_EQ(results[i], results[0]) << int(filter) << " set " << i;
    }
}

// A large drawing runs in bands of rows on threads; here every drawing counts as large.
class XGR32_TransformsOnThreads : public ::testing::Test {
protected:
    // The members are initialised when the fixture is constructed, so the settings found before
    // the test are put back when it ends.
    ~XGR32_TransformsOnThreads() override
    {
        SetDrawThreads(Threads);
        SetDrawThreadsFrom(From);
    }
    const int Threads = DrawThreads();
    const int64_t From = DrawThreadsFrom();
};

TEST_F(XGR32_TransformsOnThreads, BandsGiveTheBytesOfOnePass)
{
    SetDrawThreadsFrom(1);
    struct TWay {
        const char* Name;
        TStretchFilter Filter;
        TDrawMode Mode;
        TFloat Angle;
        TFloat Shift;
    };
    const TWay ways[] = {{"turned, linear, blended", TStretchFilter::sfLinear, TDrawMode::dmBlend, 17, 20.4f},
                         {"turned, nearest, copied", TStretchFilter::sfNearest, TDrawMode::dmOpaque, -33, 3.5f},
                         {"moved by whole pixels, blended", TStretchFilter::sfLinear, TDrawMode::dmBlend, 0, -7}};
    TBitmap32 src;
    Picture(src, 200, 150);
    for (const TWay& way : ways) {
        src.SetStretchFilter(way.Filter);
        src.SetDrawMode(way.Mode);
        std::vector<TColor32> results[2];
        // One thread against five. The clip's 251 rows do not split into five equal bands.
        for (const int threads : {1, 5}) {
            SetDrawThreads(threads);
            TBitmap32 dst;
            Picture(dst, 300, 260);
            TExtAffineTransformation t;
            t.SetSrcRect(WholeOf(src));
            t.Rotate(100, 75, way.Angle);
            t.Scale(1.3f, 1.1f);
            t.Translate(way.Shift, 35);
            // The clip starts at column 5 and does not cover the whole destination, so bands
            // within a clip are tested too.
            Transform(dst, src, t, QRect(5, 0, 280, 251));
            results[threads == 1 ? 0 : 1] = Pixels(dst);
        }
        EXPECT_EQ(results[1], results[0]) << way.Name;
    }
}

TEST_F(XGR32_TransformsOnThreads, APixelCombineCallbackRunsOnTheDrawingThread)
{
    SetDrawThreadsFrom(1);
    SetDrawThreads(4);
    TBitmap32 src;
    Picture(src, 120, 100);
    src.SetDrawMode(TDrawMode::dmCustom);
    // Compared in the callback to count any call made on another thread.
    const std::thread::id drawing = std::this_thread::get_id();
    int elsewhere = 0, combined = 0;
    src.OnPixelCombine = [&](TColor32 F, TColor32& B, uint8_t) {
        elsewhere += std::this_thread::get_id() != drawing;
        ++combined;
        B = F;
    };
    TBitmap32 dst;
    dst.SetSize(200, 200, 0);
    TExtAffineTransformation t;
    t.SetSrcRect(WholeOf(src));
    t.Rotate(60, 50, 30);
    Transform(dst, src, t);
    EXPECT_EQ(elsewhere, 0);
    // A 120 × 100 source turned about its middle covers some 12000 destination pixels, so the
    // check is on a drawing large enough for bands.
    EXPECT_GT(combined, 10000);
}

TEST(XGR32_Transforms, DrawModesGoThroughTheOneBlend)
{
    TBitmap32 src;
    // Half-transparent red, so the blend result differs from both the source and the destination.
    src.SetSize(2, 2, 0x80FF0000u);
    TBitmap32 dst;
    const TColor32 under = 0xFF0000FFu;

    dst.SetSize(2, 2, under);
    src.SetDrawMode(TDrawMode::dmBlend);
    src.SetMasterAlpha(128);
    TExtAffineTransformation t;
    t.SetSrcRect(WholeOf(src));
    Transform(dst, src, t);
    EXPECT_EQ(dst.Pixel(1, 1), CombinePixel(0x80FF0000u, under, TCombineMode::cmBlend, 128));

    // A destination that is not opaque, so merge is exercised on two partial alphas.
    dst.SetSize(2, 2, 0x400000FFu);
    src.SetCombineMode(TCombineMode::cmMerge);
    Transform(dst, src, t);
    EXPECT_EQ(dst.Pixel(0, 0), CombinePixel(0x80FF0000u, 0x400000FFu, TCombineMode::cmMerge, 128));

    // The custom mode hands sample, destination and master alpha to the callback; without a
    // callback it copies.
    std::vector<TColor32> seen;
    src.SetDrawMode(TDrawMode::dmCustom);
    src.OnPixelCombine = [&](TColor32 F, TColor32& B, uint8_t M) {
        seen.push_back(F);
        B = 0xFF000000u | M;
    };
    dst.SetSize(2, 2, under);
    Transform(dst, src, t);
    EXPECT_EQ(seen, std::vector<TColor32>(4, 0x80FF0000u));
    // The callback wrote 0xFF000000 | 128, the master alpha.
    EXPECT_EQ(dst.Pixel(1, 0), 0xFF000080u);
    src.OnPixelCombine = nullptr;
    Transform(dst, src, t);
    // Without a callback the sample is written unchanged.
    EXPECT_EQ(dst.Pixel(1, 0), 0x80FF0000u);
}

TEST(XGR32_Transforms, DrawsOnlyInsideTheClip)
{
    TBitmap32 src;
    src.SetSize(6, 6, clRed32);
    TBitmap32 dst;
    dst.SetSize(6, 6, clWhite32);
    TExtAffineTransformation t;
    t.SetSrcRect(WholeOf(src));
    // The clip covers x 2 to 4 and y 1 to 2.
    Transform(dst, src, t, QRect(2, 1, 3, 2));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dst.Pixel(x, y), QRect(2, 1, 3, 2).contains(x, y) ? clRed32 : clWhite32) << x << "," << y;
}

TEST(XGR32_Transforms, SourceAreaLimitsWhatIsRead)
{
    // Only the middle column of a 3 x 2 picture.
    TBitmap32 src;
    Numbered(src, 3, 2);
    TBitmap32 dst;
    dst.SetSize(3, 2, clWhite32);
    TExtAffineTransformation t;
    // The area (1, 0, 1, 1) rounds to column 1 only, drawn in place, so 2 and 12 appear between
    // white pixels.
    t.SetSrcRect({1, 0, 1, 1});
    Transform(dst, src, t);
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{clWhite32, 0xFF000002u, clWhite32, clWhite32, 0xFF00000Cu, clWhite32}));
}

TEST(XGR32_Transforms, AreasDrawnApartGiveTheBytesOfTheWholeDrawing)
{
    // How a view draws a layer into areas of rows at once: each through the one prepared
    // transformation, clipped to its area.
    TBitmap32 src;
    Picture(src, 120, 90);
    for (const TStretchFilter filter : {TStretchFilter::sfNearest, TStretchFilter::sfLinear}) {
        src.SetStretchFilter(filter);
        src.SetDrawMode(TDrawMode::dmBlend);
        src.SetMasterAlpha(180);
        TExtAffineTransformation t;
        t.SetSrcRect(WholeOf(src));
        t.Rotate(60, 45, 37);
        t.Scale(1.2f, 0.9f);
        t.Translate(20.5f, 7);
        TBitmap32 whole, apart;
        Picture(whole, 200, 170);
        Picture(apart, 200, 170);
        // This call also prepares t, and TransformPrepared below relies on it being prepared.
        Transform(whole, src, t, QRect(3, 0, 190, 170));
        // Areas of 32 rows. The last one, rows 160 to 191, runs past the 170 rows of the bitmap.
        for (int top = 0; top < 170; top += 32)
            TransformPrepared(apart, src, t, QRect(3, top, 190, 32));
        EXPECT_EQ(Pixels(apart), Pixels(whole)) << int(filter);
    }
}

#include "imaging/layers/XGR32_DrawProcedures.h"

#include "common/PixelSets.h"

#include <gtest/gtest.h>

namespace {

// 0x80FF0000 blended over white: green and blue 255 + (0 - 255) x 128 / 255 = 127, alpha 255.
constexpr TColor32 HalfRed = 0x80FF0000u;
constexpr TColor32 HalfRedOnWhite = 0xFFFF7F7Fu;

struct TWhiteBitmap : TBitmap32 {
    TWhiteBitmap(int w, int h) : TBitmap32(w, h) { Clear(clWhite32); }
};

// The pixels that are not white.
TPixels Inked(const TBitmap32& b) { return PixelsUnlike(b, clWhite32); }

// Keeps the shared stamp as the brush left it for the next test.
struct TStampScope {
    explicit TStampScope(int size, TColor32 color) { GetStampBitmap().SetSize(size, size, color); }
    ~TStampScope() { GetStampBitmap().SetSize(0, 0); }
};

} // namespace

TEST(XGR32_DrawProcedures, RectangleFilledAndFramedWithFarEdgesOutside)
{
    for (const bool antialiased : {false, true}) {
        TWhiteBitmap filled(8, 6);
        DrawRectangle32(&filled, QRect(QPoint(2, 1), QPoint(4, 3)), antialiased, true, HalfRed); // (2, 1)-(5, 4)
        EXPECT_EQ(Inked(filled), Block(2, 1, 4, 3));
        EXPECT_EQ(filled.Pixel(2, 1), HalfRedOnWhite);
        EXPECT_EQ(filled.Pixel(4, 3), HalfRedOnWhite);

        TWhiteBitmap framed(8, 6);
        DrawRectangle32(&framed, QRect(1, 1, 5, 4), antialiased, false, HalfRed); // (1, 1)-(6, 5)
        TPixels frame = Block(1, 1, 5, 4);
        for (const auto& p : Block(2, 2, 4, 3))
            frame.erase(p);
        EXPECT_EQ(Inked(framed), frame);
        for (const auto& [x, y] : frame)
            EXPECT_EQ(framed.Pixel(x, y), HalfRedOnWhite) << x << "," << y << ": each pixel blended once";
    }
    // A frame one pixel high or wide is one strip.
    TWhiteBitmap thin(8, 6);
    DrawRectangle32(&thin, QRect(1, 2, 4, 1), false, false, HalfRed);
    EXPECT_EQ(Inked(thin), Block(1, 2, 4, 2));
    EXPECT_EQ(thin.Pixel(1, 2), HalfRedOnWhite);
    DrawRectangle32(nullptr, QRect(0, 0, 2, 2), false, true, HalfRed);
}

TEST(XGR32_DrawProcedures, EllipseEdgesFilledAndOutlined)
{
    // The circle of radius 5 about (5, 5): the fill takes pixels whose centre lies inside.
    TWhiteBitmap filled(12, 12);
    DrawEllipse32(&filled, QRect(0, 0, 10, 10), false, true, clBlack32);
    struct Probe {
        int X, Y;
        bool Inside;
    };
    const Probe probes[] = {
        {5, 5, true}, {0, 5, true}, {0, 4, true}, {9, 5, true}, {5, 0, true}, {5, 9, true}, {1, 2, true},
        {0, 0, false}, {9, 9, false}, {1, 0, false}, {0, 2, false}, {10, 5, false}, {5, 10, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(filled.Pixel(p.X, p.Y), p.Inside ? clBlack32 : clWhite32) << p.X << "," << p.Y;

    TWhiteBitmap outlined(12, 12);
    DrawEllipse32(&outlined, QRect(0, 0, 10, 10), false, false, clBlack32);
    for (const auto& [x, y] : {std::pair{0, 5}, {5, 0}, {10, 5}, {5, 10}})
        EXPECT_EQ(outlined.Pixel(x, y), clBlack32) << x << "," << y;
    EXPECT_EQ(outlined.Pixel(5, 5), clWhite32);
    EXPECT_EQ(outlined.Pixel(0, 0), clWhite32);

    TWhiteBitmap smooth(12, 12);
    DrawEllipse32(&smooth, QRect(0, 0, 10, 10), true, true, clBlack32);
    EXPECT_EQ(smooth.Pixel(5, 5), clBlack32);
    EXPECT_EQ(smooth.Pixel(0, 0), clWhite32);
    const TColor32 edge = smooth.Pixel(1, 1); // the circle cuts this pixel
    EXPECT_NE(edge, clBlack32);
    EXPECT_NE(edge, clWhite32);
    DrawEllipse32(nullptr, QRect(0, 0, 10, 10), true, true, clBlack32);
}

TEST(XGR32_DrawProcedures, EllipseCoordinatesBeyondTheFixedRangeAreClipped)
{
    // Without clipping, 40000 x 65536 overflows 32 bits. Clipped, the first ellipse is centred on
    // the origin and covers the bitmap; the second is squeezed to a line far to the right.
    TWhiteBitmap bitmap(10, 10);
    DrawEllipse32(&bitmap, QRect(QPoint(-40000, -40000), QPoint(39999, 39999)), false, true, clBlack32);
    EXPECT_EQ(Inked(bitmap), Block(0, 0, 9, 9));
    TWhiteBitmap far(10, 10);
    DrawEllipse32(&far, QRect(40000, 0, 100, 10), true, true, clBlack32);
    EXPECT_TRUE(Inked(far).empty());
}

TEST(XGR32_DrawProcedures, StampsFallWhereTheWalkedLengthReachesTheSpacing)
{
    struct Case {
        const char* What;
        int X1, Y1, X2, Y2, Size, Spacing;
        TPixels Expected;
    };
    TPixels every;
    for (int x = 0; x <= 10; ++x)
        every.insert({x, 5});
    TPixels twoStamps = Block(2, 3, 4, 5);
    twoStamps.merge(Block(6, 3, 8, 5));
    const Case cases[] = {
        // Size 3: top-left at the point minus round (1.5) = 2.
        {"spacing 4", 0, 5, 10, 5, 3, 4, twoStamps},
        // Size 1: round (0.5) = 0, the stamp sits on the point.
        {"spacing 0 stamps all 11 points", 0, 5, 10, 5, 1, 0, every},
        {"backwards", 10, 5, 0, 5, 1, 4, {{6, 5}, {2, 5}}},
        // Diagonal steps count sqrt 2: 1.41 < 2 <= 2.83.
        {"diagonal", 0, 0, 4, 4, 1, 2, {{2, 2}, {4, 4}}},
        // y major: (3,0) (3,1) (3,2) then a diagonal step to (4,3): 1 + 1 + 1.41 >= 3.
        {"steep", 3, 0, 4, 6, 1, 3, {{4, 3}, {4, 6}}},
        {"one point", 4, 4, 4, 4, 1, 1, {}},
        {"one point, no spacing", 4, 4, 4, 4, 1, 0, {{4, 4}}},
    };
    for (const Case& c : cases) {
        TStampScope stamp(c.Size, clRed32);
        TWhiteBitmap dest(16, 10);
        int changes = 0;
        dest.OnChange = [&](TBitmap32&) { ++changes; };
        StampLine32(dest, c.X1, c.Y1, c.X2, c.Y2, c.Size, c.Spacing);
        EXPECT_EQ(Inked(dest), c.Expected) << c.What;
        EXPECT_EQ(changes, 1) << c.What;
    }
}

TEST(XGR32_DrawProcedures, StampIsBlended)
{
    EXPECT_EQ(GetStampBitmap().DrawMode(), TDrawMode::dmBlend);
    TStampScope stamp(1, HalfRed);
    TWhiteBitmap dest(4, 4);
    StampLine32(dest, 1, 1, 1, 1, 1, 0);
    EXPECT_EQ(dest.Pixel(1, 1), HalfRedOnWhite);
}

TEST(XGR32_DrawProcedures, SoftBrushAlphaByHand)
{
    // 9 x 9, r = 4: g = d^2 / 16 + 1; alpha = round ((1 / g^3 - 0.125) x 255 / Divisor).
    struct Case {
        int W, H, Divisor;
        int X, Y;
        int Alpha; // -1: untouched
    };
    const Case cases[] = {
        {9, 9, 1, 4, 4, 223},  // g = 1: 223.125
        {9, 9, 1, 5, 4, 181},  // g = 1.0625: 180.72
        {9, 9, 1, 4, 1, 35},   // g = 1.5625: 34.97
        {9, 9, 1, 4, 0, 0},    // g = 2, the radius
        {9, 9, 1, 0, 0, 0},    // beyond it
        {9, 9, 2, 4, 4, 112},  // 111.56
        {9, 9, 0, 4, 4, 223},  // no hardness counts as 1
        {9, 9, -3, 4, 4, 223},
        {12, 8, 1, 9, 4, 35},  // r is half the smaller side: 4
        {12, 8, 1, 10, 4, 0},
        {8, 12, 1, 4, 9, 35},
        {5, 5, 1, 2, 2, -1},   // cx = 2: nothing
        {6, 1, 1, 3, 0, -1},   // no half side to measure
        {6, 0, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        TBitmap32 brush(c.W, c.H);
        brush.Clear(0x5A123456u);
        int changes = 0;
        brush.OnChange = [&](TBitmap32&) { ++changes; };
        MakeSoftBrush32(brush, c.Divisor);
        if (c.H == 0) {
            EXPECT_EQ(changes, 0);
            continue;
        }
        const TColor32 p = brush.Pixel(c.X, c.Y);
        EXPECT_EQ(p & 0x00FFFFFFu, 0x123456u) << "colours stay";
        EXPECT_EQ(int(AlphaComponent(p)), c.Alpha < 0 ? 0x5A : c.Alpha) << c.W << "x" << c.H << " /" << c.Divisor
                                                                      << " at " << c.X << "," << c.Y;
        EXPECT_EQ(changes, c.Alpha < 0 ? 0 : 1);
    }
}

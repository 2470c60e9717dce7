#include "imaging/effects/XGR32_Gradient.h"

#include "common/PixelSets.h"
#include "platform/gfx/Color32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using S = TGradient32Style;

constexpr TColor32 Black = 0xFF000000u;
constexpr TColor32 White = 0xFFFFFFFFu;

// Entry i of a grey ramp from black to white.
TColor32 Grey(int i) { return Gray32(uint8_t(i)); }

// A table whose entry i carries i in its blue byte, so a pattern pixel names the entry it took.
TGradientColorTable IndexTable()
{
    TGradientColorTable t;
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = 0xFF000000u | TColor32(i);
    return t;
}

// Every pixel of the bitmap has this colour.
bool Uniform(const TBitmap32& b, TColor32 c) { return PixelsUnlike(b, c).empty(); }

// A target that starts as something else than any gradient: translucent, blended drawing.
struct TTarget : TBitmap32 {
    TTarget(int w, int h) : TBitmap32(w, h)
    {
        Clear(0x40123456u);
        SetDrawMode(TDrawMode::dmBlend);
    }
};

// A painter from red to blue on a target of its own.
struct TRedToBlue {
    TRedToBlue(int w, int h) : Target(w, h), Painter(&Target)
    {
        Painter.SetStartColor(clRed);
        Painter.SetEndColor(clBlue);
    }
    TTarget Target;
    TGradient32 Painter;
};

} // namespace

// --- colour table ------------------------------------------------------------------------

TEST(XGR32_Gradient, TablePlainRampTruncatesTowardZeroPerChannel)
{
    // c1 (10, 200, 0) to c2 (250, 20, 100): d = (240, -180, 100), entry i = c1 + (i * d) div 255.
    const TColor32 c1 = Color32(10, 200, 0), c2 = Color32(250, 20, 100);
    const TGradientColorTable t = GradientColorTable(c1, c2, 0, 0);
    EXPECT_EQ(t[0], c1);
    EXPECT_EQ(t[255], c2);
    EXPECT_EQ(t[1], Color32(10, 200, 0));
    // -360 div 255 is -1 (toward zero), not -2.
    EXPECT_EQ(t[2], Color32(11, 199, 0));
    // 128 * 240 = 30720 -> 120; 128 * -180 = -23040 -> -90; 12800 -> 50.
    EXPECT_EQ(t[128], Color32(130, 110, 50));
    for (const TColor32 c : t)
        EXPECT_EQ(AlphaComponent(c), 0xFF);
}

TEST(XGR32_Gradient, TableShiftMovesOneEndByMulDiv)
{
    struct Case {
        TColor32 C1, C2;
        int Shift;
        TColor32 First, Last;
    };
    const Case cases[] = {
        {Black, White, 100, White, White},  // c1 reaches c2: uniform c2
        {Black, White, -100, Black, Black}, // c2 reaches c1: uniform c1
        // MulDiv(255, 50, 100) = 127.5 -> 128, halves away from zero.
        {Black, White, 50, Grey(128), White},
        // MulDiv(255, -50, 100) = -127.5 -> -128: c2 = 127.
        {Black, White, -50, Black, Grey(127)},
        // A falling channel: MulDiv(-255, 50, 100) = -128: c1 = 127.
        {White, Black, 50, Grey(127), Black},
        {Color32(0, 100, 200), Color32(200, 100, 0), 1, Color32(2, 100, 198), Color32(200, 100, 0)},
        // Beyond +-100 clamps.
        {Black, White, 127, White, White},
        {Black, White, -128, Black, Black},
    };
    for (const Case& c : cases) {
        const TGradientColorTable t = GradientColorTable(c.C1, c.C2, c.Shift, 0);
        EXPECT_EQ(t[0], c.First) << c.Shift;
        EXPECT_EQ(t[255], c.Last) << c.Shift;
    }
    const TGradientColorTable up = GradientColorTable(Black, White, 100, 0);
    const TGradientColorTable down = GradientColorTable(Black, White, -100, 0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(up[size_t(i)], White) << i;
        EXPECT_EQ(down[size_t(i)], Black) << i;
    }
    // Shift 50 from black: entry 1 = 128 + 127 div 255 = 128; entry 254 = 128 + 254 * 127 div 255 = 254.
    const TGradientColorTable half = GradientColorTable(Black, White, 50, 0);
    EXPECT_EQ(half[1], Grey(128));
    EXPECT_EQ(half[254], Grey(254));
}

TEST(XGR32_Gradient, TableRotationFoldsTheRamp)
{
    // Black to white: d = 255 on every channel.
    struct Probe {
        int Rotation;
        int Entry;
        int Value;
    };
    const Probe probes[] = {
        // k = 255, m = 0: entry i = (255 - i) * 255 div 255.
        {100, 0, 255}, {100, 255, 0}, {100, 100, 155},
        // k = -255, e = 255: entry i = 255 - i * 255 div 255.
        {-100, 0, 255}, {-100, 255, 0}, {-100, 100, 155},
        // k = MulDiv(255, 50, 100) = 128, m = 127: 0..126 rise by i * 255 div 127, the peak at
        // 127, then (255 - i) * 255 div 128 back down.
        {50, 0, 0}, {50, 63, 126}, {50, 126, 252}, {50, 127, 255}, {50, 128, 253}, {50, 200, 109}, {50, 255, 0},
        // k = -128, e = 128: 255 - i * 255 div 128 down to 0 at 128, then up by 127ths.
        {-50, 0, 255}, {-50, 64, 128}, {-50, 128, 0}, {-50, 129, 3}, {-50, 255, 255},
        // k = MulDiv(255, 1, 100) = 2.55 -> 3, m = 252: the peak at 252.
        {1, 251, 253}, {1, 252, 255}, {1, 253, 170}, {1, 254, 85}, {1, 255, 0},
        // k = MulDiv(255, -1, 100) = -3: the trough at 3.
        {-1, 1, 170}, {-1, 3, 0}, {-1, 4, 2},
        // Beyond +-100 clamps.
        {120, 0, 255}, {-120, 255, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(GradientColorTable(Black, White, 0, p.Rotation)[size_t(p.Entry)], Grey(p.Value))
            << "rotation " << p.Rotation << " entry " << p.Entry;

    // Both full rotations give the reversed ramp: c2 at entry 0, c1 at 255.
    const TColor32 c1 = Color32(10, 200, 0), c2 = Color32(250, 20, 100);
    for (const int r : {100, -100}) {
        const TGradientColorTable t = GradientColorTable(c1, c2, 0, r);
        EXPECT_EQ(t[0], c2) << r;
        EXPECT_EQ(t[255], c1) << r;
    }
    // Rotation 50 peaks in c2 at entry 127, the ends in c1.
    const TGradientColorTable t = GradientColorTable(c1, c2, 0, 50);
    EXPECT_EQ(t[127], c2);
    EXPECT_EQ(t[0], c1);
    EXPECT_EQ(t[255], c1);
}

// --- patterns ----------------------------------------------------------------------------

TEST(XGR32_Gradient, EveryPatternTakesTheTableEntriesOfItsFormula)
{
    struct Probe {
        int X, Y, Entry;
    };
    struct Case {
        S Style;
        int Width, Height;
        int Least, Most; // of all entries the pattern takes
        std::vector<Probe> Probes;
    };
    // Worked out from the formulas by hand; a radial entry is Round(sqrt(dx^2 + dy^2)).
    const Case cases[] = {
        {S::gsRadialC, 362, 362, 0, 255, {{180, 180, 0}, {181, 181, 0}, {0, 0, 255}, {361, 361, 255}, {0, 180, 180}, {184, 176, 5}}},
        {S::gsRadialT, 362, 181, 0, 255, {{180, 0, 0}, {184, 4, 5}, {0, 180, 255}, {361, 0, 180}}},
        {S::gsRadialB, 362, 181, 0, 255, {{180, 180, 0}, {177, 176, 5}, {0, 0, 255}}},
        {S::gsRadialL, 181, 362, 0, 255, {{0, 180, 0}, {0, 181, 0}, {3, 185, 5}, {180, 0, 255}}},
        {S::gsRadialR, 181, 362, 0, 255, {{180, 180, 0}, {177, 176, 5}, {0, 361, 255}}},
        {S::gsRadialTL, 181, 181, 0, 255, {{0, 0, 0}, {3, 4, 5}, {1, 1, 1}, {5, 5, 7}, {6, 6, 8}, {10, 10, 14}, {180, 180, 255}}},
        {S::gsRadialTR, 181, 181, 0, 255, {{180, 0, 0}, {177, 4, 5}, {0, 180, 255}}},
        {S::gsRadialBL, 181, 181, 0, 255, {{0, 180, 0}, {3, 176, 5}, {180, 0, 255}}},
        {S::gsRadialBR, 181, 181, 0, 255, {{180, 180, 0}, {177, 176, 5}, {0, 0, 255}}},
        {S::gsLinearH, 256, 1, 0, 255, {{0, 0, 0}, {100, 0, 100}, {255, 0, 255}}},
        {S::gsLinearV, 1, 256, 0, 255, {{0, 0, 0}, {0, 37, 37}, {0, 255, 255}}},
        {S::gsReflectedH, 1, 512, 0, 255, {{0, 0, 255}, {0, 255, 0}, {0, 256, 0}, {0, 300, 44}, {0, 511, 255}}},
        {S::gsReflectedV, 512, 1, 0, 255, {{0, 0, 255}, {10, 0, 245}, {255, 0, 0}, {256, 0, 0}, {511, 0, 255}}},
        {S::gsDiagonalLF, 128, 129, 0, 255, {{0, 0, 0}, {10, 20, 30}, {127, 128, 255}}},
        {S::gsDiagonalLB, 128, 129, 0, 255, {{127, 0, 0}, {0, 0, 127}, {10, 20, 137}, {0, 128, 255}}},
        {S::gsDiagonalRF, 256, 256, 0, 255, {{0, 0, 255}, {100, 154, 1}, {100, 155, 0}, {200, 100, 45}, {255, 255, 255}}},
        {S::gsDiagonalRB, 256, 256, 0, 255, {{0, 0, 0}, {10, 40, 30}, {40, 10, 30}, {255, 0, 255}}},
        {S::gsArrowL, 129, 256, 0, 255, {{0, 0, 255}, {10, 20, 225}, {128, 127, 0}, {128, 128, 0}, {10, 200, 190}, {0, 255, 255}}},
        {S::gsArrowR, 129, 256, 0, 255, {{0, 127, 0}, {10, 20, 117}, {128, 0, 255}, {0, 128, 0}, {10, 200, 82}, {128, 255, 255}}},
        {S::gsArrowU, 256, 129, 0, 255, {{0, 0, 255}, {20, 10, 225}, {127, 128, 0}, {128, 128, 0}, {200, 10, 190}, {255, 0, 255}}},
        {S::gsArrowD, 256, 129, 0, 255, {{127, 0, 0}, {20, 10, 117}, {0, 128, 255}, {128, 0, 0}, {200, 10, 82}, {255, 128, 255}}},
        {S::gsDiamond, 256, 256, 1, 255,
         {{0, 0, 255}, {10, 20, 225}, {127, 127, 1}, {128, 127, 1}, {200, 20, 180}, {255, 0, 255},
          {127, 128, 1}, {10, 200, 190}, {0, 255, 255}, {128, 128, 1}, {200, 200, 145}, {255, 255, 255}}},
        {S::gsButterfly, 256, 256, 0, 255,
         {{0, 0, 128}, {10, 20, 118}, {127, 0, 255}, {0, 127, 1}, {128, 0, 255}, {200, 20, 163}, {255, 127, 1},
          {0, 128, 0}, {10, 200, 82}, {127, 255, 254}, {128, 255, 255}, {255, 128, 1}, {200, 200, 128}}},
    };
    ASSERT_EQ(std::size(cases), size_t(GradientStyleCount - 1));
    const TGradientColorTable table = IndexTable();
    for (const Case& c : cases) {
        const QString name = GradientStyleNames()[int(c.Style)];
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(GradientPatternSize(c.Style), QSize(c.Width, c.Height));
        TBitmap32 pattern;
        BuildGradientPattern(c.Style, table, Black, White, pattern);
        ASSERT_EQ(pattern.Width(), c.Width);
        ASSERT_EQ(pattern.Height(), c.Height);
        for (const Probe& p : c.Probes)
            EXPECT_EQ(pattern.Pixel(p.X, p.Y), table[size_t(p.Entry)]) << p.X << "," << p.Y;
        int least = 256, most = -1;
        for (int y = 0; y < pattern.Height(); ++y)
            for (int x = 0; x < pattern.Width(); ++x) {
                const TColor32 px = pattern.Pixel(x, y);
                ASSERT_EQ(px & 0xFFFFFF00u, 0xFF000000u) << x << "," << y << ": not a table entry";
                least = std::min(least, int(px & 0xFF));
                most = std::max(most, int(px & 0xFF));
            }
        EXPECT_EQ(least, c.Least);
        EXPECT_EQ(most, c.Most);
    }
}

TEST(XGR32_Gradient, CustomPatternIsFourQuadrantsOfTheTwoColours)
{
    const TColor32 c1 = 0x12345678u, c2 = 0x00ABCDEFu;
    TBitmap32 pattern;
    BuildGradientPattern(S::gsCustom, IndexTable(), c1, c2, pattern);
    ASSERT_EQ(pattern.Width(), 2);
    ASSERT_EQ(pattern.Height(), 2);
    EXPECT_EQ(pattern.Pixel(0, 0), 0xFF345678u);
    EXPECT_EQ(pattern.Pixel(1, 1), 0xFF345678u);
    EXPECT_EQ(pattern.Pixel(1, 0), 0xFFABCDEFu);
    EXPECT_EQ(pattern.Pixel(0, 1), 0xFFABCDEFu);
}

// --- the painter -------------------------------------------------------------------------

TEST(XGR32_Gradient, ConstructionPaintsTheDefaultRadialGradientOpaque)
{
    // At the pattern's own size the stretch copies it pixel for pixel.
    TTarget target(362, 362);
    const TGradient32 painter(&target);
    EXPECT_EQ(painter.StartColor(), clWhite);
    EXPECT_EQ(painter.EndColor(), clBtnFace);
    EXPECT_FALSE(painter.UseSysColors());
    EXPECT_EQ(painter.Style(), S::gsRadialC);
    EXPECT_EQ(painter.Shift(), 0);
    EXPECT_EQ(painter.Rotation(), 0);
    EXPECT_FALSE(painter.Reverse());
    EXPECT_EQ(painter.BorderColor(), clActiveBorder);
    EXPECT_EQ(painter.BorderWidth(), 0);
    EXPECT_EQ(painter.Target(), &target);
    EXPECT_EQ(painter.Pattern().Width(), 362);

    ASSERT_EQ(target.Width(), 362);
    ASSERT_EQ(target.Height(), 362);
    EXPECT_EQ(target.DrawMode(), TDrawMode::dmOpaque);
    // The centre takes entry 0 (white), the corners the far end (the button face).
    EXPECT_EQ(target.Pixel(180, 180), White);
    EXPECT_EQ(target.Pixel(181, 181), White);
    EXPECT_EQ(target.Pixel(0, 0), Color32(clBtnFace));
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x)
            ASSERT_EQ(AlphaComponent(target.Pixel(x, y)), 0xFF) << x << "," << y;
}

TEST(XGR32_Gradient, PatternIsStretchedEdgeToEdgeOverTheTarget)
{
    TRedToBlue gradient(5, 3);
    TTarget& target = gradient.Target;
    TGradient32& painter = gradient.Painter;
    painter.SetStyle(S::gsCustom);
    // Columns 0..4 take pattern column x / 4 to the nearest (2 / 4 = 0.5 to the even 0), rows
    // 0..2 pattern row y / 2 (1 / 2 = 0.5 to 0): the corners take the pattern's corners.
    const TColor32 r = clRed32, b = clBlue32;
    const TColor32 expected[3][5] = {{r, r, r, b, b}, {r, r, r, b, b}, {b, b, b, r, r}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(target.Pixel(x, y), expected[y][x]) << x << "," << y;

    // A linear ramp over twice its width: pixel x takes entry x * 255 / 511 to the nearest.
    TTarget wide(512, 2);
    TGradient32 linear(&wide);
    linear.SetEndColor(clBlack);
    linear.SetStyle(S::gsLinearH);
    for (const auto& [x, entry] : {std::pair{0, 0}, {1, 0}, {2, 1}, {101, 50}, {510, 255}, {511, 255}})
        EXPECT_EQ(wide.Pixel(x, 1), linear.ColorTable()[size_t(entry)]) << x;
}

// On a picture narrower than the pattern, sampling at the pixels' centres made a reversed
// black-to-white ramp 20 pixels wide run from $F9F9F9 to $060606. Now the first and last pixel
// of every row and column take the pattern's first and last entries, those between the entries
// in proportion, whatever the picture's width or height.
TEST(XGR32_Gradient, EndEntriesReachTheEdgesAtAnyWidthOrHeight)
{
    for (const int n : {1, 2, 20, 255, 256, 257, 2048}) {
        for (const bool across : {true, false}) {
            SCOPED_TRACE(std::to_string(n) + (across ? " wide" : " high"));
            TTarget target(across ? n : 3, across ? 3 : n);
            TGradient32 painter(&target);
            painter.SetStartColor(clBlack);
            painter.SetEndColor(clWhite);
            painter.SetReverse(true);
            painter.SetStyle(across ? S::gsLinearH : S::gsLinearV);
            // Reversed: entry i is 255 - i in every channel.
            const auto entry = [&](int i) { return 255 - int(RedComponent(across ? target.Pixel(i, 1) : target.Pixel(1, i))); };
            EXPECT_EQ(entry(0), 0);
            if (n == 1)
                continue;
            EXPECT_EQ(entry(n - 1), 255);
            for (int i = 0; i < n; ++i) {
                const double exact = double(i) * 255.0 / double(n - 1);
                ASSERT_LE(std::abs(entry(i) - exact), 0.5) << i;
                if (i > 0) {
                    ASSERT_GE(entry(i), entry(i - 1)) << i;
                }
            }
        }
    }
    // 20 wide, as it was found: $FFFFFF at the left edge, $000000 at the right.
    TTarget row(20, 1);
    TGradient32 painter(&row);
    painter.SetStartColor(clBlack);
    painter.SetEndColor(clWhite);
    painter.SetReverse(true);
    painter.SetStyle(S::gsLinearH);
    for (const auto& [x, c] : {std::pair{0, 0xFFFFFFFFu}, {1, 0xFFF2F2F2u}, {10, 0xFF797979u}, {18, 0xFF0D0D0Du},
                               {19, 0xFF000000u}})
        EXPECT_EQ(row.Pixel(x, 0), c) << x;

    // Two-dimensional patterns: the picture's corners take the pattern's corners.
    TTarget square(37, 23);
    TGradient32 radial(&square);
    radial.SetStyle(S::gsRadialTL);
    const TBitmap32& pattern = radial.Pattern();
    const int pw = pattern.Width() - 1, ph = pattern.Height() - 1;
    EXPECT_EQ(square.Pixel(0, 0), pattern.Pixel(0, 0));
    EXPECT_EQ(square.Pixel(36, 0), pattern.Pixel(pw, 0));
    EXPECT_EQ(square.Pixel(0, 22), pattern.Pixel(0, ph));
    EXPECT_EQ(square.Pixel(36, 22), pattern.Pixel(pw, ph));
}

TEST(XGR32_Gradient, ReverseWithLinearHPutsTheEndColourAtTheLeftEdge)
{
    // 256 wide: the ramp's end entries reach the edge pixels.
    TRedToBlue gradient(256, 8);
    TTarget& target = gradient.Target;
    TGradient32& painter = gradient.Painter;
    painter.SetStyle(S::gsLinearH);
    EXPECT_EQ(target.Pixel(0, 4), clRed32);
    EXPECT_EQ(target.Pixel(255, 4), clBlue32);
    painter.SetReverse(true);
    EXPECT_EQ(target.Pixel(0, 4), clBlue32);
    EXPECT_EQ(target.Pixel(255, 4), clRed32);
    // The custom quadrants swap too: Reverse acts before the pattern is laid out.
    painter.SetStyle(S::gsCustom);
    EXPECT_EQ(target.Pixel(0, 0), clBlue32);
    EXPECT_EQ(target.Pixel(255, 0), clRed32);
}

TEST(XGR32_Gradient, FullShiftGivesUniformPictures)
{
    TRedToBlue gradient(50, 40);
    TTarget& target = gradient.Target;
    TGradient32& painter = gradient.Painter;
    painter.SetShift(100);
    EXPECT_TRUE(Uniform(target, clBlue32));
    painter.SetShift(-100);
    EXPECT_TRUE(Uniform(target, clRed32));
    // The custom pattern takes the colours before the shift.
    painter.SetStyle(S::gsCustom);
    EXPECT_EQ(target.Pixel(0, 0), clRed32);
    EXPECT_EQ(target.Pixel(49, 0), clBlue32);
}

TEST(XGR32_Gradient, ShiftAndRotationClampToPlusMinusHundred)
{
    TTarget target(8, 8);
    TGradient32 painter(&target);
    struct Case {
        int Given, Kept;
    };
    for (const Case c : {Case{150, 100}, Case{-1000, -100}, Case{100, 100}, Case{-100, -100}, Case{37, 37},
                         Case{INT32_MAX, 100}, Case{INT32_MIN, -100}}) {
        painter.SetShift(c.Given);
        painter.SetRotation(c.Given);
        EXPECT_EQ(painter.Shift(), c.Kept) << c.Given;
        EXPECT_EQ(painter.Rotation(), c.Kept) << c.Given;
    }
    painter.SetRotation(250);
    EXPECT_EQ(painter.ColorTable(), GradientColorTable(Color32(clWhite), Color32(clBtnFace), -100, 100));
}

TEST(XGR32_Gradient, BorderIsDrawnInsideTheEdge)
{
    TRedToBlue gradient(100, 100);
    TTarget& target = gradient.Target;
    TGradient32& painter = gradient.Painter;
    painter.SetStyle(S::gsCustom);
    painter.SetBorderColor(clLime);
    painter.SetBorderWidth(10);
    // A 10-pixel frame and an 80 x 80 gradient inside it, its quadrants 40 x 40.
    TPixels frame = Block(0, 0, 99, 99);
    for (const auto& p : Block(10, 10, 89, 89))
        frame.erase(p);
    for (const auto& [x, y] : frame)
        ASSERT_EQ(target.Pixel(x, y), clGreen32) << x << "," << y;
    EXPECT_EQ(PixelsUnlike(target, clGreen32), Block(10, 10, 89, 89));
    EXPECT_EQ(PixelsUnlike(target, clRed32).size(), 10000u - 2 * 1600u);
    EXPECT_EQ(target.Pixel(10, 10), clRed32);
    EXPECT_EQ(target.Pixel(49, 49), clRed32);
    EXPECT_EQ(target.Pixel(50, 49), clBlue32);
    EXPECT_EQ(target.Pixel(49, 50), clBlue32);
    EXPECT_EQ(target.Pixel(89, 89), clRed32);

    // The default border colour is the system's active border, resolved and opaque.
    TTarget plain(20, 20);
    TGradient32 byDefault(&plain);
    byDefault.SetBorderWidth(1);
    EXPECT_EQ(plain.Pixel(0, 0), Color32(clActiveBorder));
    EXPECT_EQ(plain.Pixel(19, 19), Color32(clActiveBorder));

    // Borders that meet fill the picture; no width overflows the arithmetic.
    for (const int width : {50, 51, 1000, INT32_MAX}) {
        painter.SetBorderWidth(width);
        EXPECT_TRUE(Uniform(target, clGreen32)) << width;
    }
    // Width 0 or below draws none.
    for (const int width : {0, -5}) {
        painter.SetBorderWidth(width);
        EXPECT_EQ(target.Pixel(0, 0), clRed32) << width;
        EXPECT_EQ(target.Pixel(99, 0), clBlue32) << width;
    }
}

TEST(XGR32_Gradient, SystemColoursReplaceTheChosenColours)
{
    TRedToBlue gradient(256, 4);
    TTarget& target = gradient.Target;
    TGradient32& painter = gradient.Painter;
    painter.SetStyle(S::gsLinearH);
    painter.SetUseSysColors(true);
    EXPECT_TRUE(painter.UseSysColors());
    EXPECT_EQ(painter.StartColor(), clActiveCaption);
    EXPECT_EQ(painter.EndColor(), clGradientActiveCaption);
    EXPECT_EQ(target.Pixel(0, 0), Color32(clActiveCaption));
    EXPECT_EQ(target.Pixel(255, 0), Color32(clGradientActiveCaption));

    // Switching them off keeps the colours; choosing a colour turns them off.
    painter.SetUseSysColors(false);
    EXPECT_EQ(painter.StartColor(), clActiveCaption);
    painter.SetUseSysColors(true);
    painter.SetEndColor(clYellow);
    EXPECT_FALSE(painter.UseSysColors());
    EXPECT_EQ(target.Pixel(255, 0), Color32(clYellow));
    EXPECT_EQ(target.Pixel(0, 0), Color32(clActiveCaption));
}

TEST(XGR32_Gradient, UnchangedValuesLeaveThePictureAlone)
{
    TTarget target(16, 16);
    TGradient32 painter(&target);
    painter.SetBorderWidth(2);
    int changes = 0;
    target.OnChange = [&](TBitmap32&) { ++changes; };
    target.SetPixel(8, 8, 0x01020304u);
    painter.SetStartColor(clWhite);
    painter.SetEndColor(clBtnFace);
    painter.SetStyle(S::gsRadialC);
    painter.SetShift(0);
    painter.SetRotation(0);
    painter.SetReverse(false);
    painter.SetUseSysColors(false);
    painter.SetBorderColor(clActiveBorder);
    painter.SetBorderWidth(2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(target.Pixel(8, 8), 0x01020304u);
    // A change paints once and says so once.
    painter.SetStyle(S::gsLinearV);
    EXPECT_EQ(changes, 1);
    EXPECT_NE(target.Pixel(8, 8), 0x01020304u);
}

TEST(XGR32_Gradient, PaintsNothingOnceTheTargetIsGoneOrEmpty)
{
    auto target = std::make_unique<TTarget>(10, 10);
    TGradient32 painter(target.get());
    target.reset();
    EXPECT_EQ(painter.Target(), nullptr);
    painter.SetStyle(S::gsDiamond);
    painter.SetBorderWidth(3);
    painter.Paint();

    TBitmap32 empty;
    TGradient32 onEmpty(&empty);
    onEmpty.SetBorderWidth(4);
    onEmpty.SetStyle(S::gsArrowL);
    EXPECT_TRUE(empty.Empty());
    TGradient32 onNothing(nullptr);
    onNothing.SetStyle(S::gsButterfly);
    EXPECT_EQ(onNothing.Pattern().Width(), 256);
}

/*
 * Tests that a stipple, a list of colours with a counter and a step, feeds one colour per pixel to
 * stippled horizontal, framed, diagonal and antialiased lines, and also checks some plain lines.
 * The counter lives in the stipple and is not reset between draws, so calls on the same stipple
 * continue the pattern in call order until Restart is called. Entries are mixed at fractional
 * steps, and transparent entries leave the pixel as it was.
 */
#include "platform/gfx/StippledLines.h"

#include "platform/gfx/Lines.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr TColor32 A = 0xFFFF0000u;
constexpr TColor32 B = 0xFF0000FFu;

// Copies Width() pixels from the start of scan line y, so a whole row can be compared in one
// EXPECT_EQ.
std::vector<TColor32> Row(const TBitmap32& b, int y)
{
    return {b.ScanLine(y), b.ScanLine(y) + b.Width()};
}

} // namespace

TEST(StippledLines, PatternRunsPixelByPixel)
{
    TTestBitmap bmp(6, 1, clBlack32);
    TStipple s{A, A, B};
    HorzLineTSP(bmp, s, 0, 0, 5);
    EXPECT_EQ(Row(bmp, 0), (std::vector<TColor32>{A, A, B, A, A, B}));
}

// The walk starts at the first point even when it lies to the right: x=3 takes A, then 2 takes B,
// 1 takes A and 0 takes B, so the row reads B A B A.
TEST(StippledLines, ReversedDirectionRunsFromTheFirstPoint)
{
    TTestBitmap bmp(4, 1, clBlack32);
    TStipple s{A, B};
    HorzLineTSP(bmp, s, 3, 0, 0);
    EXPECT_EQ(Row(bmp, 0), (std::vector<TColor32>{B, A, B, A}));
}

TEST(StippledLines, CounterCarriesOnUnlessRestarted)
{
    TTestBitmap bmp(3, 2, clBlack32);
    TStipple s{A, A, B, B};
    HorzLineTSP(bmp, s, 0, 0, 2);   // A A B
    HorzLineTSP(bmp, s, 0, 1, 2);   // carries on: B A A
    EXPECT_EQ(Row(bmp, 1), (std::vector<TColor32>{B, A, A}));
    // Restart puts the counter back at the first entry, so redrawing row 1 gives the same A A B as
    // the first line did.
    s.Restart();
    HorzLineTSP(bmp, s, 0, 1, 2);
    EXPECT_EQ(Row(bmp, 1), (std::vector<TColor32>{A, A, B}));
}

TEST(StippledLines, ClippedPixelsStillAdvanceThePattern)
{
    TTestBitmap bmp(3, 1, clBlack32);
    TStipple s{A, B, B};
    HorzLineTSP(bmp, s, -2, 0, 2);   // pixels -2..2 take A B B A B; -2 and -1 fall outside
    EXPECT_EQ(Row(bmp, 0), (std::vector<TColor32>{B, A, B}));
    // Five pixels taken: the counter stands where the sixth begins (it wraps at the pattern length).
    EXPECT_FLOAT_EQ(std::fmod(s.Counter(), 3.0f), 2.0f);
}

// With step 0.5 the counter takes 0, 0.5, 1 and 1.5. Whole positions give an entry, and halves
// give an even mix of the two entries around them, so 0 and 200 meet at 100.
TEST(StippledLines, FractionalStepMixesNeighbouringEntries)
{
    TStipple s{Gray32(0), Gray32(200)};
    s.SetStep(0.5f);
    EXPECT_EQ(s.Next(), Gray32(0));
    EXPECT_EQ(s.Next(), Gray32(100));
    EXPECT_EQ(s.Next(), Gray32(200));
    EXPECT_EQ(s.Next(), Gray32(100));   // half way from the last entry back to the first
}

TEST(StippledLines, TransparentEntriesLeaveThePixels)
{
    TTestBitmap bmp(4, 1, clWhite32);
    // Every odd pixel takes clTransparent32, and those pixels must keep their white.
    TStipple s{clRed32, clTransparent32};
    HorzLineTSP(bmp, s, 0, 0, 3);
    EXPECT_EQ(Row(bmp, 0), (std::vector<TColor32>{clRed32, clWhite32, clRed32, clWhite32}));
}

TEST(StippledLines, FrameRunsClockwiseAndDrawsEachPixelOnce)
{
    // A 3x3 frame has eight border pixels and the stipple has eight entries. The corners are not
    // drawn twice, so every entry lands exactly once and the counter ends at 8.
    TTestBitmap bmp(3, 3, clBlack32);
    TStipple s{Gray32(1), Gray32(2), Gray32(3), Gray32(4), Gray32(5), Gray32(6), Gray32(7), Gray32(8)};
    FrameRectTSP(bmp, s, 0, 0, 3, 3);
    EXPECT_EQ(Row(bmp, 0), (std::vector<TColor32>{Gray32(1), Gray32(2), Gray32(3)}));
    EXPECT_EQ(Row(bmp, 1), (std::vector<TColor32>{Gray32(8), clBlack32, Gray32(4)}));
    EXPECT_EQ(Row(bmp, 2), (std::vector<TColor32>{Gray32(7), Gray32(6), Gray32(5)}));
    EXPECT_FLOAT_EQ(s.Counter(), 8.0f);
}

TEST(StippledLines, DiagonalLineFollowsThePlainWalk)
{
    TTestBitmap plain(5, 3, clBlack32);
    TTestBitmap stippled(5, 3, clBlack32);
    plain.LineS(0, 0, 4, 2, clRed32);
    // A one-colour stipple draws the same colour at every pixel, so any pixel that differs from
    // LineS comes from a different walk.
    TStipple s{clRed32};
    LineTSP(stippled, s, 0, 0, 4, 2);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(Row(plain, y), Row(stippled, y));
}

TEST(StippledLines, AntialiasedStippleSplitsBetweenTwoPixels)
{
    TTestBitmap bmp(3, 3, clBlack32);
    TStipple s{clWhite32};
    LineFSP(bmp, s, 0.0f, 0.5f, 2.0f, 0.5f);
    // Half the coverage on row 0 and row 1 of every column (127 and 128 of 255).
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(bmp.Pixel(x, 0), BlendReg(SetAlpha(clWhite32, 127), clBlack32));
        EXPECT_EQ(bmp.Pixel(x, 1), BlendReg(SetAlpha(clWhite32, 128), clBlack32));
        EXPECT_EQ(bmp.Pixel(x, 2), clBlack32);
    }
}

TEST(Lines, BlendedLineUsesTheCombineMode)
{
    TTestBitmap bmp(3, 1, clBlack32);
    LineTS(bmp, 0, 0, 2, 0, 0x80FFFFFFu);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(bmp.Pixel(x, 0), BlendReg(0x80FFFFFFu, clBlack32));
}

TEST(Lines, WuLineOnWholeCoordinatesIsSolid)
{
    TTestBitmap bmp(4, 2, clBlack32);
    LineAS(bmp, 0, 1, 3, 1, clRed32);
    EXPECT_EQ(Row(bmp, 1), (std::vector<TColor32>(4, clRed32)));
    EXPECT_EQ(Row(bmp, 0), (std::vector<TColor32>(4, clBlack32)));
}

TEST(Lines, FarAwayEndPointsAreClippedWithoutWalkingThem)
{
    TTestBitmap bmp(4, 1, clBlack32);
    // The line ends about 1e12 pixels off either side, yet it must still fill all four pixels of
    // the row.
    LineFS(bmp, -1e12f, 0.0f, 1e12f, 0.0f, clRed32);
    EXPECT_EQ(Row(bmp, 0), (std::vector<TColor32>(4, clRed32)));
}

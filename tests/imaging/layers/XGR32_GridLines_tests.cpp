/*
 * Checks that TPatternedLines draws the same pixels as the library's stippled lines, HorzLineTSP
 * and VertLineTSP with a TStipple. It covers five pattern steps, two master alphas and both
 * combine modes. Two bitmaps start from the same background. Each line is drawn on one bitmap by
 * the library and on the other by the grid. Both pattern counters are restarted at the same lines,
 * then the bitmaps are compared in full.
 */
#include "imaging/layers/XGR32_GridLines.h"

#include "platform/gfx/StippledLines.h"

#include <gtest/gtest.h>

namespace {

// One line of the test. Restart restarts both counters before the line is drawn, so the pattern
// starts again in both drawings.
struct TLine {
    bool Horizontal;
    int A, B, C;   // Horz: x1, y, x2; Vert: x, y1, y2
    bool Restart;
};

// Reads Width × Height pixels from Bits() as one run, so the comparison covers every pixel.
std::vector<TColor32> Pixels(const TBitmap32& b) { return {b.Bits(), b.Bits() + b.Width() * b.Height()}; }

void Background(TBitmap32& b)
{
    // 23 × 17 is smaller than several of the lines, such as x from -5 to 30 or y = 40, so clipping
    // is exercised.
    b.SetSize(23, 17);
    // Each pixel is opaque with a colour taken from its index, so any blend that differs shows in
    // the comparison.
    for (int i = 0; i < 23 * 17; ++i)
        b.Bits()[i] = 0xFF000000u | TColor32(i * 2654435761u >> 8);
}

} // namespace

// The grid's lines give the library's patterned lines pixel for pixel: the pattern mixed at
// fractional steps, the counter running on from line to line, clipping, both directions,
// crossings blended in the order the lines were given.
TEST(XGR32_GridLines, SameAsTheLibrarysPatternedLines)
{
    const std::vector<TColor32> pattern = {0xFFFF0000u, 0x00000000u, 0x80FFFFFFu, 0xFF00FF00u, 0x40000000u};
    // The list includes endpoints given in reverse order ({true, 20, 11, 2}, {false, 11, 16, 0}),
    // lines that start or end outside the bitmap, and a whole line off it at y = 40.
    const std::vector<TLine> lines = {
        {true, 0, 3, 22, false},  {true, -5, 8, 30, false}, {false, 4, -3, 20, false}, {false, 11, 16, 0, true},
        {true, 20, 11, 2, false}, {false, 22, 0, 16, false}, {false, -1, 0, 16, false}, {true, 3, 40, 9, true},
        {false, 7, 5, 9, false},  {true, 0, 6, 22, false},
    };
    for (const TFloat step : {1.0f, 0.5f, 0.375f, 1.25f, 3.0f}) {
        for (const uint8_t master : {uint8_t(255), uint8_t(150)}) {
            for (const TCombineMode mode : {TCombineMode::cmBlend, TCombineMode::cmMerge}) {
                TBitmap32 expected, actual;
                Background(expected);
                Background(actual);
                for (TBitmap32* b : {&expected, &actual}) {
                    b->SetMasterAlpha(master);
                    b->SetCombineMode(mode);
                }
                TStipple stipple;
                stipple.SetPattern(pattern);
                stipple.SetStep(step);
                {
                    // The grid lives only inside this block, so it is destroyed before the pixels
                    // are compared.
                    TPatternedLines grid(actual, pattern, step);
                    for (const TLine& l : lines) {
                        // Restarting both at the same line keeps the two counters in step. A
                        // restart on one side only would shift the pattern from there on.
                        if (l.Restart) {
                            stipple.Restart();
                            grid.Restart();
                        }
                        if (l.Horizontal) {
                            HorzLineTSP(expected, stipple, l.A, l.B, l.C);
                            grid.Horz(l.A, l.B, l.C);
                        } else {
                            VertLineTSP(expected, stipple, l.A, l.B, l.C);
                            grid.Vert(l.A, l.B, l.C);
                        }
                    }
                }
                EXPECT_EQ(Pixels(actual), Pixels(expected)) << "step " << step << " master " << int(master);
            }
        }
    }
}

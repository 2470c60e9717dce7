#include "imaging/effects/XGR32_MatrixGrid.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TMatrixWeights Numbered()
{
    TMatrixWeights m{};
    std::iota(m.begin(), m.end(), 100);
    return m;
}

int32_t At(const TMatrixWeights& m, int r, int c) { return m[size_t(7 * r + c)]; }

TEST(MatrixGrid, EightTurnsGiveTheMatrixBackAndNoFewerDo)
{
    const TMatrixWeights start = Numbered();
    TMatrixWeights m = start;
    for (int turn = 1; turn <= 8; ++turn) {
        RotateMatrix45(m);
        if (turn < 8) {
            EXPECT_NE(m, start) << turn;
        }
    }
    EXPECT_EQ(m, start);
}

TEST(MatrixGrid, OneTurnMovesEachRingByAnEighthCounterClockwise)
{
    const TMatrixWeights start = Numbered();
    TMatrixWeights m = start;
    RotateMatrix45(m);
    EXPECT_EQ(At(m, 3, 3), At(start, 3, 3)) << "the centre stays";
    for (const int d : {1, 2, 3}) {
        const int lo = 3 - d, hi = 3 + d;
        // The middle of the top row goes to the top-left corner, that corner to the middle
        // of the left column, and so on around the ring.
        EXPECT_EQ(At(m, lo, lo), At(start, lo, 3)) << d;
        EXPECT_EQ(At(m, 3, lo), At(start, lo, lo)) << d;
        EXPECT_EQ(At(m, hi, lo), At(start, 3, lo)) << d;
        EXPECT_EQ(At(m, hi, 3), At(start, hi, lo)) << d;
        EXPECT_EQ(At(m, hi, hi), At(start, hi, 3)) << d;
        EXPECT_EQ(At(m, 3, hi), At(start, hi, hi)) << d;
        EXPECT_EQ(At(m, lo, hi), At(start, 3, hi)) << d;
        EXPECT_EQ(At(m, lo, 3), At(start, lo, hi)) << d;
    }
    // The outer ring moves by three cells: (0, 5) is three steps before the top-left corner.
    EXPECT_EQ(At(m, 0, 2), At(start, 0, 5));
    EXPECT_EQ(At(m, 1, 0), At(start, 0, 2));
}

TEST(MatrixGrid, TwoTurnsTurnSobelPassByNinetyDegrees)
{
    TMatrixWeights m{};
    std::copy_n(MatrixPresets[24].begin(), m.size(), m.begin());
    ASSERT_EQ(QString::fromLatin1(MatrixPresetNames[24]), QLatin1String("Sobel pass"));
    RotateMatrix45(m);
    RotateMatrix45(m);
    const int32_t turned[3][3] = {{1, 0, -1}, {2, 0, -2}, {1, 0, -1}};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            const bool inner = r >= 2 && r <= 4 && c >= 2 && c <= 4;
            EXPECT_EQ(At(m, r, c), inner ? turned[r - 2][c - 2] : 0) << r << "," << c;
        }
}

TEST(MatrixGrid, CellTextsWaitPreviewOrBecomeZero)
{
    const struct {
        const char* Text;
        TCellEdit Edit;
        int32_t Weight;
    } cases[] = {
        {"", TCellEdit::ceWait, 0},        // a cell left empty counts 0
        {"-", TCellEdit::ceWait, 0},       // a negative number on its way
        {"7", TCellEdit::cePreview, 7},
        {"-12", TCellEdit::cePreview, -12},
        {"$10", TCellEdit::cePreview, 16}, // the toolkit's hexadecimal form
        {"a", TCellEdit::ceZero, 0},
        {"1.5", TCellEdit::ceZero, 0},
        {"--", TCellEdit::ceZero, 0},
        {"99999999999", TCellEdit::ceZero, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.Text);
        EXPECT_EQ(CellEditKind(text), c.Edit) << c.Text;
        EXPECT_EQ(CellWeight(text), c.Weight) << c.Text;
    }
}

} // namespace

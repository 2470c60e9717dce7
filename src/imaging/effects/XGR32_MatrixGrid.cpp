#include "imaging/effects/XGR32_MatrixGrid.h"

#include "platform/core/Convert.h"

#include <vector>

TCellEdit CellEditKind(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("-"))
        return TCellEdit::ceWait;
    return TryStrToInt(text) ? TCellEdit::cePreview : TCellEdit::ceZero;
}

int32_t CellWeight(const QString& text)
{
    return TryStrToInt(text).value_or(0);
}

namespace {

// The cells of the ring at distance d from the centre (3, 3), as 7r + c, in counter-clockwise
// order: the top row from right to left, the left column downwards, the bottom row to the
// right and the right column upwards, 8d cells in all.
std::vector<size_t> RingCells(int d)
{
    const int lo = 3 - d, hi = 3 + d;
    std::vector<size_t> cells;
    const auto add = [&](int r, int c) { cells.push_back(size_t(7 * r + c)); };
    for (int c = hi; c > lo; --c)
        add(lo, c);
    for (int r = lo; r < hi; ++r)
        add(r, lo);
    for (int c = lo; c < hi; ++c)
        add(hi, c);
    for (int r = hi; r > lo; --r)
        add(r, hi);
    return cells;
}

} // namespace

void RotateMatrix45(TMatrixWeights& weights)
{
    const TMatrixWeights before = weights;
    for (int d = 1; d <= 3; ++d) {
        const std::vector<size_t> ring = RingCells(d);
        const size_t n = ring.size();
        // An eighth of the ring further on in counter-clockwise order.
        for (size_t i = 0; i < n; ++i)
            weights[ring[(i + size_t(d)) % n]] = before[ring[i]];
    }
}

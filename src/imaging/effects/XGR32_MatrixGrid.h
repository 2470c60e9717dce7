#pragma once
// The rules of the matrix effects dialog's 7 x 7 grid of weights, free of widgets: what the
// edit of a cell does, the weight a cell's text stands for, and the 45-degree turn of the
// matrix on its three rings.

#include "imaging/effects/XGR32_Convolution.h"

#include <QString>
#include <cstdint>

/** What a new text typed into a cell does. */
enum class TCellEdit {
    ceWait,    ///< empty or "-": the user is still typing (a negative number); nothing happens
    cePreview, ///< an integer (the toolkit's form): the list selection is cleared, a preview runs
    ceZero     ///< anything else: the cell becomes "0", without a preview
};
TCellEdit CellEditKind(const QString& text);

/** The weight a cell's text stands for: its integer, else 0. An empty cell counts 0 like "-",
 *  so a cell left empty never breaks a preview or a save. */
int32_t CellWeight(const QString& text);

/** Turns the matrix (element 7r + c is row r, column c) by 45 degrees counter-clockwise: each
 *  ring around the centre moves along itself by an eighth of its length (the outer ring of 24
 *  cells by 3, the second of 16 by 2, the inner of 8 by 1), so the middle of a ring's top row
 *  goes to its top-left corner and that corner to the middle of its left column; the centre
 *  stays. Eight turns give the matrix back, two turn it by 90 degrees. */
void RotateMatrix45(TMatrixWeights& weights);

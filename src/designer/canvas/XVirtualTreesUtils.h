#pragma once
// Rows of a flat tree addressed by their index: the tree of the object list has one root row
// per object, so a row's index is its object's index.

/** The row of index in a tree of nodeCount rows: the first row for 0, the last row for the
 *  last index, otherwise the row with that index; -1 when there is none (an empty tree, an
 *  index below 0 or beyond the last row). */
int FindVSTNodeByIndex(int nodeCount, int index);

/** The row that selecting index selects: the first row for 0, otherwise the row found by
 *  FindVSTNodeByIndex, or the last row when none is found (so -1 and any index past the end
 *  select the last row); -1 only for an empty tree. */
int VSTNodeToSelect(int nodeCount, int index);

/*
 * Treats a flat tree's row as its index: kept in range, -1 otherwise, and selection falls back to
 * the last row.
 */
#include "designer/canvas/XVirtualTreesUtils.h"

int FindVSTNodeByIndex(int nodeCount, int index)
{
    if (nodeCount <= 0 || index < 0 || index >= nodeCount)
        return -1;
    return index;
}

int VSTNodeToSelect(int nodeCount, int index)
{
    if (nodeCount <= 0)
        return -1;
    const int row = FindVSTNodeByIndex(nodeCount, index);
    return row >= 0 ? row : nodeCount - 1;
}

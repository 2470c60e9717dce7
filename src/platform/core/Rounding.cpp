#include "platform/core/Rounding.h"

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * int64_t(b);
    const int64_t absProduct = product < 0 ? -product : product;
    const int64_t absC = c < 0 ? -int64_t(c) : int64_t(c);
    // Halves away from zero, as the system's MulDiv rounds.
    const int64_t q = (absProduct + absC / 2) / absC;
    const bool negative = (product < 0) != (c < 0);
    return int32_t(negative ? -q : q);
}

/*
 * Integer arithmetic with the toolkit's edge cases: MulDiv rounds through a 64-bit product and
 * answers -1 on failure, while Div raises instead of trapping.
 */
#include "platform/core/Rounding.h"

#include "platform/core/Exceptions.h"

#include <limits>

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * int64_t(b);
    const int64_t absProduct = product < 0 ? -product : product;
    const int64_t absC = c < 0 ? -int64_t(c) : int64_t(c);
    // Halves away from zero, as the system's MulDiv rounds.
    const int64_t q = (absProduct + absC / 2) / absC;
    // The sign comes from the operands: MulDiv(-3, 5, 2) gives q = (15 + 1) / 2 = 8, then -8.
    const bool negative = (product < 0) != (c < 0);
    const int64_t result = negative ? -q : q;
    if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
        return -1;
    return int32_t(result);
}

int32_t Div(int32_t a, int32_t b)
{
    if (b == 0)
        throw EDivByZero(QStringLiteral("Division by zero"));
    // INT32_MIN / -1 would be 2^31, which is past int32's range.
    if (b == -1 && a == std::numeric_limits<int32_t>::min())
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return a / b;
}

#pragma once
// Rounding with the toolkit's meaning.

#include <cmath>
#include <cstdint>

/** Round to nearest, halves to the even neighbour (127.5 -> 128, 126.5 -> 126). */
inline int64_t Round(double value) { return static_cast<int64_t>(std::nearbyint(value)); }
inline int64_t Round(long double value) { return static_cast<int64_t>(std::nearbyintl(value)); }
/** Truncation toward zero. */
inline int64_t Trunc(double value) { return static_cast<int64_t>(std::trunc(value)); }
/** a * b / c on a 64-bit product, halves away from zero; -1 when c is 0 or the result
 *  does not fit in 32 bits, as the system's MulDiv answers. */
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
/** Integer division truncating toward zero (the toolkit's div); raises EDivByZero
 *  ("Division by zero") for b = 0 and EIntOverflow ("Integer overflow") for the one quotient
 *  that does not fit, instead of a hardware trap. */
int32_t Div(int32_t a, int32_t b);
/** Clamps to 0..255. */
inline uint8_t Clamp255(int value) { return uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value)); }

/*
 * Checks the numeric helpers. Round sends ties to the even neighbour and Trunc drops the fraction
 * toward zero. MulDiv rounds halves away from zero over a 64-bit product, Div raises where the
 * hardware would trap, and Clamp255 pins a value to 0..255.
 */
#include "platform/core/Rounding.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(Rounding, RoundHalvesToEven)
{
    EXPECT_EQ(Round(127.5), 128);
    EXPECT_EQ(Round(126.5), 126);
    // Ties go to the even neighbour, so 0.5 and -0.5 both give 0 while -1.5 gives -2.
    EXPECT_EQ(Round(0.5), 0);
    EXPECT_EQ(Round(-0.5), 0);
    EXPECT_EQ(Round(-1.5), -2);
    EXPECT_EQ(Round(2.4999), 2);
    EXPECT_EQ(Round(126.5L), 126);
    EXPECT_EQ(Trunc(-2.7), -2);
}

TEST(Rounding, MulDivHalvesAwayFromZero)
{
    struct Case {
        int32_t A, B, C, Result;
    };
    // Traced: 5*1/2 = 2.5 goes away from zero to 3, 5*1/3 = 1.67 gives 2 and 4*1/3 = 1.33 gives 1.
    // A zero divisor answers -1, as an overflowing quotient does.
    const Case cases[] = {
        {5, 1, 2, 3},     {-5, 1, 2, -3},   {5, -1, 2, -3},   {-5, -1, -2, -3},
        {3, 1, 2, 2},     {4, 1, 3, 1},     {5, 1, 3, 2},     {-4, 1, 3, -1},
        {255, 128, 255, 128}, {100, 100, 0, -1}, {0, 5, 0, -1},
        // The product is 64-bit: no overflow in between.
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, 2, 2, INT32_MIN},
        // A quotient outside 32 bits answers -1.
        {INT32_MAX, 2, 1, -1},
        {INT32_MIN, -1, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Result) << c.A << " * " << c.B << " / " << c.C;
}

TEST(Rounding, DivTruncatesAndRaisesInsteadOfTrapping)
{
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Div(7, -2), -3);
    try {
        Div(1, 0);
        FAIL();
    } catch (const EDivByZero& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Division by zero"));
    }
    EXPECT_THROW(Div(INT32_MIN, -1), EIntOverflow);
    EXPECT_EQ(Clamp255(-3), 0);
    EXPECT_EQ(Clamp255(300), 255);
    EXPECT_EQ(Clamp255(17), 17);
}

} // namespace

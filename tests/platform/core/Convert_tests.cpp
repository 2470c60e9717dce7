/*
 * Tests the integer parsing and formatting helpers. TryStrToInt and TryStrToInt64 are checked
 * against a table of accepted and rejected texts. The file also covers StrToInt's error message,
 * StrToIntDef's fallback, and the texts of IntToStr, IntToHex and BoolToStr.
 */
#include "platform/core/Convert.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Hex texts ($, 0x or x prefix) fill the whole 32-bit pattern, so $FFFFFFFF reads as -1 and
// $80000000 as INT32_MIN, while decimal 2147483648 overflows. Leading blanks are accepted, but
// trailing blanks, fractions and exponents are rejected. A nullopt case means the text must be
// refused.
TEST(Convert, StrToIntFollowsTheToolkitRules)
{
    struct Case {
        const char* Text;
        std::optional<int32_t> Value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-7", -7},
        {"  12", 12},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$1f", 31},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"-$10", -16},
        {"0x10", 16},
        {"x10", 16},
        {"$100000000", std::nullopt},
        {"$FFFFFFFFFFFFFFFF", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TryStrToInt(QLatin1String(c.Text)), c.Value);
    }
}

// The same rules hold at 64 bits: sixteen hex digits wrap to negative values, and a seventeenth
// digit is an overflow.
TEST(Convert, Int64Range)
{
    EXPECT_EQ(TryStrToInt64(QStringLiteral("9223372036854775807")), INT64_MAX);
    EXPECT_EQ(TryStrToInt64(QStringLiteral("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(TryStrToInt64(QStringLiteral("9223372036854775808")), std::nullopt);
    EXPECT_EQ(TryStrToInt64(QStringLiteral("$FFFFFFFFFFFFFFFF")), -1);
    EXPECT_EQ(TryStrToInt64(QStringLiteral("-$8000000000000000")), INT64_MIN);
    EXPECT_EQ(TryStrToInt64(QStringLiteral("$10000000000000000")), std::nullopt);
}

TEST(Convert, ErrorsAndTexts)
{
    try {
        StrToInt(QStringLiteral("12a"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'12a' is not a valid integer value"));
    }
    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 9), 9);
    EXPECT_EQ(IntToStr(-5), QStringLiteral("-5"));
    EXPECT_EQ(IntToHex(0xabc, 6), QStringLiteral("000ABC"));
    // IntToHex pads to at least the given width but never truncates, so a width of 4 still gives
    // nine digits here.
    EXPECT_EQ(IntToHex(0x123456789ULL, 4), QStringLiteral("123456789"));
    EXPECT_EQ(BoolToStr(true), QStringLiteral("True"));
}

} // namespace

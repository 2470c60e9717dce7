/*
 * Tests for web-safe snapping and hex text. TColor keeps red in its lowest byte, so ColorToHex
 * writes red first and drops the top byte. HexToColor reads the same six digits back, optionally
 * after one '#', and returns an empty optional for anything else.
 */
#include "imaging/colour/xHSL_HTMLColors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(WebSafe, SnapsAtEveryBoundary)
{
    // Each pair is an input and the multiple of 51 it snaps to, taken on both sides of each switch
    // point: 25 goes to 0 and 26 to 51.
    const std::pair<int, int> cases[] = {
        {0, 0},     {25, 0},    {26, 51},   {51, 51},   {76, 51},   {77, 102},  {127, 102},
        {128, 153}, {178, 153}, {179, 204}, {229, 204}, {230, 255}, {255, 255},
    };
    for (auto [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(WebSafeTable[size_t(in)], out);
        // The same table applies to each channel, at shifts 0, 8 and 16.
        EXPECT_EQ(GetWebSafe(TColor(in)), TColor(out));
        EXPECT_EQ(GetWebSafe(TColor(in << 8)), TColor(out << 8));
        EXPECT_EQ(GetWebSafe(TColor(in << 16)), TColor(out << 16));
    }
    // The top byte of the result is 0 whatever the input's.
    EXPECT_EQ(GetWebSafe(TColor(0xFF1A4C19u)), TColor(0x00333300));
}

TEST(ColorToHex, RedFirstUpperCase)
{
    const std::pair<TColor, QString> cases[] = {
        {TColor(0x563412), u"123456"_s}, {clBlack, u"000000"_s},   {clWhite, u"FFFFFF"_s},
        {clRed, u"FF0000"_s},            {clBlue, u"0000FF"_s},    {TColor(0xABCDEF), u"EFCDAB"_s},
        {TColor(0x7F0A0B0C), u"0C0B0A"_s}, // the top byte is not written
    };
    for (const auto& [c, text] : cases) {
        EXPECT_EQ(ColorToHex(c), text);
        // The round trip masks off the top byte, which the hex text doesn't carry.
        EXPECT_EQ(HexToColor(text), c & 0xFFFFFF);
    }
}

TEST(HexToColor, ReadsSixDigitsInEitherCaseAndRefusesTheRest)
{
    EXPECT_EQ(HexToColor(u"efcdab"_s), TColor(0xABCDEF));
    EXPECT_EQ(HexToColor(u"#123456"_s), TColor(0x563412));
    // Refused inputs: too short, too long, a non-hex digit, a sign, a leading space, a doubled
    // '#'.
    for (const QString& bad : {u""_s, u"12345"_s, u"1234567"_s, u"12345G"_s, u"+12345"_s, u" 12345"_s, u"##123456"_s})
        EXPECT_FALSE(HexToColor(bad).has_value()) << bad.toStdString();
}

} // namespace

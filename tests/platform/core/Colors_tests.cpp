/*
 * Checks colour conversion in both directions. Names from the identifier table map to their TColor
 * values and back, and other values are written as a dollar sign with eight upper-case hex digits.
 * Integer texts are read in decimal or hex. Bad text raises EConvertError with the
 * integer-conversion message. System colours resolve to fixed RGB values.
 */
#include "platform/core/Colors.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each pair is checked by writing and by reading, so a name that writes correctly but reads back
// as another value fails here. SCOPED_TRACE names the failing case. Reading ignores case, as
// "CLBTNFACE" shows.
TEST(Colors, NamedColoursBothWays)
{
    struct Case {
        TColor Value;
        const char* Text;
    };
    const Case cases[] = {
        {TColor(0x1FFFFFFF), "clNone"},
        {TColor(0xFF00000F), "clBtnFace"},
        {TColor(0x000000FF), "clRed"},
        {TColor(0x00000000), "clBlack"},
        {TColor(0x20000000), "clDefault"},
        {TColor(0xFF000010), "clBtnShadow"},
        {TColor(0x00F0FBFF), "clCream"},
        {TColor(0xFF00001E), "clMenuBar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ColorToString(c.Value), QLatin1String(c.Text));
        EXPECT_EQ(StringToColor(QLatin1String(c.Text)), c.Value);
    }
    EXPECT_EQ(clBtnFace, TColor(0xFF00000F));
    EXPECT_EQ(StringToColor(QStringLiteral("CLBTNFACE")), clBtnFace);
}

// Values with the top byte set, such as 0xFF00001F, keep all eight digits rather than gaining a
// minus sign. ColorToIdent returns an empty optional for a value without a name.
TEST(Colors, UnnamedColoursAreDollarAndEightUpperCaseDigits)
{
    EXPECT_EQ(ColorToString(TColor(0x00E4C9C9)), QStringLiteral("$00E4C9C9"));
    EXPECT_EQ(ColorToString(TColor(0xFF00001F)), QStringLiteral("$FF00001F"));
    EXPECT_EQ(ColorToString(TColor(0x00000001)), QStringLiteral("$00000001"));
    EXPECT_FALSE(ColorToIdent(TColor(0x00ABCDEF)).has_value());
}

// Reading falls back to integer parsing. "-16777201" is 0xFF00000F read as a signed 32-bit number,
// so it lands on clBtnFace exactly as "$FF00000F" does.
TEST(Colors, IntegerTextsAreReadToo)
{
    EXPECT_EQ(StringToColor(QStringLiteral("$000000FF")), clRed);
    EXPECT_EQ(StringToColor(QStringLiteral("255")), clRed);
    EXPECT_EQ(StringToColor(QStringLiteral("$FF00000F")), clBtnFace);
    EXPECT_EQ(StringToColor(QStringLiteral("-16777201")), clBtnFace);
}

// No text here is a name or a valid integer: one has a trailing space, one is a lone "$", and one
// has nine hex digits. The message quotes the text unchanged, and ADD_FAILURE reports any text
// that was accepted.
TEST(Colors, BadTextRaisesTheConversionError)
{
    for (const char* text : {"clReddish", "", "$", "12 ", "$100000000"}) {
        try {
            StringToColor(QLatin1String(text));
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(QLatin1String(text)));
        }
    }
}

// Names are stored lower-cased because reading ignores case, so two entries differing only in case
// would collide. The order is pinned at index 0 and index 15, and the count at 52.
TEST(Colors, TableHoldsEveryNameOnceAndWritingTakesTheFirst)
{
    int count = 0;
    const TColorIdent* table = ColorIdentTable(count);
    ASSERT_EQ(count, 52);
    std::set<QString> names;
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(names.insert(QString::fromLatin1(table[i].Name).toLower()).second) << table[i].Name;
        EXPECT_EQ(*IdentToColor(QLatin1String(table[i].Name)), table[i].Value);
        // Writing answers the first entry of the value, which is this one when values are unique.
        EXPECT_EQ(StringToColor(ColorToString(table[i].Value)), table[i].Value);
    }
    EXPECT_EQ(QLatin1String(table[0].Name), QLatin1String("clBlack"));
    EXPECT_EQ(QLatin1String(table[15].Name), QLatin1String("clWhite"));
}

// A plain RGB value such as clRed comes back unchanged, while clBtnFace and clWindow resolve to
// fixed RGB values. TColor(0xFF0000FF) yields clBlack.
TEST(Colors, SystemColoursResolveThroughTheFixedScheme)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), TColor(0x00C8D0D4));
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(TColor(0xFF0000FF)), clBlack);
}

} // namespace

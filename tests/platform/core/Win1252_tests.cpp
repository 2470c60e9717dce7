/*
 * Checks the Win1252 conversions: FromAnsi turns each byte into one QString character, ToAnsi
 * turns characters back into bytes, and IsAnsiRepresentable tells whether every character of a
 * string has a byte in the code page.
 */
#include "platform/core/Win1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Win1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = FromAnsi(all);
    // Each of the 256 bytes becomes exactly one UTF-16 unit. None is dropped or widened, the
    // 0x80–0x9F range included.
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(ToAnsi(text), all);
    EXPECT_TRUE(IsAnsiRepresentable(text));
}

TEST(Win1252, TheHighRangeMapsToItsCharacters)
{
    EXPECT_EQ(FromAnsi(QByteArray("\x80\x8A\x9F\xE9\xA0", 5)), QString::fromUtf8("\xE2\x82\xAC\xC5\xA0\xC5\xB8\xC3\xA9\xC2\xA0"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\xE2\x80\x9C" "a" "\xE2\x80\x9D")), QByteArray("\x93" "a" "\x94"));
}

TEST(Win1252, MissingCharactersBecomeOneQuestionMark)
{
    // U+0080 is not in the code page ($80 is the euro sign); U+1F600 is one character in two halves.
    const QString text = QString(QChar(0x80)) + QString::fromUtf8("\xCE\xA9\xF0\x9F\x98\x80") + QStringLiteral("z");
    // Each unmappable character becomes one '?', and a surrogate pair counts as one character. So
    // the three characters before 'z' give three question marks, not four.
    EXPECT_EQ(ToAnsi(text), QByteArray("???z"));
    EXPECT_FALSE(IsAnsiRepresentable(text));
    EXPECT_TRUE(IsAnsiRepresentable(QString::fromUtf8("K\xC3\xA4se \xE2\x82\xAC")));
}

} // namespace

/*
 * Checks that InputExcerpt turns input into a short printable quote: control, bidi-override and
 * lone-surrogate characters each become one '?', letters of other scripts pass unchanged, and text
 * over 64 characters is cut to 64 plus "...", with a surrogate pair counted as one character. It
 * also checks that a conversion error quotes only that excerpt, and that the open and save
 * messages put the quoted file name before the given reason.
 */
#include "platform/core/InputText.h"

#include "platform/core/Convert.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(InputExcerpt, PrintableCharactersOnlyAndAtMost64)
{
    // The boundary case: exactly 64 characters pass unchanged, and one more turns the tail into
    // "...".
    const QString x64 = QString(64, u'x');
    const struct {
        const char* What;
        QString Text;
        QString Shown;
    } rows[] = {
        {"plain", QStringLiteral("TPagePicture"), QStringLiteral("TPagePicture")},
        {"empty", QString(), QString()},
        {"control characters", QStringLiteral("nul") + QChar(0) + QStringLiteral("byte\t\r\n\x1b[2J"),
         QStringLiteral("nul?byte????[2J")},
        {"a bidi override", QStringLiteral("ab") + QChar(0x202E) + QStringLiteral("cd"), QStringLiteral("ab?cd")},
        {"a lone surrogate", QStringLiteral("A") + QChar(0xDC00), QStringLiteral("A?")},
        {"other scripts stay", QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9"), QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9")},
        {"64 characters", x64, x64},
        {"65 characters", x64 + u'y', x64 + QStringLiteral("...")},
        // A character beyond 16 bits is one character of the 64.
        {"pairs count once", QString(63, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80") + u'z',
         QString(63, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("...")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InputExcerpt(row.Text), row.Shown) << row.What;
}

TEST(InputExcerpt, AHugeWordCostsNothing)
{
    // 10 << 20 is 10,485,760 characters, and the excerpt is still the first 64 followed by "...".
    const QString word(10 << 20, u'9');
    EXPECT_EQ(InputExcerpt(word), QString(64, u'9') + QStringLiteral("..."));
    // The conversion error of a 10 MB word where a number belongs quotes only its excerpt.
    const QString letters(10 << 20, u'w');
    // StrToInt must throw EConvertError; ADD_FAILURE records the case where it returns instead.
    try {
        StrToInt(letters);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'%1...' is not a valid integer value").arg(QString(64, u'w')));
    }
}

TEST(InputText, OpenAndSaveMessagesNameTheFileAndTheReason)
{
    // The reason is appended after ": " as given, so "Too big." keeps its own full stop.
    EXPECT_EQ(CannotOpenText(QStringLiteral("/p/Skin.Qvx"), QStringLiteral("data error")),
              QStringLiteral("Cannot open \"/p/Skin.Qvx\": data error"));
    EXPECT_EQ(CannotSaveText(QStringLiteral("/p/Skin.Qvx"), QStringLiteral("Too big.")),
              QStringLiteral("Cannot save \"/p/Skin.Qvx\": Too big."));
}

} // namespace

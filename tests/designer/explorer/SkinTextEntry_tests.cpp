#include "designer/explorer/SkinTextEntry.h"

#include "designer/sources/SkinSourceFormat.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kWhat = QStringLiteral("The skin's AUTHOR");

QString Words(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(QStringLiteral("w"));
    return words.join(u' ');
}

TEST(SkinTextEntry, RefusesQuotationMarksAndLineBreaksInWhatIsAddedOnly)
{
    const struct {
        const char* Name;
        QString Current, Inserted, Result;
        const char* Problem; // a part of the message, or nullptr when the entry is taken
    } cases[] = {
        {"plain letters", QStringLiteral("Jo"), QStringLiteral("e"), QStringLiteral("Joe"), nullptr},
        {"a quotation mark", QStringLiteral("Jo"), QStringLiteral("\""), QStringLiteral("Jo\""), "cannot hold a quotation mark"},
        {"a pasted quotation", QStringLiteral(""), QStringLiteral("say \"hi\""), QStringLiteral("say \"hi\""), "cannot hold a quotation mark"},
        {"Return", QStringLiteral("Jo"), QStringLiteral("\n"), QStringLiteral("Jo\n"), "cannot hold a line break"},
        {"a pasted CR LF", QStringLiteral(""), QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb"), "cannot hold a line break"},
        {"a bare CR", QStringLiteral(""), QStringLiteral("a\rb"), QStringLiteral("a\rb"), "cannot hold a line break"},
        {"Shift+Return's line separator", QStringLiteral(""), QStringLiteral("\u2028"), QStringLiteral("\u2028"),
         "cannot hold a line break"},
        {"a paragraph separator", QStringLiteral(""), QStringLiteral("\u2029"), QStringLiteral("\u2029"),
         "cannot hold a line break"},
        // an older project's text keeps what it holds; only the addition is judged
        {"typing beside an old quotation mark", QStringLiteral("a\"b"), QStringLiteral("c"), QStringLiteral("a\"bc"), nullptr},
        {"typing beside an old line break", QStringLiteral("a\nb"), QStringLiteral("c"), QStringLiteral("a\nbc"), nullptr},
        {"the other texts the sources carry", QStringLiteral(""), QStringLiteral(";,=\\'"), QStringLiteral(";,=\\'"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString problem = SourceTextEntryProblem(kWhat, c.Current, c.Inserted, c.Result);
        if (!c.Problem) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        } else {
            EXPECT_TRUE(problem.startsWith(kWhat + u' ')) << problem.toStdString();
            EXPECT_TRUE(problem.contains(QLatin1String(c.Problem))) << problem.toStdString();
        }
    }
}

TEST(SkinTextEntry, RefusesGrowingPastTheTokensTheReaderTakesButLetsALongTextShrink)
{
    const int max = SkinSource::MaxQuotedTextTokens;
    // "w w w": every word and every blank is a token, so n words make 2n - 1 tokens.
    const QString full = Words((max + 1) / 2);
    ASSERT_LE(SkinSource::QuotedTokenCount(full), max);
    ASSERT_GT(SkinSource::QuotedTokenCount(full + QStringLiteral(" w")), max);

    EXPECT_TRUE(SourceTextEntryProblem(kWhat, full.chopped(1), QStringLiteral("w"), full).isEmpty());
    // more letters of the last word are no new token
    EXPECT_TRUE(SourceTextEntryProblem(kWhat, full, QStringLiteral("x"), full + u'x').isEmpty());
    const QString grown = full + QStringLiteral(" w");
    const QString problem = SourceTextEntryProblem(kWhat, full, QStringLiteral(" w"), grown);
    EXPECT_EQ(problem, SkinSource::QuotedTextProblem(kWhat, grown));
    EXPECT_FALSE(problem.isEmpty());

    // a text already too long (an older project) may lose words, and may take letters
    const QString tooLong = Words(max);
    EXPECT_TRUE(SourceTextEntryProblem(kWhat, tooLong, QString(), tooLong.chopped(2)).isEmpty());
    EXPECT_TRUE(SourceTextEntryProblem(kWhat, tooLong, QStringLiteral("x"), tooLong + u'x').isEmpty());
    EXPECT_FALSE(SourceTextEntryProblem(kWhat, tooLong, QStringLiteral(" w"), tooLong + QStringLiteral(" w")).isEmpty());
}

TEST(SkinTextEntry, WhatTheEntryTakesTheWriterTakes)
{
    // Every text that passes the entry rule from an empty field is one the writer accepts.
    const QString texts[] = {QStringLiteral("Ann O'Brien; 2004"), QStringLiteral("a,b=c"), Words(50),
                             QStringLiteral("\u00e9t\u00e9 \u20ac")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(SourceTextEntryProblem(kWhat, QString(), text, text).isEmpty());
        EXPECT_TRUE(SkinSource::QuotedTextProblem(kWhat, text).isEmpty());
    }
}

} // namespace

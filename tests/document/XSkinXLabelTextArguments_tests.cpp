/*
 * Checks the label-type table, where slot index equals type ID for types 0 to 6. It tests the
 * date-format helpers of type 6: each of its eight formats must give its stored example, and
 * examples must map back to formats. Unknown formats or examples fall back as the cases show.
 * Registering a known ID, or a new ID with an empty name, must leave the table as it was.
 */
#include "document/XSkinXLabelTextArguments.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelTypes, DefaultTableSlotIsID)
{
    const auto& types = LabelTypes();
    for (int id = 0; id <= 6; ++id) {
        EXPECT_EQ(types[size_t(id)].ID, id);
        EXPECT_EQ(IndexOfLabelType(id), id);
    }
    EXPECT_EQ(GetLabelTypeName(0), QStringLiteral("Display the TextArgument"));
    EXPECT_EQ(GetLabelTypeName(6), QStringLiteral("Customizeble DATE value from TextArgument"));
    // ID 7 is past the table, so the name lookup gives an empty string and the index lookup -1.
    EXPECT_EQ(GetLabelTypeName(7), QString());
    EXPECT_EQ(IndexOfLabelType(7), -1);
    // Only type 6 carries date formats here; type 1 has none.
    EXPECT_EQ(types[6].FormatCount, 8);
    EXPECT_EQ(types[1].FormatCount, 0);
}

TEST(LabelTypes, DateFormatsAndExamples)
{
    struct Case {
        QString Format;
        QString Example;
    };
    // Each format code string paired with the example it renders. The third and fifth rows share
    // the text "02/01/2004".
    const Case table[] = {
        {QStringLiteral("%E%D%X%N%Y %1 %2 %3"), QStringLiteral("Thursday 02nd January 2004")},
        {QStringLiteral("%*E%*D%X%*N%*Y %1 %2 \"%3"), QStringLiteral("Thu 2nd Jan \"04")},
        {QStringLiteral("%D%M%Y%/0%1%/1%2%/2%3%/3"), QStringLiteral("02/01/2004")},
        {QStringLiteral("%M%Y%/0%4%/1%5%/3"), QStringLiteral("02/01")},
        {QStringLiteral("%M%Y%D%/0%1%/1%2%/2%3%/3"), QStringLiteral("02/01/2004")},
        {QStringLiteral("%D%M%Y%/0%3%/1%1%/2%2%/3"), QStringLiteral("1997/02/01")},
        {QStringLiteral("%E%N %1"), QStringLiteral("Saturday 14")},
        {QStringLiteral("%N %2 %3"), QStringLiteral("June 2004")},
    };
    const auto& type = LabelTypes()[6];
    for (size_t i = 0; i < std::size(table); ++i) {
        EXPECT_EQ(type.Formats[i], table[i].Format) << i;
        EXPECT_EQ(type.Examples[i], table[i].Example) << i;
        // The example must come from GetDateFormatExample as well, not only from the stored
        // Examples array.
        EXPECT_EQ(GetDateFormatExample(table[i].Format), table[i].Example) << i;
    }
    // Lower-case "%n" gives the same result as "%N", so this lookup ignores case.
    EXPECT_EQ(GetDateFormatExample(QStringLiteral("%n %2 %3")), QStringLiteral("June 2004"));
    // Both an unknown format and an empty one give the placeholder text.
    EXPECT_EQ(GetDateFormatExample(QStringLiteral("%Q")), QStringLiteral("[Custom Date]"));
    EXPECT_EQ(GetDateFormatExample(QString()), QStringLiteral("[Custom Date]"));
    // Two examples are the same text: the first format wins.
    EXPECT_EQ(GetDateFormatFromExample(QStringLiteral("02/01/2004")), QStringLiteral("%D%M%Y%/0%1%/1%2%/2%3%/3"));
    EXPECT_EQ(GetDateFormatFromExample(QStringLiteral("june 2004")), QStringLiteral("%N %2 %3"));
    // An example that matches no format comes back unchanged as the format.
    EXPECT_EQ(GetDateFormatFromExample(QStringLiteral("Someday")), QStringLiteral("Someday"));
}

TEST(LabelTypes, RegisteringAKnownIDChangesNothing)
{
    // ID 3 already exists, so its name stays "Shows free MEMORY".
    RegisterLabelType(3, QStringLiteral("Other"), {}, {});
    EXPECT_EQ(GetLabelTypeName(3), QStringLiteral("Shows free MEMORY"));
    RegisterLabelType(12, QString(), {}, {});
    EXPECT_EQ(IndexOfLabelType(12), -1);
}

} // namespace

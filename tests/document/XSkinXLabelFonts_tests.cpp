/*
 * Checks the label-font table: seven fonts sit in fixed slots and the rest are empty. It covers
 * how ValidLabelFontSize and GetLabelFontDrawSize map a requested size, and case-blind lookups by
 * name. It also checks that RegisterLabelFont ignores a name already present and an empty name.
 */
#include "document/XSkinXLabelFonts.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelFonts, DefaultTableInSlotOrder)
{
    const auto& fonts = LabelFonts();
    const char* const names[] = {"SwissA", "Courier", "Symbol", "Calc", "Eikon", "Calcinv", "Digital"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(fonts[size_t(i)].Name, QLatin1String(names[i]));
        EXPECT_EQ(fonts[size_t(i)].FaceName, QLatin1String(names[i]));
    }
    // Every slot from 7 up to MaxLabelFonts must be unused.
    for (int i = 7; i < MaxLabelFonts; ++i)
        EXPECT_TRUE(fonts[size_t(i)].Name.isEmpty());
    // SwissA offers four sizes; its largest, 19, is drawn at 16.
    EXPECT_EQ(fonts[0].SizeCount, 4);
    EXPECT_EQ(fonts[0].Sizes[3], 19);
    EXPECT_EQ(fonts[0].DrawSizes[3], 16);
}

TEST(LabelFonts, Lookups)
{
    struct Case {
        const char* Font;
        int Size;
        int Valid;
        int Draw;
    };
    // Valid is the requested size if offered, otherwise the font's first size. Draw is an offered
    // size's own draw size, otherwise the draw size of the largest offered size below the request,
    // so SwissA 25 draws at 16, the draw size of 19. An unknown font gives -1 and leaves the size
    // unchanged.
    const Case cases[] = {
        {"Calc", 18, 18, 18},
        {"Calc", 20, 13, 18},   // not offered: first size; drawn as the last size below
        {"Eikon", 15, 15, 15},
        {"SwissA", 13, 13, 10},
        {"SwissA", 14, 10, 10}, // the draw size of 13
        {"SwissA", 25, 10, 16},
        {"SwissA", 5, 10, 5},   // nothing below: unchanged
        {"Digital", 35, 35, 28},
        {"swissa", 16, 16, 13}, // names match without regard to case
        {"Helvetica", 12, -1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Font) + " " + std::to_string(c.Size));
        EXPECT_EQ(ValidLabelFontSize(QLatin1String(c.Font), c.Size), c.Valid);
        EXPECT_EQ(GetLabelFontDrawSize(QLatin1String(c.Font), c.Size), c.Draw);
    }
    EXPECT_EQ(GetLabelFontFaceName(QStringLiteral("Helvetica")), QStringLiteral("Helvetica"));
    EXPECT_EQ(GetLabelFontFaceName(QStringLiteral("calc")), QStringLiteral("Calc"));
    EXPECT_EQ(IndexOfLabelFont(QStringLiteral("DIGITAL")), 6);
    EXPECT_EQ(IndexOfLabelFont(QString()), -1);
}

TEST(LabelFonts, RegisteringAKnownNameChangesNothing)
{
    const int sizes[] = {99};
    // Courier keeps its face name and first size 8 because the name matches an existing slot
    // regardless of case.
    RegisterLabelFont(QStringLiteral("courier"), sizes, QStringLiteral("Other"), sizes);
    EXPECT_EQ(LabelFonts()[1].FaceName, QStringLiteral("Courier"));
    EXPECT_EQ(LabelFonts()[1].Sizes[0], 8);
    // An empty name must not take the first free slot, 7.
    RegisterLabelFont(QString(), sizes, QStringLiteral("Other"), sizes);
    EXPECT_TRUE(LabelFonts()[7].Name.isEmpty());
}

} // namespace

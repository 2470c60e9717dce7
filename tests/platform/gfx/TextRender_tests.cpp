/*
 * Checks that TextWidth, TextHeight and TextExtent all answer through the measurer installed by
 * SetTextMeasurer, using a fake one with fixed character and line sizes.
 */
#include "platform/gfx/TextRender.h"

#include <gtest/gtest.h>

namespace {

// Every character is 7 pixels wide and the line 13 high.
class TFixedMeasurer : public ITextMeasurer {
public:
    QSize TextExtent(const TFont32&, const QString& text) override { return QSize(7 * int(text.size()), 13); }
};

} // namespace

TEST(TextRender, MeasuringGoesThroughTheInstalledMeasurer)
{
    // SetTextMeasurer hands back the measurer it replaces, which is put back at the end so later
    // tests measure as before.
    std::unique_ptr<ITextMeasurer> previous = SetTextMeasurer(std::make_unique<TFixedMeasurer>());
    EXPECT_EQ(TextWidth(TFont32{}, QStringLiteral("abcd")), 28);
    EXPECT_EQ(TextHeight(TFont32{}, QStringLiteral("x")), 13);
    // An empty string is 0 wide but still one line high.
    EXPECT_EQ(TextExtent(TFont32{}, QString()), QSize(0, 13));
    SetTextMeasurer(std::move(previous));
}

/*
 * GUI tests for text drawing and measuring. They check that level 0 draws without antialiasing,
 * that higher levels give partial coverage masks, that text is clipped to the bitmap, and that a
 * font's Stretch narrows both the measured and the drawn width while keeping the height.
 */
#include "platform/gfx/TextRender.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

TEST(TextRenderGui, LevelZeroDrawsWithoutAntialiasing)
{
    TTestBitmap bmp(60, 20, clWhite32);
    // Level 0 must give only pure white or pure red pixels. The count of more than 10 red pixels
    // makes sure something was drawn at all.
    RenderText(bmp, 2, 2, QStringLiteral("Hg"), 0, clRed32, TFont32{});
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const TColor32 c = bmp.Pixel(x, y);
            ASSERT_TRUE(c == clWhite32 || c == clRed32) << std::hex << c;
            red += c == clRed32;
        }
    EXPECT_GT(red, 10);
}

TEST(TextRenderGui, HigherLevelsGiveIntermediateCoverage)
{
    const QImage mask = TextCoverage(QStringLiteral("O"), 3, TFont32{QStringLiteral("DejaVu Sans"), 14});
    ASSERT_FALSE(mask.isNull());
    bool partial = false;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            // The mask is read as one byte per pixel, and a value strictly between 0 and 255 shows
            // coverage that is neither full nor empty.
            const int c = mask.constScanLine(y)[x];
            partial = partial || (c > 0 && c < 255);
        }
    EXPECT_TRUE(partial);
}

TEST(TextRenderGui, TextIsClippedToTheBitmapAndEmptyTextDrawsNothing)
{
    TTestBitmap bmp(4, 4, clWhite32);
    // Text placed far up and to the left, and an empty string, must both leave every pixel white.
    RenderText(bmp, -50, -50, QStringLiteral("Wide text"), 0, clBlack32, TFont32{});
    RenderText(bmp, 0, 0, QString(), 0, clBlack32, TFont32{});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), clWhite32);
}

TEST(TextRenderGui, QtMeasurerAnswersTheCellOfTheFont)
{
    TQtTextMeasurer m;
    const TFont32 font{QStringLiteral("DejaVu Sans"), 12};
    EXPECT_GT(m.TextExtent(font, QStringLiteral("WW")).width(), m.TextExtent(font, QStringLiteral("W")).width());
    EXPECT_EQ(m.TextExtent(font, QString()).width(), 0);
}

TEST(TextRenderGui, StretchNarrowsTheText)
{
    TQtTextMeasurer m;
    TFont32 normal{QStringLiteral("DejaVu Sans"), 10};
    TFont32 narrow = normal;
    // Stretch 87 must narrow the extent but leave its height as it is.
    narrow.Stretch = 87;
    const QString text = QStringLiteral("3 Undated");
    EXPECT_LT(m.TextExtent(narrow, text).width(), m.TextExtent(normal, text).width());
    EXPECT_EQ(m.TextExtent(narrow, text).height(), m.TextExtent(normal, text).height());
    // What is drawn is as narrow as what is measured.
    EXPECT_LT(TextCoverage(text, 0, narrow).width(), TextCoverage(text, 0, normal).width());
}

/*
 * Checks that the one-pass contrast chain gives the same pixel bytes as calling ApplyContrast,
 * ApplyBrightness and ApplyGammaCurve in that order, over a random 61 x 7 picture and parameter
 * sets that include zero, negative, extreme and near-identity values. The chained copy must also
 * come back in blend draw mode, keep its master alpha and outer colour, and fire OnChange exactly
 * once. An empty picture must stay empty and keep its draw mode.
 */
#include "imaging/effects/XGR32_ContrastChain.h"

#include "imaging/effects/XGR32_Basic.h"

#include <gtest/gtest.h>

#include <random>

TEST(ContrastChain, GivesTheBytesAndPropertiesOfTheThreeAdjustmentsInOrder)
{
    struct {
        double Contrast, Brightness, Gamma;
    } const cases[] = {{0, 0, 1},     {0.3, -0.2, 2.2}, {-1, 0, 1},     {1, 1, 0},     {-0.999, 0.5, 0.123},
                       {0.75, -1, 5}, {0.25, 0.1, 7},   {-0.4, -0.3, 0}, {0.001, 0.001, 1.001}};
    TBitmap32 picture(61, 7);
    std::mt19937 random(12);
    for (int i = 0; i < 61 * 7; ++i)
        picture.Bits()[i] = random();
    picture.SetDrawMode(TDrawMode::dmOpaque);
    picture.SetMasterAlpha(77);
    picture.SetOuterColor(0xABCDEF01u);
    for (const auto& c : cases) {
        TBitmap32 chained, stepped;
        chained.Assign(picture);
        stepped.Assign(picture);
        int changes = 0;
        // Only the chained copy is counted, so the expected single change shows that the chain
        // signals once for all three adjustments, not once per adjustment.
        chained.OnChange = [&](TBitmap32&) { ++changes; };
        ApplyContrastChain(chained, c.Contrast, c.Brightness, c.Gamma);
        ApplyContrast(stepped, c.Contrast);
        ApplyBrightness(stepped, c.Brightness);
        ApplyGammaCurve(stepped, c.Gamma);
        for (int i = 0; i < 61 * 7; ++i)
            ASSERT_EQ(chained.Bits()[i], stepped.Bits()[i]) << c.Contrast << " " << c.Brightness << " " << c.Gamma;
        EXPECT_EQ(chained.DrawMode(), TDrawMode::dmBlend);
        EXPECT_EQ(chained.MasterAlpha(), stepped.MasterAlpha());
        EXPECT_EQ(chained.OuterColor(), stepped.OuterColor());
        EXPECT_EQ(changes, 1);
    }
}

TEST(ContrastChain, AnEmptyPictureKeepsItsDrawingProperties)
{
    TBitmap32 empty;
    empty.SetDrawMode(TDrawMode::dmOpaque);
    ApplyContrastChain(empty, 0.5, 0.5, 2);
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.DrawMode(), TDrawMode::dmOpaque);
}

/*
 * Checks the two helpers behind loading a colour image with an optional separate alpha image.
 * MakeLayerFromRGBAImages builds the layer bitmap by copying the colour pixels and replacing their
 * alpha with the intensity of the alpha image, which is stretched to the colour image's size when
 * the sizes differ. TurnIntoGray writes that same intensity into all three colour channels and
 * makes each pixel opaque. The intensity weights red, green and blue by 61, 174 and 21 and shifts
 * right by 8, and the three weights sum to 256.
 */
#include "imageeditor/xImgDlgRGBALoader.h"

#include "platform/gfx/Bitmap32.h"

#include <gtest/gtest.h>

namespace {

TEST(RGBALayer, WithoutAnAlphaImageTheLayerIsTheColourImageAsLoaded)
{
    TBitmap32 colour(3, 2);
    for (int i = 0; i < 6; ++i)
        colour.Bits()[i] = Color32(uint8_t(40 * i), 7, uint8_t(200 - i), uint8_t(30 * i));
    // A default-constructed bitmap stands for a missing alpha image, so the colour pixels must
    // come through with their own alpha.
    TBitmap32 none;
    TBitmap32 layer;
    // The draw mode is set before the call so the last check can show that only the size and
    // pixels are replaced.
    layer.SetDrawMode(TDrawMode::dmBlend);
    MakeLayerFromRGBAImages(colour, none, layer);
    ASSERT_EQ(layer.Width(), 3);
    ASSERT_EQ(layer.Height(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(layer.Bits()[i], colour.Bits()[i]) << i;
    EXPECT_EQ(layer.DrawMode(), TDrawMode::dmBlend) << "the layer keeps its own drawing properties";
}

TEST(RGBALayer, TheAlphaImagesIntensityBecomesTheAlphaAtTheSameSize)
{
    TBitmap32 colour(2, 1);
    colour.SetPixel(0, 0, 0xFF102030u);
    colour.SetPixel(1, 0, 0x00405060u);
    TBitmap32 alpha(2, 1);
    alpha.SetPixel(0, 0, 0xFF808080u);        // grey 128
    alpha.SetPixel(1, 0, Color32(255, 0, 0)); // red: (255 * 61) >> 8 = 60
    TBitmap32 layer;
    MakeLayerFromRGBAImages(colour, alpha, layer);
    // Grey 128 gives (128 * 256) >> 8 = 128, so the opaque 0xFF alpha becomes 0x80 and the colour
    // bytes stay.
    EXPECT_EQ(layer.Pixel(0, 0), 0x80102030u);
    // The colour pixel's own alpha of 0 is ignored, and red's intensity of 60 is 0x3C.
    EXPECT_EQ(layer.Pixel(1, 0), 0x3C405060u);
}

TEST(RGBALayer, AnAlphaImageOfAnotherSizeIsStretchedToTheColourImage)
{
    TBitmap32 colour(4, 4);
    colour.Clear(0xFF112233u);
    // A 2 x 2 alpha image stretched with its own (nearest) filter: each pixel covers a 2 x 2 block.
    TBitmap32 alpha(2, 2);
    alpha.SetPixel(0, 0, Gray32(0));
    alpha.SetPixel(1, 0, Gray32(100));
    alpha.SetPixel(0, 1, Gray32(200));
    alpha.SetPixel(1, 1, Gray32(255));
    TBitmap32 layer;
    MakeLayerFromRGBAImages(colour, alpha, layer);
    ASSERT_EQ(layer.Width(), 4);
    // Row y, column x of the table is the alpha expected at that pixel, and each alpha pixel fills
    // one 2 x 2 quarter.
    const uint8_t want[4][4] = {{0, 0, 100, 100}, {0, 0, 100, 100}, {200, 200, 255, 255}, {200, 200, 255, 255}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(layer.Pixel(x, y), SetAlpha(0xFF112233u, want[y][x])) << x << ", " << y;

    // A larger alpha image shrinks: a 4 x 2 alpha over a 2 x 1 colour image.
    TBitmap32 small(2, 1);
    small.Clear(0xFF445566u);
    TBitmap32 wide(4, 2);
    // The left half of the alpha image is grey 10 and the right half grey 250, so each output
    // pixel's source block is uniform and gives 10 (0x0A) or 250 (0xFA) whatever filter shrinks
    // it.
    wide.FillRect(0, 0, 2, 2, Gray32(10));
    wide.FillRect(2, 0, 4, 2, Gray32(250));
    MakeLayerFromRGBAImages(small, wide, layer);
    ASSERT_EQ(layer.Width(), 2);
    EXPECT_EQ(layer.Pixel(0, 0), 0x0A445566u);
    EXPECT_EQ(layer.Pixel(1, 0), 0xFA445566u);
}

TEST(RGBALayer, TurningIntoGrayPutsTheIntensityInEveryColourChannelAndMakesItOpaque)
{
    const struct {
        TColor32 In;
        TColor32 Out;
    } cases[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu}, // the weights add up to 256
        {0x00000000u, 0xFF000000u},
        {0x80FF0000u, 0xFF3C3C3Cu}, // (255 * 61) >> 8 = 60
        {0x1200FF00u, 0xFFADADADu}, // (255 * 174) >> 8 = 173
        {0xFF0000FFu, 0xFF141414u}, // (255 * 21) >> 8 = 20
    };
    TBitmap32 bitmap(5, 1);
    for (int i = 0; i < 5; ++i)
        bitmap.Bits()[i] = cases[i].In;
    // Each case's alpha is overwritten with 0xFF; for example, pure green gives (255 * 174) >> 8 =
    // 173 = 0xAD in all three channels.
    TurnIntoGray(bitmap);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bitmap.Bits()[i], cases[i].Out) << i;
}

} // namespace

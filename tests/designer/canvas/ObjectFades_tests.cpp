// The opacity a canvas keeps for its objects: the fade of a picture and of a mask at the
// blend's rounding, the unfaded picture given back only while the faded one is what the store
// wrote, turned with the object's images, and let go of with the object.

#include "designer/canvas/ObjectFades.h"

#include "designer/support/DesignerTestSupport.h"
#include "document/XSkinPageObjects.h"
#include "platform/gfx/Transforms.h"

#include <gtest/gtest.h>
#include <memory>

using namespace DesignerTest;

namespace {

class ObjectFadesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterPageObjectClasses(); }
};

TEST_F(ObjectFadesTest, AFadeMultipliesAMasksGreyOrAPicturesAlphaRoundedAsTheBlendDoes)
{
    struct TCase {
        TColor32 Pixel;
        uint8_t Opacity;
        bool Mask;
        TColor32 Faded;
    };
    const TCase cases[] = {
        {Gray32(200), 128, true, Gray32(100)},              // 100.39
        {0xFF804020u, 128, true, 0xFF402010u},              // each channel, the mask's alpha stays
        {Gray32(1), 128, true, Gray32(1)},                  // 0.502 rounds up
        {Gray32(255), 0, true, Gray32(0)},
        {0xFF3050C0u, 128, false, 0x803050C0u},             // the colour stays, the alpha fades
        {0x7F3050C0u, 128, false, 0x403050C0u},             // 63.75
        {0xFF3050C0u, 255, false, 0xFF3050C0u},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Pixel << " at " << std::dec << int(c.Opacity));
        TBitmap32 picture(1, 1);
        picture.SetPixel(0, 0, c.Pixel);
        FadePicture(picture, c.Opacity, c.Mask);
        EXPECT_EQ(picture.Pixel(0, 0), c.Faded);
    }
}

TEST_F(ObjectFadesTest, TheUnfadedPictureComesBackOnlyWhileTheFadedOneIsWhatTheStoreWrote)
{
    TPageObjectsList objects;
    auto* picture = static_cast<TPagePicture*>(objects.Add(TPagePicture::StaticClass()));
    TBitmap32 unfaded(2, 1);
    unfaded.Clear(clRed32);
    picture->Bitmap.SetSize(2, 1, SetAlpha(clRed32, 128));
    TObjectFades fades;
    fades.Remember(*picture, 128, unfaded, picture->Bitmap);
    uint8_t opacity = 0;
    const TBitmap32* kept = fades.Unfaded(picture, picture->Bitmap, opacity);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(opacity, 128);
    EXPECT_EQ(kept->Pixel(1, 0), clRed32);

    // Full opacity forgets it; so does a picture changed by another road.
    fades.Remember(*picture, 255, unfaded, picture->Bitmap);
    EXPECT_EQ(fades.Unfaded(picture, picture->Bitmap, opacity), nullptr);
    fades.Remember(*picture, 128, unfaded, picture->Bitmap);
    picture->Bitmap.SetPixel(0, 0, clBlack32);
    EXPECT_EQ(fades.Unfaded(picture, picture->Bitmap, opacity), nullptr);
    EXPECT_EQ(fades.Count(), 0);
}

TEST_F(ObjectFadesTest, AKeptPictureTurnsWithTheObjectsImages)
{
    TPageObjectsList objects;
    auto* picture = static_cast<TPagePicture*>(objects.Add(TPagePicture::StaticClass()));
    TBitmap32 unfaded(2, 1);
    unfaded.Clear(clRed32);
    unfaded.SetPixel(1, 0, clBlue32);
    picture->Bitmap.Assign(unfaded);
    FadePicture(picture->Bitmap, 128, false);
    TObjectFades fades;
    fades.Remember(*picture, 128, unfaded, picture->Bitmap);
    Rotate90(picture->Bitmap);
    fades.Turn(picture, &Rotate90, picture->Bitmap);
    uint8_t opacity = 0;
    const TBitmap32* kept = fades.Unfaded(picture, picture->Bitmap, opacity);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->Width(), 1);
    ASSERT_EQ(kept->Height(), 2);
    EXPECT_EQ(kept->Pixel(0, 0), clRed32);
    EXPECT_EQ(kept->Pixel(0, 1), clBlue32);
}

TEST_F(ObjectFadesTest, AFreedObjectsFadeGoesWithIt)
{
    // A new object in the freed one's place, with the same faded pixels, is not taken for it.
    TPageObjectsList objects;
    auto* picture = static_cast<TPagePicture*>(objects.Add(TPagePicture::StaticClass()));
    picture->Bitmap.SetSize(2, 2, SetAlpha(clRed32, 128));
    TBitmap32 faded;
    faded.Assign(picture->Bitmap);
    TBitmap32 unfaded(2, 2);
    unfaded.Clear(clRed32);
    TObjectFades fades;
    fades.Remember(*picture, 128, unfaded, picture->Bitmap);
    ASSERT_EQ(fades.Count(), 1);
    objects.Clear();
    EXPECT_EQ(fades.Count(), 0);
    auto* again = static_cast<TPagePicture*>(objects.Add(TPagePicture::StaticClass()));
    again->Bitmap.Assign(faded);
    uint8_t opacity = 0;
    EXPECT_EQ(fades.Unfaded(again, again->Bitmap, opacity), nullptr);
}

} // namespace

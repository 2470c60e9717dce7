// The opacity a canvas keeps for its objects: the looks a fade reaches, the fade of a picture
// and of a mask at the blend's rounding, the unfaded looks given back only while every faded
// one is what the store wrote, turned with the object's images, and let go of with the object.

#include "designer/canvas/ObjectFades.h"

#include "designer/support/DesignerTestSupport.h"
#include "document/XSkinPageObjects.h"
#include "platform/gfx/Transforms.h"

#include <gtest/gtest.h>
#include <memory>

using namespace DesignerTest;

namespace {

// Registers the page object classes once for the whole suite, before any test creates objects
// through a list's Add by class.
class ObjectFadesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterPageObjectClasses(); }
};

TEST_F(ObjectFadesTest, AFadeMultipliesAMasksGreyOrAPicturesAlphaRoundedAsTheBlendDoes)
{
    // Pixel is the colour before the fade and Faded the colour expected after it; Mask chooses the
    // channel fade over the alpha fade.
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
        // A one-pixel picture makes the single pixel the whole result of the fade.
        TBitmap32 picture(1, 1);
        picture.SetPixel(0, 0, c.Pixel);
        FadePicture(picture, c.Opacity, c.Mask);
        EXPECT_EQ(picture.Pixel(0, 0), c.Faded);
    }
}

/** One unfaded picture: 2 x 1 of colour. */
std::vector<TBitmap32> OneUnfaded(TColor32 color)
{
    // Remember takes one unfaded picture per look, and a picture has a single look, so one entry
    // is enough here.
    std::vector<TBitmap32> unfaded(1);
    unfaded[0].SetSize(2, 1, color);
    return unfaded;
}

TEST_F(ObjectFadesTest, AFadeReachesEveryLookThePhoneShowsFaceFirst)
{
    TPageObjectsList objects;
    // Adds one object of the given kind to the list and pairs each of its faded looks with that
    // look's mask flag, in FadedLooksOf order. The pointers are compared, so each look must be the
    // object's own bitmap and not a copy.
    const auto looks = [&](const TWItemClassRef& kind) {
        auto* obj = static_cast<TPageObject*>(objects.Add(kind));
        std::vector<std::pair<TBitmap32*, bool>> found;
        for (const TFadedLook& look : FadedLooksOf(obj))
            found.emplace_back(look.Picture, look.Mask);
        return std::pair{obj, found};
    };
    using TLooks = std::vector<std::pair<TBitmap32*, bool>>;
    {
        auto [obj, found] = looks(TPagePicture::StaticClass());
        EXPECT_EQ(found, (TLooks{{&static_cast<TPagePicture*>(obj)->Bitmap, false}}));
    }
    {
        // A background is read through TPagePicture, and like a picture its one look is Bitmap,
        // faded by alpha.
        auto [obj, found] = looks(TPageBackGround::StaticClass());
        EXPECT_EQ(found, (TLooks{{&static_cast<TPagePicture*>(obj)->Bitmap, false}}));
    }
    // Each of these three kinds yields its MaskBitmap alone, faded as a mask.
    for (const TWItemClassRef* kind :
         {&TPageMaskedPicture::StaticClass(), &TPageLockIcon::StaticClass(), &TPageTrashIcon::StaticClass()}) {
        auto [obj, found] = looks(*kind);
        EXPECT_EQ(found, (TLooks{{&static_cast<TPageMaskedPicture*>(obj)->MaskBitmap, true}})) << kind->ClassName().toStdString();
    }
    {
        auto [obj, found] = looks(TUserButton::StaticClass());
        auto* b = static_cast<TUserButton*>(obj);
        // The face comes before the pressed look, in the same order as the unfaded pictures that
        // Remember is given for a button.
        EXPECT_EQ(found, (TLooks{{&b->Bitmap, false}, {&b->PressedBitmap, false}}));
    }
    {
        auto [obj, found] = looks(TUserMaskedButton::StaticClass());
        auto* b = static_cast<TUserMaskedButton*>(obj);
        EXPECT_EQ(found, (TLooks{{&b->MaskBitmap, true}, {&b->MaskPressedBitmap, true}}));
    }
    {
        auto [obj, found] = looks(TPageTODAYINDICATOR::StaticClass());
        auto* t = static_cast<TPageTODAYINDICATOR*>(obj);
        // The three masked looks come in the order deselected, selected, pressed.
        EXPECT_EQ(found, (TLooks{{&t->DeSelMaskedBitmap, true}, {&t->SelMaskedBitmap, true}, {&t->PressedMaskedBitmap, true}}));
    }
    EXPECT_TRUE(looks(TPageLABEL::StaticClass()).second.empty());
    EXPECT_TRUE(looks(TPageTODAY::StaticClass()).second.empty());
    // Labels and TODAY objects have no pictures to fade, and a null object also gives an empty
    // list.
    EXPECT_TRUE(FadedLooksOf(nullptr).empty());
}

TEST_F(ObjectFadesTest, TheUnfadedLooksComeBackOnlyWhileEveryFadedOneIsWhatTheStoreWrote)
{
    TPageObjectsList objects;
    auto* picture = static_cast<TPagePicture*>(objects.Add(TPagePicture::StaticClass()));
    // The object already holds the faded look: full red faded to opacity 128 has alpha 255*128/255
    // = 128.
    picture->Bitmap.SetSize(2, 1, SetAlpha(clRed32, 128));
    TObjectFades fades;
    // Remember keeps the opacity and the unfaded pictures, and checks them later against the
    // object's looks as they are at this call.
    fades.Remember(*picture, 128, OneUnfaded(clRed32));
    // Starts at 0 so that the 128 checked below can only come from Unfaded.
    uint8_t opacity = 0;
    const std::vector<TBitmap32>* kept = fades.Unfaded(picture, opacity);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_EQ(opacity, 128);
    EXPECT_EQ(kept->front().Pixel(1, 0), clRed32);

    // Full opacity forgets it; so does a picture changed by another road.
    fades.Remember(*picture, 255, {});
    // Remembering full opacity with no pictures drops the entry.
    EXPECT_EQ(fades.Unfaded(picture, opacity), nullptr);
    fades.Remember(*picture, 128, OneUnfaded(clRed32));
    // One changed pixel is enough: Unfaded then returns null, and Count shows the entry is
    // dropped, not just hidden.
    picture->Bitmap.SetPixel(0, 0, clBlack32);
    EXPECT_EQ(fades.Unfaded(picture, opacity), nullptr);
    EXPECT_EQ(fades.Count(), 0);

    // A button whose pressed look changed by another road holds the fade as its own in both
    // looks: neither comes back from before the fade.
    auto* button = static_cast<TUserButton*>(objects.Add(TUserButton::StaticClass()));
    button->Bitmap.SetSize(2, 1, SetAlpha(clRed32, 128));
    button->PressedBitmap.SetSize(2, 1, SetAlpha(clBlue32, 128));
    std::vector<TBitmap32> unfaded(2);
    unfaded[0].SetSize(2, 1, clRed32);
    unfaded[1].SetSize(2, 1, clBlue32);
    fades.Remember(*button, 128, std::move(unfaded));
    ASSERT_NE(fades.Unfaded(button, opacity), nullptr);
    EXPECT_EQ(fades.Unfaded(button, opacity)->at(1).Pixel(0, 0), clBlue32);
    // Only the pressed look changes, yet the whole entry goes, so the face does not come back
    // unfaded either.
    button->PressedBitmap.SetPixel(1, 0, clGreen32);
    EXPECT_EQ(fades.Unfaded(button, opacity), nullptr);
    EXPECT_EQ(fades.Count(), 0);
}

TEST_F(ObjectFadesTest, AKeptPictureTurnsWithTheObjectsImages)
{
    TPageObjectsList objects;
    auto* picture = static_cast<TPagePicture*>(objects.Add(TPagePicture::StaticClass()));
    std::vector<TBitmap32> unfaded = OneUnfaded(clRed32);
    // A blue second pixel shows the turn's direction: the 2 x 1 red, blue picture turns into a 1 x
    // 2 one with red on top.
    unfaded[0].SetPixel(1, 0, clBlue32);
    picture->Bitmap.Assign(unfaded[0]);
    // The object is given the faded look itself, so it matches what Remember records from it.
    FadePicture(picture->Bitmap, 128, false);
    TObjectFades fades;
    fades.Remember(*picture, 128, std::move(unfaded));
    // The object's own image is turned first; Turn then turns what the fades keep, and Unfaded
    // still answers below, so the kept record follows the rotation.
    Rotate90(picture->Bitmap);
    fades.Turn(picture, &Rotate90);
    uint8_t opacity = 0;
    const std::vector<TBitmap32>* looks = fades.Unfaded(picture, opacity);
    ASSERT_NE(looks, nullptr);
    const TBitmap32* kept = &looks->front();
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
    TObjectFades fades;
    fades.Remember(*picture, 128, OneUnfaded(clRed32));
    ASSERT_EQ(fades.Count(), 1);
    // The entry goes as soon as the list frees the object, with no call on the fades.
    objects.Clear();
    EXPECT_EQ(fades.Count(), 0);
    auto* again = static_cast<TPagePicture*>(objects.Add(TPagePicture::StaticClass()));
    again->Bitmap.Assign(faded);
    uint8_t opacity = 0;
    // The new object may sit at the freed one's address and holds the same faded pixels, yet it
    // gets no unfaded looks.
    EXPECT_EQ(fades.Unfaded(again, opacity), nullptr);
}

} // namespace

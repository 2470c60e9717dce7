/*
 * Builds the fixed descriptions of the five page-object image editors: for each one, its
 * registered name, window class, caption, help context, edited class and ordered picture slots.
 * Each slot is bound to its object's picture and name field through plain function pointers. These
 * pointers come from small templates that cast the generic page object to the class that owns the
 * field. Each description is built once, on first request, and lives for the rest of the program;
 * the list and the lookup by name hand out pointers to those same instances.
 */
#include "designer/objecteditors/PageObjectImageSlots.h"

#include "document/XSkinPageObjects.h"

namespace {

// The cast assumes the object really is a T. The model only reaches the slots after checking the
// object against the editor's EditedClass.
template <class T, TBitmap32 T::*Member>
TBitmap32& BitmapOf(TPageObject& object)
{
    return static_cast<T&>(object).*Member;
}

// Each instantiation is an ordinary function, so its address fits the plain function-pointer
// fields of TImageSlotDesc, which a capturing lambda would not.
template <class T, const QString& (T::*Get)() const>
QString NameOf(const TPageObject& object)
{
    return (static_cast<const T&>(object).*Get)();
}

// The setter is found by name: SLOT_FIELDS pastes "Set" before the name property, so ImageName
// binds SetImageName.
template <class T, void (T::*Set)(const QString&)>
void SetNameOf(TPageObject& object, const QString& name)
{
    (static_cast<T&>(object).*Set)(name);
}

/** A slot's picture and name field: the bitmap member and the name property of the class. */
#define SLOT_FIELDS(Class, BitmapMember, NameProperty)                                              \
    &BitmapOf<Class, &Class::BitmapMember>, &NameOf<Class, &Class::NameProperty>,                \
        &SetNameOf<Class, &Class::Set##NameProperty>

/** A colour slot without a mask, and a mask slot. */
TImageSlotDesc Plain(const char* view, const char* caption, TSlotNameDefault name, TBitmap32& (*bitmap)(TPageObject&),
                     QString (*get)(const TPageObject&), void (*set)(TPageObject&, const QString&))
{
    // A colour slot with no mask partner: MaskSlot is -1 and there is no swatch or make-mask
    // button, so ColorViewClicked, SwatchClicked and MakeMask do nothing for it.
    return {view, caption, false, -1, nullptr, nullptr, name, bitmap, get, set};
}

TImageSlotDesc MaskOf(const char* view, const char* caption, TSlotNameDefault name,
                      TBitmap32& (*bitmap)(TPageObject&), QString (*get)(const TPageObject&),
                      void (*set)(TPageObject&, const QString&))
{
    // Mask is true, so a loaded or pasted picture is turned grey; a mask slot points at no mask of
    // its own (-1).
    return {view, caption, true, -1, nullptr, nullptr, name, bitmap, get, set};
}

/** A colour slot whose mask is slot maskSlot, with its swatch and make-mask button. */
TImageSlotDesc Masked(const char* view, const char* caption, int maskSlot, const char* swatch, const char* button,
                      TSlotNameDefault name, TBitmap32& (*bitmap)(TPageObject&), QString (*get)(const TPageObject&),
                      void (*set)(TPageObject&, const QString&))
{
    // maskSlot is the index of the partner slot that MakeMask writes into, normally the right-hand
    // slot of the same row.
    return {view, caption, false, maskSlot, swatch, button, name, bitmap, get, set};
}

TImageEditorDesc MakeEditPicture()
{
    // A single slot fills its row. Its default name is Prefix plus the object's index, so an
    // object at index 4 gets "Image4".
    TImageEditorDesc desc{"EditPicture", "TEditPicture", "Picture Object Editor", 30110, TPagePicture::StaticClass(),
                          {Plain("ImgRGB", "Normal Image", {-1, "Image", ""}, SLOT_FIELDS(TPagePicture, Bitmap, ImageName))}};
    return desc;
}

TImageEditorDesc MakeEditMasked()
{
    // Slot 0's mask is slot 1. With object index 3, UpdateControls names slot 0 "ImageM3" and then
    // slot 1 "ImageM3Masked", taking slot 0's name plus the suffix.
    TImageEditorDesc desc{
        "EditMasked", "TEditMasked", "Masked Object Editor", 30090, TPageMaskedPicture::StaticClass(),
        {Masked("ImgRGB", "Normal Image", 1, "PanelForMaskColor", "ButtonMakeMask", {-1, "ImageM", ""},
                SLOT_FIELDS(TPagePicture, Bitmap, ImageName)),
         MaskOf("ImgMasked", "Mask Image", {0, "", "Masked"}, SLOT_FIELDS(TPageMaskedPicture, MaskBitmap, MaskedName))}};
    // These override the header's defaults for this editor only.
    desc.ApplyAndExitCaption = " Apply and Exit";
    desc.LoadHint = "Load from File";
    desc.SaveHint = "Save to Bmp file";
    // Each string becomes one line of the read-only note under the pictures.
    desc.Note = {"Load two images.",
                 "The Left one is used to fill RGB components, ",
                 "The Right one is will be converted to a grayscale image and ",
                 "used as alpha channel (Mask)",
                 "If the images have different sizes, the Mask image will be rescaled.",
                 "Close this Dialog to continue"};
    return desc;
}

TImageEditorDesc MakeEditButton()
{
    // Both slots are colour slots here (Plain), so neither is greyed. Slot 1's default name is
    // slot 0's name plus "Pressed".
    TImageEditorDesc desc{
        "EditButton", "TEditButton", "Button Object Editor", 30080, TPageCustomButton::StaticClass(),
        {Plain("ImgRGB", "Normal Image", {-1, "ImageB", ""}, SLOT_FIELDS(TPagePicture, Bitmap, ImageName)),
         Plain("ImgPressed", "Pressed Image", {0, "", "Pressed"},
               SLOT_FIELDS(TPageCustomButton, PressedBitmap, PressedName))}};
    desc.ExitCaption = "Exit ";
    desc.Note = {"Load two images.", "The Left one is for Object NORMAL state, ", "The Right one is for PRESSED state",
                 "Close this Dialog to continue"};
    return desc;
}

TImageEditorDesc MakeEditMaskedButton()
{
    using B = TPageMaskedCustomButton;
    // Two rows, each a colour slot and its mask: slot 0 makes into 1 and slot 2 into 3. Both masks
    // copy their name from slot 0, giving "ImagePM5Masked" and "ImagePM5PressedMasked" for index
    // 5.
    TImageEditorDesc desc{
        "EditMaskedButton", "TEditMaskedButton", "Masked & Pressed Object Editor", 30100, B::StaticClass(),
        {Masked("ImgRGB", "Normal Image", 1, "PanelForNormalMaskColor", "ButtonMakeNormalMask", {-1, "ImagePM", ""},
                SLOT_FIELDS(TPagePicture, Bitmap, ImageName)),
         MaskOf("MaskedImgRGB", "Normal Masked Image", {0, "", "Masked"}, SLOT_FIELDS(B, MaskBitmap, MaskedName)),
         Masked("ImgPressed", "Pressed Image", 3, "PanelForPressedMaskColor", "ButtonMakePressedMask",
                {0, "", "Pressed"}, SLOT_FIELDS(TPageCustomButton, PressedBitmap, PressedName)),
         MaskOf("MaskedImgPressed", "Pressed Masked Image", {0, "", "PressedMasked"},
                SLOT_FIELDS(B, MaskPressedBitmap, MaskedPressedName))}};
    return desc;
}

TImageEditorDesc MakeEditMasked3StageObj()
{
    using S = TPageMaskedPicture3Stages;
    // Three rows of colour and mask. Each mask's FromSlot names the colour slot before it (0, 2,
    // 4), which UpdateControls has already filled because it works in slot order. With index 2,
    // slot 3 becomes "Image3s_2DeSelectedMasked".
    TImageEditorDesc desc{
        "EditMasked3StageObj", "TEditMasked3StageObj", "Masked Object with 3 Stages Editor", 30130, S::StaticClass(),
        {Masked("SelImage", "Selected Image", 1, "PanelForSelMaskColor", "ButtonMakeSelMask",
                {-1, "Image3s_", "Selected"}, SLOT_FIELDS(S, SelBitmap, SelImageName)),
         MaskOf("SelMaskedImage", "Selected Masked Image", {0, "", "Masked"},
                SLOT_FIELDS(S, SelMaskedBitmap, SelMaskedImageName)),
         Masked("DeSelImage", "Deselected Image", 3, "PanelForDeSelMaskColor", "ButtonMakeDeSelMask",
                {-1, "Image3s_", "DeSelected"}, SLOT_FIELDS(S, DeSelBitmap, DeSelImageName)),
         MaskOf("DeSelMaskedImage", "Deselected Masked Image", {2, "", "Masked"},
                SLOT_FIELDS(S, DeSelMaskedBitmap, DeSelMaskedImageName)),
         Masked("PressedImage", "Pressed Image", 5, "PanelForPressedMaskColor", "ButtonMakePressedMask",
                {-1, "Image3s_", "Pressed"}, SLOT_FIELDS(S, PressedBitmap, PressedImageName)),
         MaskOf("PressedMaskedImage", "Pressed Masked Image", {4, "", "Masked"},
                SLOT_FIELDS(S, PressedMaskedBitmap, PressedMaskedImageName))}};
    return desc;
}

#undef SLOT_FIELDS

} // namespace

const TImageEditorDesc& EditPictureDesc()
{
    // A function-local static is initialised once, on the first call, so every caller gets the
    // same object and references stay valid.
    static const TImageEditorDesc desc = MakeEditPicture();
    return desc;
}

const TImageEditorDesc& EditMaskedDesc()
{
    static const TImageEditorDesc desc = MakeEditMasked();
    return desc;
}

const TImageEditorDesc& EditButtonDesc()
{
    static const TImageEditorDesc desc = MakeEditButton();
    return desc;
}

const TImageEditorDesc& EditMaskedButtonDesc()
{
    static const TImageEditorDesc desc = MakeEditMaskedButton();
    return desc;
}

const TImageEditorDesc& EditMasked3StageObjDesc()
{
    static const TImageEditorDesc desc = MakeEditMasked3StageObj();
    return desc;
}

const std::vector<const TImageEditorDesc*>& PageObjectImageEditorDescs()
{
    // The order is the one in which an object's editor is picked, so it must not be re-sorted.
    static const std::vector<const TImageEditorDesc*> descs = {&EditMasked3StageObjDesc(), &EditMaskedButtonDesc(),
                                                               &EditButtonDesc(), &EditMaskedDesc(), &EditPictureDesc()};
    return descs;
}

const TImageEditorDesc* FindImageEditorDesc(const QString& registeredName)
{
    // This is a linear scan with a case-insensitive match against the registered name; the first
    // match wins.
    for (const TImageEditorDesc* desc : PageObjectImageEditorDescs())
        if (registeredName.compare(QLatin1String(desc->RegisteredName), Qt::CaseInsensitive) == 0)
            return desc;
    // Returns null for an unknown or empty name.
    return nullptr;
}

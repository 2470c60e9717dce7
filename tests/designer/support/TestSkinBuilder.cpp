/*
 * Builds small test skins by adding pages and popups to a TSkinComponent and placing flat-coloured
 * pictures, buttons, masked buttons and labels into a page or popup. Every object helper goes
 * through AddObject, which has the item's own object list create an instance of the wanted class
 * and then positions it. Bitmaps are sized and filled with a single colour in one call.
 * ObjectsOfSkin gathers the addresses of the objects in all pages and popups, so a test can check
 * that a view shows no object lying outside the skin.
 */
#include "designer/support/TestSkinBuilder.h"

#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"

namespace DesignerTest {

namespace {

// The list creates the object from T::StaticClass(), so the static_cast to T holds as long as Add
// returns an instance of the class it was given; the position is set only after the object is in
// the list.
template <class T>
T* AddObject(TSkinCollectionItem& item, int x, int y)
{
    auto* obj = static_cast<T*>(item.Objects().Add(T::StaticClass()));
    obj->SetX(x);
    obj->SetY(y);
    return obj;
}

// SetSize with a colour both sizes and fills the bitmap, e.g. 80 x 30 of Green gives 2400 pixels
// of that one colour.
void Fill(TBitmap32& bitmap, int w, int h, TColor32 color) { bitmap.SetSize(w, h, color); }

} // namespace

TSkinPage* AddPage(TSkinComponent& skin, const QString& name, int screenType)
{
    TSkinPage* page = skin.SkinPagesList().Add();
    page->SetNAME(name);
    page->SetSCREENTYPE(screenType);
    return page;
}

TSkinPopUp* AddPopUp(TSkinComponent& skin, int left, int top, int closeAnyCommand, int closeFocusLost,
                     int closeOtherPopUps)
{
    TSkinPopUp* popup = skin.SkinPopUpsList().Add();
    popup->SetLeft(left);
    popup->SetTop(top);
    popup->SetCLOSE_ANYCOMMAND(closeAnyCommand);
    popup->SetCLOSE_FOCUSLOST(closeFocusLost);
    popup->SetCLOSE_OTHERPOPUPS(closeOtherPopUps);
    // CLOSE_INDICATOR is always reset to 0; only the other three closing rules come from the
    // caller.
    popup->SetCLOSE_INDICATOR(0);
    return popup;
}

TPagePicture* AddPicture(TSkinCollectionItem& item, int x, int y, int w, int h, TColor32 color)
{
    auto* picture = AddObject<TPagePicture>(item, x, y);
    Fill(picture->Bitmap, w, h, color);
    return picture;
}

TUserButton* AddButton(TSkinCollectionItem& item, int x, int y, int w, int h, int command, const QString& uid,
                       TColor32 color, TColor32 pressedColor)
{
    auto* button = AddObject<TUserButton>(item, x, y);
    Fill(button->Bitmap, w, h, color);
    // A pressed colour of 0, the default, leaves PressedBitmap untouched, so the button then has
    // no pressed image.
    if (pressedColor != 0)
        Fill(button->PressedBitmap, w, h, pressedColor);
    button->SetCommand(command);
    button->SetCommandUID(uid);
    return button;
}

TUserMaskedButton* AddMaskedButton(TSkinCollectionItem& item, int x, int y, int w, int h, int command,
                                   const QString& uid, TColor32 color, TColor32 pressedColor)
{
    auto* button = AddObject<TUserMaskedButton>(item, x, y);
    Fill(button->Bitmap, w, h, color);
    // Each image gets a white mask of its own size; the pressed mask is made only when a pressed
    // image is.
    Fill(button->MaskBitmap, w, h, clWhite32);
    if (pressedColor != 0) {
        Fill(button->PressedBitmap, w, h, pressedColor);
        Fill(button->MaskPressedBitmap, w, h, clWhite32);
    }
    button->SetCommand(command);
    button->SetCommandUID(uid);
    return button;
}

TPageLABEL* AddLabel(TSkinCollectionItem& item, int x, int y, int w, int h, const QString& text)
{
    auto* label = AddObject<TPageLABEL>(item, x, y);
    label->SetWidth(w);
    label->SetHeight(h);
    label->SetLabelType(0);
    label->SetTextArgument(text);
    return label;
}

std::set<const TPageObject*> ObjectsOfSkin(const TSkinComponent& skin)
{
    // Pages are walked first, then popups; the set only holds addresses, so membership is checked
    // by pointer identity.
    std::set<const TPageObject*> objects;
    auto add = [&objects](const TPageObjectsList& list) {
        for (int i = 0; i < list.Count(); ++i)
            objects.insert(list.Items(i));
    };
    for (int i = 0; i < skin.SkinPagesList().Count(); ++i)
        add(skin.SkinPagesList().Items(i)->Objects());
    for (int i = 0; i < skin.SkinPopUpsList().Count(); ++i)
        add(skin.SkinPopUpsList().Items(i)->Objects());
    return objects;
}

} // namespace DesignerTest

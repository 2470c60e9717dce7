#pragma once
// A page of 40 objects of every kind, as a rich skin page holds them: the editors' and the
// layers' benchmarks draw and drag it.

#include "document/XSkinPageObjects.h"

#include <algorithm>

namespace BenchPage {

template <class T>
inline T* Add(TPageObjectsList& list, int x, int y)
{
    auto* obj = static_cast<T*>(list.Add(T::StaticClass()));
    obj->SetX(x);
    obj->SetY(y);
    return obj;
}

// Pictures that look like a skin's: colour gradients with alpha that varies over the picture
// (opaque middles, soft edges), so no flat-colour fast path applies.
inline void FillPicture(TBitmap32& b, int w, int h, int seed, bool soft)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            const uint8_t a = soft ? uint8_t(std::min(255, 40 + edge * 40)) : 255;
            b.SetPixel(x, y, Color32(uint8_t(seed * 37 + x * 5), uint8_t(seed * 91 + y * 7), uint8_t(x * y + seed), a));
        }
}

inline void FillMask(TBitmap32& mask, int w, int h)
{
    mask.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = 2 * x - w, dy = 2 * y - h;
            mask.SetPixel(x, y, Gray32(dx * dx + dy * dy < w * h ? 255 : uint8_t((x * 13 + y * 7) & 0x7F)));
        }
}

// 40 objects: background, TODAY list and indicator, lock and trash icons, and a mix of labels,
// pictures, masked pictures, buttons and masked buttons.
inline void FillPage(TPageObjectsList& page)
{
    FillPicture(Add<TPageBackGround>(page, 0, 0)->Bitmap, 208, 276, 1, false);
    Add<TPageTODAY>(page, 0, 28)->SetHeight(120);
    auto* indicator = Add<TPageTODAYINDICATOR>(page, 4, 150);
    FillPicture(indicator->DeSelBitmap, 24, 24, 2, false);
    FillMask(indicator->DeSelMaskedBitmap, 24, 24);
    for (TPageMaskedPicture* icon : {static_cast<TPageMaskedPicture*>(Add<TPageLockIcon>(page, 150, 240)),
                                     static_cast<TPageMaskedPicture*>(Add<TPageTrashIcon>(page, 180, 240))}) {
        FillPicture(icon->Bitmap, 24, 24, 3, false);
        FillMask(icon->MaskBitmap, 24, 24);
    }
    for (int i = 0; page.Count() < 40; ++i) {
        const int x = (i * 37) % 170;
        const int y = 150 + (i * 23) % 110;
        const int w = 16 + (i * 11) % 40;
        const int h = 12 + (i * 7) % 30;
        switch (i % 5) {
        case 0: {
            auto* label = Add<TPageLABEL>(page, x, y);
            label->SetWidth(60);
            label->SetHeight(16);
            label->SetLabelType(i % 3 == 0 ? 1 : 3);
            label->SetTextColor(QStringLiteral("F0F0F0"));
            break;
        }
        case 1: FillPicture(Add<TPagePicture>(page, x, y)->Bitmap, w, h, i, true); break;
        case 2: {
            auto* masked = Add<TPageMaskedPicture>(page, x, y);
            FillPicture(masked->Bitmap, w, h, i, false);
            FillMask(masked->MaskBitmap, w, h);
            break;
        }
        case 3: {
            auto* button = Add<TUserButton>(page, x, y);
            FillPicture(button->Bitmap, w, h, i, true);
            FillPicture(button->PressedBitmap, w, h, i + 1, true);
            break;
        }
        default: {
            auto* button = Add<TUserMaskedButton>(page, x, y);
            FillPicture(button->Bitmap, w, h, i, false);
            FillMask(button->MaskBitmap, w, h);
            FillPicture(button->PressedBitmap, w, h, i + 1, false);
            FillMask(button->MaskPressedBitmap, w, h);
            break;
        }
        }
    }
}

} // namespace BenchPage

#include "designer/canvas/ObjectFades.h"

#include "document/XSkinPage.h"
#include "document/XSkinPageObjects.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Blend.h"
#include "platform/gfx/Picture.h"

#include <QHash>
#include <algorithm>

namespace {

/** What identifies a picture's content: its size and a hash of its pixels. */
struct TPictureKey {
    int Width = 0;
    int Height = 0;
    size_t Hash = 0;
    bool operator==(const TPictureKey&) const = default;
};

TPictureKey KeyOf(const TBitmap32& picture)
{
    const size_t bytes = size_t(picture.Width()) * size_t(picture.Height()) * sizeof(TColor32);
    return {picture.Width(), picture.Height(), qHashBits(picture.Bits(), bytes)};
}

/** The keys of obj's looks as they are now. */
std::vector<TPictureKey> LookKeys(TPageObject* obj)
{
    std::vector<TPictureKey> keys;
    for (const TFadedLook& look : FadedLooksOf(obj))
        keys.push_back(KeyOf(*look.Picture));
    return keys;
}

} // namespace

std::vector<TFadedLook> FadedLooksOf(TPageObject* obj)
{
    // The most derived kind first: a masked button is a button, an icon a masked picture.
    if (auto* b = ClassCast<TPageMaskedCustomButton>(obj))
        return {{&b->MaskBitmap, true}, {&b->MaskPressedBitmap, true}};
    if (auto* b = ClassCast<TPageCustomButton>(obj))
        return {{&b->Bitmap, false}, {&b->PressedBitmap, false}};
    if (auto* p = ClassCast<TPageMaskedPicture>(obj))
        return {{&p->MaskBitmap, true}};
    if (auto* p = ClassCast<TPagePicture>(obj))
        return {{&p->Bitmap, false}};
    if (auto* s = ClassCast<TPageMaskedPicture3Stages>(obj))
        return {{&s->DeSelMaskedBitmap, true}, {&s->SelMaskedBitmap, true}, {&s->PressedMaskedBitmap, true}};
    return {};
}

struct TObjectFades::TEntry {
    /** Null once the object is gone. */
    TPageObjectWatch Object;
    uint8_t Opacity = 255;
    /** Each look before the fade, and the key of what the store wrote, by FadedLooksOf. */
    std::vector<TBitmap32> Unfaded;
    std::vector<TPictureKey> Faded;
};

TObjectFades::TObjectFades() = default;
TObjectFades::~TObjectFades() = default;

TObjectFades::TEntry* TObjectFades::Find(const TPageObject* obj)
{
    if (!obj)
        return nullptr;
    for (const auto& entry : FEntries)
        if (entry->Object.Object() == obj)
            return entry.get();
    return nullptr;
}

void TObjectFades::Prune()
{
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(),
                                  [](const std::unique_ptr<TEntry>& e) { return !e->Object.Object(); }),
                   FEntries.end());
}

const std::vector<TBitmap32>* TObjectFades::Unfaded(TPageObject* obj, uint8_t& opacity)
{
    TEntry* entry = Find(obj);
    if (!entry)
        return nullptr;
    if (entry->Faded != LookKeys(obj)) {
        // One look changed by another road: the object holds the fade as its own, in every
        // look alike, so none of them is made again from before the fade.
        Forget(obj);
        return nullptr;
    }
    opacity = entry->Opacity;
    return &entry->Unfaded;
}

void TObjectFades::Remember(TPageObject& obj, uint8_t opacity, std::vector<TBitmap32> unfaded)
{
    if (opacity == 255 || unfaded.size() != FadedLooksOf(&obj).size()) {
        Forget(&obj);
        return;
    }
    Prune();
    TEntry* entry = Find(&obj);
    if (!entry) {
        FEntries.push_back(std::make_unique<TEntry>());
        entry = FEntries.back().get();
        entry->Object.SetObject(&obj);
    }
    entry->Opacity = opacity;
    entry->Unfaded = std::move(unfaded);
    entry->Faded = LookKeys(&obj);
}

void TObjectFades::Forget(const TPageObject* obj)
{
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(),
                                  [obj](const std::unique_ptr<TEntry>& e) { return e->Object.Object() == obj; }),
                   FEntries.end());
}

void TObjectFades::Turn(TPageObject* obj, void (*turn)(TBitmap32&))
{
    if (TEntry* entry = Find(obj)) {
        for (TBitmap32& unfaded : entry->Unfaded)
            turn(unfaded);
        entry->Faded = LookKeys(obj);
    }
}

int TObjectFades::Count() const
{
    return int(std::count_if(FEntries.begin(), FEntries.end(),
                             [](const std::unique_ptr<TEntry>& e) { return e->Object.Object() != nullptr; }));
}

void FadePicture(TBitmap32& picture, uint8_t opacity, bool mask)
{
    if (opacity == 255)
        return;
    TColor32* bits = picture.Bits();
    const size_t n = size_t(picture.Width()) * size_t(picture.Height());
    if (mask) {
        for (size_t i = 0; i < n; ++i) {
            const TColor32 c = bits[i];
            bits[i] = Color32(ApplyMasterAlpha(RedComponent(c), opacity), ApplyMasterAlpha(GreenComponent(c), opacity),
                              ApplyMasterAlpha(BlueComponent(c), opacity), AlphaComponent(c));
        }
    } else {
        for (size_t i = 0; i < n; ++i)
            bits[i] = SetAlpha(bits[i], ApplyMasterAlpha(AlphaComponent(bits[i]), opacity));
    }
}

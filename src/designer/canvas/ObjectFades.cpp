#include "designer/canvas/ObjectFades.h"

#include "document/XSkinPage.h"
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

} // namespace

struct TObjectFades::TEntry {
    /** Null once the object is gone. */
    TPageObjectWatch Object;
    uint8_t Opacity = 255;
    TBitmap32 Unfaded;
    TPictureKey Faded;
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

const TBitmap32* TObjectFades::Unfaded(const TPageObject* obj, const TBitmap32& faded, uint8_t& opacity)
{
    TEntry* entry = Find(obj);
    if (!entry)
        return nullptr;
    if (!(entry->Faded == KeyOf(faded))) {
        Forget(obj);
        return nullptr;
    }
    opacity = entry->Opacity;
    return &entry->Unfaded;
}

void TObjectFades::Remember(TPageObject& obj, uint8_t opacity, const TBitmap32& unfaded, const TBitmap32& faded)
{
    if (opacity == 255) {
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
    if (&unfaded != &entry->Unfaded)
        CopyBitmapPixels(unfaded, entry->Unfaded);
    entry->Faded = KeyOf(faded);
}

void TObjectFades::Forget(const TPageObject* obj)
{
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(),
                                  [obj](const std::unique_ptr<TEntry>& e) { return e->Object.Object() == obj; }),
                   FEntries.end());
}

void TObjectFades::Turn(const TPageObject* obj, void (*turn)(TBitmap32&), const TBitmap32& faded)
{
    if (TEntry* entry = Find(obj)) {
        turn(entry->Unfaded);
        entry->Faded = KeyOf(faded);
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

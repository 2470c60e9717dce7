#pragma once
// The opacity that a canvas' "Transparency:" slider gave an object, kept with the object's
// faded picture as it was before the fade: the Bitmap of a plain picture or button, the
// MaskBitmap of a masked picture, icon or button, the DeSelMaskedBitmap of the TODAY indicator
// (the picture each shows on the canvas). A store fades that unfaded picture, never the one
// an earlier store faded, so the slider keeps its place and means the same after every store
// and every rebuild of the canvas: 50 % set twice is 50 %, and full opacity brings the
// picture back.
//
// A fade is kept while its object lives and its faded picture is the one the last store
// wrote. A picture changed by another road (an image editor's Apply, a load, a paste) holds
// the fade as its own from then on: the fade is forgotten and the slider starts at full
// opacity over that picture.

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap32;
class TPageObject;

class TObjectFades {
public:
    TObjectFades();
    ~TObjectFades();
    TObjectFades(const TObjectFades&) = delete;
    TObjectFades& operator=(const TObjectFades&) = delete;

    /** The picture before the fade kept for obj, and its opacity, while faded is still what
     *  the last store wrote; null otherwise (a fade whose picture changed is forgotten). */
    const TBitmap32* Unfaded(const TPageObject* obj, const TBitmap32& faded, uint8_t& opacity);
    /** A store wrote faded, which is unfaded at opacity: kept for a fade, forgotten at full
     *  opacity. */
    void Remember(TPageObject& obj, uint8_t opacity, const TBitmap32& unfaded, const TBitmap32& faded);
    void Forget(const TPageObject* obj);
    /** The object's images were turned in place: the kept picture turns with them, and faded
     *  is the object's turned picture. Nothing without a fade kept for obj. */
    void Turn(const TPageObject* obj, void (*turn)(TBitmap32&), const TBitmap32& faded);

    /** How many fades are kept for objects that still live. */
    int Count() const;

private:
    struct TEntry;
    TEntry* Find(const TPageObject* obj);
    /** Lets go of the fades of objects that are gone. */
    void Prune();

    std::vector<std::unique_ptr<TEntry>> FEntries;
};

/** The picture at opacity: a mask's red, green and blue, else the alpha of each pixel, times
 *  opacity / 255 rounded as the master alpha of a blend is (so a grey mask that becomes alpha
 *  gives exactly the alpha the canvas shows). */
void FadePicture(TBitmap32& picture, uint8_t opacity, bool mask);

#pragma once
// The opacity that a canvas' "Transparency:" slider gave an object, kept with the object's
// faded pictures as they were before the fade. A fade reaches every picture of the object
// that the phone shows and that can carry it, its looks (FadedLooksOf): the Bitmap of a
// plain picture, the Bitmap and PressedBitmap of a plain button (their alpha), the MaskBitmap
// of a masked picture or icon, both masks of a masked button, the three masks of the TODAY
// indicator (their grey). So a translucent button stays translucent while pressed, and the
// TODAY indicator alike in each of its states. A store fades the unfaded looks, never the
// ones an earlier store faded, so the slider keeps its place and means the same after every
// store and every rebuild of the canvas: 50 % set twice is 50 %, and full opacity brings the
// pictures back.
//
// A fade is kept while its object lives and every look is the one the last store wrote. A
// look changed by another road (an image editor's Apply, a load, a paste) makes the object
// hold its fade as its own from then on: the fade is forgotten for every look alike and the
// slider starts at full opacity over those pictures. The file keeps no opacity either, only
// the faded pictures.

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap32;
class TPageObject;

/** A picture a fade reaches, and how: a mask's red, green and blue, or a picture's alpha. */
struct TFadedLook {
    TBitmap32* Picture;
    bool Mask;
};

/** The looks of obj that a fade reaches, the one the canvas shows first (the list above);
 *  none for a label, the TODAY list or no object. */
std::vector<TFadedLook> FadedLooksOf(TPageObject* obj);

class TObjectFades {
public:
    TObjectFades();
    ~TObjectFades();
    TObjectFades(const TObjectFades&) = delete;
    TObjectFades& operator=(const TObjectFades&) = delete;

    /** The looks before the fade kept for obj, in the order of FadedLooksOf, and its opacity,
     *  while every look of obj is still what the last store wrote; null otherwise (a fade of
     *  which any look changed is forgotten). */
    const std::vector<TBitmap32>* Unfaded(TPageObject* obj, uint8_t& opacity);
    /** A store faded each look of obj at opacity from unfaded (in the order of FadedLooksOf):
     *  kept for a fade, forgotten at full opacity. */
    void Remember(TPageObject& obj, uint8_t opacity, std::vector<TBitmap32> unfaded);
    void Forget(const TPageObject* obj);
    /** Every image of obj was turned in place: the kept pictures turn with them. Nothing
     *  without a fade kept for obj. */
    void Turn(TPageObject* obj, void (*turn)(TBitmap32&));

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

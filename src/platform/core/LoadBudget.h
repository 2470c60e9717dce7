#pragma once
// One budget per load. A file of a few bytes can claim gigabytes: an RLE picture names its
// canvas in a header, an object list or a collection makes an object of every two bytes. So
// every load (a page, popup or project file, a text-source import, an image file) gets a
// budget of pixels and objects, charged as pictures and objects are made, before anything is
// allocated for them. The budget lies far above any real skin.
//
// Use: the loader opens a TLoadBudgetScope around its work; whatever it calls (the object
// lists, the BMP codec, the image codecs) charges ChargeLoadPixels / ChargeLoadObjects, which
// do nothing outside a scope. Scopes nest and a charge goes to every open scope of the thread,
// so an image file read inside a project load counts against both.

#include "platform/core/Exceptions.h"

#include <cstdint>

/** A load that would exceed its budget; the message says which part. */
class ELoadBudgetError : public Exception { using Exception::Exception; };

class TLoadBudget {
public:
    /** 240 Mi pixels (960 MiB): over three times a skin of 51 pages with 20 full-screen
     *  pictures each, and less than four of the largest pictures a codec accepts (8192 x 8192),
     *  so that no load claims a GiB of pixels. */
    static constexpr int64_t DefaultPixels = int64_t(240) << 20;
    /** Page objects, pages and popups (or an image file's frames and layers). */
    static constexpr int64_t DefaultObjects = int64_t(1) << 20;

    /** A budget of the given size; by default DefaultPixels and DefaultObjects, or what the
     *  innermost TScopedLoadBudgetDefaults says. */
    explicit TLoadBudget(int64_t pixels = -1, int64_t objects = -1);

    /** True when a picture of width x height pixels fits what remains (negative sizes are 0). */
    bool PixelsFit(int64_t width, int64_t height) const;
    bool ObjectsFit(int64_t count) const { return count <= FObjects - FObjectsUsed; }
    /** Charges a picture; raises ELoadBudgetError, charging nothing, when it does not fit. */
    void ChargePixels(int64_t width, int64_t height);
    void ChargeObjects(int64_t count = 1);

    int64_t Pixels() const { return FPixels; }
    int64_t Objects() const { return FObjects; }
    int64_t PixelsUsed() const { return FPixelsUsed; }
    int64_t ObjectsUsed() const { return FObjectsUsed; }

    /** The refusals' texts. */
    static QString TooManyPixelsText(int64_t budget);
    static QString TooManyObjectsText(int64_t budget);

private:
    int64_t FPixels;
    int64_t FObjects;
    int64_t FPixelsUsed = 0;
    int64_t FObjectsUsed = 0;
};

/** Replaces the size of a default budget while it lives, so that tests of the budget need
 *  little data. */
class TScopedLoadBudgetDefaults {
public:
    TScopedLoadBudgetDefaults(int64_t pixels, int64_t objects);
    ~TScopedLoadBudgetDefaults();
    TScopedLoadBudgetDefaults(const TScopedLoadBudgetDefaults&) = delete;
    TScopedLoadBudgetDefaults& operator=(const TScopedLoadBudgetDefaults&) = delete;

private:
    int64_t FPixels;
    int64_t FObjects;
};

/** Makes budget one that the charges of this thread go to while the scope lives. */
class TLoadBudgetScope {
public:
    explicit TLoadBudgetScope(TLoadBudget& budget);
    ~TLoadBudgetScope();
    TLoadBudgetScope(const TLoadBudgetScope&) = delete;
    TLoadBudgetScope& operator=(const TLoadBudgetScope&) = delete;

private:
    friend void ChargeLoadPixels(int64_t, int64_t);
    friend void ChargeLoadObjects(int64_t);
    TLoadBudget& FBudget;
    TLoadBudgetScope* FOuter;
};

/** Charges a picture of width x height pixels to every open scope of this thread; raises
 *  ELoadBudgetError, charging none, when one of them cannot take it. Nothing outside a scope. */
void ChargeLoadPixels(int64_t width, int64_t height);
/** The same for objects. */
void ChargeLoadObjects(int64_t count = 1);

#pragma once
// The headless part of a page-object image editor: the working copies of one object's
// pictures and names, the slot operations (load, save, copy, paste, clear, zoom, edit in the
// image editor), the masks made from a picked colour, the enabled states with the default
// names, and Apply into the object. The object is reached only while it lives: the model
// watches it and lets go of it (OnObjectGone) the moment it is freed.

#include "designer/objecteditors/PageObjectImageSlots.h"
#include "document/XSkinPage.h"
#include "platform/core/Colors.h"
#include "platform/gfx/Bitmap32.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** The mask of source in which the pixels of exactly color become black and all others white,
 *  opaque; empty source: nothing. Drawn through the mask (its grey is the alpha), the picked
 *  colour is what turns transparent. MakeColorMask gives the inverse (the picked colour
 *  white, so opaque): this one inverts it. */
void MakeTransparentColorMask(const TBitmap32& source, TBitmap32& mask, TColor color);

/** How a run of the image editor on a bitmap ended; Editing: the editor was open already and
 *  goes on with the bitmap after the call, each Apply painting into it (one change of the
 *  bitmap, OnChange, once the result is whole); Kept: the editor was open already and, asked
 *  about its work, stayed with it: it did not take the bitmap. */
enum class TImageEditOutcome { NotAvailable, Applied, Cancelled, Editing, Kept };
/** Opens the image editor on the bitmap (a copy the caller takes back) in edit-internal-image
 *  mode and answers how it ended; the bitmap then holds the result of the editor's last Apply,
 *  or is as it was. With Editing the bitmap must live on until the editor is done with it. */
using TImageEditorSeam = std::function<TImageEditOutcome(TBitmap32& bitmap)>;
/** Installs the seam (tests install their own); answers the one before. An empty seam puts
 *  the default back: the window registered as "VelmoranImageEditor" through the registry,
 *  NotAvailable while no such window is registered. */
TImageEditorSeam SetImageEditorSeam(TImageEditorSeam seam);
TImageEditOutcome EditInImageEditor(TBitmap32& bitmap);

/** "The image editor is not available." */
extern const QString ImageEditorNotAvailableText;

class TPageObjectImagesModel {
public:
    struct TSlot {
        /** The working copy the slot's view shows. */
        TBitmap32 Bitmap;
        /** The text the object's name field gets on Apply. */
        QString Name;
        /** The view's scale. */
        float Scale = 1.0f;
        /** Colour slots of the masked editors: the swatch's colour, which becomes transparent. */
        TColor MaskColor = clWhite;
    };

    explicit TPageObjectImagesModel(const TImageEditorDesc& desc);
    TPageObjectImagesModel(const TPageObjectImagesModel&) = delete;
    TPageObjectImagesModel& operator=(const TPageObjectImagesModel&) = delete;

    const TImageEditorDesc& Desc() const { return FDesc; }
    int SlotCount() const { return int(FSlots.size()); }
    /** Raises "List index out of bounds (%d)" for a bad index. */
    TSlot& Slot(int index);
    const TSlot& Slot(int index) const;

    /** Lets go of the object, empties every picture and clears every name text. */
    void Reset();
    /** Reset; then, for an object of the editor's class, takes copies of its pictures and
     *  names, puts every view back to scale 1 and updates the controls. False (nothing taken)
     *  without an object or for one of another class. */
    bool Open(TPageObject* object);
    /** The edited object; null when none is open or it has been freed. */
    TPageObject* Object() const { return FWatch.Object(); }
    /** The edited object was freed while open (the model has let go of it already). */
    std::function<void()> OnObjectGone;
    /** A picture, name or scale changed, or the enabled states may have: the window shows the
     *  model again. */
    std::function<void()> OnChanged;

    // Enabled states.
    /** Copy, Save and Clear of the slot. */
    bool HasPicture(int slot) const;
    /** The make-mask button of a colour slot: while it holds a picture. */
    bool CanMakeMask(int colorSlot) const;
    /** "Apply and Exit": while no slot is empty. */
    bool AllSlotsFilled() const;
    /** The object's index in its list (-1 without a list or object), as the default names use it. */
    int ObjectIndex() const;
    /** When no slot is empty, every empty name text gets its default; then OnChanged. */
    void UpdateControls();

    // The slot buttons. Each updates the controls where a picture changes.
    /** The data module's picture open dialog; a chosen file is loaded (LoadFromFile). */
    void LoadClick(int slot);
    /** Through the picture-format registry; a mask slot's picture becomes grey (TurnIntoGray:
     *  each pixel its intensity, opaque). The name text
     *  becomes the file's base name also when the file cannot be read (the error is passed on). */
    void LoadFromFile(int slot, const QString& fileName);
    /** The data module's picture save dialog; a chosen name is written (SaveToFile). */
    void SaveClick(int slot);
    /** A 32-bit Windows bitmap file whatever the extension; the name text becomes the base name. */
    void SaveToFile(int slot, const QString& fileName);
    /** Through the image editor seam on a copy, which the slot then takes (unless the editor
     *  is not available, which is said in a message). When the editor was open already, the
     *  copy lives on in the model and the slot takes each Apply of it, until the next Edit
     *  Image, the next opening, LetGoOfImageEditor or the model's end lets go of it. A copy the
     *  open editor goes on with lives through the next Edit Image, so that the editor's
     *  question about its work on it can still apply into its slot (and into the new copy,
     *  for the same slot); when the editor stays with that work, nothing changes. */
    void EditImageClick(int slot);
    /** An open image editor's later Apply reaches no slot: the copy it goes on with is freed
     *  (the editor keeps the work and says so). */
    void LetGoOfImageEditor() { FEditing.reset(); }
    void CopyClick(int slot);
    /** When the clipboard holds a picture; a mask slot's becomes grey. A paste that fails
     *  leaves the slot as it was and passes the error on. */
    void PasteClick(int slot);
    void ClearClick(int slot);
    /** Scale x 1.5, / 1.5; every view to 1. */
    void ZoomInClick(int slot);
    void ZoomOutClick(int slot);
    void ResetZoom();

    // Masks (colour slots that have a mask slot).
    /** A click into the colour view: a picked colour (the click lay on the picture) becomes
     *  the swatch colour; the mask is made either way. */
    void ColorViewClicked(int colorSlot, std::optional<TColor> picked);
    /** The colour dialog on the swatch colour; on OK the colour is taken and the mask made. */
    void SwatchClicked(int colorSlot);
    /** MakeTransparentColorMask of the colour slot into its mask slot with the swatch colour;
     *  then the controls are updated. Nothing for a slot without a mask slot. */
    void MakeMask(int colorSlot);

    /** With a live object: every picture and name field from its slot, then the model's
     *  empty-picture rule (GivePictureDefaults) on the object, so that a slot left empty never
     *  puts an empty picture into it. False, changing nothing, without one. */
    bool ApplyToObject();
    /** With a live object: a picture or name text differs from what the slots held when the
     *  object was opened or last applied (a zoom is no change). */
    bool HasUnappliedChanges() const;
    /** Drops what was not applied: the slots hold the object's pictures and names again.
     *  Nothing without a live object. */
    void DropUnappliedChanges();

private:
    /** What the slots held at the opening or the last apply. */
    struct TAppliedSlot {
        TBitmap32 Bitmap;
        QString Name;
    };

    bool IsMaskSlot(int slot) const;
    void Changed();
    void NoteApplied();

    const TImageEditorDesc& FDesc;
    std::vector<TSlot> FSlots;
    std::vector<TAppliedSlot> FApplied;
    TPageObjectWatch FWatch;
    /** The copy an open image editor goes on editing. */
    std::unique_ptr<TBitmap32> FEditing;
    /** While a new copy is handed to the editor: it and its slot. */
    TBitmap32* FHandingIn = nullptr;
    int FHandingInSlot = -1;
};

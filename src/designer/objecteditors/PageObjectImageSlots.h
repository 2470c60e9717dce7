#pragma once
// What each page-object image editor edits: its registered name, caption and help topic, and
// its picture slots - which picture and name field of the object each slot stands for, which
// slots are masks, and the default name of each. The editors' model and windows are built
// from these tables alone.

#include <QString>
#include <utility>
#include <vector>

class TBitmap32;
class TPageObject;
class TWItemClassRef;

/** The default of a slot's name text: with FromSlot < 0, Prefix + the object's index in its
 *  list + Suffix; else the name text of slot FromSlot (an earlier slot) + Suffix. */
struct TSlotNameDefault {
    int FromSlot = -1;
    const char* Prefix = "";
    const char* Suffix = "";
};

/** One picture of the edited object. */
struct TImageSlotDesc {
    /** The view's name ("ImgRGB") and the caption over it ("Normal Image"). */
    const char* ViewName;
    const char* Caption;
    /** A mask slot: what is loaded or pasted into it becomes grey. */
    bool Mask;
    /** A colour slot of a masked editor: its mask slot, its swatch ("PanelForMaskColor") and
     *  make-mask button ("ButtonMakeMask"); -1 and null otherwise. */
    int MaskSlot;
    const char* SwatchName;
    const char* MakeMaskName;
    TSlotNameDefault NameDefault;
    /** The object's picture and name field (the object is of the editor's class). */
    TBitmap32& (*Bitmap)(TPageObject& object);
    QString (*Name)(const TPageObject& object);
    void (*SetName)(TPageObject& object, const QString& name);
};

/** One editor window of the family. */
struct TImageEditorDesc {
    TImageEditorDesc(const char* registeredName, const char* className, const char* caption, int helpContext,
                     const TWItemClassRef& editedClass, std::vector<TImageSlotDesc> slotDescs)
        : RegisteredName(registeredName)
        , ClassName(className)
        , Caption(caption)
        , HelpContext(helpContext)
        , EditedClass(editedClass)
        , Slots(std::move(slotDescs))
    {
    }

    /** The registered name ("EditMasked"), the window class's name and caption. */
    const char* RegisteredName;
    const char* ClassName;
    const char* Caption;
    int HelpContext;
    /** The objects it edits are of this class (or derived from it). */
    const TWItemClassRef& EditedClass;
    /** In rows of two, colour left and mask (or pressed) right; a single slot fills its row. */
    std::vector<TImageSlotDesc> Slots;
    /** The captions of the window's "Apply and Exit" and "Exit" actions. */
    const char* ApplyAndExitCaption = "Apply and Exit";
    const char* ExitCaption = "Exit";
    /** The hints of every slot's Load and Save buttons. */
    const char* LoadHint = "Load from file";
    const char* SaveHint = "Save to file";
    /** The lines of the read-only note under the pictures; none when empty. */
    std::vector<const char*> Note;
};

/** The five editors, in the order an object's editor is picked: "EditMasked3StageObj",
 *  "EditMaskedButton", "EditButton", "EditMasked", "EditPicture". */
const std::vector<const TImageEditorDesc*>& PageObjectImageEditorDescs();
/** The editor of that registered name (compared without regard to case); null when none. */
const TImageEditorDesc* FindImageEditorDesc(const QString& registeredName);

const TImageEditorDesc& EditPictureDesc();
const TImageEditorDesc& EditMaskedDesc();
const TImageEditorDesc& EditButtonDesc();
const TImageEditorDesc& EditMaskedButtonDesc();
const TImageEditorDesc& EditMasked3StageObjDesc();

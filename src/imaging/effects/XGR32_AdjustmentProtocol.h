#pragma once
// The bookkeeping every adjustment dialog shares, free of widgets. A dialog works directly on a
// bitmap its caller hands in: every change of a control puts the picture back as it was and
// applies the operation again, so whatever view shows the bitmap shows the result live; OK
// keeps the result, anything else puts the bitmap back exactly (size, pixels and drawing
// properties).
//
// The order of the steps is fixed here; the dialogs only say what their operation is:
//   Execute   Begin (bitmap)         remembers the target, fills the restore copy (and the base)
//   change    Preview (operation)    base -> target, then the operation on the target
//   Apply     Apply ()               target -> restore copy (what Cancel restores)
//   Reset     RestoreTarget ()       restore copy -> target, then the dialog resets its controls
//   close     Close (keep)           target kept (OK) or restored, copies let go

#include "platform/gfx/Bitmap32.h"

#include <functional>
#include <memory>

class TAdjustmentProtocol {
public:
    /** Where previews start from. */
    enum class TPreviewBase {
        /** From the restore copy: Apply makes later previews start from the applied result
         *  (the matrix dialog and the dialogs without Apply). */
        RestoreCopy,
        /** From a second copy taken at every execute: previews always start from the picture
         *  as it was when the dialog opened, Apply moves only what Cancel restores (the
         *  standard-effects dialog). */
        OwnCopy
    };
    /** What Close does with the copies. */
    enum class TCopies {
        /** Freed at close, made again at the next execute. */
        Freed,
        /** Emptied (0 x 0) at close and kept (the curves dialog). */
        Emptied
    };

    explicit TAdjustmentProtocol(TPreviewBase base = TPreviewBase::RestoreCopy,
                                 TCopies copies = TCopies::Freed);
    TAdjustmentProtocol(const TAdjustmentProtocol&) = delete;
    TAdjustmentProtocol& operator=(const TAdjustmentProtocol&) = delete;

    /** The first steps of an execute: clears the updating flag, then takes the bitmap as the
     *  target and copies it into the restore copy (and the preview base). Answers false, and
     *  changes nothing, for no bitmap or while a session is open: a second execute would
     *  refill the restore copy with a preview and Cancel could no longer restore. */
    bool Begin(TBitmap32* bitmap);
    /** Between Begin and Close, while the target lives. */
    bool IsOpen() const { return FTarget.get() != nullptr; }
    /** The bitmap the dialog previews into; none outside a session or once its owner freed it. */
    TBitmap32* Target() const { return FTarget.get(); }

    /** Set while the dialog moves its own controls, so their change events do nothing. */
    bool Updating() const { return FUpdating; }
    bool& UpdatingFlag() { return FUpdating; }

    /** A preview: nothing while updating or outside a session; otherwise the preview base is
     *  copied into the target, the operation runs on the target and the target signals its
     *  change. Answers whether it ran. */
    bool Preview(const std::function<void(TBitmap32&)>& operation);
    /** The target becomes what Cancel restores. */
    void Apply();
    /** The restore copy back into the target (the first step of Reset). */
    void RestoreTarget();
    /** Ends the session: unless kept, the target is put back from the restore copy; then the
     *  copies are freed or emptied. Nothing outside a session. */
    void Close(bool keepResult);

    /** The copies, for tests and for dialogs that read the original (a histogram). */
    const TBitmap32* RestoreCopy() const { return FRestore.get(); }
    const TBitmap32* PreviewBase() const;

private:
    void Restore(const TBitmap32* from);

    TPreviewBase FBase;
    TCopies FCopies;
    TBitmap32Watch FTarget;
    std::unique_ptr<TBitmap32> FRestore;
    std::unique_ptr<TBitmap32> FOwnBase;
    bool FUpdating = false;
};

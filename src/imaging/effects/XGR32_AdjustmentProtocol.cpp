/*
 * Runs one adjustment session on a watched bitmap. Begin takes the copies, Preview rebuilds the
 * target from the chosen base and reruns the operation, Apply moves the restore point, and Close
 * restores or keeps the result and then lets the copies go. Because Target follows the watch, a
 * freed bitmap stops previews.
 */
#include "imaging/effects/XGR32_AdjustmentProtocol.h"

TAdjustmentProtocol::TAdjustmentProtocol(TPreviewBase base, TCopies copies)
    : FBase(base), FCopies(copies)
{
}

bool TAdjustmentProtocol::Begin(TBitmap32* bitmap)
{
    // Cleared first, even when Begin then refuses.
    FUpdating = false;
    if (!bitmap || IsOpen())
        return false;
    // The copies are allocated only when missing, so the 0 x 0 copies left by TCopies::Emptied are
    // reused.
    if (!FRestore)
        FRestore = std::make_unique<TBitmap32>();
    FRestore->Assign(*bitmap);
    if (FBase == TPreviewBase::OwnCopy) {
        if (!FOwnBase)
            FOwnBase = std::make_unique<TBitmap32>();
        FOwnBase->Assign(*bitmap);
    }
    // Through the watch, Target turns null if the bitmap's owner frees it mid-session.
    FTarget = TBitmap32Watch(bitmap);
    return true;
}

const TBitmap32* TAdjustmentProtocol::PreviewBase() const
{
    return FBase == TPreviewBase::OwnCopy ? FOwnBase.get() : FRestore.get();
}

void TAdjustmentProtocol::Restore(const TBitmap32* from)
{
    TBitmap32* target = Target();
    if (!target || !from)
        return;
    target->Assign(*from);
}

bool TAdjustmentProtocol::Preview(const std::function<void(TBitmap32&)>& operation)
{
    TBitmap32* target = Target();
    if (FUpdating || !target)
        return false;
    // One change signal per preview: a view shows the result, never the restored base.
    target->BeginUpdate();
    try {
        Restore(PreviewBase());
        if (operation)
            operation(*target);
    } catch (...) {
        target->EndUpdate();
        target->Changed();
        throw;
    }
    target->EndUpdate();
    target->Changed();
    return true;
}

void TAdjustmentProtocol::Apply()
{
    if (TBitmap32* target = Target(); target && FRestore)
        FRestore->Assign(*target);
}

void TAdjustmentProtocol::RestoreTarget()
{
    Restore(FRestore.get());
}

void TAdjustmentProtocol::Close(bool keepResult)
{
    if (!FTarget.Watching())
        return;
    // Restore does nothing when the target is already gone.
    if (!keepResult)
        Restore(FRestore.get());
    FTarget.reset();
    // Emptied keeps both copies at 0 x 0 for reuse. Freed drops only the restore copy, and the
    // next Begin refills the own base.
    if (FCopies == TCopies::Emptied) {
        for (TBitmap32* copy : {FRestore.get(), FOwnBase.get()})
            if (copy)
                copy->Delete();
    } else {
        // A preview base of its own lives as long as the dialog: it is refilled at every execute.
        FRestore.reset();
    }
}

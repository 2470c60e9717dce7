/*
 * Each component makes its dialog on first use through Made, keeps it in a QPointer slot and
 * forwards Execute to it. It answers false for a null bitmap before any dialog is made. Dialogs
 * with no owner go into a static list, and a Qt post routine deletes them as the application shuts
 * down. The QPointers read as null once a dialog is destroyed, so the next Execute makes a new one
 * and the shutdown pass skips it.
 */
#include "imaging/effects/dialogs/XGR32_AdjustmentComponents.h"

#include "imaging/effects/dialogs/XGR32_DlgColorAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgContrastAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgCurvesAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgEffectsAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgGradient.h"
#include "imaging/effects/dialogs/XGR32_DlgMakeShadow.h"
#include "imaging/effects/dialogs/XGR32_DlgMatrixEffectsAdj.h"

#include <QCoreApplication>

#include <vector>

namespace {

// The dialogs without an owner window: the application frees them as it ends, before its
// widgets go. Held as QPointer, so one freed otherwise meanwhile is not freed twice.
std::vector<QPointer<QWidget>>& ApplicationForms()
{
    static std::vector<QPointer<QWidget>> forms;
    return forms;
}

void FreeApplicationForms()
{
    // The list is swapped out first, so the static list is empty during and after the deletions,
    // and a later OwnedByApplication registers the routine again. A form freed earlier reads as
    // null here, and deleting null does nothing.
    std::vector<QPointer<QWidget>> forms;
    forms.swap(ApplicationForms());
    for (const QPointer<QWidget>& form : forms)
        delete form.data();
}

void OwnedByApplication(QWidget* form)
{
    std::vector<QPointer<QWidget>>& forms = ApplicationForms();
    // The list is empty only before the first form or after FreeApplicationForms has run, because
    // every call ends by adding one; so the routine is registered once for each such time.
    if (forms.empty())
        qAddPostRoutine(&FreeApplicationForms);
    // Drops the entries of forms already freed, so the list does not grow as dialogs are made
    // again.
    std::erase_if(forms, [](const QPointer<QWidget>& f) { return f.isNull(); });
    forms.emplace_back(form);
}

} // namespace

TAdjustmentComponent::TAdjustmentComponent(QWidget* AOwner) : FOwner(AOwner) {}

template <class TForm>
TForm& TAdjustmentComponent::Made(QPointer<TForm>& slot)
{
    if (!slot) {
        // A window of the owner: it stays above the owner, also above one that stays on top
        // of every other window, and goes with it.
        slot = new TForm(FOwner);
        // FOwner is a QPointer, so an owner destroyed since construction also lands here.
        if (!FOwner)
            OwnedByApplication(slot);
    }
    return *slot;
}

bool TCompMatrixEffectsAdj::Execute(TBitmap32* Bitmap, int PresetIndex)
{
    return Bitmap && Made(FForm).Execute(Bitmap, PresetIndex);
}

bool TCompEffectsAdj::Execute(TBitmap32* Bitmap, int EffectIndex)
{
    return Bitmap && Made(FForm).Execute(Bitmap, EffectIndex);
}

bool TCompColorAdj::ExecuteRGB(TBitmap32* Bitmap) { return Bitmap && Made(FFormRGB).Execute(Bitmap); }
bool TCompColorAdj::ExecuteHSL(TBitmap32* Bitmap) { return Bitmap && Made(FFormHSL).Execute(Bitmap); }
bool TCompColorAdj::ExecuteCMYK(TBitmap32* Bitmap) { return Bitmap && Made(FFormCMYK).Execute(Bitmap); }
bool TCompContrastAdj::Execute(TBitmap32* Bitmap) { return Bitmap && Made(FForm).Execute(Bitmap); }
bool TCompCurvesAdj::Execute(TBitmap32* Bitmap) { return Bitmap && Made(FForm).Execute(Bitmap); }
bool TCompMakeShadow::Execute(TBitmap32* Bitmap) { return Bitmap && Made(FForm).Execute(Bitmap); }
bool TCompGradient::Execute(TBitmap32* Bitmap) { return Bitmap && Made(FForm).Execute(Bitmap); }

// Null before the first execute with a bitmap, and null again once the dialog has been destroyed.
TMatrixEffectsCTRLForm* TCompMatrixEffectsAdj::Form() const { return FForm; }
TEffectsCTRLForm* TCompEffectsAdj::Form() const { return FForm; }
TColorCtrlFormRGB* TCompColorAdj::FormRGB() const { return FFormRGB; }
TColorCtrlFormHSL* TCompColorAdj::FormHSL() const { return FFormHSL; }
TColorCtrlFormCMYK* TCompColorAdj::FormCMYK() const { return FFormCMYK; }
TContrastCTRLForm* TCompContrastAdj::Form() const { return FForm; }
TfrmGimpCurves* TCompCurvesAdj::Form() const { return FForm; }
TMakeShadowCtrlForm* TCompMakeShadow::Form() const { return FForm; }
TGradientCtrlForm* TCompGradient::Form() const { return FForm; }

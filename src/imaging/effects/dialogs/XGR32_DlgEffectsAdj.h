#pragma once
// The "Standard Effects" dialog: the user picks one of the 27 standard effects from a list,
// sets its up to three parameters with sliders and number edits and sees the effect live on
// the caller's bitmap. Previews always start from the picture as it was when the dialog
// opened; Apply only changes what Cancel restores; OK keeps the last preview.
//
//     TEffectsCTRLForm form(editorWindow);   // made once and kept
//     if (form.Execute(&bitmap, effectIndex))
//         bitmapChanged();

#include "imaging/effects/dialogs/XGR32_AdjustmentForm.h"

#include <array>

class TAdjustmentListBox;

class TEffectsCTRLForm : public TAdjustmentForm {
public:
    /** FormCreate: the 28 effect names with entry 0 selected, the three parameter rows. */
    explicit TEffectsCTRLForm(QWidget* parent = nullptr);
    ~TEffectsCTRLForm() override;

    /** False for no bitmap. Otherwise the restore copy and the preview base are taken, the
     *  effect EffectIndex selected with its start values and previewed (an index outside
     *  0..27: "No Filtering"), and the dialog shown modally at the shared position; True when
     *  it closed with OK. */
    bool Execute(TBitmap32* Bitmap, int EffectIndex);

    /** Sets up the three parameter rows: each edit and its slider get the range and value
     *  (kept within the range), the Min/Max labels read "Min: " and "Max: " with the bounds; a
     *  row whose minimum, maximum and value are all 0 is hidden with its slider and labels. */
    void bar(int Min0, int Max0, int Value0, int Min1, int Max1, int Value1, int Min2, int Max2, int Value2);
    /** The change handler of the six parameter controls (tags 1..3 the sliders, 21..23 the
     *  edits, 0 the form itself): the moved control into its row's other one, then a preview. */
    void effbar0Change(int senderTag) { ChangeHandler(senderTag); }
    /** The selected effect's rows from the table with its start values ("Scroll": the
     *  picture's size at execute), then a preview. */
    void ListBox1Click();
    /** The preview becomes what Cancel restores; previews still start from the picture of the
     *  moment of execute. */
    void cApplyEffectClick() { ApplyPreview(); }

    /** The selected effect; -1 while none is. */
    int ItemIndex() const;
    /** P0, P1, P2 as the edits hold them. */
    std::array<int, 3> Parameters() const;

    TAdjustmentListBox* ListBox1 = nullptr;
    QPushButton* cApplyEffect = nullptr;

protected:
    /** The selected effect with P0, P1, P2 on the target (under the hourglass); nothing while
     *  no entry is selected. */
    void ApplyOperation(TBitmap32& target) override;
};

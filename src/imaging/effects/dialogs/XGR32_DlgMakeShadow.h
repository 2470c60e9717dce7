#pragma once
// "Make Shadow": a fading drop shadow under the opaque parts of the picture (MakeShadow), its
// direction set on a knob, its colour in the "Shadow Color" swatch, previewed live. Reset gives
// other values than the form starts with: offset 1, 1 and weight 2 instead of 0, 0 and 10.

#include "imaging/effects/dialogs/XGR32_ParameterRowsForm.h"

class QFrame;
class TG32ColorPickerPanelControl;
class TRotaryKnob;

class TMakeShadowCtrlForm : public TParameterRowsForm {
public:
    explicit TMakeShadowCtrlForm(QWidget* parent = nullptr);

    /** The change handler of all rows and of the swatch. */
    void csEditInt1Change(int senderTag) { cEditInt1Change(senderTag); }
    TColor32 ShadowColor() const;

    TRotaryKnob* csEditInt1 = nullptr;
    QFrame* Panel1 = nullptr;
    TG32ColorPickerPanelControl* ShadowColorPanel = nullptr;

protected:
    void ApplyOperation(TBitmap32& target) override;
    void ResetOthers() override;
};

#pragma once
// The shape the colour, contrast and shadow dialogs share: a column of parameter rows (caption,
// slider, number edit), "Reset" at the bottom left and OK and Cancel at the right. Execute
// previews the rows' current values at once; the values stay with the form from one opening to
// the next; Reset puts the picture back and previews the rows' reset values.

#include "imaging/effects/dialogs/XGR32_AdjustmentForm.h"

#include <initializer_list>
#include <vector>

class QGridLayout;
class QPushButton;

/** One row as a dialog lays it out: the row itself (its start value is the form's) and the
 *  value Reset gives it; Slider, when set, is the row's own control in place of a slider. */
struct TParameterRowDef {
    TAdjustmentRowSpec Spec;
    double ResetValue = 0;
    QAbstractSlider* Slider = nullptr;
};

class TParameterRowsForm : public TAdjustmentForm {
public:
    /** The protocol's execute: False for no bitmap; the first preview uses the rows' values. */
    bool Execute(TBitmap32* Bitmap);
    /** The change handler all rows share, told apart by tag (0 for no sender). */
    void cEditInt1Change(int senderTag) { ChangeHandler(senderTag); }
    void cResetButtonClick();

    QPushButton* cResetButton = nullptr;

protected:
    TParameterRowsForm(const QString& objectName, const QString& caption, QWidget* parent);
    /** Lays out the rows, then (in the same grid) whatever the dialog adds, then the buttons. */
    void BuildRows(std::initializer_list<TParameterRowDef> rows);
    QGridLayout& Grid() { return *FGrid; }
    /** Reset's own part beyond the rows (the shadow colour), run while updating. */
    virtual void ResetOthers() {}

private:
    QGridLayout* FGrid = nullptr;
    std::vector<double> FResetValues;
};

#pragma once
// The "Gradient" dialog: replaces the whole picture of the caller's bitmap by a two-colour
// gradient in one of 23 styles, optionally framed by a border. Every change of a control
// repaints the bitmap at once through the painter (XGR32_Gradient.h); OK keeps the gradient,
// any other close restores the picture exactly.
//
//     TGradientCtrlForm form(editorWindow);   // made once and kept: the controls keep their values
//     if (form.Execute(&bitmap))
//         bitmapChanged();

#include "imaging/effects/XGR32_Gradient.h"
#include "imaging/effects/dialogs/XGR32_AdjustmentForm.h"

#include <memory>

class QCheckBox;
class QFrame;
class QListWidget;
class QSpinBox;
class TG32ColorPickerPanelControl;

class TGradientCtrlForm : public TAdjustmentForm {
public:
    /** FormCreate: the style list with the 23 styles "gsRadialC" .. "gsButterfly" and none
     *  selected, the three swatches (start and border black, end white), every number 0. */
    explicit TGradientCtrlForm(QWidget* parent = nullptr);
    ~TGradientCtrlForm() override;

    /** False for no bitmap. Otherwise the restore copy is taken, the painter made for the
     *  bitmap, the controls' values previewed, and the dialog shown modally at the shared
     *  position; True when it closed with OK. */
    bool Execute(TBitmap32* Bitmap);

    /** The change handler every control shares (sender tags 1, 2 the sliders, 21, 22 the
     *  number edits, 0 the others). */
    void cEditInt1Change(int senderTag) { ChangeHandler(senderTag); }
    /** Puts the picture back, sets every control to its reset value and previews them all:
     *  the first style, black to white, black border of width 0, rotation and shift 0. */
    void ResetButtonClick();

    /** The painter of the running execute; none between uses. */
    TGradient32* Gradient() const { return FGradient.get(); }

    /** The selected list entry; -1 while none is. */
    int SelectedStyleIndex() const;
    /** The swatches' colours (the start, end and border colour, alpha included). */
    TColor32 StartColor32() const;
    TColor32 EndColor32() const;
    TColor32 BorderColor32() const;

    QListWidget* CxStyle = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    TG32ColorPickerPanelControl* StartSwatch = nullptr;
    TG32ColorPickerPanelControl* EndSwatch = nullptr;
    TG32ColorPickerPanelControl* BorderSwatch = nullptr;
    QCheckBox* cxReverse = nullptr;
    QCheckBox* cxUseSysColors = nullptr;
    QSpinBox* cxBorderWidth = nullptr;
    QPushButton* ResetButton = nullptr;

protected:
    /** The controls' values into the painter (each changed value rebuilds on its own), then
     *  Paint: the colours without their alpha, border colour and width, Reverse, system
     *  colours, rotation, shift, and the style of the selected entry (gsCustom while none is). */
    void ApplyOperation(TBitmap32& target) override;
    /** The shared position stored, the picture kept (OK) or restored, the painter freed. */
    void FormClose(int modalResult) override;

private:
    TG32ColorPickerPanelControl* AddSwatch(QFrame*& panel, const char* panelName, const char* swatchName);

    std::unique_ptr<TGradient32> FGradient;
};

#pragma once
// The one pop-up ARGB picker of the program: a borderless window beside the swatch that opened
// it, with the hue ring and red, green, blue and alpha rows (slider and number box each).
// Every change is handed to the swatch at once; the pop-up hides when it loses the focus, on
// Escape and on its close button, and keeps its values for the next showing.

#include "imaging/colour/xHSL_ColorChannelRows.h"
#include "imaging/colour/xHSL_RingPickerControls.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QSlider;
class QSpinBox;
class QToolButton;
class TG32ColorPickerPanelControl;

class TFormG32ColorPicker : public QWidget {
public:
    /** The shared pop-up, made on first use and kept until the application ends. */
    static TFormG32ColorPicker& Shared();
    /** Whether the shared pop-up has been made. */
    static bool Exists();

    TFormG32ColorPicker();
    ~TFormG32ColorPicker() override;

    /** The swatch click: background = DialogColor, bound to the swatch, placed beside it,
     *  showing its colour, shown. */
    void ShowFor(TG32ColorPickerPanelControl& swatch);
    /** Beside the swatch: one pixel to its right, or to its left when the right edge would
     *  pass the screen's. */
    void PlaceNextTo(const QWidget& swatch);
    void SetColor(TColor32 c);
    /** The four rows show SelectedColor's channels. */
    void UpdateControls();

    TColor32 SelectedColor() const { return FSelectedColor; }
    TnvHSLRingPickerControl& RingPicker() { return *FRingPicker; }
    QSlider& Slider(int row) { return *FRows.Sliders[size_t(row)]; }
    QSpinBox& NumberBox(int row) { return *FRows.Numbers[size_t(row)]; }
    QToolButton& CloseButton() { return *FCloseButton; }
    /** The swatch the pop-up works for (null when it went away). */
    TG32ColorPickerPanelControl* Swatch() const { return FSwatch; }

    /** The pop-up's change: the swatch's change step. */
    std::function<void()> OnColorChange;

    // The form's own handlers.
    void FormDeactivate();
    void FormShow();
    void ToolButtonCloseClick();
    void RingPickerChange();
    /** Tags 1-4: the sliders, 21-24: the number boxes (red, green, blue, alpha). */
    void cColorRedChange(int tag);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void RaiseColorChange();

    TnvHSLRingPickerControl* FRingPicker = nullptr;
    TColorChannelRows FRows;
    QToolButton* FCloseButton = nullptr;
    QPointer<TG32ColorPickerPanelControl> FSwatch;
    TColor32 FSelectedColor = 0xFFFFFFFFu;
    bool FUpdating = false;
};

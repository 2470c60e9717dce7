#pragma once
// A frame that picks a 32-bit colour: the hue ring with its saturation/luminance square
// filling the upper panel, and the red, green, blue and alpha rows (slider and number box
// each) in the lower one. Moving any of them changes SelectedColor and raises OnColorChange;
// setting SelectedColor in code shows it everywhere and raises nothing.

#include "imaging/colour/xHSL_ColorChannelRows.h"
#include "platform/gfx/Color32.h"

#include <QFrame>
#include <functional>

class QSlider;
class QSpinBox;
class TnvHSLRingPickerControl;

class TRingPickerFrame : public QFrame {
public:
    explicit TRingPickerFrame(QWidget* parent = nullptr);
    ~TRingPickerFrame() override;

    TColor32 SelectedColor() const { return FSelectedColor; }
    /** Shows value in the picker and the rows; raises no OnColorChange. */
    void SetSelectedColor(TColor32 value);
    /** The rows show SelectedColor's channels. */
    void UpdateControls();

    /** Raised after the user changed the colour in the picker or a row. */
    std::function<void()> OnColorChange;

    TnvHSLRingPickerControl& Picker() { return *FPicker; }
    QWidget& PanelClient() { return *FPanelClient; }
    /** The rows: 0 red, 1 green, 2 blue, 3 alpha (csColorRed ... and cColorRed ...). */
    QSlider& Slider(int row) { return *FRows.Sliders[size_t(row)]; }
    QSpinBox& NumberBox(int row) { return *FRows.Numbers[size_t(row)]; }

    // The frame's own handlers.
    void PickerChange();
    /** Tags 1-4: the sliders, 21-24: the number boxes. */
    void cColorRedChange(int tag);

private:
    void RaiseColorChange();

    QWidget* FPanelClient = nullptr;
    TnvHSLRingPickerControl* FPicker = nullptr;
    TColorChannelRows FRows;
    // Matches the rows, which start at 255.
    TColor32 FSelectedColor = 0xFFFFFFFFu;
    bool FUpdating = false;
};

#pragma once
// The ARGB swatch: a 32-bit colour over a checkerboard, framed. TG32ColorPickerPanel is the
// model; TG32ColorPickerPanelControl is the widget the forms place. A left click on an enabled
// swatch opens the one shared pop-up picker (XGR32_G32ColorPickerForm.h) beside it; every
// change made there is passed back at once and raises the swatch's OnChange. Setting
// SelectedColor in code raises none.
//
//     auto* swatch = new TG32ColorPickerPanelControl(parent);
//     swatch->Swatch().SetSelectedColor(0x80FF0000);
//     swatch->Swatch().OnChange = [swatch] { use(swatch->Swatch().SelectedColor()); };

#include "platform/widgets/ImageControl.h"
#include "platform/widgets/ImageView.h"

#include <functional>

class TG32ColorPickerPanel : public TCustomImage32 {
public:
    /** 21 x 21, SelectedColor $FFFF0000, OutLineColor $FF000000, DialogColor clBtnFace. */
    TG32ColorPickerPanel();

    TColor32 SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor32 color);
    TColor32 OutLineColor() const { return FOutLineColor; }
    void SetOutLineColor(TColor32 color);
    /** The pop-up's background while this swatch uses it (a toolkit colour). */
    TColor DialogColor() const { return FDialogColor; }
    void SetDialogColor(TColor color) { FDialogColor = color; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);

    /** The frame's colour: OutLineColor, or white on black and black otherwise when it would
     *  not show against SelectedColor. */
    TColor32 FrameColor() const;
    /** The pop-up's change: take its colour and raise OnChange. */
    void ColorChangedInPicker(TColor32 color);

    std::function<void()> OnChange;

protected:
    void Resized() override;

private:
    void Redraw();

    TColor32 FSelectedColor = 0xFFFF0000u;
    TColor32 FOutLineColor = 0xFF000000u;
    TColor FDialogColor = clBtnFace;
    bool FEnabled = true;
};

class TG32ColorPickerPanelControl : public TImage32Control {
public:
    explicit TG32ColorPickerPanelControl(QWidget* parent = nullptr);
    TG32ColorPickerPanel& Swatch() { return static_cast<TG32ColorPickerPanel&>(Image()); }
    /** What a left click does: opens the shared pop-up beside the swatch (nothing when
     *  disabled). */
    void OpenPicker();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
};

/*
 * Implements the ARGB swatch model and its widget. TG32ColorPickerPanel redraws its bitmap as a
 * solid colour with a one-pixel frame, blended over a checkerboard stage so the alpha shows.
 * Setting the colour redraws without raising OnChange, while ColorChangedInPicker, called by the
 * shared pop-up, does both. TG32ColorPickerPanelControl opens that pop-up on a left click and
 * mirrors its enabled state into the model.
 */
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"

#include "imaging/colour/XGR32_G32ColorPickerForm.h"
#include "imaging/files/XGR32_Procedures.h"

#include <QMouseEvent>

namespace {
// Cells of 2^2 = 4 pixels.
constexpr int SwatchCheckerShift = 2;
} // namespace

TG32ColorPickerPanel::TG32ColorPickerPanel()
{
    // Blend mode lets the colour's alpha show the checkerboard beneath.
    Bitmap().SetDrawMode(TDrawMode::dmBlend);
    EnableCustomBackgroundStage(this);
    OnPaintStage = [this](TCustomImage32&, TBitmap32& buffer, int stageNum) {
        PaintCheckerboardStage(this, buffer, stageNum, SwatchCheckerShift);
    };
    SetSize(21, 21);
}

void TG32ColorPickerPanel::SetSelectedColor(TColor32 color)
{
    FSelectedColor = color;
    Redraw();
}

void TG32ColorPickerPanel::SetOutLineColor(TColor32 color)
{
    FOutLineColor = color;
    Redraw();
}

void TG32ColorPickerPanel::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    Changed();
}

TColor32 TG32ColorPickerPanel::FrameColor() const
{
    // An outline of 0xFF000000 over a selected 0xFFFF0000 keeps the outline. When the two are
    // equal, the frame turns black, or white if the colour is clBlack32, so it stays visible.
    if (FOutLineColor != FSelectedColor)
        return FOutLineColor;
    return FSelectedColor == clBlack32 ? clWhite32 : clBlack32;
}

void TG32ColorPickerPanel::ColorChangedInPicker(TColor32 color)
{
    SetSelectedColor(color);
    if (OnChange)
        OnChange();
}

void TG32ColorPickerPanel::Resized()
{
    // Rebuilds only when the size has really changed.
    if (Bitmap().Width() != Width() || Bitmap().Height() != Height())
        Redraw();
}

void TG32ColorPickerPanel::Redraw()
{
    TBitmap32& b = Bitmap();
    // BeginUpdate and EndUpdate wrap the resize, fill and frame, and Changed is then called once
    // for the whole redraw.
    b.BeginUpdate();
    b.SetSize(Width(), Height());
    b.Clear(FSelectedColor);
    b.FrameRect(0, 0, b.Width(), b.Height(), FrameColor());
    b.EndUpdate();
    b.Changed();
}

TG32ColorPickerPanelControl::TG32ColorPickerPanelControl(QWidget* parent)
    : TImage32Control(std::make_unique<TG32ColorPickerPanel>(), parent)
{
}

void TG32ColorPickerPanelControl::OpenPicker()
{
    // Both the widget and the model must be enabled.
    if (!isEnabled() || !Swatch().Enabled())
        return;
    TFormG32ColorPicker& form = TFormG32ColorPicker::Shared();
    form.ShowFor(*this);
}

void TG32ColorPickerPanelControl::mousePressEvent(QMouseEvent* event)
{
    // The click is the swatch's whole mouse handling: nothing else runs for it.
    if (event->button() == Qt::LeftButton)
        OpenPicker();
}

void TG32ColorPickerPanelControl::changeEvent(QEvent* event)
{
    TImage32Control::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Swatch().SetEnabled(isEnabled());
}

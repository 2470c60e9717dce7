/*
 * Implements the checkerboard colour panel. Each setter that changes a value rebuilds the bitmap,
 * and a resize first brings the bitmap to the control's size and then rebuilds it. The background
 * stage paints the checkerboard in cells set by FillCubeSize, and the bitmap is blended over it.
 */
#include "imaging/colour/XGR32_Panel32.h"

#include "imaging/files/XGR32_Procedures.h"
#include "platform/core/ChangeField.h"

TGR32Panel::TGR32Panel()
{
    Bitmap().SetDrawMode(TDrawMode::dmBlend);
    EnableCustomBackgroundStage(this);
    OnPaintStage = [this](TCustomImage32&, TBitmap32& buffer, int stageNum) { PaintPanelCheckerStage(buffer, stageNum); };
    SetSize(100, 100);
}

void TGR32Panel::SetFillColor(TColor32 color)
{
    if (ChangeField(FFillColor, color))
        RebuildPanelBitmap();
}

void TGR32Panel::SetFillCubeSize(int size)
{
    // Sizes below 1 or above 10, and repeats of the current size, are ignored with no rebuild.
    if (size < 1 || size > 10 || size == FFillCubeSize)
        return;
    FFillCubeSize = size;
    RebuildPanelBitmap();
}

void TGR32Panel::SetLineEnable(bool enable)
{
    if (ChangeField(FLineEnable, enable))
        RebuildPanelBitmap();
}

void TGR32Panel::SetLineColor(TColor32 color)
{
    if (ChangeField(FLineColor, color))
        RebuildPanelBitmap();
}

void TGR32Panel::Resized() { SyncPanelBitmap(); }

void TGR32Panel::SyncPanelBitmap()
{
    if (Bitmap().Width() == Width() && Bitmap().Height() == Height())
        return;
    Bitmap().SetSize(Width(), Height());
    RebuildPanelBitmap();
}

void TGR32Panel::RebuildPanelBitmap()
{
    TBitmap32& b = Bitmap();
    b.BeginUpdate();
    b.Clear(FFillColor);
    if (FLineEnable) {
        const int w = b.Width(), h = b.Height();
        // For a 100 x 100 bitmap the frame covers 0..98, and the grey lines cover column 99 and
        // row 99 from 1 to 99.
        b.FrameRect(0, 0, w - 1, h - 1, FLineColor);
        // Both lines include their end points; the ones past the bitmap fall away.
        b.LineS(w - 1, 1, w - 1, h, clGray32);
        b.LineS(1, h - 1, w - 1, h - 1, clGray32);
    }
    b.EndUpdate();
    b.Changed();
}

void TGR32Panel::PaintPanelCheckerStage(TBitmap32& buffer, int stageNum)
{
    PaintCheckerboardStage(this, buffer, stageNum, FFillCubeSize);
}

TGR32PanelControl::TGR32PanelControl(QWidget* parent) : TImage32Control(std::make_unique<TGR32Panel>(), parent) {}

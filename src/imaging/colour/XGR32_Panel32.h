#pragma once
// TGR32Panel: an image view that shows a 32-bit colour over a checkerboard, so transparency is
// visible. Its bitmap (the colour with a frame and a grey shadow edge) always has the control's
// size and is drawn blended over the checkerboard background stage. Show it with a
// TImage32Control (platform/widgets/ImageControl.h); TGR32PanelControl makes both.
//
// The saturation/brightness square of the colour pickers descends from it and replaces the
// bitmap's content (RebuildPanelBitmap) with its own picture.

#include "platform/widgets/ImageControl.h"
#include "platform/widgets/ImageView.h"

class TGR32Panel : public TCustomImage32 {
public:
    TGR32Panel();

    /** $7FFFFFFF for a new panel. */
    TColor32 FillColor() const { return FFillColor; }
    void SetFillColor(TColor32 color);
    /** Checkerboard cells are 2^FillCubeSize pixels; only 1..10 is taken (3 for a new panel). */
    int FillCubeSize() const { return FFillCubeSize; }
    void SetFillCubeSize(int size);
    bool LineEnable() const { return FLineEnable; }
    void SetLineEnable(bool enable);
    /** $FFFF0000 for a new panel. */
    TColor32 LineColor() const { return FLineColor; }
    void SetLineColor(TColor32 color);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }

    /** When the bitmap's size differs from the control's, it takes the control's size and is
     *  rebuilt. */
    void SyncPanelBitmap();
    /** The bitmap cleared to FillColor, with LineEnable a LineColor frame over columns and rows
     *  0 .. size - 2 and a $FF7F7F7F shadow along the last column and row. */
    virtual void RebuildPanelBitmap();

protected:
    void Resized() override;
    /** The background stage: the checkerboard in cells of 2^FillCubeSize pixels. */
    virtual void PaintPanelCheckerStage(TBitmap32& buffer, int stageNum);

private:
    TColor32 FFillColor = 0x7FFFFFFFu;
    int FFillCubeSize = 3;
    bool FLineEnable = true;
    TColor32 FLineColor = 0xFFFF0000u;
    bool FEnabled = true;
};

/** The widget of a TGR32Panel. */
class TGR32PanelControl : public TImage32Control {
public:
    explicit TGR32PanelControl(QWidget* parent = nullptr);
    TGR32Panel& Panel() { return static_cast<TGR32Panel&>(Image()); }
};

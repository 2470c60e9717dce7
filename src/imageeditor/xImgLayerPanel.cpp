/*
 * Binds the layer panel to a selection frame and its child layer through reference-counted handles
 * and a listening layer, and carries each edit to the frame or to the bitmap. BindSelectionFrame
 * hooks the frame's change event, registers the watcher on the frame and the child, and sets the
 * kind; Unhook and ChildOrFrameFreed undo that. Every edit first asks BoundFrame, which answers
 * only while the frame's child is still the bound layer. An edit raises OnLayerEdited only when a
 * value actually changed, and OnRefresh follows binding, frees, resizes and the frame's own
 * changes.
 */
#include "imageeditor/xImgLayerPanel.h"

#include "imaging/files/XGR32_Procedures.h"
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"

#include <algorithm>

// In tag order 0..8: the centre first, then the eight border points clockwise from the top-left
// corner.
const char* const PivotMenuCaptions[9] = {
    "Move Pivot to Center",      "Move Pivot to TopLeft",  "Move Pivot to TopMid",
    "Move Pivot to TopRight",    "Move Pivot to MidRight", "Move Pivot to BottomRight",
    "Move Pivot to BottomMid",   "Move Pivot to BottomLeft", "Move Pivot to MidLeft",
};

/** Told by the free notification of the layers when the frame or its child goes. It belongs to
 *  no collection and paints nothing: it only listens. */
class TLayerPanel::TFreeWatcher : public TCustomLayer {
public:
    // A null collection keeps the watcher out of every layer list; the panel owns it alone through
    // FWatcher.
    explicit TFreeWatcher(TLayerPanel& panel) : TCustomLayer(nullptr), FPanel(panel) {}

protected:
    // Each frame or child that BindSelectionFrame registered arrives here as it is freed.
    void Notification(TCustomLayer* freed) override { FPanel.ChildOrFrameFreed(freed); }

private:
    TLayerPanel& FPanel;
};

TLayerPanel::TLayerPanel() : FWatcher(std::make_unique<TFreeWatcher>(*this)) {}

TLayerPanel::~TLayerPanel()
{
    // Unhook clears the frame's OnChange, whose handler captures this panel, so a surviving frame
    // cannot call into a destroyed panel.
    Unhook();
    // The watcher's destruction ends its free notifications.
    FWatcher.reset();
}

void TLayerPanel::Unhook()
{
    if (TExtRubberBandLayer* frame = FFrame.get()) {
        frame->OnChange = nullptr;
        frame->RemoveNotification(FWatcher.get());
    }
    if (TTransformationLayer* child = FChild.get())
        child->RemoveNotification(FWatcher.get());
    FFrame.reset();
    FChild.reset();
}

void TLayerPanel::BindSelectionFrame(TExtRubberBandLayer* Frame)
{
    // Another frame, or none, drops every hook of the old one. Rebinding the same frame drops only
    // the old child's hook, since the frame may hold a different child by now.
    if (Frame != FFrame.get())
        Unhook();
    else if (TTransformationLayer* child = FChild.get())
        child->RemoveNotification(FWatcher.get());
    FFrame = Frame;
    FChild.reset();
    FLayerKind = lkNothing;
    if (Frame) {
        Frame->OnChange = [this](TTransformationLayer*) { RefreshValues(); };
        Frame->AddNotification(FWatcher.get());
        if (TTransformationLayer* child = Frame->ChildLayer()) {
            FChild = child;
            child->AddNotification(FWatcher.get());
            // A bitmap layer is also a TPropertyLayer (SetName hands it on as one), so it is
            // tested first; otherwise it would be taken as lkNamed.
            FLayerKind = dynamic_cast<TExtBitmapLayer*>(child)  ? lkBitmap
                         : dynamic_cast<TPropertyLayer*>(child) ? lkNamed
                                                                : lkTransformation;
        }
    }
    RefreshValues();
}

// Whichever of the two goes, the child is forgotten. When only the frame goes, the still-living
// child loses its watcher; the freed layer itself gets no RemoveNotification.
void TLayerPanel::ChildOrFrameFreed(TCustomLayer* freed)
{
    // Called while the layer is still whole but going: forget it, show nothing.
    if (TTransformationLayer* child = FChild.get(); child && child != freed)
        child->RemoveNotification(FWatcher.get());
    FLayerKind = lkNothing;
    FChild.reset();
    RefreshValues();
}

TExtRubberBandLayer* TLayerPanel::SelectionFrame() const { return FFrame.get(); }

TTransformationLayer* TLayerPanel::BoundLayer() const { return FLayerKind == lkNothing ? nullptr : FChild.get(); }

TExtBitmapLayer* TLayerPanel::BitmapLayer() const
{
    return FLayerKind == lkBitmap ? static_cast<TExtBitmapLayer*>(FChild.get()) : nullptr;
}

// A frame given another child since binding no longer counts as bound until BindSelectionFrame
// runs again.
TExtRubberBandLayer* TLayerPanel::BoundFrame() const
{
    TExtRubberBandLayer* frame = FFrame.get();
    return frame && BoundLayer() && frame->ChildLayer() == BoundLayer() ? frame : nullptr;
}

// Without a bound frame the defaults come back, all-zero transform included; a transformation or
// named layer fills only Transform.
TLayerPanelValues TLayerPanel::Values() const
{
    TLayerPanelValues values;
    TExtRubberBandLayer* frame = BoundFrame();
    if (!frame)
        return values;
    values.Transform = frame->TransformValues();
    if (TExtBitmapLayer* layer = BitmapLayer()) {
        const TBitmap32& bitmap = layer->Bitmap();
        values.Opacity = bitmap.MasterAlpha();
        values.Interpolate = bitmap.StretchFilter() == TStretchFilter::sfLinear;
        values.Cropped = layer->Cropped();
        values.Visible = layer->Visible();
        values.Width = bitmap.Width();
        values.Height = bitmap.Height();
        values.Name = layer->Name();
    }
    return values;
}

void TLayerPanel::RefreshValues()
{
    if (OnRefresh)
        OnRefresh();
}

void TLayerPanel::Edited()
{
    if (OnLayerEdited)
        OnLayerEdited();
}

// The values are compared before and after, so setting a value the frame already has still goes
// through TransformChanged but raises no OnLayerEdited.
void TLayerPanel::EditTransform(const std::function<void(TExtRubberBandLayer& frame)>& edit)
{
    if (TExtRubberBandLayer* frame = BoundFrame()) {
        const TLayerTransformValues before = frame->TransformValues();
        edit(*frame);
        frame->TransformChanged();
        if (frame->TransformValues() != before)
            Edited();
    }
}

void TLayerPanel::SetAngle(TFloat A)
{
    EditTransform([&](TExtRubberBandLayer& frame) { frame.SetAngle(A); });
}

void TLayerPanel::SetPosition(TFloat X, TFloat Y)
{
    EditTransform([&](TExtRubberBandLayer& frame) { frame.SetPosition(X, Y); });
}

void TLayerPanel::SetScaling(TFloat X, TFloat Y)
{
    EditTransform([&](TExtRubberBandLayer& frame) { frame.SetScaling(X, Y); });
}

void TLayerPanel::SetSkew(TFloat X, TFloat Y)
{
    EditTransform([&](TExtRubberBandLayer& frame) { frame.SetSkew(X, Y); });
}

void TLayerPanel::SetPivot(TFloat X, TFloat Y)
{
    EditTransform([&](TExtRubberBandLayer& frame) { frame.SetPivot(X, Y); });
}

void TLayerPanel::SetOpacity(int Opacity)
{
    // Opacity is clamped: 300 becomes 255 and -5 becomes 0. An unchanged alpha returns before
    // Changed, so nothing repaints and nothing counts as edited.
    if (TExtBitmapLayer* layer = BoundFrame() ? BitmapLayer() : nullptr) {
        const uint8_t alpha = uint8_t(std::clamp(Opacity, 0, 255));
        if (alpha == layer->Bitmap().MasterAlpha())
            return;
        layer->Bitmap().SetMasterAlpha(alpha);
        layer->Bitmap().Changed();
        Edited();
    }
}

void TLayerPanel::SetVisible(bool Visible)
{
    if (TExtBitmapLayer* layer = BoundFrame() ? BitmapLayer() : nullptr; layer && layer->Visible() != Visible) {
        layer->SetVisible(Visible);
        Edited();
    }
}

void TLayerPanel::SetInterpolate(bool Interpolate)
{
    if (TExtBitmapLayer* layer = BoundFrame() ? BitmapLayer() : nullptr) {
        const TStretchFilter filter = Interpolate ? TStretchFilter::sfLinear : TStretchFilter::sfNearest;
        if (filter == layer->Bitmap().StretchFilter())
            return;
        layer->Bitmap().SetStretchFilter(filter);
        layer->Bitmap().Changed();
        Edited();
    }
}

void TLayerPanel::SetCropped(bool Cropped)
{
    if (TExtBitmapLayer* layer = BoundFrame() ? BitmapLayer() : nullptr; layer && layer->Cropped() != Cropped) {
        layer->SetCropped(Cropped);
        Edited();
    }
}

void TLayerPanel::ResizeLayer(int Width, int Height)
{
    TExtBitmapLayer* layer = BoundFrame() ? BitmapLayer() : nullptr;
    if (!layer)
        return;
    // A side below 1 is none a user gives; a layer without width or height keeps that side.
    const TBitmap32& bitmap = layer->Bitmap();
    // A side counts as given when it is at least 1 or equals the bitmap's current side. For a 0x40
    // bitmap, (0, 80) resizes it to 0x80, while (5, 0) is refused.
    const auto given = [](int side, int now) { return side >= 1 || side == now; };
    if (!given(Width, bitmap.Width()) || !given(Height, bitmap.Height()) ||
        (Width == bitmap.Width() && Height == bitmap.Height()))
        return;
    ResizeBitmap32(&layer->Bitmap(), Width, Height, 0);
    LayerResized();
}

void TLayerPanel::LayerResized()
{
    TExtRubberBandLayer* frame = BoundFrame();
    TExtBitmapLayer* layer = frame ? BitmapLayer() : nullptr;
    if (!layer)
        return;
    // Setting the same child again makes the frame measure the new size; the refresh then shows
    // the new Width and Height.
    frame->SetChildLayer(layer);
    RefreshValues();
    Edited();
}

QString TLayerPanel::SetName(const QString& Text)
{
    TExtBitmapLayer* layer = BoundFrame() ? BitmapLayer() : nullptr;
    if (!layer)
        return Text;
    if (Text.isEmpty())
        return layer->Name();
    if (Text == layer->Name())
        return Text;
    layer->SetLayerName(Text);
    if (OnLayerNameChanged)
        OnLayerNameChanged(layer, Text);
    Edited();
    return Text;
}

void TLayerPanel::MovePivotTo(int Anchor)
{
    TExtRubberBandLayer* frame = BoundFrame();
    // Only a bitmap layer takes a pivot anchor, and only 0..8, the indices of PivotMenuCaptions.
    if (!frame || !BitmapLayer() || Anchor < 0 || Anchor > 8)
        return;
    const TLayerTransformValues before = frame->TransformValues();
    frame->SetPivotAnchor(Anchor);
    // The layer takes the pivot now, so that it never stands apart from the frame's outline
    // until the next edit.
    frame->TransformChanged();
    // Binding again re-reads the frame's child and kind and raises OnRefresh, so the controls show
    // the moved pivot.
    BindSelectionFrame(frame);
    if (frame->TransformValues() != before)
        Edited();
}

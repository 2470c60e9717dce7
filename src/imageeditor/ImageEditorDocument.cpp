/*
 * Holds the image editor's state apart from its window: the view's background, its bitmap layers
 * between a grid layer kept at the bottom and a selection frame kept on top, the selected layer,
 * the layer-list rows, the per-action enabled flags, the zoom and the four status panels. Control
 * enters through ExecuteFor, which asks about open work, resets the editor and then opens either
 * on a handed-in bitmap or standalone, and through the mouse and list events the window forwards.
 * SelectLayer is the hub that moves the frame, the paint tools and the list together, and
 * FSyncingLayerList stops the list's own selection event from re-entering it. Most steps end in
 * RefreshMenus, UpdateStatusBar and the On... callbacks so the window can redraw. Layer counts
 * subtract 2 throughout because the grid and the frame share the collection with the bitmap
 * layers.
 */
#include "imageeditor/ImageEditorDocument.h"

#include "imaging/files/XGR32_Procedures.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Rounding.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {

const QString kUntitled = QStringLiteral("Untilted");
const QString kInternalImageMode = QStringLiteral(" [Mode: Edit Internal Image, Close to Update...]");
// Clear colour of every new bitmap layer, and the colour the result is cleared to before Apply
// paints into it.
constexpr TColor32 kTransparentWhite = 0x00FFFFFFu;

} // namespace

QString ZoomText(float Scale)
{
    // nearbyint follows the current rounding mode, so under the default mode halves go to even; a
    // scale of 1.21f gives 121 and so "Zoom 121%".
    const double percent = std::nearbyint(double(Scale) * 100.0);
    return QStringLiteral("Zoom %1%").arg(qint64(percent));
}

bool SamePicture(const TBitmap32& A, const TBitmap32& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return false;
    // Pixel count as size_t so large sizes do not overflow int. Zero-sized pictures compare equal
    // without reading Bits() at all.
    const size_t n = size_t(A.Width()) * size_t(A.Height());
    return n == 0 || std::equal(A.Bits(), A.Bits() + n, B.Bits());
}

float ZoomedIn(float Scale)
{
    // A 10% step, so 1.0 goes to 1.1 and then to 1.21; the cap keeps repeated zooming at 100.
    const float s = Scale * 1.1f;
    return s > 100.0f ? 100.0f : s;
}

float ZoomedOut(float Scale)
{
    // Inverse of ZoomedIn: 1.1 goes back to about 1.0, and the result never drops below 0.01.
    const float s = Scale / 1.1f;
    return s < 0.01f ? 0.01f : s;
}

TImageEditorDocument::TImageEditorDocument(TImgView32& View, TImageEditorHost& Host, TImgDataModule& Settings)
    : FileName(kUntitled), FView(View), FHost(Host), FSettings(Settings), FNewBackground(TDrawingProperties::Of(View.Bitmap()))
{
    // Installs the checkerboard stage as paint stage 0, which the next three lines configure.
    EnableCustomBackgroundStage(&FView);
    // The checkerboard under the image follows from the view's mapping alone and keeps to the
    // paint clip; areas of the buffer may paint it at once.
    FView.PaintStages().Items(0).ViewOnly = true;
    FView.PaintStages().Items(0).KeepsToClip = true;
    FView.PaintStages().Items(0).PaintsConcurrently = true;
    // The view's bitmap is the background; it starts at the stored size with blended drawing.
    FView.Bitmap().SetSize(FSettings.Width, FSettings.Height);
    FView.Bitmap().SetDrawMode(TDrawMode::dmBlend);
    // Captured again after the blend mode is set, so every later background is drawn blended
    // rather than as the view bitmap first came.
    FNewBackground = TDrawingProperties::Of(FView.Bitmap());
    BackgroundColorGlobal = FSettings.BackgroundColor;
    FStatus[2] = QStringLiteral("Zoom 100%");
    FCaption = FHost.GetEditorCaption();
    // Every action starts enabled until RefreshMenus computes the real states.
    FEnabled.fill(true);
    FOpenImageDialog.DefaultExt = QStringLiteral("NVIx");
    FOpenImageDialog.Filter = QStringLiteral("Norvale Image File (*.NVIx)|*.NVIx");
    FOpenImageDialog.Title = QStringLiteral("Load Norvale Image File");
    FSaveImageDialog.DefaultExt = QStringLiteral("NVIx");
    FSaveImageDialog.Filter = FOpenImageDialog.Filter;
    FSaveImageDialog.Title = QStringLiteral("Save Norvale Image File");
    FSaveImageDialog.OverwritePrompt = true;
}

TImageEditorDocument::~TImageEditorDocument()
{
    // The frame and the panel must not reach layers of a view that is going away.
    if (FSelectionFrame)
        FSelectionFrame->SetChildLayer(nullptr);
    FSelectedLayer.reset();
    FSelectionFrame.reset();
}

std::vector<TExtBitmapLayer*> TImageEditorDocument::BitmapLayers() const
{
    // Walks indices upward, so the result runs bottom to top; the grid and frame layers fail the
    // cast and are left out.
    std::vector<TExtBitmapLayer*> layers;
    const TLayerCollection& collection = FView.Layers();
    for (int i = 0; i < collection.Count(); ++i)
        if (auto* layer = dynamic_cast<TExtBitmapLayer*>(collection.Items(i)))
            layers.push_back(layer);
    return layers;
}

// --- opening and closing ----------------------------------------------------------------

int TImageEditorDocument::ExecuteFor(TBitmap32* Bitmap)
{
    // Opening again, with a bitmap or without, resets the background: the work that is open
    // is asked about first.
    if (!AskBeforeWorkGoes())
        return mrCancel;
    // The background is cleared to the settings' size and colour before either mode opens;
    // OpenForBitmap then copies the handed-in picture over it.
    ResetEditor();
    if (Bitmap) {
        // A handed-in picture is edited alone: layers left from the work before would be
        // painted into it by Apply.
        if (!BitmapLayers().empty())
            DeleteAllLayers(true);
        // Answers the modal result when the window had to be shown, else 0.
        return OpenForBitmap(Bitmap);
    }
    OpenStandalone();
    return 0;
}

bool TImageEditorDocument::AskBeforeWorkGoes()
{
    // Only an open editor holds work: a hidden one was cleared when it closed.
    if (!FHost.WindowVisible() || FCloseAsked)
        return true;
    // Once its owner freed the handed-in bitmap, the work can only be kept in a file.
    return FTarget ? AskApplyChanges() : AskSaveChanges();
}

bool TImageEditorDocument::AskApplyChanges()
{
    if (!HasUnappliedWork())
        return true;
    // Apply's success decides the answer, so a failed apply keeps the editor open.
    return AskAboutWork(QStringLiteral("\"Image\" has Changed \rApply changes before closing?"),
                        [this] { return ActionApply(); });
}

bool TImageEditorDocument::AskSaveChanges()
{
    if (!FModified)
        return true;
    return AskAboutWork(QStringLiteral("\"Image\" has Changed \rSave to file before next action?"),
                        [this] { return ActionImageSaveToFile(); });
}

bool TImageEditorDocument::AskAboutWork(const QString& Message, const std::function<bool()>& Keep)
{
    // Any answer other than Yes or No, including a closed dialog, counts as Cancel.
    switch (MessageDlg(Message, TMsgDlgType::mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        return Keep();
    case mrNo:
        return true;
    default:
        return false;
    }
}

bool TImageEditorDocument::CloseQuery() { return AskBeforeWorkGoes(); }

void TImageEditorDocument::LayerEdited() { FModified = true; }

void TImageEditorDocument::ResetEditor()
{
    // The background is sized first, so the paint tools are handed a bitmap that already has its
    // final size.
    ResetBackground();
    FHost.SetToolBitmap(&Background());
    RefreshMenus();
    UpdateStatusBar();
    // Tool 0 runs before the frame exists on a first reset; SetTool skips the frame in that case.
    SetTool(0);
    CreateSelectionLayers();
    // Re-selects whatever is selected (possibly nothing) so the frame, the tools and the list pick
    // it up again.
    SelectLayer(SelectedLayer());
    ApplyEditorSettings();
    BuildEffectsMenu();
    BuildMatrixEffectsMenu();
    // Cleared last: a freshly reset editor never counts as modified.
    FModified = false;
}

void TImageEditorDocument::ResetBackground()
{
    Background().SetSize(FSettings.Width, FSettings.Height);
    BackgroundColorGlobal = FSettings.BackgroundColor;
    // The draw properties are restored before the clear so the new background is painted with
    // them.
    DrawAsNewBackground();
    Background().Clear(BackgroundColorGlobal);
}

void TImageEditorDocument::DrawAsNewBackground()
{
    // A multi-layer file's background keeps the draw modes stored with it while it is shown;
    // a picture in its place (a translucent one above all) would otherwise show opaque, black
    // where it is clear, while Apply and Export give it right.
    TDrawingProperties drawing = FNewBackground;
    drawing.StretchFilter = FInterpolated ? TStretchFilter::sfLinear : TStretchFilter::sfNearest;
    drawing.PutInto(Background());
}

void TImageEditorDocument::FillBackground() { Background().Clear(BackgroundColorGlobal); }

int TImageEditorDocument::OpenForBitmap(TBitmap32* Bitmap)
{
    if (!Bitmap) {
        OpenStandalone();
        return 0;
    }
    FileName = kUntitled;
    // The watch lets TargetBitmap turn null once the bitmap's owner frees it.
    FTarget = TBitmap32Watch(Bitmap);
    FHost.SetEditedBitmap(Bitmap);
    FSyncingLayerList = false;
    FApplyVisible = true;
    if (OnActionsChanged)
        OnActionsChanged();
    SetCaption(FHost.GetEditorCaption() + kInternalImageMode);
    // An empty handed-in bitmap is given the settings' size and colour, and this changes the
    // caller's bitmap as well.
    if (Bitmap->Width() == 0 || Bitmap->Height() == 0) {
        Bitmap->SetSize(FSettings.Width, FSettings.Height);
        Bitmap->Clear(FSettings.BackgroundColor);
    }
    Background().Assign(*Bitmap);
    DrawAsNewBackground();
    UpdateStatusBar();
    if (!FHost.WindowVisible()) {
        // FModalHandIn stays set while the modal loop inside ShowWindow runs.
        const TFlagScope modal(FModalHandIn);
        // Only a hidden window runs modally; when it is already open the new bitmap is taken over
        // and 0 is answered.
        return FHost.ShowWindow(true);
    }
    return 0;
}

void TImageEditorDocument::OpenStandalone()
{
    FileName = kUntitled;
    FHost.SetEditedBitmap(nullptr);
    FSyncingLayerList = false;
    // Dropping the target hides Apply and makes later questions about the work ask about saving
    // instead.
    FTarget.reset();
    FApplyVisible = false;
    if (OnActionsChanged)
        OnActionsChanged();
    SetCaption(FHost.GetEditorCaption());
    SelectLayer(nullptr);
    if (!FHost.WindowVisible())
        FHost.ShowWindow(false);
}

void TImageEditorDocument::ClearEditor()
{
    SetTool(0);
    DeleteAllLayers(true);
    // The colour in use goes back into the settings so the next opening starts with it.
    FSettings.BackgroundColor = BackgroundColorGlobal;
    FTarget.reset();
    FModified = false;
}

void TImageEditorDocument::SetCaption(const QString& Caption)
{
    FCaption = Caption;
    if (OnCaptionChanged)
        OnCaptionChanged();
}

// --- layers -------------------------------------------------------------------------------

TExtBitmapLayer* TImageEditorDocument::NewBitmapLayer()
{
    TLayerCollection& layers = FView.Layers();
    auto* layer = layers.Add<TExtBitmapLayer>();
    try {
        TBitmap32& bitmap = layer->Bitmap();
        // A new layer covers the background exactly and starts fully transparent, blending over
        // what is below.
        bitmap.SetSize(Background().Width(), Background().Height());
        bitmap.SetDrawMode(TDrawMode::dmBlend);
        bitmap.Clear(kTransparentWhite);
        // Added after the grid and the frame, the first layer sees a count of 3 and is named
        // "Layer1".
        layer->SetLayerName(QStringLiteral("Layer") + QString::number(layers.Count() - 2));
        layer->SetScaled(true);
        layer->SetPivotAnchor(0);
    } catch (...) {
        // A layer whose setup threw is taken out of the view again before the error goes on.
        layers.Remove(layer);
        throw;
    }
    return layer;
}

void TImageEditorDocument::CreateSelectionLayers()
{
    // Runs once: later calls keep the existing frame and grid.
    if (FSelectionFrame)
        return;
    auto* frame = FView.Layers().Add<TExtRubberBandLayer>();
    frame->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    FSelectionFrame = frame;
    ApplySelectionFrameSettings();
    // Kept hidden until a layer is selected.
    frame->SetVisible(false);
    if (!FGridLayer)
        FGridLayer = FHost.CreateGridLayer(FView);
    frame->SetSnapGrid(FGridLayer.get());
    frame->BringToFront();
}

void TImageEditorDocument::EnsureLayerOrder()
{
    TLayerCollection& layers = FView.Layers();
    // Layers appended later land above the frame, so both ends are put right here rather than at
    // each insertion.
    if (FGridLayer && FGridLayer->Index() != 0)
        FGridLayer->SetIndex(0);
    if (FSelectionFrame && FSelectionFrame->Index() != layers.Count() - 1)
        FSelectionFrame->BringToFront();
}

void TImageEditorDocument::SelectLayer(TExtBitmapLayer* Layer)
{
    if (!FSelectionFrame)
        CreateSelectionLayers();
    FSelectedLayer = Layer;
    // Strokes and drags change the selected layer: the view keeps what lies below it composed.
    FView.SetEditedLayer(Layer);
    TExtRubberBandLayer* frame = FSelectionFrame.get();
    EnsureLayerOrder();
    if (Layer) {
        frame->SetSnapGrid(FGridLayer.get());
        frame->SetChildLayer(Layer);
        frame->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
        frame->SetVisible(true);
        FHost.SetToolLayer(Layer);
        // Tools 1 to 8 paint, so the frame ignores the mouse and presses reach the tool on the
        // layer.
        if (FTool >= 1 && FTool <= 8)
            frame->SetMouseEvents(false);
    } else {
        frame->SetChildLayer(nullptr);
        // With nothing selected the frame neither shows nor repaints, and the tools paint on the
        // background.
        frame->SetLayerOptions(LOB_NO_UPDATE);
        frame->SetVisible(false);
        FHost.SetToolBitmap(&Background());
    }
    // While set, the list's own selection event (LayerListSelectItem) returns at once, so telling
    // the list about the row cannot select again.
    FSyncingLayerList = true;
    FSelectedRow = -1;
    for (size_t r = 0; r < FRows.size() && Layer; ++r)
        if (FRows[r].Layer == Layer)
            FSelectedRow = int(r);
    if (OnLayerListSelection)
        OnLayerListSelection();
    // Nothing is selected in the other branch, so the arrange states are left to RefreshMenus
    // below.
    if (Layer)
        mnArrangeClick();
    FSyncingLayerList = false;
    FHost.BindSelectionFrame(frame);
    RefreshMenus();
    UpdateStatusBar();
}

void TImageEditorDocument::RebuildLayerList()
{
    FRows.clear();
    FSelectedRow = -1;
    const TLayerCollection& layers = FView.Layers();
    // Runs from the top index down, so row 0 is the topmost layer; a row's Index is its row
    // number, not the layer's index in the view.
    for (int i = layers.Count() - 1; i >= 0; --i)
        if (auto* layer = dynamic_cast<TExtBitmapLayer*>(layers.Items(i))) {
            if (layer == SelectedLayer())
                FSelectedRow = int(FRows.size());
            FRows.push_back({int(FRows.size()), layer->Name(), layer});
        }
    if (OnLayerListChanged)
        OnLayerListChanged();
    // Selecting the row selects its layer again, which recomputes the enabled states.
    if (FSelectedRow >= 0)
        LayerListSelectItem(FSelectedRow);
}

void TImageEditorDocument::LayerListSelectItem(int Row)
{
    // Rows out of range are ignored, so a list with nothing selected (-1) does nothing.
    if (FSyncingLayerList || Row < 0 || Row >= int(FRows.size()))
        return;
    SelectLayer(FRows[size_t(Row)].Layer);
}

void TImageEditorDocument::LayerNameChanged(TPropertyLayer* Layer, const QString& Name)
{
    // The layer has its new name whichever row shows it.
    FModified = true;
    // Only the selected row is renamed here; rows of other layers show their old names until
    // RebuildLayerList.
    if (FSelectedRow < 0 || FRows[size_t(FSelectedRow)].Layer != Layer)
        return;
    FRows[size_t(FSelectedRow)].Name = Name;
    if (OnLayerListChanged)
        OnLayerListChanged();
}

// --- enabled states ----------------------------------------------------------------------

void TImageEditorDocument::SetEnabled(TImgAction Action, bool On) { FEnabled[size_t(Action)] = On; }

bool TImageEditorDocument::Visible(TImgAction Action) const
{
    // Apply and Apply-and-Close are shown only while a handed-in bitmap is edited.
    if (Action == TImgAction::Apply || Action == TImgAction::ApplyAndClose)
        return FApplyVisible;
    return true;
}

bool TImageEditorDocument::Checked(TImgAction Action) const
{
    return Action == TImgAction::Interpolated && FInterpolated;
}

void TImageEditorDocument::RefreshMenus()
{
    mnArrangeClick();
    mnLayersClick();
}

void TImageEditorDocument::mnArrangeClick()
{
    TExtBitmapLayer* layer = SelectedLayer();
    const bool s = layer != nullptr;
    const int count = FView.Layers().Count();
    // With the grid at 0 and the frame at count-1, bitmap layers occupy 1 to count-2. With count 5
    // the top layer sits at 3, so 3 < 3 turns off raising it, and the bottom one at 1 fails i > 1,
    // which turns off lowering.
    const int i = s ? layer->Index() : -1;
    for (TImgAction a : {TImgAction::DeleteLayer, TImgAction::NewLayerClone, TImgAction::FlattenToSelectedLayer,
                         TImgAction::Undo, TImgAction::ResetTransformations, TImgAction::FitToBackground,
                         TImgAction::CopyLayer, TImgAction::PasteToLayer, TImgAction::LoadToSelectedLayer,
                         TImgAction::SaveSelectedLayer, TImgAction::FillSelectedLayer, TImgAction::ClearLayer})
        SetEnabled(a, s);
    for (TImgAction a : {TImgAction::BringToFront, TImgAction::UpOneLevel, TImgAction::SelectNextLayer})
        SetEnabled(a, s && i < count - 2);
    for (TImgAction a : {TImgAction::SendToBack, TImgAction::DownOneLevel, TImgAction::SelectPreviewLayer})
        SetEnabled(a, s && i > 1);
    SetEnabled(TImgAction::FlipHorizontally, s);
    SetEnabled(TImgAction::FlipVertically, s);
    // Effects follow whether the tools have a bitmap, not whether a layer is selected.
    FEffectsEnabled = EffectBitmap() != nullptr;
    for (const TImgActionInfo& info : ImgActionTable)
        if (ActionAdjustment(info.Action))
            SetEnabled(info.Action, FEffectsEnabled);
    if (OnActionsChanged)
        OnActionsChanged();
}

void TImageEditorDocument::mnLayersClick()
{
    // Without a background, making layers, zooming and flattening are all turned off.
    const bool b = !Background().Empty();
    for (TImgAction a : {TImgAction::NewLayerFromFile, TImgAction::NewLayerWithAlpha, TImgAction::NewLayerFromClipboard,
                         TImgAction::ZoomIn, TImgAction::ZoomOut, TImgAction::ResetZoom, TImgAction::DeleteAllLayers,
                         TImgAction::FlattenToBackground})
        SetEnabled(a, b);
    if (OnActionsChanged)
        OnActionsChanged();
}

// --- tools, mouse, zoom, status ----------------------------------------------------------

void TImageEditorDocument::SetTool(int Tool)
{
    // Values outside 0 to 8 are ignored and the tool stays as it was.
    if (Tool < 0 || Tool > 8)
        return;
    FTool = Tool;
    if (FSelectionFrame)
        FSelectionFrame->SetMouseEvents(Tool == 0 && SelectedLayer());
    FView.SetCursor(Tool == 0 ? crDefault : crCross);
    FHost.SetTool(Tool);
    if (OnToolChanged)
        OnToolChanged(Tool);
}

QPoint TImageEditorDocument::ViewToBitmapPoint(int X, int Y) const
{
    QPoint p = FView.ControlToBitmap(QPoint(X, Y));
    if (TExtBitmapLayer* layer = SelectedLayer()) {
        // Positions are rounded before the transform is undone. A view point mapping to (120, 80)
        // on a layer at (100.4, 50.6) becomes (20, 29).
        int x = p.x() - int(std::nearbyint(layer->PositionX()));
        int y = p.y() - int(std::nearbyint(layer->PositionY()));
        // A collapsed layer maps nothing back: the point stays relative to its position.
        (void)layer->UntransformPoint(x, y);
        p = QPoint(x, y);
    }
    return p;
}

void TImageEditorDocument::ImgViewMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y,
                                            TCustomLayer* Layer)
{
    // Only the left button selects or paints.
    if (Button != TMouseButton::mbLeft)
        return;
    if (FTool == 0) {
        if (!Layer) {
            // A press on empty view deselects and drops any layer still catching the mouse.
            SelectLayer(nullptr);
            FView.Layers().SetMouseListener(nullptr);
        } else if (Layer == FSelectionFrame.get()) {
            // A press on the frame starts its own drag, which moves the layer.
            FModified = true;
        } else if (auto* bitmapLayer = dynamic_cast<TExtBitmapLayer*>(Layer)) {
            SelectLayer(bitmapLayer);
        }
        RefreshMenus();
        return;
    }
    // The tool path needs a tool bitmap; without one the press does nothing.
    if (FHost.ToolBitmap())
        ToolStep(X, Y, [&](QPoint p) { FHost.ToolMouseDown(Button, Shift, p.x(), p.y()); });
}

void TImageEditorDocument::ImgViewMouseMove(TShiftState Shift, int X, int Y)
{
    // Moves paint only while the left button is held with a painting tool.
    if ((Shift & ssLeft) && FTool != 0 && FHost.ToolBitmap())
        ToolStep(X, Y, [&](QPoint p) { FHost.ToolMouseMove(Shift, p.x(), p.y()); });
}

void TImageEditorDocument::ToolStep(int X, int Y, const std::function<void(QPoint)>& Step)
{
    const QPoint p = ViewToBitmapPoint(X, Y);
    // One repaint per tool step, however many pixels the tool touched; the tools report the
    // area they painted, so that only it is drawn again.
    struct TResume {
        TImgView32& View;
        // The destructor ends the update even when the tool step throws, so the view is never left
        // suspended.
        ~TResume() { View.EndUpdate(); }
    } resume{FView};
    FView.BeginUpdate();
    // Any tool step counts as a change, even one that painted nothing.
    FModified = true;
    Step(p);
}

// Goes through Execute, so the wheel respects the zoom actions' enabled states.
void TImageEditorDocument::ImgViewMouseWheel(bool Up) { Execute(Up ? TImgAction::ZoomOut : TImgAction::ZoomIn); }

void TImageEditorDocument::ImgViewPaintStage(TBitmap32& Buffer, int Stage)
{
    // Left out while flattening so the checkerboard does not end up in exported or copied pixels.
    if (!FFlattening)
        PaintCheckerboardStage(&FView, Buffer, Stage, 3);
}

void TImageEditorDocument::Zoom(float Scale)
{
    FView.SetScale(Scale);
    SetZoomText();
}

void TImageEditorDocument::SetZoomText()
{
    FStatus[2] = ZoomText(FView.Scale());
    if (OnStatusChanged)
        OnStatusChanged();
}

void TImageEditorDocument::UpdateStatusBar()
{
    const TBitmap32& bg = Background();
    FStatus[0] = bg.Empty() ? QStringLiteral("No Image")
                            : QStringLiteral("Image Size: %1 x %2").arg(bg.Width()).arg(bg.Height());
    const int count = FView.Layers().Count();
    // The grid and the frame are not counted: a count of 4 shows "Layers: 2", and below 3 it shows
    // "No Layers".
    FStatus[1] = count >= 3 ? QStringLiteral("Layers: %1").arg(count - 2) : QStringLiteral("No Layers");
    FStatus[3] = FileName;
    if (OnStatusChanged)
        OnStatusChanged();
}

// --- settings ----------------------------------------------------------------------------

void TImageEditorDocument::StoreEditorSettings()
{
    FSettings.Width = Background().Width();
    FSettings.Height = Background().Height();
    FSettings.BackgroundColor = BackgroundColorGlobal;
    FSettings.UnUsedFillColor = UnUsedFillColorGlobal;
    FSettings.UnUsedRectColor = UnUsedRectColorGlobal;
    // Handle settings are stored only while a frame exists; otherwise the stored values stay.
    if (TExtRubberBandLayer* frame = SelectionFrame()) {
        FSettings.HandleSize = frame->HandleSize();
        FSettings.HandleFill = frame->HandleFill();
        FSettings.HandleFrame = frame->HandleFrame();
    }
}

void TImageEditorDocument::ApplyEditorSettings()
{
    UnUsedFillColorGlobal = FSettings.UnUsedFillColor;
    UnUsedRectColorGlobal = FSettings.UnUsedRectColor;
    ApplySelectionFrameSettings();
    FView.Changed();
}

void TImageEditorDocument::ApplySelectionFrameSettings()
{
    TExtRubberBandLayer* frame = SelectionFrame();
    if (!frame)
        return;
    frame->SetHandleSize(FSettings.HandleSize);
    frame->SetHandleFill(FSettings.HandleFill);
    frame->SetHandleFrame(FSettings.HandleFrame);
    const uint8_t options = frame->Options();
    // Only the always-pivot bit follows PivotVisible; the frame's other option bits stay as they
    // were.
    frame->SetOptions(FSettings.PivotVisible ? uint8_t(options | foAlwaysPivot) : uint8_t(options & ~foAlwaysPivot));
}

#include "designer/canvas/ObjectsCanvasController.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/PhoneScreenGeometry.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "document/XSkinPage.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Resamplers.h"
#include "platform/widgets/HourGlass.h"
#include "platform/widgets/ImageView.h"

#include <algorithm>

namespace {

namespace Kind = PageObjectLayerKind;

bool IsBackground(const TPageObject* obj) { return obj && obj->InheritsFrom(TPageBackGround::StaticClass()); }

/** The layer's size on the screen: each edge rounded to the nearest whole pixel, at least one
 *  pixel a side. */
QSize RoundedSize(const TFloatRect& r)
{
    const QRect rounded = MakeRect(r);
    return QSize(std::max(1, rounded.width()), std::max(1, rounded.height()));
}

int RoundToInt(TFloat value) { return int(Round(double(value))); }

/** A file dialog of the data module, starting in the libraries folder. */
TFileDialogOptions LibraryDialog(TFileDialogOptions TSkinModule::*dialog)
{
    TFileDialogOptions options;
    if (const TSkinModule* module = SkinModule())
        options = module->*dialog;
    if (const TProgramSettings* settings = GetProgramSettings())
        options.InitialDir = settings->LibrariesFolder;
    return options;
}

} // namespace

TObjectsCanvasController::TObjectsCanvasController(TImgView32& view, TObjectsListController& list, int listKind)
    : FView(view)
    , FList(list)
    , FHookTarget(std::make_shared<TObjectsCanvasController*>(this))
{
    list.ListKind = listKind;
    PaintPhoneScreen(view.Bitmap());
    view.Bitmap().SetStretchFilter(TStretchFilter::sfLinear);
    view.OnMouseDown = [this](TCustomImage32&, TMouseButton, TShiftState, int, int, TCustomLayer* layer) {
        // A click that no layer took selects nothing; one a layer took selected it already.
        if (!layer)
            SelectLayer(nullptr);
    };
    // The wheel turned towards the user zooms in, away from the user zooms out.
    view.OnMouseWheelDown = [this](TCustomImage32&, TShiftState, QPoint, bool& handled) {
        ZoomIn();
        handled = true;
    };
    view.OnMouseWheelUp = [this](TCustomImage32&, TShiftState, QPoint, bool& handled) {
        ZoomOut();
        handled = true;
    };
}

TObjectsCanvasController::~TObjectsCanvasController()
{
    FHookTarget.reset();
    FView.OnMouseDown = nullptr;
    FView.OnMouseWheelDown = nullptr;
    FView.OnMouseWheelUp = nullptr;
    // The layers call back into this canvas and point at objects that may go after it.
    FView.Layers().Clear();
    FList.OnListChangedEvent = nullptr;
    FList.SetCollection(nullptr);
}

TPageObjectLayer* TObjectsCanvasController::SelectedLayer() const { return FSelectedLayer.get(); }

TPageObjectRubberLayer* TObjectsCanvasController::RubberBand() const { return FRubberBand.get(); }

TPageObjectLayer* TObjectsCanvasController::ObjectLayerOfItem(int itemNum) const
{
    // The object layers lie in list order above whatever lies under them all.
    int first = 0;
    TLayerCollection& layers = FView.Layers();
    while (first < layers.Count() && !dynamic_cast<TPageObjectLayer*>(layers.Items(first)))
        ++first;
    const int index = first + itemNum;
    if (itemNum < 0 || index >= layers.Count())
        return nullptr;
    return dynamic_cast<TPageObjectLayer*>(layers.Items(index));
}

// ---------------------------------------------------------------------------------------------
// Layers

void TObjectsCanvasController::AddObjectLayers(int offsetX, int offsetY)
{
    TSkinCollectionItem* item = Item();
    if (!item)
        return;
    TPageObjectsList& objects = item->Objects();
    const TLayerMouseEvent onMouseDown = [this](TCustomLayer* sender, TMouseButton, TShiftState, int, int) {
        LayerMouseDown(sender);
    };
    FView.Layers().BeginUpdate();
    for (int i = 0; i < objects.Count(); ++i)
        TPageObjectLayer::Create(FView.Layers(), objects.Items(i), onMouseDown, offsetX, offsetY, &FFades);
    FView.Layers().EndUpdate();
}

void TObjectsCanvasController::FreeObjectLayers()
{
    TLayerCollection& layers = FView.Layers();
    layers.BeginUpdate();
    for (int i = layers.Count() - 1; i >= 0; --i)
        if (dynamic_cast<TPageObjectLayer*>(layers.Items(i)))
            layers.Delete(i);
    layers.EndUpdate();
}

TPageObjectRubberLayer& TObjectsCanvasController::EnsureRubberBand()
{
    if (TPageObjectRubberLayer* frame = FRubberBand.get())
        return *frame;
    auto* frame = FView.Layers().Add<TPageObjectRubberLayer>();
    frame->MinWidth = 1;
    frame->MinHeight = 1;
    frame->SetVisible(false);
    frame->SetMouseEvents(false);
    FRubberBand = frame;
    return *frame;
}

void TObjectsCanvasController::BringOverlaysToFront()
{
    if (TPageObjectRubberLayer* frame = RubberBand())
        frame->BringToFront();
}

void TObjectsCanvasController::StoreLayers(int)
{
    if (!Item())
        return;
    TLayerCollection& layers = FView.Layers();
    for (int i = 0; i < layers.Count(); ++i)
        if (auto* layer = dynamic_cast<TPageObjectLayer*>(layers.Items(i)); layer && layer->Modified()) {
            layer->StoreToObject();
            layer->SetModified(false);
        }
    ShowStoredOpacity();
}

void TObjectsCanvasController::ShowStoredOpacity()
{
    // A store keeps the layer's opacity; a re-read of a picture that another road changed
    // shows it at full opacity.
    const TPageObjectLayer* selected = SelectedLayer();
    if (!selected || FControls.Opacity == selected->Bitmap().MasterAlpha())
        return;
    FControls.Opacity = selected->Bitmap().MasterAlpha();
    ControlsChanged();
}

void TObjectsCanvasController::RefreshLayers(int)
{
    if (!Item())
        return;
    const TPageObjectLayer* selected = SelectedLayer();
    const int index = selected ? selected->Index() : -1;
    StoreLayers();
    BuildLayers();
    TLayerCollection& layers = FView.Layers();
    if (index >= 0 && index < layers.Count())
        if (auto* layer = dynamic_cast<TPageObjectLayer*>(layers.Items(index)))
            SelectLayer(layer);
    // An object editor's Apply may have renamed the object's pictures: the inspector reads the
    // selected object again (the same row stays selected, so nothing else would tell it).
    const TSuppressListEvents quiet(FList);
    FList.UpdateSelection();
}

// ---------------------------------------------------------------------------------------------
// Selection

void TObjectsCanvasController::FrameChild(TPositionedLayer* child)
{
    TPageObjectRubberLayer& frame = EnsureRubberBand();
    frame.SetChildLayer(child);
    frame.SetVisible(true);
    frame.SetMouseEvents(true);
    frame.OnResizing = [this](TRubberbandLayer*, const TFloatRect& oldLocation, TFloatRect& newLocation,
                              TRBDragState dragState, TShiftState shift) {
        RubberBandResizing(oldLocation, newLocation, dragState, shift);
    };
    frame.OnUserChange = [this](TRubberbandLayer*) { RubberBandUserChange(); };
}

void TObjectsCanvasController::FollowChild()
{
    TPageObjectRubberLayer* frame = RubberBand();
    if (frame && frame->ChildLayer())
        frame->SetChildLayer(frame->ChildLayer());
}

void TObjectsCanvasController::SelectLayer(TPageObjectLayer* layer)
{
    FSelectedLayer = layer;
    EnsureRubberBand();
    BringOverlaysToFront();
    if (!layer) {
        SelectNothing();
        return;
    }
    FrameChild(layer);
    const TBitmap32& bitmap = layer->Bitmap();
    FControls.Opacity = bitmap.MasterAlpha();
    SelInterpolate = bitmap.StretchFilter() == TStretchFilter::sfLinear;
    SelCropped = layer->Cropped();
    FControls.VisibleButtonDown = !layer->Visible();
    UpdateSelectionControls();
    UpdatePositionControls();
    if (SyncRowWhileUpdating || !Updating)
        SelectListRow(layer);
}

void TObjectsCanvasController::SelectListRow(TPageObjectLayer* layer)
{
    const TSuppressListEvents suppressed(FList);
    int row = -1;
    for (int i = 0; layer && i < FList.RowCount(); ++i)
        if (ObjectLayerOfItem(i) == layer) {
            row = i;
            break;
        }
    if (row >= 0)
        FList.SelectVSTNodeByIndex(row);
    else
        FList.DeselectAllVSTNodes();
}

void TObjectsCanvasController::LayerMouseDown(TCustomLayer* sender)
{
    SelectLayer(dynamic_cast<TPageObjectLayer*>(sender));
}

// ---------------------------------------------------------------------------------------------
// Controls

void TObjectsCanvasController::MarkItemChanged()
{
    if (TSkinCollectionItem* item = Item())
        item->SetHasChange(true);
}

void TObjectsCanvasController::ControlsChanged()
{
    FControls.SelInterpolateChecked = SelInterpolate;
    FControls.SelCroppedChecked = SelCropped;
    FControls.ImageInterpolateChecked = ImageInterpolate;
    if (OnControlsChanged) {
        const auto handler = OnControlsChanged;
        handler();
    }
}

void TObjectsCanvasController::UpdatePositionControls()
{
    const TPageObjectRubberLayer* frame = RubberBand();
    if (!frame)
        return;
    const TFlagScope filling(UpdatingControls, true);
    const auto* child = dynamic_cast<const TPageObjectLayer*>(frame->ChildLayer());
    if (!child) {
        FControls.PosX = FControls.PosY = FControls.Width = FControls.Height = 0;
    } else {
        // The fields show the object's own position: the screen offset taken off.
        const TFloatRect& r = frame->Location();
        FControls.PosX = RoundToInt(r.Left) - child->OffsetX();
        FControls.PosY = RoundToInt(r.Top) - child->OffsetY();
        FControls.Width = RoundToInt(r.Right - r.Left);
        FControls.Height = RoundToInt(r.Bottom - r.Top);
    }
    ControlsChanged();
}

void TObjectsCanvasController::UpdateSelectionControls()
{
    TCanvasControlStates& c = FControls;
    c.PosXEnabled = c.PosYEnabled = c.WidthEnabled = c.HeightEnabled = false;
    c.TransparencyEnabled = c.VisibleButtonEnabled = c.SelInterpolateEnabled = c.SelCroppedEnabled = false;
    c.ResetPosition = c.OriginalSize = c.Rotations = c.EditImages = c.Resamples = c.Flips = false;
    c.PositionLabelsRed = false;
    c.AreaCaptionVisible = false;
    const TPageObjectRubberLayer* frame = RubberBand();
    if (frame && frame->ChildLayer() && !EnableForOtherChild(c) && SelectedLayer()) {
        c.PosXEnabled = c.PosYEnabled = c.WidthEnabled = c.HeightEnabled = true;
        c.TransparencyEnabled = c.VisibleButtonEnabled = c.SelInterpolateEnabled = c.SelCroppedEnabled = true;
        c.ResetPosition = c.OriginalSize = c.Rotations = c.EditImages = c.Resamples = c.Flips = true;
        const TPageObject* obj = SelectedLayer()->Obj();
        if (IsBackground(obj)) {
            c.PosXEnabled = c.PosYEnabled = false;
            c.Rotations = c.Flips = false;
        } else if (obj && obj->InheritsFrom(TPageTODAY::StaticClass())) {
            // Always the screen's width; the selection's stretch filter stays nearest.
            c.PosXEnabled = c.WidthEnabled = false;
            c.HeightEnabled = TodayHeightEditable;
            c.Rotations = c.Resamples = c.Flips = c.EditImages = false;
            c.SelInterpolateEnabled = false;
            // It keeps no picture that an opacity could be stored in.
            c.TransparencyEnabled = false;
        } else if (obj && obj->InheritsFrom(TPageLABEL::StaticClass())) {
            c.Rotations = c.Resamples = c.Flips = c.EditImages = c.OriginalSize = false;
            c.TransparencyEnabled = false;
        }
    }
    ControlsChanged();
}

void TObjectsCanvasController::PositionControlsChanged(int x, int y, int width, int height)
{
    if (UpdatingControls)
        return;
    TPageObjectRubberLayer* frame = RubberBand();
    auto* child = frame ? dynamic_cast<TPageObjectLayer*>(frame->ChildLayer()) : nullptr;
    if (!child)
        return;
    const TFloat left = TFloat(x + child->OffsetX());
    const TFloat top = TFloat(y + child->OffsetY());
    frame->SetLocation({left, top, left + TFloat(std::max(width, 1)), top + TFloat(std::max(height, 1))});
    RenderSizedObject();
    child->SetModified(true);
    MarkItemChanged();
    // The fields hold what the frame took: every later showing of the controls writes them
    // back, and the next typed value is read together with the other three.
    UpdatePositionControls();
}

void TObjectsCanvasController::OpacityChanged(int value)
{
    TPageObjectLayer* layer = SelectedLayer();
    if (!layer || !FControls.TransparencyEnabled || value == layer->Bitmap().MasterAlpha())
        return;
    FControls.Opacity = std::clamp(value, 0, 255);
    layer->Bitmap().SetMasterAlpha(uint8_t(FControls.Opacity));
    layer->Bitmap().Changed();
    // The opacity reaches plain pictures and buttons with the copy-back of the next store.
    layer->SetModified(true);
    MarkItemChanged();
}

void TObjectsCanvasController::VisibleButtonClicked(bool down)
{
    TPageObjectLayer* layer = SelectedLayer();
    if (!layer || !FControls.VisibleButtonEnabled)
        return;
    // Display only: what the user hides is stored and built as before.
    layer->SetVisible(!down);
    FControls.VisibleButtonDown = down;
    ControlsChanged();
}

void TObjectsCanvasController::ImageInterpolateClicked()
{
    ImageInterpolate = !ImageInterpolate;
    FView.Bitmap().SetStretchFilter(ImageInterpolate ? TStretchFilter::sfLinear : TStretchFilter::sfNearest);
    FView.Bitmap().Changed();
    ControlsChanged();
}

void TObjectsCanvasController::SelInterpolateClicked()
{
    TPageObjectLayer* layer = SelectedLayer();
    if (!layer || !FControls.SelInterpolateEnabled)
        return;
    SelInterpolate = !SelInterpolate;
    layer->Bitmap().SetStretchFilter(SelInterpolate ? TStretchFilter::sfLinear : TStretchFilter::sfNearest);
    layer->Bitmap().Changed();
    ControlsChanged();
}

void TObjectsCanvasController::SelCroppedClicked()
{
    TPageObjectLayer* layer = SelectedLayer();
    if (!layer || !FControls.SelCroppedEnabled)
        return;
    SelCropped = !SelCropped;
    layer->SetCropped(SelCropped);
    ControlsChanged();
}

void TObjectsCanvasController::ZoomIn() { FView.SetScale(float(double(FView.Scale()) * ZoomStep)); }
void TObjectsCanvasController::ZoomOut() { FView.SetScale(float(double(FView.Scale()) / ZoomStep)); }
void TObjectsCanvasController::Zoom100() { FView.SetScale(1.0f); }

// ---------------------------------------------------------------------------------------------
// The frame's drags

void TObjectsCanvasController::RenderSizedObject()
{
    TPageObjectLayer* layer = SelectedLayer();
    if (!layer)
        return;
    // The label's text is drawn anew at its size, never stretched; the TODAY list's sample
    // likewise follows its height.
    if (layer->Kind() == Kind::Label || (layer->Kind() == Kind::Today && RenderTodayWhenSized)) {
        layer->StoreToObject();
        layer->UpdateFromObject();
    }
}

void TObjectsCanvasController::RubberBandResizing(const TFloatRect& oldLocation, TFloatRect& newLocation,
                                                  TRBDragState dragState, TShiftState shift)
{
    TPageObjectLayer* selected = SelectedLayer();
    if (dragState == TRBDragState::dsMove || shift == 0 || (selected && IsBackground(selected->Obj())))
        return;
    if (shift & ssCtrl) {
        // The old rectangle's centre stays; the dragged side gives the new half size.
        const TFloat cx = (oldLocation.Left + oldLocation.Right) / 2;
        const TFloat cy = (oldLocation.Top + oldLocation.Bottom) / 2;
        TFloat hw = (oldLocation.Right - oldLocation.Left) / 2;
        TFloat hh = (oldLocation.Bottom - oldLocation.Top) / 2;
        using enum TRBDragState;
        const bool left = dragState == dsSizeL || dragState == dsSizeTL || dragState == dsSizeBL;
        const bool right = dragState == dsSizeR || dragState == dsSizeTR || dragState == dsSizeBR;
        const bool top = dragState == dsSizeT || dragState == dsSizeTL || dragState == dsSizeTR;
        const bool bottom = dragState == dsSizeB || dragState == dsSizeBL || dragState == dsSizeBR;
        if (left)
            hw = cx - newLocation.Left;
        if (right)
            hw = newLocation.Right - cx;
        if (top)
            hh = cy - newLocation.Top;
        if (bottom)
            hh = newLocation.Bottom - cy;
        hw = std::max<TFloat>(hw, 2);
        hh = std::max<TFloat>(hh, 2);
        newLocation = {cx - hw, cy - hh, cx + hw, cy + hh};
    }
    if (selected && (selected->Kind() == Kind::Label || selected->Kind() == Kind::Today)) {
        // Rendered at the size the frame is about to take, so the end of a drag shows the
        // text at its final size.
        selected->SetLocation(newLocation);
        RenderSizedObject();
    }
    MarkItemChanged();
    if (auto* child = dynamic_cast<TPageObjectLayer*>(RubberBand()->ChildLayer()))
        child->SetModified(true);
}

void TObjectsCanvasController::RubberBandUserChange()
{
    MarkItemChanged();
    UpdatePositionControls();
    TPageObjectRubberLayer* frame = RubberBand();
    if (auto* child = frame ? dynamic_cast<TPageObjectLayer*>(frame->ChildLayer()) : nullptr)
        child->SetModified(true);
}

// ---------------------------------------------------------------------------------------------
// The selection's actions

void TObjectsCanvasController::EditImages()
{
    if (TPageObjectLayer* layer = SelectedLayer(); layer && FControls.EditImages)
        layer->EditObject();
}

void TObjectsCanvasController::ResetPosition()
{
    TPageObjectLayer* layer = SelectedLayer();
    TPageObjectRubberLayer* frame = RubberBand();
    if (!layer || !frame || !FControls.ResetPosition)
        return;
    const TFloatRect& r = layer->Location();
    const TFloat left = TFloat(layer->OffsetX());
    const TFloat top = TFloat(layer->OffsetY());
    frame->SetLocation({left, top, left + r.Width(), top + r.Height()});
    layer->SetModified(true);
    MarkItemChanged();
    UpdatePositionControls();
}

void TObjectsCanvasController::FitFrameToBitmap()
{
    TPageObjectLayer* layer = SelectedLayer();
    TPageObjectRubberLayer* frame = RubberBand();
    if (!layer || !frame)
        return;
    TFloatRect r = frame->Location();
    r.Right = r.Left + TFloat(layer->Bitmap().Width());
    r.Bottom = r.Top + TFloat(layer->Bitmap().Height());
    frame->SetLocation(r);
    UpdatePositionControls();
}

void TObjectsCanvasController::OriginalSize()
{
    TPageObjectLayer* layer = SelectedLayer();
    if (!layer || !FControls.OriginalSize)
        return;
    FitFrameToBitmap();
    // What the canvas shows is what the next store writes.
    layer->SetModified(true);
    MarkItemChanged();
}

void TObjectsCanvasController::ReSample(TStretchFilter filter)
{
    TPageObjectLayer* layer = SelectedLayer();
    if (!layer || !FControls.Resamples)
        return;
    const QSize size = RoundedSize(layer->Location());
    TBitmap32 copy;
    copy.Assign(layer->Bitmap());
    copy.SetDrawMode(TDrawMode::dmOpaque);
    copy.SetStretchFilter(filter);
    TBitmap32& bitmap = layer->Bitmap();
    bitmap.BeginUpdate();
    bitmap.SetSize(size.width(), size.height());
    StretchDraw(copy, bitmap, bitmap.BoundsRect());
    bitmap.EndUpdate();
    bitmap.Changed();
    FitFrameToBitmap();
    layer->SetModified(true);
    MarkItemChanged();
}

void TObjectsCanvasController::Turn(void (TPageObjectLayer::*turn)(), bool quarter, bool enabled)
{
    TPageObjectLayer* layer = SelectedLayer();
    TPageObjectRubberLayer* frame = RubberBand();
    if (!layer || !frame || !enabled)
        return;
    const TFloatRect before = frame->Location();
    (layer->*turn)();
    if (quarter) {
        // The turned frame keeps the old centre, to the nearest whole pixel: it takes the turned
        // images' size exactly, so the store that follows writes them unstretched.
        const TFloatRect& turned = layer->Location();
        const TFloat w = turned.Right - turned.Left;
        const TFloat h = turned.Bottom - turned.Top;
        const TFloat left = TFloat(Round(double((before.Left + before.Right - w) / 2)));
        const TFloat top = TFloat(Round(double((before.Top + before.Bottom - h) / 2)));
        frame->SetLocation({left, top, left + w, top + h});
    } else {
        FollowChild();
    }
    // The turn stored the layer at its old corner; its new place is stored with the next store.
    layer->SetModified(true);
    MarkItemChanged();
    // The turn re-read the object: the slider shows the opacity the layer shows it at.
    FControls.Opacity = layer->Bitmap().MasterAlpha();
    UpdatePositionControls();
}

void TObjectsCanvasController::RotateRight90() { Turn(&TPageObjectLayer::RotateRight90, true, FControls.Rotations); }
void TObjectsCanvasController::RotateRight180() { Turn(&TPageObjectLayer::RotateRight180, false, FControls.Rotations); }
void TObjectsCanvasController::RotateRight270() { Turn(&TPageObjectLayer::RotateRight270, true, FControls.Rotations); }
// Mirrored in the object at once, not only in the layer: a masked kind's store re-reads its
// images, and the tester, the file and the build read the object.
void TObjectsCanvasController::FlipHorizontally() { Turn(&TPageObjectLayer::FlipHorizontally, false, FControls.Flips); }
void TObjectsCanvasController::FlipVertically() { Turn(&TPageObjectLayer::FlipVertically, false, FControls.Flips); }

// ---------------------------------------------------------------------------------------------
// The object list and the hooks

void TObjectsCanvasController::ObjectsListChanged(TObjectsListController*, int action, int itemNum)
{
    if (action == lcEditItemImages) {
        EditImages();
        return;
    }
    const TFlagScope updating(Updating, true);
    switch (action) {
    case lcListChanged:
        BuildLayers();
        break;
    case lcSelectionChanged:
        SelectLayer(ObjectLayerOfItem(itemNum));
        break;
    case lcItemRemoved:
        if (TPageObjectLayer* layer = ObjectLayerOfItem(itemNum)) {
            const bool selected = layer == SelectedLayer();
            layer->Free();
            if (selected)
                SelectLayer(nullptr);
        }
        break;
    case lcAboutToChange:
        StoreLayers();
        break;
    case lcItemChanged:
        if (TPageObjectLayer* layer = ObjectLayerOfItem(itemNum)) {
            if (layer->Modified()) {
                layer->StoreToObject();
                layer->SetModified(false);
            }
            layer->UpdateFromObject();
            ShowStoredOpacity();
            // A size typed into the inspector moves the frame with the layer.
            if (layer == SelectedLayer()) {
                FollowChild();
                UpdatePositionControls();
            }
        }
        break;
    default:
        break;
    }
}

void TObjectsCanvasController::BindHooks(TEditorHook& store, TEditorHook& refresh)
{
    const std::weak_ptr<TObjectsCanvasController*> target = FHookTarget;
    store = [target](int code) {
        if (const auto canvas = target.lock())
            (*canvas)->StoreLayers(code);
    };
    refresh = [target](int code) {
        if (const auto canvas = target.lock())
            (*canvas)->RefreshLayers(code);
    };
}

void TObjectsCanvasController::LoadItemFromFile(TFileDialogOptions TSkinModule::*dialog,
                                                const std::function<void(bool shown)>& show,
                                                const std::function<void(const QString& fileName)>& load)
{
    if (!Item())
        return;
    const std::optional<QString> fileName = OpenFileName(LibraryDialog(dialog));
    if (!fileName)
        return;
    THourGlass hourGlass;
    // The tester lets go of the objects the file replaces, and shows the new ones at once: it
    // is not activated again while the user works in the editor.
    show(false);
    TesterLetsGoOfSkinItems();
    try {
        load(*fileName);
    } catch (...) {
        show(true);
        RebuildTesterFromSkin();
        throw;
    }
    show(true);
    RebuildTesterFromSkin();
}

void TObjectsCanvasController::SaveItemToFile(TFileDialogOptions TSkinModule::*dialog,
                                              const std::function<void(const QString& fileName)>& save)
{
    if (!Item())
        return;
    const std::optional<QString> fileName = SaveFileName(LibraryDialog(dialog));
    if (!fileName)
        return;
    THourGlass hourGlass;
    StoreLayers();
    save(*fileName);
}

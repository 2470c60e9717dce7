/*
 * Drives the popup editor's canvas: one popup is shown as a translucent area layer beneath its
 * object layers and the selection frame. ShowPopUp is the entry point; it stores and clears
 * whatever was shown, then builds the area, frame, object list and object layers with list events
 * suppressed, and binds the editor hooks. When the frame holds the area, dragging it or typing
 * into the position fields writes the popup's rounded screen rectangle. The object layers are then
 * rebuilt at the new offset. Each override falls back to the base controller whenever the area is
 * not the framed layer.
 */
#include "designer/canvas/PopUpEditorController.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "document/XSkinPage.h"
#include "platform/widgets/ImageView.h"

#include <algorithm>

namespace {

int RoundToInt(TFloat value) { return int(Round(double(value))); }

} // namespace

TPopUpEditorController::TPopUpEditorController(TImgView32& view, TObjectsListController& list)
    : TObjectsCanvasController(view, list, lkPopUp)
{
    RenderTodayWhenSized = false;
    TodayHeightEditable = false;
    SyncRowWhileUpdating = false;
    UpdateSelectionControls();
}

TPopUpEditorController::~TPopUpEditorController() = default;

TSkinCollectionItem* TPopUpEditorController::Item() const { return FPopUp; }

TBitmapLayer* TPopUpEditorController::AreaLayer() const { return FAreaLayer.get(); }

bool TPopUpEditorController::AreaSelected() const
{
    const TPageObjectRubberLayer* frame = RubberBand();
    // This is false after ShowPopUp(nullptr), because clearing the view frees the area layer and
    // its reference then reads empty.
    return frame && AreaLayer() && frame->ChildLayer() == AreaLayer();
}

void TPopUpEditorController::ShowPopUp(TSkinPopUp* popup)
{
    // Modified layers are written to their objects before the view's layers are all freed, or the
    // user's moves would be lost.
    StoreLayers();
    View().Layers().Clear();
    View().SetScale(1.0f);
    FPopUp = nullptr;
    Updating = false;
    if (!popup) {
        {
            const TSuppressListEvents suppressed(List());
            List().SetCollection(nullptr);
        }
        UpdateSelectionControls();
        return;
    }
    FPopUp = popup;
    List().OnListChangedEvent = [this](TObjectsListController* sender, int action, int itemNum) {
        ObjectsListChanged(sender, action, itemNum);
    };
    SetCaption(QStringLiteral("Skin PopUp Editor : ") + popup->FILENAME());
    // The area is added first so that it lies beneath every object layer and the frame added after
    // it.
    auto* area = View().Layers().Add<TBitmapLayer>();
    area->SetScaled(true);
    area->Bitmap().SetDrawMode(TDrawMode::dmBlend);
    FAreaLayer = area;
    EnsureRubberBand();
    UpdatingControls = false;
    {
        const TSuppressListEvents suppressed(List());
        PlaceAreaLayer();
        List().SetCollection(&popup->Objects());
        BuildLayers();
        SelectLayer(nullptr);
    }
    UpdateSelectionControls();
    BindHooks(PopUpEditorStoreHook, PopUpEditorRefreshHook);
}

void TPopUpEditorController::PlaceAreaLayer()
{
    TBitmapLayer* area = AreaLayer();
    if (!area || !FPopUp)
        return;
    const int w = FPopUp->Width();
    const int h = FPopUp->Height();
    // A flat colour: a bitmap of the popup's size up to a cap shows the same stretched.
    area->Bitmap().SetSize(std::clamp(w, 0, MaxAreaBitmapSide), std::clamp(h, 0, MaxAreaBitmapSide), AreaColor);
    const TFloat left = TFloat(FPopUp->Left());
    const TFloat top = TFloat(FPopUp->Top());
    area->SetLocation({left, top, left + TFloat(w), top + TFloat(h)});
}

void TPopUpEditorController::BuildLayers() { RebuildObjectLayers(false); }

void TPopUpEditorController::RebuildObjectLayers(bool keepZoom)
{
    // The frame is emptied before the object layers it may hold are freed.
    SelectLayer(nullptr);
    FreeObjectLayers();
    if (!keepZoom)
        View().SetScale(1.0f);
    // An empty popup adds no layers, so the area and frame keep their order.
    if (!FPopUp || FPopUp->Objects().Count() == 0)
        return;
    // The popup's Left and Top are the offset, so an object at (5, 8) in a popup at (20, 100) lies
    // at (25, 108).
    AddObjectLayers(FPopUp->Left(), FPopUp->Top());
    if (TBitmapLayer* area = AreaLayer())
        area->SendToBack();
    if (TPageObjectRubberLayer* frame = RubberBand())
        frame->BringToFront();
}

void TPopUpEditorController::SelectNothing()
{
    // Nothing selected frames the popup's area, so the user moves and sizes the popup.
    SelectListRow(nullptr);
    // The area is refreshed from the popup's geometry before the frame takes it, so the frame
    // starts on the stored rectangle.
    PlaceAreaLayer();
    if (TBitmapLayer* area = AreaLayer())
        FrameChild(area);
    UpdateSelectionControls();
    UpdatePositionControls();
}

bool TPopUpEditorController::EnableForOtherChild(TCanvasControlStates& c)
{
    // Returning false leaves the other child's controls as they were.
    if (!AreaSelected())
        return false;
    c.PosXEnabled = c.PosYEnabled = c.WidthEnabled = c.HeightEnabled = true;
    c.PositionLabelsRed = true;
    c.AreaCaptionVisible = true;
    return true;
}

void TPopUpEditorController::UpdatePositionControls()
{
    if (!AreaSelected()) {
        TObjectsCanvasController::UpdatePositionControls();
        return;
    }
    // While the flag is set, PositionControlsChanged returns at once, so filling the fields stores
    // nothing back.
    const TFlagScope filling(UpdatingControls, true);
    const TFloatRect& r = RubberBand()->Location();
    // For example, a frame left of 10.6 shows 11, and a width of 99.4 shows 99.
    FControls.PosX = RoundToInt(r.Left);
    FControls.PosY = RoundToInt(r.Top);
    FControls.Width = RoundToInt(r.Right - r.Left);
    FControls.Height = RoundToInt(r.Bottom - r.Top);
    ControlsChanged();
}

void TPopUpEditorController::PositionControlsChanged(int x, int y, int width, int height)
{
    if (UpdatingControls)
        return;
    if (!AreaSelected()) {
        TObjectsCanvasController::PositionControlsChanged(x, y, width, height);
        return;
    }
    // A width or height below 1 becomes 1, so a typed 0 still gives a one-pixel popup.
    RubberBand()->SetLocation({TFloat(x), TFloat(y), TFloat(x + std::max(width, 1)), TFloat(y + std::max(height, 1))});
    // The frame's new place is read back through the area layer's location.
    StoreAreaLayer();
    MarkItemChanged();
}

void TPopUpEditorController::RubberBandUserChange()
{
    TObjectsCanvasController::RubberBandUserChange();
    if (AreaSelected())
        StoreAreaLayer();
}

void TPopUpEditorController::StoreAreaLayer()
{
    TBitmapLayer* area = AreaLayer();
    // The guard makes a nested call return while a store is already running.
    if (FStoringArea || !area || !FPopUp)
        return;
    // The rebuild below fills the position fields and frames the area again; whatever those
    // set off in turn must not store the area over itself halfway.
    const TFlagScope storing(FStoringArea, true);
    // The object layers are stored before the rebuild frees them, so no unstored move is lost.
    StoreLayers();
    const TFloatRect r = area->Location();
    FPopUp->SetLeft(RoundToInt(r.Left));
    FPopUp->SetTop(RoundToInt(r.Top));
    FPopUp->SetWidth(RoundToInt(r.Right - r.Left));
    FPopUp->SetHeight(RoundToInt(r.Bottom - r.Top));
    {
        const TFlagScope updating(Updating, true);
        UpdatePositionControls();
    }
    // The objects follow the popup. The zoom stays: this runs on every step of a drag.
    RebuildObjectLayers(true);
}

void TPopUpEditorController::ActionPopUpLoadFromFileExecute()
{
    // The pointer is captured here, because ShowPopUp(nullptr) sets FPopUp to null while the file
    // is read.
    TSkinPopUp* popup = FPopUp;
    LoadItemFromFile(
        &TSkinModule::PopUpOpenDialog, [this, popup](bool shown) { ShowPopUp(shown ? popup : nullptr); },
        [popup](const QString& fileName) {
            // The popup's FILENAME is saved here and put back after the read, whatever the file
            // holds.
            const QString file = popup->FILENAME();
            popup->ReadFromFile(fileName);   // a file it cannot take is named and changes nothing
            popup->SetFILENAME(file);
            popup->SetHasChange(true);
        });
}

void TPopUpEditorController::ActionPopupSaveToFileExecute()
{
    SaveItemToFile(&TSkinModule::PopUpSaveDialog, [this](const QString& fileName) { FPopUp->SaveToFile(fileName); });
}

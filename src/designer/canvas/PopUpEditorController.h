#pragma once
// The popup editor's canvas, free of widgets: one popup's rectangle on the 208 x 320 phone
// screen as a half-transparent green area, the popup's objects over it (placed in screen
// pixels: an object at (x, y) lies at Left + x, Top + y), and the selection frame. With no
// object selected the frame holds the area itself, so the user moves and sizes the popup with
// it and the position fields show and set the popup's screen rectangle. The form around it is
// TFramePopUpEditor (FFrameSkinPopUpEditor.h).
//
// For the skin explorer (and any other host):
// - ShowPopUp (popup) whenever a popup is to be edited; from then on PopUpEditorStoreHook and
//   PopUpEditorRefreshHook (FVelmoranProgramVars.h) reach this canvas;
// - ShowPopUp (nullptr) before the popup shown, or any of its objects, is freed, reset, pasted
//   over or replaced: it stores the modified layers and lets go of the popup, its objects, the
//   object list and the inspector. The hooks stay bound and do nothing then.
//
// Layer order on the view: the area, then the object layers in list order (the object of list
// item i on layer i + 1), then the selection frame.

#include "designer/canvas/ObjectsCanvasController.h"

class TBitmapLayer;
class TSkinPopUp;

class TPopUpEditorController : public TObjectsCanvasController {
public:
    TPopUpEditorController(TImgView32& view, TObjectsListController& list);
    ~TPopUpEditorController() override;

    /** Stores and lets go of what was shown; then shows popup (null: nothing) with its area
     *  selected, and binds the popup editor's hooks to this canvas. */
    void ShowPopUp(TSkinPopUp* popup);
    TSkinPopUp* PopUp() const { return FPopUp; }
    TSkinCollectionItem* Item() const override;

    /** The popup's rectangle: $7F00FF00 over (Left, Top, Left + Width, Top + Height). */
    TBitmapLayer* AreaLayer() const;
    /** Whether the frame holds the popup area (nothing else is selected). */
    bool AreaSelected() const;

    /** With the area selected the fields are the popup's screen rectangle. */
    void PositionControlsChanged(int x, int y, int width, int height) override;

    /** "Load Popup from File": the popup open dialog in the libraries folder; the popup takes
     *  the file's objects, geometry and closing rules and keeps its FILENAME. A file that is
     *  not a popup file, or fails to read, leaves the popup as it was (a read error is raised
     *  after the canvas shows it again). */
    void ActionPopUpLoadFromFileExecute();
    /** "Save Popup to File": the popup save dialog in the libraries folder, after a store. */
    void ActionPopupSaveToFileExecute();

    /** The largest side of the area's bitmap: the layer stretches it over a larger popup. */
    static constexpr int MaxAreaBitmapSide = 1024;
    static constexpr TColor32 AreaColor = 0x7F00FF00;

protected:
    void BuildLayers() override;
    void SelectNothing() override;
    bool EnableForOtherChild(TCanvasControlStates& c) override;
    void UpdatePositionControls() override;
    void RubberBandUserChange() override;

private:
    /** The object layers anew from the popup (the area and the frame stay); the zoom returns
     *  to 1 unless keepZoom. */
    void RebuildObjectLayers(bool keepZoom);
    /** The area's place and bitmap from the popup's geometry. */
    void PlaceAreaLayer();
    /** The popup takes the area's rounded rectangle; its objects follow. Does nothing when
     *  reached again while it runs. */
    void StoreAreaLayer();

    TSkinPopUp* FPopUp = nullptr;
    TLayerRef<TBitmapLayer> FAreaLayer;
    bool FStoringArea = false;
};

#pragma once
// What the page editor and the popup editor share, free of widgets: the phone screen on an
// image view with one layer per object of the page or popup shown, the selection frame around
// the selected layer with its sizing rules, the position fields, the layer operations
// (resample, rotate, flip, opacity, visibility, reset, original size), the zoom, the object
// list's events and the editor hooks through which the rest of the program stores the moved
// layers into the model (StoreLayers) and rebuilds the canvas (RefreshLayers).
//
// The state of every control lives in Controls(); the form around the canvas shows it after
// each OnControlsChanged and hands what the user does to the calls below. TPageEditorController
// (PageEditorController.h) and TPopUpEditorController (PopUpEditorController.h) are the two
// canvases; their headers say how the explorer uses them.
//
// Layers hold plain pointers to the objects they show: before the page or popup shown, or any
// of its objects, is freed or replaced elsewhere, the canvas is made to show nothing (the
// editors' ShowPage (nullptr) / ShowPopUp (nullptr)); that stores the modified layers into the
// objects that still exist and lets go of the objects, the object list and the inspector.

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/canvas/ObjectFades.h"
#include "designer/canvas/ObjectsListController.h"
#include "platform/core/FlagScope.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/RubberBandLayer.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class TImgView32;
class TPageObject;
class TPageObjectLayer;
class TPageObjectRubberLayer;
class TSkinCollectionItem;
class TSkinModule;
struct TFileDialogOptions;

/** What the form shows: the four position fields, the selection's controls and which of the
 *  selection's actions are enabled. */
struct TCanvasControlStates {
    // "Pos X :", "Pos Y :", "Width :", "Height :" and whether each (with its label) is enabled.
    int PosX = 0;
    int PosY = 0;
    int Width = 0;
    int Height = 0;
    bool PosXEnabled = false;
    bool PosYEnabled = false;
    bool WidthEnabled = false;
    bool HeightEnabled = false;
    /** The popup editor draws the position labels red while the popup area is selected. */
    bool PositionLabelsRed = false;
    /** "Edit PopUp Positions/Dimensions" (popup editor only). */
    bool AreaCaptionVisible = false;
    /** "Transparency:" and its slider (0..255, the layer bitmap's master alpha). */
    bool TransparencyEnabled = false;
    int Opacity = 255;
    /** ButtonVisible: down while the selected layer is hidden. */
    bool VisibleButtonEnabled = false;
    bool VisibleButtonDown = false;
    /** The three check items: "Interpolate" (selection), "Cropped", "Interpolate" (view). */
    bool SelInterpolateEnabled = false;
    bool SelInterpolateChecked = true;
    bool SelCroppedEnabled = false;
    bool SelCroppedChecked = true;
    bool ImageInterpolateChecked = true;
    // The selection's actions.
    bool ResetPosition = false;
    bool OriginalSize = false;
    bool Rotations = false;
    bool EditImages = false;
    bool Resamples = false;
    bool Flips = false;
    /** The page-type combo's item (page editor only); -1 shows none. */
    int PageType = -1;
};

class TObjectsCanvasController {
public:
    virtual ~TObjectsCanvasController();
    TObjectsCanvasController(const TObjectsCanvasController&) = delete;
    TObjectsCanvasController& operator=(const TObjectsCanvasController&) = delete;

    TImgView32& View() const { return FView; }
    TObjectsListController& List() const { return FList; }
    /** The page or popup shown; null when the canvas shows nothing. */
    virtual TSkinCollectionItem* Item() const = 0;
    /** "Skin Page Editor : " + NAME / "Skin PopUp Editor : " + FILENAME of the item last shown. */
    const QString& Caption() const { return FCaption; }

    const TCanvasControlStates& Controls() const { return FControls; }
    /** The controls changed: the form shows Controls() again. */
    std::function<void()> OnControlsChanged;

    /** The selected object's layer; null when none. */
    TPageObjectLayer* SelectedLayer() const;
    /** The selection frame; null before the first selection (and after a rebuild of the page). */
    TPageObjectRubberLayer* RubberBand() const;
    /** The object layer that shows the list's item; null when none does. */
    TPageObjectLayer* ObjectLayerOfItem(int itemNum) const;

    /** While set, a change of the page type is ignored; set while a list event is handled. */
    bool Updating = false;
    /** While set, the position fields are being filled and their changes are ignored. */
    bool UpdatingControls = false;
    bool ImageInterpolate = true;
    bool SelInterpolate = true;
    bool SelCropped = true;

    /** Every modified object layer is stored into its object (and no longer modified); the
     *  code is not used. Serves the store hook. */
    void StoreLayers(int code = 0);
    /** Store, rebuild, and select again the layer at the selected layer's index (when there
     *  still is one). Serves the refresh hook. */
    void RefreshLayers(int code = 0);
    /** The object list's protocol (ObjectsListController.h): 0 rebuild, 1 select the item's
     *  layer, 2 free it, 3 store, 4 store the item's layer and render it again, 5 edit its
     *  images when that action is enabled. */
    void ObjectsListChanged(TObjectsListController* sender, int action, int itemNum);

    /** Selects an object layer (null: nothing) and its list row. */
    virtual void SelectLayer(TPageObjectLayer* layer);

    // What the user does.
    /** A layer of the view was clicked. */
    void LayerMouseDown(TCustomLayer* sender);
    /** The four position fields (ignored while UpdatingControls): the frame goes there and
     *  takes the layer with it; a label is rendered again; the layer is modified and the item
     *  changed. */
    virtual void PositionControlsChanged(int x, int y, int width, int height);
    void OpacityChanged(int value);
    void VisibleButtonClicked(bool down);
    void ImageInterpolateClicked();
    void SelInterpolateClicked();
    void SelCroppedClicked();
    void ZoomIn();
    void ZoomOut();
    void Zoom100();

    // The selection's actions; each does nothing while it is disabled.
    void EditImages();
    /** The object at the top-left corner of the page (below the top bar) or of the popup. */
    void ResetPosition();
    /** The frame takes the layer bitmap's size. */
    void OriginalSize();
    /** The layer bitmap redrawn with the filter at the layer's size. */
    void ReSample(TStretchFilter filter);
    /** The object's images turned; a quarter turn keeps the frame's centre (to the nearest
     *  whole pixel), and the object is stored there with the next store. */
    void RotateRight90();
    void RotateRight180();
    void RotateRight270();
    /** The object's images mirrored (every image of the object, its masks and pressed looks
     *  too), stored in the object at once. */
    void FlipHorizontally();
    void FlipVertically();

    /** The zoom step of the zoom actions and of one wheel notch. */
    static constexpr double ZoomStep = 1.04;

protected:
    TObjectsCanvasController(TImgView32& view, TObjectsListController& list, int listKind);

    /** One layer per object of the item, in list order, with the offset (the layers go on top
     *  of the view's layers). */
    void AddObjectLayers(int offsetX, int offsetY);
    /** Frees every object layer; the area, the bars and the frame stay. */
    void FreeObjectLayers();
    /** The frame, made (minimum size 1 x 1, hidden) when missing. */
    TPageObjectRubberLayer& EnsureRubberBand();
    /** Brings what lies over the objects to the front (the bars, then the frame). */
    virtual void BringOverlaysToFront();
    virtual void BuildLayers() = 0;
    /** Nothing selected: the page editor hides the frame, the popup editor frames the popup. */
    virtual void SelectNothing() = 0;
    /** The list row follows the canvas' selection (with the list's events suppressed). */
    void SelectListRow(TPageObjectLayer* layer);
    /** Binds the frame to a child (the selected layer, or the popup area) with the two drag
     *  events, visible and taking the mouse. */
    void FrameChild(TPositionedLayer* child);
    /** The frame takes its child's place again after the child was placed anew. */
    void FollowChild();

    virtual void UpdatePositionControls();
    virtual void UpdateSelectionControls();
    /** Enables what a frame child that is no object layer offers; True when it handled it. */
    virtual bool EnableForOtherChild(TCanvasControlStates&) { return false; }
    void ControlsChanged();
    /** The page or popup shown differs from what was saved: every edit of the canvas marks it,
     *  so the question before unsaved changes are dropped comes. */
    void MarkItemChanged();
    /** The slider shows the selected layer's master alpha again after a store. */
    void ShowStoredOpacity();

    /** A label is stored and rendered again at the layer's size; so is the TODAY list where
     *  RenderTodayWhenSized (page editor). */
    void RenderSizedObject();
    virtual void RubberBandResizing(const TFloatRect& oldLocation, TFloatRect& newLocation, TRBDragState dragState,
                                    TShiftState shift);
    virtual void RubberBandUserChange();
    /** The frame's right and bottom at its left and top plus the layer bitmap's size. */
    void FitFrameToBitmap();
    /** The object's images turned or mirrored by turn when enabled; a quarter turn swaps the
     *  frame about its centre. */
    void Turn(void (TPageObjectLayer::*turn)(), bool quarter, bool enabled);

    /** The item's file actions, with a dialog of the data module opened in the libraries
     *  folder. Loading: the canvas shows nothing while load reads the file (it replaces the
     *  objects the layers and the list show; what was moved so far is stored first) and shows
     *  the item again afterwards, also when load raises. Nothing without an item or a file. */
    void LoadItemFromFile(TFileDialogOptions TSkinModule::*dialog, const std::function<void(bool shown)>& show,
                          const std::function<void(const QString& fileName)>& load);
    /** Saving: the modified layers are stored before save writes the file. */
    void SaveItemToFile(TFileDialogOptions TSkinModule::*dialog,
                        const std::function<void(const QString& fileName)>& save);

    /** Binds store and refresh to this canvas: they do nothing once it is gone. */
    void BindHooks(TEditorHook& store, TEditorHook& refresh);
    void SetCaption(const QString& caption) { FCaption = caption; }

    /** Whether the TODAY list is rendered again while it is sized. */
    bool RenderTodayWhenSized = true;
    /** Whether the TODAY list's height can be typed. */
    bool TodayHeightEditable = true;
    /** Whether the list row follows a selection made while a list event is handled. */
    bool SyncRowWhileUpdating = true;
    TCanvasControlStates FControls;

private:
    TImgView32& FView;
    TObjectsListController& FList;
    TLayerRef<TPageObjectLayer> FSelectedLayer;
    TLayerRef<TPageObjectRubberLayer> FRubberBand;
    /** The opacity the slider gave each object, kept across the rebuilds of the canvas. */
    TObjectFades FFades;
    QString FCaption;
    /** The hooks hold it weakly: a hook of a canvas that is gone does nothing. */
    std::shared_ptr<TObjectsCanvasController*> FHookTarget;
};

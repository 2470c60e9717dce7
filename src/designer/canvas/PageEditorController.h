#pragma once
// The page editor's canvas, free of widgets: one page on the 208 x 320 phone screen with its
// status bars as its SCREENTYPE asks, one layer per object (25 pixels down on a normal page),
// the selection frame, the page-type combo and the page file actions. The form around it is
// TFrameSkinPageEditor (FFrameSkinPageEditor.h).
//
// For the skin explorer (and any other host):
// - ShowPage (page) whenever a page is to be edited; from then on PageEditorStoreHook and
//   PageEditorRefreshHook (FVelmoranProgramVars.h) reach this canvas, so Save, the builder,
//   the tester and the object editors see the edited values;
// - ShowPage (nullptr) before the page shown, or any of its objects, is freed, reset, pasted
//   over or replaced by a load (Delete, Clear, Paste, New, Open, a whole-skin import): it
//   stores the modified layers into the page that still exists and lets go of the page, its
//   objects, the object list and the inspector. The hooks stay bound and do nothing then;
// - StoreLayers () is the store hook's work (the modified layers into their objects), for a
//   caller that holds the canvas itself.
//
// Layer order on the view: the object layers in list order (layer i shows object i), then the
// top and bottom bar, then the selection frame.

#include "designer/canvas/ObjectsCanvasController.h"
#include "designer/canvas/PhoneScreenGeometry.h"

class TSkinPage;

class TPageEditorController : public TObjectsCanvasController {
public:
    TPageEditorController(TImgView32& view, TObjectsListController& list);
    ~TPageEditorController() override;

    /** Stores and lets go of what was shown; then shows page (null: nothing) and binds the
     *  page editor's hooks to this canvas. */
    void ShowPage(TSkinPage* page);
    TSkinPage* Page() const { return FPage; }
    TSkinCollectionItem* Item() const override;

    /** The top and bottom bar; null where the page type has none. */
    TBitmapLayer* TopBarLayer() const { return FBars.TopBar(); }
    TBitmapLayer* BottomBarLayer() const { return FBars.BottomBar(); }

    /** The page-type combo was set to index (ignored while Updating): the page gets that
     *  SCREENTYPE and is changed; the canvas is rebuilt with the same object selected. */
    void PageTypeChanged(int index);

    /** "Load Page From File": the page open dialog in the libraries folder; the page takes the
     *  file's objects and SCREENTYPE and keeps its NAME and FILENAME. A file that is not a
     *  page file, or fails to read, leaves the page (and the layers moved so far) as it was;
     *  a read error is raised after the canvas shows the page again. */
    void ActionPageLoadFromFileExecute();
    /** "Save Page to File": the page save dialog in the libraries folder; the modified layers
     *  are stored first. */
    void ActionPageSaveToFileExecute();

protected:
    void BuildLayers() override;
    void SelectNothing() override;
    void BringOverlaysToFront() override;

private:
    /** Every layer freed, nothing selected, zoom 1. */
    void ClearLayers();
    /** The combo shows the type; the bars follow it (0 both, 1 the bottom bar, 2 none). */
    void SetPageType(int type);

    TSkinPage* FPage = nullptr;
    TStatusBarLayers FBars;
};

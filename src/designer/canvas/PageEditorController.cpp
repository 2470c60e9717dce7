/*
 * Drives the page editor's canvas. ShowPage stores the layers of what was shown and frees them,
 * then, with list events suppressed, binds the object list to the page's objects and builds one
 * layer per object plus the status bars. SetPageType keeps the page-type combo and the bars in
 * step with SCREENTYPE, and PageTypeChanged writes a new type back into the page and rebuilds. The
 * load and save actions go through the base class's file helpers, and a load keeps the page's NAME
 * and FILENAME.
 */
#include "designer/canvas/PageEditorController.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "document/XSkinPage.h"
#include "platform/widgets/ImageView.h"

TPageEditorController::TPageEditorController(TImgView32& view, TObjectsListController& list)
    : TObjectsCanvasController(view, list, lkPage)
{
    UpdateSelectionControls();
}

TPageEditorController::~TPageEditorController()
{
    // The bars go with the view's layers; the base frees them.
    FBars.Forget();
}

TSkinCollectionItem* TPageEditorController::Item() const { return FPage; }

void TPageEditorController::ShowPage(TSkinPage* page)
{
    // The modified layers go into the page still shown before ClearLayers frees them.
    StoreLayers();
    ClearLayers();
    FPage = nullptr;
    Updating = false;
    if (!page) {
        {
            // The list is unbound with events suppressed, so no selection event reaches the editor
            // while nothing is shown.
            const TSuppressListEvents suppressed(List());
            List().SetCollection(nullptr);
        }
        // -1 matches no geometry, so the combo shows no type and FBars.SetPageType returns at
        // once; the bars already went with ClearLayers.
        SetPageType(-1);
        UpdateSelectionControls();
        return;
    }
    FPage = page;
    // Rebinding on every shown page points the list's events at this canvas's ObjectsListChanged.
    List().OnListChangedEvent = [this](TObjectsListController* sender, int action, int itemNum) {
        ObjectsListChanged(sender, action, itemNum);
    };
    SetCaption(QStringLiteral("Skin Page Editor : ") + page->NAME());
    UpdatingControls = false;
    {
        // SetCollection and BuildLayers share one suppression, so the refill's selection event
        // does not reach ObjectsListChanged while the layers are built.
        const TSuppressListEvents suppressed(List());
        List().SetCollection(&page->Objects());
        BuildLayers();
    }
    UpdateSelectionControls();
    // From here on the program's store and refresh hooks reach this canvas.
    BindHooks(PageEditorStoreHook, PageEditorRefreshHook);
}

void TPageEditorController::ClearLayers()
{
    // The selection, the frame and the bars are references that read as empty once freed.
    FBars.Forget();
    // Clearing the view also frees the bar layers, which is why FBars only drops its references
    // first.
    View().Layers().Clear();
    View().SetScale(1.0f);
}

void TPageEditorController::BuildLayers()
{
    ClearLayers();
    if (!FPage) {
        UpdateSelectionControls();
        return;
    }
    // SCREENTYPE 0 gives (0, TopBarHeight); any other type gives (0, 0).
    const QPoint offset = PageObjectOffset(FPage->SCREENTYPE());
    AddObjectLayers(offset.x(), offset.y());
    // Also for a page without objects: its bars and its type are shown all the same.
    SetPageType(FPage->SCREENTYPE());
    UpdateSelectionControls();
}

void TPageEditorController::SetPageType(int type)
{
    {
        // Updating stays true while the combo changes, so a PageTypeChanged that it triggers
        // returns at once.
        const TFlagScope updating(Updating, true);
        FControls.PageType = PageTypeGeometry(type) ? type : -1;
        ControlsChanged();
    }
    FBars.SetPageType(View(), type);
}

void TPageEditorController::BringOverlaysToFront()
{
    // The bars come up before the base's overlays, so the selection frame ends above them.
    FBars.BringToFront();
    TObjectsCanvasController::BringOverlaysToFront();
}

void TPageEditorController::SelectNothing()
{
    TPageObjectRubberLayer& frame = EnsureRubberBand();
    frame.SetChildLayer(nullptr);
    frame.SetVisible(false);
    frame.SetMouseEvents(false);
    frame.OnResizing = nullptr;
    frame.OnUserChange = nullptr;
    UpdateSelectionControls();
    UpdatePositionControls();
    SelectListRow(nullptr);
}

void TPageEditorController::PageTypeChanged(int index)
{
    // Ignored while Updating, with no page, or for an index without a geometry.
    if (Updating || !FPage || !PageTypeGeometry(index))
        return;
    // The layers are stored first because RefreshLayers rebuilds them from the page.
    StoreLayers();
    FPage->SetSCREENTYPE(index);
    FPage->SetHasChange(true);
    RefreshLayers();
}

void TPageEditorController::ActionPageLoadFromFileExecute()
{
    // The page is captured by value because the reshow callback may run ShowPage (nullptr), which
    // clears FPage.
    TSkinPage* page = FPage;
    LoadItemFromFile(
        &TSkinModule::PageOpenDialog, [this, page](bool shown) { ShowPage(shown ? page : nullptr); },
        [page](const QString& fileName) {
            // ReadFromFile overwrites NAME and FILENAME, so both are kept here and put back
            // afterwards.
            const QString name = page->NAME();
            const QString file = page->FILENAME();
            page->ReadFromFile(fileName);   // a file it cannot take is named and changes nothing
            page->SetNAME(name);
            page->SetFILENAME(file);
            page->SetHasChange(true);
        });
}

void TPageEditorController::ActionPageSaveToFileExecute()
{
    SaveItemToFile(&TSkinModule::PageSaveDialog, [this](const QString& fileName) { FPage->SaveToFile(fileName); });
}

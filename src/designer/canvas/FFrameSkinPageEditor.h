#pragma once
// The page editor: the page's canvas (PageEditorController.h) in the shared canvas form, with
// the page-type combo and "Load Page From File" / "Save Page to File". The explorer's page
// properties frame (FFrameSkinPageProperties.h) holds it on its "Editor" tab.

#include "designer/canvas/ObjectsCanvasFrame.h"

#include <memory>

class QComboBox;
class TPageEditorController;
class TSkinPage;

class TFrameSkinPageEditor : public TObjectsCanvasFrame {
public:
    explicit TFrameSkinPageEditor(QWidget* parent = nullptr);
    ~TFrameSkinPageEditor() override;

    /** Shows page; nullptr detaches (see PageEditorController.h). */
    void ShowPage(TSkinPage* page);
    TSkinPage* Page() const;
    /** The store hook's work: the modified layers into their objects. */
    void StoreLayers(int code = 0);
    /** The refresh hook's work: store, rebuild, select the same object again. */
    void RefreshLayers(int code = 0);
    /** The splitter positions from / to EditorPageSplitPosLeft and EditorPageSplitPosTop of
     *  the program settings; nothing without settings. */
    void LoadLayout();
    void StoreLayout();

    TPageEditorController& Canvas() const { return *FCanvas; }

    QComboBox* cPageType;
    QAction* ActionPageLoadFromFile;
    QAction* ActionPageSaveToFile;

protected:
    void ShowControls() override;

private:
    std::unique_ptr<TPageEditorController> FCanvas;
};

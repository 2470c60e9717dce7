#pragma once
// The popup editor: the popup's canvas (PopUpEditorController.h) in the shared canvas form,
// with "Load Popup from File" / "Save Popup to File" and the red caption over the position
// fields while the popup area itself is selected. The explorer's popup properties frame
// (FFrameSkinPopUpProperties.h) holds it on its "Editor" tab.

#include "designer/canvas/ObjectsCanvasFrame.h"

#include <memory>

class TPopUpEditorController;
class TSkinPopUp;

class TFramePopUpEditor : public TObjectsCanvasFrame {
public:
    explicit TFramePopUpEditor(QWidget* parent = nullptr);
    ~TFramePopUpEditor() override;

    /** Shows popup; nullptr detaches (see PopUpEditorController.h). */
    void ShowPopUp(TSkinPopUp* popup);
    TSkinPopUp* PopUp() const;
    void StoreLayers(int code = 0);
    void RefreshLayers(int code = 0);
    /** The splitter positions from / to EditorPopUpSplitPosLeft and EditorPopUpSplitPosTop of
     *  the program settings; nothing without settings. */
    void LoadLayout();
    void StoreLayout();

    TPopUpEditorController& Canvas() const { return *FCanvas; }

    QLabel* LabelAreaCaption;
    QAction* ActionPopUpLoadFromFile;
    QAction* ActionPopupSaveToFile;

protected:
    void ShowControls() override;

private:
    std::unique_ptr<TPopUpEditorController> FCanvas;
};

/*
 * Builds the popup editor frame around a popup editor controller that the frame owns. It adds two
 * file actions and a red caption above the image column's other widgets, then binds itself to the
 * controller. Popup, layer and layout calls pass straight to the controller. ShowControls shows
 * the caption only while the controller's Controls().AreaCaptionVisible is set.
 */
#include "designer/canvas/FFrameSkinPopUpEditor.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/FFramePageObjectsList.h"
#include "designer/canvas/PopUpEditorController.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

TFramePopUpEditor::TFramePopUpEditor(QWidget* parent)
    : TObjectsCanvasFrame(parent, lkPopUp)
    , LabelAreaCaption(new QLabel(QStringLiteral("Edit PopUp Positions/Dimensions"), PanelForImage))
{
    setObjectName(QStringLiteral("FramePopUpEditor"));
    // The controller is built on the base frame's view and objects list, and it already exists
    // when Bind runs at the end of the constructor.
    FCanvas = std::make_unique<TPopUpEditorController>(View(), ObjectsList->List);
    using C = TObjectsCanvasController;
    ActionPopUpLoadFromFile = MakeAction("Load Popup from File", ImageList1Index::Open, [](C& c) {
        static_cast<TPopUpEditorController&>(c).ActionPopUpLoadFromFileExecute();
    });
    ActionPopupSaveToFile = MakeAction("Save Popup to File", ImageList1Index::Save, [](C& c) {
        static_cast<TPopUpEditorController&>(c).ActionPopupSaveToFileExecute();
    });
    AddFileActions(ActionPopUpLoadFromFile, ActionPopupSaveToFile);

    LabelAreaCaption->setObjectName(QStringLiteral("LabelAreaCaption"));
    LabelAreaCaption->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LabelAreaCaption->setContentsMargins(4, 2, 4, 0);
    // Index 0 puts the caption at the top of the image column, above the fields it describes.
    ImageColumn()->insertWidget(0, LabelAreaCaption);
    Bind(FCanvas.get());
}

TFramePopUpEditor::~TFramePopUpEditor()
{
    // Unbind runs while the controller still exists; the controller is freed only afterwards.
    Unbind();
    FCanvas.reset();
}

void TFramePopUpEditor::ShowPopUp(TSkinPopUp* popup)
{
    FCanvas->ShowPopUp(popup);
    setWindowTitle(FCanvas->Caption());
}

TSkinPopUp* TFramePopUpEditor::PopUp() const { return FCanvas->PopUp(); }

void TFramePopUpEditor::StoreLayers(int code) { FCanvas->StoreLayers(code); }

void TFramePopUpEditor::RefreshLayers(int code) { FCanvas->RefreshLayers(code); }

void TFramePopUpEditor::LoadLayout()
{
    if (const TProgramSettings* settings = GetProgramSettings())
        ApplyLayout(settings->EditorPopUpSplitPosLeft, settings->EditorPopUpSplitPosTop);
}

void TFramePopUpEditor::StoreLayout()
{
    if (TProgramSettings* settings = GetProgramSettings()) {
        settings->EditorPopUpSplitPosLeft = ImagePanelWidth();
        settings->EditorPopUpSplitPosTop = TreeHeight();
    }
}

void TFramePopUpEditor::ShowControls()
{
    TObjectsCanvasFrame::ShowControls();
    // Hidden, the caption keeps its room, so the fields below do not jump.
    QSizePolicy policy = LabelAreaCaption->sizePolicy();
    // This is set on every call, but the policy is the same each time, so repeating it changes
    // nothing.
    policy.setRetainSizeWhenHidden(true);
    LabelAreaCaption->setSizePolicy(policy);
    LabelAreaCaption->setVisible(FCanvas->Controls().AreaCaptionVisible);
}

/*
 * Builds the page editor frame around a page editor controller that the frame owns. It adds two
 * file actions and the page-type combo, then binds itself to the controller. Page, layer and
 * layout calls pass straight to the controller, and ShowControls copies the controller's page type
 * back into the combo.
 */
#include "designer/canvas/FFrameSkinPageEditor.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/FFramePageObjectsList.h"
#include "designer/canvas/PageEditorController.h"
#include "platform/widgets/UiBoundary.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>

TFrameSkinPageEditor::TFrameSkinPageEditor(QWidget* parent)
    : TObjectsCanvasFrame(parent, lkPage)
    , cPageType(new QComboBox(this))
{
    setObjectName(QStringLiteral("FrameSkinPageEditor"));
    // The controller is built on the base frame's view and objects list, and it already exists
    // when Bind runs at the end.
    FCanvas = std::make_unique<TPageEditorController>(View(), ObjectsList->List);
    using C = TObjectsCanvasController;
    ActionPageLoadFromFile = MakeAction("Load Page From File", ImageList1Index::Open, [](C& c) {
        static_cast<TPageEditorController&>(c).ActionPageLoadFromFileExecute();
    });
    ActionPageSaveToFile = MakeAction("Save Page to File", ImageList1Index::Save, [](C& c) {
        static_cast<TPageEditorController&>(c).ActionPageSaveToFileExecute();
    });
    AddFileActions(ActionPageLoadFromFile, ActionPageSaveToFile);

    cPageType->setObjectName(QStringLiteral("cPageType"));
    // One item per PageTypeGeometries entry, in table order, so a combo index is an index into
    // that table both ways: PageTypeChanged receives it and ShowControls sets it from
    // Controls().PageType.
    for (const TPageTypeGeometry& geometry : PageTypeGeometries)
        cPageType->addItem(QLatin1String(geometry.ComboText));
    cPageType->setToolTip(QStringLiteral("Page Type"));
    connect(cPageType, &QComboBox::currentIndexChanged, this, [this](int index) {
        RunCanvas([index](C& c) { static_cast<TPageEditorController&>(c).PageTypeChanged(index); });
    });
    AddToolBarWidget(cPageType);
    Bind(FCanvas.get());
}

TFrameSkinPageEditor::~TFrameSkinPageEditor()
{
    // Unbind runs while the controller still exists; only then is the controller freed.
    Unbind();
    FCanvas.reset();
}

void TFrameSkinPageEditor::ShowPage(TSkinPage* page)
{
    FCanvas->ShowPage(page);
    // The caption is read after the switch, so the title names the page now shown.
    setWindowTitle(FCanvas->Caption());
}

TSkinPage* TFrameSkinPageEditor::Page() const { return FCanvas->Page(); }

void TFrameSkinPageEditor::StoreLayers(int code) { FCanvas->StoreLayers(code); }

void TFrameSkinPageEditor::RefreshLayers(int code) { FCanvas->RefreshLayers(code); }

void TFrameSkinPageEditor::LoadLayout()
{
    if (const TProgramSettings* settings = GetProgramSettings())
        ApplyLayout(settings->EditorPageSplitPosLeft, settings->EditorPageSplitPosTop);
}

void TFrameSkinPageEditor::StoreLayout()
{
    if (TProgramSettings* settings = GetProgramSettings()) {
        settings->EditorPageSplitPosLeft = ImagePanelWidth();
        settings->EditorPageSplitPosTop = TreeHeight();
    }
}

void TFrameSkinPageEditor::ShowControls()
{
    TObjectsCanvasFrame::ShowControls();
    // Setting the index from the controller must not emit currentIndexChanged, else
    // PageTypeChanged would run for a value the page already holds.
    const QSignalBlocker blocker(cPageType);
    cPageType->setCurrentIndex(FCanvas->Controls().PageType);
    cPageType->setEnabled(FCanvas->Page() != nullptr);
}

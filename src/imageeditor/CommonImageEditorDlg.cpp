/*
 * Builds the image editor's window around the image view, with menus, toolbars, a layer table,
 * tool and grid pages and a status bar, and hands all editing to TImageEditorDocument. Input flows
 * one way: each QAction in FActions, built from ImgActionTable, calls Run, which runs
 * FDoc->Execute inside RunGuarded, and view events and layer-table clicks reach the document the
 * same way. Results flow back through the document's On* callbacks set in BindDocument, which
 * redraw action states, status, layer table, caption and effect menus. The window is also the
 * document's host: it runs modal showing and closing, and forwards tool and dialog calls to
 * TImageEditorFrames and the adjustment components.
 */
#include "imageeditor/CommonImageEditorDlg.h"

#include "imageeditor/ImageEditorFrames.h"
#include "imageeditor/ImageEditorGlyphs.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/WHtmlHelp.h"
#include "platform/widgets/FocusReturn.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/UiBoundary.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

namespace {

using A = TImgAction;
// A separator in the tables below.
constexpr int kSep = -1;

// A top-level menu: its caption and its items as action numbers, with kSep marking separators.
struct TMenuTable {
    const char* Caption;
    std::vector<int> Items;
};

// Lets action numbers and kSep share one int list.
int I(A a) { return int(a); }

// Built on the first call; BuildMenus walks it once per window.
const std::vector<TMenuTable>& MainMenuTable()
{
    static const std::vector<TMenuTable> menus = {
        {"Image", {I(A::NewImage), kSep, I(A::ImageLoadFromFile), I(A::ImageSaveToFile), I(A::ImageSaveAs), kSep,
                   I(A::ImportNewImage), I(A::ExportImage), kSep, I(A::Copy), I(A::Paste), I(A::ResizeBackground),
                   I(A::ClearBackground), kSep, I(A::Interpolated), kSep, I(A::Print), kSep, I(A::Apply),
                   I(A::ApplyAndClose), I(A::CloseEditor)}},
        {"Layers", {I(A::NewEmptyLayer), kSep, I(A::NewLayerFromFile), I(A::NewLayerFromClipboard), kSep,
                    I(A::NewLayerFromBackground), I(A::NewLayerClone), I(A::NewLayerWithAlpha),
                    I(A::NewLayerFromAllLayers), kSep, I(A::DeleteAllLayers), kSep, I(A::SelectPreviewLayer),
                    I(A::SelectNextLayer), kSep, I(A::FlattenToBackground), I(A::FlattenToSelectedLayer)}},
        {"Selection", {I(A::DeleteLayer), kSep, I(A::LoadToSelectedLayer), I(A::SaveSelectedLayer), kSep,
                       I(A::PasteToLayer), I(A::CopyLayer), kSep, I(A::Undo), I(A::ResetTransformations),
                       I(A::ClearLayer), I(A::FitToBackground), kSep, I(A::BringToFront), I(A::SendToBack),
                       I(A::UpOneLevel), I(A::DownOneLevel), kSep, I(A::FlipHorizontally), I(A::FlipVertically)}},
        {"Color", {I(A::FillBackground), I(A::FillSelectedLayer)}},
        {"Effects", {I(A::AdjustRGB), I(A::AdjustHSL), I(A::AdjustCMYK), I(A::AdjustContrast), kSep,
                     I(A::AdjustCurves), I(A::Gradient), I(A::DropShadow), kSep}},
        {"Editor", {I(A::EditorSettings), kSep, I(A::Help), kSep, I(A::About)}},
    };
    return menus;
}

// Items of the main toolbar. The zoom actions appear only here, not in any menu.
const std::vector<int> kToolBar1 = {
    I(A::ApplyAndClose), I(A::CloseEditor), kSep, I(A::Apply), I(A::NewImage), I(A::ImageLoadFromFile),
    I(A::ImageSaveToFile), kSep, I(A::ImportNewImage), I(A::ExportImage), kSep, I(A::Copy), I(A::Paste),
    I(A::ZoomIn), I(A::ZoomOut), I(A::ResetZoom), kSep, I(A::DeleteAllLayers), I(A::SelectPreviewLayer),
    I(A::SelectNextLayer), kSep, I(A::NewEmptyLayer), I(A::NewLayerFromFile), I(A::NewLayerFromClipboard), kSep,
    I(A::DeleteLayer), I(A::Undo), I(A::DownOneLevel), I(A::UpOneLevel), I(A::SendToBack), I(A::BringToFront),
    I(A::ClearLayer)};
// Bar above the layer table.
const std::vector<int> kLayerListBar = {I(A::NewEmptyLayer), I(A::NewLayerFromFile), I(A::NewLayerFromClipboard),
                                        kSep, I(A::DeleteLayer), kSep, I(A::DownOneLevel), I(A::UpOneLevel),
                                        I(A::BringToFront), I(A::SendToBack), kSep, I(A::DeleteAllLayers)};
// Bar above the selection panel, acting on the selected layer.
const std::vector<int> kLayerPanelBar = {I(A::LoadToSelectedLayer), I(A::SaveSelectedLayer), I(A::CopyLayer),
                                         I(A::PasteToLayer), kSep, I(A::Undo), I(A::ResetTransformations),
                                         I(A::ClearLayer)};
// Context menu of the image widget.
const std::vector<int> kPopupMenu = {I(A::Undo), kSep, I(A::DeleteLayer), kSep, I(A::BringToFront),
                                     I(A::SendToBack), I(A::UpOneLevel), I(A::DownOneLevel), kSep,
                                     I(A::FitToBackground), I(A::FlipHorizontally), I(A::FlipVertically)};

// Help topic of the editor, given both to setWhatsThis and to the F1 action.
constexpr int kHelpContext = 29508;

} // namespace

TCommonImageEditor::TCommonImageEditor(QWidget* parent) : TCommonIDEForm(parent)
{
    setWindowTitle(QStringLiteral("Image Editor"));
    setObjectName(QStringLiteral("CommonImageEditor"));
    // A tool window that stays above the others and can still be maximized.
    setWindowFlag(Qt::Tool, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWhatsThis(QString::number(kHelpContext));
    // F1 shows the editor's help topic.
    auto* contextHelp = new QAction(this);
    contextHelp->setShortcut(QKeySequence::HelpContents);
    // Window-wide, so F1 works whichever child has focus.
    contextHelp->setShortcutContext(Qt::WindowShortcut);
    connect(contextHelp, &QAction::triggered, this, [] { ApplicationHelpContext(kHelpContext); });
    addAction(contextHelp);
    SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
    resize(699 + 200, 600);

    FImageWidget = new TImage32Widget(this);
    FImageWidget->setMinimumWidth(300);
    FPages = new QTabWidget(this);
    // These pages are created without a parent; the tabs and BuildLayersTab's layout take
    // ownership. FSelectionPanel must exist before BuildLayersTab, which parents the panel bar to
    // it and lays it out.
    FToolPage = new QWidget;
    FGridPage = new QWidget;
    FSelectionPanel = new QWidget;
    FPages->addTab(BuildLayersTab(), QStringLiteral("Layers"));
    FPages->addTab(FGridPage, QStringLiteral("Grid"));
    FPages->addTab(FToolPage, QStringLiteral("Tool"));
    // The frames get the three pages before the document exists. Their callbacks are set only
    // after FDoc is built.
    FFrames = std::make_unique<TImageEditorFrames>(FToolPage, FGridPage, FSelectionPanel);

    TImgView32& view = ImgView();
    view.SetScaleMode(TScaleMode::smScale);
    view.SetScale(1);
    view.SetColor(clBtnFace);
    view.Bitmap().SetOuterColor(0x7FFF0000u);
    view.Bitmap().SetStretchFilter(TStretchFilter::sfNearest);
    TImageEditorHost& host = *this;
    // The window itself is the document's host, so the document calls back into this class through
    // TImageEditorHost.
    FDoc = std::make_unique<TImageEditorDocument>(view, host, GetImgDataModule());
    // The lambdas read FDoc at call time, so a rename or edit in the frames reaches the current
    // document.
    FFrames->OnLayerNameChanged = [this](TPropertyLayer* layer, const QString& name) {
        FDoc->LayerNameChanged(layer, name);
    };
    FFrames->OnLayerEdited = [this] { FDoc->LayerEdited(); };

    // Order matters: menus and toolbars look actions up in FActions, and the toolbars fill the
    // bars that BuildLayersTab made.
    BuildActions();
    BuildMenus();
    BuildToolBars();

    auto* statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(true);
    const int widths[4] = {150, 70, 80, 70};
    // Four labels. Only the last gets stretch 1, so it takes the spare width.
    for (size_t i = 0; i < FStatus.size(); ++i) {
        FStatus[i] = new QLabel(statusBar);
        FStatus[i]->setMinimumWidth(widths[i]);
        statusBar->addWidget(FStatus[i], i == 3 ? 1 : 0);
    }
    FStatus[2]->setText(QStringLiteral("Zoom 100%"));

    auto* middle = new QSplitter(Qt::Horizontal, this);
    middle->addWidget(FImageWidget);
    middle->addWidget(FPages);
    // Extra width goes to the image while the pages keep theirs, and the image cannot be
    // collapsed.
    middle->setStretchFactor(0, 1);
    middle->setStretchFactor(1, 0);
    middle->setCollapsible(0, false);
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(2);
    // The tool buttons stand in a vertical bar to the left of the splitter.
    centre->addWidget(FToolBar2);
    centre->addWidget(middle, 1);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->setMenuBar(FMenuBar);
    root->addWidget(FToolBar1);
    root->addLayout(centre, 1);
    root->addWidget(statusBar);

    // Bound only after every widget exists, so no callback can reach a missing widget. The last
    // two calls show the first state.
    BindView();
    BindDocument();
    ShowActionStates();
    ShowStatus();
}

TCommonImageEditor::~TCommonImageEditor()
{
    // The view outlives the document by a little (it is a child widget): it must not call in.
    TImgView32& view = ImgView();
    view.OnBitmapResize = nullptr;
    view.OnPaintStage = nullptr;
    view.OnMouseDown = nullptr;
    view.OnMouseMove = nullptr;
    view.OnMouseWheel = nullptr;
    // The selection is cleared while the document still exists; then the document goes, before the
    // child widgets.
    FDoc->SelectLayer(nullptr);
    FDoc.reset();
}

TImgView32& TCommonImageEditor::ImgView() { return *FImageWidget->ImgView(); }

QWidget* TCommonImageEditor::BuildLayersTab()
{
    // The layers page: its bar, the layer table, then the selection panel below with twice the
    // table's stretch.
    auto* page = new QWidget;
    FLayerListBar = new QToolBar(page);
    FLayerListBar->setIconSize(QSize(16, 16));
    FLayerList = new QTableWidget(0, 2, page);
    FLayerList->setHorizontalHeaderLabels({QStringLiteral("Index"), QStringLiteral("Name")});
    FLayerList->verticalHeader()->hide();
    FLayerList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FLayerList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Read-only, selected one whole row at a time. ShowLayerList fills it from the document.
    FLayerList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FLayerList->setShowGrid(true);
    FLayerList->setColumnWidth(0, 44);
    FLayerList->setColumnWidth(1, 180);
    FLayerList->horizontalHeader()->setStretchLastSection(true);
    FLayerPanelBar = new QToolBar(FSelectionPanel);
    FLayerPanelBar->setIconSize(QSize(16, 16));
    auto* selection = new QWidget(page);
    auto* selectionLayout = new QVBoxLayout(selection);
    selectionLayout->setContentsMargins(0, 0, 0, 0);
    selectionLayout->addWidget(FLayerPanelBar);
    selectionLayout->addWidget(FSelectionPanel, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(FLayerListBar);
    layout->addWidget(FLayerList, 1);
    layout->addWidget(selection, 2);
    return page;
}

void TCommonImageEditor::BuildActions()
{
    // One QAction per table entry, stored at its action's number so that FActions[size_t(a)] finds
    // it. Each trigger goes through Run.
    for (const TImgActionInfo& info : ImgActionTable) {
        auto* action = new QAction(QString::fromLatin1(info.Caption), this);
        action->setToolTip(QString::fromLatin1(info.Hint));
        action->setStatusTip(QString::fromLatin1(info.Hint));
        action->setIcon(ImageEditorGlyph(info.Action));
        const TImgAction a = info.Action;
        connect(action, &QAction::triggered, this, [this, a] { Run(a); });
        FActions[size_t(a)] = action;
    }
    // The check mark says it all; a glyph would hide it.
    Action(A::Interpolated)->setCheckable(true);

    FToolGroup = new QActionGroup(this);
    // Exclusive, so checking one tool unchecks the others.
    FToolGroup->setExclusive(true);
    for (const TPaintToolButton& button : PaintToolButtons) {
        auto* action = new QAction(QString::fromLatin1(button.Hint), FToolGroup);
        action->setCheckable(true);
        action->setIcon(PaintToolGlyph(button.Tool));
        const int tool = button.Tool;
        // A click sets the tool in the document. The document's OnToolChanged then checks the
        // matching button through ToolButton.
        connect(action, &QAction::triggered, this, [this, tool] {
            RunGuarded([&] { FDoc->SetTool(tool); });
        });
        FToolButtons[tool] = action;
    }
    // Tool 0 starts checked.
    FToolButtons[0]->setChecked(true);
}

namespace {
// Adds items in order. kSep becomes a new separator owned by target, and any other number is
// mapped to its action through the callback, so one QAction may appear in several menus and bars.
void AddItems(QWidget* target, const std::vector<int>& items, const std::function<QAction*(int)>& action)
{
    for (int item : items) {
        if (item == kSep) {
            auto* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        } else {
            target->addAction(action(item));
        }
    }
}
} // namespace

void TCommonImageEditor::BuildMenus()
{
    FMenuBar = new QMenuBar(this);
    const auto action = [this](int item) { return FActions[size_t(item)]; };
    for (const TMenuTable& table : MainMenuTable()) {
        QMenu* menu = FMenuBar->addMenu(QString::fromLatin1(table.Caption));
        menu->setObjectName(QString::fromLatin1(table.Caption));
        menu->setToolTipsVisible(true);
        AddItems(menu, table.Items, action);
        // The Effects menu gets both submenus after its own items and its trailing separator;
        // ShowEffectMenus fills them later.
        if (menu->title() == QStringLiteral("Effects")) {
            FEffectsMenu = menu;
            FStandardEffectsMenu = menu->addMenu(QStringLiteral("Standard Effects"));
            FStandardEffectsMenu->setObjectName(QStringLiteral("StandardEffects"));
            FMatrixEffectsMenu = menu->addMenu(QStringLiteral("Custom Matrix Effects"));
            FMatrixEffectsMenu->setObjectName(QStringLiteral("CustomMatrixEffects"));
        } else if (menu->title() == QStringLiteral("Selection")) {
            // Each opening first calls the document, through mnArrangeClick or mnLayersClick.
            connect(menu, &QMenu::aboutToShow, this, [this] { FDoc->mnArrangeClick(); });
        } else if (menu->title() == QStringLiteral("Layers")) {
            connect(menu, &QMenu::aboutToShow, this, [this] { FDoc->mnLayersClick(); });
        }
    }
    FPopup = new QMenu(this);
    AddItems(FPopup, kPopupMenu, action);
    // A right-click on the image opens FPopup at the cursor, mapped to screen coordinates.
    FImageWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FImageWidget, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { FPopup->popup(FImageWidget->mapToGlobal(p)); });
}

// Exact, case-sensitive title match over the top-level menus only. It returns null when none
// matches, so "effects" finds nothing.
QMenu* TCommonImageEditor::Menu(const QString& Caption) const
{
    for (QAction* action : FMenuBar->actions())
        if (action->menu() && action->menu()->title() == Caption)
            return action->menu();
    return nullptr;
}

void TCommonImageEditor::BuildToolBars()
{
    const auto action = [this](int item) { return FActions[size_t(item)]; };
    FToolBar1 = new QToolBar(this);
    FToolBar1->setIconSize(QSize(18, 18));
    AddItems(FToolBar1, kToolBar1, action);
    AddItems(FLayerListBar, kLayerListBar, action);
    AddItems(FLayerPanelBar, kLayerPanelBar, action);
    FToolBar2 = new QToolBar(this);
    FToolBar2->setOrientation(Qt::Vertical);
    FToolBar2->setIconSize(QSize(20, 20));
    // The vertical bar takes the tool actions in the order they joined the group.
    FToolBar2->addActions(FToolGroup->actions());
}

QAction* TCommonImageEditor::ToolButton(int Tool) const
{
    const auto it = FToolButtons.find(Tool);
    // Null for a tool without a button.
    return it == FToolButtons.end() ? nullptr : it->second;
}

void TCommonImageEditor::BindView()
{
    TImgView32& view = ImgView();
    view.OnBitmapResize = [this](TCustomImage32&) { FDoc->UpdateStatusBar(); };
    view.OnPaintStage = [this](TCustomImage32&, TBitmap32& buffer, int stage) { FDoc->ImgViewPaintStage(buffer, stage); };
    view.OnMouseDown = [this](TCustomImage32&, TMouseButton button, TShiftState shift, int x, int y, TCustomLayer* layer) {
        RunGuarded([&] { FDoc->ImgViewMouseDown(button, shift, x, y, layer); });
    };
    view.OnMouseMove = [this](TCustomImage32&, TShiftState shift, int x, int y, TCustomLayer*) {
        RunGuarded([&] { FDoc->ImgViewMouseMove(shift, x, y); });
    };
    // handled is set before the document runs, so the view leaves the wheel alone even if that
    // call does not finish. Wheel up passes true.
    view.OnMouseWheel = [this](TCustomImage32&, TShiftState, int delta, QPoint, bool& handled) {
        handled = true;
        RunGuarded([&] { FDoc->ImgViewMouseWheel(delta > 0); });
    };
    connect(FLayerList, &QTableWidget::itemSelectionChanged, this, [this] {
        // Selection changes that the window makes itself are ignored while FShowingList is set.
        if (FShowingList)
            return;
        const QList<QTableWidgetItem*> items = FLayerList->selectedItems();
        if (!items.isEmpty())
            RunGuarded([&] { FDoc->LayerListSelectItem(items.first()->row()); });
    });
}

void TCommonImageEditor::BindDocument()
{
    // Each callback redraws one part of the window from the document's current state.
    FDoc->OnActionsChanged = [this] { ShowActionStates(); };
    FDoc->OnStatusChanged = [this] { ShowStatus(); };
    FDoc->OnLayerListChanged = [this] { ShowLayerList(); };
    FDoc->OnLayerListSelection = [this] { ShowLayerListSelection(); };
    FDoc->OnCaptionChanged = [this] { setWindowTitle(FDoc->Caption()); };
    FDoc->OnEffectMenusChanged = [this] { ShowEffectMenus(); };
    FDoc->OnToolChanged = [this](int tool) {
        if (QAction* button = ToolButton(tool))
            button->setChecked(true);
    };
}

void TCommonImageEditor::Run(TImgAction Action) { RunGuarded([&] { FDoc->Execute(Action); }); }

void TCommonImageEditor::ShowActionStates()
{
    for (const TImgActionInfo& info : ImgActionTable) {
        QAction* action = FActions[size_t(info.Action)];
        if (!action)
            return;
        action->setEnabled(FDoc->Enabled(info.Action));
        action->setVisible(FDoc->Visible(info.Action));
        if (action->isCheckable())
            action->setChecked(FDoc->Checked(info.Action));
    }
    // Null unless BuildMenus found an "Effects" menu.
    if (FEffectsMenu)
        FEffectsMenu->setEnabled(FDoc->EffectsMenuEnabled());
}

void TCommonImageEditor::ShowEffectMenus()
{
    const auto fill = [this](QMenu* menu, const std::vector<TEffectMenuItem>& items, void (TImageEditorDocument::*click)(int)) {
        // A submenu is filled once; a non-empty one is left as it is.
        if (!menu->isEmpty())
            return;
        for (const TEffectMenuItem& item : items) {
            if (item.Separator) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(item.Caption);
            action->setData(item.Tag);
            const int tag = item.Tag;
            // The pointer to member picks which document click runs with the item's tag.
            connect(action, &QAction::triggered, this, [this, click, tag] { RunGuarded([&] { (FDoc.get()->*click)(tag); }); });
        }
    };
    fill(FStandardEffectsMenu, FDoc->StandardEffectsMenu(), &TImageEditorDocument::EffectsMenuClick);
    fill(FMatrixEffectsMenu, FDoc->MatrixEffectsMenu(), &TImageEditorDocument::MatrixEffectsMenuClick);
}

void TCommonImageEditor::ShowLayerList()
{
    // Filled with its updates held back; its own selection event must not select again.
    FShowingList = true;
    FLayerList->setUpdatesEnabled(false);
    const std::vector<TLayerListRow>& rows = FDoc->LayerRows();
    // Cleared under the guard before the rows change, so the selection handler sends no row to the
    // document.
    FLayerList->clearSelection();
    FLayerList->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        FLayerList->setItem(r, 0, new QTableWidgetItem(QString::number(rows[size_t(r)].Index)));
        FLayerList->setItem(r, 1, new QTableWidgetItem(rows[size_t(r)].Name));
    }
    FLayerList->setUpdatesEnabled(true);
    FShowingList = false;
    // Called after the guard is lowered, so the table's selection follows the document again.
    ShowLayerListSelection();
}

void TCommonImageEditor::ShowLayerListSelection()
{
    const int row = FDoc->SelectedRow();
    // A row outside the table, such as -1 for no selection, clears the selection under the guard.
    if (row >= 0 && row < FLayerList->rowCount()) {
        FLayerList->selectRow(row);
    } else {
        FShowingList = true;
        FLayerList->clearSelection();
        FShowingList = false;
    }
}

void TCommonImageEditor::ShowStatus()
{
    // Reads the panel texts afresh for each label.
    for (size_t i = 0; i < FStatus.size(); ++i)
        FStatus[i]->setText(FDoc->StatusPanels()[i]);
}

// --- the window's part of the protocol --------------------------------------------------

int TCommonImageEditor::ExecuteFor(TPersistent* Obj, int, int, int)
{
    // Anything that is not a TBitmap32 arrives as null.
    return ExecuteFor(dynamic_cast<TBitmap32*>(Obj));
}

int TCommonImageEditor::ExecuteFor(TBitmap32* Bitmap)
{
    int result = 0;
    // result stays 0 unless the document's call assigns it.
    RunGuarded([&] { result = FDoc->ExecuteFor(Bitmap); });
    return result;
}

void TCommonImageEditor::SaveFormPosition(TSuperMemINI* Ini, const TIDEFormClassRec& Rec)
{
    // Editor settings go into the same ini after the window's position.
    TCommonIDEForm::SaveFormPosition(Ini, Rec);
    SaveImageEditorSettings(GetImgDataModule(), Ini);
}

void TCommonImageEditor::LoadFormPosition(TSuperMemINI* Ini, TIDEFormClassRec& Rec)
{
    TCommonIDEForm::LoadFormPosition(Ini, Rec);
    // A malformed key is reported and keeps its value; the window still opens.
    RunGuarded([&] { LoadImageEditorSettings(GetImgDataModule(), Ini); });
}

bool TCommonImageEditor::EditSettings() { return false; }

bool TCommonImageEditor::ShowAbout()
{
    // Shows the document's about text in an information box and always reports it handled.
    ShowAbout(FDoc->AboutText());
    return true;
}

void TCommonImageEditor::ShowAbout(const QString& Text) { MessageDlg(Text, TMsgDlgType::mtInformation, mbOK); }

// A fixed caption; the returning overload below wraps this one.
void TCommonImageEditor::GetEditorCaption(QString& Caption) const { Caption = QStringLiteral("Image Editor"); }

QString TCommonImageEditor::GetEditorCaption() const
{
    QString caption;
    GetEditorCaption(caption);
    return caption;
}

void TCommonImageEditor::done(int Result)
{
    // Every closing clears the editor: the next opening starts empty.
    RunGuarded([&] { FDoc->ClearEditor(); });
    // Cleared before the base ends the dialog, so an EndModal arriving during the close does
    // nothing.
    FInModal = false;
    TCommonIDEForm::done(Result);
    // The window that handed the picture in is the user's again, not the window the window
    // manager picks (the main window behind it, which the next Alt+F4 would close).
    ActivateAgain(FHandedInBy);
    // Forgotten, so the next closing activates nothing unless SetEditedBitmap sets it again.
    FHandedInBy = nullptr;
}

// Cancel goes through done, so it also clears the editor and returns focus.
void TCommonImageEditor::reject() { done(mrCancel); }

bool TCommonImageEditor::CloseQuery()
{
    // A save that fails keeps the window open with its work.
    bool canClose = false;
    RunGuarded([&] { canClose = FDoc->CloseQuery(); });
    return canClose;
}

void TCommonImageEditor::closeEvent(QCloseEvent* event)
{
    if (!CloseQuery()) {
        // An ignored event keeps the window open.
        event->ignore();
        return;
    }
    TCommonIDEForm::closeEvent(event);
}

bool TCommonImageEditor::WindowVisible() const { return isVisible(); }

int TCommonImageEditor::ShowWindow(bool Modal)
{
    if (!Modal) {
        show();
        // Not modal, so it returns 0 at once.
        return 0;
    }
    // Set while RunModal blocks, so EndModal knows a modal loop is running.
    FInModal = true;
    const int result = RunModal(*this);
    FInModal = false;
    return result;
}

void TCommonImageEditor::EndModal(int Result)
{
    // Outside a modal run the request is ignored.
    if (FInModal)
        done(Result);
}

void TCommonImageEditor::CloseWindow() { close(); }

void TCommonImageEditor::SetEditedBitmap(TBitmap32* Bitmap)
{
    // A null bitmap sets the form type to none and clears FHandedInBy.
    SetIDEFormType(Bitmap ? TCommonIDEFormType::CFTEditor : TCommonIDEFormType::CFTNone);
    SetEditedObject(Bitmap);
    QWidget* active = QApplication::activeWindow();
    // The window active at hand-in is kept for done, unless it is the editor itself.
    FHandedInBy = Bitmap && active != this ? active : nullptr;
}

void TCommonImageEditor::SetStayOnTop(bool OnTop)
{
    // A shown window that changes its flags is hidden, which would end its modal loop; the
    // file dialogs are transient for this window and stay above it anyway.
    if (!isVisible())
        setWindowFlag(Qt::WindowStaysOnTopHint, OnTop);
}

// --- the frames and dialogs ------------------------------------------------------------

void TCommonImageEditor::SetToolBitmap(TBitmap32* Bitmap) { FFrames->SetToolBitmap(Bitmap); }
// These host calls only forward to the frames object built in the constructor.
void TCommonImageEditor::SetToolLayer(TExtBitmapLayer* Layer) { FFrames->SetToolLayer(Layer); }
TBitmap32* TCommonImageEditor::ToolBitmap() const { return FFrames->ToolBitmap(); }
void TCommonImageEditor::SetTool(int Tool) { FFrames->SetTool(Tool); }
TColor32 TCommonImageEditor::ToolColor() const { return FFrames->ToolColor(); }
void TCommonImageEditor::ToolMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FFrames->ToolMouseDown(Button, Shift, X, Y);
}
void TCommonImageEditor::ToolMouseMove(TShiftState Shift, int X, int Y) { FFrames->ToolMouseMove(Shift, X, Y); }
TGridLayer* TCommonImageEditor::CreateGridLayer(TCustomImage32& View) { return FFrames->CreateGridLayer(View); }
void TCommonImageEditor::BindSelectionFrame(TExtRubberBandLayer* Frame) { FFrames->BindSelectionFrame(Frame); }

std::optional<TNewImageChoice> TCommonImageEditor::RunNewImageDialog(TCustomImage32& View, int Width, int Height,
                                                                     TColor32 Color)
{
    return FFrames->RunNewImageDialog(View, Width, Height, Color);
}

std::optional<QSize> TCommonImageEditor::RunResizeDialog(TBitmap32& Bitmap) { return FFrames->RunResizeDialog(Bitmap); }
bool TCommonImageEditor::RunAlphaLayerDialog(TBitmap32& Dest) { return FFrames->RunAlphaLayerDialog(Dest); }

bool TCommonImageEditor::RunAdjustmentDialog(TImgAdjustment Kind, TBitmap32& Bitmap, int Index)
{
    // Index matters only to the two effects cases. Each case returns its component's answer.
    switch (Kind) {
    case TImgAdjustment::RGB: return CompColorAdj1.ExecuteRGB(&Bitmap);
    case TImgAdjustment::HSL: return CompColorAdj1.ExecuteHSL(&Bitmap);
    case TImgAdjustment::CMYK: return CompColorAdj1.ExecuteCMYK(&Bitmap);
    case TImgAdjustment::Contrast: return CompContrastAdj1.Execute(&Bitmap);
    case TImgAdjustment::Curves: return CompCurvesAdj1.Execute(&Bitmap);
    case TImgAdjustment::Gradient: return CompGradient1.Execute(&Bitmap);
    case TImgAdjustment::DropShadow: return CompMakeShadow1.Execute(&Bitmap);
    case TImgAdjustment::StandardEffects: return CompEffectsAdj1.Execute(&Bitmap, Index);
    case TImgAdjustment::MatrixEffects: return CompMatrixEffectsAdj1.Execute(&Bitmap, Index);
    }
    // Reached only for a value outside the listed kinds.
    return false;
}

void TCommonImageEditor::PrintImage(const TBitmap32& Image, const QString& Title)
{
    // The editor is the user's again once the preview is gone, however it was closed.
    const TFocusReturn back(this);
    QPrinter printer;
    printer.setDocName(Title);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(Title);
    // Converted once. The preview lambda holds it by reference, which stays valid because RunModal
    // returns before this function does.
    const QImage picture = Image.AsQImage();
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&picture](QPrinter* target) {
        QPainter painter(target);
        // The printer's own scaling, linear as the image's stretch filter asks; our stored
        // pixels are only read.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The printable area in device pixels at the printer's resolution.
        const QRect page = target->pageLayout().paintRectPixels(target->resolution());
        QRect fit;
        // FitRectKeepAspect writes into fit the rectangle for the picture within a page-sized
        // rectangle at the origin.
        FitRectKeepAspect(picture.rect(), QRect(QPoint(0, 0), page.size()), fit);
        painter.drawImage(fit, picture);
    });
    RunModal(preview);
}

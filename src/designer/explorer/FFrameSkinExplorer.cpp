/*
 * A Qt frame that acts as the view of TSkinExplorerController, which it holds as FController. It
 * has a toolbar and a context menu whose actions run controller commands through RunGuarded.
 * Beside them sits a tree of the skin (root, pages list, popups list and their items), and each
 * tree item stores its node's kind and index in item data roles. A splitter puts the tree next to
 * a scrolled stack of property frames. The controller drives the frame back through the callbacks
 * bound in BindController: it rebuilds the tree, mirrors its selection without signals echoing
 * back, enables the actions and shows the property page of the selected node. The tree panel's
 * width follows its texts through FitTreeColumn, which runs on showing, on viewport resizes and
 * after text changes.
 */
#include "designer/explorer/FFrameSkinExplorer.h"

#include "designer/app/ProgramModule.h"
#include "designer/canvas/FFrameSkinPageProperties.h"
#include "designer/canvas/FFrameSkinPopUpProperties.h"
#include "designer/explorer/CaptionStrip.h"
#include "designer/explorer/FFrameSkinProperties.h"
#include "platform/core/FlagScope.h"
#include "platform/widgets/UiBoundary.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Every tree item carries its node's kind and index under these roles; FillTree writes them and
// NodeOf reads them back.
constexpr int NodeKindRole = Qt::UserRole;
constexpr int NodeIndexRole = Qt::UserRole + 1;
/** The tree panel is never narrower than this. */
constexpr int MinTreeWidth = 180;
/** The tree's width before its texts ask for more. */
constexpr int FirstTreeWidth = MinTreeWidth + 60;
/** Room after the widest text of a tree wider than at first, so that it does not touch the
 *  tree's frame. */
constexpr int TreeTextMargin = 8;

// Gives an empty icon when there is no skin module or the index is negative.
QIcon ImageList1Icon(int index)
{
    const TSkinModule* module = SkinModule();
    return module && index >= 0 ? module->ImageList1.Icon(index) : QIcon();
}

} // namespace

TFrameSkinExplorer::TFrameSkinExplorer(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameSkinExplorer"));
    // The actions must exist before the toolbar and the context menu are built from them.
    CreateActions();

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    // ActionFileSave is left off the toolbar and reaches the user only through the context menu's
    // save entry.
    const QList<QList<QAction*>> groups = {
        {ActionPageAdd, ActionPopUpAdd}, {ActionPageAddFromFile, ActionPopUpAddFromFile}, {ActionDelete},
        {ActionMoveUp, ActionMoveDown}, {ActionCopy, ActionPaste}, {ActionClear}, {ActionObjectHelp},
    };
    for (const QList<QAction*>& group : groups) {
        // A separator goes in only before groups that follow others, so the toolbar never starts
        // with one.
        if (!ToolBar1->actions().isEmpty())
            ToolBar1->addSeparator();
        ToolBar1->addActions(group);
    }

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    SkinProperties = new TFrameSkinProperties(PageControl1);
    PageControl1->addWidget(SkinProperties);
    PageProperties = new TFrameSkinPageProperties(PageControl1);
    PageControl1->addWidget(PageProperties);
    PopUpProperties = new TFrameSkinPopUpProperties(PageControl1);
    PageControl1->addWidget(PopUpProperties);
    // The pages are added in the order skin, page, popup, no editor; ShowPropertyPage picks a page
    // by its position in this stack.
    PageControl1->addWidget(MakeNoEditorPage());

    Splitter2 = new QSplitter(Qt::Horizontal, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    Splitter2->addWidget(MakeTreePanel());
    // The property frames need more room than the main window's first size gives; they scroll
    // in what there is and fill what there is more.
    PageControlScroller = new QScrollArea(this);
    PageControlScroller->setObjectName(QStringLiteral("PageControlScroller"));
    PageControlScroller->setWidgetResizable(true);
    PageControlScroller->setFrameShape(QFrame::NoFrame);
    PageControlScroller->setWidget(PageControl1);
    Splitter2->addWidget(PageControlScroller);
    // When the splitter grows, only the property side takes the extra room, and the tree keeps its
    // width.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    // The tree starts at FirstTreeWidth (240); FitTreeColumn widens it once its texts are known.
    Splitter2->setSizes({FirstTreeWidth, 600});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Splitter2, 1);

    MakePopupMenu();
    // The callbacks are bound before ApplyActionStates reads the controller, so nothing the
    // controller reports afterwards is lost.
    BindController();
    ApplyActionStates();
    ShowPropertyPage(NoEditorPageIndex);
}

// Members are destroyed after this body and the child widgets only afterwards in the base
// destructor, so from here on nothing may reach FController.
TFrameSkinExplorer::~TFrameSkinExplorer()
{
    // The child widgets outlive the controller: none of them may call into it from here on.
    TreeView1->blockSignals(true);
    SkinProperties->OnNameChanged = nullptr;
    PageProperties->OnNameChanged = nullptr;
    PopUpProperties->OnNameChanged = nullptr;
}

void TFrameSkinExplorer::CreateActions()
{
    using namespace ImageList1Index;
    // Each action gets its caption, a hint used as both tooltip and status tip, and an icon from
    // the module's image list. Triggering it calls the given controller member through RunGuarded;
    // the connection's context is this frame.
    auto make = [this](const char* caption, const char* hint, int image, void (TSkinExplorerController::*execute)()) {
        auto* action = new QAction(QLatin1String(caption), this);
        action->setToolTip(QLatin1String(hint));
        action->setStatusTip(QLatin1String(hint));
        action->setIcon(ImageList1Icon(image));
        connect(action, &QAction::triggered, this,
                [this, execute] { RunGuarded([this, execute] { (FController.*execute)(); }); });
        return action;
    };
    using C = TSkinExplorerController;
    ActionPageAdd = make("Add New Skin Page", "Add New Skin Page", AddPage, &C::ActionPageAddExecute);
    ActionPopUpAdd = make("Add New PopUp", "Add New PopUp", AddPopUp, &C::ActionPopUpAddExecute);
    ActionDelete = make("Delete Selected Object", "Delete Selected Object", Delete, &C::ActionDeleteExecute);
    ActionFileSave = make("Save", "Save", Save, &C::ActionFileSaveExecute);
    ActionCopy = make("Copy Selected Object Clipboard", "Copy Selected Object Clipboard", Copy, &C::ActionCopyExecute);
    ActionPaste = make("Paste To Selected an Clipboard Object", "Paste To Selected an Clipboard Object", Paste,
                       &C::ActionPasteExecute);
    ActionMoveUp = make("Move Up Selected Object ", "Move Up Selected Object", MoveUp, &C::ActionMoveUpExecute);
    ActionMoveDown = make("Move Down Selected Object", "Move Down Selected Object", MoveDown, &C::ActionMoveDownExecute);
    ActionClear = make("Clear Selected Object", "Clear Selected Object", Clear, &C::ActionClearExecute);
    ActionPageAddFromFile = make("Add Page(s) to Skin From file(s)", "Add Page(s) to Skin From file(s)",
                                 AddPageFromFile, &C::ActionPageAddFromFileExecute);
    ActionPopUpAddFromFile = make("Add PopUp(s) to Skin From file(s)", "Add PopUp(s) to Skin From file(s)",
                                  AddPopUpFromFile, &C::ActionPopUpAddFromFileExecute);
    ActionObjectHelp = make("Get Help for selected object", "Get Help for selected object", Help,
                            &C::ActionObjectHelpExecute);
}

QWidget* TFrameSkinExplorer::MakeTreePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // The splitter has collapsing turned off, so the panel never shrinks below MinTreeWidth.
    panel->setMinimumWidth(MinTreeWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakeCaptionStrip(QStringLiteral("Skin Explorer"), panel));

    TreeView1 = new QTreeWidget(panel);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setAllColumnsShowFocus(true);
    TreeView1->setIconSize(QSize(16, 16));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeView1->setExpandsOnDoubleClick(false);
    // Long page names scroll sideways rather than lose their end, and the selection spans
    // the whole row (FitTreeColumn).
    TreeView1->setTextElideMode(Qt::ElideNone);
    // The single column has a fixed size and does not stretch, so only FitTreeColumn sets its
    // width.
    TreeView1->header()->setSectionResizeMode(QHeaderView::Fixed);
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Viewport resizes reach eventFilter, which refits the column.
    TreeView1->viewport()->installEventFilter(this);
    // The selection stays as visible when the tree loses the focus.
    QPalette palette = TreeView1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    TreeView1->setPalette(palette);
    layout->addWidget(TreeView1, 1);

    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // A null current item becomes an empty node, which tells the controller that nothing is
        // selected.
        RunGuarded([this, current] { FController.TreeView1Change(NodeOf(current)); });
    });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this,
            [this] { RunGuarded([this] { FController.TreeView1DblClick(); }); });
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(at)); });
    return panel;
}

QWidget* TFrameSkinExplorer::MakeNoEditorPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("NoEditor"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel* strip = MakeCaptionStrip(QStringLiteral("No Editor for this Object"), page);
    // This style replaces the strip's default one to colour the no-editor caption differently.
    strip->setStyleSheet(QStringLiteral("QLabel { background: #a01818; color: white; font-weight: bold; padding: 3px 6px; }"));
    layout->addWidget(strip);
    auto* picture = new QLabel(page);
    picture->setObjectName(QStringLiteral("NoEditorPicture"));
    picture->setPixmap(QPixmap(QStringLiteral(":/velmoran/About.png")));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture, 1);
    return page;
}

void TFrameSkinExplorer::MakePopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({ActionPageAdd, ActionPopUpAdd, ActionDelete});
    PopupMenu1->addSeparator();
    // These three carry the explorer's own commands under their menu captions: the editor tab
    // of the selected node, and its text source written into the skin's folder.
    QAction* edit = PopupMenu1->addAction(QStringLiteral("Edit Selected Object"));
    edit->setObjectName(QStringLiteral("EditSelectedObject"));
    connect(edit, &QAction::triggered, this, [this] { RunGuarded([this] { FController.TreeView1DblClick(); }); });
    QAction* load = PopupMenu1->addAction(QStringLiteral("Load to Selected From File"));
    load->setObjectName(QStringLiteral("LoadSelectedFromFile"));
    load->setEnabled(false);
    QAction* save = PopupMenu1->addAction(QStringLiteral("Save Selected to File"));
    save->setObjectName(QStringLiteral("SaveSelectedToFile"));
    // The save entry starts out matching ActionFileSave's enabled state, follows every later
    // change of it, and triggers it when chosen.
    save->setEnabled(ActionFileSave->isEnabled());
    connect(ActionFileSave, &QAction::enabledChanged, save, &QAction::setEnabled);
    connect(save, &QAction::triggered, ActionFileSave, &QAction::trigger);
}

void TFrameSkinExplorer::BindController()
{
    // The controller calls these callbacks whenever its state changes; each one brings the widgets
    // back in line with it.
    FController.OnTreeRebuilt = [this] { FillTree(); };
    FController.OnSelectionMoved = [this] { MirrorSelection(); };
    FController.OnActionStatesChanged = [this] { ApplyActionStates(); };
    FController.OnNodeTextChanged = [this](const TExplorerNode& node) {
        // A node with no tree item still causes a refit; when there is an item, its text is
        // refreshed before the column is fitted to the new texts.
        if (QTreeWidgetItem* item = ItemOf(node))
            item->setText(0, FController.NodeText(node));
        FitTreeColumn(true);
    };
    FController.OnShowSkin = [this](TSkinComponent* skin) {
        ShowPropertyPage(SkinPageIndex);
        SkinProperties->ShowSkin(skin);
    };
    FController.OnShowNoEditor = [this] { ShowPropertyPage(NoEditorPageIndex); };
    FController.OnShowPage = [this](TSkinPage* page) {
        ShowPropertyPage(PagePageIndex);
        PageProperties->ShowPage(page);
    };
    FController.OnShowPopUp = [this](TSkinPopUp* popup) {
        ShowPropertyPage(PopUpPageIndex);
        PopUpProperties->ShowPopUp(popup);
    };
    // The property frames let go of the item with their editors, so that neither keeps it.
    FController.OnPageEditorShowNothing = [this] { PageProperties->ShowPage(nullptr); };
    FController.OnPopUpEditorShowNothing = [this] { PopUpProperties->ShowPopUp(nullptr); };
    FController.OnShowEditorTab = [this](TExplorerPage page) {
        if (page == epSkin)
            SkinProperties->ShowColorsEditor();
        else if (page == epPage)
            PageProperties->PageControl1->setCurrentIndex(TFrameSkinPageProperties::EditorTab);
        else if (page == epPopUp)
            PopUpProperties->PageControl1->setCurrentIndex(TFrameSkinPopUpProperties::EditorTab);
    };
    // A rename in any property frame refreshes the selected node's text in the tree.
    const auto nameChanged = [this] { FController.UpdateSelectedNodeText(); };
    SkinProperties->OnNameChanged = nameChanged;
    PageProperties->OnNameChanged = nameChanged;
    PopUpProperties->OnNameChanged = nameChanged;
}

void TFrameSkinExplorer::ShowPropertyPage(int index)
{
    // The scroller gives the page control the room its shown page needs: the pages it hides
    // (the page and popup editors are the widest) do not widen it.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setSizePolicy(i == index ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                                          : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    PageControl1->setCurrentIndex(index);
    // Asks the scroller to take the new size hint into account, so it scrolls or fills for the
    // newly shown page.
    PageControl1->updateGeometry();
}

TExplorerNode TFrameSkinExplorer::NodeOf(const QTreeWidgetItem* item)
{
    if (!item)
        return {};
    // An item without these roles would read as kind 0 and index 0, because QVariant::toInt gives
    // 0 when empty.
    return {item->data(0, NodeKindRole).toInt(), item->data(0, NodeIndexRole).toInt()};
}

QTreeWidgetItem* TFrameSkinExplorer::ItemOf(const TExplorerNode& node) const
{
    // The tree holds at most one top-level item, the skin root that FillTree adds.
    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    if (!root || node.Kind == nkNone)
        return nullptr;
    if (node.Kind == nkSkin)
        return root;
    // The pages list is the root's first child and the popups list its second, in the order
    // FillTree adds them.
    QTreeWidgetItem* list = root->child(node.Kind == nkPagesList || node.Kind == nkPage ? 0 : 1);
    // List nodes resolve to the list item itself; for an item node, child() gives null when the
    // index is past the list's end.
    if (!list || !node.IsItem())
        return list;
    return list->child(node.Index);
}

void TFrameSkinExplorer::FillTree()
{
    // Blocking signals keeps clear() and the reset of the current item from reaching the
    // controller as a selection change.
    const QSignalBlocker quiet(TreeView1);
    TreeView1->clear();
    // Without a skin the tree stays empty.
    if (!FController.Skin())
        return;
    auto add = [this](const TExplorerNode& node, QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
        item->setData(0, NodeKindRole, node.Kind);
        item->setData(0, NodeIndexRole, node.Index);
        item->setText(0, FController.NodeText(node));
        item->setIcon(0, ImageList1Icon(FController.NodeImageIndex(node)));
        return item;
    };
    QTreeWidgetItem* root = add(TSkinExplorerController::RootNode(), nullptr);
    for (const TExplorerNode& list : {TSkinExplorerController::PagesNode(), TSkinExplorerController::PopUpsNode()}) {
        QTreeWidgetItem* listItem = add(list, root);
        for (int i = 0; i < FController.ChildCount(list); ++i)
            add(TSkinExplorerController::Child(list, i), listItem);
    }
    TreeView1->expandAll();
    // The tree is left with no current item; the controller's selection reaches it only through
    // MirrorSelection.
    TreeView1->setCurrentItem(nullptr);
    FitTreeColumn(true);
}

void TFrameSkinExplorer::FitTreeColumn(bool followTexts)
{
    // Resizing the splitter or the column resizes the viewport, which calls back in through
    // eventFilter; the flag stops that recursion.
    if (FFittingTree)
        return;
    // The flag stays set while this scope lives and is released when the call returns.
    const TFlagScope fitting(FFittingTree, true);
    TreeView1->resizeColumnToContents(0);
    // After resizeColumnToContents, the column width is the width of the widest text.
    const int texts = TreeView1->columnWidth(0);
    // At the first layout (the main window's first showing fills the tree with the project it
    // opens) and after every change of the tree's texts (an import, an addition, a rename, a
    // paste, a project opened), the tree gets the width that shows every text whole, as far as
    // half the explorer. A width the user dragged the splitter to is kept where the texts fit
    // in it; one this frame gave follows the texts back down, never below the first width.
    const QList<int> sizes = Splitter2->sizes();
    // Without a request to follow the texts, the splitter is touched only before the first layout
    // is over; hidden frames and a splitter not holding two widgets are left as they are.
    if ((followTexts || !FFirstLayoutOver) && isVisible() && sizes.size() == 2) {
        // Around the texts: the tree's frame and its vertical scroll bar where it shows.
        const int around = TreeView1->parentWidget()->width() - TreeView1->viewport()->width();
        const int total = sizes[0] + sizes[1];
        // The width still counts as this frame's own when nothing has been fitted yet or the
        // splitter still sits where the last fit put it.
        const bool ours = FFittedTreeWidth < 0 || sizes[0] == FFittedTreeWidth;
        const int needed = around + texts;
        // With around 20, texts 300 and total 1000, needed is 320; that exceeds 240, so the fit is
        // 328, within the cap of 500. With needed 200 the fit is 240.
        const int fitted = std::min(needed > FirstTreeWidth ? needed + TreeTextMargin : FirstTreeWidth, total / 2);
        // A width the user dragged wider is kept, while one narrower than the texts need is
        // widened.
        const int wanted = ours ? fitted : std::max(fitted, sizes[0]);
        if (wanted != sizes[0]) {
            Splitter2->setSizes({wanted, total - wanted});
            // The width is read back from the splitter because it may not grant exactly the
            // requested size.
            FFittedTreeWidth = Splitter2->sizes().value(0);
        } else if (ours) {
            FFittedTreeWidth = wanted;
        }
    }
    // The column is never narrower than the viewport, so selected rows span the full width; texts
    // wider than that scroll sideways.
    TreeView1->setColumnWidth(0, std::max(TreeView1->viewport()->width(), texts));
}

void TFrameSkinExplorer::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // FFirstLayoutOver becomes true on the next pass of the event loop, so the resizes of the
    // first showing still refit the splitter.
    if (!FFirstLayoutOver)
        QTimer::singleShot(0, this, [this] { FFirstLayoutOver = true; });
    FitTreeColumn();
}

bool TFrameSkinExplorer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreeView1->viewport() && event->type() == QEvent::Resize)
        FitTreeColumn();
    // Every event, including those for other watched objects, continues to the frame's normal
    // filtering.
    return QFrame::eventFilter(watched, event);
}

void TFrameSkinExplorer::MirrorSelection()
{
    // Blocking signals stops this programmatic selection from reaching the controller as a user
    // change.
    const QSignalBlocker quiet(TreeView1);
    QTreeWidgetItem* item = ItemOf(FController.Selected());
    // A node with no item clears the current item.
    TreeView1->setCurrentItem(item);
    if (item)
        TreeView1->scrollToItem(item);
}

void TFrameSkinExplorer::ApplyActionStates()
{
    const TExplorerActionStates& s = FController.ActionStates();
    // Each action is paired with the controller's flag that enables it; the context menu's save
    // entry follows ActionFileSave through its connection.
    const std::pair<QAction*, bool> states[] = {
        {ActionPageAdd, s.PageAdd}, {ActionPopUpAdd, s.PopUpAdd}, {ActionDelete, s.Delete},
        {ActionFileSave, s.FileSave}, {ActionCopy, s.Copy}, {ActionPaste, s.Paste},
        {ActionMoveUp, s.MoveUp}, {ActionMoveDown, s.MoveDown}, {ActionClear, s.Clear},
        {ActionPageAddFromFile, s.PageAddFromFile}, {ActionPopUpAddFromFile, s.PopUpAddFromFile},
        {ActionObjectHelp, s.ObjectHelp},
    };
    for (const auto& [action, enabled] : states)
        action->setEnabled(enabled);
}

void TFrameSkinExplorer::SetSkin(TSkinComponent* skin)
{
    // Without a skin, the editors and the skin frame drop what they show and the no-editor page is
    // shown before the controller is told.
    if (!skin) {
        EditorsShowNothing();
        SkinProperties->ShowSkin(nullptr);
        ShowPropertyPage(NoEditorPageIndex);
    }
    FController.SetSkin(skin);
}

QSize TFrameSkinExplorer::PageEditorShortfall() const
{
    const QSize room = PageControlScroller->maximumViewportSize();
    // This is how much larger the page editor tab is than the scroller's viewport, clamped at 0 in
    // each direction: a 900 x 700 tab in 800 x 750 of room gives 100 x 0.
    return (PageProperties->EditorTabSize() - room).expandedTo(QSize(0, 0));
}

void TFrameSkinExplorer::LoadEditorLayout()
{
    // Both editor frames load their layouts, and StoreEditorLayout stores them in the same order.
    PageProperties->LoadLayout();
    PopUpProperties->LoadLayout();
}

void TFrameSkinExplorer::StoreEditorLayout()
{
    PageProperties->StoreLayout();
    PopUpProperties->StoreLayout();
}

void TFrameSkinExplorer::EditorsShowNothing()
{
    // Both editors let go of what they show; the skin frame and the shown property page stay as
    // they are.
    PageProperties->ShowPage(nullptr);
    PopUpProperties->ShowPopUp(nullptr);
}

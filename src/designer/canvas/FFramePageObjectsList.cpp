/*
 * Builds the object list frame's widgets and connects them both ways to the TObjectsListController
 * in List. The controller's callbacks push rows, selection, action states and the inspected object
 * into the table model, the tree, the actions and the inspector. User input (actions, add menu,
 * selection, double click, inspector edits) goes back to controller methods, each run inside
 * RunGuarded. TObjectsListModel holds no rows of its own and reads the controller on demand, so
 * every change must arrive as Reset or RowChanged. FShowingSelection stops the tree from reporting
 * back, as a click, a selection the controller set itself.
 */
#include "designer/canvas/FFramePageObjectsList.h"

#include "designer/app/ProgramModule.h"
#include "designer/inspector/FrameGenInspector.h"
#include "platform/widgets/PropertyInspector.h"
#include "platform/widgets/UiBoundary.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

/** The rows of the list as a two-column table: name with icon, description. */
class TObjectsListModel : public QAbstractTableModel {
public:
    // Keeps only a reference to the controller; every count, text and icon is asked for at the
    // moment the view needs it.
    TObjectsListModel(const TObjectsListController& list, QObject* parent) : QAbstractTableModel(parent), FList(list) {}

    // A flat table: only the invisible root has rows, so the tree never shows children or
    // expanders.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FList.RowCount(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return FList.CellText(index.row(), index.column());
        // Icons appear only in the name column, and only while a SkinModule exists; a null icon
        // yields no decoration at all.
        if (role == Qt::DecorationRole && index.column() == 0 && SkinModule()) {
            const QIcon icon = SkinModule()->ImagesForObjects.Icon(FList.RowImageIndex(index.row()));
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Any section other than 0 is the description, since columnCount gives exactly two.
        return section == 0 ? QStringLiteral("Name") : QStringLiteral("Description");
    }

    // Nothing happens between begin and end because the controller has already changed its rows;
    // the reset only makes the view read everything again.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Both columns of the one row are repainted.
    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, 1)); }

private:
    const TObjectsListController& FList;
};

namespace {

/** A bold caption over a part of the frame. */
QLabel* NewCaption(const QString& text, const char* name, QWidget* parent)
{
    auto* caption = new QLabel(text, parent);
    caption->setObjectName(QLatin1String(name));
    caption->setContentsMargins(4, 2, 4, 2);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    return caption;
}

} // namespace

const QString TFrameSkinObjectsList::PageListCaption = QStringLiteral("Page Objects");
const QString TFrameSkinObjectsList::PopUpListCaption = QStringLiteral("Popup Objects");

TFrameSkinObjectsList::TFrameSkinObjectsList(QWidget* parent, int listKind)
    : QFrame(parent)
    , List(listKind)
    , LabelCaption(NewCaption(listKind == lkPopUp ? PopUpListCaption : PageListCaption, "LabelCaption", this))
    , ToolBar(new QToolBar(this))
    , TBAdd(new QToolButton(ToolBar))
    , PMToolBar(new QMenu(TBAdd))
    , Listview1(new QTreeView(this))
    , PanelForInspector(new QFrame(this))
    , Inspector(nullptr)
    , FModel(new TObjectsListModel(List, this))
    , FSplitter(new QSplitter(Qt::Vertical, this))
{
    // Must run before the tree receives ActionDelete, ActionCopy and ActionPaste below; until then
    // those pointers are unset.
    CreateActions();

    Listview1->setObjectName(QStringLiteral("Listview1"));
    Listview1->setModel(FModel);
    Listview1->setRootIsDecorated(false);
    Listview1->setUniformRowHeights(true);
    Listview1->setAllColumnsShowFocus(true);
    Listview1->setSelectionMode(QAbstractItemView::SingleSelection);
    Listview1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Listview1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Listview1->setIconSize(QSize(16, 16));
    Listview1->setToolTip(QStringLiteral("Double click to Edit Selected Object"));
    Listview1->header()->setStretchLastSection(true);
    // These are only starting widths; FitNameColumn later widens column 0 as names require.
    Listview1->header()->resizeSection(0, NameColumnWidth);
    Listview1->header()->resizeSection(1, DescriptionColumnWidth);
    // The list's shortcuts act while the tree has the focus, never inside the inspector's editors.
    Listview1->addActions({ActionDelete, ActionCopy, ActionPaste});

    QLabel* caption = NewCaption(QStringLiteral("Sel Object Properties"), "LabelForInspector", PanelForInspector);
    // Created here, not in the initializer list, because its parent panel only exists now;
    // BindList dereferences it.
    Inspector = new TFrameInspector(PanelForInspector);
    auto* inspectorLayout = new QVBoxLayout(PanelForInspector);
    inspectorLayout->setContentsMargins(0, 0, 0, 0);
    inspectorLayout->setSpacing(0);
    inspectorLayout->addWidget(caption);
    inspectorLayout->addWidget(Inspector, 1);
    PanelForInspector->setObjectName(QStringLiteral("PanelForInspector"));

    FSplitter->addWidget(Listview1);
    FSplitter->addWidget(PanelForInspector);
    FSplitter->setChildrenCollapsible(false);
    // The inspector panel (index 1) takes the extra height when the frame grows, while the tree
    // keeps its size.
    FSplitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(LabelCaption);
    layout->addWidget(ToolBar);
    layout->addWidget(FSplitter, 1);

    // Callbacks are bound before the first fill, so RefillList's reset already reaches the model,
    // the name column and the actions.
    BindList();
    List.RefillList();
}

TFrameSkinObjectsList::~TFrameSkinObjectsList()
{
    // The tree and the inspector read the list and the list's callbacks reach into them: they
    // are unbound and go first, while the list still stands.
    List.OnRowsReset = nullptr;
    List.OnRowChanged = nullptr;
    List.OnSelectionMoved = nullptr;
    List.OnActionStatesChanged = nullptr;
    List.OnInspect = nullptr;
    // Deleting the splitter also destroys Listview1, PanelForInspector and Inspector, its
    // children, together with the inspector's OnModified, which reaches List.
    delete FSplitter;
}

int TFrameSkinObjectsList::WholeWidth() const
{
    // sizeHintForColumn is called through the public QAbstractItemView interface; it still
    // dispatches to the tree's own implementation.
    const auto* view = static_cast<const QAbstractItemView*>(Listview1);
    // Example: section 120, longest name needing 150, descriptions needing 180 gives 150 + 200 =
    // 350, to which the frame on both sides and a scroll bar are added.
    const int columns = std::max(Listview1->header()->sectionSize(0), view->sizeHintForColumn(0))
        + std::max(DescriptionColumnWidth, view->sizeHintForColumn(1));
    const int tree = columns + 2 * Listview1->frameWidth() + Listview1->verticalScrollBar()->sizeHint().width();
    return std::max({ToolBar->sizeHint().width(), tree, PanelForInspector->sizeHint().width()});
}

void TFrameSkinObjectsList::FitNameColumn()
{
    // The column starts at its designed width and grows when a name would be cut off; it never
    // shrinks under the user, who may have widened it.
    const int wanted = static_cast<const QAbstractItemView*>(Listview1)->sizeHintForColumn(0);
    // Example: designed at 120 with a name needing 160 gives 160; a column the user widened to 200
    // stays at 200.
    if (wanted > Listview1->header()->sectionSize(0))
        Listview1->header()->resizeSection(0, wanted);
}

void TFrameSkinObjectsList::CreateActions()
{
    using namespace ImageList1Index;
    const TSkinModule* module = SkinModule();
    auto make = [&](const char* caption, int image, QKeySequence shortcut, void (TObjectsListController::*handler)()) {
        auto* action = new QAction(QLatin1String(caption), this);
        action->setToolTip(QLatin1String(caption));
        action->setShortcut(shortcut);
        // The shortcut fires only while focus is inside a widget the action was added to, so the
        // Delete and Ctrl+C of another list frame do not compete with this one.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        if (module)
            action->setIcon(module->ImageList1.Icon(image));
        // handler is a pointer to a controller method; each trigger calls it on this frame's List.
        connect(action, &QAction::triggered, this, [this, handler] { RunGuarded([this, handler] { (List.*handler)(); }); });
        return action;
    };
    ActionDelete = make("Delete Selected Item", Delete, QKeySequence(Qt::Key_Delete), &TObjectsListController::ActionDeleteExecute);
    ActionMoveUp = make("Move Up selected Object", MoveUp, {}, &TObjectsListController::ActionMoveUpExecute);
    ActionMoveDown = make("Move down selected Object", MoveDown, {}, &TObjectsListController::ActionMoveDownExecute);
    ACClear = make("Clear All Objects", Clear, {}, &TObjectsListController::ACClearExecute);
    ActionCopy = make("Copy Selected Object", Copy, QKeySequence(Qt::CTRL | Qt::Key_C), &TObjectsListController::ActionCopyExecute);
    ActionPaste = make("Paste ", Paste, QKeySequence(Qt::CTRL | Qt::Key_V), &TObjectsListController::ActionPasteExecute);
    ActionHelp = make("Help for Selected Object", Help, {}, &TObjectsListController::ActionHelpExecute);

    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(16, 16));
    TBAdd->setObjectName(QStringLiteral("TBAdd"));
    TBAdd->setToolTip(QStringLiteral("Add Object..."));
    TBAdd->setText(QStringLiteral("Add"));
    TBAdd->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (module)
        TBAdd->setIcon(module->ImageList1.Icon(AddPage));
    // Any click on the button opens the menu, since the button has no action of its own.
    TBAdd->setPopupMode(QToolButton::InstantPopup);
    TBAdd->setMenu(PMToolBar);
    PMToolBar->setObjectName(QStringLiteral("PMToolBar"));
    // The menu is rebuilt each time it opens, so its entries and their enabled states are current
    // at that moment.
    connect(PMToolBar, &QMenu::aboutToShow, this, [this] { RunGuarded([this] { BuildAddMenu(); }); });
    ToolBar->addWidget(TBAdd);
    ToolBar->addSeparator();
    ToolBar->addActions({ActionDelete, ActionMoveUp, ActionMoveDown, ACClear});
    ToolBar->addSeparator();
    ToolBar->addActions({ActionCopy, ActionPaste});
    ToolBar->addSeparator();
    ToolBar->addAction(ActionHelp);
}

void TFrameSkinObjectsList::BindList()
{
    // Both a full reset and a single changed row can bring a longer name, so each one refits the
    // name column.
    List.OnRowsReset = [this] {
        FModel->Reset();
        FitNameColumn();
    };
    List.OnRowChanged = [this](int row) {
        FModel->RowChanged(row);
        FitNameColumn();
    };
    List.OnSelectionMoved = [this] { ShowSelection(); };
    List.OnActionStatesChanged = [this] { ShowActionStates(); };
    List.OnInspect = [this](TPersistent* object) { Inspector->InspectObject(object); };
    // An edit in the inspector is reported back, so the controller can refresh the row and notify
    // its editor.
    Inspector->Inspector1->OnModified = [this](TELPropertyInspector&, TPersistent*, const QString&) {
        RunGuarded([this] { List.InspectorChanged(); });
    };
    connect(Listview1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Without this check, a selection set by ShowSelection would come back to the controller
        // as a click.
        if (FShowingSelection)
            return;
        const QModelIndexList rows = Listview1->selectionModel()->selectedRows();
        // A cleared selection is reported as row -1.
        RunGuarded([this, rows] { List.RowClicked(rows.isEmpty() ? -1 : rows.first().row()); });
    });
    connect(Listview1, &QTreeView::doubleClicked, this, [this] { RunGuarded([this] { List.DoubleClick(); }); });
}

void TFrameSkinObjectsList::ShowSelection()
{
    FShowingSelection = true;
    const int row = List.SelectedRow();
    QItemSelectionModel* selection = Listview1->selectionModel();
    // A negative row from the controller means nothing is selected.
    if (row < 0) {
        selection->clearSelection();
    } else {
        const QModelIndex index = FModel->index(row, 0);
        // Selects the whole row and makes it current, so keyboard moves start from it.
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Listview1->scrollTo(index);
    }
    FShowingSelection = false;
}

void TFrameSkinObjectsList::ShowActionStates()
{
    const TObjectsListActionStates& states = List.ActionStates();
    ActionDelete->setEnabled(states.Delete);
    ActionMoveUp->setEnabled(states.MoveUp);
    ActionMoveDown->setEnabled(states.MoveDown);
    ActionCopy->setEnabled(states.Copy);
    ActionPaste->setEnabled(states.Paste);
    ActionHelp->setEnabled(states.Help);
}

namespace {

void AddMenuItems(QMenu& menu, const std::vector<TAddMenuItem>& items, TObjectsListController& list)
{
    const TSkinModule* module = SkinModule();
    for (const TAddMenuItem& item : items) {
        // An entry without ItemClass is a group: its Items become a submenu, built by the same
        // function.
        if (!item.ItemClass) {
            AddMenuItems(*menu.addMenu(item.Caption), item.Items, list);
            continue;
        }
        QAction* action = menu.addAction(item.Caption);
        if (module)
            action->setIcon(module->ImagesForObjects.Icon(item.ImageIndex));
        action->setEnabled(item.Enabled);
        const TWItemClassRef* itemClass = item.ItemClass;
        // The menu is the connection's context, so the connection goes when the menu is destroyed;
        // the class reference is copied into the lambda, while list is taken by reference.
        QObject::connect(action, &QAction::triggered, &menu, [&list, itemClass] {
            RunGuarded([&list, itemClass] { list.AddObjectClick(*itemClass); });
        });
    }
}

} // namespace

void TFrameSkinObjectsList::BuildAddMenu()
{
    PMToolBar->clear();
    // clear() leaves the submenus of groups behind.
    for (QMenu* group : PMToolBar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete group;
    // The entries come from the controller; the frame only turns them into menus and actions.
    AddMenuItems(*PMToolBar, List.BuildAddMenu(), List);
}

int TFrameSkinObjectsList::TreeHeight() const
{
    // Index 0 is the tree; value() gives 0 when the splitter holds no sizes.
    return FSplitter->sizes().value(0);
}

void TFrameSkinObjectsList::SetTreeHeight(int height)
{
    // Before the first layout the splitter has no height, so the total is taken as twice the
    // wanted height. Example: 150 unsized gives 150 and 150; 150 in a 400 splitter gives 150 and
    // 250. The max keeps the inspector at least 1 pixel high.
    const int total = FSplitter->height() > 0 ? FSplitter->height() : height * 2;
    FSplitter->setSizes({height, std::max(total - height, 1)});
}

void TFrameSkinObjectsList::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Another list may have copied an object meanwhile.
    List.UpdateActionStates();
}

/*
 * Fills the main window with a frame of three parts: a caption strip, a summary label, and a tree
 * with a Pages branch and a PopUps branch for the current skin. Each item node stores a kind and a
 * raw pointer to its page or popup in item-data roles. NodeItem reads those back to open the page
 * or popup editor window through ShowIDEForm. SetSkin and the two add actions rebuild the tree
 * from the skin's lists, so a node never outlives a rebuild. EditorsShowNothing empties the tree
 * and detaches the editors before the skin's content is freed.
 */
#include "designer/FFrameSkinExplorer.h"

#include "designer/ProgramModule.h"
#include "designer/SkinItemEditorWindows.h"
#include "document/XSkin.h"
#include "document/XSkinPage.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/widgets/UiBoundary.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Every action is created disabled, with the same text as tooltip and status tip. It gets an icon
// only when the skin module exists at that moment.
QAction* MakeAction(QObject* owner, const char* caption, const char* hint, int imageIndex)
{
    auto* action = new QAction(QLatin1String(caption), owner);
    action->setToolTip(QLatin1String(hint));
    action->setStatusTip(QLatin1String(hint));
    if (const TSkinModule* module = SkinModule())
        action->setIcon(module->ImageList1.Icon(imageIndex));
    // Nothing carries these out until the explorer's tree and editors exist.
    action->setEnabled(false);
    return action;
}

/** What a node of the tree holds. */
enum TNodeKind : int { nkNone = 0, nkPage = 1, nkPopUp = 2 };
// Only item nodes set these roles. List nodes have no kind data, which reads back as 0 (nkNone).
constexpr int NodeKindRole = Qt::UserRole;
constexpr int NodeItemRole = Qt::UserRole + 1;

// For example, position 2 with FILENAME File_Page2 and NAME Page2 gives: 2 - File_Page2 ->"Page2".
QString PageNodeText(int position, const TSkinPage& page)
{
    return QStringLiteral("%1 - %2 ->\"%3\"").arg(position).arg(page.FILENAME(), page.NAME());
}

} // namespace

TFrameSkinExplorer::TFrameSkinExplorer(QWidget* parent)
    : QFrame(parent)
{
    using namespace ImageList1Index;
    ActionPageAddFromFile = MakeAction(this, "Add Page(s) to Skin From file(s)", "Add Page(s) to Skin From file(s)", AddPageFromFile);
    ActionPopUpAddFromFile = MakeAction(this, "Add PopUp(s) to Skin From file(s)", "Add PopUp(s) to Skin From file(s)", AddPopUpFromFile);
    ActionPageAdd = MakeAction(this, "Add New Skin Page", "Add New Skin Page", AddPage);
    ActionPopUpAdd = MakeAction(this, "Add New PopUp", "Add New PopUp", AddPopUp);
    ActionDelete = MakeAction(this, "Delete Selected Object", "Delete Selected Object", Delete);
    ActionClear = MakeAction(this, "Clear Selected Object", "Clear Selected Object", Clear);
    ActionCopy = MakeAction(this, "Copy Selected Object Clipboard", "Copy Selected Object Clipboard", Copy);
    ActionPaste = MakeAction(this, "Paste To Selected an Clipboard Object", "Paste To Selected an Clipboard Object", Paste);
    ActionMoveUp = MakeAction(this, "Move Up Selected Object ", "Move Up Selected Object", MoveUp);
    ActionMoveDown = MakeAction(this, "Move Down Selected Object", "Move Down Selected Object", MoveDown);

    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QLabel(QStringLiteral("Skin Explorer"), this);
    strip->setObjectName(QStringLiteral("CaptionStrip"));
    strip->setStyleSheet(QStringLiteral("QLabel { background: #1f3f7a; color: white; font-weight: bold; padding: 3px 6px; }"));
    layout->addWidget(strip);
    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("Summary"));
    FSummary->setAlignment(Qt::AlignCenter);
    FSummary->setWordWrap(true);
    FSummary->setMargin(12);
    layout->addWidget(FSummary);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setToolTip(QStringLiteral("Double click to edit the page or popup"));
    layout->addWidget(TreeView1, 1);
    // itemActivated fires on a double click or Enter. OpenEditorFor ignores the list nodes.
    connect(TreeView1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* node) { RunGuarded([this, node] { OpenEditorFor(node); }); });

    // Only these two actions are enabled and connected here; the others stay disabled from
    // MakeAction.
    for (QAction* action : {ActionPageAdd, ActionPopUpAdd})
        action->setEnabled(true);
    connect(ActionPageAdd, &QAction::triggered, this, [this] { RunGuarded([this] { ActionPageAddExecute(); }); });
    connect(ActionPopUpAdd, &QAction::triggered, this, [this] { RunGuarded([this] { ActionPopUpAddExecute(); }); });
    // No skin is set yet, so this leaves the summary empty.
    UpdateSummary();
}

TFrameSkinExplorer::~TFrameSkinExplorer() = default;

void TFrameSkinExplorer::SetSkin(TSkinComponent* skin)
{
    // The summary and the tree are both rebuilt from the new skin. A null skin empties both.
    FSkin = skin;
    UpdateSummary();
    RebuildTree();
}

void TFrameSkinExplorer::LoadEditorLayout() { LoadEditorWindowsLayout(); }

void TFrameSkinExplorer::StoreEditorLayout() { StoreEditorWindowsLayout(); }

void TFrameSkinExplorer::EditorsShowNothing()
{
    // The nodes point at the pages and popups about to go, as the editors do.
    TreeView1->clear();
    DetachEditorWindows();
}

TSkinCollectionItem* TFrameSkinExplorer::NodeItem(const QTreeWidgetItem* node) const
{
    // List nodes and a null node yield null, so callers can hand any node in.
    if (!node || node->data(0, NodeKindRole).toInt() == nkNone)
        return nullptr;
    // The pointer was stored as a quintptr by RebuildTree. It stays valid only until the skin's
    // lists change, which is why every change rebuilds the tree.
    return reinterpret_cast<TSkinCollectionItem*>(node->data(0, NodeItemRole).value<quintptr>());
}

TSkinPage* TFrameSkinExplorer::SelectedPage() const
{
    const QTreeWidgetItem* node = TreeView1->currentItem();
    // A popup node also holds an item, so the kind is checked before the cast.
    if (!node || node->data(0, NodeKindRole).toInt() != nkPage)
        return nullptr;
    return static_cast<TSkinPage*>(NodeItem(node));
}

void TFrameSkinExplorer::RebuildTree()
{
    // The tree is cleared before the null check, so a null skin leaves it empty.
    TreeView1->clear();
    if (!FSkin)
        return;
    auto addList = [this](const QString& caption, int count, int icon) {
        // The caption's %1 takes the count, giving for example "Pages (3)".
        auto* node = new QTreeWidgetItem(TreeView1, {caption.arg(count)});
        if (const TSkinModule* module = SkinModule())
            node->setIcon(0, module->ImageList1.Icon(icon));
        return node;
    };
    auto addItem = [](QTreeWidgetItem* parent, const QString& text, int kind, TSkinCollectionItem* item, int icon) {
        auto* node = new QTreeWidgetItem(parent, {text});
        node->setData(0, NodeKindRole, kind);
        node->setData(0, NodeItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
        if (const TSkinModule* module = SkinModule())
            node->setIcon(0, module->ImageList1.Icon(icon));
    };
    using namespace ImageList1Index;
    const TSkinPagesList& pages = FSkin->SkinPagesList();
    QTreeWidgetItem* pagesNode = addList(QStringLiteral("Pages (%1)"), pages.Count(), List);
    // Page nodes are numbered from 1 in list order.
    for (int i = 0; i < pages.Count(); ++i)
        addItem(pagesNode, PageNodeText(i + 1, *pages.Items(i)), nkPage, pages.Items(i), Page);
    const TSkinPopUpsList& popups = FSkin->SkinPopUpsList();
    QTreeWidgetItem* popupsNode = addList(QStringLiteral("PopUps (%1)"), popups.Count(), List);
    for (int i = 0; i < popups.Count(); ++i)
        addItem(popupsNode, QStringLiteral("%1 - %2").arg(i + 1).arg(popups.Items(i)->FILENAME()), nkPopUp,
                popups.Items(i), PopUp);
    TreeView1->expandAll();
}

void TFrameSkinExplorer::SelectItemNode(const TSkinCollectionItem* item)
{
    // Walks every node in both branches in tree order and selects the first whose stored item
    // matches.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (NodeItem(*it) == item) {
            TreeView1->setCurrentItem(*it);
            return;
        }
}

void TFrameSkinExplorer::OpenEditorFor(QTreeWidgetItem* node)
{
    TSkinCollectionItem* item = NodeItem(node);
    if (!item)
        return;
    // Any item node other than a page is a popup node. The arguments 0, -1, 0 follow the pattern
    // the editor windows expect for showing an item.
    const bool page = node->data(0, NodeKindRole).toInt() == nkPage;
    ShowIDEForm(page ? TSkinPageEditorWindow::FormName : TSkinPopUpEditorWindow::FormName, item, 0, -1, 0);
}

void TFrameSkinExplorer::ActionPageAddExecute()
{
    if (!FSkin)
        return;
    // Add appends, so the count read next already includes the new page. With two pages before,
    // the new one is named Page3 with FILENAME File_Page3.
    TSkinPage* page = FSkin->SkinPagesList().Add();
    page->SetNAME(QStringLiteral("Page") + QString::number(FSkin->SkinPagesList().Count()));
    page->SetFILENAME(QStringLiteral("File_") + page->NAME());
    FSkin->SetHasChange(true);
    UpdateSummary();
    RebuildTree();
    // The rebuild recreates every node, so the new page is selected and opened only after it,
    // through its fresh node.
    SelectItemNode(page);
    OpenEditorFor(TreeView1->currentItem());
}

void TFrameSkinExplorer::ActionPopUpAddExecute()
{
    if (!FSkin)
        return;
    TSkinPopUp* popup = FSkin->SkinPopUpsList().Add();
    // Named after the count that includes the new popup: with one popup before, the new one is
    // Popup_2.
    popup->SetFILENAME(QStringLiteral("Popup_") + QString::number(FSkin->SkinPopUpsList().Count()));
    FSkin->SetHasChange(true);
    UpdateSummary();
    RebuildTree();
    SelectItemNode(popup);
    OpenEditorFor(TreeView1->currentItem());
}

void TFrameSkinExplorer::UpdateSummary()
{
    if (!FSkin) {
        FSummary->setText(QString());
        return;
    }
    // The summary is rich text, so the title is HTML-escaped before it goes in.
    FSummary->setText(QStringLiteral("<p><b>%1</b></p><p>Pages (%2) &nbsp; PopUps (%3)</p>"
                                     "<p><i>Double click a page or popup to edit it.</i></p>")
                          .arg(FSkin->TITLE().toHtmlEscaped())
                          .arg(FSkin->SkinPagesList().Count())
                          .arg(FSkin->SkinPopUpsList().Count()));
}

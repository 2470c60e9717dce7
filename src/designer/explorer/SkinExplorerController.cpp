/*
 * Maps the explorer's tree nodes (a kind and an index) onto the skin, its pages and popups lists
 * and their items, and carries out the explorer's actions on them. Results reach the view only
 * through callbacks: the editor to show, node texts, action states and tree rebuilds. RebuildTree
 * snapshots the list sizes, and NodeObject checks each index against both that snapshot and the
 * live count, so a node past either resolves to nothing and GetNodeKind gives nkNone. Each action
 * that changes the skin ends in ChangedThenSelect. Before an item is freed or replaced, its
 * editors close and the tester lets go of skin items.
 */
#include "designer/explorer/SkinExplorerController.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "document/UnitClipboard.h"
#include "document/XSkin.h"
#include "document/XSkinPage.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/HourGlass.h"
#include "platform/core/Paths.h"

#include <algorithm>
#include <array>

namespace {

/** The open dialog of the data module for pages or popups, with the Part's texts when the
 *  module does not exist (headless use). */
TFileDialogOptions ItemOpenDialog(int kind)
{
    // With the data module present, its page or popup dialog is used; every kind other than nkPage
    // gets the popup dialog.
    if (const TSkinModule* module = SkinModule())
        return kind == nkPage ? module->PageOpenDialog : module->PopUpOpenDialog;
    // Without the module the options are built here; FileMustExist keeps the dialog from answering
    // names of missing files.
    TFileDialogOptions options;
    options.FileMustExist = true;
    if (kind == nkPage) {
        options.Title = QStringLiteral("Open Skin Page File");
        options.DefaultExt = QStringLiteral("Spf");
        options.Filter = QStringLiteral("Skin  Page File (*.Spf)|*.Spf");
    } else {
        options.Title = QStringLiteral("Open Skin PopUp File");
        options.DefaultExt = QStringLiteral("Suf");
        options.Filter = QStringLiteral("Skin PopUp File (*.Suf)|*.Suf");
    }
    return options;
}

/** The names a page added from a file takes at its position (counted from 1). */
void NameAddedPage(TSkinPage& page, int position)
{
    // Position 3 gives "Page3" and "File_Page3", the same names ActionPageAddExecute gives a third
    // page.
    page.SetNAME(QStringLiteral("Page") + QString::number(position));
    page.SetFILENAME(QStringLiteral("File_Page") + QString::number(position));
}

void NameAddedPopUp(TSkinPopUp& popup, int position)
{
    // Popups take only a file name, "Popup_3" at position 3.
    popup.SetFILENAME(QStringLiteral("Popup_") + QString::number(position));
}

/** Adds one item per file that reads whole at the end of list, named by its new position.
 *  A file that cannot be taken (damaged, of the other kind, missing) adds nothing and the
 *  files after it are still read; answers the messages of the refused ones, in order. */
template <class TList, class TName>
QStringList AddItemsFromFiles(TList& list, const QStringList& fileNames, TName name)
{
    QStringList refused;
    for (const QString& fileName : fileNames) {
        // The item is added before it is read, so on failure the last item is the one just added
        // and is removed again.
        auto* item = list.Add();
        try {
            item->ReadFromFile(fileName);
        } catch (const Exception& e) {
            list.Delete(list.Count() - 1);
            refused.append(e.Message());
            continue;
        } catch (...) {
            list.Delete(list.Count() - 1);
            throw;
        }
        // Naming after the read means the position names are what the item keeps, whatever the
        // read set; with two items already there, the third is named at position 3.
        name(*item, list.Count());
    }
    return refused;
}

/** "1 Object", "3 Objects". */
QString Counted(int count, const char* noun)
{
    // Zero also takes the plural: "0 Objects".
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun)).arg(count == 1 ? QString() : QStringLiteral("s"));
}

template <class TList>
int ObjectsIn(const TList& list)
{
    int count = 0;
    for (int i = 0; i < list.Count(); ++i)
        count += list.Items(i)->Objects().Count();
    return count;
}

/** "a", "a and b", "a, b and c". */
QString Enumerated(const QStringList& parts)
{
    // No parts give an empty string and one part gives itself; three give "a, b" joined to " and
    // c".
    if (parts.size() < 2)
        return parts.join(QString());
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.last();
}

/** What clearing the skin drops that a new skin does not have, named as the skin properties
 *  name it; empty when the skin is as a new one. */
QStringList WhatClearingDrops(const TSkinComponent& skin)
{
    // A default-made skin is the reference, so what counts as dropped follows the skin's own
    // defaults.
    const TSkinComponent fresh;
    QStringList parts;
    if (skin.TITLE() != fresh.TITLE())
        parts << QStringLiteral("TITLE \"%1\"").arg(skin.TITLE());
    if (skin.AUTHOR() != fresh.AUTHOR())
        parts << QStringLiteral("AUTHOR");
    if (skin.COMMENT() != fresh.COMMENT())
        parts << QStringLiteral("COMMENT");
    using TGetColor = TColor (TSkinComponent::*)() const;
    // Pointers to the six colour getters; any one differing adds a single "Menu Colors" entry, not
    // one per colour.
    const TGetColor colors[] = {&TSkinComponent::ColorForBackground,    &TSkinComponent::ColorForForeground,
                                &TSkinComponent::ColorForHighlight,     &TSkinComponent::ColorForHighlightText,
                                &TSkinComponent::ColorForDialogBackground, &TSkinComponent::ColorForButtonFace};
    if (std::any_of(std::begin(colors), std::end(colors), [&](TGetColor c) { return (skin.*c)() != (fresh.*c)(); }))
        parts << QStringLiteral("Menu Colors");
    if (skin.SkinDirectory() != fresh.SkinDirectory())
        parts << QStringLiteral("Skin Folder");
    if (skin.PixelFormat() != fresh.PixelFormat())
        parts << QStringLiteral("Color bits Number");
    // For two pages holding 3 and 1 objects and one popup holding 2, the parts end "2 Pages", "1
    // PopUp", "6 Objects".
    const int pages = skin.SkinPagesList().Count();
    const int popups = skin.SkinPopUpsList().Count();
    const int objects = ObjectsIn(skin.SkinPagesList()) + ObjectsIn(skin.SkinPopUpsList());
    if (pages > 0)
        parts << Counted(pages, "Page");
    if (popups > 0)
        parts << Counted(popups, "PopUp");
    if (objects > 0)
        parts << Counted(objects, "Object");
    return parts;
}

/** What clearing a page or popup drops besides its objects, named as its editors name it: a
 *  page's type, a popup's place and size and its closing rules; each only where it differs
 *  from what a cleared item has. */
QStringList WhatResettingDrops(const TSkinCollectionItem& item)
{
    QStringList parts;
    // An item that is neither a page nor a popup gives an empty list.
    if (const auto* page = ClassCast<TSkinPage>(&item)) {
        const TSkinPage fresh;
        // SCREENTYPE and FULLSCREEN together make one "Page Type" entry.
        if (page->SCREENTYPE() != fresh.SCREENTYPE() || page->FULLSCREEN() != fresh.FULLSCREEN())
            parts << QStringLiteral("Page Type");
    } else if (const auto* popup = ClassCast<TSkinPopUp>(&item)) {
        const TSkinPopUp fresh;
        // The four values are compared as arrays, so any one differing adds one entry.
        const auto geometry = [](const TSkinPopUp& p) { return std::array{p.Left(), p.Top(), p.Width(), p.Height()}; };
        const auto rules = [](const TSkinPopUp& p) {
            return std::array{p.CLOSE_ANYCOMMAND(), p.CLOSE_FOCUSLOST(), p.CLOSE_OTHERPOPUPS(), p.CLOSE_INDICATOR()};
        };
        if (geometry(*popup) != geometry(fresh))
            parts << QStringLiteral("Positions/Dimensions");
        if (rules(*popup) != rules(fresh))
            parts << QStringLiteral("Closing Rules");
    }
    return parts;
}

QString ItemTitle(const TSkinCollectionItem& item)
{
    // A page is titled by its NAME, or by its FILENAME when NAME is empty; a popup always by
    // FILENAME.
    if (const auto* page = ClassCast<TSkinPage>(&item))
        return QStringLiteral("Page \"%1\"").arg(page->NAME().isEmpty() ? page->FILENAME() : page->NAME());
    return QStringLiteral("PopUp \"%1\"").arg(item.FILENAME());
}

} // namespace

// EnableActionsForNode relies on these levels: Delete only above 1, a held page pastes only above
// 0; any other kind gives -1.
int TExplorerNode::Level() const
{
    switch (Kind) {
    case nkSkin: return 0;
    case nkPagesList:
    case nkPopUpsList: return 1;
    case nkPage:
    case nkPopUp: return 2;
    default: return -1;
    }
}

void TSkinExplorerController::SetSkin(TSkinComponent* skin)
{
    // RebuildTree resets the selection; selecting the root then shows the skin. Without a skin,
    // TreeView1Change stops at nkNone and shows nothing.
    FSkin = skin;
    RebuildTree();
    if (FSelected.Kind == nkNone)
        SelectNode(RootNode());
}

// ---- The tree ---------------------------------------------------------------------------

void TSkinExplorerController::RebuildTree()
{
    // The snapshot stays until the next rebuild; with no skin both counts are 0.
    FPageNodes = FSkin ? FSkin->SkinPagesList().Count() : 0;
    FPopUpNodes = FSkin ? FSkin->SkinPopUpsList().Count() : 0;
    // The selection is cleared and the node actions turned off; callers that want a node shown
    // call SelectNode afterwards.
    FSelected = {};
    if (OnTreeRebuilt)
        OnTreeRebuilt();
    EnableActionsForNode(nullptr);
}

int TSkinExplorerController::ChildCount(const TExplorerNode& list) const
{
    if (!FSkin)
        return 0;
    if (list.Kind == nkPagesList)
        return FPageNodes;
    if (list.Kind == nkPopUpsList)
        return FPopUpNodes;
    return 0;
}

// The index is not checked here, and any list kind other than nkPagesList gives a popup node;
// NodeObject checks it later.
TExplorerNode TSkinExplorerController::Child(const TExplorerNode& list, int index)
{
    return {list.Kind == nkPagesList ? nkPage : nkPopUp, index};
}

TExplorerNode TSkinExplorerController::ListNodeOf(const TExplorerNode& node)
{
    // Every kind other than nkPage maps to the PopUps node.
    return node.Kind == nkPage ? PagesNode() : PopUpsNode();
}

TPersistent* TSkinExplorerController::NodeObject(const TExplorerNode& node) const
{
    if (!FSkin)
        return nullptr;
    switch (node.Kind) {
    case nkSkin: return FSkin;
    case nkPagesList: return &FSkin->SkinPagesList();
    case nkPopUpsList: return &FSkin->SkinPopUpsList();
    case nkPage:
        // With a snapshot of 3 pages but 2 in the list, index 2 resolves to nothing.
        if (node.Index >= 0 && node.Index < std::min(FPageNodes, FSkin->SkinPagesList().Count()))
            return FSkin->SkinPagesList().Items(node.Index);
        return nullptr;
    case nkPopUp:
        if (node.Index >= 0 && node.Index < std::min(FPopUpNodes, FSkin->SkinPopUpsList().Count()))
            return FSkin->SkinPopUpsList().Items(node.Index);
        return nullptr;
    default: return nullptr;
    }
}

int TSkinExplorerController::GetNodeKind(const TExplorerNode* node) const
{
    // Null and unresolved nodes both give nkNone, so callers switching on the result may use FSkin
    // and node.Index in the other cases.
    if (!node || !NodeObject(*node))
        return nkNone;
    return node->Kind;
}

QString TSkinExplorerController::NodeText(const TExplorerNode& node) const
{
    switch (GetNodeKind(&node)) {
    case nkSkin: return FSkin->TITLE();
    case nkPagesList: return QStringLiteral("Pages (%1)").arg(FSkin->SkinPagesList().Count());
    case nkPopUpsList: return QStringLiteral("PopUps (%1)").arg(FSkin->SkinPopUpsList().Count());
    case nkPage: {
        const TSkinPage& page = *FSkin->SkinPagesList().Items(node.Index);
        // Index 0 with FILENAME "File_Page1" and NAME "Page1" gives `1 - File_Page1 ->"Page1"`.
        return QStringLiteral("%1 - %2 ->\"%3\"").arg(node.Index + 1).arg(page.FILENAME(), page.NAME());
    }
    case nkPopUp:
        return QStringLiteral("%1 - %2").arg(node.Index + 1).arg(FSkin->SkinPopUpsList().Items(node.Index)->FILENAME());
    default: return QString();
    }
}

int TSkinExplorerController::NodeImageIndex(const TExplorerNode& node) const
{
    switch (GetNodeKind(&node)) {
    case nkSkin: return ImageList1Index::Skin;
    case nkPagesList:
    case nkPopUpsList: return ImageList1Index::List;
    case nkPage: return ImageList1Index::Page;
    case nkPopUp: return ImageList1Index::PopUp;
    default: return -1;
    }
}

TSkinPage* TSkinExplorerController::SelectedPage() const
{
    // The item is read only when the kind is nkPage, which already implies a skin and an index in
    // range.
    return GetNodeKind(&FSelected) == nkPage ? FSkin->SkinPagesList().Items(FSelected.Index) : nullptr;
}

TSkinPopUp* TSkinExplorerController::SelectedPopUp() const
{
    return GetNodeKind(&FSelected) == nkPopUp ? FSkin->SkinPopUpsList().Items(FSelected.Index) : nullptr;
}

void TSkinExplorerController::SelectNode(const TExplorerNode& node)
{
    // The view is told of the move first, then the node is shown as if the tree itself had changed
    // selection.
    FSelected = node;
    if (OnSelectionMoved)
        OnSelectionMoved();
    TreeView1Change(node);
}

void TSkinExplorerController::TreeView1Change(const TExplorerNode& node)
{
    // The node is stored even when it resolves to nothing; then the actions and the shown editor
    // stay as they were.
    FSelected = node;
    const int kind = GetNodeKind(&node);
    if (kind == nkNone)
        return;
    EnableActionsForNode(&node);
    switch (kind) {
    case nkSkin:
        // FShownPage records the editor shown; TreeView1DblClick decides from it, not from the
        // selection.
        FShownPage = epSkin;
        if (OnShowSkin)
            OnShowSkin(FSkin);
        break;
    case nkPagesList:
    case nkPopUpsList:
        FShownPage = epNoEditor;
        if (OnShowNoEditor)
            OnShowNoEditor();
        break;
    case nkPage:
        FShownPage = epPage;
        if (OnShowPage)
            OnShowPage(SelectedPage());
        break;
    case nkPopUp:
        FShownPage = epPopUp;
        if (OnShowPopUp)
            OnShowPopUp(SelectedPopUp());
        break;
    }
}

void TSkinExplorerController::ShowSelected()
{
    TreeView1Change(FSelected);
}

void TSkinExplorerController::UpdateSelectedNodeText()
{
    // A selection that resolves to nothing sends no text change.
    if (GetNodeKind(&FSelected) != nkNone && OnNodeTextChanged)
        OnNodeTextChanged(FSelected);
}

void TSkinExplorerController::TreeView1DblClick()
{
    if (!FSkin || !OnShowEditorTab)
        return;
    // The skin's tab always opens; a page or popup tab only while its list holds items. After a
    // list node FShownPage is epNoEditor, so no tab opens.
    if (FShownPage == epSkin || (FShownPage == epPage && FSkin->SkinPagesList().Count() > 0) ||
        (FShownPage == epPopUp && FSkin->SkinPopUpsList().Count() > 0))
        OnShowEditorTab(FShownPage);
}

// ---- The action states ------------------------------------------------------------------

TVelmoranClipboard* TSkinExplorerController::CurrentClipboard() const
{
    // A set Clipboard callback comes first; otherwise the program settings' clipboard, and either
    // may give null.
    if (Clipboard)
        return Clipboard();
    TProgramSettings* settings = GetProgramSettings();
    return settings ? settings->Clipboard.get() : nullptr;
}

void TSkinExplorerController::SetActionStates(const TExplorerActionStates& states)
{
    FActions = states;
    if (OnActionStatesChanged)
        OnActionStatesChanged();
}

void TSkinExplorerController::EnableActionsForNode(const TExplorerNode* node)
{
    // Starting from the current states lets Help and Paste keep theirs without a node, while the
    // five node actions are reset on every call.
    TExplorerActionStates states = FActions;
    states.Delete = states.FileSave = states.Copy = states.MoveUp = states.MoveDown = false;
    // Help and Paste keep their states without a node.
    const int kind = GetNodeKind(node);
    if (kind != nkNone) {
        const int level = node->Level();
        states.ObjectHelp = true;
        states.Delete = level > 1;
        const TVelmoranClipboard* clipboard = CurrentClipboard();
        // A held page pastes on lists and items, a held popup on any node; with only a page held
        // and the root selected, Paste is off.
        states.Paste = clipboard && ((clipboard->HasPage() && level > 0) || clipboard->HasPopUp());
        if (kind == nkSkin) {
            states.FileSave = true;
        } else if (node->IsItem()) {
            states.Copy = true;
            // ChildCount gives the snapshot count: with 3 pages, index 2 cannot move down and
            // index 0 cannot move up.
            states.MoveUp = node->Index > 0;
            states.MoveDown = node->Index < ChildCount(ListNodeOf(*node)) - 1;
        }
    }
    SetActionStates(states);
}

// ---- The actions ------------------------------------------------------------------------

void TSkinExplorerController::ChangedThenSelect(const TExplorerNode& node)
{
    // Needs a skin. The rebuild clears the selection and takes new counts before the tester is
    // rebuilt and the node is selected again.
    RebuildTree();
    FSkin->SetHasChange(true);
    RebuildTesterFromSkin();
    SelectNode(node);
}

void TSkinExplorerController::StoreEditorOf(int kind)
{
    if (kind == nkPage)
        StorePageEditorLayers(0);
    else if (kind == nkPopUp)
        StorePopUpEditorLayers(0);
}

void TSkinExplorerController::LetGoBeforeFreeing(int kind)
{
    // The editor of that kind shows nothing before the tester lets go of skin items; both happen
    // before anything is freed.
    EditorOfKindShowsNothing(kind);
    TesterLetsGoOfSkinItems();
}

void TSkinExplorerController::EditorOfKindShowsNothing(int kind)
{
    if (kind == nkPage && OnPageEditorShowNothing)
        OnPageEditorShowNothing();
    else if (kind == nkPopUp && OnPopUpEditorShowNothing)
        OnPopUpEditorShowNothing();
}

QString TSkinExplorerController::RemovalQuestion(const TExplorerNode& node, bool deleting) const
{
    switch (GetNodeKind(&node)) {
    case nkSkin: {
        // Asked whenever anything goes that a new skin lacks: there is no undo.
        const QStringList drops = WhatClearingDrops(*FSkin);
        // An empty question makes ConfirmRemoval answer yes without asking.
        if (drops.isEmpty())
            return QString();
        return QStringLiteral("Clear the whole Skin with its %1 ?").arg(Enumerated(drops));
    }
    case nkPagesList:
    case nkPopUpsList: {
        // A page or popup without objects is typed work all the same (its names, screen type,
        // geometry and closing rules): any at all is asked for.
        const bool pages = node.Kind == nkPagesList;
        // Empty lists are cleared without a question; otherwise, for example, "Delete All 2 Pages
        // with their 5 Objects ?".
        const int items = pages ? FSkin->SkinPagesList().Count() : FSkin->SkinPopUpsList().Count();
        if (items == 0)
            return QString();
        const QString all = Counted(items, pages ? "Page" : "PopUp");
        const int objects = pages ? ObjectsIn(FSkin->SkinPagesList()) : ObjectsIn(FSkin->SkinPopUpsList());
        if (objects == 0)
            return QStringLiteral("Delete All %1 ?").arg(all);
        return QStringLiteral("Delete All %1 with their %2 ?").arg(all, Counted(objects, "Object"));
    }
    case nkPage:
    case nkPopUp: {
        const auto& item = static_cast<const TSkinCollectionItem&>(*NodeObject(node));
        const int objects = item.Objects().Count();
        // Deleting an item that holds no objects is not asked.
        if (deleting)
            return objects == 0 ? QString()
                                : QStringLiteral("Delete %1 and its %2 ?").arg(ItemTitle(item), Counted(objects, "Object"));
        // Clear keeps the names but resets the rest: a typed page type, popup place or closing
        // rule is asked for like the objects.
        QStringList drops;
        if (objects > 0)
            drops << Counted(objects, "Object");
        drops << WhatResettingDrops(item);
        if (drops.isEmpty())
            return QString();
        // For example "Clear the 3 Objects and Page Type of Page "Page1" ?".
        return QStringLiteral("Clear the %1 of %2 ?").arg(Enumerated(drops), ItemTitle(item));
    }
    default: return QString();
    }
}

bool TSkinExplorerController::ConfirmRemoval(const TExplorerNode& node, bool deleting) const
{
    const QString question = RemovalQuestion(node, deleting);
    // The dialog opens only for a non-empty question, and only Yes goes on.
    return question.isEmpty() || MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
}

void TSkinExplorerController::ActionPageAddExecute()
{
    if (!FSkin)
        return;
    TSkinPagesList& pages = FSkin->SkinPagesList();
    // The name comes from the new count: with two pages, the added one is "Page3" with file
    // "File_Page3", and the last node is selected.
    TSkinPage* page = pages.Add();
    page->SetNAME(QStringLiteral("Page") + QString::number(pages.Count()));
    page->SetFILENAME(QStringLiteral("File_") + page->NAME());
    ChangedThenSelect(Child(PagesNode(), pages.Count() - 1));
}

void TSkinExplorerController::ActionPopUpAddExecute()
{
    if (!FSkin)
        return;
    TSkinPopUpsList& popups = FSkin->SkinPopUpsList();
    // With two popups the added one is "Popup_3".
    popups.Add()->SetFILENAME(QStringLiteral("Popup_") + QString::number(popups.Count()));
    ChangedThenSelect(Child(PopUpsNode(), popups.Count() - 1));
}

void TSkinExplorerController::ActionDeleteExecute()
{
    const TExplorerNode node = FSelected;
    const int kind = GetNodeKind(&node);
    // Only item nodes that still resolve are deleted.
    if (!node.IsItem() || kind == nkNone)
        return;
    if (!ConfirmRemoval(node, true))
        return;
    // Editors showing the item close and the tester lets go before the item is freed.
    CloseEditorsForObject(NodeObject(node));
    LetGoBeforeFreeing(kind);
    int remaining = 0;
    if (kind == nkPage) {
        FSkin->SkinPagesList().Delete(node.Index);
        remaining = FSkin->SkinPagesList().Count();
    } else {
        FSkin->SkinPopUpsList().Delete(node.Index);
        remaining = FSkin->SkinPopUpsList().Count();
    }
    const TExplorerNode list = ListNodeOf(node);
    // The previous item is selected: deleting index 2 selects index 1, index 0 selects the item
    // that moved up to 0, and the last item gone selects the list node.
    ChangedThenSelect(remaining > 0 ? Child(list, std::max(node.Index - 1, 0)) : list);
}

void TSkinExplorerController::ActionFileSaveExecute()
{
    switch (GetNodeKind(&FSelected)) {
    case nkSkin:
        // Editor layers are stored back before the text file is written into SkinDirectory, named
        // by TITLE for the skin and by FILENAME for items; other nodes save nothing.
        StoreEditorLayers(0);
        WriteSkinTextFile(FSkin, JoinPath(FSkin->SkinDirectory(), FSkin->TITLE()));
        break;
    case nkPage: {
        StorePageEditorLayers(0);
        const TSkinPage* page = SelectedPage();
        WritePageTextFile(page, JoinPath(FSkin->SkinDirectory(), page->FILENAME()));
        break;
    }
    case nkPopUp: {
        StorePopUpEditorLayers(0);
        const TSkinPopUp* popup = SelectedPopUp();
        WritePopUpTextFile(popup, JoinPath(FSkin->SkinDirectory(), popup->FILENAME()));
        break;
    }
    default: break;
    }
}

void TSkinExplorerController::MoveSelected(int step)
{
    const TExplorerNode node = FSelected;
    const int kind = GetNodeKind(&node);
    if (!node.IsItem() || kind == nkNone)
        return;
    // A popup's moved layers are in the popup editor, not in the page editor.
    StoreEditorOf(kind);
    const int target = node.Index + step;
    const int count = kind == nkPage ? FSkin->SkinPagesList().Count() : FSkin->SkinPopUpsList().Count();
    // Index 0 with step -1, or the last item with +1, changes nothing.
    if (target < 0 || target >= count)
        return;
    if (kind == nkPage)
        FSkin->SkinPagesList().Move(node.Index, target);
    else
        FSkin->SkinPopUpsList().Move(node.Index, target);
    // The selection follows the moved item to its new place.
    ChangedThenSelect(Child(ListNodeOf(node), target));
}

void TSkinExplorerController::ActionMoveUpExecute() { MoveSelected(-1); }

void TSkinExplorerController::ActionMoveDownExecute() { MoveSelected(+1); }

void TSkinExplorerController::ActionCopyExecute()
{
    TVelmoranClipboard* clipboard = CurrentClipboard();
    if (!clipboard)
        return;
    switch (GetNodeKind(&FSelected)) {
    case nkPage:
        StorePageEditorLayers(0);
        clipboard->CopyPage(SelectedPage());
        break;
    case nkPopUp:
        StorePopUpEditorLayers(0);
        clipboard->CopyPopUp(SelectedPopUp());
        break;
    default: return;
    }
    // Reevaluated so Paste reflects what the clipboard now holds.
    EnableActionsForNode(&FSelected);
}

void TSkinExplorerController::ActionPasteExecute()
{
    TVelmoranClipboard* clipboard = CurrentClipboard();
    const TExplorerNode node = FSelected;
    const int kind = GetNodeKind(&node);
    // Without a clipboard or with a selection that no longer resolves, nothing is pasted.
    if (!clipboard || kind == nkNone)
        return;
    switch (kind) {
    case nkPagesList:
        // A refused paste leaves the tree and the skin's changed flag untouched.
        if (clipboard->PasteNewPage(&FSkin->SkinPagesList()))
            ChangedThenSelect(PagesNode());
        return;
    case nkPopUpsList:
        if (clipboard->PasteNewPopUp(&FSkin->SkinPopUpsList()))
            ChangedThenSelect(PopUpsNode());
        return;
    case nkPage:
    case nkPopUp:
        PasteOnSelected();
        return;
    default: return;
    }
}

void TSkinExplorerController::PasteOnSelected()
{
    // Reached only from ActionPasteExecute, which has already checked the clipboard is not null.
    TVelmoranClipboard& clipboard = *CurrentClipboard();
    const TExplorerNode node = FSelected;
    const bool page = node.Kind == nkPage;
    // Without a held item of the node's kind the paste is refused before anything lets go,
    // so the editor keeps showing the selected item.
    if (page ? !clipboard.HasPage() : !clipboard.HasPopUp())
        return;
    // The pasted item takes the place of everything the selected one holds (there is no undo).
    const auto& target = static_cast<const TSkinCollectionItem&>(*NodeObject(node));
    // An item without objects is pasted over without asking.
    if (const int objects = target.Objects().Count(); objects > 0) {
        const QString question =
            QStringLiteral("Paste over %1 and its %2 ?").arg(ItemTitle(target), Counted(objects, "Object"));
        if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
            return;
    }
    CloseEditorsForObject(NodeObject(node));
    LetGoBeforeFreeing(node.Kind);
    const bool pasted = page ? clipboard.PasteIntoPage(SelectedPage()) : clipboard.PasteIntoPopUp(SelectedPopUp());
    // After a failed paste the tester is rebuilt and the item shown again, since both let go of
    // it; the skin is not marked changed.
    if (!pasted) {
        RebuildTesterFromSkin();
        ShowSelected();
        return;
    }
    // The pasted item is shown again, since its editor let go of it for the paste.
    ChangedThenSelect(node);
}

void TSkinExplorerController::ActionClearExecute()
{
    const TExplorerNode node = FSelected;
    if (GetNodeKind(&node) == nkNone || !ConfirmRemoval(node, false))
        return;
    TExplorerNode then;
    switch (GetNodeKind(&node)) {
    case nkSkin:
        // Clearing the skin closes every editor form, clears the page editor, lets the popup
        // editor and the tester go, and only then resets the skin.
        CloseAllEditorForms();
        EditorOfKindShowsNothing(nkPage);
        LetGoBeforeFreeing(nkPopUp);
        FSkin->Reset();
        then = RootNode();
        break;
    case nkPagesList:
        CloseAllEditorForms();
        LetGoBeforeFreeing(nkPage);
        // Lists are emptied only after every editor form is closed and the tester has let go.
        FSkin->SkinPagesList().Clear();
        then = PagesNode();
        break;
    case nkPopUpsList:
        CloseAllEditorForms();
        LetGoBeforeFreeing(nkPopUp);
        FSkin->SkinPopUpsList().Clear();
        then = PopUpsNode();
        break;
    case nkPage:
    case nkPopUp: {
        auto* item = static_cast<TSkinCollectionItem*>(NodeObject(node));
        CloseEditorsForObject(item);
        LetGoBeforeFreeing(node.Kind);
        // The item stays in its list; the list node is selected afterwards.
        item->Reset();
        then = ListNodeOf(node);
        break;
    }
    default: return;
    }
    ChangedThenSelect(then);
}

void TSkinExplorerController::AddFromFiles(int kind)
{
    if (!FSkin)
        return;
    // An empty optional means the dialog was cancelled: nothing is stored or added.
    const std::optional<QStringList> fileNames = OpenFileNames(ItemOpenDialog(kind));
    if (!fileNames)
        return;
    // The editor's layers are stored before the lists grow.
    StoreEditorOf(kind);
    const TExplorerNode list = kind == nkPage ? PagesNode() : PopUpsNode();
    const auto count = [this, kind] {
        return kind == nkPage ? FSkin->SkinPagesList().Count() : FSkin->SkinPopUpsList().Count();
    };
    const int before = count();
    QStringList refused;
    // The hourglass sits in an optional so it can end before the error box; on an exception it
    // ends as the stack unwinds.
    std::optional<THourGlass> wait(std::in_place);
    try {
        refused = kind == nkPage ? AddItemsFromFiles(FSkin->SkinPagesList(), *fileNames, NameAddedPage)
                                 : AddItemsFromFiles(FSkin->SkinPopUpsList(), *fileNames, NameAddedPopUp);
    } catch (...) {
        // The items added so far stay.
        if (count() != before)
            ChangedThenSelect(list);
        throw;
    }
    // A choice of which no file could be taken changes nothing.
    if (count() != before)
        ChangedThenSelect(list);
    wait.reset();
    // The box comes over the tree that already shows the files that were taken.
    if (!refused.isEmpty())
        MessageDlg(refused.join(QLatin1Char('\r')), TMsgDlgType::mtError, mbOK, 0,
                   kind == nkPage ? AddPagesFromFilesCaption : AddPopUpsFromFilesCaption);
}

void TSkinExplorerController::ActionPageAddFromFileExecute() { AddFromFiles(nkPage); }

void TSkinExplorerController::ActionPopUpAddFromFileExecute() { AddFromFiles(nkPopUp); }

void TSkinExplorerController::ActionObjectHelpExecute()
{
    // Help opens on the class name of the selected object; nothing happens for a stale node or
    // without settings.
    const TPersistent* object = NodeObject(FSelected);
    TProgramSettings* settings = GetProgramSettings();
    if (object && settings)
        settings->ShowHelpTopic(object->ClassName());
}

/*
 * Controller behind the object list. It maps the rows of the bound collection to cell texts, icons
 * and kinds, and tracks the selected row. It carries out add, delete, move, clear, copy, paste and
 * help on that collection. The view is told through callbacks (OnRowsReset, OnSelectionMoved,
 * OnInspect, OnActionStatesChanged, OnRowChanged), and listeners through OnListChangedEvent unless
 * SuppressEvents is set. Most edits follow one pattern: lcAboutToChange, change the collection,
 * MarkChanged, RefillList, lcListChanged, then reselect, because every refill clears the
 * selection.
 */
#include "designer/canvas/ObjectsListController.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/canvas/XVirtualTreesUtils.h"
#include "designer/objecteditors/PageObjectEditorForm.h"
#include "document/UnitClipboard.h"
#include "document/XSkinPage.h"
#include "document/XSkinPageObjects.h"
#include "document/XSkinXButtonCommands.h"
#include "document/XSkinXLabelTextArguments.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"

#include <algorithm>

namespace {

/** The registry record of the object's class; without one, no name and no icon (-1). */
TWPageObjectRec RecordOf(const TPersistent& object)
{
    TWPageObjectRec rec;
    rec.ImageIndex = -1;
    GetWItemClassInfo(object.ClassName(), rec);
    return rec;
}

bool AllowedIn(const TWPageObjectRec& rec, int listKind)
{
    // Any other list kind allows no class at all.
    return (listKind == lkPage && rec.InPages) || (listKind == lkPopUp && rec.InPopups);
}

/** The submenu of that caption among items; made at the end when there is none. */
TAddMenuItem& SubMenu(std::vector<TAddMenuItem>& items, const QString& caption)
{
    // Only items without an ItemClass are submenus, so an object entry with the same caption is
    // never reused as one.
    for (TAddMenuItem& item : items)
        if (!item.ItemClass && item.Caption == caption)
            return item;
    TAddMenuItem& menu = items.emplace_back();
    menu.Caption = caption;
    return menu;
}

int ShowModalEditor(const QString& name, TPageObject* object)
{
    return ShowIDEForm(name, object, 0, 1, 0);
}

} // namespace

const QString TObjectsListController::ClearQuestion = QStringLiteral("Clear All Objects of this Page ?");

// Groups keep their order of first appearance. For example, kinds A (no group), B (group G) and C
// (group G, subgroup S) give the menu A, G{B, S{C}}.
std::vector<TAddMenuItem> ArrangeAddMenu(const std::vector<TAddMenuKind>& kinds)
{
    std::vector<TAddMenuItem> menu;
    for (const TAddMenuKind& kind : kinds) {
        std::vector<TAddMenuItem>* place = &menu;
        if (!kind.Rec.MenuGroup.isEmpty()) {
            place = &SubMenu(*place, kind.Rec.MenuGroup).Items;
            if (!kind.Rec.MenuSubGroup.isEmpty())
                place = &SubMenu(*place, kind.Rec.MenuSubGroup).Items;
        }
        TAddMenuItem& item = place->emplace_back();
        item.Caption = kind.Rec.DisplayName;
        item.ImageIndex = kind.Rec.ImageIndex;
        item.Enabled = kind.Enabled;
        item.ItemClass = kind.ItemClass;
    }
    return menu;
}

// OpenModalEditor starts as the IDE form call, and AddObjectClick uses it for every new object
// that has an editor.
TObjectsListController::TObjectsListController(int listKind)
    : ListKind(listKind)
    , OpenModalEditor(ShowModalEditor)
{
}

void TObjectsListController::SetCollection(TPageObjectsList* collection)
{
    // The collection is not owned; binding refills the list and so clears the selection.
    FCollection = collection;
    TSuppressListEvents quiet(*this);
    RefillList();
}

TPageObject* TObjectsListController::RowObject(int row) const
{
    // A row must lie within both the count from the last refill and the collection's current
    // count, so rows beyond either give nullptr.
    if (!FCollection || row < 0 || row >= FRowCount || row >= FCollection->Count())
        return nullptr;
    return FCollection->Items(row);
}

// The checks run in order and the last match wins; an object that fits none of them is Plain.
uint8_t TObjectsListController::RowKind(int row) const
{
    const TPageObject* object = RowObject(row);
    uint8_t kind = ObjectRowKind::Plain;
    if (ClassCast<TPageCustomButton>(object))
        kind = ObjectRowKind::Button;
    if (ClassCast<TPageLABEL>(object))
        kind = ObjectRowKind::Label;
    if (ClassCast<TPageTODAYINDICATOR>(object))
        kind = ObjectRowKind::TodayIndicator;
    return kind;
}

QString TObjectsListController::CellText(int row, int column) const
{
    const TPageObject* object = RowObject(row);
    if (!object)
        return {};
    // Column 0 shows the row number and the class's display name, e.g. row 3 gives "3 - " followed
    // by that name.
    if (column == 0)
        return QStringLiteral("%1 - %2").arg(row).arg(RecordOf(*object).DisplayName);
    if (column != 1)
        return {};
    // Column 1 depends on the kind: buttons show their command, labels their type name, today
    // indicators their description, and any other object its hint.
    switch (RowKind(row)) {
    case ObjectRowKind::Button: {
        const auto* button = static_cast<const TPageCustomButton*>(object);
        return DescribeButtonCommand(button->Command(), button->CommandUID());
    }
    case ObjectRowKind::Label:
        return GetLabelTypeName(static_cast<const TPageLABEL*>(object)->LabelType());
    case ObjectRowKind::TodayIndicator:
        return static_cast<const TPageTODAYINDICATOR*>(object)->GetTypeDescription();
    default:
        return object->Hint();
    }
}

int TObjectsListController::RowImageIndex(int row) const
{
    const TPageObject* object = RowObject(row);
    return object ? RecordOf(*object).ImageIndex : -1;
}

void TObjectsListController::RefillList()
{
    // Each refill drops the selection; callers that want one pick a row again afterwards.
    FRowCount = FCollection ? FCollection->Count() : 0;
    FSelectedRow = -1;
    if (OnRowsReset)
        OnRowsReset();
    // Also without a collection, so that the inspector lets go of the objects of one unbound.
    UpdateSelection();
}

void TObjectsListController::NotifyListChanged(int action, int itemNum)
{
    if (!SuppressEvents && OnListChangedEvent)
        OnListChangedEvent(this, action, itemNum);
}

TVelmoranClipboard* TObjectsListController::Clipboard()
{
    TProgramSettings* settings = GetProgramSettings();
    return settings ? settings->Clipboard.get() : nullptr;
}

void TObjectsListController::UpdateActionStates()
{
    const TPageObject* selected = SelectedObject();
    TObjectsListActionStates states;
    // Help, Delete and Copy need a selection; Paste depends only on the clipboard holding an
    // object.
    states.Help = states.Delete = states.Copy = selected != nullptr;
    const TVelmoranClipboard* clipboard = Clipboard();
    states.Paste = clipboard && clipboard->HasObject();
    // The background stays at row 0, so nothing moves above or below it.
    if (selected && !ClassCast<TPageBackGround>(selected)) {
        // With a background at row 0, row 1 cannot move up and row 2 can; without one, only row 0
        // cannot. The last row never moves down.
        const bool backgroundFirst = ClassCast<TPageBackGround>(RowObject(0)) != nullptr;
        states.MoveUp = FSelectedRow > (backgroundFirst ? 1 : 0);
        states.MoveDown = FSelectedRow < FRowCount - 1;
    }
    FActions = states;
    if (OnActionStatesChanged)
        OnActionStatesChanged();
}

void TObjectsListController::UpdateSelection()
{
    if (OnInspect)
        OnInspect(SelectedObject());
    UpdateActionStates();
    // Listeners get -1 as the row whenever nothing is selected.
    NotifyListChanged(lcSelectionChanged, SelectedObject() ? FSelectedRow : -1);
}

void TObjectsListController::SetSelectedRow(int row)
{
    if (row == FSelectedRow)
        return;
    FSelectedRow = row;
    // OnSelectionMoved fires only here, for selections made in code; RowClicked skips it because
    // the view already shows the click.
    if (OnSelectionMoved)
        OnSelectionMoved();
    UpdateSelection();
}

void TObjectsListController::SelectVSTNodeByIndex(int index)
{
    const int row = VSTNodeToSelect(FRowCount, index);
    // A negative row from VSTNodeToSelect leaves the selection as it is.
    if (row >= 0)
        SetSelectedRow(row);
}

void TObjectsListController::DeselectAllVSTNodes()
{
    SetSelectedRow(-1);
}

void TObjectsListController::RowClicked(int row)
{
    const int selected = FindVSTNodeByIndex(FRowCount, row);
    if (selected == FSelectedRow)
        return;
    FSelectedRow = selected;
    UpdateSelection();
}

std::vector<TAddMenuItem> TObjectsListController::BuildAddMenu() const
{
    if (!FCollection)
        return {};
    std::vector<TAddMenuKind> kinds;
    for (const TWItemClassRef* itemClass : GetWItemClasses(&FCollection->ItemClass())) {
        // Classes not allowed in this list kind are left out entirely; those the collection cannot
        // take now are listed, but disabled.
        TAddMenuKind kind{itemClass, {}, FCollection->CanAddClass(*itemClass)};
        GetWItemClassInfo(itemClass->ClassName(), kind.Rec);
        if (AllowedIn(kind.Rec, ListKind))
            kinds.push_back(std::move(kind));
    }
    return ArrangeAddMenu(kinds);
}

void TObjectsListController::AddObjectClick(const TWItemClassRef& itemClass)
{
    // The same checks the menu made are repeated, since the class is passed in from outside.
    if (!FCollection || !itemClass.InheritsFrom(FCollection->ItemClass()) || !FCollection->CanAddClass(itemClass))
        return;
    TWPageObjectRec rec;
    GetWItemClassInfo(itemClass.ClassName(), rec);
    if (!AllowedIn(rec, ListKind))
        return;
    NotifyListChanged(lcAboutToChange, -1);
    auto* object = static_cast<TPageObject*>(FCollection->Add(itemClass));
    // The background is drawn first; the object that was first goes to the end meanwhile.
    const bool exchanged = ClassCast<TPageBackGround>(object) != nullptr;
    // The new background moves to row 0, and the object that was there moves to the end.
    if (exchanged)
        FCollection->Exchange(0, FCollection->Count() - 1);
    bool accepted = false;
    // If the editor throws, the new object is removed before the error goes on.
    try {
        accepted = EditNewObject(object);
    } catch (...) {
        DropNewObject(object, exchanged);
        throw;
    }
    if (!accepted) {
        DropNewObject(object, exchanged);
        return;
    }
    MarkChanged();
    RefillList();
    NotifyListChanged(lcListChanged, -1);
    SelectVSTNodeByIndex(FCollection->Count() - 1);
}

void TObjectsListController::MarkChanged()
{
    // Only an owner that is a TSkinCollectionItem is marked as changed.
    if (FCollection)
        if (auto* item = dynamic_cast<TSkinCollectionItem*>(FCollection->Owner()))
            item->SetHasChange(true);
}

void TObjectsListController::DropNewObject(TPageObject* object, bool exchanged)
{
    const int last = FCollection->Count() - 1;
    // The exchange is undone first, while the object still sits at row 0, so the former first
    // object goes back to row 0 before the delete.
    if (exchanged && FCollection->IndexOf(object) == 0)
        FCollection->Exchange(0, last);
    const int index = FCollection->IndexOf(object);
    if (index >= 0)
        FCollection->Delete(index);
    // Only an exchange changed the order the list shows, so only then is the list refilled and
    // announced.
    if (exchanged) {
        RefillList();
        NotifyListChanged(lcListChanged, -1);
    }
}

bool TObjectsListController::EditNewObject(TPageObject* object)
{
    const QString editor = PageObjectEditorName(object);
    // An object with an editor is kept only when the editor returns mrOk; without an editor, only
    // labels and TODAY objects are kept.
    if (!editor.isEmpty())
        return OpenModalEditor && OpenModalEditor(editor, object) == mrOk;
    return ClassCast<TPageLABEL>(object) || ClassCast<TPageTODAY>(object);
}

QString TObjectsListController::DeleteQuestion(int row) const
{
    const TPageObject* object = RowObject(row);
    if (!object)
        return {};
    const QString named = QStringLiteral("Delete Object \"%1\"").arg(CellText(row, 0));
    // The question names the pictures when the object has any, since they are deleted along with
    // it.
    return object->ConstPictures().empty() ? named + QStringLiteral(" ?") : named + QStringLiteral(" and its pictures ?");
}

void TObjectsListController::ActionDeleteExecute()
{
    TPageObject* object = SelectedObject();
    if (!object)
        return;
    // There is no undo: the object and its pictures go only after a Yes.
    if (MessageDlg(DeleteQuestion(FSelectedRow), TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    NotifyListChanged(lcAboutToChange, -1);
    const int index = FCollection->IndexOf(object);
    if (index >= 0)
        FCollection->Delete(index);
    MarkChanged();
    RefillList();
    NotifyListChanged(lcListChanged, -1);
}

void TObjectsListController::ActionMoveUpExecute()
{
    MoveSelected(-1);
}

void TObjectsListController::ActionMoveDownExecute()
{
    MoveSelected(+1);
}

void TObjectsListController::MoveSelected(int step)
{
    TPageObject* object = SelectedObject();
    // Uses the states cached by UpdateActionStates, so the background rules there also limit moves
    // made from code.
    if (!object || !(step < 0 ? FActions.MoveUp : FActions.MoveDown))
        return;
    const int index = FSelectedRow;
    NotifyListChanged(lcAboutToChange, -1);
    if (step < 0)
        object->MoveUp();
    else
        object->MoveDown();
    MarkChanged();
    NotifyListChanged(lcListChanged, -1);
    RefillList();
    // The selection follows the object, e.g. moving row 3 up selects row 2.
    SelectVSTNodeByIndex(std::max(index + step, 0));
}

void TObjectsListController::ACClearExecute()
{
    if (!FCollection)
        return;
    if (MessageDlg(ClearQuestion, TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // Listeners hear that the selection is going before the whole collection is cleared.
    NotifyListChanged(lcSelectionChanged, -1);
    // The inspector lets go before its object is freed.
    if (OnInspect)
        OnInspect(nullptr);
    FCollection->Clear();
    MarkChanged();
    RefillList();
    NotifyListChanged(lcListChanged, -1);
}

void TObjectsListController::ActionCopyExecute()
{
    TPageObject* object = SelectedObject();
    TVelmoranClipboard* clipboard = Clipboard();
    if (!object || !clipboard)
        return;
    // Copying leaves the collection unchanged; only listeners of that row are told.
    NotifyListChanged(lcItemChanged, FSelectedRow);
    clipboard->CopyObject(object);
    // The clipboard may now hold an object, so Paste can become enabled.
    UpdateActionStates();
}

void TObjectsListController::ActionPasteExecute()
{
    TVelmoranClipboard* clipboard = Clipboard();
    if (!clipboard || !clipboard->PasteObject(FCollection, ListKind))
        return;
    MarkChanged();
    NotifyListChanged(lcAboutToChange, -1);
    RefillList();
    NotifyListChanged(lcListChanged, -1);
    // Selects the last row.
    SelectVSTNodeByIndex(FCollection->Count() - 1);
}

void TObjectsListController::ActionHelpExecute()
{
    const TPageObject* object = SelectedObject();
    TCommonProgramSettings* settings = ProgramSettings();
    // The help topic is chosen by the object's class name.
    if (object && settings)
        settings->ShowHelpTopic(object->ClassName());
}

void TObjectsListController::DoubleClick()
{
    if (SelectedObject())
        NotifyListChanged(lcEditItemImages, FSelectedRow);
}

void TObjectsListController::InspectorChanged()
{
    const TPageObject* object = SelectedObject();
    if (!object)
        return;
    // Texts, commands, colours and fonts are stored as the inspector sets them.
    MarkChanged();
    // Rows of any kind but Plain are redrawn, because their column 1 text comes from the
    // properties the inspector edits.
    const uint8_t kind = RowKind(FSelectedRow);
    if (kind != ObjectRowKind::Plain && OnRowChanged)
        OnRowChanged(FSelectedRow);
    // Labels, today indicators and TODAY objects also notify listeners that their item changed.
    if (kind == ObjectRowKind::Label || kind == ObjectRowKind::TodayIndicator || ClassCast<TPageTODAY>(object))
        NotifyListChanged(lcItemChanged, FSelectedRow);
}

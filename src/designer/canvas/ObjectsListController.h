#pragma once
// The logic of the object list beside the page and popup canvases, free of widgets: the rows
// of one page's or popup's objects in drawing order, the selection, the add menu built from the
// page-object class registry, the list actions (add through the new object's modal editor,
// Delete, Move up, Move down, Clear, Copy, Paste, Help) and the events that tell the editor
// hosting the list about every change. TFrameSkinObjectsList (FFramePageObjectsList.h) is the
// thin tree on top of it.
//
// The list-changed protocol (TListChangedEvent: sender, action, item number), which the page
// and popup editors implement:
//
// | action | meaning                                  | item number  | sent by the list                 |
// |--------|------------------------------------------|--------------|----------------------------------|
// | 0      | the list changed: rebuild all layers     | -1           | after add, delete, move, paste,  |
// |        |                                          |              | clear, and a cancelled new       |
// |        |                                          |              | background                       |
// | 1      | the selection changed: select the layer  | row, -1 none | on every selection change,       |
// |        | of that row                              |              | every refill, before clear       |
// | 2      | an item was removed: free its layer      | item index   | never (the editors accept it)    |
// | 3      | about to change: store modified layers   | -1           | before add, delete, move; after  |
// |        |                                          |              | a successful paste               |
// | 4      | the item's properties changed: store its | row          | after an inspector change of a   |
// |        | layer when modified and render it again  |              | label, TODAY list or TODAY       |
// |        |                                          |              | indicator; before a copy         |
// | 5      | edit the item's images                   | row          | on a double click                |
//
// The sequences, in order ("refill" is RefillList, which itself sends 1, -1):
// - add:         3; the new object's modal editor; on OK: refill, 0, then 1 for the last row.
//                Cancelled: the object is removed again; a cancelled background also undoes
//                its exchange with row 0, then refill, 0.
// - delete (after "Yes"): 3; the object is freed; refill; 0 (the rows are refilled before the
//                editor rebuilds, so no row or inspector ever shows the freed object).
// - move up/down: 3; the move; 0; refill; 1 for the moved object's new row.
// - clear (after "Yes"): 1, -1; the collection is cleared; refill; 0.
// - copy:        4 for the copied row (the editor stores that layer), then the copy.
// - paste:       a refused paste shows the clipboard's message and sends nothing; otherwise
//                3, refill, 0, then 1 for the last row.
//
// How an editor uses the list:
// - set ListKind once (lkPage or lkPopUp); bind OnListChangedEvent and call SetCollection with
//   the objects it shows (events are suppressed while it binds); SetCollection (nullptr), or
//   another collection, before the bound collection or any of its objects is freed elsewhere;
// - select the row of a layer the user clicked with SelectVSTNodeByIndex, no row with
//   DeselectAllVSTNodes, each inside a TSuppressListEvents so the selection does not come back
//   to the editor as an event; the inspector follows either way.

#include "document/UnitWCollection.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TPageObject;
class TPageObjectsList;
class TPersistent;
class TVelmoranClipboard;
class TObjectsListController;

/** Which objects a list holds; the values are the clipboard's paste targets. */
enum TObjectsListKind : int { lkPage = 0, lkPopUp = 1 };

/** The actions of the list-changed protocol. */
enum TListChangedAction : int {
    lcListChanged = 0,
    lcSelectionChanged = 1,
    lcItemRemoved = 2,
    lcAboutToChange = 3,
    lcItemChanged = 4,
    lcEditItemImages = 5,
};

/** (sender, action, item number); see the table above. */
using TListChangedEvent = std::function<void(TObjectsListController* sender, int action, int itemNum)>;

/** What decides a row's description text; fixed by the object's class (later tests win). */
namespace ObjectRowKind {
enum : uint8_t {
    Plain = 0,          // the class's Hint
    Button = 1,         // TPageCustomButton: its command
    Label = 2,          // TPageLABEL: its label type
    TodayIndicator = 3, // TPageTODAYINDICATOR: its indicator type
};
}

/** The enabled state of the list actions (Clear is always enabled). */
struct TObjectsListActionStates {
    bool Delete = false;
    bool MoveUp = false;
    bool MoveDown = false;
    bool Copy = false;
    bool Paste = false;
    bool Help = false;
};

/** One entry of the add menu: a kind (ItemClass set) or a submenu (ItemClass null, Items). */
struct TAddMenuItem {
    QString Caption;
    /** The kind's icon in the data module's ImagesForObjects; -1 for a submenu. */
    int ImageIndex = -1;
    bool Enabled = true;
    const TWItemClassRef* ItemClass = nullptr;
    std::vector<TAddMenuItem> Items;
};

/** A kind the add menu offers, with its registry record and whether the list accepts it. */
struct TAddMenuKind {
    const TWItemClassRef* ItemClass = nullptr;
    TWPageObjectRec Rec;
    bool Enabled = true;
};

/** The add menu of the kinds in their order: each kind directly in the menu, or in the submenu
 *  of its MenuGroup (made at the group's first kind) and within that in the submenu of its
 *  MenuSubGroup when that is set. */
std::vector<TAddMenuItem> ArrangeAddMenu(const std::vector<TAddMenuKind>& kinds);

/** The modal editor of a new object: opens the registered window name on the object and
 *  answers its modal result (1 is OK). */
using TModalObjectEditor = std::function<int(const QString& name, TPageObject* object)>;

class TObjectsListController {
public:
    explicit TObjectsListController(int listKind = lkPage);
    TObjectsListController(const TObjectsListController&) = delete;
    TObjectsListController& operator=(const TObjectsListController&) = delete;

    /** lkPage or lkPopUp: which kinds the add menu offers and where a paste may go. */
    int ListKind = lkPage;
    /** While set, OnListChangedEvent is not fired. */
    bool SuppressEvents = false;
    TListChangedEvent OnListChangedEvent;

    /** Binds the list (null: none) and refills it with events suppressed. Not owned. */
    void SetCollection(TPageObjectsList* collection);
    TPageObjectsList* Collection() const { return FCollection; }

    // The rows: one per object at the last refill; a row reads its object by index.
    int RowCount() const { return FRowCount; }
    /** The object of the row; null for a row without one. */
    TPageObject* RowObject(int row) const;
    uint8_t RowKind(int row) const;
    /** Column 0: "<row> - <display name>"; column 1: the description of the row kind. */
    QString CellText(int row, int column) const;
    /** The icon of the row's class in ImagesForObjects; -1 when it has none. */
    int RowImageIndex(int row) const;
    /** -1 when no row is selected. */
    int SelectedRow() const { return FSelectedRow; }
    TPageObject* SelectedObject() const { return RowObject(FSelectedRow); }
    const TObjectsListActionStates& ActionStates() const { return FActions; }

    /** The rows again, from the collection; nothing selected; then UpdateSelection. */
    void RefillList();
    /** Fires OnListChangedEvent (this, action, itemNum) unless suppressed or unbound. */
    void NotifyListChanged(int action, int itemNum);
    /** The inspector shows the selected object, the action states follow the selection and
     *  the clipboard, then NotifyListChanged (1, selected row). */
    void UpdateSelection();
    /** The action states alone (the clipboard may have changed elsewhere). */
    void UpdateActionStates();
    /** Selects the row VSTNodeToSelect picks (nothing in an empty list); a changed selection
     *  runs UpdateSelection. */
    void SelectVSTNodeByIndex(int index);
    /** Selects no row; a changed selection runs UpdateSelection. */
    void DeselectAllVSTNodes();
    /** The user selected a row in the tree (-1: none). */
    void RowClicked(int row);

    /** The kinds registered for the collection's item class that this kind of list may hold,
     *  each enabled when the collection accepts one more of it; empty without a collection. */
    std::vector<TAddMenuItem> BuildAddMenu() const;

    // The list actions. Each does nothing when its action is disabled.
    void AddObjectClick(const TWItemClassRef& itemClass);
    /** Opens the modal editor of a new object; True for OK. A label or a TODAY list answers
     *  True at once, a kind without an editor False. */
    bool EditNewObject(TPageObject* object);
    /** Asks DeleteQuestion (selected row) first; the object goes only after a Yes. */
    void ActionDeleteExecute();
    /** 'Delete Object "<row> - <display name>" and its pictures ?', without "and its pictures"
     *  for a label or a TODAY list; empty for a row without an object. */
    QString DeleteQuestion(int row) const;
    void ActionMoveUpExecute();
    void ActionMoveDownExecute();
    /** Asks "Clear All Objects of this Page ?" (the same for popups) first. */
    void ACClearExecute();
    void ActionCopyExecute();
    void ActionPasteExecute();
    void ActionHelpExecute();
    /** A double click on the tree: asks the editor to edit the selected row's images. */
    void DoubleClick();
    /** The inspector changed a property of the selected object: its page or popup is changed. */
    void InspectorChanged();

    // Bound by the frame (or a test).
    /** The rows were refilled. */
    std::function<void()> OnRowsReset;
    /** A row's texts changed. */
    std::function<void(int row)> OnRowChanged;
    /** The list selected another row (SelectedRow) by itself. */
    std::function<void()> OnSelectionMoved;
    std::function<void()> OnActionStatesChanged;
    /** The inspector is to show the object (null: nothing). */
    std::function<void(TPersistent* object)> OnInspect;
    /** The new object's modal editor; by default the registered window, opened modally. */
    TModalObjectEditor OpenModalEditor;

    /** "Clear All Objects of this Page ?" */
    static const QString ClearQuestion;

private:
    /** The program settings' clipboard; null without settings. */
    static TVelmoranClipboard* Clipboard();
    void SetSelectedRow(int row);
    /** Moves the selected object one row up (-1) or down (+1) and selects it there. */
    void MoveSelected(int step);
    /** The page or popup that owns the collection differs from what was saved: every action
     *  that changes its objects marks it. */
    void MarkChanged();
    /** Removes a new object whose editor did not answer OK; a background goes back. */
    void DropNewObject(TPageObject* object, bool exchanged);

    TPageObjectsList* FCollection = nullptr;
    int FRowCount = 0;
    int FSelectedRow = -1;
    TObjectsListActionStates FActions;
};

/** Suppresses the list's events for its lifetime (and restores what was set before). */
class TSuppressListEvents {
public:
    explicit TSuppressListEvents(TObjectsListController& list) : FList(list), FWas(list.SuppressEvents)
    {
        list.SuppressEvents = true;
    }
    ~TSuppressListEvents() { FList.SuppressEvents = FWas; }
    TSuppressListEvents(const TSuppressListEvents&) = delete;
    TSuppressListEvents& operator=(const TSuppressListEvents&) = delete;

private:
    TObjectsListController& FList;
    bool FWas;
};

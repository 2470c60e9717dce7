#pragma once
// The logic of the skin explorer, free of widgets: the tree of the skin (the skin, its page
// list with the pages, its popup list with the popups), the selected node, which property page
// the selection shows, the enabled state of the twelve actions, and the actions themselves
// (add, delete, move, copy, paste and clear pages and popups, add them from their files, write
// the selected item's text source, help). TFrameSkinExplorer (FFrameSkinExplorer.h) is the
// thin tree, tool bar and page control on top of it.
//
// The tree, rebuilt from the skin by every structural change:
//
// | level | node                  | text                                   | icon |
// |-------|-----------------------|----------------------------------------|------|
// | 0     | the skin              | TITLE                                  | 1    |
// | 1     | the page list         | "Pages (" count ")"                    | 23   |
// | 2     | a page                | position " - " FILENAME " ->" "NAME"   | 5    |
// | 1     | the popup list        | "PopUps (" count ")"                   | 23   |
// | 2     | a popup               | position " - " FILENAME                | 29   |
//
// Positions count from 1. A rebuilt tree has no selected node until a caller selects one;
// selecting a node shows its property page: the skin's, none for a list ("No Editor for this
// Object"), the page's with the page editor, the popup's with the popup editor.
//
// The editors and the property frames are reached through the callbacks below. Before an
// action frees or overwrites a page, a popup or the skin's content, the editor of that kind
// is made to show nothing (its layers stored into objects that still exist); the selection
// that follows shows the selected item again. The skin tester lets go of its scene at the same
// point and is rebuilt after the change. The editors' layers are stored into the model
// (the hooks of FVelmoranProgramVars.h) before a save, copy, move or addition from files.

#include <QString>
#include <functional>

class TPersistent;
class TSkinComponent;
class TSkinPage;
class TSkinPopUp;
class TVelmoranClipboard;

/** The node kinds (GetNodeKind). */
enum TExplorerNodeKind : int {
    nkNone = -1,
    nkSkin = 1,
    nkPagesList = 2,
    nkPopUpsList = 3,
    nkPage = 4,
    nkPopUp = 5,
};

/** A node of the tree: its kind and, for a page or popup, its position in its list. */
struct TExplorerNode {
    int Kind = nkNone;
    /** 0-based position of a page or popup; -1 for the other kinds. */
    int Index = -1;

    /** 0 the skin, 1 a list, 2 a page or popup, -1 none. */
    int Level() const;
    bool IsItem() const { return Kind == nkPage || Kind == nkPopUp; }
    friend bool operator==(const TExplorerNode&, const TExplorerNode&) = default;
};

/** The property pages of the explorer's page control. */
enum TExplorerPage : int { epNone = -1, epSkin = 0, epPage = 1, epPopUp = 2, epNoEditor = 3 };

/** The enabled state of the explorer's actions. */
struct TExplorerActionStates {
    bool PageAdd = true;
    bool PopUpAdd = true;
    bool Delete = false;
    bool FileSave = false;
    bool Copy = false;
    bool Paste = false;
    bool MoveUp = false;
    bool MoveDown = false;
    bool Clear = true;
    bool PageAddFromFile = true;
    bool PopUpAddFromFile = true;
    bool ObjectHelp = false;
    friend bool operator==(const TExplorerActionStates&, const TExplorerActionStates&) = default;
};

class TSkinExplorerController {
public:
    TSkinExplorerController() = default;
    TSkinExplorerController(const TSkinExplorerController&) = delete;
    TSkinExplorerController& operator=(const TSkinExplorerController&) = delete;

    /** Remembers the skin (null: none, an empty tree), RebuildTree, then selects the root. */
    void SetSkin(TSkinComponent* skin);
    TSkinComponent* Skin() const { return FSkin; }

    // ---- The tree -----------------------------------------------------------------------

    /** The tree anew from the skin; nothing selected; the action states for no node. */
    void RebuildTree();
    /** The root, the two list nodes, and the children of a list node. */
    static TExplorerNode RootNode() { return {nkSkin, -1}; }
    static TExplorerNode PagesNode() { return {nkPagesList, -1}; }
    static TExplorerNode PopUpsNode() { return {nkPopUpsList, -1}; }
    /** The number of pages or popups under a list node at the last rebuild; 0 otherwise. */
    int ChildCount(const TExplorerNode& list) const;
    /** A page or popup node of a list node. */
    static TExplorerNode Child(const TExplorerNode& list, int index);
    /** The list node of a page or popup node. */
    static TExplorerNode ListNodeOf(const TExplorerNode& node);
    /** The model object the node carries: the skin, a list, a page or a popup; null for no
     *  node or one whose object is gone (an index the list does not hold). */
    TPersistent* NodeObject(const TExplorerNode& node) const;
    /** The node's kind, or nkNone for no node or a node without an object. */
    int GetNodeKind(const TExplorerNode* node) const;
    QString NodeText(const TExplorerNode& node) const;
    /** The node's icon in the data module's ImageList1; -1 without an object. */
    int NodeImageIndex(const TExplorerNode& node) const;

    /** The selected node; nkNone when nothing is selected. */
    const TExplorerNode& Selected() const { return FSelected; }
    TSkinPage* SelectedPage() const;
    TSkinPopUp* SelectedPopUp() const;
    /** The explorer selects node itself: OnSelectionMoved, then TreeView1Change. */
    void SelectNode(const TExplorerNode& node);
    /** The selection became node (the user's click, or SelectNode): nothing more for no node
     *  or a node without an object; otherwise the action states for it and its property page. */
    void TreeView1Change(const TExplorerNode& node);
    /** Shows the selected node's property page again (after an editor let go of it). */
    void ShowSelected();
    /** The selected node's text again from its object (after a property frame renamed it). */
    void UpdateSelectedNodeText();
    /** A double click: turns the shown property frame to its editor tab (the skin's colours,
     *  the page or popup editor while the skin has a page or popup). */
    void TreeView1DblClick();
    /** The property page the last selection showed. */
    TExplorerPage ShownPage() const { return FShownPage; }

    // ---- The actions ----------------------------------------------------------------------

    const TExplorerActionStates& ActionStates() const { return FActions; }
    /** Delete, Save, Copy, Move Up and Move Down off; without a node (or one without an
     *  object) that is all. Otherwise Help on; Delete on a page or popup; Paste when the
     *  clipboard holds a page and the node is below the root, or holds a popup; Save on the
     *  root; Copy on a page or popup, Move Up unless it is the first of its list, Move Down
     *  unless it is the last. Add, Add from files and Clear are always on. */
    void EnableActionsForNode(const TExplorerNode* node);

    /** "Page" + the new count, FILENAME "File_" + that NAME, at the end; it is selected. */
    void ActionPageAddExecute();
    /** FILENAME "Popup_" + the new count, at the end; it is selected. */
    void ActionPopUpAddExecute();
    /** The selected page or popup freed; the one before it (or the first, or the list node
     *  when the list is empty) selected. A page or popup that holds objects goes only when
     *  the user answers Yes to RemovalQuestion. */
    void ActionDeleteExecute();
    /** The selected node's text source into the skin's folder: the skin index source named
     *  after TITLE, a page's or popup's named after its FILENAME. */
    void ActionFileSaveExecute();
    /** The selected page or popup one place up or down in its list; it stays selected. */
    void ActionMoveUpExecute();
    void ActionMoveDownExecute();
    /** The selected page or popup into the designer clipboard. */
    void ActionCopyExecute();
    /** On a list node a new last page or popup from the clipboard; on a page or popup the
     *  held one's content over it. A refused paste changes nothing in the model and shows the
     *  selected item again. */
    void ActionPasteExecute();
    /** The skin reset, a list emptied, a page or popup reset (its objects gone, a page's type
     *  and a popup's place, size and closing rules back to their defaults; its names kept).
     *  Where anything would go, only when the user answers Yes to RemovalQuestion: there is
     *  no undo. */
    void ActionClearExecute();
    /** The question Delete (deleting) asks on node before objects go, and Clear before
     *  anything goes (objects, any page or popup of a list, a page's type, a popup's place,
     *  size or closing rules); empty when nothing is to be asked. */
    QString RemovalQuestion(const TExplorerNode& node, bool deleting) const;
    /** Pages from page files chosen in the open dialog (several at once), each at the end
     *  with NAME "Page" and FILENAME "File_Page" followed by its new position. A file that
     *  cannot be taken adds nothing; the others are still added, and one error box (captioned
     *  as the action) then names each refused file and why. */
    void ActionPageAddFromFileExecute();
    /** Popups from popup files, each FILENAME "Popup_" followed by its new position; refused
     *  files as for pages. */
    void ActionPopUpAddFromFileExecute();
    /** The captions of the error box of refused files: the actions' own. */
    static inline const QString AddPagesFromFilesCaption = QStringLiteral("Add Page(s) to Skin From file(s)");
    static inline const QString AddPopUpsFromFilesCaption = QStringLiteral("Add PopUp(s) to Skin From file(s)");
    /** The help topic of the selected object's class ("TSkinPage.htm"). */
    void ActionObjectHelpExecute();

    // ---- Bound by the frame (or a test) ---------------------------------------------------

    /** The tree was rebuilt (nothing selected). */
    std::function<void()> OnTreeRebuilt;
    /** A node's text changed. */
    std::function<void(const TExplorerNode& node)> OnNodeTextChanged;
    /** The explorer selected a node by itself (SelectNode). */
    std::function<void()> OnSelectionMoved;
    std::function<void()> OnActionStatesChanged;
    /** Show the property page (Skin, Page, PopUp, NoEditor) with the skin, page or popup. */
    std::function<void(TSkinComponent* skin)> OnShowSkin;
    std::function<void(TSkinPage* page)> OnShowPage;
    std::function<void(TSkinPopUp* popup)> OnShowPopUp;
    std::function<void()> OnShowNoEditor;
    /** The page editor (and its frame) show nothing; the popup editor the same. */
    std::function<void()> OnPageEditorShowNothing;
    std::function<void()> OnPopUpEditorShowNothing;
    /** Turn the shown property frame to its editor tab. */
    std::function<void(TExplorerPage page)> OnShowEditorTab;
    /** The designer clipboard; by default the program settings' one (null without settings). */
    std::function<TVelmoranClipboard*()> Clipboard;

private:
    TVelmoranClipboard* CurrentClipboard() const;
    /** True when nothing is to be asked or the user answered Yes. */
    bool ConfirmRemoval(const TExplorerNode& node, bool deleting) const;
    void SetActionStates(const TExplorerActionStates& states);
    /** RebuildTree, the skin marked changed, then node selected. */
    void ChangedThenSelect(const TExplorerNode& node);
    /** Moves the selected page or popup by step (-1 up, +1 down). */
    void MoveSelected(int step);
    void PasteOnSelected();
    /** Pages (nkPage) or popups (nkPopUp) from the files chosen in their open dialog. */
    void AddFromFiles(int kind);
    void StoreEditorOf(int kind);
    void EditorOfKindShowsNothing(int kind);
    /** The editor of that kind shows nothing and the tester lets go of the skin's items:
     *  nothing keeps a pointer to what the action then frees. */
    void LetGoBeforeFreeing(int kind);

    TSkinComponent* FSkin = nullptr;
    /** The counts of pages and popups at the last rebuild, so the tree holds what it showed. */
    int FPageNodes = 0;
    int FPopUpNodes = 0;
    TExplorerNode FSelected;
    TExplorerPage FShownPage = epNone;
    TExplorerActionStates FActions;
};

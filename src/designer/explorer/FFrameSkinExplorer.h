#pragma once
// The skin explorer frame that fills the main window: on the left the tree of the skin, its
// pages and its popups (TreeView1), on the right a page control without tabs that shows the
// property frame of the selected node: the skin properties frame, the page properties frame
// with the page editor, the popup properties frame with the popup editor, or "No Editor for
// this Object" for the two list nodes. Its tool bar and context menu carry the explorer's
// actions; ten of them are also in the main window's menus. The logic lives in
// TSkinExplorerController (SkinExplorerController.h); this frame is its widgets.
//
// For the main window:
// - SetSkin (skin) after every New, Open and import; SetSkin (nullptr) before the skin is freed;
// - EditorsShowNothing () before the skin's content is freed or overwritten;
// - LoadEditorLayout () / StoreEditorLayout (): the editors' splitter positions;
// - SelectedPage (): the page the tester opens on.

#include "designer/explorer/SkinExplorerController.h"

#include <QFrame>

class QAction;
class QMenu;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TFrameSkinPageProperties;
class TFrameSkinPopUpProperties;
class TFrameSkinProperties;
class TSkinComponent;
class TSkinPage;

class TFrameSkinExplorer : public QFrame {
    Q_OBJECT
public:
    explicit TFrameSkinExplorer(QWidget* parent);
    ~TFrameSkinExplorer() override;

    /** Shows skin (null: nothing, every property frame let go). The skin is owned by the
     *  program settings, which hand the explorer null before they free it. */
    void SetSkin(TSkinComponent* skin);
    TSkinComponent* Skin() const { return FController.Skin(); }
    /** The page and popup editors take their splitter positions from the program settings. */
    void LoadEditorLayout();
    /** The editors write their splitter positions into the program settings. */
    void StoreEditorLayout();
    /** The page and popup editors show nothing (their layers stored first), before the
     *  content they show is freed or overwritten. */
    void EditorsShowNothing();
    /** The page held by the selected tree node, or null when it holds none. */
    TSkinPage* SelectedPage() const { return FController.SelectedPage(); }
    /** How much larger the explorer would have to be, as it is laid out now, for the page
     *  editor to show whole (TFrameSkinPageProperties::EditorTabSize); nothing where it is
     *  large enough. */
    QSize PageEditorShortfall() const;

    TSkinExplorerController& Controller() { return FController; }
    /** The tree item of a node; null when the tree holds none. */
    QTreeWidgetItem* ItemOf(const TExplorerNode& node) const;
    /** The node an item stands for. */
    static TExplorerNode NodeOf(const QTreeWidgetItem* item);

    // The page control's pages, in the order of TExplorerPage.
    static constexpr int SkinPageIndex = epSkin;
    static constexpr int PagePageIndex = epPage;
    static constexpr int PopUpPageIndex = epPopUp;
    static constexpr int NoEditorPageIndex = epNoEditor;

    QSplitter* Splitter2;
    QTreeWidget* TreeView1;
    /** Holds the page control: its frames scroll where the explorer is too small for them. */
    QScrollArea* PageControlScroller;
    QStackedWidget* PageControl1;
    QToolBar* ToolBar1;
    QMenu* PopupMenu1;
    TFrameSkinProperties* SkinProperties;
    TFrameSkinPageProperties* PageProperties;
    TFrameSkinPopUpProperties* PopUpProperties;

    QAction* ActionPageAdd;
    QAction* ActionPopUpAdd;
    QAction* ActionDelete;
    QAction* ActionFileSave;
    QAction* ActionCopy;
    QAction* ActionPaste;
    QAction* ActionMoveUp;
    QAction* ActionMoveDown;
    QAction* ActionClear;
    QAction* ActionPageAddFromFile;
    QAction* ActionPopUpAddFromFile;
    QAction* ActionObjectHelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    QWidget* MakeTreePanel();
    QWidget* MakeNoEditorPage();
    void MakePopupMenu();
    void BindController();
    void FillTree();
    /** The one column as wide as the tree's view, or as its widest text when that is wider.
     *  At the first layout, and with followTexts after a change of the tree's texts, the
     *  tree panel takes the width that shows the widest text whole, at most half the
     *  explorer (keeping a wider width the user dragged it to). */
    void FitTreeColumn(bool followTexts = false);
    void MirrorSelection();
    void ApplyActionStates();
    void ShowPropertyPage(int index);

    TSkinExplorerController FController;
    /** The explorer has been shown and the events of its showing are over: from then on the
     *  tree panel changes its width only with its texts, and is the user's to change. */
    bool FFirstLayoutOver = false;
    bool FFittingTree = false;
    /** The tree panel's width as this frame last fitted it; -1 before the first fit. */
    int FFittedTreeWidth = -1;
};

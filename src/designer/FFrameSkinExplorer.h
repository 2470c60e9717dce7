#pragma once
// The skin explorer frame that fills the main window. This is its interface as the main window
// uses it. Until the explorer's own tree and property frames are built, the frame lists the
// skin's pages and popups; activating one opens the page or popup editor window on it
// (SkinItemEditorWindows.h), and "Add New Skin Page" / "Add New PopUp" add one and open it.
// The other actions stay disabled.

#include <QFrame>

class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TSkinCollectionItem;
class TSkinComponent;
class TSkinPage;

class TFrameSkinExplorer : public QFrame {
    Q_OBJECT
public:
    explicit TFrameSkinExplorer(QWidget* parent);
    ~TFrameSkinExplorer() override;

    /** Shows skin (null: nothing). The skin is owned by the program settings, which hand the
     *  explorer null before they free it. */
    void SetSkin(TSkinComponent* skin);
    TSkinComponent* Skin() const { return FSkin; }
    /** The page and popup editors take their splitter positions from the program settings. */
    void LoadEditorLayout();
    /** The editors write their splitter positions into the program settings. */
    void StoreEditorLayout();
    /** The page and popup editors show nothing (their layers stored first), before the
     *  content they show is freed or overwritten. */
    void EditorsShowNothing();
    /** The page held by the selected tree node, or null when it holds none. */
    TSkinPage* SelectedPage() const;

    /** A new page at the end ("Page" + count, FILENAME "File_" + NAME), shown in the editor. */
    void ActionPageAddExecute();
    /** A new popup at the end (FILENAME "Popup_" + count), shown in the editor. */
    void ActionPopUpAddExecute();
    /** Opens the editor window of the page or popup at the node (nothing for another node). */
    void OpenEditorFor(QTreeWidgetItem* node);

    /** The pages and the popups; each item node holds its page or popup. */
    QTreeWidget* TreeView1;

    // The actions the main window's menus are bound to.
    QAction* ActionPageAddFromFile;
    QAction* ActionPopUpAddFromFile;
    QAction* ActionPageAdd;
    QAction* ActionPopUpAdd;
    QAction* ActionDelete;
    QAction* ActionClear;
    QAction* ActionCopy;
    QAction* ActionPaste;
    QAction* ActionMoveUp;
    QAction* ActionMoveDown;

private:
    void UpdateSummary();
    void RebuildTree();
    /** Selects the node of the item (after a rebuild). */
    void SelectItemNode(const TSkinCollectionItem* item);
    TSkinCollectionItem* NodeItem(const QTreeWidgetItem* node) const;

    TSkinComponent* FSkin = nullptr;
    QLabel* FSummary;
};

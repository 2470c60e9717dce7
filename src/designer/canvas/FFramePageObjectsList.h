#pragma once
// The object list frame of the page and popup editors: a tool bar (the add menu's drop-down
// and the list actions), the tree of the objects with their icons and descriptions, and under
// it the object inspector of the selected object. The logic, the list-changed protocol and
// how an editor binds the list are in ObjectsListController.h; this frame only shows it.
//
// For the hosting editor:
// - List.ListKind := lkPage or lkPopUp once; List.OnListChangedEvent := its handler;
//   List.SetCollection (objects) whenever it shows another page or popup, and
//   List.SetCollection (nullptr) before they are freed elsewhere;
// - TreeHeight / SetTreeHeight: the splitter between the tree and the inspector, which the
//   editors keep in the program settings.

#include "designer/canvas/ObjectsListController.h"

#include <QFrame>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeView;
class TFrameInspector;
class TObjectsListModel;

class TFrameSkinObjectsList : public QFrame {
public:
    explicit TFrameSkinObjectsList(QWidget* parent = nullptr, int listKind = lkPage);
    ~TFrameSkinObjectsList() override;

    /** The list's logic; the frame follows it. */
    TObjectsListController List;

    /** The width at which the tool bar, both columns of the tree and the inspector show
     *  whole. */
    int WholeWidth() const;
    /** The height of the tree above the inspector. */
    int TreeHeight() const;
    void SetTreeHeight(int height);

    /** Fills PMToolBar from the class registry (it runs each time the drop-down opens). */
    void BuildAddMenu();

    /** "Page Objects" or "Popup Objects", by the list's kind. */
    QLabel* LabelCaption;
    QToolBar* ToolBar;
    QToolButton* TBAdd;
    QMenu* PMToolBar;
    QAction* ActionDelete;
    QAction* ActionMoveUp;
    QAction* ActionMoveDown;
    QAction* ACClear;
    QAction* ActionCopy;
    QAction* ActionPaste;
    QAction* ActionHelp;
    QTreeView* Listview1;
    QFrame* PanelForInspector;
    TFrameInspector* Inspector;

    static const QString PageListCaption;
    static const QString PopUpListCaption;
    static constexpr int NameColumnWidth = 120;
    static constexpr int DescriptionColumnWidth = 200;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void BindList();
    void FitNameColumn();
    void ShowSelection();
    void ShowActionStates();

    TObjectsListModel* FModel;
    QSplitter* FSplitter;
    /** Set while the frame itself moves the tree's selection. */
    bool FShowingSelection = false;
};

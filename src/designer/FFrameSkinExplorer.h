#pragma once
// The skin explorer frame that fills the main window. This is its interface as the main window
// uses it; the tree of the skin, the property frames and the page and popup editors are not
// built yet, so the frame shows what the skin holds and its actions stay disabled.

#include <QFrame>

class QAction;
class QLabel;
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

    TSkinComponent* FSkin = nullptr;
    QLabel* FSummary;
};

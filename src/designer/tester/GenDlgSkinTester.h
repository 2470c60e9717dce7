#pragma once
// The "Skin Tester" window ("DlgSkinTester"): shows a skin as the phone would and lets the user
// click through it. The view, the commands and the log are the engine's (TesterEngine.h); the
// window holds the tool bar, the three switches, the log memo and the status bar, and re-reads
// the model each time it becomes active.

#include "kernel/TCommonIDEForm.h"

#include <QString>
#include <memory>

class QAction;
class QCheckBox;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
class TImage32Widget;
class TTesterEngine;

class TDlgSkinTester : public TCommonIDEForm {
    Q_OBJECT
public:
    explicit TDlgSkinTester(QWidget* parent = nullptr);
    ~TDlgSkinTester() override;

    static constexpr int HelpContext = 30190;
    /** The registered name. */
    static const QString FormName;

    /** (skin, 0, page index, 0). Without a skin nothing happens. A skin without pages is
     *  refused with "Sorry..Skin has no Pages!..."; otherwise the tester shows that page of
     *  that skin (raising the list-index error for a page it does not have), starts a fresh
     *  log and the window is shown when hidden. Answers 0. */
    int ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3) override;
    /** The window became active: the editors store their layers and the tester is rebuilt. */
    void FormActivate();

    TTesterEngine& Engine() const { return *FEngine; }

    void ActionImageSaveToClipboardExecute();
    void ActionImageSaveToFileExecute();

    // The form's controls and actions, named as the form names them.
    QToolBar* ToolBar1 = nullptr;
    TImage32Widget* ImgView = nullptr;
    QCheckBox* cShowZentrelMenu = nullptr;
    QCheckBox* cShowSkinActions = nullptr;
    QCheckBox* cShowEngineActions = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    /** Shows ActionMemoClear beside the switches. */
    QToolButton* MemoClearButton = nullptr;
    QAction* ActionClose = nullptr;
    QAction* ActionGotoPrevious = nullptr;
    QAction* ActionGotoNext = nullptr;
    QAction* ActionClearPage = nullptr;
    QAction* ActionImageSaveToClipboard = nullptr;
    QAction* ActionImageSaveToFile = nullptr;
    QAction* ActionMemoClear = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateActions();
    void BindEngine();
    void PageShown();

    std::unique_ptr<TTesterEngine> FEngine;
};

#pragma once
// The designer's main window: menu, tool bar and the project actions around the skin explorer;
// the ask-to-save rule, the command line, the first showing and the close query.

#include "kernel/MRunOnce.h"
#include "kernel/TCommonIDEForm.h"

#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class TFrameSkinExplorer;
class TProgramSettings;
class TSkinComponent;
class TSkinPage;
class TSkinPopUp;

/** The text-source readers of the import actions. Skin reads a whole skin into the given one
 *  and answers False after a refusal it reported; Page and PopUp add a page or popup read from
 *  its source to the skin and answer it, or null (nothing added) after a reported refusal.
 *  An action whose reader is not set stays disabled. */
struct TSkinSourceReaders {
    std::function<bool(TSkinComponent* skin, const QString& fileName)> Skin;
    std::function<TSkinPage*(TSkinComponent& skin, const QString& fileName)> Page;
    std::function<TSkinPopUp*(TSkinComponent& skin, const QString& fileName)> PopUp;
};

/** The readers of the text-source import actions (the program's own). */
TSkinSourceReaders DefaultSkinSourceReaders();

class TVLMMainWindow : public TCommonIDEForm {
    Q_OBJECT
public:
    static constexpr int MainHelpContext = 10010;
    /** The client area on the first start: the part below the menu bar. */
    static constexpr int ClientWidth = 641;
    static constexpr int ClientHeight = 465;
    /** The two ask-to-save modes: before the program closes, before New and Open. */
    enum TAskMode { askBeforeClose = 0, askBeforeNextAction = 1 };

    /** FormCreate: the program settings (with the skin and the clipboard), the explorer and the
     *  menus bound to it. arguments are ParamStr(0) .. ParamStr(ParamCount); runOnce is the
     *  single-instance component the start-up checked already (may be null in tests). */
    explicit TVLMMainWindow(QStringList arguments, std::unique_ptr<TMRunOnce> runOnce = nullptr,
                            TSkinSourceReaders readers = {});
    ~TVLMMainWindow() override;

    /** True without asking when there is no skin or no change, or for another mode; else the
     *  question: Yes saves (False when the save is cancelled or fails, the error shown), No
     *  answers True, Cancel False. */
    bool AskSaveChanges(int mode);
    /** "Velmoran Ver 2.350" + "  : " + LastProjectFile. */
    void UpdateMainCaption();
    /** False without a parameter; otherwise opens the first parameter when it names a file, or
     *  says that it cannot ("Cannot open "<file>": ..."), and answers True either way. */
    bool OpenProjectFromCommandLine();
    /** Reads the project file whole; only when it was read, the editors let go, the skin takes
     *  it over and the caption and the explorer show it. A file that cannot be read is
     *  reported as "Cannot open "<file>": <reason>" and changes nothing. Answers whether it
     *  was opened. */
    bool OpenProjectFile(const QString& fileName);

    void ActionNewExecute();
    void ActionProjectOpenExecute();
    /** Answers whether the project was written (False: Save As cancelled). */
    bool ActionProjectSaveExecute();
    bool ActionProjectSaveAsExecute();
    void ActionImportSkinFromTextfilesExecute();
    void ActionImportSkinPageFromTextfilesExecute();
    void ActionImportSkinPopUpFromTextfilesExecute();
    void ActionOpenBuildDlgExecute();
    void ActionDlgSkinTesterExecute();
    void ActionDlgImageEditorExecute();
    void ActionDlgIDESettingsExecute();
    void ActionAboutExecute();
    void ActionHelpExecute();
    void ActionCloseExecute();
    /** The close query: the open tool windows are asked about their unsaved work (the image
     *  editor's), then the project; on True the program settings, the skin and the clipboard
     *  are freed. */
    bool FormCloseQuery();
    /** Enables the tool-window actions whose window is registered. */
    void UpdateToolWindowActions();

    TFrameSkinExplorer* Explorer() const { return FExplorer; }
    QMenuBar* MainMenu1() const { return FMainMenu; }
    QToolBar* ToolBar1() const { return FToolBar; }
    TMRunOnce* MRunOnce1() const { return FRunOnce.get(); }
    const QStringList& Arguments() const { return FArguments; }

    QAction* ActionClose;
    QAction* ActionNew;
    QAction* ActionProjectOpen;
    QAction* ActionProjectSave;
    QAction* ActionProjectSaveAs;
    QAction* ActionImportSkinFromTextfiles;
    QAction* ActionImportSkinPageFromTextfiles;
    QAction* ActionImportSkinPopUpFromTextfiles;
    QAction* ActionOpenBuildDlg;
    QAction* ActionDlgSkinTester;
    QAction* ActionDlgImageEditor;
    QAction* ActionDlgIDESettings;
    QAction* ActionAbout;
    QAction* ActionHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenuAndToolBar();
    QAction* TesterToolButtonAction();
    void AddMenuKeys(const QList<QMenu*>& menus);
    void FormShow();
    TProgramSettings& Settings() const;
    /** Before the skin's content is replaced: editor windows closed, editors detached, the
     *  skin reset, and the project untitled until the new content is in. */
    void ResetProject();
    /** The error box of a file that cannot be opened: "Cannot open "<file>": <reason>". */
    static void ShowCannotOpen(const QString& fileName, const QString& reason);
    /** The source dialog; when a file is picked, import runs under the hourglass and the
     *  explorer shows the skin afterwards, also after a failure. */
    void ImportIntoSkin(const std::function<void(TSkinComponent& skin, const QString& fileName)>& import);

    QStringList FArguments;
    std::unique_ptr<TMRunOnce> FRunOnce;
    TSkinSourceReaders FReaders;
    TFrameSkinExplorer* FExplorer = nullptr;
    QMenuBar* FMainMenu = nullptr;
    QToolBar* FToolBar = nullptr;
    bool FShown = false;
};

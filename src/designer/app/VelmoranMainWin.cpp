#include "designer/app/VelmoranMainWin.h"

#include "designer/sources/UnitTextFileToSkinAPI.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramAbout.h"
#include "designer/app/ProgramModule.h"
#include "designer/explorer/FFrameSkinExplorer.h"
#include "designer/inspector/FrameGenInspector.h"
#include "document/XSkin.h"
#include "document/XSkinPage.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MRunOnce.h"
#include "kernel/WHtmlHelp.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/core/InputText.h"
#include "platform/core/Paths.h"
#include "platform/widgets/HourGlass.h"
#include "platform/widgets/UiBoundary.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kBuilderWindow = QStringLiteral("SkinBuild");
const QString kTesterWindow = QStringLiteral("DlgSkinTester");
const QString kImageEditorWindow = QStringLiteral("VelmoranImageEditor");
const QString kSettingsWindow = QStringLiteral("DlgIDESettings");

const TSkinModule& Module()
{
    const TSkinModule* module = SkinModule();
    if (!module)
        throw Exception(QStringLiteral("Assertion failure"));
    return *module;
}

/** The text of an error: the toolkit's message of ours, what() of any other. */
QString ReasonOf(const std::exception& error)
{
    const auto* ours = dynamic_cast<const Exception*>(&error);
    return ours ? ours->Message() : QString::fromLocal8Bit(error.what());
}

bool HasFolderAndExtension(const QString& fileName)
{
    return !ExtractFilePath(fileName).isEmpty() && !ExtractFileExt(fileName).isEmpty();
}

} // namespace

TSkinSourceReaders DefaultSkinSourceReaders()
{
    return {ReadSkinTextFile, ImportPageTextFile, ImportPopUpTextFile};
}

TVLMMainWindow::TVLMMainWindow(QStringList arguments, std::unique_ptr<TMRunOnce> runOnce, TSkinSourceReaders readers)
    : FArguments(std::move(arguments))
    , FRunOnce(std::move(runOnce))
    , FReaders(std::move(readers))
{
    setObjectName(QStringLiteral("VLMMainWindow"));
    setWindowTitle(QStringLiteral("Velmoran"));
    setWindowIcon(QIcon(QStringLiteral(":/velmoran/Velmoran.png")));
    // A main window, not a dialog: minimise and maximise like any application window.
    setWindowFlags(Qt::Window);
    if (!ApplicationMainForm())
        SetApplicationMainForm(this);
    if (FRunOnce)
        FRunOnce->SetOwnerWindow(this);

    // FormCreate
    SetApplicationHelpFile(IncludeTrailingPathDelimiter(ProgramFolder()) + QStringLiteral("Velmoran.Chm"));
    SetProgramSettings(TProgramSettings::CreateAtStart());
    FExplorer = new TFrameSkinExplorer(this);
    CreateActions();
    CreateMenuAndToolBar();
    // The client area is what lies below the menu bar, as on the system the window was made
    // for, where the menu bar belongs to the frame.
    resize(ClientWidth, ClientHeight + FMainMenu->sizeHint().height());
}

TVLMMainWindow::~TVLMMainWindow()
{
    if (ApplicationMainForm() == this)
        SetApplicationMainForm(nullptr);
}

TProgramSettings& TVLMMainWindow::Settings() const
{
    TProgramSettings* settings = GetProgramSettings();
    if (!settings)
        throw Exception(QStringLiteral("Assertion failure"));
    return *settings;
}

void TVLMMainWindow::CreateActions()
{
    using namespace ImageList1Index;
    const TSkinModule* module = SkinModule();
    auto make = [&](const char* caption, const char* hint, int image, QKeySequence shortcut, void (TVLMMainWindow::*handler)()) {
        auto* action = new QAction(QLatin1String(caption), this);
        action->setToolTip(QLatin1String(hint));
        action->setStatusTip(QLatin1String(hint));
        action->setShortcut(shortcut);
        if (module && image >= 0)
            action->setIcon(module->ImageList1.Icon(image));
        if (handler)
            connect(action, &QAction::triggered, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
        addAction(action);
        return action;
    };
    // The save actions answer whether they saved; the menu ignores it.
    auto save = [](TVLMMainWindow* w) { w->ActionProjectSaveExecute(); };
    auto saveAs = [](TVLMMainWindow* w) { w->ActionProjectSaveAsExecute(); };

    ActionClose = make("Close", "Close Velmoran", Close, {}, &TVLMMainWindow::ActionCloseExecute);
    ActionNew = make("New Skin Project", "New Skin Project", New, QKeySequence(Qt::CTRL | Qt::Key_N), &TVLMMainWindow::ActionNewExecute);
    ActionProjectOpen = make("Open Skin Project from file", "Open Skin Project from file", Open,
                             QKeySequence(Qt::CTRL | Qt::Key_O), &TVLMMainWindow::ActionProjectOpenExecute);
    ActionProjectSave = make("Save Skin Project to file", "Save Skin Project to file", Save, QKeySequence(Qt::CTRL | Qt::Key_S), nullptr);
    ActionProjectSaveAs = make("Save Skin Project to file As..", "Save Skin Project to file As..", SaveAs, {}, nullptr);
    ActionImportSkinFromTextfiles = make("Import \"Skin\" from sources files", "Import \"Skin\" from sources files", ImportSkin, {},
                                         &TVLMMainWindow::ActionImportSkinFromTextfilesExecute);
    ActionImportSkinPageFromTextfiles = make("Import \"Skin Page\" from source file", "Import \"Skin Page\" from source file", ImportPage,
                                             {}, &TVLMMainWindow::ActionImportSkinPageFromTextfilesExecute);
    ActionImportSkinPopUpFromTextfiles = make("Import \"Skin PopUp\" from source file", "Import \"Skin PopUp\" from source file",
                                              ImportPopUp, {}, &TVLMMainWindow::ActionImportSkinPopUpFromTextfilesExecute);
    ActionOpenBuildDlg = make("Skin Builder", "Open Skin Builder", Builder, {}, &TVLMMainWindow::ActionOpenBuildDlgExecute);
    ActionDlgSkinTester = make("Skin Tester", "Open Skin Tester", Tester, {}, &TVLMMainWindow::ActionDlgSkinTesterExecute);
    ActionDlgImageEditor = make("Image Editor", "Open Image Editor", ImageEditor, {}, &TVLMMainWindow::ActionDlgImageEditorExecute);
    ActionDlgIDESettings = make("IDE Settings", "Open IDE Settings", ImageList1Index::Settings, {}, &TVLMMainWindow::ActionDlgIDESettingsExecute);
    ActionAbout = make("About...", "", About, {}, &TVLMMainWindow::ActionAboutExecute);
    ActionHelp = make("Help", "", Help, {}, &TVLMMainWindow::ActionHelpExecute);

    connect(ActionProjectSave, &QAction::triggered, this, [this, save] { RunGuarded([this, save] { save(this); }); });
    connect(ActionProjectSaveAs, &QAction::triggered, this, [this, saveAs] { RunGuarded([this, saveAs] { saveAs(this); }); });

    // F1 shows the window's help topic.
    auto* contextHelp = new QAction(this);
    contextHelp->setShortcut(QKeySequence::HelpContents);
    connect(contextHelp, &QAction::triggered, this, [] { ApplicationHelpContext(MainHelpContext); });
    addAction(contextHelp);

    ActionImportSkinFromTextfiles->setEnabled(bool(FReaders.Skin));
    ActionImportSkinPageFromTextfiles->setEnabled(bool(FReaders.Page));
    ActionImportSkinPopUpFromTextfiles->setEnabled(bool(FReaders.PopUp));
    UpdateToolWindowActions();
}

void TVLMMainWindow::CreateMenuAndToolBar()
{
    FMainMenu = new QMenuBar(this);
    FMainMenu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = FMainMenu->addMenu(QStringLiteral("File"));
    file->addAction(ActionNew);
    file->addSeparator();
    file->addActions({ActionProjectOpen, ActionProjectSave, ActionProjectSaveAs});
    file->addSeparator();
    file->addActions({FExplorer->ActionPageAddFromFile, FExplorer->ActionPopUpAddFromFile});
    file->addSeparator();
    file->addActions({ActionImportSkinFromTextfiles, ActionImportSkinPageFromTextfiles, ActionImportSkinPopUpFromTextfiles});
    file->addSeparator();
    file->addAction(ActionClose);
    QMenu* edit = FMainMenu->addMenu(QStringLiteral("Edit"));
    edit->addActions({FExplorer->ActionPageAdd, FExplorer->ActionPopUpAdd});
    edit->addSeparator();
    edit->addActions({FExplorer->ActionDelete, FExplorer->ActionClear});
    edit->addSeparator();
    edit->addActions({FExplorer->ActionMoveUp, FExplorer->ActionMoveDown});
    edit->addSeparator();
    edit->addActions({FExplorer->ActionCopy, FExplorer->ActionPaste});
    QMenu* dialogs = FMainMenu->addMenu(QStringLiteral("Dialogs"));
    dialogs->addActions({ActionOpenBuildDlg, ActionDlgSkinTester});
    dialogs->addSeparator();
    dialogs->addAction(ActionDlgImageEditor);
    dialogs->addSeparator();
    dialogs->addAction(ActionDlgIDESettings);
    QMenu* help = FMainMenu->addMenu(QStringLiteral("Help"));
    help->addAction(ActionAbout);
    help->addSeparator();
    help->addAction(ActionHelp);
    AddMenuKeys({file, edit, dialogs, help});

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar->setIconSize(QSize(16, 16));
    FToolBar->addAction(ActionClose);
    FToolBar->addSeparator();
    FToolBar->addAction(ActionNew);
    FToolBar->addSeparator();
    FToolBar->addActions({ActionProjectOpen, ActionProjectSave});
    FToolBar->addSeparator();
    FToolBar->addAction(ActionOpenBuildDlg);
    FToolBar->addAction(TesterToolButtonAction());
    FToolBar->addSeparator();
    FToolBar->addActions({ActionDlgImageEditor, ActionDlgIDESettings});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(FMainMenu);
    layout->addWidget(FToolBar);
    layout->addWidget(FExplorer, 1);
}

void TVLMMainWindow::AddMenuKeys(const QList<QMenu*>& menus)
{
    // Alt with a menu's first letter opens it and F10 the first one, as the system's menus
    // do; the captions carry no mnemonic marks, so they stay exactly as they are.
    const auto opener = [this](QMenu* menu, const QKeySequence& key) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, menu] {
            FMainMenu->setActiveAction(menu->menuAction());
            // Opened from the keyboard, the first entry that can be chosen is highlighted, so
            // that Enter takes it at once.
            for (QAction* entry : menu->actions())
                if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled()) {
                    menu->setActiveAction(entry);
                    break;
                }
        });
        addAction(action);
    };
    for (QMenu* menu : menus)
        opener(menu, QKeySequence(Qt::ALT | Qt::Key(menu->title().front().toUpper().unicode())));
    if (!menus.isEmpty())
        opener(menus.front(), QKeySequence(Qt::Key_F10));
}

QAction* TVLMMainWindow::TesterToolButtonAction()
{
    // The tester's tool button has a caption of its own ("Test Skin") and otherwise is the
    // tester action: its hint, its icon, its enabled state and its effect. A tool button
    // takes its caption back from its action on every change, so it gets an action of its own.
    auto* button = new QAction(QStringLiteral("Test Skin"), this);
    button->setObjectName(QStringLiteral("ToolButtonSkinTester"));
    button->setToolTip(ActionDlgSkinTester->toolTip());
    button->setStatusTip(ActionDlgSkinTester->statusTip());
    button->setIcon(ActionDlgSkinTester->icon());
    button->setEnabled(ActionDlgSkinTester->isEnabled());
    connect(ActionDlgSkinTester, &QAction::enabledChanged, button, &QAction::setEnabled);
    connect(button, &QAction::triggered, ActionDlgSkinTester, &QAction::trigger);
    return button;
}

void TVLMMainWindow::UpdateToolWindowActions()
{
    // A tool window that is not registered would open nothing: its action stays disabled.
    ActionOpenBuildDlg->setEnabled(FindIDEFormClassRecByName(kBuilderWindow) != nullptr);
    ActionDlgSkinTester->setEnabled(FindIDEFormClassRecByName(kTesterWindow) != nullptr);
    ActionDlgImageEditor->setEnabled(FindIDEFormClassRecByName(kImageEditorWindow) != nullptr);
    ActionDlgIDESettings->setEnabled(FindIDEFormClassRecByName(kSettingsWindow) != nullptr);
}

bool TVLMMainWindow::AskSaveChanges(int mode)
{
    TProgramSettings* settings = GetProgramSettings();
    if (!settings || !settings->Skin || !settings->Skin->HasChange())
        return true;
    QString question;
    if (mode == askBeforeClose)
        question = QStringLiteral("Save to file before close Velmoran?");
    else if (mode == askBeforeNextAction)
        question = QStringLiteral("Save to file before next action?");
    else
        return true;
    const QString message = QStringLiteral("\"Skin Project\" has Changed \r") + question;
    switch (MessageDlg(message, TMsgDlgType::mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        // The action that asked goes ahead only when the project really was written: a
        // cancelled Save As or a failed save would otherwise lose the changes.
        try {
            return ActionProjectSaveExecute();
        } catch (...) {
            ShowCurrentException();
            return false;
        }
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TVLMMainWindow::UpdateMainCaption()
{
    const TProgramSettings& settings = Settings();
    setWindowTitle(settings.ProductName + QStringLiteral(" Ver ") + settings.ProductVersion + QStringLiteral("  : ") +
                   settings.LastProjectFile);
}

bool TVLMMainWindow::OpenProjectFromCommandLine()
{
    if (FArguments.size() < 2)
        return false;
    const QString& fileName = FArguments.at(1);
    const QFileInfo info(fileName);
    if (info.isFile())
        OpenProjectFile(fileName);
    else
        ShowCannotOpen(fileName, info.exists() ? QStringLiteral("it is not a file.")
                                               : QStringLiteral("there is no such file."));
    return true;
}

void TVLMMainWindow::ShowCannotOpen(const QString& fileName, const QString& reason)
{
    MessageDlg(CannotOpenText(fileName, reason), TMsgDlgType::mtError, mbOK);
}

bool TVLMMainWindow::OpenProjectFile(const QString& fileName)
{
    TProgramSettings& settings = Settings();
    // The wait is shown until the explorer shows the project, from the menu, the command line
    // or the start alike; a refusal is shown after it.
    std::optional<THourGlass> wait(std::in_place);
    // Read whole into a skin of its own first: a file that cannot be read leaves the open
    // project, its name and its caption as they were.
    TProjectImage image;
    try {
        image = ReadProjectFromFile(fileName);
    } catch (const std::exception& e) {
        wait.reset();
        ShowCannotOpen(fileName, ReasonOf(e));
        return false;
    }
    ResetProject();
    settings.TakeProject(image, fileName);
    UpdateMainCaption();
    FExplorer->SetSkin(settings.Skin.get());
    return true;
}

void TVLMMainWindow::ResetProject()
{
    CloseAllEditorForms();
    FExplorer->EditorsShowNothing();
    TProgramSettings& settings = Settings();
    TesterForgetsSkin();
    settings.Skin->Reset();
    // Until new content is in, the project has no file: a failed load must not leave the
    // emptied skin under the name of the project it replaced, where Save would overwrite it.
    settings.LastProjectFile = TProgramSettings::UntitledProject;
}

void TVLMMainWindow::ActionNewExecute()
{
    if (!AskSaveChanges(askBeforeNextAction))
        return;
    ResetProject();
    TProgramSettings& settings = Settings();
    settings.InitProjectHeader();
    settings.Skin->SetSkinDirectory(settings.DirForZ208Skins);
    UpdateMainCaption();
    FExplorer->SetSkin(settings.Skin.get());
}

void TVLMMainWindow::ActionProjectOpenExecute()
{
    if (!AskSaveChanges(askBeforeNextAction))
        return;
    TFileDialogOptions options = Module().ProjectOpenDialog;
    options.InitialDir = Settings().DirforSkinProjects;
    const std::optional<QString> fileName = OpenFileName(options);
    if (!fileName)
        return;
    OpenProjectFile(*fileName);
}

bool TVLMMainWindow::ActionProjectSaveExecute()
{
    TProgramSettings& settings = Settings();
    const QString fileName = settings.LastProjectFile;
    if (fileName.isEmpty() || fileName.compare(TProgramSettings::UntitledProject, Qt::CaseInsensitive) == 0 ||
        !HasFolderAndExtension(fileName))
        return ActionProjectSaveAsExecute();
    THourGlass hourGlass;
    StoreEditorLayers(0);
    settings.SaveProject(fileName);
    settings.Skin->SetHasChange(false);
    return true;
}

bool TVLMMainWindow::ActionProjectSaveAsExecute()
{
    TProgramSettings& settings = Settings();
    TFileDialogOptions options = Module().ProjectSaveDialog;
    options.InitialDir = settings.DirforSkinProjects;
    options.FileName = settings.LastProjectFile;
    const std::optional<QString> fileName = SaveFileName(options);
    if (!fileName)
        return false;
    THourGlass hourGlass;
    StoreEditorLayers(0);
    settings.SaveProject(*fileName);
    UpdateMainCaption();
    settings.Skin->SetHasChange(false);
    return true;
}

void TVLMMainWindow::ActionImportSkinFromTextfilesExecute()
{
    if (!FReaders.Skin)
        return;
    // The import replaces the open project: unsaved changes are asked about first.
    if (!AskSaveChanges(askBeforeNextAction))
        return;
    const std::optional<QString> fileName = OpenFileName(Module().OpenTextSkinFileDialog);
    if (!fileName)
        return;
    THourGlass hourGlass;
    TProgramSettings& settings = Settings();
    // The sources are read into a skin of their own first: a refused or failed import leaves
    // the open project, its header and its name as they were.
    TSkinComponent read;
    read.SetSkinDirectory(settings.DirForZ208Skins);
    if (!FReaders.Skin(&read, *fileName))
        return;
    ResetProject();
    settings.InitProjectHeader();
    TakeImportedSkin(*settings.Skin, read);
    settings.LastProjectFile = ExtractFileBaseName(*fileName);
    UpdateMainCaption();
    FExplorer->SetSkin(settings.Skin.get());
}

namespace {

/** Runs an import that adds one item to skin; the project is marked changed only when an item
 *  was added, and keeps its change flag otherwise, also when the import fails. */
template <class Import>
void ImportItem(TSkinComponent& skin, Import import)
{
    const bool changedBefore = skin.HasChange();
    bool added = false;
    try {
        added = import() != nullptr;
    } catch (...) {
        skin.SetHasChange(changedBefore);
        throw;
    }
    skin.SetHasChange(added || changedBefore);
}

} // namespace

void TVLMMainWindow::ImportIntoSkin(const std::function<void(TSkinComponent& skin, const QString& fileName)>& import)
{
    const std::optional<QString> fileName = OpenFileName(Module().OpenTextSkinFileDialog);
    if (!fileName)
        return;
    THourGlass hourGlass;
    TSkinComponent* skin = Settings().Skin.get();
    try {
        import(*skin, *fileName);
    } catch (...) {
        FExplorer->SetSkin(skin);
        throw;
    }
    FExplorer->SetSkin(skin);
}

void TVLMMainWindow::ActionImportSkinPageFromTextfilesExecute()
{
    if (!FReaders.Page)
        return;
    ImportIntoSkin([this](TSkinComponent& skin, const QString& fileName) {
        ImportItem(skin, [&] { return FReaders.Page(skin, fileName); });
    });
}

void TVLMMainWindow::ActionImportSkinPopUpFromTextfilesExecute()
{
    if (!FReaders.PopUp)
        return;
    ImportIntoSkin([this](TSkinComponent& skin, const QString& fileName) {
        ImportItem(skin, [&] { return FReaders.PopUp(skin, fileName); });
    });
}

void TVLMMainWindow::ActionOpenBuildDlgExecute()
{
    StoreEditorLayers(0);
    ShowIDEForm(kBuilderWindow, nullptr, 0, -1, 0);
}

void TVLMMainWindow::ActionDlgSkinTesterExecute()
{
    StoreEditorLayers(0);
    TSkinComponent* skin = Settings().Skin.get();
    int pageIndex = 0;
    if (TSkinPage* page = FExplorer->SelectedPage())
        pageIndex = std::max(0, skin->SkinPagesList().IndexOf(page));
    ShowIDEForm(kTesterWindow, skin, 0, pageIndex, 0);
}

void TVLMMainWindow::ActionDlgImageEditorExecute()
{
    ShowIDEForm(kImageEditorWindow, nullptr, 0, -1, 0);
}

void TVLMMainWindow::ActionDlgIDESettingsExecute()
{
    ShowIDEForm(kSettingsWindow, nullptr, 0, 0, 0);
}

void TVLMMainWindow::ActionAboutExecute()
{
    if (TDlgAbout* about = DlgAbout()) {
        about->Execute();
        return;
    }
    TDlgAbout about(this);
    about.Execute();
}

void TVLMMainWindow::ActionHelpExecute()
{
    ApplicationHelpContents();
}

void TVLMMainWindow::ActionCloseExecute()
{
    close();
}

void TVLMMainWindow::showEvent(QShowEvent* event)
{
    TCommonIDEForm::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    RunGuarded([this] { FormShow(); });
}

void TVLMMainWindow::FormShow()
{
    RegisterIDEForm(QStringLiteral("VLMMainWindow"), IDEFormClass<TVLMMainWindow>(), 0, 0, 1);
    TProgramSettings& settings = Settings();
    // The object inspectors were made with the main window, before the file was read.
    settings.LoadSettings();
    TFrameInspector::ApplyInspectorSettingsToAll();
    const QString lastProject = settings.LastProjectFile;
    ActionNewExecute();
    FExplorer->LoadEditorLayout();
    if (!OpenProjectFromCommandLine()) {
        settings.LastProjectFile = lastProject;
        try {
            const THourGlass wait;
            if (settings.ReopenLastProject())
                UpdateMainCaption();
        } catch (const std::exception& e) {
            // A project that cannot be read leaves the new empty project, without the name of
            // the file it could not read, so that Save does not overwrite that file.
            ShowCannotOpen(lastProject, ReasonOf(e));
            settings.LastProjectFile = TProgramSettings::UntitledProject;
            UpdateMainCaption();
        }
    }
    TSkinModule* module = SkinModule();
    if (module) {
        module->OpenPictureDialog1.InitialDir = settings.DirForImages;
        module->SavePictureDialog1.InitialDir = settings.DirForImages;
        module->OpenTextSkinFileDialog.InitialDir = settings.UserDir;
    }
    FExplorer->SetSkin(settings.Skin.get());
    UpdateToolWindowActions();
    // Laid out now, the window grows to the size at which the page editor shows whole; that
    // is its size at the first start, within the work area (a stored place is kept instead).
    resize(size() + FExplorer->PageEditorShortfall());
    ShowStartupIDEForms();
}

bool TVLMMainWindow::FormCloseQuery()
{
    TProgramSettings& settings = Settings();
    FExplorer->StoreEditorLayout();
    // The open tool windows' unsaved work first (the image editor's), then the project's;
    // Cancel to either keeps the program running and asks nothing further.
    const bool canClose = CloseQueryIDEForms() && AskSaveChanges(askBeforeClose);
    // A settings file that cannot be written is reported and does not keep the program open.
    RunGuarded([&settings] { settings.SaveSettings(); });
    if (canClose) {
        FExplorer->SetSkin(nullptr);
        SetProgramSettings(nullptr);
    }
    return canClose;
}

void TVLMMainWindow::closeEvent(QCloseEvent* event)
{
    if (GetProgramSettings()) {
        bool canClose = false;
        RunGuarded([&] { canClose = FormCloseQuery(); });
        if (!canClose) {
            event->ignore();
            return;
        }
    }
    TCommonIDEForm::closeEvent(event);
}

/*
 * Builds the Skin Tester window around a TTesterEngine. The constructor lays out the tool bar, the
 * phone view, the three switches, the log memo and the status bar, then creates the engine on the
 * view, makes the actions and binds the engine's callbacks to the widgets. ExecuteFor hands the
 * engine a skin and a page index. From then on the engine draws and answers clicks, and the window
 * only mirrors its caption, page buttons, log and mouse position. Every tester that is constructed
 * adds itself to a shared list, which the three tester hooks walk; each activation makes the
 * editors store their layers and rebuilds the engine's scene from the model.
 */
#include "designer/tester/GenDlgSkinTester.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/tester/TesterEngine.h"
#include "document/XSkin.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/WHtmlHelp.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageViewWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const QString kNoPages = QStringLiteral("Sorry..Skin has no Pages!...");
const QString kCaption = QStringLiteral("Skin Tester");

/** The view shows the whole screen with a small margin around it. */
constexpr int ViewMargin = 8;

/** Every tester window that exists: the explorer's hooks reach each of them. */
std::vector<TDlgSkinTester*>& LiveTesters()
{
    // A function-local static, so the list exists before the first tester registers. It holds
    // plain pointers, which each destructor removes again.
    static std::vector<TDlgSkinTester*> testers;
    return testers;
}

/** A hook that has every tester's engine take the step. */
std::function<void()> EveryTester(void (TTesterEngine::*step)())
{
    // The lambda captures the member-function pointer by value and reads the list only when it is
    // called. A tester created after the hook was set is therefore reached too, and with no
    // testers the hook does nothing.
    return [step] {
        for (TDlgSkinTester* tester : LiveTesters())
            (tester->Engine().*step)();
    };
}

QIcon ToolIcon(int index)
{
    // Without the skin module no image list is reachable, and the action gets an empty icon.
    const TSkinModule* module = SkinModule();
    return module ? module->ImageList1.Icon(index) : QIcon();
}

} // namespace

const QString TDlgSkinTester::FormName = QStringLiteral("DlgSkinTester");

TDlgSkinTester::TDlgSkinTester(QWidget* parent) : TCommonIDEForm(parent)
{
    setObjectName(FormName);
    setWindowTitle(kCaption);
    SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(900, 480);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ImgView = new TImage32Widget(this);
    // Room for the whole phone screen plus ViewMargin on each side; a screen 208 wide needs 224
    // pixels. The fixed horizontal policy leaves any extra width to the log column.
    ImgView->setMinimumSize(PhoneScreen::Width + 2 * ViewMargin, PhoneScreen::Height + 2 * ViewMargin);
    ImgView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    cShowZentrelMenu = new QCheckBox(QStringLiteral("Show Zentrel Menus"), this);
    cShowSkinActions = new QCheckBox(QStringLiteral("Show Skin Actions"), this);
    cShowEngineActions = new QCheckBox(QStringLiteral("Show Engine Actions"), this);
    // The boxes are checked before BindEngine connects them, so this initial state sends no
    // toggled signal to the engine.
    for (QCheckBox* box : {cShowZentrelMenu, cShowSkinActions, cShowEngineActions})
        box->setChecked(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    auto* switches = new QHBoxLayout;
    switches->addWidget(cShowZentrelMenu);
    switches->addWidget(cShowSkinActions);
    switches->addWidget(cShowEngineActions);
    switches->addStretch(1);
    MemoClearButton = new QToolButton(this);
    MemoClearButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    MemoClearButton->setAutoRaise(true);
    switches->addWidget(MemoClearButton);
    auto* logColumn = new QVBoxLayout;
    logColumn->addLayout(switches);
    logColumn->addWidget(Memo1, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(ImgView);
    body->addLayout(logColumn, 1);
    // Tool bar on top, the view beside the log column in the stretching middle row, and the status
    // bar at the bottom. The bottom margin is 0, so the status bar meets the window edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(ToolBar1);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);

    // CreateActions and BindEngine both use FEngine, so the engine is made first. ClearMemo then
    // runs with the log callbacks bound, and its ready line lands in Memo1.
    FEngine = std::make_unique<TTesterEngine>(*ImgView->ImgView());
    CreateActions();
    BindEngine();
    FEngine->ClearMemo();

    // Hidden testers too: a closed tester keeps its scene until it is shown again.
    LiveTesters().push_back(this);
    // Each new tester reassigns the hooks to the same kind of lambda over the shared list, so it
    // does not matter which tester set them last.
    TesterLetGoHook = EveryTester(&TTesterEngine::LetGoOfScene);
    TesterRebuildHook = EveryTester(&TTesterEngine::RebuildTester);
    TesterForgetHook = EveryTester(&TTesterEngine::ClearTester);

    // F1 shows the tester's help topic.
    auto* contextHelp = new QAction(this);
    contextHelp->setShortcut(QKeySequence::HelpContents);
    // HelpContext is a static constant, so the lambda needs no capture.
    connect(contextHelp, &QAction::triggered, this, [] { ApplicationHelpContext(HelpContext); });
    addAction(contextHelp);
}

TDlgSkinTester::~TDlgSkinTester()
{
    std::vector<TDlgSkinTester*>& testers = LiveTesters();
    testers.erase(std::remove(testers.begin(), testers.end(), this), testers.end());
    // While other testers remain, the hooks stay in place and reach only those testers; they are
    // cleared with the last tester.
    if (testers.empty()) {
        TesterLetGoHook = nullptr;
        TesterRebuildHook = nullptr;
        TesterForgetHook = nullptr;
    }
    // The engine frees its layers while the view they live in still exists.
    FEngine.reset();
}

void TDlgSkinTester::CreateActions()
{
    // Each action uses its caption as its tool tip and takes its icon from the module's image
    // list. The handler is connected with this window as context, so it is disconnected when the
    // window goes.
    auto make = [this](const char* caption, int icon, auto handler) {
        auto* action = new QAction(ToolIcon(icon), QString::fromLatin1(caption), this);
        action->setToolTip(action->text());
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    using namespace ImageList1Index;
    ActionClose = make("Close", Close, [this] { close(); });
    ActionGotoPrevious = make("Go to Previous Page", MoveUp, [this] { FEngine->GoToPreviousPage(); });
    ActionGotoNext = make("Go to Next Page", MoveDown, [this] { FEngine->GoToNextPage(); });
    ActionClearPage = make("Clear Page", Clear, [this] { FEngine->ClearPage(); });
    ActionImageSaveToClipboard =
        make("Copy snapshot to Clipboard", Copy, [this] { ActionImageSaveToClipboardExecute(); });
    ActionImageSaveToFile = make("Save snapshot to File", Save, [this] { ActionImageSaveToFileExecute(); });
    ActionMemoClear = make("Clear Memo", Memo, [this] { FEngine->ClearMemo(); });
    // Both page buttons start disabled; PageShown sets them from the engine once a page is shown.
    ActionGotoPrevious->setEnabled(false);
    ActionGotoNext->setEnabled(false);

    ToolBar1->addAction(ActionClose);
    ToolBar1->addSeparator();
    ToolBar1->addActions({ActionGotoPrevious, ActionGotoNext, ActionClearPage});
    ToolBar1->addSeparator();
    ToolBar1->addActions({ActionImageSaveToClipboard, ActionImageSaveToFile});
    // The log's own action stands with the log's switches, which keeps the tool bar short.
    MemoClearButton->setDefaultAction(ActionMemoClear);
}

void TDlgSkinTester::BindEngine()
{
    TTesterEngine& engine = *FEngine;
    // The engine never touches widgets: log lines and clears go to Memo1, each shown page goes
    // through PageShown, and mouse positions go to the status bar.
    engine.OnLogLine = [this](const QString& line) { Memo1->appendPlainText(line); };
    engine.OnLogCleared = [this] { Memo1->clear(); };
    engine.OnPageShown = [this] { PageShown(); };
    engine.OnMouseStatus = [this](const QString& text) { StatusBar1->showMessage(text); };
    // These lambdas hold the engine by reference. The engine outlives the window's signals, since
    // FEngine is released only at the end of the destructor.
    connect(cShowZentrelMenu, &QCheckBox::toggled, this, [&engine](bool on) { engine.ShowZentrelMenus = on; });
    connect(cShowSkinActions, &QCheckBox::toggled, this, [&engine](bool on) { engine.ShowSkinActions = on; });
    connect(cShowEngineActions, &QCheckBox::toggled, this, [&engine](bool on) { engine.ShowEngineActions = on; });
}

void TDlgSkinTester::PageShown()
{
    setWindowTitle(FEngine->Caption());
    ActionGotoPrevious->setEnabled(FEngine->PreviousPageEnabled());
    ActionGotoNext->setEnabled(FEngine->NextPageEnabled());
}

int TDlgSkinTester::ExecuteFor(TPersistent* obj, int arg1, int arg2, int arg3)
{
    // The base form receives the three numbers but not the object.
    TCommonIDEForm::ExecuteFor(nullptr, arg1, arg2, arg3);
    auto* skin = dynamic_cast<TSkinComponent*>(obj);
    if (!skin)
        return 0;
    // The skin handed in is the one tested, also when it is not the program's own.
    if (skin->SkinPagesList().Count() == 0) {
        // A skin with no pages is refused before the engine sees it; ShowTesterPage would
        // otherwise index an empty page list.
        ShowMessage(kNoPages);
        return 0;
    }
    FEngine->SetSkin(skin);
    // If ShowTesterPage raises the list-index error for a page the skin lacks, the error leaves
    // this method before the log is cleared and before the window is shown.
    FEngine->ShowTesterPage(arg2);
    FEngine->ClearMemo();
    if (!isVisible())
        show();
    return 0;
}

void TDlgSkinTester::FormActivate()
{
    // The editors store their layers first, so that RebuildTester reads a current model.
    // RebuildTester reopens the same page and popups, or clears the scene when that page index no
    // longer exists.
    StoreEditorLayers(0);
    FEngine->RebuildTester();
}

void TDlgSkinTester::changeEvent(QEvent* event)
{
    TCommonIDEForm::changeEvent(event);
    // Only a change into the active state rebuilds the scene; losing activation does nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TDlgSkinTester::ActionImageSaveToClipboardExecute()
{
    TBitmap32 snapshot;
    // The snapshot is the flattened view, so an open shell menu layer is part of it.
    FEngine->PaintSnapshot(snapshot);
    CopyBitmap32ToClipboard(&snapshot);
}

void TDlgSkinTester::ActionImageSaveToFileExecute()
{
    TBitmap32 snapshot;
    FEngine->PaintSnapshot(snapshot);
    SaveBitmap32AsDialog(&snapshot, QString(), QString(), 1);
}

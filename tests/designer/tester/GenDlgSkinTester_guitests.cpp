/*
 * GUI tests of the skin tester window: each builds a two-page skin with a popup, opens
 * TDlgSkinTester on it through ExecuteFor and drives its image view with real mouse events. They
 * then check the engine's current page, popup stack and shown menu, along with the memo log,
 * title, status bar and snapshots. The fixture creates and frees the IDE globals around each test
 * and holds a scripted dialogs guard, so file and message dialogs are answered from a queue and
 * recorded. The later tests change the skin behind the open tester through the explorer, the page
 * and popup editors, and the main window's New and Open. They then check that no layer of the view
 * refers to an object outside the skin.
 */
#include "designer/tester/GenDlgSkinTester.h"

#include "common/Grabs.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/app/VelmoranMainWin.h"
#include "designer/canvas/ObjectsListController.h"
#include "designer/canvas/PageEditorController.h"
#include "designer/canvas/PopUpEditorController.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "designer/explorer/FFrameSkinExplorer.h"
#include "designer/explorer/SkinExplorerController.h"
#include "designer/tester/TesterEngine.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ImageViewWidget.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/TestSkinBuilder.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

using namespace DesignerTest;

namespace {

// Opaque ARGB colours, each one distinct, so a single pixel read tells which picture or image is
// on screen.
constexpr TColor32 Grey = 0xFF8A8A8Au;
constexpr TColor32 Green = 0xFF20A040u;
constexpr TColor32 DarkGreen = 0xFF106020u;
constexpr TColor32 Blue = 0xFF3050C0u;
constexpr TColor32 Purple = 0xFF703090u;
constexpr TColor32 Red = 0xFFC03030u;

/** A two-page skin: page 1 goes to page 2, page 2 opens the popup, the popup shows the
 *  Favourites menu and closes itself. */
void MakeTwoPageSkin(TSkinComponent& skin)
{
    // The view points used below, such as (20, 45), land on each page's button, and (45, 185) and
    // (130, 185) land on the popup's two buttons, as the memo lines in the tests confirm.
    TSkinPage* start = AddPage(skin, QStringLiteral("Start"));
    AddPicture(*start, 0, 0, 208, 276, Grey);
    // Command 101 with UID "2" is logged as going to page 2; on the second page, command 110 with
    // UID "1" is logged as showing popup 1.
    AddButton(*start, 10, 10, 80, 30, 101, QStringLiteral("2"), Green, DarkGreen);
    TSkinPage* second = AddPage(skin, QStringLiteral("Second"));
    AddPicture(*second, 0, 0, 208, 276, Purple);
    AddButton(*second, 10, 10, 80, 30, 110, QStringLiteral("1"), Green, DarkGreen);
    // A popup at (30, 170) that closes on any command and on focus loss, but does not close other
    // popups.
    TSkinPopUp* popup = AddPopUp(skin, 30, 170, 1, 1, 0);
    AddPicture(*popup, 0, 0, 160, 110, Blue);
    // Command 410 shows the Favourites menu and command 111 closes the current popup; only the
    // first button has a pressed image.
    AddButton(*popup, 10, 10, 60, 30, 410, QString(), Green, DarkGreen);
    AddButton(*popup, 90, 10, 60, 30, 111, QString(), Red);
    AddLabel(*popup, 10, 60, 140, 20, QStringLiteral("A popup"));
}

class SkinTesterWindowTest : public ::testing::Test {
protected:
    // The globals and inspector tables are set up before the module is made.
    void SetUp() override
    {
        CreateIDEGlobals();
        RegisterInspectorTables();
        FModule = std::make_unique<TSkinModule>();
    }
    // Teardown runs in reverse: the window goes first, then the program settings and the module,
    // and the globals last.
    void TearDown() override
    {
        FWindow.reset();
        SetProgramSettings(nullptr);
        FModule.reset();
        FreeIDEGlobals();
    }

    // The page index is the third argument; waiting for the window to be exposed lets later mouse
    // events reach a mapped viewport.
    TDlgSkinTester& Open(TSkinComponent& skin, int page)
    {
        FWindow = std::make_unique<TDlgSkinTester>();
        FWindow->ExecuteFor(&skin, 0, page, 0);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
        return *FWindow;
    }
    /** The viewport point of a page point. */
    QPoint At(int x, int y) const { return FWindow->ImgView->Image().BitmapToControl(QPoint(x, y)); }
    // Sends a real press and release to the viewport at the point mapped from the given view
    // bitmap point.
    void Click(int x, int y) { QTest::mouseClick(FWindow->ImgView->viewport(), Qt::LeftButton, {}, At(x, y)); }
    // Qt splits an empty text into one empty string, so an empty memo reads as {""} rather than an
    // empty list.
    QStringList Memo() const { return FWindow->Memo1->toPlainText().split(QLatin1Char('\n')); }

    // Queued file names and results answer the tester's and explorer's dialogs, and every call is
    // recorded for checking.
    TScriptedDialogsGuard FDialogs;
    std::unique_ptr<TSkinModule> FModule;
    std::unique_ptr<TDlgSkinTester> FWindow;
};

} // namespace

TEST_F(SkinTesterWindowTest, TheWindowIsTheRegisteredSkinTester)
{
    TSkinComponent skin;
    MakeTwoPageSkin(skin);
    TDlgSkinTester& w = Open(skin, 0);
    EXPECT_EQ(TDlgSkinTester::FormName, QStringLiteral("DlgSkinTester"));
    EXPECT_EQ(w.BorderStyle(), TFormBorderStyle::bsSizeToolWin);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.isModal());
    QStringList captions;
    for (QAction* action : {w.ActionClose, w.ActionGotoPrevious, w.ActionGotoNext, w.ActionClearPage,
                            w.ActionImageSaveToClipboard, w.ActionImageSaveToFile, w.ActionMemoClear})
        captions << action->text();
    EXPECT_EQ(captions, QStringList({"Close", "Go to Previous Page", "Go to Next Page", "Clear Page",
                                     "Copy snapshot to Clipboard", "Save snapshot to File", "Clear Memo"}));
    // The toolbar holds eight entries: six actions and two separators.
    EXPECT_EQ(w.ToolBar1->actions().size(), 8);   // six actions and two separators
    EXPECT_EQ(w.MemoClearButton->defaultAction(), w.ActionMemoClear);
    for (QCheckBox* box : {w.cShowZentrelMenu, w.cShowSkinActions, w.cShowEngineActions})
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    EXPECT_EQ(w.cShowZentrelMenu->text(), QStringLiteral("Show Zentrel Menus"));
    EXPECT_EQ(w.cShowSkinActions->text(), QStringLiteral("Show Skin Actions"));
    EXPECT_EQ(w.cShowEngineActions->text(), QStringLiteral("Show Engine Actions"));
    EXPECT_TRUE(w.Memo1->isReadOnly());

    SaveGrab(w, QStringLiteral("tester-window-start.png"));

    // Registering the forms after the window exists still finds a record whose form class matches
    // this window.
    RegisterIDEForms();
    TIDEFormClassRec* rec = FindIDEFormClassRecByName(QStringLiteral("DlgSkinTester"));
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->FormClass->IsClassOf(&w));

    // a page without objects shows the bare screen under its bars
    TSkinComponent bare;
    AddPage(bare, QStringLiteral("Empty"));
    // Calling ExecuteFor again on the open window retargets it to another skin; the title counts
    // pages from 1, so index 0 shows as Page 1.
    w.ExecuteFor(&bare, 0, 0, 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Skin Tester   (Visible Page 1 \"Empty\")"));
    EXPECT_NE(w.Engine().StatusBars().TopBar(), nullptr);
    SaveGrab(w, QStringLiteral("tester-window-empty-page.png"));
}

TEST_F(SkinTesterWindowTest, ClickingThroughTwoPagesWithAPopUpAndAMenu)
{
    TSkinComponent skin;
    MakeTwoPageSkin(skin);
    TDlgSkinTester& w = Open(skin, 0);
    TTesterEngine& engine = w.Engine();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Skin Tester   (Visible Page 1 \"Start\")"));
    EXPECT_EQ(Memo(), QStringList{QStringLiteral("Simulator is Ready...")});
    EXPECT_FALSE(w.ActionGotoPrevious->isEnabled());
    EXPECT_TRUE(w.ActionGotoNext->isEnabled());

    // the pressed image shows while the button is down
    QTest::mousePress(w.ImgView->viewport(), Qt::LeftButton, {}, At(20, 45));
    const QPoint c = At(20, 45);
    EXPECT_EQ(w.ImgView->Image().PaintBuffer().Pixel(c.x(), c.y()), DarkGreen);
    // The page change to "Second" happens on release, not on press.
    QTest::mouseRelease(w.ImgView->viewport(), Qt::LeftButton, {}, At(20, 45));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Skin Tester   (Visible Page 2 \"Second\")"));
    EXPECT_TRUE(w.ActionGotoPrevious->isEnabled());
    EXPECT_FALSE(w.ActionGotoNext->isEnabled());

    Click(20, 45);
    ASSERT_EQ(engine.PopUpStack().size(), 1u);
    // The popup's first button, command 410, opens the Favourites menu over the popup.
    Click(45, 185);
    EXPECT_EQ(engine.ShownMenu(), ShellMenu::Favourites);
    QTest::mouseMove(w.ImgView->viewport(), At(120, 250));
    // The status bar reports the view bitmap point, matching the At() input.
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral("Mouse at x=120  y=250"));

    const QImage grab = w.grab().toImage();
    SaveGrab(grab, QStringLiteral("tester-window-popup-menu.png"));
    EXPECT_FALSE(grab.isNull());

    // the popup's close button first takes the focus from the menu, then closes the popup
    Click(130, 185);
    EXPECT_EQ(engine.MenuLayer(), nullptr);
    EXPECT_TRUE(engine.PopUpStack().empty());
    EXPECT_EQ(Memo(), QStringList({
                          QStringLiteral("Simulator is Ready..."),
                          QStringLiteral("Skin Action -> at x=20 y=45,  Command:101,  UID:2   <<Go to Page 2>>"),
                          QStringLiteral("Skin Action -> at x=20 y=45,  Command:110,  UID:1   <<Show PopUp 1>>"),
                          QStringLiteral("Skin Action -> at x=45 y=185,  Command:410   <<Show Zentrel Favorites Menu>>"),
                          QStringLiteral("  Engine Action -> Close Last Active Zentrel Menu because has lost focus"),
                          QStringLiteral("Skin Action -> at x=130 y=185,  Command:111   <<Close Current Popup>>"),
                      }));

    // After going back to the first page, the memo holds only the ready line again.
    w.ActionGotoPrevious->trigger();
    EXPECT_EQ(engine.CurrentPageIndex(), 0);
    EXPECT_EQ(Memo(), QStringList{QStringLiteral("Simulator is Ready...")});
    // With skin actions hidden, the same click adds no memo line.
    w.cShowSkinActions->setChecked(false);
    Click(20, 45);
    EXPECT_EQ(Memo(), QStringList{QStringLiteral("Simulator is Ready...")});
    w.ActionMemoClear->trigger();
    EXPECT_EQ(Memo(), QStringList{QStringLiteral("Simulator is Ready...")});
}

TEST_F(SkinTesterWindowTest, TheSnapshotGoesToTheClipboardAndToAFile)
{
    TSkinComponent skin;
    MakeTwoPageSkin(skin);
    TDlgSkinTester& w = Open(skin, 0);
    // The main menu is shown so the snapshot pixels can be checked against the default menu
    // colours.
    w.Engine().ShowShellMenu(ShellMenu::Main);

    w.ActionImageSaveToClipboard->trigger();
    ASSERT_TRUE(ClipboardHasBitmap());
    TBitmap32 pasted;
    PasteBitmap32FromClipboard(&pasted);
    // The snapshot is 208 x 320, larger than the 276-pixel-high page pictures.
    ASSERT_EQ(QSize(pasted.Width(), pasted.Height()), QSize(208, 320));
    EXPECT_EQ(pasted.Pixel(1, 22), DefaultMenuColor::Background);
    EXPECT_EQ(pasted.Pixel(120, 74), DefaultMenuColor::Highlight);

    const QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("snapshot.bmp"));
    // The queued name answers the save dialog, which is checked to be called once, with filter
    // index 1 and no default name.
    FDialogs->QueueFileName(fileName);
    w.ActionImageSaveToFile->trigger();
    ASSERT_EQ(FDialogs->Calls().size(), 1u);
    EXPECT_EQ(FDialogs->Calls()[0].Kind, QStringLiteral("SaveFileName"));
    EXPECT_EQ(FDialogs->Calls()[0].Options.FilterIndex, 1);
    EXPECT_TRUE(FDialogs->Calls()[0].Options.FileName.isEmpty());
    TBitmap32 saved;
    saved.LoadFromFile(fileName);
    ASSERT_EQ(QSize(saved.Width(), saved.Height()), QSize(208, 320));
    // The reloaded pixel's alpha is forced to 0xFF before comparing, so only its colour channels
    // are tested.
    EXPECT_EQ(SetAlpha(saved.Pixel(1, 22), 0xFF), DefaultMenuColor::Background);
}

TEST_F(SkinTesterWindowTest, TheSkinHandedInIsTestedNotTheProgramsOwn)
{
    SetProgramSettings(TProgramSettings::Create());
    TSkinComponent& programs = *GetProgramSettings()->Skin;
    TSkinComponent other;
    MakeTwoPageSkin(other);
    struct TCase {
        const char* Name;
        TSkinComponent* HandedIn;
        bool Refused;
    };
    // the program's skin has no pages; the other one has two
    const TCase cases[] = {{"another skin with pages", &other, false}, {"the program's skin", &programs, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FDialogs->ClearCalls();
        TDlgSkinTester w;
        // Page index 1 is asked for in both cases; refusal depends only on the skin having pages.
        w.ExecuteFor(c.HandedIn, 0, 1, 0);
        EXPECT_EQ(w.isVisible(), !c.Refused);
        EXPECT_EQ(FDialogs->Texts(), c.Refused ? QStringList{QStringLiteral("Sorry..Skin has no Pages!...")} : QStringList{});
        EXPECT_EQ(w.Engine().Skin(), c.Refused ? nullptr : c.HandedIn);
    }
    // without a skin nothing happens at all, as when the window is reopened at start-up
    FDialogs->ClearCalls();
    TDlgSkinTester w;
    // A null skin with page -1 returns 0, shows nothing and raises no dialog.
    EXPECT_EQ(w.ExecuteFor(nullptr, 0, -1, 0), 0);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(FDialogs->Calls().empty());
}

TEST_F(SkinTesterWindowTest, ActivationStoresTheEditorsLayersAndReadsTheModelAgain)
{
    TSkinComponent skin;
    MakeTwoPageSkin(skin);
    TDlgSkinTester& w = Open(skin, 1);
    // The popup is opened straight through the engine, without a click, so activation must keep it
    // open.
    w.Engine().OpenTesterPopUp(skin.SkinPopUpsList().Items(0));
    int stores = 0;
    // The hook counts how many times the page editor stores its layers during activation.
    PageEditorStoreHook = [&stores](int) { ++stores; };
    TPagePicture* added = AddPicture(*skin.SkinPagesList().Items(1), 150, 0, 20, 20, Red);
    // Activation stores the editor's layers once and rebuilds the view from the model, so the
    // picture added after opening gets a layer.
    w.FormActivate();
    PageEditorStoreHook = nullptr;
    EXPECT_EQ(stores, 1);
    EXPECT_NE(w.Engine().LayerOf(added), nullptr);
    EXPECT_EQ(w.Engine().PopUpStack().size(), 1u);
}

TEST_F(SkinTesterWindowTest, TheMainWindowsTestSkinOpensTheTesterOnTheSkin)
{
    TProgramFolderScope folder;
    RegisterIDEForms();
    TVLMMainWindow main(QStringList{QStringLiteral("velmoran")});
    main.show();
    // The main window's action works on the program's own skin, which is filled only after the
    // window is up.
    ASSERT_TRUE(main.ActionDlgSkinTester->isEnabled());
    TSkinComponent& skin = *GetProgramSettings()->Skin;
    MakeTwoPageSkin(skin);
    main.ActionDlgSkinTester->trigger();
    // The tester is looked up by its registered form name, which the action is expected to have
    // opened on page 0.
    auto* tester = dynamic_cast<TDlgSkinTester*>(GetIDEForm(QStringLiteral("DlgSkinTester"), nullptr));
    ASSERT_NE(tester, nullptr);
    EXPECT_TRUE(tester->isVisible());
    EXPECT_EQ(tester->Engine().Skin(), &skin);
    EXPECT_EQ(tester->Engine().CurrentPageIndex(), 0);
    EXPECT_EQ(tester->windowTitle(), QStringLiteral("Skin Tester   (Visible Page 1 \"Start\")"));
    tester->close();
}


TEST_F(SkinTesterWindowTest, DeletingOrClearingInTheExplorerNeverLeavesTheTesterOnFreedObjects)
{
    // The explorer works while the tester stays open behind it without being activated again;
    // the presses after each action go to the view straight away (no activation between), on
    // the page's button and on the popup's, where freed objects' layers would lie.
    using C = TSkinExplorerController;
    struct TCase {
        const char* Name;
        TExplorerNode Node;
        // A member pointer to the explorer action the case runs on the selected node.
        void (C::*Action)();
        int PageIndex;        // the tester's page afterwards
        size_t OpenPopUps;    // popups still open afterwards
        bool Empty;           // the view holds no object
    };
    const TCase cases[] = {
        {"delete the shown page", C::Child(C::PagesNode(), 1), &C::ActionDeleteExecute, 1, 0, true},
        {"clear the shown page", C::Child(C::PagesNode(), 1), &C::ActionClearExecute, 1, 1, false},
        {"delete the open popup", C::Child(C::PopUpsNode(), 0), &C::ActionDeleteExecute, 1, 0, false},
        {"clear the open popup", C::Child(C::PopUpsNode(), 0), &C::ActionClearExecute, 1, 0, false},
        {"clear the page list", C::PagesNode(), &C::ActionClearExecute, 1, 0, true},
        {"clear the popup list", C::PopUpsNode(), &C::ActionClearExecute, 1, 0, false},
        {"clear the skin", C::RootNode(), &C::ActionClearExecute, 1, 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSkinComponent skin;
        MakeTwoPageSkin(skin);
        TDlgSkinTester& w = Open(skin, 1);
        Click(20, 45);   // the second page's button opens the popup
        ASSERT_EQ(w.Engine().PopUpStack().size(), 1u);

        TSkinExplorerController explorer;
        explorer.SetSkin(&skin);
        explorer.SelectNode(c.Node);
        // A yes answer is queued for the explorer's confirmation before each delete or clear.
        FDialogs->QueueResult(mrYes);   // every item here holds objects, so the explorer asks
        (explorer.*c.Action)();

        EXPECT_EQ(w.Engine().CurrentPageIndex(), c.PageIndex);
        EXPECT_EQ(w.Engine().PopUpStack().size(), c.OpenPopUps);
        // The addresses of every object still in the skin; any layer object outside this set has
        // been freed.
        const std::set<const TPageObject*> objects = ObjectsOfSkin(skin);
        TLayerCollection& layers = w.Engine().View().Layers();
        int shown = 0;
        for (int i = 0; i < layers.Count(); ++i)
            if (auto* layer = dynamic_cast<TPageObjectLayer*>(layers.Items(i))) {
                EXPECT_TRUE(objects.count(layer->Obj())) << "a layer shows a freed object";
                ++shown;
            }
        // A case marked Empty expects no object layer at all; every other case expects at least
        // one.
        EXPECT_EQ(shown == 0, c.Empty);
        // Presses go straight to the engine's view, with no activation between, on the page's
        // button and on the popup's area.
        for (const QPoint p : {QPoint(20, 45), QPoint(50, 190)}) {
            const QPoint at = At(p.x(), p.y());
            w.Engine().View().MouseDown(TMouseButton::mbLeft, ssLeft, at.x(), at.y());
            w.Engine().View().MouseUp(TMouseButton::mbLeft, 0, at.x(), at.y());
        }
        // The explorer drops the skin and the window is freed before the skin, which is local to
        // this iteration, is destroyed.
        explorer.SetSkin(nullptr);
        FWindow.reset();
    }
}

// A page or popup file that its editor loads over what the tester shows is on the tester's
// screen at once: the tester stays open beside the editor and is not clicked or activated.
TEST_F(SkinTesterWindowTest, APageOrPopUpFileLoadedInItsEditorShowsInTheTesterAtOnce)
{
    TProgramFolderScope folder;
    TSkinPage pageFile;
    // The page file has a red background of the page's size, so a loaded page is told apart from
    // the purple one.
    AddPicture(pageFile, 0, 0, 208, 276, Red);
    const QString pageFileName = folder.File(QStringLiteral("other.Spf"));
    ASSERT_TRUE(pageFile.SaveToFile(pageFileName));
    // The popup file has the skin popup's position and size, with a dark green background.
    TSkinPopUp popupFile;
    popupFile.SetLeft(30);
    popupFile.SetTop(170);
    popupFile.SetWidth(160);
    popupFile.SetHeight(110);
    AddPicture(popupFile, 0, 0, 160, 110, DarkGreen);
    const QString popupFileName = folder.File(QStringLiteral("other.Suf"));
    ASSERT_TRUE(popupFile.SaveToFile(popupFileName));

    TSkinComponent skin;
    MakeTwoPageSkin(skin);
    TDlgSkinTester& w = Open(skin, 1);
    Click(20, 45);   // the second page's button opens the popup
    ASSERT_EQ(w.Engine().PopUpStack().size(), 1u);
    // Paints a fresh snapshot from the engine on each call, so the reads reflect the model at that
    // moment.
    const auto shown = [&](int x, int y) {
        TBitmap32 snapshot;
        w.Engine().PaintSnapshot(snapshot);
        return snapshot.Pixel(x, y);
    };
    // Before loading, the second page shows purple at (100, 100) and the open popup shows blue at
    // (100, 250).
    ASSERT_EQ(shown(100, 100), Purple);
    ASSERT_EQ(shown(100, 250), Blue);

    TImgView32 editorView;
    editorView.SetSize(208, 320);
    TObjectsListController list;
    {
        // Each editor controller lives in its own block and is detached with a null page or popup
        // before it is destroyed.
        TPageEditorController pages(editorView, list);
        pages.ShowPage(skin.SkinPagesList().Items(1));
        FDialogs->QueueFileName(pageFileName);
        pages.ActionPageLoadFromFileExecute();
        EXPECT_EQ(shown(100, 100), Red) << "the page loaded";
        EXPECT_EQ(shown(100, 250), Blue) << "the popup stays open over it";
        pages.ShowPage(nullptr);
    }
    {
        TPopUpEditorController popups(editorView, list);
        popups.ShowPopUp(skin.SkinPopUpsList().Items(0));
        FDialogs->QueueFileName(popupFileName);
        popups.ActionPopUpLoadFromFileExecute();
        EXPECT_EQ(shown(100, 250), DarkGreen) << "the popup loaded";
        EXPECT_EQ(shown(100, 100), Red);
        popups.ShowPopUp(nullptr);
    }
    // The object list controller is detached before the editor view and list go out of scope.
    list.SetCollection(nullptr);
    SaveGrab(w, QStringLiteral("tester-after-page-and-popup-files-loaded.png"));
}

TEST_F(SkinTesterWindowTest, NewAndOpenInTheMainWindowNeverLeaveTheTesterOnTheFreedSkin)
{
    // New and Open free every page, popup and object of the project before the new one is in;
    // the tester stays open behind the main window and gets presses without being activated.
    TProgramFolderScope folder;
    RegisterIDEForms();
    TVLMMainWindow main(QStringList{QStringLiteral("velmoran")});
    main.show();
    TSkinComponent& skin = *GetProgramSettings()->Skin;
    const QString project = folder.File(QStringLiteral("Other.Qvx"));
    {
        // A separate settings object writes the project file, leaving the program's own skin
        // untouched.
        auto writer = TProgramSettings::Create();
        MakeTwoPageSkin(*writer->Skin);
        writer->SaveProject(project);
    }
    const struct {
        const char* Name;
        std::function<void()> Replace;
    } cases[] = {
        {"New", [&] { main.ActionNew->trigger(); }},
        {"Open", [&] { main.OpenProjectFile(project); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The program skin is refilled for each case and marked unchanged, so New and Open meet an
        // unchanged project.
        MakeTwoPageSkin(skin);
        skin.SetHasChange(false);
        main.ActionDlgSkinTester->trigger();
        auto* tester = dynamic_cast<TDlgSkinTester*>(GetIDEForm(QStringLiteral("DlgSkinTester"), nullptr));
        ASSERT_NE(tester, nullptr);
        const QPoint button = tester->ImgView->Image().BitmapToControl(QPoint(20, 45));
        // The first click goes to "Second"; the same point then hits that page's button, which
        // opens the popup.
        QTest::mouseClick(tester->ImgView->viewport(), Qt::LeftButton, {}, button);   // to "Second"
        QTest::mouseClick(tester->ImgView->viewport(), Qt::LeftButton, {}, button);   // its popup
        ASSERT_EQ(tester->Engine().PopUpStack().size(), 1u);

        c.Replace();

        // After the skin is replaced, no popup of the old skin may remain in the stack.
        EXPECT_TRUE(tester->Engine().PopUpStack().empty()) << "a popup of the freed skin is still open";
        const std::set<const TPageObject*> objects = ObjectsOfSkin(skin);
        TLayerCollection& layers = tester->Engine().View().Layers();
        for (int i = 0; i < layers.Count(); ++i)
            if (auto* layer = dynamic_cast<TPageObjectLayer*>(layers.Items(i))) {
                EXPECT_TRUE(objects.count(layer->Obj())) << "a layer shows a freed object";
            }
        // These presses land where freed objects' layers used to be, so a stale layer would be
        // touched here.
        for (const QPoint p : {QPoint(20, 45), QPoint(50, 190)}) {
            const QPoint at = tester->ImgView->Image().BitmapToControl(p);
            tester->Engine().View().MouseDown(TMouseButton::mbLeft, ssLeft, at.x(), at.y());
            tester->Engine().View().MouseUp(TMouseButton::mbLeft, 0, at.x(), at.y());
        }
        tester->close();
    }
}

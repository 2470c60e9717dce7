// The skin explorer frame: its tree following the skin and the selection both ways, the
// property page each node shows, the tool bar, context menu and action captions, and the
// enabled actions as the user clicks through the tree.

#include "designer/explorer/FFrameSkinExplorer.h"

#include "common/Grabs.h"
#include "designer/canvas/FFramePageObjectsList.h"
#include "designer/canvas/FFrameSkinPageEditor.h"
#include "designer/canvas/FFrameSkinPageProperties.h"
#include "designer/canvas/FFrameSkinPopUpEditor.h"
#include "designer/canvas/FFrameSkinPopUpProperties.h"
#include "designer/explorer/FFrameSkinProperties.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/canvas/PageEditorController.h"
#include "designer/canvas/PopUpEditorController.h"
#include "designer/app/ProgramModule.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/app/VelmoranMainWin.h"
#include "designer/support/DesignerTestSupport.h"
#include "document/UnitClipboard.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "kernel/IDEFormRegistry.h"
#include "common/ModalSteps.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/QtDialogProvider.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace DesignerTest;

namespace {

/** The program's own message boxes for one test; file dialogs answer the files given. */
class TQtBoxesScope : public TQtDialogProvider {
public:
    // Builds the new provider and swaps it in, keeping whatever SetDialogProvider hands back
    // inside the new provider so Uninstall can restore it. The raw pointer is taken before the
    // move because the unique_ptr is empty afterwards; the caller keeps only this non-owning
    // pointer.
    static TQtBoxesScope* Install()
    {
        auto provider = std::make_unique<TQtBoxesScope>();
        TQtBoxesScope* installed = provider.get();
        installed->FPrevious = SetDialogProvider(std::move(provider));
        return installed;
    }
    /** Puts the provider that was there before back (and with it frees this one). */
    static void Uninstall(TQtBoxesScope* installed) { SetDialogProvider(std::move(installed->FPrevious)); }

    // Ignores the dialog options and answers every open-file request with Files. An empty list
    // still yields an engaged optional, so it reads as a choice of no files rather than a
    // cancelled dialog.
    std::optional<QStringList> OpenFileNames(const TFileDialogOptions&) override { return Files; }
    QStringList Files;

private:
    // Filled only by Install. It is moved out again by Uninstall, so a provider must be
    // uninstalled at most once.
    std::unique_ptr<IDialogProvider> FPrevious;
};

// Ties the provider swap to a local's lifetime. The previous provider comes back when the test
// body leaves its scope, including through an ASSERT's early return.
struct TQtBoxes {
    TQtBoxes() : Provider(TQtBoxesScope::Install()) {}
    ~TQtBoxes() { TQtBoxesScope::Uninstall(Provider); }
    TQtBoxesScope* Provider;
};

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void. A missing button is therefore reported, and the pointer is still returned to the caller.
QAbstractButton* BoxButton(QMessageBox& box, QMessageBox::StandardButton which)
{
    QAbstractButton* button = box.button(which);
    EXPECT_NE(button, nullptr);
    return button;
}

// Each test gets fresh IDE globals, a skin module, program settings, and a top-level explorer
// bound to the settings' skin. The explorer is shown and exposed, so clicks land on real item
// rectangles.
class FrameSkinExplorerTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any SetUp, so page object classes such as TPageLABEL
    // can be created by every test.
    static void SetUpTestSuite() { RegisterPageObjectClasses(); }
    void SetUp() override
    {
        // Globals come first, then the module and settings. The explorer is created last, because
        // SetSkin reads the skin through GetProgramSettings().
        CreateIDEGlobals();
        Module = std::make_unique<TSkinModule>();
        SetProgramSettings(TProgramSettings::Create());
        Explorer = std::make_unique<TFrameSkinExplorer>(nullptr);
        Explorer->resize(900, 560);
        Explorer->SetSkin(&Skin());
        Explorer->show();
        // Waits for the window to be mapped. Until then visualItemRect has no real geometry, and
        // Click would hit nothing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Explorer.get()));
    }
    void TearDown() override
    {
        // Unbinds the skin before the explorer is destroyed, then tears down settings, module and
        // globals in the reverse of SetUp's order.
        Explorer->SetSkin(nullptr);
        Explorer.reset();
        SetProgramSettings(nullptr);
        Module.reset();
        FreeIDEGlobals();
    }

    // Dereferences the settings' skin, so it is only valid between SetUp and TearDown, while
    // settings exist.
    TSkinComponent& Skin() { return *GetProgramSettings()->Skin; }
    /** The tree as text, one item a line, indented by level. */
    QStringList TreeLines() const
    {
        QStringList lines;
        // The walk is a std::function so the lambda can call itself. The root is written at level
        // 0, "Pages (2)" gets two leading spaces, and each page under it gets four.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
            lines << QString(2 * level, u' ') + item->text(0);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), level + 1);
        };
        for (int i = 0; i < Explorer->TreeView1->topLevelItemCount(); ++i)
            walk(Explorer->TreeView1->topLevelItem(i), 0);
        return lines;
    }
    QString CurrentText() const
    {
        // Gives an empty string when the tree has no current item, as after SetSkin(nullptr).
        const QTreeWidgetItem* item = Explorer->TreeView1->currentItem();
        return item ? item->text(0) : QString();
    }
    /** A mouse click on the item, as the user makes it. */
    void Click(const TExplorerNode& node)
    {
        // A failed ASSERT here returns from Click only. The test goes on and fails at its next
        // check instead.
        QTreeWidgetItem* item = Explorer->ItemOf(node);
        ASSERT_NE(item, nullptr);
        const QRect rect = Explorer->TreeView1->visualItemRect(item);
        // visualItemRect is in viewport coordinates, so the click is sent to the viewport at the
        // item's centre, not to the tree widget itself.
        QTest::mouseClick(Explorer->TreeView1->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Index of the explorer's stacked property pages, compared against the explorer's
    // SkinPageIndex, PagePageIndex, PopUpPageIndex and NoEditorPageIndex constants.
    int ShownPage() const { return Explorer->PageControl1->currentIndex(); }

    // Declared before Module and Explorer, so the folder and dialog scripting are built before
    // them and destroyed after them.
    TProgramFolderScope Folder;
    TScriptedDialogsGuard Dialogs;
    std::unique_ptr<TSkinModule> Module;
    std::unique_ptr<TFrameSkinExplorer> Explorer;
};

// A fresh skin shows three lines with the root current and the skin property page showing it. The
// test also checks that the root has an icon and the tree pane is at least 180 pixels wide.
TEST_F(FrameSkinExplorerTest, ANewSkinShowsTheRootSelectedAndTheSkinProperties)
{
    EXPECT_EQ(TreeLines(), Texts({"NoNameSkin", "  Pages (0)", "  PopUps (0)"}));
    EXPECT_EQ(CurrentText(), QStringLiteral("NoNameSkin"));
    EXPECT_EQ(ShownPage(), TFrameSkinExplorer::SkinPageIndex);
    EXPECT_EQ(Explorer->PageControl1->currentWidget(), Explorer->SkinProperties);
    EXPECT_EQ(Explorer->SkinProperties->Skin(), &Skin());
    EXPECT_FALSE(Explorer->TreeView1->topLevelItem(0)->icon(0).isNull());
    EXPECT_GE(Explorer->TreeView1->parentWidget()->width(), 180);
    SaveGrab(*Explorer, QStringLiteral("explorer-skin.png"));
}

// Each row pairs an action with its exact caption and hint. The Move Up caption ends in a space
// while its hint does not, and both are compared exactly.
TEST_F(FrameSkinExplorerTest, ActionsCarryTheirCaptionsHintsAndIconsInToolBarAndContextMenu)
{
    TFrameSkinExplorer& e = *Explorer;
    const struct {
        QAction* Action;
        const char* Caption;
        const char* Hint;
    } rows[] = {
        {e.ActionPageAdd, "Add New Skin Page", "Add New Skin Page"},
        {e.ActionPopUpAdd, "Add New PopUp", "Add New PopUp"},
        {e.ActionDelete, "Delete Selected Object", "Delete Selected Object"},
        {e.ActionFileSave, "Save", "Save"},
        {e.ActionCopy, "Copy Selected Object Clipboard", "Copy Selected Object Clipboard"},
        {e.ActionPaste, "Paste To Selected an Clipboard Object", "Paste To Selected an Clipboard Object"},
        {e.ActionMoveUp, "Move Up Selected Object ", "Move Up Selected Object"},
        {e.ActionMoveDown, "Move Down Selected Object", "Move Down Selected Object"},
        {e.ActionClear, "Clear Selected Object", "Clear Selected Object"},
        {e.ActionPageAddFromFile, "Add Page(s) to Skin From file(s)", "Add Page(s) to Skin From file(s)"},
        {e.ActionPopUpAddFromFile, "Add PopUp(s) to Skin From file(s)", "Add PopUp(s) to Skin From file(s)"},
        {e.ActionObjectHelp, "Get Help for selected object", "Get Help for selected object"},
    };
    // Every action must carry the hint as both tool tip and status tip, have an icon, and have no
    // shortcut.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Caption);
        EXPECT_EQ(row.Action->text(), QLatin1String(row.Caption));
        EXPECT_EQ(row.Action->toolTip(), QLatin1String(row.Hint));
        EXPECT_EQ(row.Action->statusTip(), QLatin1String(row.Hint));
        EXPECT_FALSE(row.Action->icon().isNull());
        EXPECT_TRUE(row.Action->shortcut().isEmpty());
    }
    // The tool bar holds every action in the table, grouped, with Save the only one missing.
    EXPECT_EQ(EntryCaptions(e.ToolBar1->actions()),
              Texts({"Add New Skin Page", "Add New PopUp", "-", "Add Page(s) to Skin From file(s)",
                     "Add PopUp(s) to Skin From file(s)", "-", "Delete Selected Object", "-", "Move Up Selected Object ",
                     "Move Down Selected Object", "-", "Copy Selected Object Clipboard",
                     "Paste To Selected an Clipboard Object", "-", "Clear Selected Object", "-",
                     "Get Help for selected object"}));
    // The context menu also carries three entries not in the table: Edit, Load to Selected From
    // File and Save Selected to File.
    EXPECT_EQ(EntryCaptions(e.PopupMenu1->actions()),
              Texts({"Add New Skin Page", "Add New PopUp", "Delete Selected Object", "-", "Edit Selected Object",
                     "Load to Selected From File", "Save Selected to File"}));
}

// Two pages and a popup are added through the actions. Each add selects the new item, so the popup
// added last is current and the popup page shows.
TEST_F(FrameSkinExplorerTest, ClickingNodesShowsTheirPagesAndEnablesTheirActions)
{
    Explorer->ActionPageAdd->trigger();
    Explorer->ActionPageAdd->trigger();
    Explorer->ActionPopUpAdd->trigger();
    EXPECT_EQ(TreeLines(), Texts({"NoNameSkin", "  Pages (2)", "    1 - File_Page1 ->\"Page1\"",
                                  "    2 - File_Page2 ->\"Page2\"", "  PopUps (1)", "    1 - Popup_1"}));
    // The explorer's own selection is the tree's.
    EXPECT_EQ(CurrentText(), QStringLiteral("1 - Popup_1"));
    EXPECT_EQ(ShownPage(), TFrameSkinExplorer::PopUpPageIndex);

    // A group node has no editor, so the no-editor page shows and Delete is disabled.
    Click(TSkinExplorerController::PagesNode());
    EXPECT_EQ(ShownPage(), TFrameSkinExplorer::NoEditorPageIndex);
    EXPECT_FALSE(Explorer->ActionDelete->isEnabled());
    SaveGrab(*Explorer, QStringLiteral("explorer-noeditor.png"));

    // The first of two pages: Move Up is off because it is at index 0, and Move Down is on because
    // a page sits below it.
    Click({nkPage, 0});
    EXPECT_EQ(Explorer->Controller().Selected(), (TExplorerNode{nkPage, 0}));
    EXPECT_EQ(ShownPage(), TFrameSkinExplorer::PagePageIndex);
    EXPECT_TRUE(Explorer->ActionDelete->isEnabled());
    EXPECT_TRUE(Explorer->ActionCopy->isEnabled());
    EXPECT_FALSE(Explorer->ActionMoveUp->isEnabled());
    EXPECT_TRUE(Explorer->ActionMoveDown->isEnabled());
    EXPECT_FALSE(Explorer->ActionFileSave->isEnabled());

    Click(TSkinExplorerController::RootNode());
    EXPECT_EQ(ShownPage(), TFrameSkinExplorer::SkinPageIndex);
    EXPECT_TRUE(Explorer->ActionFileSave->isEnabled());
    // The context menu's "Save Selected to File" follows Save.
    QAction* saveItem = Explorer->PopupMenu1->findChild<QAction*>(QStringLiteral("SaveSelectedToFile"));
    ASSERT_NE(saveItem, nullptr);
    EXPECT_TRUE(saveItem->isEnabled());
    // Moving to the PopUps group turns the context menu's save entry off again.
    Click(TSkinExplorerController::PopUpsNode());
    EXPECT_FALSE(saveItem->isEnabled());
}

TEST_F(FrameSkinExplorerTest, MovesAndDeletesKeepTheTreeAndItsSelectionInStep)
{
    // Three pages, then the second is clicked and moved up. Page2 becomes index 0 and stays
    // selected, so its line reads "1 - …".
    for (int i = 0; i < 3; ++i)
        Explorer->ActionPageAdd->trigger();
    Click({nkPage, 1});
    Explorer->ActionMoveUp->trigger();
    EXPECT_EQ(CurrentText(), QStringLiteral("1 - File_Page2 ->\"Page2\""));
    // Deleting Page2 renumbers the rest: Page1 becomes 1 and Page3 becomes 2. The selection falls
    // on the new first page.
    Explorer->ActionDelete->trigger();
    EXPECT_EQ(TreeLines(), Texts({"NoNameSkin", "  Pages (2)", "    1 - File_Page1 ->\"Page1\"",
                                  "    2 - File_Page3 ->\"Page3\"", "  PopUps (0)"}));
    EXPECT_EQ(CurrentText(), QStringLiteral("1 - File_Page1 ->\"Page1\""));
    EXPECT_TRUE(Skin().HasChange());
}

TEST_F(FrameSkinExplorerTest, TypingTheTitleRenamesTheRootAtOnce)
{
    // The title's existing text is selected, so typing replaces it. The root line reads "MySkin":
    // the typed space does not reach the tree.
    QLineEdit* title = Explorer->SkinProperties->Edit1;
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("My Skin"));
    EXPECT_EQ(Explorer->TreeView1->topLevelItem(0)->text(0), QStringLiteral("MySkin"));
    // The selection stays visible while the focus is in the property frame.
    EXPECT_EQ(CurrentText(), QStringLiteral("MySkin"));
    EXPECT_TRUE(Skin().HasChange());
}

// Finds the root's centre once and sends every event of the double click there.
TEST_F(FrameSkinExplorerTest, DoubleClickOnTheRootTurnsToTheColoursEditor)
{
    QTreeWidgetItem* root = Explorer->ItemOf(TSkinExplorerController::RootNode());
    const QPoint at = Explorer->TreeView1->visualItemRect(root).center();
    // A double click is a press, a release and a second press that the system reports as one.
    QTest::mouseClick(Explorer->TreeView1->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(Explorer->TreeView1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Explorer->TreeView1->viewport(), Qt::LeftButton, {}, at);
    // Tab 1 of the skin property frame's own page control is the one the double click must bring
    // forward.
    EXPECT_EQ(Explorer->SkinProperties->FlatPageControl1->currentIndex(), 1);
    // The tree stays expanded.
    EXPECT_TRUE(root->isExpanded());
}

// Unbinding the skin empties everything the explorer exposes: tree, shown page, skin frame, skin
// and selected page.
TEST_F(FrameSkinExplorerTest, WithoutASkinTheTreeIsEmptyAndNothingIsShown)
{
    Explorer->SetSkin(nullptr);
    EXPECT_EQ(Explorer->TreeView1->topLevelItemCount(), 0);
    EXPECT_EQ(ShownPage(), TFrameSkinExplorer::NoEditorPageIndex);
    EXPECT_EQ(Explorer->SkinProperties->Skin(), nullptr);
    EXPECT_EQ(Explorer->Skin(), nullptr);
    EXPECT_EQ(Explorer->SelectedPage(), nullptr);
}

// The editors hosted in the explorer: the store hook reaches them, and they let go of what they
// show when the explorer tells them to (before New, Open and imports free the skin's content).
TEST_F(FrameSkinExplorerTest, TheHostedEditorsServeTheStoreHookAndLetGoWhenTold)
{
    TSkinPage* page = Skin().SkinPagesList().Add();
    page->Objects().Add(TPageLABEL::StaticClass());
    TSkinPopUp* popup = Skin().SkinPopUpsList().Add();
    Explorer->SetSkin(&Skin());
    Click({nkPage, 0});
    EXPECT_EQ(Explorer->PageProperties->PageEditor->Page(), page);
    TFrameSkinPageEditor& editor = *Explorer->PageProperties->PageEditor;
    // Selects the label's layer and moves it. The first argument is the position that reaches X,
    // as checked after the store.
    editor.Canvas().SelectLayer(editor.Canvas().ObjectLayerOfItem(0));
    editor.Canvas().PositionControlsChanged(40, 12, 60, 14);
    // Only the store writes the canvas position back into the page object, turning its X from 0
    // into 40.
    StoreEditorLayers();
    EXPECT_EQ(page->Objects().Items(0)->X(), 40);

    Click({nkPopUp, 0});
    EXPECT_EQ(Explorer->PopUpProperties->PopUpEditor->PopUp(), popup);
    // The page editor keeps its page while the popup is shown: nothing freed it.
    EXPECT_EQ(Explorer->PageProperties->PageEditor->Page(), page);
    // Clears both property frames and both editors at once, the one shown and the hidden one.
    Explorer->EditorsShowNothing();
    EXPECT_EQ(Explorer->PageProperties->Page(), nullptr);
    EXPECT_EQ(Explorer->PageProperties->PageEditor->Page(), nullptr);
    EXPECT_EQ(Explorer->PopUpProperties->PopUp(), nullptr);
    EXPECT_EQ(Explorer->PopUpProperties->PopUpEditor->PopUp(), nullptr);
}

// Deleting the page the editor shows: the editor lets go first, and what it had moved was
// stored into the page while it still existed.
TEST_F(FrameSkinExplorerTest, DeletingTheShownPageLetsTheEditorGoFirst)
{
    // Two pages with empty file names, each holding one label. The tree later shows "File_Page1"
    // for the first, so an empty file name is given a default name.
    for (const char* name : {"First", "Second"}) {
        TSkinPage* page = Skin().SkinPagesList().Add();
        page->SetNAME(QLatin1String(name));
        page->SetFILENAME(QString());
        page->Objects().Add(TPageLABEL::StaticClass());
    }
    Explorer->SetSkin(&Skin());
    Click({nkPage, 1});
    TFrameSkinPageEditor& editor = *Explorer->PageProperties->PageEditor;
    editor.Canvas().SelectLayer(editor.Canvas().ObjectLayerOfItem(0));
    editor.Canvas().PositionControlsChanged(7, 8, 60, 14);
    // Answers the confirmation that deleting a page with objects raises.
    Dialogs->QueueResult(mrYes); // the page holds an object
    Explorer->ActionDelete->trigger();
    ASSERT_EQ(Skin().SkinPagesList().Count(), 1);
    // After the delete, the editor shows the remaining page, which is now item 0.
    EXPECT_EQ(editor.Page(), Skin().SkinPagesList().Items(0));
    EXPECT_EQ(CurrentText(), QStringLiteral("1 - File_Page1 ->\"First\""));
    // A later store reaches only the page that is shown.
    StoreEditorLayers();
    // The remaining page's label is still at X 0. The move to 7 belonged to the deleted page, and
    // the store after the delete does not reach any other page.
    EXPECT_EQ(Skin().SkinPagesList().Items(0)->Objects().Items(0)->X(), 0);
}

// Delete and Clear on a page or popup that holds objects ask in the program's question box;
// No keeps the item, its objects and its editor; an empty page goes without a question.
TEST_F(FrameSkinExplorerTest, DeleteAndClearAskInAQuestionBoxBeforeObjectsGo)
{
    // Real QMessageBoxes are used here, so the hook below can read the question and click its
    // buttons.
    TQtBoxes boxes;
    struct TCase {
        const char* Label;
        TExplorerNode Node;
        bool Delete;
        const char* Question; // null: nothing asked
    };
    const TCase cases[] = {
        {"delete a page with objects", {nkPage, 0}, true, "Delete Page \"Full\" and its 2 Objects ?"},
        {"clear a page with objects", {nkPage, 0}, false, "Clear the 2 Objects of Page \"Full\" ?"},
        {"delete an empty page", {nkPage, 1}, true, nullptr},
        {"clear an empty page", {nkPage, 1}, false, nullptr},
        {"delete a popup with objects", {nkPopUp, 0}, true, "Delete PopUp \"Menu\" and its 1 Object ?"},
        {"clear a popup with objects", {nkPopUp, 0}, false, "Clear the 1 Object of PopUp \"Menu\" ?"},
    };
    for (const TCase& c : cases) {
        // Cases with a question run twice, No then Yes. Cases without one run once, and NoButton
        // there only labels the pass.
        const std::vector<QMessageBox::StandardButton> answers =
            c.Question ? std::vector{QMessageBox::No, QMessageBox::Yes} : std::vector{QMessageBox::NoButton};
        for (const QMessageBox::StandardButton answer : answers) {
            SCOPED_TRACE(std::string(c.Label) + (answer == QMessageBox::Yes ? " / Yes" : answer == QMessageBox::No ? " / No" : ""));
            // Every pass rebuilds the skin from scratch: "Full" with two labels, "Empty" with
            // none, and the popup "Menu" with one label. Unbinding first keeps the tree from
            // pointing at reset items.
            Explorer->SetSkin(nullptr);
            Skin().Reset();
            TSkinPage* full = Skin().SkinPagesList().Add();
            full->SetNAME(QStringLiteral("Full"));
            full->Objects().Add(TPageLABEL::StaticClass());
            full->Objects().Add(TPageLABEL::StaticClass());
            Skin().SkinPagesList().Add()->SetNAME(QStringLiteral("Empty"));
            TSkinPopUp* popup = Skin().SkinPopUpsList().Add();
            popup->SetFILENAME(QStringLiteral("Menu"));
            popup->Objects().Add(TPageLABEL::StaticClass());
            Explorer->SetSkin(&Skin());
            // The change flag is cleared after binding, so only the action under test can set it
            // again.
            Skin().SetHasChange(false);
            Click(c.Node);
            // Taken before the action. It is read afterwards only on No or Clear, where the item
            // still exists, never after a Yes on Delete.
            auto* item = static_cast<TSkinCollectionItem*>(Explorer->Controller().NodeObject(c.Node));
            const int objects = item->Objects().Count();
            const int items = c.Node.Kind == nkPage ? Skin().SkinPagesList().Count() : Skin().SkinPopUpsList().Count();
            QString asked, caption;
            // If no question is expected, any box that appears is a failure and is rejected so the
            // action can finish.
            VelmoranTests::OnModal<QMessageBox>([&](QMessageBox& box) {
                asked = box.text();
                caption = box.windowTitle();
                if (!c.Question) {
                    ADD_FAILURE() << "asked: " << asked.toStdString();
                    box.reject();
                    return;
                }
                EXPECT_EQ(box.icon(), QMessageBox::Question);
                EXPECT_EQ(box.buttons().size(), 2);
                SaveGrab(box, QStringLiteral("explorer-question.png"));
                // Clicks the answer this pass is testing.
                BoxButton(box, answer)->click();
            });
            (c.Delete ? Explorer->ActionDelete : Explorer->ActionClear)->trigger();
            // Clears the hook so it cannot fire for a box in a later pass.
            SetModalHook({});
            const int itemsAfter = c.Node.Kind == nkPage ? Skin().SkinPagesList().Count() : Skin().SkinPopUpsList().Count();
            // Without a question the action simply happens. Deleting "Empty" leaves one page of
            // two, while clearing keeps the count, and either one marks the skin changed.
            if (!c.Question) {
                EXPECT_EQ(asked, QString());
                EXPECT_EQ(itemsAfter, c.Delete ? items - 1 : items);
                EXPECT_TRUE(Skin().HasChange());
                continue;
            }
            EXPECT_EQ(asked, QLatin1String(c.Question));
            EXPECT_EQ(caption, QStringLiteral("Confirm"));
            // No keeps the count, the objects, the selection and the editor's item, and leaves the
            // skin unchanged.
            if (answer == QMessageBox::No) {
                ASSERT_EQ(itemsAfter, items);
                EXPECT_EQ(item->Objects().Count(), objects);
                EXPECT_EQ(Explorer->Controller().Selected(), c.Node);
                // The editor still shows the item: it was not made to let go.
                if (c.Node.Kind == nkPage)
                    EXPECT_EQ(Explorer->PageProperties->PageEditor->Page(), item);
                else
                    EXPECT_EQ(Explorer->PopUpProperties->PopUpEditor->PopUp(), item);
                EXPECT_FALSE(Skin().HasChange());
            } else if (c.Delete) {
                EXPECT_EQ(itemsAfter, items - 1);
                EXPECT_TRUE(Skin().HasChange());
            } else {
                EXPECT_EQ(itemsAfter, items);
                EXPECT_EQ(item->Objects().Count(), 0);
                EXPECT_TRUE(Skin().HasChange());
            }
        }
    }
}

// Several files chosen, one of the wrong kind: the good ones are added and then one error box,
// captioned as the action and wide enough for that caption, names the refused file and why.
TEST_F(FrameSkinExplorerTest, ARefusedFileIsNamedInABoxWideEnoughForItsCaption)
{
    // One page file holding a label and one popup file of width 50, written in the test folder for
    // the import below.
    TSkinPage page;
    page.Objects().Add(TPageLABEL::StaticClass());
    const QString pageFile = Folder.File(QStringLiteral("page.Spf"));
    ASSERT_TRUE(page.SaveToFile(pageFile));
    TSkinPopUp popup;
    popup.SetWidth(50);
    const QString popupFile = Folder.File(QStringLiteral("popup.Suf"));
    ASSERT_TRUE(popup.SaveToFile(popupFile));

    TQtBoxes boxes;
    // The dialog returns the popup file first and the page file second. That is why the good popup
    // is already in the tree when the error box for the page file appears.
    boxes.Provider->Files = {popupFile, pageFile};
    QString text, caption;
    int boxWidth = 0;
    int popupsWhenShown = -1;
    VelmoranTests::OnModal<QMessageBox>([&](QMessageBox& box) {
        text = box.text();
        caption = box.windowTitle();
        boxWidth = box.width();
        // Child 1 of the root is the PopUps group. Its child count is read while the box is still
        // open.
        popupsWhenShown = Explorer->TreeView1->topLevelItem(0)->child(1)->childCount();
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        SaveGrab(box, QStringLiteral("explorer-refused-file.png"));
        BoxButton(box, QMessageBox::Ok)->click();
    });
    Explorer->ActionPopUpAddFromFile->trigger();
    SetModalHook({});
    EXPECT_EQ(text, QStringLiteral("Cannot open \"%1\": it is a page file, not a popup file.").arg(pageFile));
    EXPECT_EQ(caption, QStringLiteral("Add PopUp(s) to Skin From file(s)"));
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    // The box must fit the caption in the bold title-bar font plus 96 pixels.
    EXPECT_GE(boxWidth, QFontMetrics(titleFont).horizontalAdvance(caption) + 4 * 24);
    // The good popup was added before the box came up; the page file added nothing.
    EXPECT_EQ(popupsWhenShown, 1);
    ASSERT_EQ(Skin().SkinPopUpsList().Count(), 1);
    EXPECT_EQ(Skin().SkinPopUpsList().Items(0)->Width(), 50);
    // The imported popup keeps its width of 50 but is named Popup_1, the next default name, not
    // after its file.
    EXPECT_EQ(Skin().SkinPopUpsList().Items(0)->FILENAME(), QStringLiteral("Popup_1"));
}

// A paste that finds nothing of the page's kind held keeps the page in its editor; a moved
// popup keeps what its editor had moved in it and stays in the editor.
TEST_F(FrameSkinExplorerTest, ARefusedPasteKeepsThePageShownAndAMovedPopUpKeepsItsEdits)
{
    // One page and two popups, each popup with a label. The clipboard holds the second popup,
    // which is not of the page's kind.
    TSkinPage* page = Skin().SkinPagesList().Add();
    for (int i = 0; i < 2; ++i)
        Skin().SkinPopUpsList().Add()->Objects().Add(TPageLABEL::StaticClass());
    TSkinPopUp* first = Skin().SkinPopUpsList().Items(0);
    Explorer->SetSkin(&Skin());
    GetProgramSettings()->Clipboard->CopyPopUp(Skin().SkinPopUpsList().Items(1));

    Click({nkPage, 0});
    // Paste is enabled on the page, but with only a popup held it changes nothing and the page
    // stays in its editor.
    ASSERT_TRUE(Explorer->ActionPaste->isEnabled());
    Explorer->ActionPaste->trigger();
    EXPECT_EQ(Explorer->PageProperties->PageEditor->Page(), page);
    EXPECT_EQ(Explorer->PageProperties->Page(), page);
    EXPECT_FALSE(Skin().HasChange());

    Click({nkPopUp, 0});
    TPopUpEditorController& canvas = Explorer->PopUpProperties->PopUpEditor->Canvas();
    canvas.SelectLayer(canvas.ObjectLayerOfItem(0));
    // The first popup's label is moved to 9,11 in the canvas. Moving the popup down to index 1
    // stores that position into it, and the editor keeps the popup.
    canvas.PositionControlsChanged(9, 11, 60, 14);
    Explorer->ActionMoveDown->trigger();
    EXPECT_EQ(Skin().SkinPopUpsList().Items(1), first);
    EXPECT_EQ(first->Objects().Items(0)->X(), 9);
    EXPECT_EQ(first->Objects().Items(0)->Y(), 11);
    EXPECT_EQ(Explorer->PopUpProperties->PopUpEditor->PopUp(), first);
}

// ---------------------------------------------------------------------------------------------
// The main road, through the main window

/** What a reopened project must give back: the skin's title, every page with its names, type
 *  and objects (class and place), every popup with its name, geometry, rules and objects. */
QStringList Describe(const TSkinComponent& skin)
{
    // One line per item, so a mismatch shows which item differs. A page prints as, for example,
    // "page Home HomePage 0 [TPageLABEL@0,0]".
    QStringList lines{skin.TITLE()};
    auto objects = [](const TSkinCollectionItem& item) {
        QStringList parts;
        for (int i = 0; i < item.Objects().Count(); ++i) {
            const TPageObject* obj = item.Objects().Items(i);
            parts << QStringLiteral("%1@%2,%3").arg(obj->ClassName()).arg(obj->X()).arg(obj->Y());
        }
        return parts.join(QLatin1Char(' '));
    };
    for (int i = 0; i < skin.SkinPagesList().Count(); ++i) {
        const TSkinPage& page = *skin.SkinPagesList().Items(i);
        lines << QStringLiteral("page %1 %2 %3 [%4]").arg(page.NAME(), page.FILENAME()).arg(page.SCREENTYPE()).arg(objects(page));
    }
    for (int i = 0; i < skin.SkinPopUpsList().Count(); ++i) {
        const TSkinPopUp& popup = *skin.SkinPopUpsList().Items(i);
        // The four close rules print as digits in the order any command, focus lost, other popups,
        // indicator. In the main-road test, "1010" reflects focus lost being unticked.
        lines << QStringLiteral("popup %1 %2,%3 %4x%5 rules %6%7%8%9 [%10]")
                     .arg(popup.FILENAME())
                     .arg(popup.Left())
                     .arg(popup.Top())
                     .arg(popup.Width())
                     .arg(popup.Height())
                     .arg(popup.CLOSE_ANYCOMMAND())
                     .arg(popup.CLOSE_FOCUSLOST())
                     .arg(popup.CLOSE_OTHERPOPUPS())
                     .arg(popup.CLOSE_INDICATOR())
                     .arg(objects(popup));
    }
    return lines;
}

class ExplorerMainRoadTest : public ::testing::Test {
protected:
    // Besides the page object classes, the main window needs the inspector tables, registered once
    // for the suite.
    static void SetUpTestSuite()
    {
        RegisterPageObjectClasses();
        RegisterInspectorTables();
    }
    // Drives the whole main window instead of a lone explorer. The window creates its own
    // explorer, reached through Explorer().
    void SetUp() override
    {
        CreateIDEGlobals();
        RegisterIDEForms();
        Module = std::make_unique<TSkinModule>();
        Window = std::make_unique<TVLMMainWindow>(QStringList{QStringLiteral("velmoran")});
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
    void TearDown() override
    {
        // The window goes first, so nothing it owns outlives the settings and module cleared after
        // it.
        Window.reset();
        SetProgramSettings(nullptr);
        Module.reset();
        FreeIDEGlobals();
    }

    TFrameSkinExplorer& Explorer() { return *Window->Explorer(); }
    TSkinComponent& Skin() { return *GetProgramSettings()->Skin; }
    // Scrolls first because the item may lie outside the tree's visible part. It then clicks the
    // item and requires the controller to report that node as selected.
    void Select(const TExplorerNode& node)
    {
        QTreeWidgetItem* item = Explorer().ItemOf(node);
        ASSERT_NE(item, nullptr);
        Explorer().TreeView1->scrollToItem(item);
        QTest::mouseClick(Explorer().TreeView1->viewport(), Qt::LeftButton, {},
                          Explorer().TreeView1->visualItemRect(item).center());
        ASSERT_EQ(Explorer().Controller().Selected(), node);
    }
    /** Replaces the text of a line edit as the user types it over the selected old text (an
     *  emptied file-name field would take its default name at once). */
    static void Retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void Grab(const char* name)
    {
        // Lets pending layout and painting finish, so the grab shows the window's current state.
        QApplication::processEvents();
        SaveGrab(*Window, QStringLiteral("mainroad-%1.png").arg(QLatin1String(name)));
    }
    QString SelectedText() const { return Window->Explorer()->TreeView1->currentItem()->text(0); }

    TProgramFolderScope Folder;
    TScriptedDialogsGuard Dialogs;
    std::unique_ptr<TSkinModule> Module;
    std::unique_ptr<TVLMMainWindow> Window;
};

// The whole path a user takes: new skin, edits through the property frames and editors, moves,
// copy and paste, then save and reopen, compared line by line through Describe.
TEST_F(ExplorerMainRoadTest, NewSkinPagesAndAPopUpRenamedMovedCopiedSavedAndReopened)
{
    TFrameSkinExplorer& e = Explorer();
    Window->ActionNew->trigger();
    // At its first size the property frame scrolls inside the window.
    Grab("first-size");
    // Grabbed once at the window's first size and again at 1000 by 700.
    Window->resize(1000, 700);
    Grab("skin");

    // Two pages and a popup.
    e.ActionPageAdd->trigger();
    e.ActionPageAdd->trigger();
    e.ActionPopUpAdd->trigger();
    EXPECT_EQ(e.TreeView1->topLevelItem(0)->child(0)->text(0), QStringLiteral("Pages (2)"));

    // The first page is renamed and gets a label through its editor's object list.
    Select({nkPage, 0});
    e.PageProperties->PageControl1->setCurrentIndex(TFrameSkinPageProperties::PropertiesTab);
    Retype(e.PageProperties->EditName, QStringLiteral("Home"));
    // Typed "Home Page" reaches the tree as "HomePage", the same dropped space as the skin title
    // test.
    Retype(e.PageProperties->EditFileName, QStringLiteral("Home Page"));
    EXPECT_EQ(SelectedText(), QStringLiteral("1 - HomePage ->\"Home\""));
    Grab("page-properties");
    e.PageProperties->PageControl1->setCurrentIndex(TFrameSkinPageProperties::EditorTab);
    e.PageProperties->PageEditor->ObjectsList->List.AddObjectClick(TPageLABEL::StaticClass());
    ASSERT_EQ(Skin().SkinPagesList().Items(0)->Objects().Count(), 1);
    Grab("page-editor");

    // The popup is renamed and one of its rules unticked.
    Select({nkPopUp, 0});
    e.PopUpProperties->PageControl1->setCurrentIndex(TFrameSkinPopUpProperties::PropertiesTab);
    Retype(e.PopUpProperties->EditFileName, QStringLiteral("Menu"));
    e.PopUpProperties->CheckCLOSE_FOCUSLOST->click();
    EXPECT_EQ(SelectedText(), QStringLiteral("1 - Menu"));
    Grab("popup-properties");
    e.PopUpProperties->PageControl1->setCurrentIndex(TFrameSkinPopUpProperties::EditorTab);
    Grab("popup-editor");

    // The second page moves above the first; the first is copied and pasted as a third.
    Select({nkPage, 1});
    e.ActionMoveUp->trigger();
    EXPECT_EQ(SelectedText(), QStringLiteral("1 - File_Page2 ->\"Page2\""));
    Select({nkPage, 1});
    e.ActionCopy->trigger();
    Select(TSkinExplorerController::PagesNode());
    ASSERT_TRUE(e.ActionPaste->isEnabled());
    e.ActionPaste->trigger();
    Grab("no-editor");
    const QStringList expected{
        QStringLiteral("NoNameSkin"),
        QStringLiteral("page Page2 File_Page2 0 []"),
        QStringLiteral("page Home HomePage 0 [TPageLABEL@0,0]"),
        QStringLiteral("page Page3 File_Page3 0 [TPageLABEL@0,0]"),
        QStringLiteral("popup Menu 0,0 80x80 rules 1010 []"),
    };
    EXPECT_EQ(Describe(Skin()), expected);
    EXPECT_TRUE(Skin().HasChange());

    // Saved, then opened again: the same skin, the root selected.
    const QString fileName = Folder.File(QStringLiteral("MainRoad.Qvx"));
    // The same queued file name answers Save As and then Open. The reopened skin must match
    // expected exactly, with the root selected and no pending change.
    Dialogs->QueueFileName(fileName);
    Window->ActionProjectSaveAs->trigger();
    EXPECT_FALSE(Skin().HasChange());
    Dialogs->QueueFileName(fileName);
    Window->ActionProjectOpen->trigger();
    EXPECT_EQ(Describe(Skin()), expected);
    EXPECT_EQ(e.Controller().Selected(), TSkinExplorerController::RootNode());
    EXPECT_EQ(e.TreeView1->topLevelItem(0)->child(0)->childCount(), 3);
    EXPECT_EQ(e.TreeView1->topLevelItem(0)->child(0)->child(2)->text(0), QStringLiteral("3 - File_Page3 ->\"Page3\""));
    EXPECT_FALSE(Skin().HasChange());
    // After reopening, the main window's title ends with the file it opened.
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Velmoran Ver 2.350  : ") + fileName);
}

} // namespace

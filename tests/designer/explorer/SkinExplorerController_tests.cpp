// The skin explorer's logic without widgets: the tree and its texts, the enabled actions by
// node kind, position and clipboard content, the selection after every action, the order in
// which the editors let go before anything is freed and store their layers before a copy,
// move or save, the pages and popups added from their files, and the single text sources.

#include "designer/explorer/SkinExplorerController.h"

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/TestSkinBuilder.h"
#include "document/UnitClipboard.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace DesignerTest;

namespace {

/** The five action states the node decides, as letters: Delete, Save, Copy, Paste, move Up,
 *  move dowN, Help; a dot for a disabled one. */
QString Letters(const TExplorerActionStates& s)
{
    // The letters follow the struct's fields in a fixed order, so one EXPECT_EQ compares every
    // node-dependent state at once; a middle page with nothing held, for example, reads "D.C.UNH",
    // where the dot in the fourth place is the disabled Paste.
    QString text;
    text += s.Delete ? u'D' : u'.';
    text += s.FileSave ? u'S' : u'.';
    text += s.Copy ? u'C' : u'.';
    text += s.Paste ? u'P' : u'.';
    text += s.MoveUp ? u'U' : u'.';
    text += s.MoveDown ? u'N' : u'.';
    text += s.ObjectHelp ? u'H' : u'.';
    return text;
}

// Each test gets a fresh controller, fresh settings with their own skin and clipboard, scripted
// dialogs and a temporary program folder; Seen is the single log that the editor hooks and the
// explorer's callbacks append to, in the order the controller calls them.
class SkinExplorerTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any SetUp, so every test can build labels and read
    // item files.
    static void SetUpTestSuite() { RegisterPageObjectClasses(); }

    // Globals come first and the settings second, because the explorer, the skin and the clipboard
    // all live in what these two install; the hooks are wired before SetSkin so nothing the
    // explorer does on the first selection goes unrecorded.
    void SetUp() override
    {
        CreateIDEGlobals();
        auto settings = TCommonProgramSettings::Create<THelpRecordingSettings>();
        // The raw pointer is taken before ownership moves into the program settings; it stays
        // valid until TearDown installs nullptr.
        Settings = settings.get();
        SetProgramSettings(std::move(settings));
        // The editors record what they store and when they let go, with what the skin holds
        // at that moment, so a test sees that nothing is freed before they let go.
        PageEditorStoreHook = [this](int) { Seen.append(QStringLiteral("store page")); };
        // The int argument is ignored; only the fact and the order of the store reach the log.
        PopUpEditorStoreHook = [this](int) { Seen.append(QStringLiteral("store popup")); };
        // The count is read when the editor lets go, so a delete of one of three pages must log
        // "page editor off (3)", which proves the page was still in the list at that moment.
        Explorer.OnPageEditorShowNothing = [this] {
            Seen.append(QStringLiteral("page editor off (%1)").arg(Skin().SkinPagesList().Count()));
        };
        Explorer.OnPopUpEditorShowNothing = [this] {
            Seen.append(QStringLiteral("popup editor off (%1)").arg(Skin().SkinPopUpsList().Count()));
        };
        // The controller must hand over exactly the fixture's skin; any other pointer fails the
        // test, but the step is still logged.
        Explorer.OnShowSkin = [this](TSkinComponent* skin) {
            EXPECT_EQ(skin, &Skin());
            Seen.append(QStringLiteral("show skin"));
        };
        Explorer.OnShowPage = [this](TSkinPage* page) { Seen.append(QStringLiteral("show ") + page->NAME()); };
        Explorer.OnShowPopUp = [this](TSkinPopUp* popup) { Seen.append(QStringLiteral("show ") + popup->FILENAME()); };
        Explorer.OnShowNoEditor = [this] { Seen.append(QStringLiteral("no editor")); };
        Explorer.OnTreeRebuilt = [this] { Seen.append(QStringLiteral("rebuilt")); };
        Explorer.OnShowEditorTab = [this](TExplorerPage page) { Seen.append(QStringLiteral("editor tab %1").arg(page)); };
        // SetSkin selects the root and reports "show skin"; the clear on the next line drops that,
        // so each test's log starts empty.
        Explorer.SetSkin(&Skin());
        Seen.clear();
    }
    // The hooks capture this and are dropped first; the skin is detached before the settings that
    // own it go, and the globals are freed last, the reverse of SetUp.
    void TearDown() override
    {
        PageEditorStoreHook = nullptr;
        PopUpEditorStoreHook = nullptr;
        Explorer.SetSkin(nullptr);
        SetProgramSettings(nullptr);
        FreeIDEGlobals();
    }

    // Both references point into the settings, so they are valid only between SetUp and TearDown.
    TSkinComponent& Skin() { return *Settings->Skin; }
    TVelmoranClipboard& Clipboard() { return *Settings->Clipboard; }
    /** The recorded steps since the last call, joined by " | ". */
    QString Events()
    {
        // Clearing after the join means each call returns only the steps since the previous call;
        // an empty log gives an empty QString, which the tests compare with QString().
        const QString text = Seen.join(QStringLiteral(" | "));
        Seen.clear();
        return text;
    }
    /** The whole tree as text, one node a line, indented by level. */
    QString TreeText() const
    {
        // The lines are the root, each list indented by two spaces and each item by four, so a new
        // skin gives "NoNameSkin\n  Pages (0)\n  PopUps (0)".
        QStringList lines{Explorer.NodeText(TSkinExplorerController::RootNode())};
        // Pages always come before popups, as in the tree, so the text's line positions are stable
        // and tests can cut out the page lines by position.
        for (const TExplorerNode& list : {TSkinExplorerController::PagesNode(), TSkinExplorerController::PopUpsNode()}) {
            lines.append(QStringLiteral("  ") + Explorer.NodeText(list));
            for (int i = 0; i < Explorer.ChildCount(list); ++i)
                lines.append(QStringLiteral("    ") + Explorer.NodeText(TSkinExplorerController::Child(list, i)));
        }
        return lines.join(QLatin1Char('\n'));
    }
    /** The tree and what each page and popup holds that the user typed: a page's type, a
     *  popup's place, size and closing rules, and how many objects each holds. */
    QString ItemsText() const
    {
        // The tree alone misses what Clear resets without renaming, so the item fields are
        // appended to let a No answer be checked as changing nothing at all.
        QString text = TreeText();
        // Settings->Skin is used directly because Skin() is not const and this helper is.
        for (int i = 0; i < Settings->Skin->SkinPagesList().Count(); ++i) {
            const TSkinPage& p = *Settings->Skin->SkinPagesList().Items(i);
            // One "|type #objects" block for each page, in list order.
            text += QStringLiteral("|%1 #%2").arg(p.SCREENTYPE()).arg(p.Objects().Count());
        }
        for (int i = 0; i < Settings->Skin->SkinPopUpsList().Count(); ++i) {
            const TSkinPopUp& p = *Settings->Skin->SkinPopUpsList().Items(i);
            // One block for each popup: its place, its size, its four closing flags written
            // without separators, and its object count.
            text += QStringLiteral("|%1,%2 %3x%4 %5%6%7%8 #%9")
                        .arg(p.Left()).arg(p.Top()).arg(p.Width()).arg(p.Height())
                        .arg(p.CLOSE_ANYCOMMAND()).arg(p.CLOSE_FOCUSLOST()).arg(p.CLOSE_OTHERPOPUPS())
                        .arg(p.CLOSE_INDICATOR()).arg(p.Objects().Count());
        }
        return text;
    }
    // The names in list order, which is what the delete and move tests compare.
    QStringList PageNames() const
    {
        QStringList names;
        for (int i = 0; i < Settings->Skin->SkinPagesList().Count(); ++i)
            names.append(Settings->Skin->SkinPagesList().Items(i)->NAME());
        return names;
    }
    // A node is a kind and a zero-based index into its list, so SelectPage(1) selects the second
    // page.
    void SelectPage(int index) { Explorer.SelectNode({nkPage, index}); }
    void SelectPopUp(int index) { Explorer.SelectNode({nkPopUp, index}); }
    /** Pages named A, B, C ... with one label each, and the tree rebuilt. */
    void MakePages(int count)
    {
        // MakePages appends to the pages already there; tests that build the skin several times
        // call Skin().Reset() before each build.
        for (int i = 0; i < count; ++i) {
            // The names count up from 'A', so three pages are A, B and C, and their files FA, FB
            // and FC; a page's tree line then reads, for example, "1 - FA ->\"A\"".
            TSkinPage* page = AddPage(Skin(), QString(QChar(u'A' + i)));
            page->SetFILENAME(QStringLiteral("F") + page->NAME());
            AddLabel(*page, i, i, 10, 10, page->NAME());
        }
        // SetSkin runs again so the tree holds the new items; HasChange is reset so a later check
        // sees only what the action under test changed, and the log is cleared of the selection
        // this caused.
        Explorer.SetSkin(&Skin());
        Skin().SetHasChange(false);
        Seen.clear();
    }
    void MakePopUps(int count)
    {
        // Popup files are named P1, P2 and so on by position; the added popups hold no objects, so
        // deleting or clearing them asks nothing.
        for (int i = 0; i < count; ++i)
            AddPopUp(Skin(), 10 * i, 0, 1, 1, 1)->SetFILENAME(QStringLiteral("P") + QString::number(i + 1));
        Explorer.SetSkin(&Skin());
        Skin().SetHasChange(false);
        Seen.clear();
    }
    /** The skin made anew by make, as saved, with node selected; it starts as File, New makes
     *  one, in the settings' skins folder. */
    void RemakeSkin(const std::function<void(TSkinComponent&)>& make, const TExplorerNode& node)
    {
        // Reset and then the settings' skins folder give the skin as File, New would, so a case's
        // make adds only what it wants the Clear question to name.
        Skin().Reset();
        Skin().SetSkinDirectory(Settings->DirForZ208Skins);
        make(Skin());
        Explorer.SetSkin(&Skin());
        Skin().SetHasChange(false);
        // The node is selected only after HasChange is reset; selecting is not expected to mark
        // the skin as changed.
        Explorer.SelectNode(node);
    }
    /** The answers a case of a question is run with: No, then Yes; once without one. */
    static std::vector<int> AnswersTo(const char* question)
    {
        // A case that asks is run twice, first No and then Yes; one that asks nothing is run once,
        // with mrNone standing for no answer, and no answer is queued for it.
        return question ? std::vector<int>{mrNo, mrYes} : std::vector<int>{mrNone};
    }
    static std::string Answered(const char* label, int answer)
    {
        // Gives the SCOPED_TRACE label, so a failure shows both the case and the answer that was
        // given.
        return std::string(label) + (answer == mrYes ? " / Yes" : answer == mrNo ? " / No" : "");
    }
    /** A page or popup file written from an item of its own. */
    QString WriteItemFile(const QString& name, TSkinCollectionItem& item)
    {
        // The file goes into the test's own folder; a failed save shows as a failure but still
        // returns the name, so the test goes on to report what reading it does.
        const QString fileName = Folder.File(name);
        EXPECT_TRUE(item.SaveToFile(fileName));
        return fileName;
    }

    // Folder is declared first and so is destroyed last; the item files the tests write stay
    // readable while the explorer and the dialogs still exist.
    TProgramFolderScope Folder;
    TScriptedDialogsGuard Dialogs;
    THelpRecordingSettings* Settings = nullptr;
    TSkinExplorerController Explorer;
    QStringList Seen;
};

// ---------------------------------------------------------------------------------------------
// The tree

TEST_F(SkinExplorerTest, ANewSkinShowsItsRootSelectedWithTwoEmptyLists)
{
    // A second controller on the same skin shows what a newly attached explorer selects and
    // reports; TreeText still reads the fixture's explorer, which holds the same skin.
    TSkinExplorerController explorer;
    QStringList shown;
    explorer.OnShowSkin = [&](TSkinComponent*) { shown.append(QStringLiteral("skin")); };
    explorer.SetSkin(&Skin());
    EXPECT_EQ(TreeText(), QStringLiteral("NoNameSkin\n  Pages (0)\n  PopUps (0)"));
    EXPECT_EQ(explorer.Selected(), TSkinExplorerController::RootNode());
    EXPECT_EQ(explorer.ShownPage(), epSkin);
    // Only one "show" reaches the fresh controller, and SetSkin alone marks nothing as changed.
    EXPECT_EQ(shown, QStringList{QStringLiteral("skin")});
    // The icons of the data module's ImageList1 by kind.
    EXPECT_EQ(explorer.NodeImageIndex(TSkinExplorerController::RootNode()), 1);
    EXPECT_EQ(explorer.NodeImageIndex(TSkinExplorerController::PagesNode()), 23);
    EXPECT_EQ(explorer.NodeImageIndex(TSkinExplorerController::PopUpsNode()), 23);
    EXPECT_FALSE(Skin().HasChange());
}

TEST_F(SkinExplorerTest, AddingTwoPagesAndAPopUpNamesThemByTheirCountAndSelectsTheNewOne)
{
    // Each add names the page by the new count of pages and rebuilds before it shows, so the log
    // is "rebuilt" followed by the new page, twice.
    Explorer.ActionPageAddExecute();
    Explorer.ActionPageAddExecute();
    EXPECT_EQ(Events(), QStringLiteral("rebuilt | show Page1 | rebuilt | show Page2"));
    EXPECT_EQ(Explorer.Selected(), (TExplorerNode{nkPage, 1}));
    Explorer.ActionPopUpAddExecute();
    // A popup is named from the count of popups, with an underscore, and gets no page-style "->"
    // part in its tree line.
    EXPECT_EQ(Events(), QStringLiteral("rebuilt | show Popup_1"));
    EXPECT_EQ(TreeText(), QStringLiteral("NoNameSkin\n"
                                         "  Pages (2)\n"
                                         "    1 - File_Page1 ->\"Page1\"\n"
                                         "    2 - File_Page2 ->\"Page2\"\n"
                                         "  PopUps (1)\n"
                                         "    1 - Popup_1"));
    // Items have icons of their own, distinct from those of the list nodes checked above.
    EXPECT_EQ(Explorer.NodeImageIndex({nkPage, 0}), 5);
    EXPECT_EQ(Explorer.NodeImageIndex({nkPopUp, 0}), 29);
    EXPECT_TRUE(Skin().HasChange());
}

TEST_F(SkinExplorerTest, NodeKindsAndObjectsAndNodesWhoseObjectIsGone)
{
    MakePages(2);
    MakePopUps(1);
    // A null node pointer is a valid input and gives nkNone rather than failing.
    EXPECT_EQ(Explorer.GetNodeKind(nullptr), nkNone);
    EXPECT_EQ(Explorer.GetNodeKind(&Explorer.Selected()), nkSkin);
    const TExplorerNode page{nkPage, 1};
    EXPECT_EQ(Explorer.GetNodeKind(&page), nkPage);
    EXPECT_EQ(Explorer.NodeObject(page), Skin().SkinPagesList().Items(1));
    EXPECT_EQ(Explorer.NodeObject(TSkinExplorerController::PopUpsNode()), &Skin().SkinPopUpsList());
    // A node the tree does not hold, and one whose page went without a rebuild, carry nothing:
    // selecting them does nothing.
    const TExplorerNode beyond{nkPage, 2};
    EXPECT_EQ(Explorer.GetNodeKind(&beyond), nkNone);
    // The page is removed behind the explorer's back, with no rebuild, so the node {nkPage, 1} the
    // tree used to hold now points past the list's end.
    Skin().SkinPagesList().Delete(1);
    EXPECT_EQ(Explorer.GetNodeKind(&page), nkNone);
    // The change handler checks the node against the skin before it acts, so a stale node shows no
    // editor and leaves the selection empty.
    Explorer.TreeView1Change(page);
    EXPECT_EQ(Events(), QString());
    EXPECT_EQ(Explorer.SelectedPage(), nullptr);
    EXPECT_EQ(Explorer.NodeText(page), QString());
}

TEST_F(SkinExplorerTest, SelectingEachKindShowsItsPropertyPage)
{
    MakePages(1);
    MakePopUps(1);
    // The list nodes have no property page of their own, so selecting one reports "no editor"
    // instead of showing one.
    Explorer.SelectNode(TSkinExplorerController::PagesNode());
    EXPECT_EQ(Explorer.ShownPage(), epNoEditor);
    SelectPage(0);
    EXPECT_EQ(Explorer.ShownPage(), epPage);
    EXPECT_EQ(Explorer.SelectedPage(), Skin().SkinPagesList().Items(0));
    SelectPopUp(0);
    EXPECT_EQ(Explorer.ShownPage(), epPopUp);
    EXPECT_EQ(Explorer.SelectedPopUp(), Skin().SkinPopUpsList().Items(0));
    Explorer.SelectNode(TSkinExplorerController::PopUpsNode());
    Explorer.SelectNode(TSkinExplorerController::RootNode());
    // Every selection produces exactly one step, and the root is shown through OnShowSkin rather
    // than through an editor.
    EXPECT_EQ(Events(), QStringLiteral("no editor | show A | show P1 | no editor | show skin"));
}

TEST_F(SkinExplorerTest, RenamingRewritesTheSelectedNodesText)
{
    MakePages(1);
    QStringList changed;
    // The callback is handed the node and reads its text right away, which proves the text had
    // already been rebuilt when it was called.
    Explorer.OnNodeTextChanged = [&](const TExplorerNode& node) { changed.append(Explorer.NodeText(node)); };
    SelectPage(0);
    Skin().SkinPagesList().Items(0)->SetNAME(QStringLiteral("Main"));
    // A page's text is rebuilt from its position, its file name and its new name, giving "1 - FA
    // ->\"Main\"".
    Explorer.UpdateSelectedNodeText();
    Explorer.SelectNode(TSkinExplorerController::RootNode());
    Skin().SetTITLE(QStringLiteral("My Skin"));
    // The root's text follows the title: "My Skin" is expected to read "MySkin".
    Explorer.UpdateSelectedNodeText();
    EXPECT_EQ(changed, (QStringList{QStringLiteral("1 - FA ->\"Main\""), QStringLiteral("MySkin")}));
    // Nothing for no selection (a rebuilt tree).
    Explorer.RebuildTree();
    Explorer.UpdateSelectedNodeText();
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(SkinExplorerTest, DoubleClickTurnsTheShownFrameToItsEditor)
{
    // With the root selected, a double click turns the frame to tab 0; selecting the Pages node
    // reports "no editor", and a double click there then asks for no tab at all.
    Explorer.TreeView1DblClick();
    Explorer.SelectNode(TSkinExplorerController::PagesNode());
    Explorer.TreeView1DblClick();
    EXPECT_EQ(Events(), QStringLiteral("editor tab 0 | no editor"));
    MakePages(1);
    SelectPage(0);
    // A page's double click asks for tab 1.
    Explorer.TreeView1DblClick();
    EXPECT_EQ(Events(), QStringLiteral("show A | editor tab 1"));
}

// ---------------------------------------------------------------------------------------------
// Enabled actions

// Three pages give a first, a middle and a last position, one popup the only one; the
// clipboard holds nothing, a page, a popup or both. Paste follows the clipboard: a held page
// counts below the root, a held popup everywhere (also where it cannot be pasted).
TEST_F(SkinExplorerTest, EnabledActionsByNodeKindPositionAndClipboard)
{
    // Three pages give a first, a middle and a last position; the single popup is both first and
    // last, which is why neither move is ever enabled for it.
    MakePages(3);
    MakePopUps(1);
    // These items live for the whole test and are put on the clipboard in the combinations the
    // loop below goes through.
    TSkinPage heldPage;
    TSkinPopUp heldPopUp;
    struct TRow {
        TExplorerNode Node;
        // The Paste column gives one digit for each clipboard state in held order: nothing, a
        // page, a popup, both; the root's "0011" means Paste is on there only while a popup is
        // held.
        const char* Letters; // with Paste as "P"
        const char* Paste;   // for a clipboard holding nothing, a page, a popup, both
    };
    const TRow rows[] = {
        {TSkinExplorerController::RootNode(), ".S.P..H", "0011"},
        {TSkinExplorerController::PagesNode(), "...P..H", "0111"},
        {{nkPage, 0}, "D.CP.NH", "0111"},
        {{nkPage, 1}, "D.CPUNH", "0111"},
        {{nkPage, 2}, "D.CPU.H", "0111"},
        {TSkinExplorerController::PopUpsNode(), "...P..H", "0111"},
        {{nkPopUp, 0}, "D.CP..H", "0111"},
    };
    // held is a two-bit mask, bit 1 for a page and bit 2 for a popup, so 0 to 3 covers nothing, a
    // page, a popup and both.
    for (int held = 0; held < 4; ++held) {
        // Both lists are emptied every round, so only this round's bits decide what is held.
        Clipboard().Pages().Clear();
        Clipboard().PopUps().Clear();
        if (held & 1)
            Clipboard().CopyPage(&heldPage);
        if (held & 2)
            Clipboard().CopyPopUp(&heldPopUp);
        for (const TRow& row : rows) {
            Explorer.SelectNode(row.Node);
            QString expected = QString::fromLatin1(row.Letters);
            // Index 3 is Paste's place in Letters; a '0' there turns the expected "P" into a dot,
            // so the page-only round on the root expects ".S....H".
            if (row.Paste[held] == '0')
                expected[3] = u'.';
            EXPECT_EQ(Letters(Explorer.ActionStates()), expected)
                << "node " << row.Node.Kind << "," << row.Node.Index << " clipboard " << held;
            // Adding, adding from files and clearing never depend on the node.
            const TExplorerActionStates& s = Explorer.ActionStates();
            // These five do not depend on the node; checking them inside the loop shows that for
            // every row and every clipboard state.
            EXPECT_TRUE(s.PageAdd && s.PopUpAdd && s.PageAddFromFile && s.PopUpAddFromFile && s.Clear);
        }
    }
}

TEST_F(SkinExplorerTest, WithoutANodeHelpAndPasteKeepTheirStates)
{
    MakePages(2);
    TSkinPage held;
    Clipboard().CopyPage(&held);
    // After MakePages the root is still selected, and a held page gives no Paste on the root.
    EXPECT_EQ(Letters(Explorer.ActionStates()), QStringLiteral(".S....H"));
    SelectPage(1);
    EXPECT_EQ(Letters(Explorer.ActionStates()), QStringLiteral("D.CPU.H"));
    // A rebuild clears the selection: the node actions go off, while Paste and Help keep the last
    // values they had, so Paste stays on from the page.
    Explorer.RebuildTree();
    EXPECT_EQ(Letters(Explorer.ActionStates()), QStringLiteral("...P..H"));
    // A fresh explorer starts with Help and Paste off.
    TSkinExplorerController fresh;
    EXPECT_EQ(Letters(fresh.ActionStates()), QStringLiteral("......."));
}

TEST_F(SkinExplorerTest, CopyMakesPasteAvailableAtOnce)
{
    MakePages(1);
    SelectPage(0);
    EXPECT_FALSE(Explorer.ActionStates().Paste);
    // Copy stores the page editor's layers before it copies, as the log shows, and recomputes the
    // states at once, with no reselection needed to enable Paste.
    Explorer.ActionCopyExecute();
    EXPECT_TRUE(Explorer.ActionStates().Paste);
    EXPECT_EQ(Events(), QStringLiteral("show A | store page"));
}

// ---------------------------------------------------------------------------------------------
// Delete

TEST_F(SkinExplorerTest, DeleteSelectsTheItemBeforeTheDeletedOneOrTheList)
{
    // Each case gives the page count, the index deleted, the names left, the node selected
    // afterwards and the last step logged.
    struct TCase {
        int Pages, Deleted;
        QStringList Left;
        TExplorerNode Selected;
        const char* Shown;
    };
    // Deleting selects the item before the deleted one, or the new first one when the first is
    // deleted; the third case removes C of A, B, C and selects B at index 1; deleting the only
    // page selects the Pages node.
    const TCase cases[] = {
        {3, 0, {QStringLiteral("B"), QStringLiteral("C")}, {nkPage, 0}, "show B"},
        {3, 1, {QStringLiteral("A"), QStringLiteral("C")}, {nkPage, 0}, "show A"},
        {3, 2, {QStringLiteral("A"), QStringLiteral("B")}, {nkPage, 1}, "show B"},
        {1, 0, {}, TSkinExplorerController::PagesNode(), "no editor"},
    };
    for (const TCase& c : cases) {
        // MakePages appends, so the skin is reset first to start every case from exactly c.Pages
        // pages.
        Skin().Reset();
        MakePages(c.Pages);
        SelectPage(c.Deleted);
        Seen.clear();
        // Every page made here holds a label, so Delete asks first and Yes is queued.
        Dialogs->QueueResult(mrYes);
        Explorer.ActionDeleteExecute();
        EXPECT_EQ(PageNames(), c.Left) << c.Deleted;
        EXPECT_EQ(Explorer.Selected(), c.Selected) << c.Deleted;
        // The editor let go while the page still was there.
        EXPECT_EQ(Events(), QStringLiteral("page editor off (%1) | rebuilt | %2").arg(c.Pages).arg(QLatin1String(c.Shown)));
        EXPECT_TRUE(Skin().HasChange());
    }
}

TEST_F(SkinExplorerTest, DeletePopUpDetachesOnlyThePopUpEditorAndOnlyItemsAreDeleted)
{
    MakePopUps(2);
    SelectPopUp(1);
    Seen.clear();
    // Popups from MakePopUps hold no objects, so the delete asks nothing and no answer is queued.
    Explorer.ActionDeleteExecute();
    EXPECT_EQ(Events(), QStringLiteral("popup editor off (2) | rebuilt | show P1"));
    // Nodes of another kind are left alone.
    for (const TExplorerNode& node : {TSkinExplorerController::RootNode(), TSkinExplorerController::PopUpsNode()}) {
        Explorer.SelectNode(node);
        Seen.clear();
        Explorer.ActionDeleteExecute();
        EXPECT_EQ(Events(), QString());
    }
    // One of the two popups went, with the first delete in this test.
    EXPECT_EQ(Skin().SkinPopUpsList().Count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Move

TEST_F(SkinExplorerTest, MovesKeepTheMovedPageSelectedAndStopAtTheEnds)
{
    MakePages(3);
    SelectPage(1);
    Seen.clear();
    // B moves from index 1 to 0 and stays selected at its new index, after the page editor has
    // stored its layers.
    Explorer.ActionMoveUpExecute();
    EXPECT_EQ(PageNames(), (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(Explorer.Selected(), (TExplorerNode{nkPage, 0}));
    EXPECT_EQ(Events(), QStringLiteral("store page | rebuilt | show B"));
    EXPECT_TRUE(Skin().HasChange());
    EXPECT_FALSE(Explorer.ActionStates().MoveUp);
    // Already first: the layers are stored, nothing moves.
    Skin().SetHasChange(false);
    // Even where no move is possible, the layers are stored first; nothing moves, nothing is
    // rebuilt and nothing is marked as changed.
    Explorer.ActionMoveUpExecute();
    EXPECT_EQ(Events(), QStringLiteral("store page"));
    EXPECT_FALSE(Skin().HasChange());
    // Starting from B, A, C with B selected, the first move down gives A, B, C and the second
    // gives A, C, B, leaving B last.
    Explorer.ActionMoveDownExecute();
    Explorer.ActionMoveDownExecute();
    EXPECT_EQ(PageNames(), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}));
    EXPECT_EQ(Explorer.Selected(), (TExplorerNode{nkPage, 2}));
    EXPECT_FALSE(Explorer.ActionStates().MoveDown);
    EXPECT_EQ(TreeText().section(QLatin1Char('\n'), 2, 4),
              QStringLiteral("    1 - FA ->\"A\"\n    2 - FC ->\"C\"\n    3 - FB ->\"B\""));
}

// A popup's moved layers are in the popup editor: a move stores those, not the page editor's.
TEST_F(SkinExplorerTest, MovingAPopUpStoresThePopUpEditorsLayers)
{
    MakePopUps(2);
    SelectPopUp(0);
    Seen.clear();
    // P1 goes from the first place to the second, and the selection follows it to index 1.
    Explorer.ActionMoveDownExecute();
    EXPECT_EQ(Events(), QStringLiteral("store popup | rebuilt | show P1"));
    EXPECT_EQ(Explorer.Selected(), (TExplorerNode{nkPopUp, 1}));
    EXPECT_EQ(Skin().SkinPopUpsList().Items(1)->FILENAME(), QStringLiteral("P1"));
    Explorer.ActionMoveUpExecute();
    EXPECT_EQ(Events(), QStringLiteral("store popup | rebuilt | show P1"));
}

// ---------------------------------------------------------------------------------------------
// Copy and paste

TEST_F(SkinExplorerTest, APageCopiedAndPastedOnThePagesNodeBecomesANewLastPage)
{
    MakePages(2);
    SelectPage(0);
    // The copy is taken from A, which holds one label.
    Explorer.ActionCopyExecute();
    Explorer.SelectNode(TSkinExplorerController::PagesNode());
    Seen.clear();
    // Pasting on the list node appends a new page, but the selection stays on the list, which is
    // why the log ends with "no editor".
    Explorer.ActionPasteExecute();
    EXPECT_EQ(Events(), QStringLiteral("rebuilt | no editor"));
    EXPECT_EQ(Explorer.Selected(), TSkinExplorerController::PagesNode());
    ASSERT_EQ(Skin().SkinPagesList().Count(), 3);
    TSkinPage* pasted = Skin().SkinPagesList().Items(2);
    // The pasted page is named from the new count, not after A, and gets a matching file name.
    EXPECT_EQ(pasted->NAME(), QStringLiteral("Page3"));
    EXPECT_EQ(pasted->FILENAME(), QStringLiteral("File_Page3"));
    ASSERT_EQ(pasted->Objects().Count(), 1);
    // Different pointers show that the pasted page holds its own label rather than A's.
    EXPECT_NE(pasted->Objects().Items(0), Skin().SkinPagesList().Items(0)->Objects().Items(0));
    EXPECT_TRUE(Skin().HasChange());
}

TEST_F(SkinExplorerTest, PasteOnAPageReplacesItsContentAndShowsItAgain)
{
    MakePages(2);
    SelectPage(0);
    Explorer.ActionCopyExecute();
    SelectPage(1);
    Seen.clear();
    Dialogs->QueueResult(mrYes);   // "B" holds a label
    Explorer.ActionPasteExecute();
    // The editor lets go while both pages still exist, and the replaced page comes back showing
    // A's name, since its content was replaced by A's.
    EXPECT_EQ(Events(), QStringLiteral("page editor off (2) | rebuilt | show A"));
    EXPECT_EQ(Explorer.Selected(), (TExplorerNode{nkPage, 1}));
    // The replacement takes the copied page's name too, so two pages end up named A.
    EXPECT_EQ(PageNames(), (QStringList{QStringLiteral("A"), QStringLiteral("A")}));
    EXPECT_TRUE(Skin().HasChange());
}

// Paste replaces everything the page or popup under it holds, so it asks first when that is
// any object; No keeps the item as it was and in its editor.
TEST_F(SkinExplorerTest, PasteOverAnItemThatHoldsObjectsAsksFirst)
{
    MakePages(2);
    MakePopUps(2);
    // The first popup gets two labels, so pasting over it names two objects in its question.
    AddLabel(*Skin().SkinPopUpsList().Items(0), 0, 0, 5, 5, QStringLiteral("p"));
    AddLabel(*Skin().SkinPopUpsList().Items(0), 5, 0, 5, 5, QStringLiteral("q"));
    // The clipboard holds page A with its one label and the second popup, which holds no objects.
    Clipboard().CopyPage(Skin().SkinPagesList().Items(0));
    Clipboard().CopyPopUp(Skin().SkinPopUpsList().Items(1));
    struct TCase {
        const char* Label;
        TExplorerNode Node;
        const char* Question; // null: nothing asked
    };
    const TCase cases[] = {
        {"a page with a label", {nkPage, 1}, "Paste over Page \"B\" and its 1 Object ?"},
        {"a popup with two", {nkPopUp, 0}, "Paste over PopUp \"P1\" and its 2 Objects ?"},
    };
    for (const TCase& c : cases)
        for (const int answer : {mrNo, mrYes}) {
            // Both cases run twice, No and then Yes; the trace tells the four runs apart.
            SCOPED_TRACE(std::string(c.Label) + (answer == mrYes ? " / Yes" : " / No"));
            // HasChange is reset every run, so a No can be checked as leaving the skin unchanged.
            Skin().SetHasChange(false);
            Explorer.SelectNode(c.Node);
            Seen.clear();
            Dialogs->ClearCalls();
            // Exactly one answer is queued, and exactly one dialog call must be made.
            Dialogs->QueueResult(answer);
            const QString before = TreeText();
            Explorer.ActionPasteExecute();
            ASSERT_EQ(Dialogs->Calls().size(), 1u);
            EXPECT_EQ(Dialogs->Calls()[0].Text, QLatin1String(c.Question));
            EXPECT_EQ(Dialogs->Calls()[0].Type, TMsgDlgType::mtConfirmation);
            if (answer == mrNo) {
                EXPECT_EQ(Events(), QString());   // no editor let go
                EXPECT_EQ(TreeText(), before);
                EXPECT_FALSE(Skin().HasChange());
            } else {
                EXPECT_TRUE(Skin().HasChange());
            }
        }
    // An item without objects takes the paste without a question.
    Skin().SkinPopUpsList().Items(1)->Objects().Clear();
    SelectPopUp(1);
    Dialogs->ClearCalls();
    Explorer.ActionPasteExecute();
    EXPECT_TRUE(Dialogs->Calls().empty());
}

// Pasting where nothing of the node's kind is held changes nothing, and the editor keeps
// showing the selected item.
TEST_F(SkinExplorerTest, ARefusedPasteChangesNothingAndKeepsTheItemShown)
{
    MakePages(1);
    MakePopUps(1);
    // Only a popup is held, which per the table still enables Paste on the page nodes and the
    // root.
    TSkinPopUp held;
    Clipboard().CopyPopUp(&held);
    for (const TExplorerNode& node : {TExplorerNode{nkPage, 0}, TSkinExplorerController::PagesNode(),
                                      TSkinExplorerController::RootNode()}) {
        Explorer.SelectNode(node);
        // Paste is enabled here, yet the paste below must do nothing: enabled does not mean it can
        // be carried out.
        EXPECT_TRUE(Explorer.ActionStates().Paste);
        Seen.clear();
        // No editor lets go and nothing is rebuilt, so the log stays empty and the selection does
        // not change.
        Explorer.ActionPasteExecute();
        EXPECT_EQ(Events(), QString()) << node.Kind;
        EXPECT_EQ(Explorer.Selected(), node);
    }
    EXPECT_EQ(PageNames(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(Skin().SkinPagesList().Items(0)->Objects().Count(), 1);
    EXPECT_FALSE(Skin().HasChange());
    // A popup pastes into the popup under it, whatever was held before.
    SelectPopUp(0);
    Seen.clear();
    // The popup editor lets go while the one popup is still there, and the popup is shown again
    // under the name the paste gives it, Popup_1, rather than P1.
    Explorer.ActionPasteExecute();
    EXPECT_EQ(Events(), QStringLiteral("popup editor off (1) | rebuilt | show Popup_1"));
}

// Should the clipboard refuse after the editor let go, the item is shown again.
TEST_F(SkinExplorerTest, AClipboardRefusalAfterTheEditorLetGoShowsTheItemAgain)
{
    MakePages(1);
    TSkinPage held;
    Clipboard().CopyPage(&held);
    SelectPage(0);
    // The held page goes while the editor lets go.
    Explorer.OnPageEditorShowNothing = [this] {
        Clipboard().Pages().Clear();
        Seen.append(QStringLiteral("page editor off"));
    };
    Seen.clear();
    Dialogs->QueueResult(mrYes);   // "A" holds a label
    Explorer.ActionPasteExecute();
    // With nothing to paste there is no rebuild; the page is shown again, and the skin is not
    // marked as changed.
    EXPECT_EQ(Events(), QStringLiteral("page editor off | show A"));
    EXPECT_FALSE(Skin().HasChange());
}

// ---------------------------------------------------------------------------------------------
// Clear

TEST_F(SkinExplorerTest, ClearByNodeKind)
{
    MakePages(2);
    MakePopUps(2);
    Skin().SetTITLE(QStringLiteral("Demo"));
    SelectPage(1);
    Seen.clear();
    Dialogs->QueueResult(mrYes);
    // Clearing a page empties its objects but keeps its name and file, and then selects the Pages
    // node.
    Explorer.ActionClearExecute();
    EXPECT_EQ(Events(), QStringLiteral("page editor off (2) | rebuilt | no editor"));
    EXPECT_EQ(Explorer.Selected(), TSkinExplorerController::PagesNode());
    EXPECT_EQ(Skin().SkinPagesList().Items(1)->Objects().Count(), 0);
    EXPECT_EQ(Skin().SkinPagesList().Items(1)->NAME(), QStringLiteral("B"));
    EXPECT_EQ(Skin().SkinPagesList().Items(1)->FILENAME(), QStringLiteral("FB"));
    EXPECT_TRUE(Skin().HasChange());

    Explorer.SelectNode(TSkinExplorerController::PopUpsNode());
    Seen.clear();
    Dialogs->QueueResult(mrYes);
    // Clearing the PopUps node removes every popup and leaves the pages as they are.
    Explorer.ActionClearExecute();
    EXPECT_EQ(Events(), QStringLiteral("popup editor off (2) | rebuilt | no editor"));
    EXPECT_EQ(Skin().SkinPopUpsList().Count(), 0);
    EXPECT_EQ(Skin().SkinPagesList().Count(), 2);

    Explorer.SelectNode(TSkinExplorerController::RootNode());
    Seen.clear();
    Dialogs->QueueResult(mrYes);
    Explorer.ActionClearExecute();
    // Clearing the root lets both editors go, in the order page then popup, with the counts as
    // they were just before the clear.
    EXPECT_EQ(Events(), QStringLiteral("page editor off (2) | popup editor off (0) | rebuilt | show skin"));
    EXPECT_EQ(TreeText(), QStringLiteral("NoNameSkin\n  Pages (0)\n  PopUps (0)"));
    EXPECT_EQ(Explorer.Selected(), TSkinExplorerController::RootNode());
    EXPECT_TRUE(Skin().HasChange());
}

// Clear on the skin asks whenever it would drop anything a new skin does not have, also when
// no item holds an object; a skin as new is cleared without a question. No keeps everything.
// The folder, which no window shows, is named only when it is another than the one File, New
// gives (the settings' skins folder, not a reset skin's), and then with its name; Yes leaves
// the skin in that folder, so a second Clear has nothing to ask.
TEST_F(SkinExplorerTest, ClearOnTheSkinAsksWheneverItDropsWhatANewSkinLacks)
{
    // The settings' skins folder ends with a slash; the folder of a reset skin, compared just
    // below, is a different one.
    Settings->DirForZ208Skins = QStringLiteral("/home/someone/Velmoran/Skins/");
    // This guard makes sure "new skin" here means the settings' folder, not the folder a plain
    // reset leaves.
    ASSERT_NE(TSkinComponent().SkinDirectory(), Settings->DirForZ208Skins);
    struct TCase {
        const char* Label;
        std::function<void(TSkinComponent&)> Make;
        const char* Question; // null: nothing asked
    };
    // Each question names what would be dropped, in a fixed order: title, author, comment, menu
    // colours, folder, colour bits, then the pages, popups and objects with their counts.
    const TCase cases[] = {
        {"a new skin", [](TSkinComponent&) {}, nullptr},
        {"the skins folder written without its last slash",
         [](TSkinComponent& s) { s.SetSkinDirectory(QStringLiteral("/home/someone/Velmoran/Skins")); }, nullptr},
        {"a title and a page on a new skin",
         [](TSkinComponent& s) {
             s.SetTITLE(QStringLiteral("T2"));
             AddPage(s, QStringLiteral("A"));
         },
         "Clear the whole Skin with its TITLE \"T2\" and 1 Page ?"},
        {"a title", [](TSkinComponent& s) { s.SetTITLE(QStringLiteral("Demo")); },
         "Clear the whole Skin with its TITLE \"Demo\" ?"},
        {"an author", [](TSkinComponent& s) { s.SetAUTHOR(QStringLiteral("Me")); },
         "Clear the whole Skin with its AUTHOR ?"},
        {"a comment", [](TSkinComponent& s) { s.SetCOMMENT(QStringLiteral("Blue")); },
         "Clear the whole Skin with its COMMENT ?"},
        {"one menu colour", [](TSkinComponent& s) { s.SetColorForButtonFace(clRed); },
         "Clear the whole Skin with its Menu Colors ?"},
        {"a folder", [](TSkinComponent& s) { s.SetSkinDirectory(QStringLiteral("/elsewhere/")); },
         "Clear the whole Skin with its Skin Folder \"/elsewhere/\" ?"},
        {"the folder of a reset skin", [](TSkinComponent& s) { s.SetSkinDirectory(QStringLiteral("/home/someone/Velmoran/")); },
         "Clear the whole Skin with its Skin Folder \"/home/someone/Velmoran/\" ?"},
        {"the colour bits", [](TSkinComponent& s) { s.SetPixelFormat(TSkinPixelFormat::pf16bit); },
         "Clear the whole Skin with its Color bits Number ?"},
        {"an empty page", [](TSkinComponent& s) { AddPage(s, QStringLiteral("A")); },
         "Clear the whole Skin with its 1 Page ?"},
        {"an empty popup", [](TSkinComponent& s) { AddPopUp(s, 0, 0, 1, 1, 0); },
         "Clear the whole Skin with its 1 PopUp ?"},
        {"all of it",
         [](TSkinComponent& s) {
             s.SetTITLE(QStringLiteral("Demo"));
             s.SetAUTHOR(QStringLiteral("Me"));
             s.SetColorForBackground(clBlue);
             AddLabel(*AddPage(s, QStringLiteral("A")), 0, 0, 5, 5, QStringLiteral("a"));
             AddPage(s, QStringLiteral("B"));
             AddLabel(*AddPopUp(s, 0, 0, 1, 1, 0), 0, 0, 5, 5, QStringLiteral("p"));
         },
         "Clear the whole Skin with its TITLE \"Demo\", AUTHOR, Menu Colors, 2 Pages, 1 PopUp and 2 Objects ?"},
    };
    for (const TCase& c : cases) {
        for (const int answer : AnswersTo(c.Question)) {
            SCOPED_TRACE(Answered(c.Label, answer));
            RemakeSkin(c.Make, TSkinExplorerController::RootNode());
            // The content covers the tree and every field Clear resets, so a No can be checked as
            // keeping all of them.
            const auto content = [this] {
                return TreeText() + Skin().AUTHOR() + Skin().COMMENT() + Skin().SkinDirectory()
                    + QString::number(Skin().ColorForButtonFace()) + QString::number(int(Skin().PixelFormat()));
            };
            const QString before = content();
            Dialogs->ClearCalls();
            if (c.Question)
                Dialogs->QueueResult(answer);
            Explorer.ActionClearExecute();
            // A case without a question is cleared at once, with no dialog.
            if (!c.Question) {
                EXPECT_TRUE(Dialogs->Calls().empty());
                EXPECT_EQ(TreeText(), QStringLiteral("NoNameSkin\n  Pages (0)\n  PopUps (0)"));
                continue;
            }
            ASSERT_EQ(Dialogs->Calls().size(), 1u);
            EXPECT_EQ(Dialogs->Calls()[0].Text, QLatin1String(c.Question));
            EXPECT_EQ(Dialogs->Calls()[0].Type, TMsgDlgType::mtConfirmation);
            if (answer == mrNo) {
                EXPECT_EQ(content(), before);
                EXPECT_FALSE(Skin().HasChange());
            } else {
                EXPECT_EQ(TreeText(), QStringLiteral("NoNameSkin\n  Pages (0)\n  PopUps (0)"));
                EXPECT_TRUE(Skin().AUTHOR().isEmpty());
                EXPECT_EQ(Skin().ColorForButtonFace(), clNone);
                EXPECT_TRUE(Skin().HasChange());
                // Yes leaves the skin in the settings' folder, as File, New would, so it counts as
                // new again.
                EXPECT_EQ(Skin().SkinDirectory(), Settings->DirForZ208Skins);
                Dialogs->ClearCalls();
                Explorer.ActionClearExecute();
                // gtest evaluates the streamed message only when the check fails, so Calls()[0] is
                // read only when a call was actually made.
                EXPECT_TRUE(Dialogs->Calls().empty()) << Dialogs->Calls()[0].Text.toStdString();
            }
        }
    }
}

namespace {

/** Clear on Node of a skin that Make made, and the question it asks. */
struct TClearCase {
    // Shared by the two tests below: Make builds the skin, Node is what gets selected, and
    // Question is the expected text or null.
    const char* Label;
    TExplorerNode Node;
    std::function<void(TSkinComponent&)> Make;
    const char* Question; // null: nothing asked
};

} // namespace

// Clear on the Pages or PopUps node asks whenever a page or popup would go, also one that
// holds no objects: its names, screen type, geometry and closing rules are typed work. An
// empty list is cleared without a question; No keeps every item as it was.
TEST_F(SkinExplorerTest, ClearOnAListAsksWheneverAPageOrPopUpWouldGo)
{
    using C = TSkinExplorerController;
    // Case by case: an empty list asks nothing; any page or popup counts as typed work, even one
    // that holds no objects or was made with Add() at its defaults.
    const TClearCase cases[] = {
        {"no pages", C::PagesNode(), [](TSkinComponent& s) { AddPopUp(s, 0, 0, 1, 1, 1); }, nullptr},
        {"no popups", C::PopUpsNode(), [](TSkinComponent& s) { AddPage(s, QStringLiteral("A")); }, nullptr},
        {"an empty page", C::PagesNode(), [](TSkinComponent& s) { AddPage(s, QStringLiteral("Menu"), 2); },
         "Delete All 1 Page ?"},
        {"two empty pages", C::PagesNode(),
         [](TSkinComponent& s) {
             AddPage(s, QStringLiteral("A"))->SetFILENAME(QStringLiteral("Start"));
             AddPage(s, QStringLiteral("B"), 1);
         },
         "Delete All 2 Pages ?"},
        {"an empty popup", C::PopUpsNode(),
         [](TSkinComponent& s) { AddPopUp(s, 10, 20, 0, 1, 0)->SetFILENAME(QStringLiteral("Menu")); },
         "Delete All 1 PopUp ?"},
        {"an empty popup at its defaults", C::PopUpsNode(), [](TSkinComponent& s) { s.SkinPopUpsList().Add(); },
         "Delete All 1 PopUp ?"},
        {"pages, one with objects", C::PagesNode(),
         [](TSkinComponent& s) {
             AddPage(s, QStringLiteral("A"));
             AddLabel(*AddPage(s, QStringLiteral("B")), 0, 0, 5, 5, QStringLiteral("b"));
         },
         "Delete All 2 Pages with their 1 Object ?"},
    };
    for (const TClearCase& c : cases) {
        for (const int answer : AnswersTo(c.Question)) {
            SCOPED_TRACE(Answered(c.Label, answer));
            RemakeSkin(c.Make, c.Node);
            // Which list is cleared follows from the node; the other list's count is taken before
            // the clear, so a Yes can be checked as leaving it alone.
            const bool pages = c.Node == C::PagesNode();
            const QString before = ItemsText();
            const int others = pages ? Skin().SkinPopUpsList().Count() : Skin().SkinPagesList().Count();
            Seen.clear();
            Dialogs->ClearCalls();
            if (c.Question)
                Dialogs->QueueResult(answer);
            Explorer.ActionClearExecute();
            // Read before the checks in both branches, so a case without a question can check on
            // the spot that the list is empty.
            const int left = pages ? Skin().SkinPagesList().Count() : Skin().SkinPopUpsList().Count();
            if (!c.Question) {
                EXPECT_TRUE(Dialogs->Calls().empty());
                EXPECT_EQ(left, 0);
                continue;
            }
            ASSERT_EQ(Dialogs->Calls().size(), 1u);
            EXPECT_EQ(Dialogs->Calls()[0].Text, QLatin1String(c.Question));
            EXPECT_EQ(Dialogs->Calls()[0].Type, TMsgDlgType::mtConfirmation);
            // A Yes/No question with no Cancel, so any answer other than Yes keeps the items.
            EXPECT_EQ(Dialogs->Calls()[0].Buttons, TMsgDlgButtons(mbYes | mbNo));
            if (answer == mrNo) {
                EXPECT_EQ(ItemsText(), before);
                EXPECT_EQ(Events(), QString()); // no editor let go, nothing rebuilt
                // The list node stays selected after either answer.
                EXPECT_EQ(Explorer.Selected(), c.Node);
                EXPECT_FALSE(Skin().HasChange());
            } else {
                EXPECT_EQ(left, 0);
                EXPECT_EQ(pages ? Skin().SkinPopUpsList().Count() : Skin().SkinPagesList().Count(), others);
                EXPECT_EQ(Explorer.Selected(), c.Node);
                EXPECT_TRUE(Skin().HasChange());
            }
        }
    }
}

// Clear on a page or popup keeps its names and resets the rest: it asks whenever that drops
// anything, objects or not (a page's type, a popup's place, size or closing rules); an item as
// a cleared one is cleared without a question. No keeps the item as it was.
TEST_F(SkinExplorerTest, ClearOnAPageOrPopUpAsksWheneverItResetsWhatWasTyped)
{
    // A page counts as cleared at screen type 0 with no objects; other screen types and any
    // objects are named in the question; a popup made by Add() already holds its defaults and is
    // cleared silently.
    const TClearCase cases[] = {
        {"an empty normal page", {nkPage, 0}, [](TSkinComponent& s) { AddPage(s, QStringLiteral("Menu")); }, nullptr},
        {"an empty complete-screen page", {nkPage, 0},
         [](TSkinComponent& s) { AddPage(s, QStringLiteral("Menu"), 2); }, "Clear the Page Type of Page \"Menu\" ?"},
        {"a full-screen page with objects", {nkPage, 0},
         [](TSkinComponent& s) {
             TSkinPage* page = AddPage(s, QStringLiteral("Menu"), 1);
             AddLabel(*page, 0, 0, 5, 5, QStringLiteral("a"));
             AddLabel(*page, 0, 9, 5, 5, QStringLiteral("b"));
         },
         "Clear the 2 Objects and Page Type of Page \"Menu\" ?"},
        {"an empty popup as a new one", {nkPopUp, 0}, [](TSkinComponent& s) { s.SkinPopUpsList().Add(); }, nullptr},
        {"an empty popup moved", {nkPopUp, 0},
         [](TSkinComponent& s) { AddPopUp(s, 10, 20, 1, 1, 1)->SetFILENAME(QStringLiteral("Menu")); },
         "Clear the Positions/Dimensions of PopUp \"Menu\" ?"},
        {"an empty popup with other closing rules", {nkPopUp, 0},
         [](TSkinComponent& s) { AddPopUp(s, 0, 0, 1, 0, 1)->SetFILENAME(QStringLiteral("Menu")); },
         "Clear the Closing Rules of PopUp \"Menu\" ?"},
        {"a moved popup with other rules and an object", {nkPopUp, 0},
         [](TSkinComponent& s) {
             TSkinPopUp* popup = AddPopUp(s, 0, 30, 0, 1, 1);
             popup->SetFILENAME(QStringLiteral("Menu"));
             popup->SetWidth(120);
             popup->SetCLOSE_INDICATOR(1);
             AddLabel(*popup, 0, 0, 5, 5, QStringLiteral("p"));
         },
         "Clear the 1 Object, Positions/Dimensions and Closing Rules of PopUp \"Menu\" ?"},
    };
    for (const TClearCase& c : cases) {
        for (const int answer : AnswersTo(c.Question)) {
            SCOPED_TRACE(Answered(c.Label, answer));
            RemakeSkin(c.Make, c.Node);
            // Taken after RemakeSkin, so the comparison for No covers the tree and the items'
            // typed fields.
            const QString before = ItemsText();
            Seen.clear();
            Dialogs->ClearCalls();
            if (c.Question)
                Dialogs->QueueResult(answer);
            Explorer.ActionClearExecute();
            if (c.Question) {
                ASSERT_EQ(Dialogs->Calls().size(), 1u);
                EXPECT_EQ(Dialogs->Calls()[0].Text, QLatin1String(c.Question));
                EXPECT_EQ(Dialogs->Calls()[0].Type, TMsgDlgType::mtConfirmation);
                EXPECT_EQ(Dialogs->Calls()[0].Buttons, TMsgDlgButtons(mbYes | mbNo));
            } else {
                EXPECT_TRUE(Dialogs->Calls().empty());
            }
            // With mrNone, a case that asks nothing continues below like a Yes, since it was
            // cleared.
            if (answer == mrNo) {
                EXPECT_EQ(ItemsText(), before);
                EXPECT_EQ(Events(), QString()); // no editor let go, nothing rebuilt
                EXPECT_EQ(Explorer.Selected(), c.Node);
                EXPECT_FALSE(Skin().HasChange());
                continue;
            }
            // Cleared: as a new item of its kind, under its names.
            EXPECT_TRUE(Skin().HasChange());
            // A cleared page keeps its name and goes back to screen type 0 with no objects.
            if (c.Node.Kind == nkPage) {
                const TSkinPage& page = *Skin().SkinPagesList().Items(0);
                EXPECT_EQ(page.NAME(), QStringLiteral("Menu"));
                EXPECT_EQ(page.SCREENTYPE(), 0);
                EXPECT_EQ(page.Objects().Count(), 0);
            } else {
                const TSkinPopUp& p = *Skin().SkinPopUpsList().Items(0);
                // Only the cases that ask set the file name Menu; the popup made by Add() has none
                // to check.
                if (c.Question) {
                    EXPECT_EQ(p.FILENAME(), QStringLiteral("Menu"));
                }
                // A cleared popup is at 0,0 with size 80 by 80, and its closing flags are 1, 1, 1
                // and 0, as in the cases that ask nothing.
                EXPECT_EQ((std::vector{p.Left(), p.Top(), p.Width(), p.Height()}), (std::vector{0, 0, 80, 80}));
                EXPECT_EQ((std::vector{p.CLOSE_ANYCOMMAND(), p.CLOSE_FOCUSLOST(), p.CLOSE_OTHERPOPUPS(),
                                       p.CLOSE_INDICATOR()}),
                          (std::vector{1, 1, 1, 0}));
                EXPECT_EQ(p.Objects().Count(), 0);
            }
        }
    }
}

// Delete and Clear ask before objects go (there is no undo), by node; an answer other than Yes
// changes nothing and lets no editor go; where no object would go nothing is asked.
TEST_F(SkinExplorerTest, DeleteAndClearAskBeforeObjectsGo)
{
    struct TCase {
        const char* Label;
        TExplorerNode Node;
        bool Delete;
        const char* Question; // null: nothing asked
    };
    const TCase cases[] = {
        {"delete a page with an object", {nkPage, 0}, true, "Delete Page \"A\" and its 1 Object ?"},
        {"delete a page with two", {nkPage, 1}, true, "Delete Page \"B\" and its 2 Objects ?"},
        {"delete an empty page", {nkPage, 2}, true, nullptr},
        {"delete a popup with objects", {nkPopUp, 0}, true, "Delete PopUp \"P1\" and its 3 Objects ?"},
        {"delete an empty popup", {nkPopUp, 1}, true, nullptr},
        {"clear a page", {nkPage, 0}, false, "Clear the 1 Object of Page \"A\" ?"},
        {"clear an empty page", {nkPage, 2}, false, nullptr},
        {"clear a popup", {nkPopUp, 0}, false, "Clear the 3 Objects of PopUp \"P1\" ?"},
        {"clear the pages", TSkinExplorerController::PagesNode(), false, "Delete All 3 Pages with their 3 Objects ?"},
        {"clear the popups", TSkinExplorerController::PopUpsNode(), false, "Delete All 2 PopUps with their 3 Objects ?"},
        {"clear the skin", TSkinExplorerController::RootNode(), false,
         "Clear the whole Skin with its 3 Pages, 2 PopUps and 6 Objects ?"},
    };
    // Counts the objects of every page and popup, so a Yes can be seen to drop some and a No to
    // keep all six.
    const auto objectsInSkin = [this] {
        int count = 0;
        for (int i = 0; i < Skin().SkinPagesList().Count(); ++i)
            count += Skin().SkinPagesList().Items(i)->Objects().Count();
        for (int i = 0; i < Skin().SkinPopUpsList().Count(); ++i)
            count += Skin().SkinPopUpsList().Items(i)->Objects().Count();
        return count;
    };
    for (const TCase& c : cases) {
        for (const int answer : AnswersTo(c.Question)) {
            SCOPED_TRACE(Answered(c.Label, answer));
            Skin().Reset();
            // The totals are 1 + 2 + 0 on the pages and 3 on the first popup, which is the 6
            // asserted below.
            MakePages(3); // A, B, C with a label each; B gets a second, C loses its own
            AddLabel(*Skin().SkinPagesList().Items(1), 0, 0, 5, 5, QStringLiteral("b2"));
            Skin().SkinPagesList().Items(2)->Objects().Clear();
            MakePopUps(2);
            for (int i = 0; i < 3; ++i)
                AddLabel(*Skin().SkinPopUpsList().Items(0), i, 0, 5, 5, QStringLiteral("p"));
            ASSERT_EQ(objectsInSkin(), 6);
            Explorer.SelectNode(c.Node);
            Seen.clear();
            Dialogs->ClearCalls();
            if (c.Question)
                Dialogs->QueueResult(answer);
            const QString before = TreeText();
            // One table drives both actions; c.Delete picks which one runs.
            c.Delete ? Explorer.ActionDeleteExecute() : Explorer.ActionClearExecute();
            if (!c.Question) {
                EXPECT_TRUE(Dialogs->Calls().empty());
                // Clearing an empty page may leave the tree text as it was, but the log then holds
                // the editor's steps, so tree and log together must differ.
                EXPECT_NE(TreeText() + Events(), before);
                EXPECT_TRUE(Skin().HasChange());
                continue;
            }
            ASSERT_EQ(Dialogs->Calls().size(), 1u);
            const TScriptedDialogs::Call& call = Dialogs->Calls()[0];
            EXPECT_EQ(call.Kind, QStringLiteral("MessageDlg"));
            EXPECT_EQ(call.Text, QLatin1String(c.Question));
            EXPECT_EQ(call.Type, TMsgDlgType::mtConfirmation);
            EXPECT_EQ(call.Buttons, TMsgDlgButtons(mbYes | mbNo));
            if (answer == mrNo) {
                EXPECT_EQ(Events(), QString()); // no editor let go, nothing rebuilt
                EXPECT_EQ(TreeText(), before);
                EXPECT_EQ(objectsInSkin(), 6);
                EXPECT_EQ(Explorer.Selected(), c.Node);
                EXPECT_FALSE(Skin().HasChange());
            } else {
                // A Yes drops at least one object, whichever node the case uses.
                EXPECT_LT(objectsInSkin(), 6);
                EXPECT_TRUE(Skin().HasChange());
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Adding from files

TEST_F(SkinExplorerTest, ThreePageFilesAtOnceAppendThreePagesNamedByPosition)
{
    MakePages(1);
    TSkinPage source;
    // The file keeps the name FromFile and screen type 2 from this page; the name is checked below
    // to be replaced by one from its position.
    source.SetNAME(QStringLiteral("FromFile"));
    source.SetSCREENTYPE(2);
    AddLabel(source, 1, 2, 30, 12, QStringLiteral("x"));
    const QString one = WriteItemFile(QStringLiteral("one.Spf"), source);
    const QString two = WriteItemFile(QStringLiteral("two.Spf"), source);
    TSkinPopUp popup;
    const QString wrongKind = WriteItemFile(QStringLiteral("popup.Suf"), popup);
    // The scripted open-file dialog returns these three names in this order, with the popup file
    // in between the two page files.
    Dialogs->QueueFileNames(QStringList{one, wrongKind, two});
    Explorer.ActionPageAddFromFileExecute();
    ASSERT_GE(Dialogs->Calls().size(), 1u);
    // The open dialog comes first, with its title and filter recorded as the first call.
    EXPECT_EQ(Dialogs->Calls()[0].Kind, QStringLiteral("OpenFileNames"));
    EXPECT_EQ(Dialogs->Calls()[0].Text, QStringLiteral("Open Skin Page File"));
    EXPECT_EQ(Dialogs->Calls()[0].Options.Filter, QStringLiteral("Skin  Page File (*.Spf)|*.Spf"));
    // The page editor stores its layers once for the whole choice; there is one rebuild and the
    // Pages node is selected.
    EXPECT_EQ(Events(), QStringLiteral("store page | rebuilt | no editor"));
    // The popup file adds no page: the two page files take the next two places.
    EXPECT_EQ(PageNames(), (QStringList{QStringLiteral("A"), QStringLiteral("Page2"), QStringLiteral("Page3")}));
    const TSkinPagesList& pages = Skin().SkinPagesList();
    for (int i : {1, 2}) {
        EXPECT_EQ(pages.Items(i)->FILENAME(), QStringLiteral("File_Page%1").arg(i + 1));
        EXPECT_EQ(pages.Items(i)->SCREENTYPE(), 2);
        EXPECT_EQ(pages.Items(i)->Objects().Count(), 1);
    }
    EXPECT_EQ(Explorer.Selected(), TSkinExplorerController::PagesNode());
    EXPECT_TRUE(Skin().HasChange());
    // Then one error box names the refused file and says why, captioned as the action.
    ASSERT_EQ(Dialogs->Calls().size(), 2u);
    const TScriptedDialogs::Call& box = Dialogs->Calls()[1];
    EXPECT_EQ(box.Kind, QStringLiteral("MessageDlg"));
    EXPECT_EQ(box.Type, TMsgDlgType::mtError);
    EXPECT_EQ(box.Text, QStringLiteral("Cannot open \"%1\": it is a popup file, not a page file.").arg(wrongKind));
    EXPECT_EQ(box.Caption, QStringLiteral("Add Page(s) to Skin From file(s)"));
}

TEST_F(SkinExplorerTest, ACancelledFileDialogAddsNothingAndStoresNothing)
{
    // With no file names queued, both dialogs return no choice, so neither add stores, rebuilds or
    // marks the skin as changed.
    Explorer.ActionPageAddFromFileExecute();
    Explorer.ActionPopUpAddFromFileExecute();
    EXPECT_EQ(Events(), QString());
    EXPECT_FALSE(Skin().HasChange());
}

// Files that cannot be taken add nothing, and the files after them are still read: the good
// ones take the places in the order chosen, and one box names each refused file. A choice of
// which nothing could be taken leaves the skin as it was.
TEST_F(SkinExplorerTest, RefusedFilesAddNothingAndTheOthersAreStillAdded)
{
    TSkinPage pageSource;
    AddLabel(pageSource, 1, 2, 30, 12, QStringLiteral("x"));
    const QString goodPage = WriteItemFile(QStringLiteral("good.Spf"), pageSource);
    TSkinPopUp popupSource;
    popupSource.SetTop(33);
    AddLabel(popupSource, 1, 2, 30, 12, QStringLiteral("y"));
    const QString goodPopUp = WriteItemFile(QStringLiteral("good.Suf"), popupSource);
    QFile file(goodPage);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the start of a good page file is kept and the rest is replaced with bytes that do not
    // decompress, which gives the damaged case its "data error" text.
    QByteArray damagedBytes = file.readAll().left(88);
    damagedBytes.append("not zlib data at all");
    const QString damaged = Folder.File(QStringLiteral("bad.Spf"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damagedBytes);
    out.close();
    // This path is never written, so the file does not exist.
    const QString missing = Folder.File(QStringLiteral("gone.Spf"));
    const QString damagedText = QStringLiteral("Cannot open \"%1\": the page file is damaged (data error).").arg(damaged);

    struct TCase {
        const char* Label;
        bool Pages;
        QStringList Files;
        int Added;
        QStringList Messages;
    };
    // Each case names the action, the files chosen, how many are expected to be added and the
    // refusal texts in the order the files were chosen.
    const TCase cases[] = {
        {"good, damaged, good", true, {goodPage, damaged, goodPage}, 2, {damagedText}},
        {"a page file as popup among popups", false, {goodPopUp, goodPage, goodPopUp}, 2,
         {QStringLiteral("Cannot open \"%1\": it is a page file, not a popup file.").arg(goodPage)}},
        {"only bad ones", true, {damaged, goodPopUp, missing}, 0,
         {damagedText, QStringLiteral("Cannot open \"%1\": it is a popup file, not a page file.").arg(goodPopUp),
          QStringLiteral("Cannot open \"%1\": there is no such file.").arg(missing)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // The skin is rebuilt with one page and one popup per case, so the added items always
        // start at index 1.
        Skin().Reset();
        MakePages(1);
        MakePopUps(1);
        Dialogs->ClearCalls();
        Dialogs->QueueFileNames(c.Files);
        c.Pages ? Explorer.ActionPageAddFromFileExecute() : Explorer.ActionPopUpAddFromFileExecute();
        const int count = c.Pages ? Skin().SkinPagesList().Count() : Skin().SkinPopUpsList().Count();
        EXPECT_EQ(count, 1 + c.Added);
        // The tree's child count must match the list, which shows that the tree was rebuilt after
        // the adds.
        EXPECT_EQ(Explorer.ChildCount(c.Pages ? TSkinExplorerController::PagesNode() : TSkinExplorerController::PopUpsNode()),
                  1 + c.Added);
        for (int i = 1; i <= c.Added; ++i) {
            if (c.Pages) {
                const TSkinPage& page = *Skin().SkinPagesList().Items(i);
                // Names are given by the final place in the list, counting the item already there,
                // so the first file taken becomes Page2.
                EXPECT_EQ(page.NAME(), QStringLiteral("Page%1").arg(i + 1));
                EXPECT_EQ(page.FILENAME(), QStringLiteral("File_Page%1").arg(i + 1));
                EXPECT_EQ(page.Objects().Count(), 1);
            } else {
                const TSkinPopUp& popup = *Skin().SkinPopUpsList().Items(i);
                EXPECT_EQ(popup.FILENAME(), QStringLiteral("Popup_%1").arg(i + 1));
                EXPECT_EQ(popup.Top(), 33);
                EXPECT_EQ(popup.Objects().Count(), 1);
            }
        }
        // What the user had is there as it was.
        EXPECT_EQ(Skin().SkinPagesList().Items(0)->NAME(), QStringLiteral("A"));
        EXPECT_EQ(Skin().SkinPagesList().Items(0)->Objects().Count(), 1);
        // HasChange is set only when something was added; a choice of only refused files leaves
        // the skin unchanged.
        EXPECT_EQ(Skin().HasChange(), c.Added > 0);
        ASSERT_EQ(Dialogs->Calls().size(), 2u);
        EXPECT_EQ(Dialogs->Calls()[1].Type, TMsgDlgType::mtError);
        // All refusals go into one box, one line per file, joined by '\r'.
        EXPECT_EQ(Dialogs->Calls()[1].Text, c.Messages.join(QLatin1Char('\r')));
        EXPECT_EQ(Dialogs->Calls()[1].Caption, c.Pages ? QStringLiteral("Add Page(s) to Skin From file(s)")
                                                       : QStringLiteral("Add PopUp(s) to Skin From file(s)"));
    }
}

TEST_F(SkinExplorerTest, PopUpFilesKeepTheirContentButTakeANameByPosition)
{
    TSkinPopUp source;
    // The file name Menu is saved in the file but replaced on adding, while the place and the
    // closing rule are kept.
    source.SetFILENAME(QStringLiteral("Menu"));
    source.SetLeft(12);
    source.SetCLOSE_INDICATOR(1);
    const QString fileName = WriteItemFile(QStringLiteral("menu.Suf"), source);
    Dialogs->QueueFileNames(QStringList{fileName, fileName});
    Explorer.ActionPopUpAddFromFileExecute();
    EXPECT_EQ(Dialogs->Calls()[0].Text, QStringLiteral("Open Skin PopUp File"));
    // The popup editor stores its layers, not the page editor, and the PopUps node is selected
    // after the rebuild.
    EXPECT_EQ(Events(), QStringLiteral("store popup | rebuilt | no editor"));
    ASSERT_EQ(Skin().SkinPopUpsList().Count(), 2);
    EXPECT_EQ(Skin().SkinPopUpsList().Items(0)->FILENAME(), QStringLiteral("Popup_1"));
    EXPECT_EQ(Skin().SkinPopUpsList().Items(1)->FILENAME(), QStringLiteral("Popup_2"));
    EXPECT_EQ(Skin().SkinPopUpsList().Items(1)->Left(), 12);
    EXPECT_EQ(Skin().SkinPopUpsList().Items(1)->CLOSE_INDICATOR(), 1);
    EXPECT_EQ(Explorer.Selected(), TSkinExplorerController::PopUpsNode());
}

// ---------------------------------------------------------------------------------------------
// Save and help

TEST_F(SkinExplorerTest, SaveWritesTheSelectedItemsSourceIntoTheSkinsFolder)
{
    MakePages(1);
    MakePopUps(1);
    // The save goes into the skin's own folder, so the three files it writes can be found there
    // and counted.
    const QString dir = Folder.MakeFolder(QStringLiteral("Skins"));
    Skin().SetSkinDirectory(dir);
    Skin().SetTITLE(QStringLiteral("Demo"));
    auto firstLine = [](const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()) : QString();
    };
    Explorer.SelectNode(TSkinExplorerController::RootNode());
    Seen.clear();
    Explorer.ActionFileSaveExecute();
    // Saving the skin stores both editors' layers first, page then popup, and writes a file named
    // after the title.
    EXPECT_EQ(Events(), QStringLiteral("store page | store popup"));
    // Only each file's first line is compared, which tells the skin, page and popup formats apart.
    EXPECT_EQ(firstLine(dir + QStringLiteral("Demo")), QStringLiteral("; This is Zentrel \"Skin\" File\r\n"));
    SelectPage(0);
    Seen.clear();
    Explorer.ActionFileSaveExecute();
    // An item's save stores only its own editor's layers and writes the item under its file name.
    EXPECT_EQ(Events(), QStringLiteral("store page"));
    EXPECT_EQ(firstLine(dir + QStringLiteral("FA")), QStringLiteral("; This is Zentrel \"Skin Page\" File\r\n"));
    SelectPopUp(0);
    Seen.clear();
    Explorer.ActionFileSaveExecute();
    EXPECT_EQ(Events(), QStringLiteral("store popup"));
    EXPECT_EQ(firstLine(dir + QStringLiteral("P1")), QStringLiteral("; This is Zentrel \"Skin PopUp\" File\r\n"));
    // A list node writes nothing.
    Explorer.SelectNode(TSkinExplorerController::PagesNode());
    Seen.clear();
    Explorer.ActionFileSaveExecute();
    EXPECT_EQ(Events(), QString());
    // The list node wrote nothing, so the folder holds exactly the skin, page and popup files.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 3);
}

TEST_F(SkinExplorerTest, HelpOpensTheTopicOfTheSelectedObjectsClass)
{
    MakePages(1);
    MakePopUps(1);
    for (const TExplorerNode& node : {TSkinExplorerController::RootNode(), TSkinExplorerController::PagesNode(),
                                      TExplorerNode{nkPage, 0}, TSkinExplorerController::PopUpsNode(),
                                      TExplorerNode{nkPopUp, 0}}) {
        Explorer.SelectNode(node);
        // The recording settings note each requested topic rather than opening help, so the list
        // shows one topic per node, in selection order.
        Explorer.ActionObjectHelpExecute();
    }
    EXPECT_EQ(Settings->Topics, (QStringList{QStringLiteral("TSkinComponent"), QStringLiteral("TSkinPagesList"),
                                             QStringLiteral("TSkinPage"), QStringLiteral("TSkinPopUpsList"),
                                             QStringLiteral("TSkinPopUp")}));
}

TEST_F(SkinExplorerTest, WithoutASkinTheTreeIsEmptyAndActionsDoNothing)
{
    // Detaching leaves Skin() pointing at the settings' skin, which the test uses below to see
    // that nothing was added to it.
    Explorer.SetSkin(nullptr);
    Seen.clear();
    EXPECT_EQ(Explorer.GetNodeKind(&Explorer.Selected()), nkNone);
    EXPECT_EQ(Explorer.ChildCount(TSkinExplorerController::PagesNode()), 0);
    Explorer.ActionPageAddExecute();
    Explorer.ActionPopUpAddExecute();
    Explorer.ActionClearExecute();
    Explorer.ActionPasteExecute();
    Explorer.TreeView1DblClick();
    // Every action without a skin is silent: no rebuild, no editor step and no dialog answer used.
    EXPECT_EQ(Events(), QString());
    EXPECT_EQ(Skin().SkinPagesList().Count(), 0);
}

} // namespace

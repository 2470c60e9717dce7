// The tester's engine on an image view without any widget. It runs with the GUI tests only
// because the menus and labels draw text, which needs the GUI application's fonts.

#include "designer/tester/TesterEngine.h"

#include "designer/app/ProgramModule.h"
#include "designer/canvas/ObjectsListController.h"
#include "designer/canvas/PageEditorController.h"
#include "designer/canvas/PopUpEditorController.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/widgets/ImageView.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/support/EditorTestFixture.h"
#include "designer/support/TestSkinBuilder.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <set>

using namespace DesignerTest;

namespace {

// Five distinct opaque colours, so that a single snapshot pixel shows which page, popup or button
// is drawn on top at that point.
constexpr TColor32 Grey = 0xFF808080u;
constexpr TColor32 Green = 0xFF00A000u;
constexpr TColor32 Blue = 0xFF0000C0u;
constexpr TColor32 Orange = 0xFFFF8000u;
constexpr TColor32 Purple = 0xFF800080u;

// The log holds only this line right after a page change: a test below writes a line, goes to the
// next page and finds the log reduced to exactly this text.
const QString kReady = QStringLiteral("Simulator is Ready...");

// Each test starts with an engine that draws into View and points at the fixture's empty Skin.
// Tests that build a local skin point the engine at it and then back at Skin before the local skin
// goes out of scope, so the engine never keeps a skin that is gone.
class TesterEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterInspectorTables();
        // The module is created before the engine, and TearDown frees them in the reverse order:
        // the engine first, then the module.
        FModule = std::make_unique<TSkinModule>();
        // larger than the screen, so that control and page points differ (the screen is centred)
        View.SetSize(300, 400);
        // The engine keeps View, which is declared before Engine and so outlives it even without
        // the reset in TearDown.
        Engine = std::make_unique<TTesterEngine>(View);
        Engine->SetSkin(&Skin);
    }
    void TearDown() override
    {
        Engine.reset();
        FModule.reset();
    }

    // Converts a point of the page (the bitmap) into the view's control coordinates, taking in the
    // offset that centring the smaller screen in the 300 x 400 view adds.
    QPoint Control(int x, int y) const { return View.BitmapToControl(QPoint(x, y)); }
    /** Mouse events at a page point, through the view as the widget delivers them. */
    void Press(int x, int y)
    {
        const QPoint c = Control(x, y);
        // ssLeft marks the left button as held for the press. The release below passes 0 because
        // the button is no longer down.
        View.MouseDown(TMouseButton::mbLeft, ssLeft, c.x(), c.y());
    }
    void Release(int x, int y)
    {
        const QPoint c = Control(x, y);
        View.MouseUp(TMouseButton::mbLeft, 0, c.x(), c.y());
    }
    // Press and release at one point, so the release reaches the layer that took the press, as a
    // real click does.
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    /** The log after the first line written by ShowAndClear. */
    QStringList NewLines() const { return Engine->Log().mid(1); }
    // The order matters: clearing after the page is shown drops whatever the page change wrote, so
    // NewLines starts empty.
    void ShowAndClear(int page = 0)
    {
        Engine->ShowTesterPage(page);
        Engine->ClearMemo();
    }
    // Paints the engine's screen, not the whole view, into a new bitmap, and reads a pixel in page
    // coordinates. The size checks hold the screen at 208 x 320 whatever the view's 300 x 400
    // size.
    TColor32 Snapshot(int x, int y)
    {
        TBitmap32 snapshot;
        Engine->PaintSnapshot(snapshot);
        EXPECT_EQ(snapshot.Width(), 208);
        EXPECT_EQ(snapshot.Height(), 320);
        return snapshot.Pixel(x, y);
    }
    // Turns a braced list into the vector type PopUpStack returns, so that it can be compared
    // directly; Stack({}) is the empty stack.
    std::vector<TSkinPopUp*> Stack(std::initializer_list<TSkinPopUp*> popups) { return popups; }

    // The default skin the engine points at between cases, and the one that tests without a case
    // loop fill directly.
    TSkinComponent Skin;
    TImgView32 View;
    std::unique_ptr<TTesterEngine> Engine;

private:
    // Private because the tests only need it to exist while the engine does.
    std::unique_ptr<TSkinModule> FModule;
};

// A page that opens popup A, which opens popup B; B's button sends a command of no special
// meaning ("Compact memory"). Screen points of the buttons: page (15, 40), A (35, 75), B (55, 135).
struct TTwoPopUps {
    // The three pointers point into the skin passed to MakeTwoPopUps and are only meaningful while
    // that skin still holds these items.
    TSkinPage* Page;
    TSkinPopUp* A;
    TSkinPopUp* B;
};

// Page objects sit 25 pixels lower on screen because of the top bar, but popups do not. The page
// button at (10, 10) covers screen x 10..50 and y 35..55, hence the click at (15, 40). A's button
// lies at 20+10 = 30 and 60+10 = 70, hence (35, 75). B's lies at 40+10 = 50 and 120+10 = 130,
// hence (55, 135). Command 110 with UID "1" or "2" opens popup 1 or popup 2, as the log lines
// below show.
TTwoPopUps MakeTwoPopUps(TSkinComponent& skin, int bCloseOtherPopUps)
{
    TTwoPopUps s;
    s.Page = AddPage(skin, QStringLiteral("Home"));
    // The page area runs from y 25 to 301 between the bars, which is 276 rows.
    AddPicture(*s.Page, 0, 0, 208, 276, Grey);
    AddButton(*s.Page, 10, 10, 40, 20, 110, QStringLiteral("1"), Green);
    s.A = AddPopUp(skin, 20, 60, 1, 1, 0);
    AddPicture(*s.A, 0, 0, 160, 100, Blue);
    AddButton(*s.A, 10, 10, 40, 20, 110, QStringLiteral("2"), Green);
    // Only B's close-others flag comes from the caller: the first test compares 0 and 1.
    s.B = AddPopUp(skin, 40, 120, 1, 0, bCloseOtherPopUps);
    AddPicture(*s.B, 0, 0, 120, 60, Orange);
    AddButton(*s.B, 10, 10, 40, 20, 204, QString(), Green);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Popups and their closing rules

TEST_F(TesterEngineTest, AButtonOfTheLastPopUpClosesItOrEveryPopUpByItsRules)
{
    // With the flag at 0, B's command closes only B. With 1, closing B closes A too.
    struct TCase {
        int BCloseOtherPopUps;
        bool AStaysOpen;
    };
    // Point (100, 150) lies inside A (20..180, 60..160) and inside B (40..160, 120..180). Its
    // colour therefore tells the top layer: orange for B, blue for A, grey for the page alone.
    for (const TCase c : {TCase{0, true}, TCase{1, false}}) {
        SCOPED_TRACE(c.BCloseOtherPopUps);
        TSkinComponent skin;
        const TTwoPopUps s = MakeTwoPopUps(skin, c.BCloseOtherPopUps);
        Engine->SetSkin(&skin);
        ShowAndClear();
        Click(15, 40);
        Click(35, 75);
        ASSERT_EQ(Engine->PopUpStack(), Stack({s.A, s.B}));
        EXPECT_EQ(Snapshot(100, 150), Orange);

        Click(55, 135);
        EXPECT_EQ(Engine->PopUpStack(), c.AStaysOpen ? Stack({s.A}) : Stack({}));
        EXPECT_EQ(Snapshot(100, 150), c.AStaysOpen ? Blue : Grey);
        // The log is the same in both cases. Only B's closing for its CLOSE_ANYCOMMAND property is
        // logged; A closing along with it writes no line.
        EXPECT_EQ(NewLines(), QStringList({
                                  QStringLiteral("Skin Action -> at x=15 y=40,  Command:110,  UID:1   <<Show PopUp 1>>"),
                                  QStringLiteral("Skin Action -> at x=35 y=75,  Command:110,  UID:2   <<Show PopUp 2>>"),
                                  QStringLiteral("Skin Action -> at x=55 y=135,  Command:204   <<Compact memory>>"),
                                  QStringLiteral("  Engine Action -> Close Popup 2 because has CLOSE_ANYCOMMAND property"),
                              }));
        Engine->SetSkin(&Skin);
        Engine->ClearTester();
    }
}

// The popup stays open when the press lands inside it and closes when the press lands on the page.
// ClickedPopUp is already decided at the press, before the release.
TEST_F(TesterEngineTest, ThePageTakingTheFocusClosesAFocusLostPopUpAClickInsideItDoesNot)
{
    struct TCase {
        const char* Where;
        QPoint Point;
        bool Closes;
    };
    // Point (150, 250) is below A's picture (y 60..160) and so lies on the page. Point (150, 150)
    // lies inside A.
    const TCase cases[] = {
        {"a picture of the page", {150, 250}, true},
        {"a picture of the popup", {150, 150}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Where);
        TSkinComponent skin;
        const TTwoPopUps s = MakeTwoPopUps(skin, 0);
        Engine->SetSkin(&skin);
        ShowAndClear();
        Click(15, 40);
        ASSERT_EQ(Engine->PopUpStack(), Stack({s.A}));
        Press(c.Point.x(), c.Point.y());
        EXPECT_EQ(Engine->ClickedPopUp(), c.Closes ? nullptr : s.A);
        Release(c.Point.x(), c.Point.y());
        EXPECT_EQ(Engine->PopUpStack(), c.Closes ? Stack({}) : Stack({s.A}));
        const QStringList expected = c.Closes
            ? QStringList{QStringLiteral("  Engine Action -> Close Popup 1 because has Check_CLOSE_FOCUSLOST; property")}
            : QStringList{};
        // mid(1) also skips the "Show PopUp 1" skin action line of the first click, leaving only
        // what the press and release on the picture wrote.
        EXPECT_EQ(NewLines().mid(1), expected);
        Engine->SetSkin(&Skin);
        Engine->ClearTester();
    }
}

// The new button at page x 100 is clicked at screen (105, 40). It opens B, and A, which closes on
// focus loss, goes first.
TEST_F(TesterEngineTest, OpeningAPopUpFromThePageFirstClosesAFocusLostPopUpOnTop)
{
    const TTwoPopUps s = MakeTwoPopUps(Skin, 0);
    // a second page button that opens B while A is open
    AddButton(*s.Page, 100, 10, 40, 20, 110, QStringLiteral("2"), Green);
    ShowAndClear();
    Click(15, 40);
    Click(105, 40);
    EXPECT_EQ(Engine->PopUpStack(), Stack({s.B}));
    EXPECT_EQ(NewLines().at(2), QStringLiteral("  Engine Action -> Close Popup 1 because has Check_CLOSE_FOCUSLOST; property"));
    // an open popup is not opened twice
    Engine->OpenTesterPopUp(s.B);
    EXPECT_EQ(Engine->PopUpStack(), Stack({s.B}));
}

// Command 111 closes the topmost popup. With no popup open it changes neither the stack nor the
// view's layers.
TEST_F(TesterEngineTest, CloseCurrentPopUpClosesTheLastOneAndNothingWithoutOne)
{
    const TTwoPopUps s = MakeTwoPopUps(Skin, 0);
    ShowAndClear();
    // The layers of the page alone, its status bars included, are the base that the popup layers
    // are counted against.
    const int layersOfThePage = View.Layers().Count();
    Engine->ExecuteSkinCommand(111, QString());
    EXPECT_TRUE(Engine->PopUpStack().empty());
    EXPECT_EQ(View.Layers().Count(), layersOfThePage);

    Engine->OpenTesterPopUp(s.A);
    Engine->OpenTesterPopUp(s.B);
    Engine->ExecuteSkinCommand(111, QString());
    EXPECT_EQ(Engine->PopUpStack(), Stack({s.A}));
    // One layer per object of A (its picture and its button) remains above the page once B is
    // closed.
    EXPECT_EQ(View.Layers().Count(), layersOfThePage + s.A->Objects().Count());
    // Neither OpenTesterPopUp nor ExecuteSkinCommand writes a log line here.
    EXPECT_EQ(NewLines(), QStringList());
}

// Closing a popup that is not on the stack is ignored, unless that popup has CLOSE_OTHERPOPUPS. In
// that case the other popups close even though it was never open.
TEST_F(TesterEngineTest, ClosingAPopUpThatIsNotOpenChangesNothingUnlessItClosesAllOthers)
{
    TTwoPopUps s = MakeTwoPopUps(Skin, 0);
    ShowAndClear();
    Engine->OpenTesterPopUp(s.A);
    Engine->CloseTesterPopUp(s.B);
    EXPECT_EQ(Engine->PopUpStack(), Stack({s.A}));
    s.B->SetCLOSE_OTHERPOPUPS(1);
    Engine->CloseTesterPopUp(s.B);
    EXPECT_TRUE(Engine->PopUpStack().empty());
}

// A popup with no objects and a null popup are both ignored, so nothing is pushed onto the stack.
TEST_F(TesterEngineTest, APopUpWithoutObjectsOrNoPopUpOpensNothing)
{
    AddPage(Skin, QStringLiteral("P"));
    ShowAndClear();
    TSkinPopUp* empty = AddPopUp(Skin, 0, 0, 1, 1, 1);
    Engine->OpenTesterPopUp(empty);
    Engine->OpenTesterPopUp(nullptr);
    EXPECT_TRUE(Engine->PopUpStack().empty());
}

// A rebuild reopens each stacked popup that the skin still lists and drops the others, keeping the
// stack's order.
TEST_F(TesterEngineTest, ARebuildKeepsTheOpenPopUpsThatTheSkinStillHas)
{
    const TTwoPopUps s = MakeTwoPopUps(Skin, 0);
    ShowAndClear();
    Engine->OpenTesterPopUp(s.A);
    Engine->OpenTesterPopUp(s.B);
    Engine->RebuildTester();
    EXPECT_EQ(Engine->PopUpStack(), Stack({s.A, s.B}));
    EXPECT_EQ(Snapshot(100, 150), Orange);

    // Deletes A, the first popup added. The stack then keeps only B, and (30, 70), which lies
    // inside A but outside B, shows the page's grey.
    Skin.SkinPopUpsList().Delete(0);
    Engine->RebuildTester();
    EXPECT_EQ(Engine->PopUpStack(), Stack({s.B}));
    EXPECT_EQ(Snapshot(30, 70), Grey);

    // ClearPage empties the popup stack but keeps the page shown: the snapshot is grey, not empty.
    Engine->ClearPage();
    EXPECT_TRUE(Engine->PopUpStack().empty());
    EXPECT_EQ(Snapshot(100, 150), Grey);

    // the page itself went away while the tester was in the background
    Skin.SkinPagesList().Clear();
    Engine->RebuildTester();
    // With no pages left, a rebuild shows nothing: the view has no layers and there is no current
    // page.
    EXPECT_EQ(View.Layers().Count(), 0);
    EXPECT_EQ(Engine->CurrentPage(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Pages

TEST_F(TesterEngineTest, APageShowsItsObjectsAtItsOffsetUnderTheBarsOfItsType)
{
    // Screen type 0 has both bars and moves objects down by the 25-pixel top bar. Type 1 has only
    // the bottom bar and type 2 has none; neither moves the objects.
    struct TCase {
        int ScreenType;
        bool Top;
        bool Bottom;
        int ObjectScreenY;
    };
    for (const TCase c : {TCase{0, true, true, 25}, TCase{1, false, true, 0}, TCase{2, false, false, 0}}) {
        SCOPED_TRACE(c.ScreenType);
        TSkinComponent skin;
        TSkinPage* page = AddPage(skin, QStringLiteral("P"), c.ScreenType);
        AddPicture(*page, 0, 0, 208, 320, Purple);
        Engine->SetSkin(&skin);
        Engine->ShowTesterPage(0);
        const TStatusBarLayers& bars = Engine->StatusBars();
        ASSERT_EQ(bars.TopBar() != nullptr, c.Top);
        ASSERT_EQ(bars.BottomBar() != nullptr, c.Bottom);
        const auto* layer = Engine->LayerOf(page->Objects().Items(0));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->Location().Top, TFloat(c.ObjectScreenY));
        if (c.Top) {
            // The top bar covers rows 0..25 and the bottom bar rows 301..320, leaving 276 rows for
            // the page between them.
            EXPECT_EQ(bars.TopBar()->Location(), (TFloatRect{0, 0, 208, 25}));
            // A higher index draws the bar over the page's objects. MouseEvents off lets clicks on
            // a bar pass through to the objects beneath it.
            EXPECT_GT(bars.TopBar()->Index(), layer->Index());
            EXPECT_FALSE(bars.TopBar()->MouseEvents());
        }
        if (c.Bottom) {
            EXPECT_EQ(bars.BottomBar()->Location(), (TFloatRect{0, 301, 208, 320}));
            EXPECT_GT(bars.BottomBar()->Index(), layer->Index());
            EXPECT_FALSE(bars.BottomBar()->MouseEvents());
        }
        // the bars lie over the page's objects
        EXPECT_EQ(Snapshot(100, 10) == Purple, !c.Top);
        EXPECT_EQ(Snapshot(100, 310) == Purple, !c.Bottom);
        Engine->ClearTester();
        Engine->SetSkin(&Skin);
    }
}

// The actions and the caption follow the current page. The caption numbers pages from 1, while
// CurrentPageIndex counts from 0.
TEST_F(TesterEngineTest, ThePageActionsAndCaptionFollowThePageShown)
{
    AddPicture(*AddPage(Skin, QStringLiteral("First")), 0, 0, 10, 10, Grey);
    // With no objects on it, this page still counts as a page to step through.
    AddPage(Skin, QStringLiteral("Second"));   // no objects: its bars and caption show too
    AddPicture(*AddPage(Skin, QStringLiteral("Third")), 0, 0, 10, 10, Grey);
    int shown = 0;
    // Counts every page actually shown, to prove that a step past either end shows nothing.
    Engine->OnPageShown = [&shown] { ++shown; };
    Engine->ShowTesterPage(0);
    EXPECT_EQ(Engine->Caption(), QStringLiteral("Skin Tester   (Visible Page 1 \"First\")"));
    EXPECT_FALSE(Engine->PreviousPageEnabled());
    EXPECT_TRUE(Engine->NextPageEnabled());

    Engine->LogLine(QStringLiteral("something"));
    Engine->GoToNextPage();
    EXPECT_EQ(Engine->Caption(), QStringLiteral("Skin Tester   (Visible Page 2 \"Second\")"));
    EXPECT_TRUE(Engine->PreviousPageEnabled());
    EXPECT_TRUE(Engine->NextPageEnabled());
    EXPECT_NE(Engine->StatusBars().TopBar(), nullptr);
    // Changing page clears the log back to its ready line, dropping "something".
    EXPECT_EQ(Engine->Log(), QStringList{kReady});

    Engine->GoToNextPage();
    EXPECT_FALSE(Engine->NextPageEnabled());
    Engine->GoToNextPage();   // at the end: nothing
    EXPECT_EQ(Engine->CurrentPageIndex(), 2);
    Engine->GoToPreviousPage();
    Engine->GoToPreviousPage();
    Engine->GoToPreviousPage();
    EXPECT_EQ(Engine->CurrentPageIndex(), 0);
    // The count is 5: ShowTesterPage(0), two steps forward and two steps back. The step past the
    // last page and the step before the first page add nothing.
    EXPECT_EQ(shown, 5);
}

// An index past the end throws the list error, carrying the bad index, after the previous page's
// layers are already gone.
TEST_F(TesterEngineTest, APageNumberOutsideTheSkinRaisesTheListErrorAndLeavesTheViewEmpty)
{
    AddPicture(*AddPage(Skin, QStringLiteral("Only")), 0, 0, 10, 10, Grey);
    Engine->ShowTesterPage(0);
    try {
        Engine->ShowTesterPage(3);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (3)"));
    }
    EXPECT_EQ(View.Layers().Count(), 0);
}

// Command 101 goes to the page whose index is the UID minus 1. "2" gives index 1. "99" and "0"
// give 98 and -1, both out of bounds. "x" and "" are not integers. Each error is logged and the
// page stays shown.
TEST_F(TesterEngineTest, GoToPageFollowsItsUidAndLogsABadOneWithoutLeavingThePage)
{
    struct TCase {
        const char* Uid;
        int PageAfter;
        const char* ErrorLine;
    };
    const TCase cases[] = {
        {"2", 1, nullptr},
        {"x", 0, "  Engine Action -> 'x' is not a valid integer value"},
        {"99", 0, "  Engine Action -> List index out of bounds (98)"},
        {"", 0, "  Engine Action -> '' is not a valid integer value"},
        {"0", 0, "  Engine Action -> List index out of bounds (-1)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Uid);
        TSkinComponent skin;
        TSkinPage* first = AddPage(skin, QStringLiteral("One"));
        // The button covers screen y 25..45 on a normal page, so the click at (5, 30) hits it.
        TUserButton* button = AddButton(*first, 0, 0, 40, 20, 101, QString::fromLatin1(c.Uid), Green);
        AddPicture(*AddPage(skin, QStringLiteral("Two")), 0, 0, 208, 276, Purple);
        Engine->SetSkin(&skin);
        ShowAndClear();
        // the error is written even with the engine's lines switched off
        Engine->ShowEngineActions = false;
        Click(5, 30);
        EXPECT_EQ(Engine->CurrentPageIndex(), c.PageAfter);
        const QStringList lines = NewLines();
        // One line is the skin action alone. A second line is the error.
        ASSERT_EQ(lines.size(), c.ErrorLine ? 2 : 1);
        if (c.ErrorLine) {
            EXPECT_EQ(lines.at(1), QString::fromLatin1(c.ErrorLine));
            // the page stays shown and its button works on
            EXPECT_NE(Engine->LayerOf(button), nullptr);
            EXPECT_EQ(Snapshot(5, 30), Green);
        } else {
            // Page Two's picture sits where the button was, so purple proves the page change.
            EXPECT_EQ(Snapshot(5, 30), Purple);
        }
        Engine->ShowEngineActions = true;
        Engine->ClearTester();
        Engine->SetSkin(&Skin);
    }
}

// Command 110 opens the popup whose index is the UID minus 1. With one popup in the skin, "3"
// gives index 2, which is out of bounds, and "y" is not an integer. Either way the stack stays
// empty and the error is the last line of the log.
TEST_F(TesterEngineTest, ShowPopUpWithABadUidLogsItsError)
{
    struct TCase {
        const char* Uid;
        const char* ErrorLine;
    };
    for (const TCase c : {TCase{"y", "  Engine Action -> 'y' is not a valid integer value"},
                          TCase{"3", "  Engine Action -> List index out of bounds (2)"}}) {
        SCOPED_TRACE(c.Uid);
        TSkinComponent skin;
        AddButton(*AddPage(skin, QStringLiteral("P")), 0, 0, 40, 20, 110, QString::fromLatin1(c.Uid), Green);
        AddPicture(*AddPopUp(skin, 0, 100, 1, 1, 0), 0, 0, 20, 20, Blue);
        Engine->SetSkin(&skin);
        ShowAndClear();
        Click(5, 30);
        EXPECT_TRUE(Engine->PopUpStack().empty());
        EXPECT_EQ(NewLines().last(), QString::fromLatin1(c.ErrorLine));
        Engine->ClearTester();
        Engine->SetSkin(&Skin);
    }
}

// ---------------------------------------------------------------------------------------------
// The mouse

TEST_F(TesterEngineTest, TheSkinActionLineNamesThePagePointOfThePressAndTheCommand)
{
    // The line gives the page point of the press and the command number, adds ", UID:..." only
    // when the UID is not empty, and ends with the command's description. Command 999 is reported
    // as a custom command. With ShowSkinActions off, no line is written.
    struct TCase {
        int Command;
        const char* Uid;
        bool ShowSkinActions;
        const char* Line;
    };
    const TCase cases[] = {
        {204, "", true, "Skin Action -> at x=8 y=40,  Command:204   <<Compact memory>>"},
        {102, "101f52eb", true, "Skin Action -> at x=8 y=40,  Command:102,  UID:101f52eb   <<Start Audio>>"},
        {999, "", true, "Skin Action -> at x=8 y=40,  Command:999   <<Custom Command>>"},
        {204, "", false, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        TSkinComponent skin;
        // a button at Y 10 of a normal page lies at screen y 35 and below
        AddButton(*AddPage(skin, QStringLiteral("P")), 5, 10, 30, 20, c.Command, QString::fromLatin1(c.Uid), Green);
        Engine->SetSkin(&skin);
        Engine->ShowSkinActions = c.ShowSkinActions;
        ShowAndClear();
        Click(8, 40);
        // ClickPoint records the page point, not the control point the view received.
        EXPECT_EQ(Engine->ClickPoint(), QPoint(8, 40));
        EXPECT_EQ(NewLines(), c.Line ? QStringList{QString::fromLatin1(c.Line)} : QStringList{});
        // Reset because the engine carries its flags from one case to the next.
        Engine->ShowSkinActions = true;
        Engine->ClearTester();
        Engine->SetSkin(&Skin);
    }
}

// Each button kind is tried with and without a pressed image. A Pressed of 0 means none, so the
// normal green must stay while the mouse is down.
TEST_F(TesterEngineTest, AButtonShowsItsPressedImageWhileTheMouseIsDown)
{
    struct TCase {
        bool Masked;
        TColor32 Pressed;   // 0: no pressed image
    };
    for (const TCase c : {TCase{false, Orange}, TCase{false, 0}, TCase{true, Orange}, TCase{true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.Masked << " " << c.Pressed);
        TSkinComponent skin;
        // Screen type 2 has no bars, so page point (10, 10) lies on the object's own point (10,
        // 10).
        TSkinPage* page = AddPage(skin, QStringLiteral("P"), 2);
        if (c.Masked)
            AddMaskedButton(*page, 0, 0, 30, 20, 204, QString(), Green, c.Pressed);
        else
            AddButton(*page, 0, 0, 30, 20, 204, QString(), Green, c.Pressed);
        Engine->SetSkin(&skin);
        Engine->ShowTesterPage(0);
        Press(10, 10);
        EXPECT_EQ(Snapshot(10, 10), c.Pressed ? c.Pressed : Green);
        Release(10, 10);
        EXPECT_EQ(Snapshot(10, 10), Green);
        Engine->ClearTester();
        Engine->SetSkin(&Skin);
    }
}

TEST_F(TesterEngineTest, APressedMaskOfAnotherSizeIsRescaledToItsPicture)
{
    // A 30 x 20 pressed picture, orange on its left half and purple on its right, with an
    // opaque mask of 15 x 10: pressed, the whole picture shows, as a store and the build make
    // it (not the picture cut to the mask's size and stretched); the skin keeps its mask.
    TSkinComponent skin;
    TSkinPage* page = AddPage(skin, QStringLiteral("P"), 2);
    TUserMaskedButton* button = AddMaskedButton(*page, 0, 0, 30, 20, 204, QString(), Green, Orange);
    // Paints the right half (x 15..30) purple, leaving the left half orange. The points (5, 10)
    // and (25, 10) then tell the halves apart.
    button->PressedBitmap.FillRect(15, 0, 30, 20, Purple);
    button->MaskPressedBitmap.SetSize(15, 10, clWhite32);
    Engine->SetSkin(&skin);
    Engine->ShowTesterPage(0);
    Press(10, 10);
    EXPECT_EQ(Snapshot(5, 10), Orange);
    EXPECT_EQ(Snapshot(25, 10), Purple);
    // The mask in the skin keeps its 15-pixel width: the rescaling happens only in what the tester
    // draws.
    EXPECT_EQ(button->MaskPressedBitmap.Width(), 15);
    Release(10, 10);
    EXPECT_EQ(Snapshot(25, 10), Green);
    Engine->ClearTester();
    Engine->SetSkin(&Skin);
}

TEST_F(TesterEngineTest, AReleaseRunsOnlyTheButtonPressedSinceTheLastRelease)
{
    // A press on no object captures nothing, so its release is delivered to the object under
    // the pointer: that object was never pressed, and the button clicked before it is done.
    TSkinPage* page = AddPage(Skin, QStringLiteral("P"), 2);
    // Without bars or a background picture, the press at (60, 60) lands on no object. The release
    // at (110, 110) lands inside the blue button (100..130, 100..120).
    AddButton(*page, 0, 0, 30, 20, 204, QString(), Green);
    AddButton(*page, 100, 100, 30, 20, 101, QStringLiteral("1"), Blue);
    ShowAndClear();
    Click(10, 10);
    ASSERT_EQ(NewLines(), QStringList{QStringLiteral("Skin Action -> at x=10 y=10,  Command:204   <<Compact memory>>")});

    Press(60, 60);
    Release(110, 110);
    // Still just the first click's line: the blue button took a release without a press and ran
    // nothing.
    EXPECT_EQ(NewLines().size(), 1);
    EXPECT_EQ(Engine->PressedLayer(), nullptr);
    // The blue button shows its normal image because it was never drawn as pressed.
    EXPECT_EQ(Snapshot(110, 110), Blue);

    // the next press and release on a button still run it
    Click(110, 110);
    EXPECT_EQ(NewLines().size(), 2);
}

// The two labels lie exactly over their buttons. On the page, a click goes through the label to
// the button beneath it. In the popup, the label takes the click itself.
TEST_F(TesterEngineTest, APageLabelLetsClicksThroughAPopUpLabelTakesThem)
{
    TSkinPage* page = AddPage(Skin, QStringLiteral("P"));
    AddButton(*page, 0, 0, 60, 20, 204, QString(), Green);
    AddLabel(*page, 0, 0, 60, 20, QStringLiteral("Over"));
    TSkinPopUp* popup = AddPopUp(Skin, 0, 100, 1, 1, 0);
    AddButton(*popup, 0, 0, 60, 20, 204, QString(), Green);
    AddLabel(*popup, 0, 0, 60, 20, QStringLiteral("Over"));
    ShowAndClear();
    // The page button covers screen y 25..45 under the top bar. Popup objects are not moved, so
    // the popup's button covers y 100..120.
    Click(10, 30);
    EXPECT_EQ(NewLines(), QStringList{QStringLiteral("Skin Action -> at x=10 y=30,  Command:204   <<Compact memory>>")});

    Engine->OpenTesterPopUp(popup);
    Engine->ClearMemo();
    Click(10, 105);
    // the popup's label was pressed: no command, and it keeps its popup open
    EXPECT_EQ(NewLines(), QStringList{});
    EXPECT_EQ(Engine->PopUpStack(), Stack({popup}));
    // The press on the popup's label still counts as a press inside the popup, which is why it
    // stays open.
    EXPECT_EQ(Engine->ClickedPopUp(), popup);
}

// Inside the screen the status gives the page point. The cases show x up to 210 and y up to 320
// reported as they are. The points (250, 10), (211, 5), (-3, 10) and (20, 321) all give zero.
TEST_F(TesterEngineTest, TheStatusTextShowsThePagePointOrZeroOutsideTheScreen)
{
    AddPage(Skin, QStringLiteral("P"));
    Engine->ShowTesterPage(0);
    QString status;
    Engine->OnMouseStatus = [&status](const QString& text) { status = text; };
    struct TCase {
        QPoint Page;
        const char* Text;
    };
    const TCase cases[] = {
        {{100, 50}, "Mouse at x=100  y=50"},
        {{210, 320}, "Mouse at x=210  y=320"},
        {{250, 10}, "Mouse at x=0  y=0"},
        {{211, 5}, "Mouse at x=0  y=0"},
        {{-3, 10}, "Mouse at x=0  y=0"},
        {{20, 321}, "Mouse at x=0  y=0"},
    };
    for (const TCase& c : cases) {
        const QPoint control = Control(c.Page.x(), c.Page.y());
        View.MouseMove(0, control.x(), control.y());
        EXPECT_EQ(status, QString::fromLatin1(c.Text)) << c.Page.x() << "," << c.Page.y();
    }
}

// The page change and the menu closing both start inside a layer's own mouse handler. The freeing
// of that layer must wait until the handler has returned.
TEST_F(TesterEngineTest, NoLayerIsFreedWhileItsOwnMouseHandlerRuns)
{
    TSkinPage* first = AddPage(Skin, QStringLiteral("One"));
    TUserButton* toPage2 = AddButton(*first, 0, 0, 40, 20, 101, QStringLiteral("2"), Green);
    TUserButton* menu = AddButton(*first, 100, 0, 40, 20, 103, QString(), Green);
    AddButton(*AddPage(Skin, QStringLiteral("Two")), 0, 0, 40, 20, 101, QStringLiteral("1"), Purple);
    ShowAndClear();

    struct TWatch {
        TLayerRef<TCustomLayer> Layer;
        int FreedInsideHandler = 0;
        int Freed = 0;
    };
    // Hooks a layer's OnDestroy to count its frees and how many of them ran inside a mouse
    // handler. The record is shared with the hook, so it stays alive after the layer is gone.
    auto watch = [this](TCustomLayer* layer) {
        auto w = std::make_shared<TWatch>();
        w->Layer = layer;
        layer->OnDestroy = [this, w](TCustomLayer*) {
            ++w->Freed;
            w->FreedInsideHandler += Engine->InMouseHandler() ? 1 : 0;
        };
        return w;
    };

    // a page change from the button's own release
    const auto button = watch(Engine->LayerOf(toPage2));
    Click(5, 30);
    EXPECT_EQ(Engine->CurrentPageIndex(), 1);
    // The layer reference reads false once its layer is freed.
    EXPECT_FALSE(button->Layer);
    EXPECT_EQ(button->Freed, 1);
    EXPECT_EQ(button->FreedInsideHandler, 0);
    // every layer of the old page went; the new page is whole and visible
    for (int i = 0; i < View.Layers().Count(); ++i)
        EXPECT_TRUE(View.Layers().Items(i)->Visible()) << i;
    // Page Two's purple button lies at the same point, so the new page is the one drawn.
    EXPECT_EQ(Snapshot(5, 30), Purple);

    // a menu closed by a release on itself
    Click(5, 30);
    Click(105, 30);
    ASSERT_NE(Engine->MenuLayer(), nullptr);
    const auto shown = watch(Engine->MenuLayer());
    // Point (50, 100) lies inside the menu at (0, 20), so this release on the menu itself closes
    // it.
    Click(50, 100);
    EXPECT_EQ(Engine->MenuLayer(), nullptr);
    EXPECT_EQ(shown->Freed, 1);
    EXPECT_EQ(shown->FreedInsideHandler, 0);
    (void)menu;
}

// ---------------------------------------------------------------------------------------------
// Shell menus

TEST_F(TesterEngineTest, EachMenuCommandShowsItsMenuWhichClosesByReleaseOnItOrAPressElsewhere)
{
    // Each menu appears with its top-left corner at page point (0, 20), whatever the position of
    // the button that opened it. The menu layer is the topmost layer of the view.
    struct TCase {
        int Command;
        int Menu;
        int Width;
        int Height;
        const char* Description;
    };
    const TCase cases[] = {
        {103, ShellMenu::Main, 150, 249, "Show Zentrel Main Menu"},
        {411, ShellMenu::Tasks, 180, 249, "Show Zentrel Tasks Menu"},
        {414, ShellMenu::Uni, 144, 153, "Show Zentrel Uni Menu"},
        {413, ShellMenu::New, 151, 185, "Show Zentrel New Menu"},
        {410, ShellMenu::Favourites, 172, 134, "Show Zentrel Favorites Menu"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        TSkinComponent skin;
        TSkinPage* page = AddPage(skin, QStringLiteral("P"));
        AddPicture(*page, 0, 0, 208, 276, Grey);
        // right of every menu
        AddButton(*page, 185, 240, 20, 20, c.Command, QString(), Green);
        Engine->SetSkin(&skin);
        ShowAndClear();
        const QString opened = QStringLiteral("Skin Action -> at x=190 y=270,  Command:%1   <<%2>>")
                                   .arg(c.Command)
                                   .arg(QString::fromLatin1(c.Description));

        Click(190, 270);
        ASSERT_EQ(Engine->ShownMenu(), c.Menu);
        const TBitmapLayer* menu = Engine->MenuLayer();
        EXPECT_EQ(QSize(menu->Bitmap().Width(), menu->Bitmap().Height()), QSize(c.Width, c.Height));
        EXPECT_EQ(ShellMenuSize(c.Menu), QSize(c.Width, c.Height));
        EXPECT_EQ(menu->Location(), (TFloatRect{0, 20, TFloat(c.Width), TFloat(20 + c.Height)}));
        EXPECT_EQ(View.Layers().Items(View.Layers().Count() - 1), menu);
        // a press on the menu does nothing; the release closes it
        Press(50, 100);
        EXPECT_EQ(NewLines(), QStringList{opened});
        Release(50, 100);
        EXPECT_EQ(Engine->MenuLayer(), nullptr);

        Click(190, 270);
        ASSERT_NE(Engine->MenuLayer(), nullptr);
        // A press outside the menu closes it at once, before any release, with the "lost focus"
        // line.
        Press(195, 100);
        EXPECT_EQ(Engine->MenuLayer(), nullptr);
        Release(195, 100);
        EXPECT_EQ(NewLines(), QStringList({
                                  opened,
                                  QStringLiteral("  Engine Action -> Close Last Active Zentrel Menu end Execute a command"),
                                  opened,
                                  QStringLiteral("  Engine Action -> Close Last Active Zentrel Menu because has lost focus"),
                              }));
        Engine->ClearTester();
        Engine->SetSkin(&Skin);
    }
}

// With ShowZentrelMenus off, the menu command is still logged as a skin action but adds no layer.
TEST_F(TesterEngineTest, WithZentrelMenusOffNoMenuIsDrawn)
{
    AddButton(*AddPage(Skin, QStringLiteral("P")), 185, 240, 20, 20, 103, QString(), Green);
    Engine->ShowZentrelMenus = false;
    ShowAndClear();
    const int layers = View.Layers().Count();
    Click(190, 270);
    EXPECT_EQ(Engine->MenuLayer(), nullptr);
    EXPECT_EQ(View.Layers().Count(), layers);
    EXPECT_EQ(NewLines().size(), 1);
}

TEST_F(TesterEngineTest, TheSnapshotShowsTheMenuInTheSkinsMenuColours)
{
    // Colours left at clNone fall back to the default menu colours. The skin's own TColor values
    // arrive with their byte order reversed into an opaque TColor32: for example 0x0000FF becomes
    // 0xFFFF0000 and 0xFF0000 becomes 0xFF0000FF.
    struct TCase {
        const char* Name;
        TColor Background, Text, Highlight, HighlightText;
        TColor32 ExpectBackground, ExpectText, ExpectHighlight, ExpectHighlightText;
    };
    const TCase cases[] = {
        {"defaults", clNone, clNone, clNone, clNone, 0xFF8ECAEAu, 0xFF000000u, 0xFF0472B3u, 0xFFFFFFFFu},
        {"the skin's", TColor(0x0000FF), TColor(0xFF0000), TColor(0x00FF00), TColor(0x00FFFF), 0xFFFF0000u,
         0xFF0000FFu, 0xFF00FF00u, 0xFFFFFF00u},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSkinComponent skin;
        skin.SetColorForBackground(c.Background);
        skin.SetColorForForeground(c.Text);
        skin.SetColorForHighlight(c.Highlight);
        skin.SetColorForHighlightText(c.HighlightText);
        // neither of these two is used by the menus
        skin.SetColorForDialogBackground(TColor(0x123456));
        skin.SetColorForButtonFace(TColor(0x654321));
        AddPicture(*AddPage(skin, QStringLiteral("P")), 0, 0, 208, 276, Grey);
        Engine->SetSkin(&skin);
        Engine->ShowTesterPage(0);
        TBitmap32 before;
        Engine->PaintSnapshot(before);
        Engine->ShowShellMenu(ShellMenu::Main);
        TBitmap32 snapshot;
        Engine->PaintSnapshot(snapshot);
        // the menu's background starts at its pixel (1, 2), page pixel (1, 22)
        EXPECT_EQ(snapshot.Pixel(1, 22), c.ExpectBackground);
        // The main menu is 150 x 249 at (0, 20), so page (146, 267) is menu pixel (146, 247), near
        // its bottom-right corner.
        EXPECT_EQ(snapshot.Pixel(146, 267), c.ExpectBackground);
        // the highlight bar: menu rows 53 to 71
        EXPECT_EQ(snapshot.Pixel(120, 74), c.ExpectHighlight);
        EXPECT_EQ(snapshot.Pixel(120, 91), c.ExpectHighlight);
        // above and right of the menu the screen is as it was
        EXPECT_EQ(snapshot.Pixel(100, 19), before.Pixel(100, 19));
        // Row 19 lies above the menu and column 150 lies right of its 150 columns (0..149).
        EXPECT_EQ(snapshot.Pixel(150, 100), before.Pixel(150, 100));
        // the texts: "Desktop" in the text colour, "New" in the highlight-text colour
        auto holds = [&snapshot](QRect r, TColor32 color) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (snapshot.Pixel(x, y) == color)
                        return true;
            return false;
        };
        EXPECT_TRUE(holds(QRect(28, 26, 60, 13), c.ExpectText));
        EXPECT_TRUE(holds(QRect(28, 76, 30, 13), c.ExpectHighlightText));
        Engine->ClearTester();
        Engine->SetSkin(&Skin);
    }
}

TEST_F(TesterEngineTest, TheMenuStaysOnItsPagePointWhenTheViewIsResized)
{
    AddPicture(*AddPage(Skin, QStringLiteral("P")), 0, 0, 208, 276, Grey);
    Engine->ShowTesterPage(0);
    Engine->ShowShellMenu(ShellMenu::Uni);
    // The screen is centred again in the larger view. The menu must follow it, so page point (1,
    // 22) is checked both in the view's buffer and in the snapshot.
    View.SetSize(500, 600);
    const QPoint corner = Control(1, 22);
    EXPECT_EQ(View.PaintBuffer().Pixel(corner.x(), corner.y()), DefaultMenuColor::Background);
    EXPECT_EQ(Snapshot(1, 22), DefaultMenuColor::Background);
}

// ---------------------------------------------------------------------------------------------
// Objects freed by the editors while the tester shows them

namespace {

// A tester engine on its own view, beside page and popup editors that share one objects list and
// edit the same Skin as the tester.
class TesterBesideTheEditors : public TEditorTest {
protected:
    void SetUp() override
    {
        TEditorTest::SetUp();
        TesterView.SetSize(300, 400);
        Engine = std::make_unique<TTesterEngine>(TesterView);
        Engine->SetSkin(&Skin);
        // The editors' view has exactly the size of the screen.
        EditorView.SetSize(208, 320);
    }
    // Frees the editors first and the engine last.
    void FreeEditors() override
    {
        Pages.reset();
        PopUps.reset();
        Engine.reset();
    }
    /** A press and a release at a page point of the tester, as its view delivers them. */
    void ClickTester(int x, int y)
    {
        const QPoint c = TesterView.BitmapToControl(QPoint(x, y));
        TesterView.MouseDown(TMouseButton::mbLeft, ssLeft, c.x(), c.y());
        TesterView.MouseUp(TMouseButton::mbLeft, 0, c.x(), c.y());
    }

    TImgView32 TesterView;
    std::unique_ptr<TTesterEngine> Engine;
    TImgView32 EditorView;
    TObjectsListController List;
    std::unique_ptr<TPageEditorController> Pages;
    std::unique_ptr<TPopUpEditorController> PopUps;
};

} // namespace

TEST_F(TesterBesideTheEditors, AnObjectFreedInAnEditorLeavesTheTesterAtOnce)
{
    // The tester stays open beside the editors and is not activated again: its presses come
    // straight after the editor's action, where the freed objects' layers lay.
    TSkinPage* page = AddPage(Skin, QStringLiteral("Home"));
    AddPicture(*page, 0, 0, 208, 276, Grey);
    AddButton(*page, 10, 10, 40, 20, 110, QStringLiteral("1"), Green, Orange);   // screen (15, 40)
    // The popup's button lies at screen 20+10 = 30 and 100+10 = 110, and is clicked at (35, 115).
    // The page button is clicked at (15, 40).
    TSkinPopUp* popup = AddPopUp(Skin, 20, 100, 0, 0, 0);
    AddPicture(*popup, 0, 0, 120, 60, Blue);
    AddMaskedButton(*popup, 10, 10, 40, 20, 204, QString(), Green, Purple);       // screen (35, 115)

    // What the page and popup files hold that the editors load over the shown ones.
    TSkinPage pageFile;
    AddPicture(pageFile, 0, 0, 208, 276, Purple);
    const QString pageFileName = Folder.File(QStringLiteral("other.Spf"));
    ASSERT_TRUE(pageFile.SaveToFile(pageFileName));
    TSkinPopUp popupFile;
    AddPicture(popupFile, 0, 0, 120, 60, Orange);
    const QString popupFileName = Folder.File(QStringLiteral("other.Suf"));
    ASSERT_TRUE(popupFile.SaveToFile(popupFileName));

    struct TCase {
        const char* Name;
        bool PopUp;    // the freed object lies in the popup
        // Frees or replaces the object at index 1, the button, while the tester still shows it.
        std::function<void()> Free;
    };
    const TCase cases[] = {
        {"deleted in the page editor", false,
         [&] {
             List.SelectVSTNodeByIndex(1);
             Dialogs->QueueResult(mrYes);
             List.ActionDeleteExecute();
         }},
        {"deleted in the popup editor", true,
         [&] {
             List.SelectVSTNodeByIndex(1);
             Dialogs->QueueResult(mrYes);
             List.ActionDeleteExecute();
         }},
        {"page file loaded over the page", false,
         [&] {
             Dialogs->QueueFileName(pageFileName);
             Pages->ActionPageLoadFromFileExecute();
         }},
        {"popup file loaded over the popup", true,
         [&] {
             Dialogs->QueueFileName(popupFileName);
             PopUps->ActionPopUpLoadFromFileExecute();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from the skin above.
        while (page->Objects().Count() > 0)
            page->Objects().Delete(0);
        while (popup->Objects().Count() > 0)
            popup->Objects().Delete(0);
        AddPicture(*page, 0, 0, 208, 276, Grey);
        AddButton(*page, 10, 10, 40, 20, 110, QStringLiteral("1"), Green, Orange);
        AddPicture(*popup, 0, 0, 120, 60, Blue);
        AddMaskedButton(*popup, 10, 10, 40, 20, 204, QString(), Green, Purple);

        Engine->ShowTesterPage(0);
        ClickTester(15, 40);   // opens the popup
        ASSERT_EQ(Engine->PopUpStack().size(), 1u);
        // Taken before the editor acts, so that afterwards it can be looked up as an address among
        // the remaining layers.
        TPageObject* freed = c.PopUp ? popup->Objects().Items(1) : page->Objects().Items(1);
        ASSERT_NE(Engine->LayerOf(freed), nullptr);
        const QPoint at = c.PopUp ? QPoint(35, 115) : QPoint(15, 40);

        // Only the editor of the container that holds the freed object is created, and it shows
        // that container.
        if (c.PopUp) {
            PopUps = std::make_unique<TPopUpEditorController>(EditorView, List);
            PopUps->ShowPopUp(popup);
        } else {
            Pages = std::make_unique<TPageEditorController>(EditorView, List);
            Pages->ShowPage(page);
        }
        c.Free();

        // The objects the skin still holds. No visible object layer of the tester may show
        // anything outside this set.
        const std::set<const TPageObject*> objects = ObjectsOfSkin(Skin);
        TLayerCollection& layers = TesterView.Layers();
        for (int i = 0; i < layers.Count(); ++i)
            if (auto* layer = dynamic_cast<TPageObjectLayer*>(layers.Items(i)); layer && layer->Visible()) {
                EXPECT_TRUE(objects.count(layer->Obj())) << "a layer shows a freed object";
            }
        EXPECT_EQ(TPageObjectLayer::FindLayerOf(freed), nullptr);
        // A press where the freed object lay reaches what lies under it, and no freed object.
        const QPoint c0 = TesterView.BitmapToControl(at);
        TesterView.MouseDown(TMouseButton::mbLeft, ssLeft, c0.x(), c0.y());
        // The press at the freed object's place may hit nothing or a surviving object, never the
        // freed one.
        EXPECT_TRUE(!Engine->PressedLayer() || objects.count(Engine->PressedLayer()->Obj()));
        TesterView.MouseUp(TMouseButton::mbLeft, 0, c0.x(), c0.y());
        // Activated again, the tester shows what the skin holds now.
        Engine->RebuildTester();
        // After the rebuild every object layer is checked, hidden ones included.
        for (int i = 0; i < layers.Count(); ++i)
            if (auto* layer = dynamic_cast<TPageObjectLayer*>(layers.Items(i))) {
                EXPECT_TRUE(objects.count(layer->Obj())) << "a layer shows a freed object";
            }

        // The editors are freed and the list is detached at the end of each case, so the next case
        // builds them from scratch.
        Pages.reset();
        PopUps.reset();
        List.SetCollection(nullptr);
    }
}

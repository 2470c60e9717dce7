// The object list's logic without widgets: the add menu of pages and popups, the rows and
// their texts, the selection and move rules, and the exact list-changed events of every
// action, recorded by a fake editor with a fake modal opener; copy and paste between a page
// and a popup through the designer clipboard.

#include "designer/canvas/ObjectsListController.h"

#include "common/QtPrinters.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/canvas/XVirtualTreesUtils.h"
#include "designer/support/DesignerTestSupport.h"
#include "document/UnitClipboard.h"
#include "document/XSkinPage.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>
#include <functional>

using namespace DesignerTest;

namespace {

/** One event as the editor saw it, with the state of the list at that moment. */
struct TSeen {
    // The two values handed to OnListChangedEvent, exactly as the controller sent them.
    int Action, Item;
    int Objects;          // the collection's count
    bool RowsInStep;      // one row per object
    bool InspectorValid;  // the inspector shows nothing or an object of the collection
};

/** A page or popup list bound to a fake editor that records every event. */
class TRecordedList {
public:
    // Every callback is set before SetCollection, so anything the binding sends is recorded too.
    explicit TRecordedList(int kind) : List(kind)
    {
        List.OnListChangedEvent = [this](TObjectsListController* sender, int action, int item) {
            EXPECT_EQ(sender, &List);
            // An inspected object counts as valid only while the collection still holds it; null
            // counts as valid.
            const bool inspectorValid = !Inspected || Objects.IndexOf(static_cast<TWCollectionItem*>(Inspected)) >= 0;
            Seen.push_back({action, item, Objects.Count(), List.RowCount() == Objects.Count(), inspectorValid});
        };
        List.OnInspect = [this](TPersistent* object) { Inspected = object; };
        List.OnRowChanged = [this](int row) { RowsChanged.push_back(row); };
        // Stands in for the modal editors: it records the editor's name and answers EditorAnswer,
        // so a test chooses whether the new object is kept.
        List.OpenModalEditor = [this](const QString& name, TPageObject* object) {
            Opened.append(name);
            // The new object is already in the list while its editor runs.
            EXPECT_GE(Objects.IndexOf(object), 0);
            return EditorAnswer;
        };
        List.SetCollection(&Objects);
    }

    template <class T>
    T* Add()
    {
        // Creates the object through the collection itself, so it is in Objects without the
        // controller hearing of it until a refill.
        return static_cast<T*>(Objects.Add(T::StaticClass()));
    }
    /** The events since the last call, as "action,item" separated by blanks. */
    QString Events()
    {
        // Draining Seen makes each check see only the events of the actions since the previous
        // call, e.g. "3,-1 1,-1".
        QStringList parts;
        for (const TSeen& s : Seen)
            parts.append(QStringLiteral("%1,%2").arg(s.Action).arg(s.Item));
        Seen.clear();
        return parts.join(QLatin1Char(' '));
    }
    /** The class names of the objects in order. */
    QStringList Classes() const
    {
        QStringList names;
        for (int i = 0; i < Objects.Count(); ++i)
            names.append(Objects.Items(i)->ClassName());
        return names;
    }
    /** Refills the rows as after the objects were set up; forgets the events of that. */
    void Refill()
    {
        List.RefillList();
        // Setup events are dropped so that a test's checks cover only the action under test.
        Seen.clear();
    }
    void Select(int row)
    {
        // A row of -1 clears the selection, as RowClicked(-1) does in the binding test.
        List.RowClicked(row);
        Seen.clear();
    }

    // Declared before List, so the collection is built before the controller and destroyed after
    // it; the controller never outlives what it is bound to.
    TPageObjectsList Objects;
    TObjectsListController List;
    std::vector<TSeen> Seen;
    TPersistent* Inspected = nullptr;
    std::vector<int> RowsChanged;
    QStringList Opened;
    // Defaults to mrOk, so a new object's editor accepts it unless a test says otherwise.
    int EditorAnswer = mrOk;
};

class ObjectsListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectClasses();
        RegisterInspectorTables();
    }
    void SetUp() override
    {
        // Each test gets fresh settings that record help topics; copy, paste and help reach these
        // through GetProgramSettings(). Settings keeps a plain pointer for reading the topics,
        // while ownership passes to SetProgramSettings.
        auto settings = TCommonProgramSettings::Create<THelpRecordingSettings>();
        Settings = settings.get();
        SetProgramSettings(std::move(settings));
    }
    // Dropped after each test so that no later test sees the settings or their clipboard.
    void TearDown() override { SetProgramSettings(nullptr); }

    TProgramFolderScope Folder;
    // Answers the message boxes from the queue filled by QueueResult and records each call, with
    // its kind, text, type and buttons.
    TScriptedDialogsGuard Dialogs;
    THelpRecordingSettings* Settings = nullptr;
    // Page and PopUp are built after Folder and Dialogs and are destroyed before them.
    TRecordedList Page{lkPage};
    TRecordedList PopUp{lkPopUp};
};

QStringList Captions(const std::vector<TAddMenuItem>& menu)
{
    QStringList captions;
    for (const TAddMenuItem& item : menu)
        captions.append(item.Caption);
    return captions;
}

// Only the captions of the entries that are not enabled, in menu order.
QStringList Disabled(const std::vector<TAddMenuItem>& menu)
{
    QStringList captions;
    for (const TAddMenuItem& item : menu)
        if (!item.Enabled)
            captions.append(item.Caption);
    return captions;
}

// The page's add menu in its own order, which is not the order of the image indexes.
const QStringList PageKinds = {
    QStringLiteral("Background"), QStringLiteral("Lock Icon"), QStringLiteral("Trash Icon"), QStringLiteral("TODAY"),
    QStringLiteral("TODAY Indicator"), QStringLiteral("Label"), QStringLiteral("Picture"), QStringLiteral("Picture Masked"),
    QStringLiteral("Button"), QStringLiteral("Button Masked")};
const QStringList PopUpKinds = {QStringLiteral("Background"), QStringLiteral("Label"), QStringLiteral("Picture"),
                                QStringLiteral("Picture Masked"), QStringLiteral("Button"), QStringLiteral("Button Masked")};

// Add menu

TEST_F(ObjectsListTest, ThePageMenuOffersTheTenKindsWithTheirIconsAndClasses)
{
    const std::vector<TAddMenuItem> menu = Page.List.BuildAddMenu();
    EXPECT_EQ(Captions(menu), PageKinds);
    EXPECT_EQ(Disabled(menu), QStringList());
    // The image index and class of each caption in PageKinds, by position.
    const int icons[] = {1, 6, 7, 9, 10, 8, 2, 3, 4, 5};
    const TWItemClassRef* classes[] = {&TPageBackGround::StaticClass(), &TPageLockIcon::StaticClass(),
        &TPageTrashIcon::StaticClass(), &TPageTODAY::StaticClass(), &TPageTODAYINDICATOR::StaticClass(),
        &TPageLABEL::StaticClass(), &TPagePicture::StaticClass(), &TPageMaskedPicture::StaticClass(),
        &TUserButton::StaticClass(), &TUserMaskedButton::StaticClass()};
    for (size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].ImageIndex, icons[i]) << i;
        EXPECT_EQ(menu[i].ItemClass, classes[i]) << i;
        // A page menu has no submenus.
        EXPECT_TRUE(menu[i].Items.empty());
    }
}

TEST_F(ObjectsListTest, SingleInstanceKindsAlreadyOnThePageAreDisabled)
{
    struct Case {
        std::vector<const TWItemClassRef*> present;
        QStringList disabled;
    };
    // The captions never change; only the Enabled flag does. Background, Lock Icon, Trash Icon and
    // TODAY are disabled once present. The TODAY Indicator stays enabled even when it is present,
    // and labels and pictures never disable anything.
    const Case cases[] = {
        {{&TPageLABEL::StaticClass(), &TPagePicture::StaticClass()}, {}},
        {{&TPageBackGround::StaticClass()}, {QStringLiteral("Background")}},
        {{&TPageBackGround::StaticClass(), &TPageLockIcon::StaticClass(), &TPageTrashIcon::StaticClass(),
          &TPageTODAY::StaticClass(), &TPageTODAYINDICATOR::StaticClass()},
         {QStringLiteral("Background"), QStringLiteral("Lock Icon"), QStringLiteral("Trash Icon"), QStringLiteral("TODAY")}},
    };
    for (const Case& c : cases) {
        Page.Objects.Clear();
        for (const TWItemClassRef* cls : c.present)
            Page.Objects.Add(*cls);
        const std::vector<TAddMenuItem> menu = Page.List.BuildAddMenu();
        EXPECT_EQ(Captions(menu), PageKinds);
        EXPECT_EQ(Disabled(menu), c.disabled) << c.present.size();
    }
}

TEST_F(ObjectsListTest, ThePopupMenuOffersSixKinds)
{
    EXPECT_EQ(Captions(PopUp.List.BuildAddMenu()), PopUpKinds);
    PopUp.Add<TPageBackGround>();
    EXPECT_EQ(Disabled(PopUp.List.BuildAddMenu()), QStringList{QStringLiteral("Background")});

    // With no collection bound there is nothing to add to, so the menu is empty.
    TObjectsListController unbound(lkPopUp);
    EXPECT_TRUE(unbound.BuildAddMenu().empty());
}

TEST_F(ObjectsListTest, GroupedKindsGoIntoSubmenusMadeAtTheirFirstKind)
{
    auto kind = [](const char* name, const char* group, const char* subGroup, bool enabled) {
        TAddMenuKind k;
        k.ItemClass = &TPageLABEL::StaticClass();
        k.Rec.DisplayName = QLatin1String(name);
        k.Rec.MenuGroup = QLatin1String(group);
        k.Rec.MenuSubGroup = QLatin1String(subGroup);
        k.Rec.ImageIndex = 4;
        k.Enabled = enabled;
        return k;
    };
    // A submenu is made where its group first appears and collects later members of the group. B
    // opens Shapes; C opens Round inside Shapes; E joins that Round; F opens Other. G's subgroup
    // is ignored because it has no group, so G stays at the top.
    const std::vector<TAddMenuItem> menu = ArrangeAddMenu({kind("A", "", "", true), kind("B", "Shapes", "", false),
        kind("C", "Shapes", "Round", true), kind("D", "", "", true), kind("E", "Shapes", "Round", true),
        kind("F", "Other", "", true), kind("G", "", "Ignored without a group", true)});
    ASSERT_EQ(Captions(menu), (QStringList{"A", "Shapes", "D", "Other", "G"}));
    const TAddMenuItem& shapes = menu[1];
    // A group entry has no class and image index -1; a leaf keeps its own Enabled flag and icon.
    EXPECT_EQ(shapes.ItemClass, nullptr);
    EXPECT_EQ(shapes.ImageIndex, -1);
    ASSERT_EQ(Captions(shapes.Items), (QStringList{"B", "Round"}));
    EXPECT_FALSE(shapes.Items[0].Enabled);
    EXPECT_EQ(shapes.Items[0].ImageIndex, 4);
    EXPECT_EQ(Captions(shapes.Items[1].Items), (QStringList{"C", "E"}));
    EXPECT_EQ(Captions(menu[3].Items), QStringList{"F"});
}

// Rows

TEST_F(ObjectsListTest, RowsShowIndexNameAndTheDescriptionOfTheirKind)
{
    Page.Add<TPageBackGround>();
    auto* button = Page.Add<TUserButton>();
    // The description comes from the object's settings: this button, with command 101 and UID "3",
    // reads "Go to Page 3".
    button->SetCommand(101);
    button->SetCommandUID(QStringLiteral("3"));
    Page.Add<TPageLABEL>()->SetLabelType(3);
    Page.Add<TPageTODAYINDICATOR>()->SetTodayIndicatorType(5);
    Page.Add<TUserMaskedButton>()->SetCommand(110);
    Page.Add<TPageTODAY>();
    Page.Add<TPageLockIcon>();
    Page.Refill();

    struct Row {
        const char* name;
        const char* description;
        uint8_t kind;
        int icon;
    };
    // Each row is named "index - kind", and Lock Icon has an empty description.
    const Row rows[] = {
        {"0 - Background", "The page Background Image", ObjectRowKind::Plain, 1},
        {"1 - Button", "Go to Page 3", ObjectRowKind::Button, 4},
        {"2 - Label", "Shows free MEMORY", ObjectRowKind::Label, 8},
        {"3 - TODAY Indicator", "Show Tasksat TODAY object", ObjectRowKind::TodayIndicator, 10},
        {"4 - Button Masked", "Show a PopUp", ObjectRowKind::Button, 5},
        {"5 - TODAY", "Display TODAY list", ObjectRowKind::Plain, 9},
        {"6 - Lock Icon", "", ObjectRowKind::Plain, 6},
    };
    ASSERT_EQ(Page.List.RowCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Page.List.CellText(i, 0), QLatin1String(rows[i].name)) << i;
        EXPECT_EQ(Page.List.CellText(i, 1), QLatin1String(rows[i].description)) << i;
        EXPECT_EQ(Page.List.RowKind(i), rows[i].kind) << i;
        EXPECT_EQ(Page.List.RowImageIndex(i), rows[i].icon) << i;
        EXPECT_EQ(Page.List.RowObject(i), Page.Objects.Items(i));
    }
    // A row past the end gives a null object and empty text, and a negative row gives image index
    // -1.
    EXPECT_EQ(Page.List.RowObject(7), nullptr);
    EXPECT_EQ(Page.List.CellText(7, 0), QString());
    EXPECT_EQ(Page.List.RowImageIndex(-1), -1);
}

TEST_F(ObjectsListTest, FindingAndSelectingRowsByIndex)
{
    struct Case {
        int count, index, found, selected;
    };
    // Find returns the index only inside 0..count-1, else -1. ToSelect clamps an index out of
    // range to the last row: count 3 with index 9 or -1 selects 2. An empty list gives -1 for
    // both.
    const Case cases[] = {
        {0, 0, -1, -1}, {0, 3, -1, -1}, {1, 0, 0, 0}, {3, 0, 0, 0}, {3, 1, 1, 1},
        {3, 2, 2, 2},   {3, 3, -1, 2},  {3, 9, -1, 2}, {3, -1, -1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindVSTNodeByIndex(c.count, c.index), c.found) << c.count << " " << c.index;
        EXPECT_EQ(VSTNodeToSelect(c.count, c.index), c.selected) << c.count << " " << c.index;
    }
}

TEST_F(ObjectsListTest, BindingRefillsQuietlyAndSelectionFollowsTheInspector)
{
    auto* label = Page.Add<TPageLABEL>();
    auto* picture = Page.Add<TPagePicture>();
    Page.Seen.clear();
    // Binding again refills the rows without sending a single event.
    Page.List.SetCollection(&Page.Objects);
    EXPECT_EQ(Page.Events(), QString());
    EXPECT_EQ(Page.List.RowCount(), 2);

    Page.List.SelectVSTNodeByIndex(1);
    // Selecting a row sends event 1 with the row and inspects that row's object.
    EXPECT_EQ(Page.Events(), QStringLiteral("1,1"));
    EXPECT_EQ(Page.Inspected, picture);
    Page.List.SelectVSTNodeByIndex(1);
    EXPECT_EQ(Page.Events(), QString()) << "selecting the selected row changes nothing";

    {
        // The editor selects the row of a clicked layer without hearing back.
        TSuppressListEvents quiet(Page.List);
        Page.List.SelectVSTNodeByIndex(0);
    }
    EXPECT_EQ(Page.Inspected, label);
    EXPECT_FALSE(Page.List.SuppressEvents);
    // A click beside the rows deselects, sends 1,-1 and clears the inspector.
    Page.List.RowClicked(-1);
    EXPECT_EQ(Page.Events(), QStringLiteral("1,-1"));
    EXPECT_EQ(Page.Inspected, nullptr);

    Page.Select(1);
    // Unbinding empties the rows and lets go of the inspected object without any event, and leaves
    // nothing to delete.
    Page.List.SetCollection(nullptr);
    EXPECT_EQ(Page.Events(), QString());
    EXPECT_EQ(Page.List.RowCount(), 0);
    EXPECT_EQ(Page.Inspected, nullptr) << "an unbound list lets go of the inspected object";
    EXPECT_FALSE(Page.List.ActionStates().Delete);
}

// Move rules and action states

TEST_F(ObjectsListTest, MoveRulesKeepTheBackgroundAtRowZero)
{
    struct Case {
        bool backgroundFirst;
        int row;
        bool up, down;
    };
    // With a background at row 0, no object may move it: row 0 does not move and row 1 cannot move
    // up. Without a background, row 0 can move down. In both cases the last row cannot move down.
    const Case cases[] = {
        {true, 0, false, false}, {true, 1, false, true}, {true, 2, true, true}, {true, 3, true, false},
        {false, 0, false, true}, {false, 1, true, true}, {false, 3, true, false},
    };
    for (const Case& c : cases) {
        Page.Objects.Clear();
        if (c.backgroundFirst)
            Page.Add<TPageBackGround>();
        while (Page.Objects.Count() < 4)
            Page.Add<TPageLABEL>();
        Page.Refill();
        Page.Select(c.row);
        const TObjectsListActionStates& s = Page.List.ActionStates();
        EXPECT_EQ(s.MoveUp, c.up) << c.backgroundFirst << " row " << c.row;
        EXPECT_EQ(s.MoveDown, c.down) << c.backgroundFirst << " row " << c.row;
        // Delete, copy and help need only a selected row.
        EXPECT_TRUE(s.Delete && s.Copy && s.Help);
    }

    // A background elsewhere cannot move either; nothing moves without a selection.
    Page.Objects.Clear();
    Page.Add<TPageLABEL>();
    Page.Add<TPageBackGround>();
    Page.Refill();
    Page.Select(1);
    EXPECT_FALSE(Page.List.ActionStates().MoveUp);
    EXPECT_FALSE(Page.List.ActionStates().MoveDown);
    Page.Select(-1);
    const TObjectsListActionStates& none = Page.List.ActionStates();
    EXPECT_FALSE(none.MoveUp || none.MoveDown || none.Delete || none.Copy || none.Help);
}

TEST_F(ObjectsListTest, DisabledMovesDoNothing)
{
    Page.Add<TPageBackGround>();
    Page.Add<TPageLABEL>();
    Page.Refill();
    // Row 0 is the background and row 1 may not pass it, so neither move sends events or reorders
    // anything.
    for (int row : {0, 1}) {
        Page.Select(row);
        Page.List.ActionMoveUpExecute();
        if (row == 0)
            Page.List.ActionMoveDownExecute();
        EXPECT_EQ(Page.Events(), QString());
        EXPECT_EQ(Page.Classes(), (QStringList{"TPageBackGround", "TPageLABEL"}));
    }
    Page.Select(1);
    Page.List.ActionMoveDownExecute();
    EXPECT_EQ(Page.Events(), QString()) << "the last row cannot move down";
}

// Event sequences

TEST_F(ObjectsListTest, MovesStoreFirstRebuildThenSelectTheMovedRow)
{
    auto* a = Page.Add<TPageLABEL>();
    auto* b = Page.Add<TPagePicture>();
    auto* c = Page.Add<TPageTODAY>();
    Page.Refill();

    Page.Select(2);
    // Moving c from row 2 up sends 3, 0 and 1, and then 1 with c's new row, 1, which is selected
    // and inspected.
    Page.List.ActionMoveUpExecute();
    EXPECT_EQ(Page.Events(), QStringLiteral("3,-1 0,-1 1,-1 1,1"));
    EXPECT_EQ(Page.Objects.IndexOf(c), 1);
    EXPECT_EQ(Page.List.SelectedObject(), c);
    EXPECT_EQ(Page.Inspected, c);

    Page.Select(0);
    Page.List.ActionMoveDownExecute();
    EXPECT_EQ(Page.Events(), QStringLiteral("3,-1 0,-1 1,-1 1,1"));
    EXPECT_EQ(Page.Objects.IndexOf(a), 1);
    EXPECT_EQ(Page.Objects.IndexOf(b), 2);
    EXPECT_EQ(Page.List.SelectedObject(), a);
    for (const TSeen& s : Page.Seen)
        EXPECT_EQ(s.Objects, 3);
}

TEST_F(ObjectsListTest, DeleteRefillsBeforeTheRebuild)
{
    auto* label = Page.Add<TPageLABEL>();
    Page.Add<TPagePicture>();
    auto* today = Page.Add<TPageTODAY>();
    Page.Refill();
    Page.Select(1);

    // The editor stores its layers while the doomed object is still there.
    Page.List.OnListChangedEvent = [this, inner = Page.List.OnListChangedEvent](TObjectsListController* s, int action, int item) {
        if (action == lcAboutToChange) {
            EXPECT_EQ(Page.Objects.Count(), 3);
        }
        inner(s, action, item);
    };
    // Answers Yes to the question that comes before the delete.
    Dialogs->QueueResult(mrYes);
    Page.List.ActionDeleteExecute();
    // Every event sees a valid inspector; every one but the lcAboutToChange one also sees one row
    // per object.
    ASSERT_EQ(Page.Seen.size(), 3u);
    for (const TSeen& s : Page.Seen) {
        EXPECT_TRUE(s.InspectorValid) << s.Action;
        if (s.Action != lcAboutToChange) {
            EXPECT_TRUE(s.RowsInStep) << s.Action;
        }
    }
    // Unlike a move, 1 comes before 0 and no event selects a row afterwards, so the list is left
    // with nothing selected and Delete disabled.
    EXPECT_EQ(Page.Events(), QStringLiteral("3,-1 1,-1 0,-1"));
    EXPECT_EQ(Page.Objects.IndexOf(label), 0);
    EXPECT_EQ(Page.Objects.IndexOf(today), 1);
    EXPECT_EQ(Page.List.RowCount(), 2);
    EXPECT_EQ(Page.List.SelectedRow(), -1);
    EXPECT_FALSE(Page.List.ActionStates().Delete);

    // With no selection, delete asks nothing and sends nothing.
    Page.List.ActionDeleteExecute();
    EXPECT_EQ(Page.Events(), QString()) << "nothing selected";
    EXPECT_EQ(Page.Objects.Count(), 2);
}

TEST_F(ObjectsListTest, NewObjectsGoThroughTheirModalEditor)
{
    struct Case {
        const TWItemClassRef& cls;
        int answer;
        const char* editor; // "" when none opens
        bool added;
    };
    // Labels and TODAY objects open no editor and are kept whatever the answer. Every other kind
    // opens its named editor and is kept only on mrOk; mrCancel, mrNo and -1 each drop it.
    const Case cases[] = {
        {TPageLABEL::StaticClass(), mrCancel, "", true},
        {TPageTODAY::StaticClass(), mrCancel, "", true},
        {TPagePicture::StaticClass(), mrOk, "EditPicture", true},
        {TPagePicture::StaticClass(), mrCancel, "EditPicture", false},
        {TPageMaskedPicture::StaticClass(), mrOk, "EditMasked", true},
        {TPageLockIcon::StaticClass(), mrOk, "EditMasked", true},
        {TPageTrashIcon::StaticClass(), -1, "EditMasked", false},
        {TUserButton::StaticClass(), mrOk, "EditButton", true},
        {TUserMaskedButton::StaticClass(), mrOk, "EditMaskedButton", true},
        {TUserMaskedButton::StaticClass(), mrNo, "EditMaskedButton", false},
        {TPageTODAYINDICATOR::StaticClass(), mrOk, "EditMasked3StageObj", true},
    };
    for (const Case& c : cases) {
        Page.Objects.Clear();
        Page.Add<TPageLABEL>();
        Page.Add<TPagePicture>();
        Page.Refill();
        Page.Select(0);
        Page.Opened.clear();
        Page.EditorAnswer = c.answer;
        Page.List.AddObjectClick(c.cls);
        const QString name = c.cls.ClassName();
        // An empty editor name means no editor may have been opened.
        EXPECT_EQ(Page.Opened, *c.editor ? QStringList{QLatin1String(c.editor)} : QStringList()) << name.toStdString();
        if (c.added) {
            // A kept object ends the events with 1 and its row, 2, at the end of the list, and is
            // the one inspected.
            EXPECT_EQ(Page.Events(), QStringLiteral("3,-1 1,-1 0,-1 1,2")) << name.toStdString();
            ASSERT_EQ(Page.Objects.Count(), 3);
            EXPECT_EQ(Page.Objects.Items(2)->ClassName(), name);
            EXPECT_EQ(Page.List.RowCount(), 3);
            EXPECT_EQ(Page.Inspected, Page.Objects.Items(2));
        } else {
            // A dropped object sends only the first event, and the rows and selection stay as they
            // were.
            EXPECT_EQ(Page.Events(), QStringLiteral("3,-1")) << name.toStdString();
            EXPECT_EQ(Page.Classes(), (QStringList{"TPageLABEL", "TPagePicture"}));
            EXPECT_EQ(Page.List.SelectedRow(), 0) << "a cancelled editor leaves the rows as they were";
        }
    }
}

TEST_F(ObjectsListTest, ANewBackgroundGoesToRowZeroAndACancelledOneLeavesAllInStep)
{
    Page.Add<TPageLABEL>();
    Page.Add<TPagePicture>();
    Page.Add<TPageTODAY>();
    Page.Refill();

    Page.EditorAnswer = mrCancel;
    // A background opens the picture editor.
    Page.List.AddObjectClick(TPageBackGround::StaticClass());
    EXPECT_EQ(Page.Opened, QStringList{"EditPicture"});
    EXPECT_EQ(Page.Classes(), (QStringList{"TPageLABEL", "TPagePicture", "TPageTODAY"}));
    // Even the cancelled background sends three events, with the objects back to three and one row
    // for each.
    ASSERT_EQ(Page.Seen.size(), 3u);
    for (const TSeen& s : Page.Seen) {
        if (s.Action != lcAboutToChange) {
            EXPECT_TRUE(s.RowsInStep && s.Objects == 3);
        }
        EXPECT_TRUE(s.InspectorValid);
    }
    EXPECT_EQ(Page.Events(), QStringLiteral("3,-1 1,-1 0,-1"));

    Page.EditorAnswer = mrOk;
    Page.List.AddObjectClick(TPageBackGround::StaticClass());
    // The object that was first takes the background's place at the end, and is selected.
    EXPECT_EQ(Page.Classes(), (QStringList{"TPageBackGround", "TPagePicture", "TPageTODAY", "TPageLABEL"}));
    // The new background takes row 0, the label that held it moves to the end at row 3, and the
    // last event selects row 3.
    EXPECT_EQ(Page.Events(), QStringLiteral("3,-1 1,-1 0,-1 1,3"));

    Page.List.AddObjectClick(TPageBackGround::StaticClass());
    // Background is disabled once present, so the click is refused before any event or editor.
    EXPECT_EQ(Page.Events(), QString()) << "a second background is refused before anything happens";
    EXPECT_EQ(Page.Objects.Count(), 4);

    TRecordedList empty(lkPage);
    empty.List.AddObjectClick(TPageBackGround::StaticClass());
    EXPECT_EQ(empty.Classes(), QStringList{"TPageBackGround"});
    // In an empty list the background is row 0 and is selected.
    EXPECT_EQ(empty.Events(), QStringLiteral("3,-1 1,-1 0,-1 1,0"));
}

TEST_F(ObjectsListTest, KindsTheListMayNotHoldAreNotAdded)
{
    // A popup cannot hold a lock icon or a TODAY object, and an unbound controller has nowhere to
    // add, so none of these opens an editor or sends events.
    PopUp.List.AddObjectClick(TPageLockIcon::StaticClass());
    PopUp.List.AddObjectClick(TPageTODAY::StaticClass());
    TObjectsListController unbound;
    unbound.AddObjectClick(TPageLABEL::StaticClass());
    EXPECT_EQ(PopUp.Objects.Count(), 0);
    EXPECT_EQ(PopUp.Events(), QString());
    EXPECT_TRUE(PopUp.Opened.isEmpty());
}

TEST_F(ObjectsListTest, AnEditorThatFailsLeavesNoNewObjectBehind)
{
    Page.Add<TPageLABEL>();
    Page.Add<TPagePicture>();
    Page.Refill();
    // The editor throws instead of answering.
    Page.List.OpenModalEditor = [](const QString&, TPageObject*) -> int { throw Exception(QStringLiteral("Out of resources")); };
    for (const TWItemClassRef* cls : {&TPagePicture::StaticClass(), &TPageBackGround::StaticClass()}) {
        // The exception reaches the caller, yet the new object is gone and the rows still match
        // the two objects.
        EXPECT_THROW(Page.List.AddObjectClick(*cls), Exception);
        EXPECT_EQ(Page.Classes(), (QStringList{"TPageLABEL", "TPagePicture"}));
        EXPECT_EQ(Page.List.RowCount(), 2);
    }
    // The picture's failure sends only its first 3; the background's sends 3, 1, 0, as a cancelled
    // background does.
    EXPECT_EQ(Page.Events(), QStringLiteral("3,-1 3,-1 1,-1 0,-1"));
}

// Delete names the row as the list shows it, with its pictures for every kind that has any.
TEST_F(ObjectsListTest, DeleteAsksFirstNamingTheRowAndItsPictures)
{
    const struct {
        const TWItemClassRef& Class;
        const char* Question;
    } cases[] = {
        {TPageBackGround::StaticClass(), "Delete Object \"1 - Background\" and its pictures ?"},
        {TPageLockIcon::StaticClass(), "Delete Object \"1 - Lock Icon\" and its pictures ?"},
        {TPageTrashIcon::StaticClass(), "Delete Object \"1 - Trash Icon\" and its pictures ?"},
        {TPageTODAY::StaticClass(), "Delete Object \"1 - TODAY\" ?"},
        {TPageTODAYINDICATOR::StaticClass(), "Delete Object \"1 - TODAY Indicator\" and its pictures ?"},
        {TPageLABEL::StaticClass(), "Delete Object \"1 - Label\" ?"},
        {TPagePicture::StaticClass(), "Delete Object \"1 - Picture\" and its pictures ?"},
        {TPageMaskedPicture::StaticClass(), "Delete Object \"1 - Picture Masked\" and its pictures ?"},
        {TUserButton::StaticClass(), "Delete Object \"1 - Button\" and its pictures ?"},
        {TUserMaskedButton::StaticClass(), "Delete Object \"1 - Button Masked\" and its pictures ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Class.ClassName().toStdString());
        Page.Objects.Clear();
        Page.Add<TPageLABEL>();
        Page.Objects.Add(c.Class);
        Page.Refill();
        Page.Select(1);
        Dialogs->ClearCalls();
        // No keeps the object, the selection and the list quiet, and then Yes removes it.
        Dialogs->QueueResult(mrNo);
        Page.List.ActionDeleteExecute();
        // A single confirmation with Yes and No buttons, one call per delete.
        ASSERT_EQ(Dialogs->Calls().size(), 1u);
        EXPECT_EQ(Dialogs->Calls()[0].Text, QLatin1String(c.Question));
        EXPECT_EQ(Dialogs->Calls()[0].Type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(Dialogs->Calls()[0].Buttons, TMsgDlgButtons(mbYes | mbNo));
        EXPECT_EQ(Page.Objects.Count(), 2);
        EXPECT_EQ(Page.Events(), QString());
        EXPECT_EQ(Page.List.SelectedRow(), 1);
        Dialogs->QueueResult(mrYes);
        Page.List.ActionDeleteExecute();
        EXPECT_EQ(Page.Classes(), QStringList{QStringLiteral("TPageLABEL")});
    }
}

TEST_F(ObjectsListTest, ClearAsksFirstForPagesAndPopups)
{
    // A popup is asked the same question as a page.
    for (TRecordedList* list : {&Page, &PopUp}) {
        list->Add<TPageBackGround>();
        list->Add<TPageLABEL>();
        list->List.RefillList();
        list->Select(1);

        Dialogs->QueueResult(mrNo);
        list->List.ACClearExecute();
        EXPECT_EQ(list->Objects.Count(), 2);
        EXPECT_EQ(list->Events(), QString());

        Dialogs->QueueResult(mrYes);
        list->List.ACClearExecute();
        EXPECT_EQ(list->Objects.Count(), 0);
        EXPECT_EQ(list->Inspected, nullptr);
        EXPECT_EQ(list->List.RowCount(), 0);
        // After Yes, the objects, rows and inspector are all empty, with events 1, 1, 0.
        EXPECT_EQ(list->Events(), QStringLiteral("1,-1 1,-1 0,-1"));
    }
    // Two questions per list: the No and then the Yes.
    ASSERT_EQ(Dialogs->Calls().size(), 4u);
    for (const TScriptedDialogs::Call& call : Dialogs->Calls()) {
        EXPECT_EQ(call.Kind, QStringLiteral("MessageDlg"));
        EXPECT_EQ(call.Text, QStringLiteral("Clear All Objects of this Page ?"));
        EXPECT_EQ(call.Type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(call.Buttons, TMsgDlgButtons(mbYes | mbNo));
    }
}

TEST_F(ObjectsListTest, CopyAndPasteBetweenAPageAndAPopup)
{
    auto* label = Page.Add<TPageLABEL>();
    label->SetX(12);
    label->SetTextArgument(QStringLiteral("Hello"));
    Page.Add<TPageLockIcon>();
    Page.Refill();
    PopUp.Add<TPagePicture>();
    PopUp.Refill();
    EXPECT_FALSE(PopUp.List.ActionStates().Paste);

    // Copying tells the editor to store the object's layer first.
    Page.Select(0);
    // Checks that the clipboard is still empty when lcItemChanged arrives, so the editor stores
    // the layer before the object is copied.
    Page.List.OnListChangedEvent = [this, inner = Page.List.OnListChangedEvent](TObjectsListController* s, int action, int item) {
        if (action == lcItemChanged) {
            EXPECT_FALSE(GetProgramSettings()->Clipboard->HasObject());
        }
        inner(s, action, item);
    };
    Page.List.ActionCopyExecute();
    // A copy sends only 4 with the copied row, and the page's own Paste is enabled right away.
    EXPECT_EQ(Page.Events(), QStringLiteral("4,0"));
    EXPECT_TRUE(Page.List.ActionStates().Paste);

    // The popup's states are refreshed by hand; its Paste was disabled before the copy.
    PopUp.List.UpdateActionStates();
    EXPECT_TRUE(PopUp.List.ActionStates().Paste);
    PopUp.List.ActionPasteExecute();
    // The pasted object goes at the end, row 1, and is selected.
    EXPECT_EQ(PopUp.Events(), QStringLiteral("3,-1 1,-1 0,-1 1,1"));
    ASSERT_EQ(PopUp.Classes(), (QStringList{"TPagePicture", "TPageLABEL"}));
    const auto* pasted = static_cast<const TPageLABEL*>(PopUp.Objects.Items(1));
    // The paste holds a new object with the copied label's place and text.
    EXPECT_NE(pasted, label);
    EXPECT_EQ(pasted->X(), 12);
    EXPECT_EQ(pasted->TextArgument(), QStringLiteral("Hello"));
    EXPECT_EQ(PopUp.List.SelectedObject(), pasted);
    EXPECT_TRUE(Dialogs->Calls().empty());
}

TEST_F(ObjectsListTest, APasteTheListRefusesShowsTheClipboardsMessageAndChangesNothing)
{
    struct Case {
        const TWItemClassRef& copied;
        bool intoPopUp;
        const char* message;
    };
    // A lock icon or TODAY object is refused by a popup, and a background or trash icon by a list
    // that already has one; each message uses \r as a line break.
    const Case cases[] = {
        {TPageLockIcon::StaticClass(), true, "Sorry.. but, Clipboard item \"Lock Icon\"\rcan NOT added to a PopUp."},
        {TPageTODAY::StaticClass(), true, "Sorry.. but, Clipboard item \"TODAY\"\rcan NOT added to a PopUp."},
        {TPageBackGround::StaticClass(), true,
         "Only One of Clipboard item \"Background\" per page can exists.\rThis Page/PopUp all ready has \"Background\""},
        {TPageBackGround::StaticClass(), false,
         "Only One of Clipboard item \"Background\" per page can exists.\rThis Page/PopUp all ready has \"Background\""},
        {TPageTrashIcon::StaticClass(), false,
         "Only One of Clipboard item \"Trash Icon\" per page can exists.\rThis Page/PopUp all ready has \"Trash Icon\""},
    };
    Page.Add<TPageBackGround>();
    Page.Add<TPageTrashIcon>();
    Page.Add<TPageLockIcon>();
    Page.Add<TPageTODAY>();
    Page.Refill();
    PopUp.Add<TPageBackGround>();
    PopUp.Add<TPageLABEL>();
    PopUp.Refill();
    for (const Case& c : cases) {
        // Copies the page's object of the case's class.
        GetProgramSettings()->Clipboard->CopyObject(Page.Objects.Items(Page.Objects.IndexOfClass(c.copied)));
        TRecordedList& target = c.intoPopUp ? PopUp : Page;
        const QStringList before = target.Classes();
        // A row is selected so the check below shows that a refusal keeps it.
        target.Select(1);
        Dialogs->ClearCalls();
        target.List.ActionPasteExecute();
        EXPECT_EQ(Dialogs->Texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(target.Classes(), before);
        EXPECT_EQ(target.Events(), QString());
        EXPECT_EQ(target.List.SelectedRow(), 1);
    }
}

TEST_F(ObjectsListTest, APastedBackgroundBecomesRowZero)
{
    // A background that belongs to no list can be copied; its image name travels with it.
    TPageBackGround held;
    held.SetImageName(QStringLiteral("sky"));
    GetProgramSettings()->Clipboard->CopyObject(&held);
    PopUp.Add<TPageLABEL>();
    PopUp.Add<TPagePicture>();
    PopUp.Refill();
    PopUp.List.ActionPasteExecute();
    // As with a new background, the pasted one takes row 0 and the label that was first goes to
    // the end, row 2, which the last event selects.
    EXPECT_EQ(PopUp.Classes(), (QStringList{"TPageBackGround", "TPagePicture", "TPageLABEL"}));
    EXPECT_EQ(PopUp.Events(), QStringLiteral("3,-1 1,-1 0,-1 1,2"));
    EXPECT_EQ(static_cast<TPageBackGround*>(PopUp.Objects.Items(0))->ImageName(), QStringLiteral("sky"));
}

TEST_F(ObjectsListTest, WithoutSettingsCopyAndPasteDoNothing)
{
    // With no settings, Paste stays disabled, and copy, paste and help do nothing, with no events
    // and no new object.
    SetProgramSettings(nullptr);
    Page.Add<TPageLABEL>();
    Page.Refill();
    Page.Select(0);
    EXPECT_FALSE(Page.List.ActionStates().Paste);
    Page.List.ActionCopyExecute();
    Page.List.ActionPasteExecute();
    Page.List.ActionHelpExecute();
    EXPECT_EQ(Page.Events(), QString());
    EXPECT_EQ(Page.Objects.Count(), 1);
}

TEST_F(ObjectsListTest, HelpAndDoubleClickConcernTheSelectedRow)
{
    Page.Add<TPageLABEL>();
    Page.Add<TUserMaskedButton>();
    Page.Refill();
    // With no row selected, help records no topic and a double click sends nothing.
    Page.List.ActionHelpExecute();
    Page.List.DoubleClick();
    EXPECT_TRUE(Settings->Topics.isEmpty());
    EXPECT_EQ(Page.Events(), QString());

    Page.Select(1);
    Page.List.ActionHelpExecute();
    // Help asks for the topic named after the selected object's class.
    EXPECT_EQ(Settings->Topics, QStringList{"TUserMaskedButton"});
    Page.List.DoubleClick();
    // A double click sends 5 with the row.
    EXPECT_EQ(Page.Events(), QStringLiteral("5,1"));
}

TEST_F(ObjectsListTest, InspectorChangesRepaintTheRowAndReRenderWhatShowsThem)
{
    struct Case {
        const TWItemClassRef& cls;
        bool repainted;
        const char* events;
    };
    // Labels, TODAY indicators and both buttons repaint their row; labels, TODAY and TODAY
    // indicators also send 4 with the row. A picture and a background get neither.
    const Case cases[] = {
        {TPageLABEL::StaticClass(), true, "4,1"},
        {TPageTODAY::StaticClass(), false, "4,1"},
        {TPageTODAYINDICATOR::StaticClass(), true, "4,1"},
        {TUserButton::StaticClass(), true, ""},
        {TUserMaskedButton::StaticClass(), true, ""},
        {TPagePicture::StaticClass(), false, ""},
        {TPageBackGround::StaticClass(), false, ""},
    };
    for (const Case& c : cases) {
        Page.Objects.Clear();
        // A lock icon fills row 0, so the object under test is always row 1.
        Page.Add<TPageLockIcon>();
        Page.Objects.Add(c.cls);
        Page.Refill();
        Page.Select(1);
        Page.RowsChanged.clear();
        Page.List.InspectorChanged();
        EXPECT_EQ(Page.RowsChanged, c.repainted ? std::vector<int>{1} : std::vector<int>{}) << c.cls.ClassName().toStdString();
        EXPECT_EQ(Page.Events(), QLatin1String(c.events)) << c.cls.ClassName().toStdString();
    }
    Page.Select(-1);
    Page.List.InspectorChanged();
    EXPECT_EQ(Page.Events(), QString());
}

TEST_F(ObjectsListTest, EveryActionThatChangesTheObjectsMarksItsPageChanged)
{
    // The list of a page that was just saved: what changes its objects must make closing, New
    // and Open ask; what only looks at them must not.
    struct TCase {
        const char* Name;
        std::function<void(TObjectsListController&, TSkinPage&)> Act;
        bool Changed;
    };
    // Queues the answer for the question that delete or clear asks.
    const auto answer = [this](int result) { Dialogs->QueueResult(result); };
    // Each case starts from a page just saved, holding a label and a picture, with row 1 selected.
    const TCase cases[] = {
        {"add a label", [](TObjectsListController& l, TSkinPage&) { l.AddObjectClick(TPageLABEL::StaticClass()); }, true},
        {"add a picture, its editor says OK",
         [](TObjectsListController& l, TSkinPage&) {
             // This controller is not a recorded one, so the case sets its own editor answer.
             l.OpenModalEditor = [](const QString&, TPageObject*) { return int(mrOk); };
             l.AddObjectClick(TPagePicture::StaticClass());
         },
         true},
        {"add a picture, its editor is left",
         [](TObjectsListController& l, TSkinPage&) {
             l.OpenModalEditor = [](const QString&, TPageObject*) { return int(mrCancel); };
             l.AddObjectClick(TPagePicture::StaticClass());
         },
         false},
        {"delete, Yes",
         [&answer](TObjectsListController& l, TSkinPage&) {
             answer(mrYes);
             l.ActionDeleteExecute();
         },
         true},
        {"delete, No",
         [&answer](TObjectsListController& l, TSkinPage&) {
             answer(mrNo);
             l.ActionDeleteExecute();
         },
         false},
        {"move up", [](TObjectsListController& l, TSkinPage&) { l.ActionMoveUpExecute(); }, true},
        {"move down",
         [](TObjectsListController& l, TSkinPage&) {
             // Row 1 is the last, so the move down starts from row 0.
             l.SelectVSTNodeByIndex(0);
             l.ActionMoveDownExecute();
         },
         true},
        {"clear, Yes",
         [&answer](TObjectsListController& l, TSkinPage&) {
             answer(mrYes);
             l.ACClearExecute();
         },
         true},
        {"clear, No",
         [&answer](TObjectsListController& l, TSkinPage&) {
             answer(mrNo);
             l.ACClearExecute();
         },
         false},
        {"paste",
         [](TObjectsListController& l, TSkinPage& page) {
             l.ActionCopyExecute();
             // The flag is reset after the copy, so only the paste can set it again.
             page.SetHasChange(false);
             l.ActionPasteExecute();
         },
         true},
        {"copy", [](TObjectsListController& l, TSkinPage&) { l.ActionCopyExecute(); }, false},
        {"an inspector change", [](TObjectsListController& l, TSkinPage&) { l.InspectorChanged(); }, true},
        {"another row selected", [](TObjectsListController& l, TSkinPage&) { l.SelectVSTNodeByIndex(0); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSkinPage page;
        page.Objects().Add(TPageLABEL::StaticClass());
        page.Objects().Add(TPagePicture::StaticClass());
        TObjectsListController list(lkPage);
        list.SetCollection(&page.Objects());
        list.SelectVSTNodeByIndex(1);
        // Cleared after the binding and the selection, so only the action under test can set it.
        page.SetHasChange(false);
        c.Act(list, page);
        EXPECT_EQ(page.HasChange(), c.Changed);
        list.SetCollection(nullptr);
    }
}

} // namespace

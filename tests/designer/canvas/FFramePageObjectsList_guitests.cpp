// The object list frame on screen: objects added from the tool bar's add menu, moved with the
// tool bar, deleted with the Del key, a label's type changed in the inspector, and a look at
// the frame and at the menus of a page and a popup.

#include "designer/canvas/FFramePageObjectsList.h"

#include "common/Grabs.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/inspector/FrameGenInspector.h"
#include "designer/support/DesignerTestSupport.h"
#include "document/UnitClipboard.h"
#include "document/XSkinPage.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/InspectorDelegate.h"
#include "platform/widgets/PropertyInspector.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>
#include <functional>

using namespace DesignerTest;

namespace {

// Registers the page object classes and the inspector tables once for the suite. Each test gets
// fresh program settings, dropped again in TearDown, plus a program folder scope, scripted dialogs
// and a skin module that last for the whole test.
class ObjectsListFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterPageObjectClasses();
        RegisterInspectorTables();
    }
    void SetUp() override { SetProgramSettings(TProgramSettings::Create()); }
    void TearDown() override { SetProgramSettings(nullptr); }

    TProgramFolderScope Folder;
    // Answers message boxes from results the tests queue with QueueResult and records each call,
    // which the tests read back through Calls and Texts.
    TScriptedDialogsGuard Dialogs;
    TSkinModule Module;
};

/** A shown frame on a list of objects, whose new objects' editors answer OK. */
struct TShownList {
    // The list's hooks capture this, so a TShownList must stay where it was built. The editor hook
    // records the editor's name and answers mrOk, so adding an object never waits on a dialog.
    // Each list change is recorded as "action,item". Exposed stays false if the window never
    // shows, and every test asserts it first.
    explicit TShownList(int kind) : Frame(nullptr, kind)
    {
        Frame.List.ListKind = kind;
        Frame.List.OpenModalEditor = [this](const QString& name, TPageObject*) {
            Editors.append(name);
            return int(mrOk);
        };
        Frame.List.OnListChangedEvent = [this](TObjectsListController*, int action, int item) {
            Events.append(QStringLiteral("%1,%2").arg(action).arg(item));
        };
        Frame.List.SetCollection(&Objects);
        Frame.resize(340, 480);
        Frame.show();
        Exposed = QTest::qWaitForWindowExposed(&Frame);
    }

    /** Opens the add menu as its drop-down does; answers the menu's captions. */
    QStringList OpenAddMenu()
    {
        // The menu pops up under the add button's bottom-left corner, as its drop-down would.
        // QMenu::popup does not block, so the actions can be read while the menu is open.
        Frame.PMToolBar->popup(Frame.TBAdd->mapToGlobal(QPoint(0, Frame.TBAdd->height())));
        QStringList captions;
        for (QAction* action : Frame.PMToolBar->actions())
            captions.append(action->text());
        return captions;
    }
    QAction* MenuItem(const QString& caption)
    {
        for (QAction* action : Frame.PMToolBar->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }
    // Opens the menu first, as a user would, then triggers the item and hides the menu. ASSERT_NE
    // ends only Add, not the calling test, when the caption is missing.
    void Add(const QString& caption)
    {
        OpenAddMenu();
        QAction* item = MenuItem(caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        item->trigger();
        Frame.PMToolBar->hide();
    }
    QString Cell(int row, int column) const
    {
        // Reads the display text. Column 0 holds "index - name" and column 1 a description such as
        // "Display current TIME".
        return Frame.Listview1->model()->index(row, column).data().toString();
    }
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < Frame.Listview1->model()->rowCount(); ++row)
            names.append(Cell(row, 0));
        return names;
    }
    void ClickRow(int row)
    {
        QTreeView& tree = *Frame.Listview1;
        // The click lands at the centre of the row's column 1 cell. A row that is already current
        // gives no list event.
        const QRect rect = tree.visualRect(tree.model()->index(row, 1));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    void ClickTool(QAction* action)
    {
        // The action's tool button is clicked with the mouse instead of calling trigger(), so the
        // way through the button is tested too.
        QWidget* button = Frame.ToolBar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString TakeEvents()
    {
        // For example "3,-1 0,-1 1,-1 1,2". Clearing the list means each check sees only the
        // events since the last take.
        const QString events = Events.join(QLatin1Char(' '));
        Events.clear();
        return events;
    }

    // Declared before Frame, so Frame is destroyed first and never outlives the collection it
    // shows.
    TPageObjectsList Objects;
    TFrameSkinObjectsList Frame;
    QStringList Editors;
    QStringList Events;
    bool Exposed = false;
};

TEST_F(ObjectsListFrame, ObjectsAreAddedMovedAndDeletedThroughTheFrame)
{
    TShownList v(lkPage);
    ASSERT_TRUE(v.Exposed);
    EXPECT_EQ(v.Frame.Listview1->header()->sectionSize(0), 120);
    EXPECT_FALSE(v.Frame.ActionDelete->isEnabled());
    EXPECT_FALSE(v.Frame.ActionPaste->isEnabled());
    EXPECT_TRUE(v.Frame.ACClear->isEnabled());

    v.Add(QStringLiteral("Label"));
    v.Add(QStringLiteral("Picture"));
    v.Add(QStringLiteral("TODAY"));
    v.Add(QStringLiteral("Background"));
    // Only the Picture and the Background open an editor. The Label and TODAY are added without
    // one.
    EXPECT_EQ(v.Editors, (QStringList{"EditPicture", "EditPicture"}));
    // The rows do not follow the order of adding: the Background takes row 0 and the first-added
    // Label ends at row 3.
    EXPECT_EQ(v.Names(), (QStringList{"0 - Background", "1 - Picture", "2 - TODAY", "3 - Label"}));
    EXPECT_EQ(v.Cell(2, 1), QStringLiteral("Display TODAY list"));
    EXPECT_EQ(v.Cell(3, 1), QStringLiteral("Display current TIME"));
    // The new object's row is selected, and the inspector shows its object.
    EXPECT_EQ(v.Frame.Listview1->currentIndex().row(), 3);
    EXPECT_EQ(v.Frame.Inspector->CurrentObject(), v.Objects.Items(3));
    // The page menu holds 10 items. Background and TODAY are disabled once the list has one of
    // each, while TODAY Indicator stays enabled.
    EXPECT_EQ(v.OpenAddMenu().size(), 10);
    EXPECT_FALSE(v.MenuItem(QStringLiteral("Background"))->isEnabled());
    EXPECT_FALSE(v.MenuItem(QStringLiteral("TODAY"))->isEnabled());
    EXPECT_TRUE(v.MenuItem(QStringLiteral("TODAY Indicator"))->isEnabled());
    QApplication::processEvents();
    SaveGrab(*v.Frame.PMToolBar, QStringLiteral("objectlist-page-menu.png"));
    v.Frame.PMToolBar->hide();

    // The label moves up twice; under the background it can move no further.
    v.TakeEvents();
    v.ClickRow(3);
    EXPECT_EQ(v.TakeEvents(), QString()) << "the row was selected already";
    v.ClickRow(2);
    EXPECT_EQ(v.TakeEvents(), QStringLiteral("1,2"));
    v.ClickRow(3);
    EXPECT_EQ(v.TakeEvents(), QStringLiteral("1,3"));
    ASSERT_TRUE(v.Frame.ActionMoveUp->isEnabled());
    v.ClickTool(v.Frame.ActionMoveUp);
    // One move up gives four events and ends with "1,2", selecting row 2, where the label now is.
    EXPECT_EQ(v.TakeEvents(), QStringLiteral("3,-1 0,-1 1,-1 1,2"));
    v.ClickTool(v.Frame.ActionMoveUp);
    EXPECT_EQ(v.Names(), (QStringList{"0 - Background", "1 - Label", "2 - Picture", "3 - TODAY"}));
    EXPECT_EQ(v.Frame.Listview1->currentIndex().row(), 1);
    // The label is at row 1 directly under the Background, so moving up is disabled while moving
    // down is not.
    EXPECT_FALSE(v.Frame.ActionMoveUp->isEnabled());
    EXPECT_TRUE(v.Frame.ActionMoveDown->isEnabled());
    v.ClickTool(v.Frame.ActionMoveDown);
    EXPECT_EQ(v.Names(), (QStringList{"0 - Background", "1 - Picture", "2 - Label", "3 - TODAY"}));

    // Del on the tree deletes the selected object, after a Yes.
    v.ClickRow(1);
    v.TakeEvents();
    Dialogs->QueueResult(mrYes);
    QTest::keyClick(v.Frame.Listview1, Qt::Key_Delete);
    // The delete gives the events "3,-1 1,-1 0,-1". The inspector is then emptied, and Delete is
    // disabled because no row stays selected.
    EXPECT_EQ(v.TakeEvents(), QStringLiteral("3,-1 1,-1 0,-1"));
    EXPECT_EQ(v.Names(), (QStringList{"0 - Background", "1 - Label", "2 - TODAY"}));
    EXPECT_EQ(v.Frame.Inspector->CurrentObject(), nullptr);
    EXPECT_FALSE(v.Frame.ActionDelete->isEnabled());

    v.ClickRow(1);
    QApplication::processEvents();
    SaveGrab(v.Frame, QStringLiteral("objectlist-page.png"));
}

// There is no undo: the tool button, the Delete key and the action a menu item triggers all
// ask first, naming the object as the explorer's Delete names a page, in a page's list and a
// popup's alike. No keeps the object, its pictures and the selection; Yes deletes it.
TEST_F(ObjectsListFrame, DeleteAsksFirstNamingTheObjectOnEveryRoad)
{
    // Every road is tried for a page's list and a popup's list alike, six runs in all, each on a
    // fresh frame.
    enum TRoad { ToolButton, DeleteKey, MenuItem };
    const TRoad roads[] = {ToolButton, DeleteKey, MenuItem};
    for (const int kind : {int(lkPage), int(lkPopUp)}) {
        for (const TRoad road : roads) {
            SCOPED_TRACE(testing::Message() << (kind == lkPage ? "page" : "popup") << " road " << int(road));
            TShownList v(kind);
            ASSERT_TRUE(v.Exposed);
            for (const char* caption : {"Label", "Picture", "Button", "Button Masked"})
                v.Add(QLatin1String(caption));
            // Items(3) is the Button Masked. Its pictures are filled red at 3 x 3, so after No the
            // pixel at (2, 2) of MaskPressedBitmap shows the pictures were kept.
            auto* masked = static_cast<TUserMaskedButton*>(v.Objects.Items(3));
            for (TBitmap32* picture : masked->Pictures())
                picture->SetSize(3, 3, clRed32);
            const auto del = [&] {
                switch (road) {
                case ToolButton: v.ClickTool(v.Frame.ActionDelete); break;
                case DeleteKey: QTest::keyClick(v.Frame.Listview1, Qt::Key_Delete); break;
                case MenuItem: v.Frame.ActionDelete->trigger(); break;
                }
            };
            // No is answered before Yes on the same object. Exactly one question must be asked
            // each time, with Yes and No buttons.
            for (const int answer : {int(mrNo), int(mrYes)}) {
                v.ClickRow(3);
                // The focus goes to the tree so that Delete typed as a key reaches it.
                v.Frame.Listview1->setFocus();
                v.TakeEvents();
                Dialogs->ClearCalls();
                Dialogs->QueueResult(answer);
                del();
                ASSERT_EQ(Dialogs->Calls().size(), 1u);
                EXPECT_EQ(Dialogs->Calls()[0].Text, QStringLiteral("Delete Object \"3 - Button Masked\" and its pictures ?"));
                EXPECT_EQ(Dialogs->Calls()[0].Type, TMsgDlgType::mtConfirmation);
                EXPECT_EQ(Dialogs->Calls()[0].Buttons, mbYes | mbNo);
                if (answer == mrNo) {
                    EXPECT_EQ(v.TakeEvents(), QString());
                    EXPECT_EQ(v.Objects.Count(), 4);
                    EXPECT_EQ(masked->MaskPressedBitmap.Pixel(2, 2), clRed32);
                    EXPECT_EQ(v.Frame.Listview1->currentIndex().row(), 3);
                } else {
                    EXPECT_EQ(v.TakeEvents(), QStringLiteral("3,-1 1,-1 0,-1"));
                    EXPECT_EQ(v.Names(), (QStringList{"0 - Label", "1 - Picture", "2 - Button"}));
                }
            }
            // An object without pictures is named alone.
            v.ClickRow(0);
            v.Frame.Listview1->setFocus();
            Dialogs->ClearCalls();
            Dialogs->QueueResult(mrNo);
            del();
            EXPECT_EQ(Dialogs->Texts(), QStringList{QStringLiteral("Delete Object \"0 - Label\" ?")});
            EXPECT_EQ(v.Objects.Count(), 3);
        }
    }
}

TEST_F(ObjectsListFrame, TheNameColumnGrowsToShowLongNamesAndNeverShrinks)
{
    TShownList v(lkPage);
    ASSERT_TRUE(v.Exposed);
    QHeaderView& header = *v.Frame.Listview1->header();
    v.Add(QStringLiteral("Picture"));
    // Short names leave the designed width of 120 in place.
    EXPECT_EQ(header.sectionSize(0), 120) << "short names keep the designed width";
    v.Add(QStringLiteral("Picture Masked"));
    ASSERT_TRUE(v.Names().join(u' ').contains(QStringLiteral("- Picture Masked"))) << v.Names().join(u',').toStdString();
    const int grown = header.sectionSize(0);
    // sizeHintForColumn is called through QAbstractItemView, where it is public; QTreeView
    // redeclares it as protected.
    EXPECT_GE(grown, static_cast<const QAbstractItemView*>(v.Frame.Listview1)->sizeHintForColumn(0)) << "the whole name is in view";
    EXPECT_GT(grown, 120);
    // The user widens the column by 40. The delete that follows must not shrink it back to what
    // the names need.
    header.resizeSection(0, grown + 40);
    v.ClickRow(1);
    v.ClickTool(v.Frame.ActionDelete);
    EXPECT_EQ(header.sectionSize(0), grown + 40) << "a column the user widened stays so";
}

TEST_F(ObjectsListFrame, ALabelsTypeChangedInTheInspectorChangesItsRowAtOnce)
{
    TShownList v(lkPage);
    ASSERT_TRUE(v.Exposed);
    v.Add(QStringLiteral("Label"));
    auto* label = static_cast<TPageLABEL*>(v.Objects.Items(0));
    v.TakeEvents();

    TELPropertyInspector& inspector = *v.Frame.Inspector->Inspector1;
    const QModelIndex cell = inspector.FindRow(QStringLiteral("LabelType"));
    ASSERT_TRUE(cell.isValid());
    inspector.scrollTo(cell);
    QTest::mouseClick(inspector.viewport(), Qt::LeftButton, Qt::NoModifier, inspector.visualRect(cell).center());
    // The loop keeps the last visible value editor it finds. Its combo box lists the label types
    // by their "number - text" captions.
    QComboBox* types = nullptr;
    // The value editor has no meta object of its own, so findChildren cannot tell it apart.
    for (QWidget* child : inspector.viewport()->findChildren<QWidget*>())
        if (auto* editor = dynamic_cast<TInspectorValueEditor*>(child); editor && editor->isVisible())
            types = editor->ComboBox();
    ASSERT_NE(types, nullptr);
    const int memory = types->findText(QStringLiteral("3 - Shows free MEMORY"));
    ASSERT_GE(memory, 0);
    types->setCurrentIndex(memory);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user choice, so the
    // signal is emitted by hand as a pick in the list would.
    emit types->activated(memory);

    EXPECT_EQ(label->LabelType(), 3);
    EXPECT_EQ(v.Cell(0, 1), QStringLiteral("Shows free MEMORY"));
    // The type change gives one event, action 4 on row 0, and the row's description changes at
    // once without reselecting.
    EXPECT_EQ(v.TakeEvents(), QStringLiteral("4,0"));

    // Del typed in the inspector stays there.
    QTest::keyClick(inspector.viewport(), Qt::Key_Delete);
    EXPECT_EQ(v.Objects.Count(), 1);
}

TEST_F(ObjectsListFrame, EveryValueChangedInTheInspectorMarksThePageChanged)
{
    // Texts, commands, colours and fonts, each changed through its cell on a page just saved.
    TSkinPage page;
    auto* label = static_cast<TPageLABEL*>(page.Objects().Add(TPageLABEL::StaticClass()));
    label->SetLabelType(0);
    auto* button = static_cast<TUserButton*>(page.Objects().Add(TUserButton::StaticClass()));
    TFrameSkinObjectsList frame(nullptr, lkPage);
    frame.List.SetCollection(&page.Objects());
    frame.resize(340, 480);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TELPropertyInspector& inspector = *frame.Inspector->Inspector1;
    // Returns nullptr when the property has no row or no value editor becomes visible after the
    // click. Each case asserts on that.
    const auto valueEditor = [&](const char* name) -> TInspectorValueEditor* {
        const QModelIndex cell = inspector.FindRow(QLatin1String(name));
        if (!cell.isValid())
            return nullptr;
        inspector.scrollTo(cell);
        QTest::mouseClick(inspector.viewport(), Qt::LeftButton, Qt::NoModifier, inspector.visualRect(cell).center());
        for (QWidget* child : inspector.viewport()->findChildren<QWidget*>())
            if (auto* editor = dynamic_cast<TInspectorValueEditor*>(child); editor && editor->isVisible())
                return editor;
        return nullptr;
    };
    // ASSERT_GE returns only from this lambda, so the case's Done check still runs and reports the
    // failure too.
    const auto choose = [](QComboBox* list, const QString& text) {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    };
    struct TCase {
        const char* Name;
        int Row;
        std::function<void()> Edit;
        std::function<bool()> Done;
    };
    const TCase cases[] = {
        {"a label's text typed", 0,
         [&] {
             TInspectorValueEditor* e = valueEditor("TextArgument");
             ASSERT_TRUE(e && e->LineEdit());
             e->LineEdit()->selectAll();
             QTest::keyClicks(e->LineEdit(), QStringLiteral("Hello"));
             QTest::keyClick(e->LineEdit(), Qt::Key_Return);
         },
         [&] { return label->TextArgument() == QStringLiteral("Hello"); }},
        {"a label's font chosen", 0,
         [&] {
             TInspectorValueEditor* e = valueEditor("FontName");
             ASSERT_TRUE(e && e->ComboBox());
             choose(e->ComboBox(), QStringLiteral("Digital"));
         },
         [&] { return label->FontName() == QStringLiteral("Digital"); }},
        {"a label's colour from the dialog", 0,
         [&] {
             TInspectorValueEditor* e = valueEditor("TextColor");
             ASSERT_TRUE(e && e->DialogButton());
             // The scripted colour dialog answers clMaroon, and the label stores the colour as the
             // text Done expects.
             Dialogs->QueueColor(clMaroon);
             QTest::mouseClick(e->DialogButton(), Qt::LeftButton);
         },
         [&] { return label->TextColor() == QStringLiteral("800000"); }},
        {"a button's command chosen", 1,
         [&] {
             TInspectorValueEditor* e = valueEditor("Command");
             ASSERT_TRUE(e && e->ComboBox());
             choose(e->ComboBox(), QStringLiteral("Go to Page"));
         },
         [&] { return button->Command() == 101; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case selects its object's row, then clears HasChange, so the edit alone must set
        // the flag again.
        frame.List.SelectVSTNodeByIndex(c.Row);
        QApplication::processEvents();
        page.SetHasChange(false);
        c.Edit();
        QApplication::processEvents();
        EXPECT_TRUE(c.Done());
        EXPECT_TRUE(page.HasChange());
    }
    frame.List.SetCollection(nullptr);
}

TEST_F(ObjectsListFrame, APopupsMenuAndACopyFromAPage)
{
    TShownList page(lkPage);
    TShownList popup(lkPopUp);
    ASSERT_TRUE(page.Exposed && popup.Exposed);
    // A popup's add menu offers six object kinds only.
    EXPECT_EQ(popup.OpenAddMenu(), (QStringList{"Background", "Label", "Picture", "Picture Masked", "Button", "Button Masked"}));
    QApplication::processEvents();
    SaveGrab(*popup.Frame.PMToolBar, QStringLiteral("objectlist-popup-menu.png"));
    popup.Frame.PMToolBar->hide();

    page.Add(QStringLiteral("Button"));
    page.Add(QStringLiteral("Lock Icon"));
    page.ClickRow(0);
    // Row 0 is the Button. Copying it enables Paste in the page's own list at once.
    page.ClickTool(page.Frame.ActionCopy);
    EXPECT_TRUE(page.Frame.ActionPaste->isEnabled());

    // Shown again, the popup's list sees what the clipboard holds.
    popup.Frame.hide();
    popup.Frame.show();
    ASSERT_TRUE(popup.Frame.ActionPaste->isEnabled());
    // The pasted copy becomes the popup's only row and is selected.
    popup.ClickTool(popup.Frame.ActionPaste);
    EXPECT_EQ(popup.Names(), QStringList{"0 - Button"});
    EXPECT_EQ(popup.Frame.Listview1->currentIndex().row(), 0);

    page.ClickRow(1);
    page.ClickTool(page.Frame.ActionCopy);
    popup.ClickTool(popup.Frame.ActionPaste);
    // The Lock Icon is refused by a popup with one message, and the popup's list keeps its single
    // row.
    EXPECT_EQ(Dialogs->Texts(), QStringList{"Sorry.. but, Clipboard item \"Lock Icon\"\rcan NOT added to a PopUp."});
    EXPECT_EQ(popup.Names(), QStringList{"0 - Button"});
}

} // namespace

namespace {

TEST_F(ObjectsListFrame, TheTreeKeepsTheHeightTheEditorGivesIt)
{
    // SetTreeHeight(150) is tried both before the first show and on a frame already shown. In
    // either case the height must hold, and growing the frame by 120 must leave the tree at 150.
    for (bool shownFirst : {false, true}) {
        TFrameSkinObjectsList frame;
        frame.resize(340, 480);
        if (shownFirst) {
            frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        }
        frame.SetTreeHeight(150);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        EXPECT_EQ(frame.TreeHeight(), 150) << shownFirst;
        frame.resize(340, 600);
        QApplication::processEvents();
        EXPECT_EQ(frame.TreeHeight(), 150) << "the inspector takes what the frame gains";
    }
}

} // namespace

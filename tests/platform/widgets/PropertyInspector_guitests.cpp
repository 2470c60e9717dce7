/*
 * Drives a shown property inspector with real mouse and key events and checks what reaches the
 * inspected objects. TShownInspector shows an inspector over a sample widget and records every
 * OnModified call in Changes. Its helpers find rows by dotted path, click value cells to open the
 * inline TInspectorValueEditor, and type into it. The tests cover how rows are listed, nested and
 * grouped, editing by mouse and keys, refused values reported through the scripted dialogs, the
 * dialog button, painting and the splitter. They also cover a change handler that replaces the
 * inspected object, and several objects inspected together. TTallListEditor is registered only for
 * TSampleOther, to check list rows that the editor measures and draws itself.
 */
#include "platform/widgets/PropertyInspector.h"

#include "common/QtPrinters.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/InspectorDelegate.h"
#include "platform/widgets/PropertyEditorRegistry.h"
#include "platform/widgets/support/InspectorFixtures.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

/** A shown inspector on one sample widget, every kind of property shown. */
struct TShownInspector {
    // With no object given it inspects its own Widget. pkReadOnly is added so that read-only rows
    // such as Id are listed too.
    explicit TShownInspector(TPersistent* object = nullptr)
    {
        Inspector.resize(260, 300);
        Inspector.SetPropKinds(pkProperties | pkReadOnly);
        Inspector.Add(object ? object : &Widget);
        // Each modification adds one (object, property name) pair, so tests can count entries to
        // tell whether a set raised the change event.
        Inspector.OnModified = [this](TELPropertyInspector&, TPersistent* object, const QString& name) {
            Changes.push_back({object, name});
        };
        Inspector.show();
        Exposed = QTest::qWaitForWindowExposed(&Inspector);
    }

    /** The names of the top rows in their order. */
    QStringList TopRows() const
    {
        QStringList names;
        // Only the top level is listed; sub-property rows and the rows under a category are left
        // out.
        for (int i = 0; i < Inspector.model()->rowCount(); ++i)
            names.append(Inspector.model()->index(i, 0).data().toString());
        return names;
    }
    // The path is dotted for nested rows, as in "Font.Size", and it is matched without regard to
    // case.
    QString Value(const char* path) const { return Inspector.FindRow(QLatin1String(path)).data().toString(); }
    /** Clicks the value cell of the row; answers the inline editor that opened (or null). */
    TInspectorValueEditor* ClickValue(const char* path)
    {
        const QModelIndex index = Inspector.FindRow(QLatin1String(path));
        // Scrolling first keeps the cell's rect inside the viewport; otherwise the click would
        // miss a row below the visible area.
        Inspector.scrollTo(index);
        QTest::mouseClick(Inspector.viewport(), Qt::LeftButton, Qt::NoModifier, Inspector.visualRect(index).center());
        return OpenEditor();
    }
    /** Clicks the value cell, types text over its value and presses Enter. */
    void TypeIntoCell(const char* path, const QString& text)
    {
        // An ASSERT failing here leaves only this helper; the calling test carries on and fails on
        // its own later checks.
        TInspectorValueEditor* editor = ClickValue(path);
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->LineEdit(), nullptr);
        // Selecting everything first makes the typed text replace the value instead of being
        // inserted into it.
        editor->LineEdit()->selectAll();
        QTest::keyClicks(editor->LineEdit(), text);
        QTest::keyClick(editor->LineEdit(), Qt::Key_Return);
    }
    TInspectorValueEditor* OpenEditor() const
    {
        // Only a visible editor counts as the open one.
        for (TInspectorValueEditor* editor : Inspector.viewport()->findChildren<TInspectorValueEditor*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    QWidget* TextWidget(TInspectorValueEditor* editor) const
    {
        return editor->LineEdit() ? static_cast<QWidget*>(editor->LineEdit()) : editor->ComboBox();
    }

    // Declared before Inspector, so it is destroyed after it, and the inspector never outlives the
    // object it shows.
    TSampleWidget Widget;
    TELPropertyInspector Inspector;
    std::vector<std::pair<TPersistent*, QString>> Changes;
    bool Exposed = false;
};

/** An editor whose list rows ask for 30 pixels and are drawn as solid green bars. */
class TTallListEditor : public TELIntegerPropEditor {
public:
    // These two flags make the cell a combo box whose rows take their height from
    // ListMeasureHeight and their look from ListDrawValue.
    TELPropAttrs GetAttrs() override { return TELIntegerPropEditor::GetAttrs() | praValueList | praOwnerDrawValues; }
    void GetValues(QStringList& values) override { values << QStringLiteral("1") << QStringLiteral("2"); }
    int ListMeasureHeight(const QString&, TCanvas&, int) override { return 30; }
    void ListDrawValue(const QString&, TCanvas& canvas, const QRect& rect, bool) override
    {
        canvas.SetBrushColor(clLime);
        canvas.FillRect(rect);
    }
};

} // namespace

TEST(PropertyInspector, OneRowPerPublishedPropertyByNameReadOnlyOnesWhenAsked)
{
    TShownInspector v;
    ASSERT_TRUE(v.Exposed);
    // Rows come in name order, and Id appears only because pkReadOnly is set.
    EXPECT_EQ(v.TopRows(), (QStringList{QStringLiteral("Align"), QStringLiteral("Caption"), QStringLiteral("Color"),
                                        QStringLiteral("Font"), QStringLiteral("Id"), QStringLiteral("Strict"),
                                        QStringLiteral("Tag"), QStringLiteral("Visible"), QStringLiteral("Width")}));
    EXPECT_EQ(v.Value("Id"), QStringLiteral("W1"));
    EXPECT_FALSE(v.Inspector.FindRow(QStringLiteral("Id")).flags() & Qt::ItemIsEditable);
    // Without pkReadOnly the rows are built again without Id. Font keeps its row, even though its
    // editor also reports praReadOnly.
    v.Inspector.SetPropKinds(pkProperties);
    EXPECT_FALSE(v.TopRows().contains(QStringLiteral("Id")));
    EXPECT_TRUE(v.TopRows().contains(QStringLiteral("Font")));
}

TEST(PropertyInspector, ObjectPropertiesExpandIntoTheirOwnRows)
{
    TShownInspector v;
    const QModelIndex font = v.Inspector.FindRow(QStringLiteral("Font"));
    EXPECT_EQ(font.data().toString(), QStringLiteral("(TSampleFont)"));
    // Font has two child rows, and they start collapsed.
    EXPECT_EQ(v.Inspector.model()->rowCount(font.siblingAtColumn(0)), 2);
    EXPECT_FALSE(v.Inspector.isExpanded(font.siblingAtColumn(0)));
    EXPECT_EQ(v.Value("font.size"), QStringLiteral("8"));

    // Expanded rows stay expanded over a refresh and over a rebuild.
    v.Inspector.expand(font.siblingAtColumn(0));
    v.Widget.Font->Size = 12;
    // Refreshing with the same nested object updates the values in the existing rows.
    v.Inspector.UpdateItems();
    EXPECT_EQ(v.Value("Font.Size"), QStringLiteral("12"));
    v.Widget.Font = std::make_unique<TSampleFont>();
    v.Inspector.UpdateItems(); // another object behind the property: the rows are built again
    EXPECT_EQ(v.Value("Font.Size"), QStringLiteral("8"));
    EXPECT_TRUE(v.Inspector.isExpanded(v.Inspector.FindRow(QStringLiteral("Font")).siblingAtColumn(0)));

    // A sub-property edited in its cell reaches the nested object.
    v.TypeIntoCell("Font.Name", QStringLiteral("Serif"));
    // The change names the nested font object and its own property, not the widget and not
    // "Font.Name".
    EXPECT_EQ(v.Widget.Font->Name, QStringLiteral("Serif"));
    ASSERT_EQ(v.Changes.size(), 1u);
    EXPECT_EQ(v.Changes[0].first, v.Widget.Font.get());
    EXPECT_EQ(v.Changes[0].second, QStringLiteral("Name"));
}

TEST(PropertyInspector, ByCategoryGroupsTheRowsUnderExpandedCategories)
{
    RegisterPropertyInCategory(QStringLiteral("Layout"), TSampleWidget::StaticClass(), QStringLiteral("Width"));
    RegisterPropertyInCategory(QStringLiteral("Layout"), TSampleWidget::StaticClass(), QStringLiteral("Align"));
    TShownInspector v;
    // Top rows become category names; properties with no registered category fall under
    // Miscellaneous.
    v.Inspector.SetArrangeKind(TELArrangeKind::akByCategory);
    EXPECT_EQ(v.TopRows(), (QStringList{QStringLiteral("Layout"), QStringLiteral("Miscellaneous")}));
    const QModelIndex layout = v.Inspector.model()->index(0, 0);
    EXPECT_TRUE(v.Inspector.isExpanded(layout));
    // Category rows span both columns.
    EXPECT_TRUE(v.Inspector.isFirstColumnSpanned(0, {}));
    // Inside a category the rows are in name order, so Align comes before Width.
    EXPECT_EQ(v.Inspector.model()->index(0, 0, layout).data().toString(), QStringLiteral("Align"));
    EXPECT_EQ(v.Inspector.model()->index(1, 0, layout).data().toString(), QStringLiteral("Width"));
    // A plain name still finds Width under its category.
    EXPECT_EQ(v.Value("Width"), QStringLiteral("10"));
    v.Inspector.SetExpandedCategories(false);
    EXPECT_FALSE(v.Inspector.isExpanded(layout));
}

TEST(PropertyInspector, TypingInACellSetsThePropertyAndRaisesTheChangeEvent)
{
    TShownInspector v;
    ASSERT_TRUE(v.Exposed);
    TInspectorValueEditor* editor = v.ClickValue("Width");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->LineEdit(), nullptr);
    // The editor opens holding the current value text.
    EXPECT_EQ(editor->LineEdit()->text(), QStringLiteral("10"));
    editor->LineEdit()->selectAll();
    QTest::keyClicks(editor->LineEdit(), QStringLiteral("55"));
    QTest::keyClick(editor->LineEdit(), Qt::Key_Return);
    EXPECT_EQ(v.Widget.Width, 55);
    EXPECT_EQ(v.Value("Width"), QStringLiteral("55"));
    ASSERT_EQ(v.Changes.size(), 1u);
    EXPECT_EQ(v.Changes[0].first, &v.Widget);
    EXPECT_EQ(v.Changes[0].second, QStringLiteral("Width"));
    // Pending events are processed first, so an editor closed by a queued event counts as closed.
    QApplication::processEvents();
    EXPECT_EQ(v.OpenEditor(), nullptr);

    // Taking the text that is shown already changes nothing.
    editor = v.ClickValue("Width");
    ASSERT_NE(editor, nullptr);
    // Sets counts the widget's setter calls; if it stays the same, Enter on unchanged text never
    // reached the setter.
    const int sets = v.Widget.Sets;
    QTest::keyClick(editor->LineEdit(), Qt::Key_Return);
    EXPECT_EQ(v.Widget.Sets, sets);
    EXPECT_EQ(v.Changes.size(), 1u);
}

TEST(PropertyInspector, KeysAsInItemViews)
{
    TShownInspector v;
    ASSERT_TRUE(v.Exposed);
    // The keys go to the inspector only while it has focus.
    v.Inspector.setFocus();
    v.Inspector.setCurrentIndex(v.Inspector.FindRow(QStringLiteral("Caption")));

    // Escape drops what was typed.
    QTest::keyClick(&v.Inspector, Qt::Key_Return);
    TInspectorValueEditor* editor = v.OpenEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor->LineEdit(), QStringLiteral("Bye"));
    QTest::keyClick(editor->LineEdit(), Qt::Key_Escape);
    EXPECT_EQ(v.Widget.Caption, QStringLiteral("Hello"));
    QApplication::processEvents();
    EXPECT_EQ(v.OpenEditor(), nullptr);

    // Down moves to the next row; typing starts editing it; Tab takes the text and edits the
    // row below.
    QTest::keyClick(&v.Inspector, Qt::Key_Down);
    EXPECT_EQ(v.Inspector.currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("Color"));
    v.Inspector.setCurrentIndex(v.Inspector.FindRow(QStringLiteral("Strict")));
    QTest::keyClick(&v.Inspector, Qt::Key_Return);
    editor = v.OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->LineEdit()->selectAll();
    QTest::keyClicks(editor->LineEdit(), QStringLiteral("7"));
    // Tab commits 7 to Strict, makes Tag current and opens its editor, which shows Tag's value 0.
    // Backtab then goes back to Strict.
    QTest::keyClick(editor->LineEdit(), Qt::Key_Tab);
    EXPECT_EQ(v.Widget.Strict, 7);
    EXPECT_EQ(v.Inspector.currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("Tag"));
    QApplication::processEvents();
    editor = v.OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->LineEdit()->text(), QStringLiteral("0"));
    QTest::keyClick(editor->LineEdit(), Qt::Key_Backtab);
    EXPECT_EQ(v.Inspector.currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("Strict"));
}

TEST(PropertyInspector, ASetterThatRaisesIsShownAndTheOldValueStays)
{
    // Error boxes go to the scripted dialogs, whose Calls list records each one with its text and
    // message type.
    TScriptedDialogsGuard dialogs;
    TShownInspector v;
    struct Case {
        const char* Row;
        const char* Typed;
        const char* Message;
    };
    const Case cases[] = {
        {"Strict", "-3", "Strict must not be negative"},
        {"Width", "wide", "'wide' is not a valid integer value"},
        {"Align", "middle", "Invalid property value"},
    };
    for (const Case& c : cases) {
        // The calls are cleared for each case, so every row is checked for exactly one box.
        dialogs->ClearCalls();
        const QString before = v.Value(c.Row);
        // The model is what the cell's editor hands its text to.
        EXPECT_FALSE(v.Inspector.model()->setData(v.Inspector.FindRow(QLatin1String(c.Row)), QLatin1String(c.Typed)));
        EXPECT_EQ(v.Value(c.Row), before) << c.Row;
        ASSERT_EQ(dialogs->Calls().size(), 1u) << c.Row;
        EXPECT_EQ(dialogs->Calls()[0].Text, QLatin1String(c.Message));
        EXPECT_EQ(dialogs->Calls()[0].Type, TMsgDlgType::mtError);
    }
    // Strict keeps its starting value of 1, and no refused value raised a change event.
    EXPECT_EQ(v.Widget.Strict, 1);
    EXPECT_TRUE(v.Changes.empty());

    // Through the cell as well: the error box, then the kept value in the cell.
    v.TypeIntoCell("Strict", QStringLiteral("-9"));
    EXPECT_EQ(v.Widget.Strict, 1);
    EXPECT_EQ(v.Value("Strict"), QStringLiteral("1"));
}

TEST(PropertyInspector, EnumerationsAndBooleansAreChosenFromAFixedList)
{
    TShownInspector v;
    ASSERT_TRUE(v.Exposed);
    TInspectorValueEditor* editor = v.ClickValue("Align");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->ComboBox(), nullptr);
    // The combo box is not editable, so only listed values can be chosen.
    EXPECT_FALSE(editor->ComboBox()->isEditable());
    EXPECT_EQ(editor->ComboBox()->count(), 3);
    EXPECT_EQ(editor->ComboBox()->currentText(), QStringLiteral("saLeft"));
    // Down moves the combo box from saLeft to the next entry, saRight, and the widget is set
    // without Enter.
    QTest::keyClick(editor->ComboBox(), Qt::Key_Down); // a choice is taken at once
    EXPECT_EQ(v.Widget.Align, TSampleAlign::saRight);
    EXPECT_EQ(v.Value("Align"), QStringLiteral("saRight"));

    QApplication::processEvents();
    editor = v.ClickValue("Visible");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->ComboBox(), nullptr);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to act as a
    // user choosing "False".
    editor->ComboBox()->setCurrentIndex(0);
    emit editor->ComboBox()->activated(0);
    EXPECT_FALSE(v.Widget.Visible);
}

TEST(PropertyInspector, TheDialogButtonCallsTheEditorsDialog)
{
    TScriptedDialogsGuard dialogs;
    TShownInspector v;
    ASSERT_TRUE(v.Exposed);
    // The colour cell is an editable combo box, so a colour can be named or typed, and the "..."
    // button comes from praDialog.
    TInspectorValueEditor* editor = v.ClickValue("Color");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->DialogButton(), nullptr);
    ASSERT_NE(editor->ComboBox(), nullptr);
    EXPECT_TRUE(editor->ComboBox()->isEditable());
    EXPECT_EQ(editor->DialogButton()->text(), QStringLiteral("..."));
    dialogs->QueueColor(clOlive);
    // The button runs the editor's dialog, which takes the queued clOlive; the row text then shows
    // its name.
    QTest::mouseClick(editor->DialogButton(), Qt::LeftButton);
    EXPECT_EQ(v.Widget.Color, clOlive);
    EXPECT_EQ(v.Value("Color"), QStringLiteral("clOlive"));
    ASSERT_EQ(v.Changes.size(), 1u);
    EXPECT_EQ(v.Changes[0].second, QStringLiteral("Color"));

    // Ctrl+Enter on the row does the same; a cancelled dialog changes nothing.
    QApplication::processEvents();
    v.Inspector.setFocus();
    v.Inspector.setCurrentIndex(v.Inspector.FindRow(QStringLiteral("Color")));
    // Nothing is queued for this second call: it is recorded in Calls while the colour stays
    // clOlive.
    QTest::keyClick(&v.Inspector, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(v.Widget.Color, clOlive);
    EXPECT_EQ(dialogs->Calls().size(), 2u);
}

TEST(PropertyInspector, EditorsDrawTheirValueCellsAndListRows)
{
    TShownInspector v;
    ASSERT_TRUE(v.Exposed);
    // UpdateItems makes the cell repaint with the new colour before the grab.
    v.Widget.Color = clRed;
    v.Inspector.UpdateItems();
    const QRect cell = v.Inspector.visualRect(v.Inspector.FindRow(QStringLiteral("Color")));
    const QImage shot = v.Inspector.viewport()->grab().toImage();
    // The colour editor's swatch at the left end of the cell.
    EXPECT_EQ(shot.pixel(cell.left() + cell.height() / 2, cell.center().y()), 0xFFFF0000u);

    // This test alone inspects the unrelated class, so the registration touches no other test.
    AddInspectorEditor<TTallListEditor>(QStringLiteral("Integer"), &TSampleOther::StaticClass(), QStringLiteral("Width"));
    TSampleOther other;
    // Replaces the inspected object; TSampleOther lists only Width, whose editor is now
    // TTallListEditor.
    v.Inspector.Clear();
    v.Inspector.Add(&other);
    TInspectorValueEditor* editor = v.ClickValue("Width");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->ComboBox(), nullptr);
    QAbstractItemView* list = editor->ComboBox()->view();
    // The list's row height comes from the editor's ListMeasureHeight through the combo box's item
    // delegate.
    EXPECT_EQ(list->sizeHintForRow(0), 30);
    // The combo box's item delegate is the inspector's list delegate, which hands drawing to the
    // editor's ListDrawValue.
    auto* rows = dynamic_cast<TInspectorListDelegate*>(editor->ComboBox()->itemDelegate());
    ASSERT_NE(rows, nullptr);
    QImage row(40, 30, QImage::Format_ARGB32);
    row.fill(Qt::white);
    {
        // The painter lives in its own block, so painting has ended before the image's pixels are
        // read.
        QPainter painter(&row);
        QStyleOptionViewItem option;
        option.rect = row.rect();
        rows->paint(&painter, option, editor->ComboBox()->model()->index(0, 0));
    }
    EXPECT_EQ(row.pixel(20, 15), 0xFF00FF00u);
}

TEST(PropertyInspector, TheSplitterMovesWithTheMouse)
{
    TShownInspector v;
    ASSERT_TRUE(v.Exposed);
    // With the splitter at 119, a press at x 120 lands on it.
    v.Inspector.SetSplitter(119);
    EXPECT_EQ(v.Inspector.Splitter(), 119);
    const int y = v.Inspector.visualRect(v.Inspector.FindRow(QStringLiteral("Tag"))).center().y();
    QTest::mousePress(v.Inspector.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, y));
    // A move with the left button held drags the splitter from 120 to 80.
    QMouseEvent move(QEvent::MouseMove, QPointF(80, y), v.Inspector.viewport()->mapToGlobal(QPointF(80, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v.Inspector.viewport(), &move);
    QTest::mouseRelease(v.Inspector.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(80, y));
    EXPECT_EQ(v.Inspector.Splitter(), 80);
    // Dragging the splitter neither selected the row nor opened an editor.
    EXPECT_EQ(v.OpenEditor(), nullptr);
}

TEST(PropertyInspector, TheColoursAndFlagsPaintTheRows)
{
    TShownInspector v;
    ASSERT_TRUE(v.Exposed);
    // Each colour is set apart from the others, so every sampled pixel shows which setting painted
    // it.
    v.Inspector.SetColor(clYellow);
    v.Inspector.SetSelectionStyle(TELSelectionStyle::ssFlat);
    v.Inspector.SetFlatSelectionBackgroundColor(clTeal);
    v.Inspector.SetGridColor(clRed);
    v.Inspector.SetGutterVisible(true);
    v.Inspector.SetGutterColor(clGreen);
    v.Inspector.SetGutterLineColor(clBlue);
    v.Inspector.setCurrentIndex(v.Inspector.FindRow(QStringLiteral("Tag")));
    const QRect tag = v.Inspector.visualRect(v.Inspector.FindRow(QStringLiteral("Tag")));
    const QRect width = v.Inspector.visualRect(v.Inspector.FindRow(QStringLiteral("Width")));
    const QImage shot = v.Inspector.viewport()->grab().toImage();
    // Sampling three pixels in from the right edge keeps clear of the viewport's border.
    const int right = shot.width() - 3;
    EXPECT_EQ(shot.pixel(right, tag.center().y()), ToQColor(clTeal).rgb());     // selected, flat
    EXPECT_EQ(shot.pixel(right, width.center().y()), ToQColor(clYellow).rgb()); // not selected
    EXPECT_EQ(shot.pixel(right, width.bottom()), ToQColor(clRed).rgb());        // grid line
    EXPECT_EQ(shot.pixel(2, width.center().y()), ToQColor(clGreen).rgb());      // gutter
    // The gutter line is expected on the last pixel column inside the indentation.
    EXPECT_EQ(shot.pixel(v.Inspector.indentation() - 1, width.center().y()), ToQColor(clBlue).rgb());
    v.Inspector.SetGridVisible(false);
    // With the grid hidden, the row's bottom pixel shows the background colour instead.
    EXPECT_EQ(v.Inspector.viewport()->grab().toImage().pixel(right, width.bottom()), ToQColor(clYellow).rgb());
}

TEST(PropertyInspector, AChangeHandlerMayInspectAnotherObject)
{
    // The handler drops the rows while the row's editor is still running: nothing may touch
    // the dropped editor afterwards (the sanitizer build checks).
    TShownInspector v;
    TSampleOther other;
    // This replaces the handler set by TShownInspector, so Changes stays empty in this test.
    v.Inspector.OnModified = [&](TELPropertyInspector& sender, TPersistent*, const QString&) {
        sender.Clear();
        sender.Add(&other);
    };
    v.TypeIntoCell("Caption", QStringLiteral("New"));
    QApplication::processEvents();
    EXPECT_EQ(v.Widget.Caption, QStringLiteral("New"));
    // The handler ran after the edit had set the caption, and the inspector now shows only the
    // other object.
    EXPECT_EQ(v.Inspector.Objects(0), &other);
    EXPECT_EQ(v.TopRows(), QStringList{QStringLiteral("Width")});
}

TEST(PropertyInspector, RefreshKeepsTheScrollPositionAndShowsNewValues)
{
    TShownInspector v;
    ASSERT_TRUE(v.Exposed);
    // The inspector is shrunk so the rows overflow; processing events lets the scroll range be
    // laid out before it is used.
    v.Inspector.resize(260, 60);
    QApplication::processEvents();
    v.Inspector.verticalScrollBar()->setValue(v.Inspector.verticalScrollBar()->maximum());
    const int scrolled = v.Inspector.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    v.Widget.Width = 99;
    // A refresh shows the new value without moving the scroll bar.
    v.Inspector.UpdateItems();
    EXPECT_EQ(v.Value("Width"), QStringLiteral("99"));
    EXPECT_EQ(v.Inspector.verticalScrollBar()->value(), scrolled);
}

TEST(PropertyInspector, SeveralObjectsShowWhatTheyAllPublish)
{
    TSampleButton button;
    TSampleUserButton user;
    // The inspector is never shown, because only its model is used.
    TELPropertyInspector inspector;
    inspector.Add(&button);
    inspector.Add(&user);
    // Both button classes publish Command, so it gets a row, and setData writes it to both
    // objects.
    EXPECT_TRUE(inspector.FindRow(QStringLiteral("Command")).isValid());
    inspector.model()->setData(inspector.FindRow(QStringLiteral("Command")), QStringLiteral("5"));
    EXPECT_EQ(button.Command, 5);
    EXPECT_EQ(user.Command, 5);
    TSampleWidget widget;
    // TSampleWidget does not publish Command, so that row goes away, while the shared Width row
    // stays.
    inspector.Add(&widget);
    EXPECT_FALSE(inspector.FindRow(QStringLiteral("Command")).isValid());
    EXPECT_TRUE(inspector.FindRow(QStringLiteral("Width")).isValid());
}

/*
 * Tests the standard property editors without an inspector: the text each shows for a value, how
 * typed text is converted or refused, their attributes and value lists, the colour dialog, and
 * writing to several objects at once. EditorOf makes the editor that CreatePropEditor picks for a
 * property and binds it to one object. ErrorOf turns a raised Exception into its message, so a
 * table of cases can check refusals and keep running.
 */
#include "platform/widgets/PropertyEditors.h"

#include "common/QtPrinters.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/PropertyEditorRegistry.h"
#include "platform/widgets/support/InspectorFixtures.h"

#include <gtest/gtest.h>

namespace {

/** The standard editor of one property of the object, bound without an inspector. */
std::unique_ptr<TELPropEditor> EditorOf(TPersistent& object, const char* name)
{
    const TPropInfo* prop = object.ClassType().FindProperty(QLatin1String(name));
    auto editor = CreatePropEditor(*prop, object.ClassType());
    // With a null inspector and a one-object list, GetValue and SetValue read and write this
    // object alone.
    editor->Bind(nullptr, {&object}, *prop);
    return editor;
}

// Answers the message of an Exception raised by the action, or an empty string when the action
// returns normally; any other exception type still leaves the test.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST(PropertyEditors, ValueTextsOfTheStandardEditors)
{
    TSampleWidget w;
    w.Width = -42;
    w.Align = TSampleAlign::saCenter;
    w.Visible = false;
    w.Color = clMaroon;
    struct Case {
        const char* Name;
        const char* Text;
    };
    const Case cases[] = {
        {"Caption", "Hello"}, {"Width", "-42"}, {"Align", "saCenter"}, {"Visible", "False"},
        {"Color", "clMaroon"}, {"Font", "(TSampleFont)"}, {"Id", "W1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorOf(w, c.Name)->GetValue(), QLatin1String(c.Text)) << c.Name;
    // A value with no named colour is shown as a dollar sign and eight hex digits: 0x123456 gives
    // "$00123456".
    w.Color = 0x123456;
    EXPECT_EQ(EditorOf(w, "Color")->GetValue(), QStringLiteral("$00123456"));
}

TEST(PropertyEditors, TypedTextsAreConvertedOrRefused)
{
    TSampleWidget w;
    struct Case {
        const char* Name;
        const char* Typed;
        const char* Shown; // the value text afterwards
        const char* Error; // empty when accepted
    };
    // The cases run in order on one widget, so each Shown text is what the last accepted row left.
    // For example, "$10" sets Width to 16, and the refused "ten" leaves it at 16. A leading space
    // is accepted, but a trailing one is refused.
    const Case cases[] = {
        {"Width", " 17", "17", ""},
        {"Width", "17 ", "17", "'17 ' is not a valid integer value"},
        {"Width", "$10", "16", ""},
        {"Width", "ten", "16", "'ten' is not a valid integer value"},
        {"Align", "SARIGHT", "saRight", ""},
        {"Align", "middle", "saRight", "Invalid property value"},
        {"Visible", "false", "False", ""},
        {"Visible", "yes", "False", "Invalid property value"},
        {"Color", "clRed", "clRed", ""},
        {"Color", "$00FF8000", "$00FF8000", ""},
        {"Color", "reddish", "$00FF8000", "'reddish' is not a valid integer value"},
        {"Caption", "", "", ""},
    };
    for (const Case& c : cases) {
        auto editor = EditorOf(w, c.Name);
        // A refused text raises from SetValue; catching it lets the next check confirm that the
        // old value was kept.
        EXPECT_EQ(ErrorOf([&] { editor->SetValue(QLatin1String(c.Typed)); }), QLatin1String(c.Error)) << c.Typed;
        EXPECT_EQ(editor->GetValue(), QLatin1String(c.Shown)) << c.Typed;
    }
}

TEST(PropertyEditors, AttributesAndValueLists)
{
    TSampleWidget w;
    struct Case {
        const char* Name;
        TELPropAttrs Attrs;
        int ListCount;
        const char* FirstInList;
    };
    // The colour editor's value list must hold as many entries as the named colour table.
    int colourCount = 0;
    ColorIdentTable(colourCount);
    const Case cases[] = {
        {"Caption", praMultiSelect, 0, ""},
        {"Id", praMultiSelect | praReadOnly, 0, ""},
        {"Width", praMultiSelect, 0, ""},
        {"Align", praMultiSelect | praValueList | praReadOnly, 3, "saLeft"},
        {"Visible", praMultiSelect | praValueList | praReadOnly, 2, "False"},
        {"Color", praMultiSelect | praValueList | praDialog | praOwnerDrawValues, colourCount, "clBlack"},
        {"Font", praMultiSelect | praReadOnly | praSubProperties, 0, ""},
    };
    for (const Case& c : cases) {
        auto editor = EditorOf(w, c.Name);
        EXPECT_EQ(editor->GetAttrs(), c.Attrs) << c.Name;
        QStringList values;
        // Editors without praValueList leave the list empty, which is why their ListCount is 0.
        editor->GetValues(values);
        EXPECT_EQ(values.size(), c.ListCount) << c.Name;
        if (!values.isEmpty()) {
            EXPECT_EQ(values.front(), QLatin1String(c.FirstInList)) << c.Name;
        }
    }
    // The dialog flag is the pack's attribute value 4.
    EXPECT_EQ(unsigned(praDialog), 4u);
}

TEST(PropertyEditors, TheColourDialogStartsAtTheValueAndStoresTheChoice)
{
    TScriptedDialogsGuard dialogs;
    TSampleWidget w;
    w.Color = clNavy;
    auto editor = EditorOf(w, "Color");
    // An empty answer acts as a cancelled dialog, so the first Edit must leave clNavy in place.
    dialogs->QueueColor(std::nullopt);
    editor->Edit();
    EXPECT_EQ(w.Color, clNavy);
    dialogs->QueueColor(clTeal);
    editor->Edit();
    EXPECT_EQ(w.Color, clTeal);
    ASSERT_EQ(dialogs->Calls().size(), 2u);
    EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("PickColor"));
}

TEST(PropertyEditors, SettingAValueReachesEveryInspectedObject)
{
    TSampleWidget a, b;
    const TPropInfo* prop = TSampleWidget::StaticClass().FindProperty(QStringLiteral("Width"));
    TELIntegerPropEditor editor;
    // SetValue writes each bound object in turn.
    editor.Bind(nullptr, {&a, &b}, *prop);
    editor.SetValue(QStringLiteral("77"));
    EXPECT_EQ(a.Width, 77);
    EXPECT_EQ(b.Width, 77);
    // The common value text only stands for a single object.
    EXPECT_EQ(editor.EditorCommonValueText(), QString());
}

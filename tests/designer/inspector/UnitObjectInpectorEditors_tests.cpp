// The inspector's editors for the skin objects: which editor serves which property, the value
// lists from the tables, the leading-number rule, the button command and parameter, the label's
// date formats, the colour dialog and the folder picker.

#include "designer/inspector/UnitObjectInpectorEditors.h"

#include "common/QtPrinters.h"
#include "designer/support/DesignerTestSupport.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "document/XSkinXButtonCommands.h"
#include "document/XSkinXLabelFonts.h"
#include "document/XSkinXLabelTextArguments.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/ValueStream.h"
#include "platform/widgets/PropertyEditorRegistry.h"

#include <gtest/gtest.h>

namespace {

class ObjectInspectorEditors : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DesignerTest::RegisterInspectorTables();
    }

    /** The editor the inspector would make for the property, bound to the object alone. */
    static std::unique_ptr<TELPropEditor> EditorOf(TPersistent& object, const char* name)
    {
        const TPropInfo* prop = object.ClassType().FindProperty(QLatin1String(name));
        // The name goes through QLatin1String, so only plain ASCII property names are expected
        // here; a missing property is reported with its name.
        EXPECT_NE(prop, nullptr) << name;
        // The editor is chosen from the property and the object's class together, which is how a
        // registration on a base class reaches a derived button.
        auto editor = CreatePropEditor(*prop, object.ClassType());
        // Bound with no designer and a list holding just this object, so SetValue and GetValue
        // read and write this one object alone.
        editor->Bind(nullptr, {&object}, *prop);
        return editor;
    }
    static QStringList ValuesOf(TPersistent& object, const char* name)
    {
        QStringList values;
        // The editor lives only for this statement; GetValues fills the list from the editor's
        // current view of the object, so a list that depends on another property reflects that
        // property as set now.
        EditorOf(object, name)->GetValues(values);
        return values;
    }
};

template <class T>
bool Is(const std::unique_ptr<TELPropEditor>& editor)
{
    // typeid of the dereferenced editor gives its dynamic type, so only the exact class matches
    // and a subclass of T does not count.
    return typeid(*editor) == typeid(T);
}

/** A label as a stream would bring it: with a font that is not a label font. */
void ReadLabelWithFont(TPageLABEL& label, const QString& fontName)
{
    // Builds the label's persisted fields by hand, field by field, so a font name can be stored
    // that the font editor would never offer.
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteInteger(0);
    writer.WriteString(QString());
    // Four integers, in the order the label's reader expects them after the leading integer and
    // string.
    for (int value : {0, 0, 30, 20})
        writer.WriteInteger(value);
    // The font name is written as given, with nothing checking it against the label font list.
    writer.WriteString(fontName);
    writer.WriteInteger(10);
    writer.WriteString(QStringLiteral("000000"));
    writer.WriteInteger(0);
    writer.WriteBoolean(false);
    writer.WriteInteger(1);
    writer.WriteString(QString());
    // The writer leaves the position at the end; without rewinding, the reader would start past
    // the data.
    stream.Seek(0, TSeekOrigin::soBeginning);
    TReader reader(stream);
    // ReadData must take the fields in exactly the order written above, or every later field is
    // misread.
    label.ReadData(reader);
}

} // namespace

// Each check asks for the exact editor class, so falling back to a generic string, enum or integer
// editor where a special one is registered would fail here.
TEST_F(ObjectInspectorEditors, EveryRegistrationServesItsClassAndTheClassesBelowIt)
{
    TSkinComponent skin;
    TUserButton button;
    TUserMaskedButton maskedButton;
    TPageLABEL label;
    TPageTODAY today;
    TPageTODAYINDICATOR indicator;
    TPagePicture picture;
    EXPECT_TRUE(Is<TsDirectoryProperty>(EditorOf(skin, "SkinDirectory")));
    // Registered on the button base class, which does not publish them itself.
    for (TPersistent* b : {static_cast<TPersistent*>(&button), static_cast<TPersistent*>(&maskedButton)}) {
        EXPECT_TRUE(Is<TSButtonCommandProperty>(EditorOf(*b, "Command")));
        EXPECT_TRUE(Is<TSButtonCommandUIDProperty>(EditorOf(*b, "CommandUID")));
        EXPECT_TRUE(Is<TELStringPropEditor>(EditorOf(*b, "PressedName")));
    }
    EXPECT_TRUE(Is<TSLabelFontNameProperty>(EditorOf(label, "FontName")));
    EXPECT_TRUE(Is<TSLabelFontSizeProperty>(EditorOf(label, "FontSize")));
    EXPECT_TRUE(Is<TSHexTextColorProperty>(EditorOf(label, "TextColor")));
    EXPECT_TRUE(Is<TSLabelTypeProperty>(EditorOf(label, "LabelType")));
    EXPECT_TRUE(Is<TSLabelTextArgumentProperty>(EditorOf(label, "TextArgument")));
    EXPECT_TRUE(Is<TELEnumPropEditor>(EditorOf(label, "Align")));
    for (const char* name : {"TextColor", "SelectedTextColor", "HighlightColor"})
        EXPECT_TRUE(Is<TSHexTextColorProperty>(EditorOf(today, name))) << name;
    EXPECT_TRUE(Is<TELIntegerPropEditor>(EditorOf(today, "HighlightOpacity")));
    EXPECT_TRUE(Is<TSTodayIndicatorTypeProperty>(EditorOf(indicator, "TodayIndicatorType")));
    EXPECT_TRUE(Is<TELStringPropEditor>(EditorOf(picture, "ImageName")));

    // The property names match without regard to case.
    const TELEditorRegistration* r = FindInspectorEditor(QStringLiteral("string"), TUserButton::StaticClass(),
                                                         QStringLiteral("commanduid"));
    ASSERT_NE(r, nullptr);
    // Compares the registration's recorded type with the editor class, showing the lookup matched
    // "commanduid" against the CommandUID property despite the case.
    EXPECT_EQ(*r->EditorType, typeid(TSButtonCommandUIDProperty));
    // Registering again adds nothing.
    RegisterObjectInspectorEditors();
    // After the second registration the lookup still yields the same class, so duplicate
    // registrations do not replace or shadow the first.
    EXPECT_TRUE(Is<TSButtonCommandProperty>(EditorOf(button, "Command")));
}

TEST_F(ObjectInspectorEditors, TheLeadingNumberOfAListText)
{
    struct Case {
        const char* Text;
        const char* Number;
    };
    // The rule keeps the characters that lie two places before the first dash. In "3 - Date" the
    // dash is at index 2, leaving "3"; in "12 - x" it is at 3, leaving "12"; in "12-x" it is at 2,
    // leaving "1". In "1-x" and "-x" there is no room before it, and an empty text also gives the
    // default "D".
    const Case cases[] = {
        {"3 - Shows free MEMORY", "3"},
        {"3 - Date", "3"},
        {"12 - x", "12"},
        {"12-x", "1"}, // only the characters before the blank that should precede the dash
        {"1-x", "D"},
        {"-x", "D"},
        {"", "D"},
        {"42", "42"},   // no dash: the whole text
        {"abc", "abc"}, // left to the integer conversion
        {"5 - a - b", "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingNumberText(QLatin1String(c.Text), QStringLiteral("D")), QLatin1String(c.Number)) << c.Text;
}

TEST_F(ObjectInspectorEditors, LabelTypesAndIndicatorTypesStoreTheirLeadingNumber)
{
    TPageLABEL label;
    TPageTODAYINDICATOR indicator;
    const QStringList types = ValuesOf(label, "LabelType");
    // The label list runs 0 to 6, one entry per type; the indicator list below starts at 1.
    ASSERT_EQ(types.size(), 7);
    EXPECT_EQ(types[0], QStringLiteral("0 - Display the TextArgument"));
    EXPECT_EQ(types[6], QStringLiteral("6 - Customizeble DATE value from TextArgument"));
    const QStringList indicators = ValuesOf(indicator, "TodayIndicatorType");
    ASSERT_EQ(indicators.size(), 6);
    EXPECT_EQ(indicators[0], QStringLiteral("1 - Show Summary at TODAY object"));
    EXPECT_EQ(indicators[4], QStringLiteral("5 - Show Tasksat TODAY object"));

    auto labelType = EditorOf(label, "LabelType");
    labelType->SetValue(QStringLiteral("3 - Shows free MEMORY"));
    EXPECT_EQ(label.LabelType(), 3);
    // A cleared cell falls back to each list's first number: 0 for a label type, and 1 for an
    // indicator type below.
    labelType->SetValue(QString()); // a cleared cell
    EXPECT_EQ(label.LabelType(), 0);
    auto indicatorType = EditorOf(indicator, "TodayIndicatorType");
    indicatorType->SetValue(QStringLiteral("5 - Show Tasksat TODAY object"));
    EXPECT_EQ(indicator.TodayIndicatorType(), 5);
    indicatorType->SetValue(QString());
    EXPECT_EQ(indicator.TodayIndicatorType(), 1);
    // The value text is the number itself.
    EXPECT_EQ(indicatorType->GetValue(), QStringLiteral("1"));
}

TEST_F(ObjectInspectorEditors, TheButtonCommandSetsTheCodeAndTheParameter)
{
    struct Case {
        const char* Typed;
        int Command;
        const char* UID;
    };
    // Starting each case from command 110 with parameter "7" shows that every accepted text also
    // resets the parameter: cleared for plain commands and numbers, set for entries carrying a
    // fixed parameter such as page 3 or the audio identifier.
    const Case cases[] = {
        {"Go to Page", 101, ""},
        {"go to page 3", 101, "3"}, // a command with a fixed parameter, typed in other letters
        {"Start Audio", 102, "101F52EB"},
        {"custom or none", 0, ""},
        {"205", 205, ""},
    };
    for (const Case& c : cases) {
        TUserButton button;
        button.SetCommand(110);
        button.SetCommandUID(QStringLiteral("7"));
        EditorOf(button, "Command")->SetValue(QLatin1String(c.Typed));
        EXPECT_EQ(button.Command(), c.Command) << c.Typed;
        EXPECT_EQ(button.CommandUID(), QLatin1String(c.UID)) << c.Typed;
    }

    // A text that is no command and no number: the conversion error, and neither the code nor
    // the parameter changes.
    TUserButton button;
    button.SetCommand(110);
    button.SetCommandUID(QStringLiteral("7"));
    // The conversion fails before anything is stored, so the button keeps 110 and "7".
    try {
        EditorOf(button, "Command")->SetValue(QStringLiteral("Fly"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'Fly' is not a valid integer value"));
    }
    EXPECT_EQ(button.Command(), 110);
    EXPECT_EQ(button.CommandUID(), QStringLiteral("7"));

    const QStringList commands = ValuesOf(button, "Command");
    // The list holds 40 entries, "Custom or None" first.
    ASSERT_EQ(commands.size(), 40);
    EXPECT_EQ(commands[0], QStringLiteral("Custom or None"));
    EXPECT_EQ(commands[1], QStringLiteral("Go to Page"));
    EXPECT_EQ(commands[39], QStringLiteral("Switch to Today View/Cycle views"));
}

TEST_F(ObjectInspectorEditors, TheParameterListFollowsTheCommand)
{
    TUserMaskedButton button;
    struct Case {
        int Command;
        int Count;
        const char* First;
    };
    // The parameter list depends on the command set at the moment GetValues is called: 20 entries
    // each for 101 and 110, 10 for 102, and none for 0 or 204.
    const Case cases[] = {
        {0, 0, ""},
        {101, 20, "Go to page 1"},
        {110, 20, "Show Popup Menu 1"},
        {102, 10, "Start Audio"},
        {204, 0, ""},
    };
    for (const Case& c : cases) {
        button.SetCommand(c.Command);
        const QStringList values = ValuesOf(button, "CommandUID");
        EXPECT_EQ(values.size(), c.Count) << c.Command;
        if (!values.isEmpty()) {
            EXPECT_EQ(values.front(), QLatin1String(c.First));
        }
    }

    button.SetCommand(101);
    auto uid = EditorOf(button, "CommandUID");
    // Choosing a listed entry stores its parameter and leaves the command as it was.
    uid->SetValue(QStringLiteral("Go to page 3"));
    EXPECT_EQ(button.CommandUID(), QStringLiteral("3"));
    EXPECT_EQ(button.Command(), 101);
    // The "Custom or None" entry clears the parameter.
    uid->SetValue(QStringLiteral("Custom or None"));
    EXPECT_EQ(button.CommandUID(), QString());
    uid->SetValue(QStringLiteral("12AB")); // not listed: stored as typed
    EXPECT_EQ(button.CommandUID(), QStringLiteral("12AB"));
}

TEST_F(ObjectInspectorEditors, TheFontListsFollowTheLabelsFont)
{
    TPageLABEL label;
    EXPECT_EQ(ValuesOf(label, "FontName"),
              (QStringList{QStringLiteral("SwissA"), QStringLiteral("Courier"), QStringLiteral("Symbol"),
                           QStringLiteral("Calc"), QStringLiteral("Eikon"), QStringLiteral("Calcinv"),
                           QStringLiteral("Digital")}));
    EXPECT_EQ(ValuesOf(label, "FontSize"),
              (QStringList{QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("16"), QStringLiteral("19")}));
    // Switching the font also moves the size to 13, the first entry of the Calc list.
    EditorOf(label, "FontName")->SetValue(QStringLiteral("Calc"));
    EXPECT_EQ(ValuesOf(label, "FontSize"),
              (QStringList{QStringLiteral("13"), QStringLiteral("18"), QStringLiteral("35")}));
    EXPECT_EQ(label.FontSize(), 13);

    TPageLABEL unlisted;
    // Read through a stream so the label carries a font name absent from the font list; such a
    // font offers no sizes.
    ReadLabelWithFont(unlisted, QStringLiteral("Arial"));
    ASSERT_EQ(unlisted.FontName(), QStringLiteral("Arial"));
    EXPECT_TRUE(ValuesOf(unlisted, "FontSize").isEmpty());
}

TEST_F(ObjectInspectorEditors, DateExamplesOnlyForTheCustomDateType)
{
    TPageLABEL label;
    label.SetLabelType(0);
    EXPECT_TRUE(ValuesOf(label, "TextArgument").isEmpty());
    auto argument = EditorOf(label, "TextArgument");
    // Type 0 offers no examples, so the text is stored as typed.
    argument->SetValue(QStringLiteral("June 2004"));
    EXPECT_EQ(label.TextArgument(), QStringLiteral("June 2004")); // not a date label: as typed

    label.SetLabelType(6);
    const QStringList examples = ValuesOf(label, "TextArgument");
    ASSERT_EQ(examples.size(), 8);
    EXPECT_EQ(examples[0], QStringLiteral("Thursday 02nd January 2004"));
    EXPECT_EQ(examples[7], QStringLiteral("June 2004"));
    // For type 6 a chosen example is stored as its format code, not as its sample text; text
    // matching no example is stored as typed.
    argument->SetValue(QStringLiteral("June 2004"));
    EXPECT_EQ(label.TextArgument(), QStringLiteral("%N %2 %3"));
    argument->SetValue(QStringLiteral("my own"));
    EXPECT_EQ(label.TextArgument(), QStringLiteral("my own"));

    // A label of another type offers nothing either.
    label.SetLabelType(3);
    EXPECT_TRUE(ValuesOf(label, "TextArgument").isEmpty());
}

TEST_F(ObjectInspectorEditors, TheColourDialogStartsAtTheTextsColourAndWritesSixDigits)
{
    TScriptedDialogsGuard dialogs;
    TPageLABEL label;
    label.SetTextColor(QStringLiteral("FF8000"));
    auto color = EditorOf(label, "TextColor");
    // A single dialog attribute: the value is edited through Edit, not picked from a list.
    EXPECT_EQ(color->GetAttrs(), TELPropAttrs(praDialog));
    // A cancelled dialog leaves the colour as it was.
    dialogs->QueueColor(std::nullopt);
    color->Edit();
    EXPECT_EQ(label.TextColor(), QStringLiteral("FF8000"));
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("PickColor"));
    // The dialog opens at the colour converted from the stored hex text.
    EXPECT_EQ(dialogs->Calls()[0].Text, ColorToString(HexTextToColor(QStringLiteral("FF8000"))));
    dialogs->QueueColor(TColor(0x00123456)); // blue 12, green 34, red 56
    color->Edit();
    // The stored text puts the red byte first, so the low byte 56 of the colour becomes the first
    // two digits: 563412.
    EXPECT_EQ(label.TextColor(), QStringLiteral("563412"));

    // A text that is no colour: the conversion error, and no dialog.
    label.SetTextColor(QStringLiteral("zz"));
    dialogs->ClearCalls();
    // "zz" fails to convert before any dialog opens, so no call is recorded.
    EXPECT_THROW(color->Edit(), EConvertError);
    EXPECT_TRUE(dialogs->Calls().empty());
}

TEST_F(ObjectInspectorEditors, TheSkinFolderIsPickedStartingAtTheCurrentOne)
{
    TScriptedDialogsGuard dialogs;
    TSkinComponent skin;
    skin.SetSkinDirectory(QStringLiteral("/skins/old"));
    auto folder = EditorOf(skin, "SkinDirectory");
    EXPECT_EQ(folder->GetAttrs(), TELPropAttrs(praDialog));
    // A cancelled pick leaves the folder unchanged.
    dialogs->QueueFileName(std::nullopt);
    folder->Edit();
    EXPECT_EQ(skin.SkinDirectory(), QStringLiteral("/skins/old"));
    dialogs->QueueFileName(QStringLiteral("/skins/new"));
    folder->Edit();
    EXPECT_EQ(skin.SkinDirectory(), QStringLiteral("/skins/new"));
    ASSERT_EQ(dialogs->Calls().size(), 2u);
    EXPECT_EQ(dialogs->Calls()[0].Kind, QStringLiteral("PickFolder"));
    EXPECT_EQ(dialogs->Calls()[0].Options.InitialDir, QStringLiteral("/skins/old"));
    // Both picks started at "/skins/old", since the first was cancelled and the folder was still
    // the old one when the second opened.
    EXPECT_EQ(dialogs->Calls()[1].Options.InitialDir, QStringLiteral("/skins/old"));
}

#include "platform/widgets/PropertyEditorRegistry.h"

#include "common/QtPrinters.h"
#include "platform/widgets/support/InspectorFixtures.h"

#include <gtest/gtest.h>

namespace {

// Editors that only tell which registration made them.
class TEditorA : public TELIntegerPropEditor {};
class TEditorB : public TELIntegerPropEditor {};
class TEditorC : public TELIntegerPropEditor {};
class TEditorD : public TELIntegerPropEditor {};

const std::type_info* Found(const char* type, const TClassRef& cls, const char* name)
{
    const TELEditorRegistration* r = FindInspectorEditor(QLatin1String(type), cls, QLatin1String(name));
    return r ? r->EditorType : nullptr;
}

} // namespace

TEST(PropertyEditorRegistry, TheMostSpecificRegistrationWinsAndALaterOneWinsATie)
{
    // Each test type is used by this test alone, so the global registry's other rows do not
    // take part.
    const QString type = QStringLiteral("TRegistryTestInt");
    AddInspectorEditor<TEditorA>(type, nullptr, QString());
    AddInspectorEditor<TEditorB>(type, &TSampleButton::StaticClass(), QString());
    AddInspectorEditor<TEditorC>(type, &TSampleButton::StaticClass(), QStringLiteral("Command"));
    AddInspectorEditor<TEditorD>(type, &TSampleWidget::StaticClass(), QStringLiteral("Command"));

    struct Case {
        const TClassRef& Class;
        const char* Name;
        const std::type_info* Expected;
    };
    const Case cases[] = {
        // Rows on the base button class serve the properties its descendants publish.
        {TSampleUserButton::StaticClass(), "Command", &typeid(TEditorC)},
        {TSampleButton::StaticClass(), "Command", &typeid(TEditorC)},
        // The name is matched without regard to case.
        {TSampleUserButton::StaticClass(), "cOMMAND", &typeid(TEditorC)},
        // A named row on a farther class beats an unnamed row on a nearer one.
        {TSampleWidget::StaticClass(), "Command", &typeid(TEditorD)},
        // Unnamed: the class row, for the class and below it; the type row elsewhere.
        {TSampleUserButton::StaticClass(), "Width", &typeid(TEditorB)},
        {TSampleWidget::StaticClass(), "Width", &typeid(TEditorA)},
        {TSampleOther::StaticClass(), "Command", &typeid(TEditorA)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found("TRegistryTestInt", c.Class, c.Name), c.Expected) << c.Class.ClassName().toStdString() << "." << c.Name;

    // A tie: the same type, class and name again; the later one wins.
    AddInspectorEditor<TEditorA>(type, &TSampleButton::StaticClass(), QStringLiteral("COMMAND"));
    EXPECT_EQ(Found("TRegistryTestInt", TSampleUserButton::StaticClass(), "Command"), &typeid(TEditorA));
    // The type is matched without regard to case; another type finds nothing.
    EXPECT_EQ(Found("tregistrytestint", TSampleWidget::StaticClass(), "Width"), &typeid(TEditorA));
    EXPECT_EQ(Found("TRegistryTestOther", TSampleWidget::StaticClass(), "Width"), nullptr);
}

TEST(PropertyEditorRegistry, TheNearerClassWinsOverAFartherOneWhateverTheOrder)
{
    const QString type = QStringLiteral("TRegistryTestNear");
    AddInspectorEditor<TEditorB>(type, &TSampleButton::StaticClass(), QStringLiteral("Width"));
    AddInspectorEditor<TEditorA>(type, &TSampleWidget::StaticClass(), QStringLiteral("Width"));
    EXPECT_EQ(Found("TRegistryTestNear", TSampleUserButton::StaticClass(), "Width"), &typeid(TEditorB));
    EXPECT_EQ(Found("TRegistryTestNear", TSampleWidget::StaticClass(), "Width"), &typeid(TEditorA));
    // An unrelated class is served by neither.
    EXPECT_EQ(Found("TRegistryTestNear", TSampleOther::StaticClass(), "Width"), nullptr);
}

TEST(PropertyEditorRegistry, UnregisteredPropertiesGetTheStandardEditorOfTheirKind)
{
    const TClassRef& cls = TSampleWidget::StaticClass();
    struct Case {
        const char* Name;
        bool (*Is)(const TELPropEditor*);
    };
    const Case cases[] = {
        {"Caption", [](const TELPropEditor* e) { return dynamic_cast<const TELStringPropEditor*>(e) != nullptr; }},
        {"Width", [](const TELPropEditor* e) { return typeid(*e) == typeid(TELIntegerPropEditor); }},
        {"Visible", [](const TELPropEditor* e) { return dynamic_cast<const TELBoolPropEditor*>(e) != nullptr; }},
        {"Align", [](const TELPropEditor* e) { return typeid(*e) == typeid(TELEnumPropEditor); }},
        {"Color", [](const TELPropEditor* e) { return dynamic_cast<const TELColorPropEditor*>(e) != nullptr; }},
        {"Font", [](const TELPropEditor* e) { return dynamic_cast<const TELClassPropEditor*>(e) != nullptr; }},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TELPropEditor> editor = CreatePropEditor(*cls.FindProperty(QLatin1String(c.Name)), cls);
        EXPECT_TRUE(c.Is(editor.get())) << c.Name;
    }
}

TEST(PropertyEditorRegistry, CategoriesFollowTheClassAndDefaultToMiscellaneous)
{
    RegisterPropertyInCategory(QStringLiteral("Layout"), TSampleWidget::StaticClass(), QStringLiteral("Width"));
    RegisterPropertyInCategory(QStringLiteral("Button"), TSampleButton::StaticClass(), QStringLiteral("width"));
    EXPECT_EQ(PropertyCategory(TSampleWidget::StaticClass(), QStringLiteral("Width")), QStringLiteral("Layout"));
    EXPECT_EQ(PropertyCategory(TSampleUserButton::StaticClass(), QStringLiteral("WIDTH")), QStringLiteral("Button"));
    EXPECT_EQ(PropertyCategory(TSampleOther::StaticClass(), QStringLiteral("Width")), QStringLiteral("Miscellaneous"));
    EXPECT_EQ(PropertyCategory(TSampleWidget::StaticClass(), QStringLiteral("Caption")), QStringLiteral("Miscellaneous"));
}

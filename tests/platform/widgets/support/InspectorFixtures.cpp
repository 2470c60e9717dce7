/*
 * Builds hand-written class descriptions for sample persistent types. Each description has a name,
 * a parent description and a list of property descriptors whose getters and setters reach fields
 * through member pointers. Field and PlainField both make such descriptors: Field stores enums as
 * ints and counts every write in the object's Sets, and PlainField does neither. Each StaticClass
 * keeps its description in a function-local static built on the first call, with the parent taken
 * from another StaticClass, so TSampleUserButton chains through TSampleButton and TSampleWidget to
 * TPersistent. TSampleWidget's list adds variations: enum names, a default, a property without a
 * setter, a setter that rejects input and a class-typed property.
 */
#include "platform/widgets/support/InspectorFixtures.h"

namespace {

// Enums pass through QVariant as their int value. Every write through Set increments the object's
// Sets counter, so T must have one.
template <class T, class V>
TPropInfo Field(const char* name, const char* type, TTypeKind kind, V T::*field)
{
    TPropInfo info;
    info.Name = QLatin1String(name);
    info.TypeName = QLatin1String(type);
    info.Kind = kind;
    info.Get = [field](const TPersistent& o) -> QVariant {
        const V& value = static_cast<const T&>(o).*field;
        if constexpr (std::is_enum_v<V>)
            return QVariant(int(value));
        else
            return QVariant::fromValue(value);
    };
    info.Set = [field](TPersistent& o, const QVariant& v) {
        T& object = static_cast<T&>(o);
        ++object.Sets;
        if constexpr (std::is_enum_v<V>)
            object.*field = V(v.toInt());
        else
            object.*field = v.value<V>();
    };
    return info;
}

// Like Field, but without the Sets count or the enum conversion, so V must go into and out of
// QVariant directly.
template <class T, class V>
TPropInfo PlainField(const char* name, const char* type, TTypeKind kind, V T::*field)
{
    TPropInfo info;
    info.Name = QLatin1String(name);
    info.TypeName = QLatin1String(type);
    info.Kind = kind;
    info.Get = [field](const TPersistent& o) -> QVariant { return QVariant::fromValue(static_cast<const T&>(o).*field); };
    info.Set = [field](TPersistent& o, const QVariant& v) { static_cast<T&>(o).*field = v.value<V>(); };
    return info;
}

} // namespace

const TClassRef& TSampleFont::StaticClass()
{
    // Function-local static: built once on the first call and returned by every later call.
    static const TClassRef ref(QStringLiteral("TSampleFont"), &TPersistent::StaticClass(), {},
                               {PlainField("Name", "string", TTypeKind::tkString, &TSampleFont::Name),
                                PlainField("Size", "Integer", TTypeKind::tkInteger, &TSampleFont::Size)});
    return ref;
}

TSampleWidget::TSampleWidget() : Font(std::make_unique<TSampleFont>()) {}

const TClassRef& TSampleWidget::StaticClass()
{
    // Built in a lambda because some descriptors are changed after Field creates them.
    static const TClassRef ref = [] {
        using T = TSampleWidget;
        std::vector<TPropInfo> props;
        props.push_back(Field("Caption", "string", TTypeKind::tkString, &T::Caption));
        props.push_back(Field("Width", "Integer", TTypeKind::tkInteger, &T::Width));
        props.push_back(Field("Visible", "Boolean", TTypeKind::tkBoolean, &T::Visible));
        props.back().EnumNames = {QStringLiteral("False"), QStringLiteral("True")};
        props.push_back(Field("Align", "TSampleAlign", TTypeKind::tkEnumeration, &T::Align));
        props.back().EnumNames = {QStringLiteral("saLeft"), QStringLiteral("saRight"), QStringLiteral("saCenter")};
        props.push_back(Field("Color", "TColor", TTypeKind::tkInteger, &T::Color));
        props.push_back(Field("Tag", "Integer", TTypeKind::tkInteger, &T::Tag));
        // Tag is the only property here given an explicit default, 0.
        props.back().Default = 0;
        TPropInfo id = Field("Id", "string", TTypeKind::tkString, &T::Id);
        // Without Set, Id can be read but not written.
        id.Set = nullptr;
        props.push_back(std::move(id));
        TPropInfo strict = Field("Strict", "Integer", TTypeKind::tkInteger, &T::Strict);
        // This setter replaces Field's, so it does not count in Sets. It throws before assigning,
        // so a negative value leaves Strict unchanged.
        strict.Set = [](TPersistent& o, const QVariant& v) {
            if (v.toInt() < 0)
                throw Exception(QStringLiteral("Strict must not be negative"));
            static_cast<T&>(o).Strict = v.toInt();
        };
        props.push_back(std::move(strict));
        TPropInfo font;
        font.Name = QStringLiteral("Font");
        font.TypeName = QStringLiteral("TSampleFont");
        font.Kind = TTypeKind::tkClass;
        // The class-typed property has no Get or Set; GetObject exposes the widget's owned font
        // object instead.
        font.GetObject = [](TPersistent& o) -> TPersistent* { return static_cast<T&>(o).Font.get(); };
        props.push_back(std::move(font));
        return TClassRef(QStringLiteral("TSampleWidget"), &TPersistent::StaticClass(), {}, std::move(props));
    }();
    return ref;
}

const TClassRef& TSampleButton::StaticClass()
{
    // Its parent is TSampleWidget's description, and its own list holds only Command.
    static const TClassRef ref(QStringLiteral("TSampleButton"), &TSampleWidget::StaticClass(), {},
                               {Field("Command", "Integer", TTypeKind::tkInteger, &TSampleButton::Command)});
    return ref;
}

const TClassRef& TSampleUserButton::StaticClass()
{
    // Lists no properties of its own, only its parent TSampleButton.
    static const TClassRef ref(QStringLiteral("TSampleUserButton"), &TSampleButton::StaticClass());
    return ref;
}

const TClassRef& TSampleOther::StaticClass()
{
    // Shares the name Width with TSampleWidget but derives directly from TPersistent and uses
    // PlainField, so writes to it are not counted.
    static const TClassRef ref(QStringLiteral("TSampleOther"), &TPersistent::StaticClass(), {},
                               {PlainField("Width", "Integer", TTypeKind::tkInteger, &TSampleOther::Width)});
    return ref;
}

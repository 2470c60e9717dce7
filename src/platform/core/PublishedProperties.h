/*
 * Builds TPropInfo descriptions whose Get and Set closures call a class's member functions through
 * member pointers, converting values to and from QVariant. Make does the work. Integer, String,
 * Float, Boolean and Enumeration fix the type name and kind, and the last two add identifier
 * lists. The Stored helpers make predicates that WithStored attaches to a description.
 */
#pragma once
// Builders of published-property descriptions over a class's own getters and setters, so the
// inspector and the component stream always pass through the model's normalising setters.

#include "platform/core/ClassRef.h"

#include <QVariant>
#include <type_traits>

namespace PublishedProperties {

template <typename M>
struct SetterArg;
// Only a void member taking one argument matches; any other Set type finds no Type and fails to
// compile. Stripping const and reference lets a const QString& setter take a QString out of the
// variant.
template <typename T, typename A>
struct SetterArg<void (T::*)(A)> {
    using Type = std::remove_cvref_t<A>;
};

/** A property of class T read through get and, when set is given, written through set. */
template <typename T, typename Get, typename Set = std::nullptr_t>
TPropInfo Make(QString name, QString typeName, TTypeKind kind, Get get, Set set = nullptr)
{
    TPropInfo info;
    info.Name = std::move(name);
    info.TypeName = std::move(typeName);
    info.Kind = kind;
    // The object must really be a T, since the static_cast is not checked. Enum results are stored
    // in the variant as int.
    info.Get = [get](const TPersistent& object) -> QVariant {
        const auto value = (static_cast<const T&>(object).*get)();
        if constexpr (std::is_enum_v<std::remove_cvref_t<decltype(value)>>)
            return QVariant(int(value));
        else
            return QVariant::fromValue(value);
    };
    // With no setter, info.Set stays default-constructed.
    if constexpr (!std::is_null_pointer_v<Set>) {
        using Arg = typename SetterArg<Set>::Type;
        info.Set = [set](TPersistent& object, const QVariant& value) {
            // Enums come back through toInt and a cast, mirroring how Get stores them; for
            // example, a variant holding 2 becomes the enumerator whose value is 2.
            if constexpr (std::is_enum_v<Arg>)
                (static_cast<T&>(object).*set)(static_cast<Arg>(value.toInt()));
            else
                (static_cast<T&>(object).*set)(value.value<Arg>());
        };
    }
    return info;
}

template <typename T, typename Get, typename Set = std::nullptr_t>
TPropInfo Integer(QString name, Get get, Set set = nullptr, QString typeName = QStringLiteral("Integer"))
{
    return Make<T>(std::move(name), std::move(typeName), TTypeKind::tkInteger, get, set);
}

template <typename T, typename Get, typename Set = std::nullptr_t>
TPropInfo String(QString name, Get get, Set set = nullptr)
{
    return Make<T>(std::move(name), QStringLiteral("string"), TTypeKind::tkString, get, set);
}

template <typename T, typename Get, typename Set = std::nullptr_t>
TPropInfo Float(QString name, Get get, Set set = nullptr, QString typeName = QStringLiteral("Double"))
{
    return Make<T>(std::move(name), std::move(typeName), TTypeKind::tkFloat, get, set);
}

template <typename T, typename Get, typename Set = std::nullptr_t>
TPropInfo Boolean(QString name, Get get, Set set = nullptr)
{
    TPropInfo info = Make<T>(std::move(name), QStringLiteral("Boolean"), TTypeKind::tkBoolean, get, set);
    // Index 0 names False and index 1 names True.
    info.EnumNames = {QStringLiteral("False"), QStringLiteral("True")};
    return info;
}

// Unlike the other builders, this one requires a setter.
template <typename T, typename Get, typename Set>
TPropInfo Enumeration(QString name, QString typeName, QStringList identifiers, Get get, Set set)
{
    TPropInfo info = Make<T>(std::move(name), std::move(typeName), TTypeKind::tkEnumeration, get, set);
    info.EnumNames = std::move(identifiers);
    return info;
}

/** Stored only when the text is not empty. */
template <typename T, typename Get>
std::function<bool(const TPersistent&)> StoredWhenNotEmpty(Get get)
{
    // The getter's result must have isEmpty, as QString does.
    return [get](const TPersistent& object) { return !(static_cast<const T&>(object).*get)().isEmpty(); };
}

inline std::function<bool(const TPersistent&)> NeverStored()
{
    return [](const TPersistent&) { return false; };
}

inline TPropInfo WithStored(TPropInfo info, std::function<bool(const TPersistent&)> stored)
{
    info.Stored = std::move(stored);
    return info;
}

} // namespace PublishedProperties

#pragma once
// Run-time class information: class references with their parents and factories, and the
// published properties of each class in stream order. The object inspector, the component
// stream of the project file and the inspector's editor registry all read this one description.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TPersistent;

enum class TTypeKind { tkInteger, tkInt64, tkFloat, tkString, tkBoolean, tkEnumeration, tkSet, tkClass };

/** One published property. A property without Set is read-only. */
struct TPropInfo {
    QString Name;
    QString TypeName; // "Integer", "string", "Boolean", "TColor", "TColor32", "TLabelAlign", "TBitmap32", ...
    TTypeKind Kind = TTypeKind::tkInteger;
    std::function<QVariant(const TPersistent&)> Get;
    std::function<void(TPersistent&, const QVariant&)> Set;
    /** For tkClass: the owned object the property exposes. */
    std::function<TPersistent*(TPersistent&)> GetObject;
    /** Whether the value is stored; absent means always. */
    std::function<bool(const TPersistent&)> Stored;
    /** The default value; a value equal to it is not stored (ordinal properties only). */
    QVariant Default;
    /** For tkEnumeration: the identifiers by ordinal. */
    QStringList EnumNames;

    bool ReadOnly() const { return !Set; }
    bool IsStored(const TPersistent& instance) const;
};

/** A class reference: the class's name, its parent and its virtual constructor. */
class TClassRef {
public:
    using Factory = std::function<std::unique_ptr<TPersistent>()>;

    TClassRef(QString name, const TClassRef* parent, Factory factory = {});
    /** A class with its own published properties, in stream order. */
    TClassRef(QString name, const TClassRef* parent, Factory factory, std::vector<TPropInfo> properties);
    TClassRef(const TClassRef&) = delete;
    TClassRef& operator=(const TClassRef&) = delete;

    const QString& ClassName() const { return FName; }
    const TClassRef* ClassParent() const { return FParent; }
    /** True for this class and every class derived from it. */
    bool InheritsFrom(const TClassRef& other) const;
    /** A new instance through the factory; null when the class has none (abstract). */
    std::unique_ptr<TPersistent> NewInstance() const;

    /** Appends a published property of this class (after its parent's). */
    TClassRef& AddProperty(TPropInfo info);
    const std::vector<TPropInfo>& OwnProperties() const { return FProperties; }
    /** All published properties, the parents' first, in stream order. */
    std::vector<const TPropInfo*> Properties() const;
    /** A published property found by name without regard to case; null when none. */
    const TPropInfo* FindProperty(const QString& name) const;

private:
    QString FName;
    const TClassRef* FParent;
    Factory FFactory;
    std::vector<TPropInfo> FProperties;
};

/** The toolkit's TPersistent: class information, Assign and the name path. */
class TPersistent {
public:
    virtual ~TPersistent() = default;
    virtual const TClassRef& ClassType() const = 0;
    static const TClassRef& StaticClass();

    QString ClassName() const { return ClassType().ClassName(); }
    bool InheritsFrom(const TClassRef& cls) const { return ClassType().InheritsFrom(cls); }

    /** Copies from source; the base asks source->AssignTo and fails with
     *  "Cannot assign a <source> to a <this>" ("nil" for no source). */
    virtual void Assign(const TPersistent* source);
    virtual TPersistent* GetOwner() const { return nullptr; }
    virtual QString GetNamePath() const { return ClassName(); }

protected:
    virtual void AssignTo(TPersistent* dest) const;
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

/** The toolkit's notify event: a plain callback with the object that raised it. */
using TNotifyEvent = std::function<void(TPersistent* sender)>;

/** Declares the class reference of a TPersistent descendant:
 *  static StaticClass() (defined in the .cpp) and the ClassType() override. */
#define DECLARE_CLASSREF()                                                    \
public:                                                                       \
    static const TClassRef& StaticClass();                                    \
    const TClassRef& ClassType() const override { return StaticClass(); }    \
                                                                              \
private:

/** Casts when the object is of the class or a descendant; null otherwise. */
template <typename T>
T* ClassCast(TPersistent* object)
{
    return object && object->InheritsFrom(T::StaticClass()) ? static_cast<T*>(object) : nullptr;
}
template <typename T>
const T* ClassCast(const TPersistent* object)
{
    return object && object->InheritsFrom(T::StaticClass()) ? static_cast<const T*>(object) : nullptr;
}

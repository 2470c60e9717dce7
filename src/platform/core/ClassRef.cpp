/*
 * Implements class references and the TPersistent base. Inheritance tests and property lookups
 * walk the parent chain by address, and the full property list is built with the parents'
 * properties first. Assign uses double dispatch: it asks the source's AssignTo to copy into the
 * destination. The base AssignTo raises "Cannot assign a <source> to a <dest>", which is what
 * happens when no class in the pair handles the copy.
 */
#include "platform/core/ClassRef.h"

#include "platform/core/Exceptions.h"

// A property with no Stored callback is always stored; otherwise the callback decides for each
// instance.
bool TPropInfo::IsStored(const TPersistent& instance) const { return !Stored || Stored(instance); }

TClassRef::TClassRef(QString name, const TClassRef* parent, Factory factory)
    : FName(std::move(name))
    , FParent(parent)
    , FFactory(std::move(factory))
{
}

TClassRef::TClassRef(QString name, const TClassRef* parent, Factory factory, std::vector<TPropInfo> properties)
    : FName(std::move(name))
    , FParent(parent)
    , FFactory(std::move(factory))
    , FProperties(std::move(properties))
{
}

bool TClassRef::InheritsFrom(const TClassRef& other) const
{
    // The walk starts at this class, so a class inherits from itself; classes are compared by
    // address, not by name.
    for (const TClassRef* c = this; c; c = c->FParent)
        if (c == &other)
            return true;
    return false;
}

std::unique_ptr<TPersistent> TClassRef::NewInstance() const
{
    return FFactory ? FFactory() : nullptr;
}

TClassRef& TClassRef::AddProperty(TPropInfo info)
{
    FProperties.push_back(std::move(info));
    return *this;
}

std::vector<const TPropInfo*> TClassRef::Properties() const
{
    std::vector<const TPropInfo*> result;
    // The recursion puts the ancestors first: a parent with [Left, Top] and own [Caption] gives
    // Left, Top, Caption. The pointers point into each class's vector, so a later AddProperty on
    // that class can leave them dangling.
    if (FParent)
        result = FParent->Properties();
    for (const TPropInfo& p : FProperties)
        result.push_back(&p);
    return result;
}

const TPropInfo* TClassRef::FindProperty(const QString& name) const
{
    // Own properties are searched before the parent's, so a descendant's property hides a parent
    // property of the same name.
    for (const TClassRef* c = this; c; c = c->FParent)
        for (const TPropInfo& p : c->FProperties)
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &p;
    return nullptr;
}

const TClassRef& TPersistent::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TPersistent"), nullptr);
    return ref;
}

void TPersistent::Assign(const TPersistent* source)
{
    // A null source goes straight to the "nil" error.
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const
{
    RaiseCannotAssign(source ? source->ClassName() : QStringLiteral("nil"), ClassName());
}

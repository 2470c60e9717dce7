/*
 * Builds time-events items and lists and keeps the global registry of time-event kinds. Every item
 * is made bare by NewBareItem, and AfterConstruction runs only once the item stands where it will
 * live: Create runs it on a lone item, Add runs it after AppendItem, and ReadItems runs it after
 * Adopt into a side vector. Assign from a list of the same class rebuilds each item inside this
 * list. ReadItems swaps its side vector in through ReplaceItems only after the read returns. The
 * registry is a vector created on first need; RegisterTimeEventKind also registers the kind's
 * class, and DoneTimeEventsCollectionUnit undoes that before freeing the records.
 */
#include "kernel/MTimeEventsCollection.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ValueStream.h"

#include <algorithm>

namespace {
// An item made for a list: it stands in the list (or in a list being read for it) before its
// set-up runs, as the toolkit's constructor with the collection appended it first.
std::unique_ptr<TTimeEventsCollectionItem> NewBareItem(const TItemClassRef& itemClass)
{
    // The item is not set up here: each caller runs AfterConstruction itself, once the item is
    // where it will live.
    return NewItemOf<TTimeEventsCollectionItem>(itemClass);
}
}

// ---------------------------------------------------------------------------------------------
// TTimeEventsCollectionItem

const TItemClassRef& TTimeEventsCollectionItem::StaticClass()
{
    // Abstract: no factory and no description of its own.
    static const TItemClassRef ref(QStringLiteral("TTimeEventsCollectionItem"), &TPersistent::StaticClass(), {}, {});
    return ref;
}

std::unique_ptr<TTimeEventsCollectionItem> TTimeEventsCollectionItem::Create(const TItemClassRef& itemClass)
{
    std::unique_ptr<TTimeEventsCollectionItem> item = NewBareItem(itemClass);
    // A lone item has no owner, so set-up names it after its Description with no neighbours to
    // see.
    item->AfterConstruction();
    return item;
}

// The name set here is only a default: Assign and ReadData both run after it.
void TTimeEventsCollectionItem::AfterConstruction() { SetNameField(Description()); }

void TTimeEventsCollectionItem::Assign(const TPersistent* source)
{
    // Between items only Name is copied. Any source the cast rejects falls through to the
    // inherited assignment.
    if (const auto* item = ClassCast<TTimeEventsCollectionItem>(source)) {
        SetName(item->Name());
        return;
    }
    TPersistent::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// TTimeEventsCollection

const TClassRef& TTimeEventsCollection::StaticClass()
{
    // Unlike the abstract item class, the list class carries a factory, which makes a list with no
    // owner.
    static const TClassRef ref(QStringLiteral("TTimeEventsCollection"), &TPersistent::StaticClass(),
                               [] { return std::make_unique<TTimeEventsCollection>(); });
    return ref;
}

const TItemClassRef& TTimeEventsCollection::ItemClass() const { return TTimeEventsCollectionItem::StaticClass(); }

TTimeEventsCollectionItem* TTimeEventsCollection::Add(const TItemClassRef& itemClass)
{
    // Set-up comes after AppendItem, so the new item already stands among its neighbours when it
    // is named.
    TTimeEventsCollectionItem* item = AppendItem(NewBareItem(itemClass));
    item->AfterConstruction();
    return item;
}

int TTimeEventsCollection::IndexOfName(const QString& name) const
{
    // A linear scan with case-sensitive QString equality. With two items both named "A", the
    // result is 0.
    for (int i = 0; i < FList.Count(); ++i)
        if (FList.Items(i)->Name() == name)
            return i;
    return -1;
}

void TTimeEventsCollection::Assign(const TPersistent* source)
{
    // A null source empties the list instead of reaching the inherited assignment.
    if (!source) {
        Clear();
        return;
    }
    // Class identity is compared, so a list of a derived class goes to TPersistent::Assign.
    if (&source->ClassType() != &ClassType()) {
        TPersistent::Assign(source);
        return;
    }
    // Each copy stands in this list before it takes the source's values, so that the name
    // rules of the kinds see its neighbours.
    const auto& from = static_cast<const TTimeEventsCollection&>(*source);
    Clear();
    for (const auto& item : from.FList)
        Add(item->ItemClassType())->Assign(item.get());
}

void TTimeEventsCollection::ReadItems(TReader& reader)
{
    // Items are gathered outside the list. On a throw the vector frees them and the current items
    // stay.
    std::vector<std::unique_ptr<TTimeEventsCollectionItem>> items;
    ReadClassTaggedItems(
        reader, [](const QString& className) { return FindTimeEventKind(className); },
        [&](const TItemClassRef& cls) {
            // Class names are resolved only through the kind registry. A kind that does not derive
            // from ItemClass raises an assertion.
            if (!cls.InheritsFrom(ItemClass()))
                RaiseAssertion(); // a registered kind that this list may not hold
            items.push_back(NewBareItem(cls));
            TTimeEventsCollectionItem& item = *items.back();
            // The item is attached to this list before set-up and reading, as it would be in Add.
            Adopt(item);
            item.AfterConstruction();
            // Reading follows set-up, so what is read replaces the Description default.
            item.ReadData(reader);
        });
    // Reached only when ReadClassTaggedItems returned without throwing.
    ReplaceItems(std::move(items));
}

QString TTimeEventsCollection::GetNamePath() const { return ListNamePath(*this, Owner(), QStringLiteral(".XCollection")); }

// ---------------------------------------------------------------------------------------------
// Kind registry

namespace {
std::unique_ptr<std::vector<TProjectTimeEventRec>>& Registry()
{
    // Null until CreateTimeEventKindRegistry or the first RegisterTimeEventKind, and null again
    // after FreeTimeEventKindRegistry, so every reader checks it.
    static std::unique_ptr<std::vector<TProjectTimeEventRec>> registry;
    return registry;
}

const TProjectTimeEventRec* FindKindRec(const QString& className)
{
    const auto& registry = Registry();
    if (!registry)
        return nullptr;
    const auto it = std::find_if(registry->begin(), registry->end(),
                                 [&className](const auto& rec) { return rec.KindClass->ClassName() == className; });
    // The pointer is into the vector and stays valid only until the next push_back or free.
    return it == registry->end() ? nullptr : &*it;
}
}

void CreateTimeEventKindRegistry()
{
    // A second call keeps the existing records.
    if (!Registry())
        Registry() = std::make_unique<std::vector<TProjectTimeEventRec>>();
}

void FreeTimeEventKindRegistry() { Registry().reset(); }

void RegisterTimeEventKind(const QString& displayName, const QString& category, const QString& extraText,
                           const TItemClassRef& kindClass)
{
    CreateTimeEventKindRegistry();
    auto& registry = *Registry();
    // Duplicates are found by class identity. Registering the same class again keeps its first
    // display name, category and text.
    if (std::any_of(registry.begin(), registry.end(), [&](const auto& rec) { return rec.KindClass == &kindClass; }))
        return;
    RegisterClass(kindClass);
    registry.push_back({&kindClass, displayName, category, extraText, 0});
}

const TItemClassRef* FindTimeEventKind(const QString& className)
{
    const TProjectTimeEventRec* rec = FindKindRec(className);
    return rec ? rec->KindClass : nullptr;
}

QString GetTimeEventKindName(const QString& className)
{
    const TProjectTimeEventRec* rec = FindKindRec(className);
    // A name that is not a kind gives the placeholder, and so does any name while the registry is
    // freed.
    return rec ? rec->DisplayName : QStringLiteral("No Name?");
}

std::vector<TProjectTimeEventRec> TimeEventKinds()
{
    // Returns a copy, so callers can iterate it while the registry itself is freed.
    return Registry() ? *Registry() : std::vector<TProjectTimeEventRec>();
}

void InitTimeEventsCollectionUnit()
{
    RegisterClass(TTimeEventsCollection::StaticClass());
    RegisterClass(TTimeEventsCollectionItem::StaticClass());
    // Kinds registered before this call survive, since an existing registry is kept.
    CreateTimeEventKindRegistry();
}

void DoneTimeEventsCollectionUnit()
{
    // The kinds' classes were registered with the class registry by RegisterTimeEventKind.
    for (const TProjectTimeEventRec& rec : TimeEventKinds())
        UnRegisterClass(*rec.KindClass);
    // The registry is freed only after the loop. Freeing it first would leave TimeEventKinds empty
    // and the kinds' classes still registered.
    FreeTimeEventKindRegistry();
    UnRegisterClass(TTimeEventsCollectionItem::StaticClass());
    UnRegisterClass(TTimeEventsCollection::StaticClass());
}

#include "document/UnitWCollection.h"

#include "platform/core/Exceptions.h"
#include "platform/core/LoadBudget.h"
#include "platform/core/ValueStream.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TWItemClassRef

const TWItemClassRef* TWItemClassRef::From(const TClassRef* cls)
{
    // Every class from TWCollectionItem down is declared with an item class reference.
    return cls && cls->InheritsFrom(TWCollectionItem::StaticClass()) ? static_cast<const TWItemClassRef*>(cls) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TWCollectionItem

const TWItemClassRef& TWCollectionItem::StaticClass()
{
    // Abstract: no factory, no description of its own.
    static const TWItemClassRef ref(QStringLiteral("TWCollectionItem"), &TPersistent::StaticClass(), {}, {});
    return ref;
}

void TWCollectionItem::Assign(const TPersistent* source)
{
    if (const auto* item = ClassCast<TWCollectionItem>(source)) {
        SetNameField(item->Name());
        return;
    }
    TPersistent::Assign(source);
}

void TWCollectionItem::MoveUp()
{
    const int index = GetIndex();
    if (index > 0)
        Collection()->Exchange(index, index - 1);
}

void TWCollectionItem::MoveDown()
{
    const int index = GetIndex();
    if (index >= 0 && index < Collection()->Count() - 1)
        Collection()->Exchange(index, index + 1);
}

// ---------------------------------------------------------------------------------------------
// TWCollection

const TClassRef& TWCollection::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TWCollection"), &TPersistent::StaticClass(),
                               [] { return std::make_unique<TWCollection>(); });
    return ref;
}

const TWItemClassRef& TWCollection::ItemClass() const { return TWCollectionItem::StaticClass(); }

namespace {
std::unique_ptr<TWCollectionItem> NewItem(const TWItemClassRef& itemClass)
{
    return NewItemOf<TWCollectionItem>(itemClass);
}
}

TWCollectionItem* TWCollection::Add(const TWItemClassRef& itemClass) { return Append(NewItem(itemClass)); }

void TWCollection::AppendItemsOf(TWCollection& other)
{
    if (&other == this)
        return;
    for (auto& item : other.FList.TakeAll()) {
        Adopt(*item);
        FList.Append(std::move(item));
    }
}

int TWCollection::IndexOfClass(const TClassRef& itemClass) const
{
    for (int i = 0; i < FList.Count(); ++i)
        if (FList.Items(i)->InheritsFrom(itemClass))
            return i;
    return -1;
}

TWCollectionItem* TWCollection::FindOrAdd(const TWItemClassRef& itemClass)
{
    if (!itemClass.InheritsFrom(ItemClass()))
        RaiseAssertion();
    const int index = IndexOfClass(itemClass);
    return index >= 0 ? FList.Items(index) : Add(itemClass);
}

void TWCollection::Assign(const TPersistent* source)
{
    if (!source) {
        Clear();
        return;
    }
    if (&source->ClassType() != &ClassType()) {
        TPersistent::Assign(source);
        return;
    }
    // Copies are made aside first, so an item whose Assign fails leaves this list as it was.
    const auto& from = static_cast<const TWCollection&>(*source);
    std::vector<std::unique_ptr<TWCollectionItem>> copies;
    copies.reserve(size_t(from.FList.Count()));
    for (const auto& item : from.FList) {
        copies.push_back(NewItem(item->ItemClassType()));
        copies.back()->Assign(item.get());
    }
    Clear();
    for (auto& copy : copies)
        Append(std::move(copy));
}

int64_t TWCollection::MinTrailingBytes(const TWCollectionItem&) const { return 0; }

// Any item: its class (a name or an index), its version and its name, two bytes each at least.
int64_t TWCollection::MinItemBytes() const { return 6; }

int64_t TWCollection::LeastItemBytes(const TWItemClassRef& itemClass) const
{
    const std::unique_ptr<TWCollectionItem> item = NewItem(itemClass);
    TMemoryStream data;
    TWriter writer(data);
    item->WriteData(writer);
    data.SetPosition(0);
    TReader reader(data);
    // Two bytes of class tag, then each value in its shortest form: a Boolean is its tag alone,
    // a number or a text its tag and one byte.
    int64_t bytes = 2;
    while (data.Remaining() > 0) {
        const TValueType tag = reader.NextValue();
        bytes += tag == TValueType::vaFalse || tag == TValueType::vaTrue ? 1 : 2;
        reader.SkipValue();
    }
    return bytes + MinTrailingBytes(*item);
}

const TWItemClassRef& TWCollection::HeldClass(const TItemClassRef& found) const
{
    const auto& cls = static_cast<const TWItemClassRef&>(found);
    if (!cls.InheritsFrom(ItemClass()))
        RaiseAssertion(); // a registered kind that this list may not hold
    return cls;
}

void TWCollection::ReadItems(TReader& reader)
{
    const auto find = [](const QString& className) -> const TItemClassRef* { return FindWItemClass(className); };
    TMemoryStream& stream = reader.Stream();
    const int64_t start = stream.Position();

    // A first pass reads every item into a scratch item of its class (one for each class) and
    // checks, before it goes on to the next, what the items read so far need to follow the list
    // (a page object's pictures) and what the rest of the list takes: a list that cannot be
    // whole is refused before a single item is made for it.
    {
        const int count = reader.ReadInteger();
        stream.SetPosition(start);
        const int64_t least = MinItemBytes();
        std::vector<std::pair<const TWItemClassRef*, std::unique_ptr<TWCollectionItem>>> scratch;
        int64_t owed = 0;
        int read = 0;
        ReadClassTaggedItems(reader, find, [&](const TItemClassRef& found) {
            const TWItemClassRef& cls = HeldClass(found);
            auto it = std::find_if(scratch.begin(), scratch.end(), [&](const auto& s) { return s.first == &cls; });
            if (it == scratch.end())
                it = scratch.insert(scratch.end(), {&cls, NewItem(cls)});
            it->second->ReadData(reader);
            owed += MinTrailingBytes(*it->second);
            if (owed + int64_t(count - ++read) * least > stream.Remaining())
                RaiseStreamReadError();
        });
    }

    stream.SetPosition(start);
    std::vector<std::unique_ptr<TWCollectionItem>> items;
    ReadClassTaggedItems(reader, find, [&](const TItemClassRef& found) {
        const TWItemClassRef& cls = HeldClass(found);
        ChargeLoadObjects(1);
        items.push_back(NewItem(cls));
        Adopt(*items.back());
        items.back()->ReadData(reader);
    });
    ReplaceItems(std::move(items));
}

void TWCollection::SwapItems(TWCollection& other)
{
    FList.Swap(other.FList);
    for (auto& item : FList)
        Adopt(*item);
    for (auto& item : other.FList)
        other.Adopt(*item);
}

QString TWCollection::GetNamePath() const { return ListNamePath(*this, Owner(), QStringLiteral(".WCollection")); }

// ---------------------------------------------------------------------------------------------
// Registry

namespace {
struct TRegistry {
    std::vector<const TWItemClassRef*> Classes;
    TWPageObjectRec Infos[MaxWItemClassInfos];
};

TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

int RegistryIndexOf(const QString& className)
{
    const auto& classes = Registry().Classes;
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i]->ClassName() == className)
            return int(i);
    return -1;
}
}

void RegisterWItemClass(const TWItemClassRef& itemClass, const QString& displayName, const QString& menuGroup,
                        const QString& menuSubGroup, int imageIndex, bool inPages, bool inPopups)
{
    TRegistry& registry = Registry();
    if (std::find(registry.Classes.begin(), registry.Classes.end(), &itemClass) != registry.Classes.end())
        return;
    registry.Classes.push_back(&itemClass);
    const size_t index = registry.Classes.size() - 1;
    if (index < size_t(MaxWItemClassInfos))
        registry.Infos[index] = {displayName, menuGroup, menuSubGroup, imageIndex, inPages, inPopups};
}

const TWItemClassRef* FindWItemClass(const QString& className)
{
    const int index = RegistryIndexOf(className);
    return index >= 0 ? Registry().Classes[size_t(index)] : nullptr;
}

void GetWItemClassInfo(const QString& className, TWPageObjectRec& rec)
{
    const int index = RegistryIndexOf(className);
    if (index >= 0 && index < MaxWItemClassInfos)
        rec = Registry().Infos[index];
}

std::vector<const TWItemClassRef*> GetWItemClasses(const TClassRef* baseClass)
{
    const TClassRef& base = baseClass ? *baseClass : TWCollectionItem::StaticClass();
    std::vector<const TWItemClassRef*> result;
    for (const TWItemClassRef* cls : Registry().Classes)
        if (cls->InheritsFrom(base))
            result.push_back(cls);
    return result;
}

#include "document/UnitWCollection.h"

#include "platform/core/Exceptions.h"
#include "platform/core/InputText.h"
#include "platform/core/LoadBudget.h"
#include "platform/core/ValueStream.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TWItemClassRef

TWItemClassRef::TWItemClassRef(QString name, const TClassRef* parent, Factory factory, TClassAnswers answers)
    : TClassRef(std::move(name), parent, std::move(factory))
    , FAnswers(std::move(answers))
{
}

const TWItemClassRef* TWItemClassRef::From(const TClassRef* cls)
{
    // Every class from TWCollectionItem down is declared with an item class reference.
    return cls && cls->InheritsFrom(TWCollectionItem::StaticClass()) ? static_cast<const TWItemClassRef*>(cls) : nullptr;
}

QString TWItemClassRef::Description() const
{
    for (const TWItemClassRef* c = this; c; c = c->ItemParent())
        if (c->FAnswers.Description)
            return *c->FAnswers.Description;
    return {};
}

QString TWItemClassRef::Hint() const
{
    for (const TWItemClassRef* c = this; c; c = c->ItemParent())
        if (c->FAnswers.Hint)
            return *c->FAnswers.Hint;
    return Description();
}

bool TWItemClassRef::SingleInstance() const
{
    for (const TWItemClassRef* c = this; c; c = c->ItemParent())
        if (c->FAnswers.SingleInstance)
            return *c->FAnswers.SingleInstance;
    return false;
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
        FName = item->FName;
        return;
    }
    TPersistent::Assign(source);
}

void TWCollectionItem::WriteData(TWriter& writer) const
{
    writer.WriteInteger(0);
    writer.WriteString(FName);
}

void TWCollectionItem::ReadData(TReader& reader)
{
    if (reader.ReadInteger() != 0)
        RaiseAssertion();
    FName = reader.ReadString();
}

int TWCollectionItem::GetIndex() const { return FCollection ? FCollection->IndexOf(this) : -1; }

void TWCollectionItem::MoveUp()
{
    const int index = GetIndex();
    if (index > 0)
        FCollection->Exchange(index, index - 1);
}

void TWCollectionItem::MoveDown()
{
    const int index = GetIndex();
    if (index >= 0 && index < FCollection->Count() - 1)
        FCollection->Exchange(index, index + 1);
}

TPersistent* TWCollectionItem::GetOwner() const { return FCollection; }

QString TWCollectionItem::GetNamePath() const
{
    if (!FCollection)
        return TPersistent::GetNamePath();
    return QStringLiteral("%1[%2]").arg(FCollection->GetNamePath()).arg(GetIndex());
}

// ---------------------------------------------------------------------------------------------
// TWCollection

const TClassRef& TWCollection::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TWCollection"), &TPersistent::StaticClass(),
                               [] { return std::make_unique<TWCollection>(); });
    return ref;
}

TWCollection::~TWCollection() { Clear(); }

const TWItemClassRef& TWCollection::ItemClass() const { return TWCollectionItem::StaticClass(); }

TWCollectionItem* TWCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return FList[size_t(index)].get();
}

namespace {
std::unique_ptr<TWCollectionItem> NewItem(const TWItemClassRef& itemClass)
{
    std::unique_ptr<TPersistent> instance = itemClass.NewInstance();
    auto* item = dynamic_cast<TWCollectionItem*>(instance.get());
    if (!item)
        RaiseAssertion();
    instance.release();
    return std::unique_ptr<TWCollectionItem>(item);
}
}

TWCollectionItem* TWCollection::Add(const TWItemClassRef& itemClass) { return Append(NewItem(itemClass)); }

TWCollectionItem* TWCollection::Append(std::unique_ptr<TWCollectionItem> item)
{
    Adopt(*item);
    FList.push_back(std::move(item));
    return FList.back().get();
}

void TWCollection::AppendItemsOf(TWCollection& other)
{
    if (&other == this)
        return;
    FList.reserve(FList.size() + other.FList.size());
    for (auto& item : other.FList) {
        Adopt(*item);
        FList.push_back(std::move(item));
    }
    other.FList.clear();
}

void TWCollection::Delete(int index)
{
    Items(index); // bounds check
    std::unique_ptr<TWCollectionItem> item = std::move(FList[size_t(index)]);
    FList.erase(FList.begin() + index);
    item->FCollection = nullptr;
}

std::unique_ptr<TWCollectionItem> TWCollection::Extract(TWCollectionItem* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    std::unique_ptr<TWCollectionItem> owned = std::move(FList[size_t(index)]);
    FList.erase(FList.begin() + index);
    owned->FCollection = nullptr;
    return owned;
}

int TWCollection::IndexOf(const TWCollectionItem* item) const
{
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == item)
            return int(i);
    return -1;
}

void TWCollection::Clear()
{
    std::vector<std::unique_ptr<TWCollectionItem>> items;
    items.swap(FList);
    for (auto& item : items)
        item->FCollection = nullptr;
}

void TWCollection::Exchange(int i, int j)
{
    Items(i);
    Items(j);
    std::swap(FList[size_t(i)], FList[size_t(j)]);
}

int TWCollection::IndexOfClass(const TClassRef& itemClass) const
{
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i]->InheritsFrom(itemClass))
            return int(i);
    return -1;
}

TWCollectionItem* TWCollection::FindOrAdd(const TWItemClassRef& itemClass)
{
    if (!itemClass.InheritsFrom(ItemClass()))
        RaiseAssertion();
    const int index = IndexOfClass(itemClass);
    return index >= 0 ? FList[size_t(index)].get() : Add(itemClass);
}

bool TWCollection::CanAddClass(const TWItemClassRef& itemClass) const
{
    if (itemClass.SingleInstance() && IndexOfClass(itemClass) >= 0)
        return false;
    for (const auto& item : FList)
        if (item->SingleInstance() && itemClass.InheritsFrom(item->ClassType()))
            return false;
    return true;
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
    copies.reserve(from.FList.size());
    for (const auto& item : from.FList) {
        copies.push_back(NewItem(item->ItemClassType()));
        copies.back()->Assign(item.get());
    }
    Clear();
    for (auto& copy : copies)
        Append(std::move(copy));
}

void TWCollection::WriteItems(TWriter& writer) const
{
    writer.WriteInteger(Count());
    std::vector<const TClassRef*> named;
    for (const auto& item : FList) {
        const TClassRef* cls = &item->ClassType();
        const auto it = std::find(named.begin(), named.end(), cls);
        if (it == named.end()) {
            writer.WriteString(cls->ClassName());
            named.push_back(cls);
        } else {
            writer.WriteInteger(int(it - named.begin()));
        }
        item->WriteData(writer);
    }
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

const TWItemClassRef& TWCollection::ReadItemClass(TReader& reader, std::vector<const TWItemClassRef*>& named) const
{
    const TValueType tag = reader.NextValue();
    const TWItemClassRef* cls = nullptr;
    if (tag == TValueType::vaString || tag == TValueType::vaLString) {
        const QString className = reader.ReadString();
        cls = FindWItemClass(className);
        if (!cls)
            RaiseAssertion(QStringLiteral("Class %1 unknown. Add the relevant unit to your \"uses\".")
                               .arg(InputExcerpt(className)));
        named.push_back(cls);
    } else {
        const int index = reader.ReadInteger();
        if (index < 0 || index >= int(named.size()))
            RaiseListIndexError(index);
        cls = named[size_t(index)];
    }
    if (!cls->InheritsFrom(ItemClass()))
        RaiseAssertion(); // a registered kind that this list may not hold
    return *cls;
}

void TWCollection::ReadItems(TReader& reader)
{
    const int count = reader.ReadInteger();
    TMemoryStream& stream = reader.Stream();
    // A byte an item at the very least must be there before anything is read for them; the
    // first pass below checks what the items really take.
    if (count < 0 || count > stream.Remaining())
        RaiseStreamReadError();
    const int64_t least = MinItemBytes();

    // A first pass reads every item into a scratch item of its class (one for each class) and
    // checks, before it goes on to the next, what the items read so far need to follow the list
    // (a page object's pictures) and what the rest of the list takes: a list that cannot be
    // whole is refused before a single item is made for it.
    const int64_t start = stream.Position();
    {
        std::vector<const TWItemClassRef*> named;
        std::vector<std::pair<const TWItemClassRef*, std::unique_ptr<TWCollectionItem>>> scratch;
        int64_t owed = 0;
        for (int n = 0; n < count; ++n) {
            const TWItemClassRef& cls = ReadItemClass(reader, named);
            auto it = std::find_if(scratch.begin(), scratch.end(), [&](const auto& s) { return s.first == &cls; });
            if (it == scratch.end())
                it = scratch.insert(scratch.end(), {&cls, NewItem(cls)});
            it->second->ReadData(reader);
            owed += MinTrailingBytes(*it->second);
            if (owed + int64_t(count - n - 1) * least > stream.Remaining())
                RaiseStreamReadError();
        }
    }

    stream.SetPosition(start);
    std::vector<std::unique_ptr<TWCollectionItem>> items;
    items.reserve(size_t(count));
    std::vector<const TWItemClassRef*> named;
    for (int n = 0; n < count; ++n) {
        const TWItemClassRef& cls = ReadItemClass(reader, named);
        ChargeLoadObjects(1);
        items.push_back(NewItem(cls));
        items.back()->FCollection = this;
        items.back()->ReadData(reader);
    }
    Clear();
    FList = std::move(items);
}

void TWCollection::SwapItems(TWCollection& other)
{
    FList.swap(other.FList);
    for (auto& item : FList)
        Adopt(*item);
    for (auto& item : other.FList)
        other.Adopt(*item);
}

QString TWCollection::GetNamePath() const
{
    if (FOwner) {
        const QString ownerPath = FOwner->GetNamePath();
        if (!ownerPath.isEmpty())
            return ownerPath + QStringLiteral(".WCollection");
    }
    return ClassName();
}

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

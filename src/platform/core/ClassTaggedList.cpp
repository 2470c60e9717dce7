/*
 * Implements the shared parts of class-tagged lists. Item class answers are inherited along the
 * item-parent chain, name paths are composed from the owner's path, and the single-instance check
 * is made against the classes already present. Items stream as a count, then per item a class tag
 * and a head of version 0 and name. The reader checks the count and every class index before
 * readItem makes an item.
 */
#include "platform/core/ClassTaggedList.h"

#include "platform/core/Exceptions.h"
#include "platform/core/InputText.h"
#include "platform/core/ValueStream.h"

#include <algorithm>
#include <vector>

TItemClassRef::TItemClassRef(QString name, const TClassRef* parent, Factory factory, TClassAnswers answers)
    : TClassRef(std::move(name), parent, std::move(factory))
    , FAnswers(std::move(answers))
{
}

TItemClassRef::TItemClassRef(QString name, const TItemClassRef* parent, Factory factory, TClassAnswers answers)
    : TClassRef(std::move(name), parent, std::move(factory))
    , FItemParent(parent)
    , FAnswers(std::move(answers))
{
}

QString TItemClassRef::Description() const
{
    // The walk stops at the first class whose parent is not an item class (FItemParent null), even
    // if a TClassRef ancestor exists beyond it.
    for (const TItemClassRef* c = this; c; c = c->FItemParent)
        if (c->FAnswers.Description)
            return *c->FAnswers.Description;
    return {};
}

QString TItemClassRef::Hint() const
{
    for (const TItemClassRef* c = this; c; c = c->FItemParent)
        if (c->FAnswers.Hint)
            return *c->FAnswers.Hint;
    // No Hint anywhere on the chain falls back to Description, which walks the chain again and may
    // also come back empty.
    return Description();
}

bool TItemClassRef::SingleInstance() const
{
    for (const TItemClassRef* c = this; c; c = c->FItemParent)
        if (c->FAnswers.SingleInstance)
            return *c->FAnswers.SingleInstance;
    return false;
}

QString UnknownItemClassText(const QString& className)
{
    return QStringLiteral("Class %1 unknown. Add the relevant unit to your \"uses\".").arg(InputExcerpt(className));
}

QString ListNamePath(const TPersistent& list, const TPersistent* owner, const QString& suffix)
{
    if (owner) {
        const QString ownerPath = owner->GetNamePath();
        // An owner whose path is empty is treated like no owner, and the list's class name is
        // used.
        if (!ownerPath.isEmpty())
            return ownerPath + suffix;
    }
    return list.ClassName();
}

QString ItemNamePath(const TPersistent& item, const TPersistent* list, int index)
{
    if (!list)
        return item.ClassName();
    // For example, a list path "Page.WCollection" with index 2 gives "Page.WCollection[2]".
    return QStringLiteral("%1[%2]").arg(list->GetNamePath()).arg(index);
}

bool CanAddItemClass(const TItemClassRef& itemClass, std::span<const TItemClassRef* const> present)
{
    // Both directions are checked. With A single-instance and B derived from A, adding B while an
    // A is present fails by the second test, and adding A while a B is present fails by the first.
    const bool single = itemClass.SingleInstance();
    for (const TItemClassRef* cls : present) {
        if (single && cls->InheritsFrom(itemClass))
            return false;
        if (cls->SingleInstance() && itemClass.InheritsFrom(*cls))
            return false;
    }
    return true;
}

void WriteItemHead(TWriter& writer, const QString& name)
{
    // The version comes first so that ReadItemHead can reject an unknown layout before reading the
    // name.
    writer.WriteInteger(0);
    writer.WriteString(name);
}

QString ReadItemHead(TReader& reader)
{
    if (reader.ReadInteger() != 0)
        RaiseAssertion();
    return reader.ReadString();
}

void WriteClassTaggedItems(TWriter& writer, int count, const std::function<const TClassRef&(int)>& classOf,
                           const std::function<void(int)>& writeItem)
{
    writer.WriteInteger(count);
    // Holds classes in first-seen order. Classes A, B, A, C are written as "A", "B", 0, "C".
    std::vector<const TClassRef*> named;
    for (int i = 0; i < count; ++i) {
        const TClassRef* cls = &classOf(i);
        const auto it = std::find(named.begin(), named.end(), cls);
        if (it == named.end()) {
            writer.WriteString(cls->ClassName());
            named.push_back(cls);
        } else {
            writer.WriteInteger(int(it - named.begin()));
        }
        writeItem(i);
    }
}

void ReadClassTaggedItems(TReader& reader, const std::function<const TItemClassRef*(const QString&)>& find,
                          const std::function<void(const TItemClassRef&)>& readItem)
{
    const int count = reader.ReadInteger();
    // Every item takes at least its class tag and version: a count beyond the remaining bytes
    // is damage, found before anything is allocated for it.
    if (count < 0 || count > reader.Stream().Remaining())
        RaiseStreamReadError();

    std::vector<const TItemClassRef*> named;
    for (int n = 0; n < count; ++n) {
        // The value type decides the tag: a string is a new class name, and anything else is read
        // as an index into the classes named so far.
        const TValueType tag = reader.NextValue();
        const TItemClassRef* cls = nullptr;
        if (tag == TValueType::vaString || tag == TValueType::vaLString) {
            const QString className = reader.ReadString();
            cls = find(className);
            if (!cls)
                RaiseAssertion(UnknownItemClassText(className));
            // Only newly named classes are appended, matching the writer's order so the indexes
            // agree.
            named.push_back(cls);
        } else {
            const int index = reader.ReadInteger();
            // A bad index raises before readItem, so no item is made for it.
            if (index < 0 || index >= int(named.size()))
                RaiseListIndexError(index);
            cls = named[size_t(index)];
        }
        readItem(*cls);
    }
}

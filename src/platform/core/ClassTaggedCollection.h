#pragma once
// The owned class-tagged collection: an ordered list that owns items of mixed classes, each item
// knowing the list it belongs to and streaming its own fields behind a version and a name, the
// list streaming them tagged by class (ClassTaggedList.h). The page-object lists and the
// time-event lists are both this collection; each adds what is its own (how items are made,
// copied and read back) in its layer, which may not use the other's.
//
//     class TMyItem : public TClassTaggedItem<TMyItem, TMyList, TItemClassRef> { ... };
//     class TMyList : public TClassTaggedCollection<TMyList, TMyItem, TItemClassRef> { ... };

#include "platform/core/ClassTaggedList.h"
#include "platform/core/OwnedList.h"

#include <QString>
#include <memory>
#include <vector>

class TReader;
class TWriter;

template <class TList, class TItem, class TClass>
class TClassTaggedCollection;

/** One item: the list that owns it (null while it stands alone) and its name. TItem is the item
 *  class that derives from this, TList its list class, TClass its class reference type. */
template <class TItem, class TList, class TClass>
class TClassTaggedItem : public TPersistent {
public:
    TClassTaggedItem() = default;
    TClassTaggedItem(const TClassTaggedItem&) = delete;
    TClassTaggedItem& operator=(const TClassTaggedItem&) = delete;

    const TClass& ItemClassType() const { return static_cast<const TClass&>(ClassType()); }

    const QString& Name() const { return FName; }
    virtual void SetName(const QString& value) { FName = value; }

    /** Integer 0 (the format version) and Name; descendants add their fields after it. */
    virtual void WriteData(TWriter& writer) const { WriteItemHead(writer, FName); }
    /** Reads the version (anything but 0 raises "Assertion failure") and Name. */
    virtual void ReadData(TReader& reader) { FName = ReadItemHead(reader); }

    /** Position in the owning list; -1 without one. */
    int GetIndex() const { return FOwningList ? FOwningList->IndexOf(static_cast<const TItem*>(this)) : -1; }
    TPersistent* GetOwner() const override { return FOwningList; }
    QString GetNamePath() const override { return ItemNamePath(*this, FOwningList, GetIndex()); }

    // Class answers through the item's class reference.
    QString Description() const { return ItemClassType().Description(); }
    QString Hint() const { return ItemClassType().Hint(); }
    QString InfoText() const { return ItemClassType().InfoText(); }
    bool SingleInstance() const { return ItemClassType().SingleInstance(); }

protected:
    /** The owning list; null while the item stands alone. */
    TList* OwningList() const { return FOwningList; }
    /** Sets the name without the descendants' rules. */
    void SetNameField(const QString& value) { FName = value; }

private:
    friend class TClassTaggedCollection<TList, TItem, TClass>;
    TList* FOwningList = nullptr;
    QString FName;
};

/** The ordered items of one owner; owns them. An item is detached (its list null) before it is
 *  freed, and when it is handed out. TList is the list class that derives from this. */
template <class TList, class TItem, class TClass>
class TClassTaggedCollection : public TPersistent {
public:
    explicit TClassTaggedCollection(TPersistent* owner) : FOwner(owner) {}
    TClassTaggedCollection(const TClassTaggedCollection&) = delete;
    TClassTaggedCollection& operator=(const TClassTaggedCollection&) = delete;
    ~TClassTaggedCollection() override { Clear(); }

    TPersistent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override { return FOwner; }
    /** The class every item must be of (or derive from). */
    virtual const TClass& ItemClass() const = 0;

    int Count() const { return FList.Count(); }
    /** Raises "List index out of bounds (%d)" outside 0..Count-1. */
    TItem* Items(int index) const { return FList.Items(index); }
    int IndexOf(const TItem* item) const { return FList.IndexOf(item); }

    /** Removes and frees the item at index. */
    void Delete(int index) { Detach(*FList.Take(index)); }
    /** Removes the item and hands it over; null when it is not in this list. */
    std::unique_ptr<TItem> Extract(TItem* item)
    {
        std::unique_ptr<TItem> owned = FList.Take(item);
        if (owned)
            Detach(*owned);
        return owned;
    }
    /** Every item is detached, then freed. */
    void Clear()
    {
        for (auto& item : FList.TakeAll())
            Detach(*item);
    }
    /** False when a single-instance rule forbids one more item of the class. */
    virtual bool CanAddClass(const TClass& itemClass) const { return CanAddItemClassTo(itemClass, FList); }

    /** The item count, then per item the class name at its first occurrence (else its index
     *  among the classes named so far) and the item's data. */
    void WriteItems(TWriter& writer) const
    {
        WriteClassTaggedItems(
            writer, Count(), [this](int i) -> const TClassRef& { return FList.Items(i)->ClassType(); },
            [this, &writer](int i) { FList.Items(i)->WriteData(writer); });
    }

protected:
    /** The item now belongs to this list. */
    void Adopt(TItem& item) { item.FOwningList = static_cast<TList*>(this); }
    static void Detach(TItem& item) { item.FOwningList = nullptr; }
    /** Adopts the item and appends it; answers it. */
    TItem* AppendItem(std::unique_ptr<TItem> item)
    {
        Adopt(*item);
        return FList.Append(std::move(item));
    }
    /** Frees the items and takes these in their place (adopted already). */
    void ReplaceItems(std::vector<std::unique_ptr<TItem>> items)
    {
        Clear();
        FList.Replace(std::move(items));
    }

    TOwnedList<TItem> FList;

private:
    TPersistent* FOwner;
};

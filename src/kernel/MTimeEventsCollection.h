#pragma once
// The lowest layer of the time-events kernel: a named item that belongs to one list, the
// ordered list that owns items of mixed kinds and streams them tagged by class, and the
// global registry of time-event kinds through which a reader finds the class of a stored item
// and an editor lists what can be added.

#include "platform/core/ClassTaggedList.h"
#include "platform/core/OwnedList.h"

#include <QString>
#include <memory>
#include <vector>

class TReader;
class TWriter;
class TTimeEventsCollection;

/** Declares the item class reference of a TTimeEventsCollectionItem descendant. */
#define DECLARE_TIMEEVENTCLASS()                                               \
public:                                                                        \
    static const TItemClassRef& StaticClass();                                 \
    const TClassRef& ClassType() const override { return StaticClass(); }     \
                                                                               \
private:

/** One named item of a time-events list; it streams its own fields (version 0 first). */
class TTimeEventsCollectionItem : public TPersistent {
    DECLARE_TIMEEVENTCLASS()
public:
    TTimeEventsCollectionItem() = default;
    TTimeEventsCollectionItem(const TTimeEventsCollectionItem&) = delete;
    TTimeEventsCollectionItem& operator=(const TTimeEventsCollectionItem&) = delete;
    ~TTimeEventsCollectionItem() override = default;

    /** A new item of the class standing alone (TTimeEventsCollection::Add makes one in a
     *  list). Raises "Assertion failure" for a class that makes no time-events item. */
    static std::unique_ptr<TTimeEventsCollectionItem> Create(const TItemClassRef& itemClass);

    const TItemClassRef& ItemClassType() const { return static_cast<const TItemClassRef&>(ClassType()); }

    /** The list the item belongs to; null while it stands alone. */
    TTimeEventsCollection* Owner() const { return FOwner; }
    const QString& Name() const { return FName; }
    /** Sets the name; descendants add rules. */
    virtual void SetName(const QString& value) { FName = value; }

    /** From another item copies Name (through SetName); otherwise the inherited assignment. */
    void Assign(const TPersistent* source) override;
    /** Integer 0 (the version), then Name; descendants append their fields. */
    virtual void WriteData(TWriter& writer) const;
    /** Reads the version (anything but 0 raises "Assertion failure"), then Name. */
    virtual void ReadData(TReader& reader);

    /** Position in the owner's list; -1 without owner. */
    int GetIndex() const;
    TPersistent* GetOwner() const override;
    QString GetNamePath() const override;

    QString Description() const { return ItemClassType().Description(); }
    QString Hint() const { return ItemClassType().Hint(); }
    QString InfoText() const { return ItemClassType().InfoText(); }
    bool SingleInstance() const { return ItemClassType().SingleInstance(); }

protected:
    /** The set-up the toolkit's virtual constructor ran: the item is named after its class's
     *  Description. Runs with the item already in its list (when it has one). */
    virtual void AfterConstruction();
    /** Sets the name without the descendants' rules (a stored name is taken as it stands). */
    void SetNameField(const QString& value) { FName = value; }

private:
    friend class TTimeEventsCollection;
    TTimeEventsCollection* FOwner = nullptr;
    QString FName;
};

/** The ordered items of one owner; owns them. Count() is kept equal to the number of items. */
class TTimeEventsCollection : public TPersistent {
    DECLARE_CLASSREF()
public:
    explicit TTimeEventsCollection(TPersistent* owner = nullptr) : FOwner(owner) {}
    TTimeEventsCollection(const TTimeEventsCollection&) = delete;
    TTimeEventsCollection& operator=(const TTimeEventsCollection&) = delete;
    ~TTimeEventsCollection() override;

    TPersistent* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override { return FOwner; }
    /** The class every item must be of (or derive from). */
    virtual const TItemClassRef& ItemClass() const;

    int Count() const { return FList.Count(); }
    /** Raises "List index out of bounds (%d)" outside 0..Count-1. */
    TTimeEventsCollectionItem* Items(int index) const;

    /** A new item of the class created in this list (its virtual constructor with the list). */
    TTimeEventsCollectionItem* Add(const TItemClassRef& itemClass);
    /** Removes and frees the item at index. */
    void Delete(int index);
    /** Removes the item from the list and hands it over; null when it is not in this list. */
    std::unique_ptr<TTimeEventsCollectionItem> Extract(TTimeEventsCollectionItem* item);
    int IndexOf(const TTimeEventsCollectionItem* item) const;
    /** Every item is detached, then freed. */
    void Clear();
    /** The first item whose name equals name exactly (letter case counts); -1 when none. */
    int IndexOfName(const QString& name) const;
    /** False when a single-instance rule forbids one more item of the class. */
    virtual bool CanAddClass(const TItemClassRef& itemClass) const;

    /** nil clears; from a list of exactly this class: Clear, then a copy of every item made in
     *  this list in order; any other source: the inherited assignment. */
    void Assign(const TPersistent* source) override;

    /** The item count, then per item its class tag and its data. */
    void WriteItems(TWriter& writer) const;
    /** Reads a list written by WriteItems. Only registered kinds are read. The items are read
     *  into a list of their own that replaces the current items only when the whole list was
     *  read, so a damaged stream leaves the list as it was. */
    void ReadItems(TReader& reader);

    QString GetNamePath() const override;

private:
    friend class TTimeEventsCollectionItem;
    TTimeEventsCollectionItem* Append(std::unique_ptr<TTimeEventsCollectionItem> item);

    TPersistent* FOwner;
    TOwnedList<TTimeEventsCollectionItem> FList;
};

/** One registered time-event kind. */
struct TProjectTimeEventRec {
    const TItemClassRef* KindClass = nullptr;
    QString DisplayName;
    QString Category;
    QString ExtraText;
    int Value = 0;
};

/** Creates the kind registry when it does not exist. */
void CreateTimeEventKindRegistry();
/** Frees the registry with its records (the unit's shutdown). */
void FreeTimeEventKindRegistry();
/** Registers a kind (and its class with the class registry); nothing for a class that is
 *  already a kind. */
void RegisterTimeEventKind(const QString& displayName, const QString& category, const QString& extraText,
                           const TItemClassRef& kindClass);
/** The kind whose class name equals className exactly (letter case counts), or null. */
const TItemClassRef* FindTimeEventKind(const QString& className);
/** The display name of the kind of that class name; "No Name?" when it is not a kind. */
QString GetTimeEventKindName(const QString& className);
/** The registered kinds in registration order (empty while there is no registry). */
std::vector<TProjectTimeEventRec> TimeEventKinds();

/** The unit's start-up: the list and item classes with the class registry, and the kind
 *  registry. */
void InitTimeEventsCollectionUnit();
/** The unit's shutdown: the registry freed and the classes unregistered. */
void DoneTimeEventsCollectionUnit();

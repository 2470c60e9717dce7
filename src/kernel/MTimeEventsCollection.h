#pragma once
// The lowest layer of the time-events kernel: a named item that belongs to one list, the
// ordered list that owns items of mixed kinds and streams them tagged by class, and the
// global registry of time-event kinds through which a reader finds the class of a stored item
// and an editor lists what can be added.

#include "platform/core/ClassTaggedCollection.h"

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
class TTimeEventsCollectionItem
    : public TClassTaggedItem<TTimeEventsCollectionItem, TTimeEventsCollection, TItemClassRef> {
    DECLARE_TIMEEVENTCLASS()
public:
    TTimeEventsCollectionItem() = default;
    ~TTimeEventsCollectionItem() override = default;

    /** A new item of the class standing alone (TTimeEventsCollection::Add makes one in a
     *  list). Raises "Assertion failure" for a class that makes no time-events item. */
    static std::unique_ptr<TTimeEventsCollectionItem> Create(const TItemClassRef& itemClass);

    /** The list the item belongs to; null while it stands alone. */
    TTimeEventsCollection* Owner() const { return OwningList(); }

    /** From another item copies Name (through SetName); otherwise the inherited assignment. */
    void Assign(const TPersistent* source) override;

protected:
    /** The set-up the toolkit's virtual constructor ran: the item is named after its class's
     *  Description. Runs with the item already in its list (when it has one). */
    virtual void AfterConstruction();

private:
    friend class TTimeEventsCollection;
};

/** The ordered items of one owner; owns them. Count() is kept equal to the number of items. */
class TTimeEventsCollection
    : public TClassTaggedCollection<TTimeEventsCollection, TTimeEventsCollectionItem, TItemClassRef> {
    DECLARE_CLASSREF()
public:
    explicit TTimeEventsCollection(TPersistent* owner = nullptr) : TClassTaggedCollection(owner) {}

    /** The class every item must be of (or derive from). */
    const TItemClassRef& ItemClass() const override;

    /** A new item of the class created in this list (its virtual constructor with the list). */
    TTimeEventsCollectionItem* Add(const TItemClassRef& itemClass);
    /** The first item whose name equals name exactly (letter case counts); -1 when none. */
    int IndexOfName(const QString& name) const;

    /** nil clears; from a list of exactly this class: Clear, then a copy of every item made in
     *  this list in order; any other source: the inherited assignment. */
    void Assign(const TPersistent* source) override;

    /** Reads a list written by WriteItems. Only registered kinds are read. The items are read
     *  into a list of their own that replaces the current items only when the whole list was
     *  read, so a damaged stream leaves the list as it was. */
    void ReadItems(TReader& reader);

    QString GetNamePath() const override;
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

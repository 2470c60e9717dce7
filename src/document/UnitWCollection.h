#pragma once
// Class-tagged collections: an ordered list of items of mixed registered classes that owns
// them, copies them and streams them tagged by class, and the process-wide registry of the
// item classes with their display records.

#include "platform/core/ClassTaggedCollection.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TReader;
class TWriter;
class TWCollection;

/** The class reference of a collection item. */
class TWItemClassRef : public TItemClassRef {
public:
    using TItemClassRef::TItemClassRef;
    /** The item class reference of another class reference; null when it is not one. */
    static const TWItemClassRef* From(const TClassRef* cls);
};

/** Declares the item class reference of a TWCollectionItem descendant. */
#define DECLARE_WITEMCLASS()                                                   \
public:                                                                        \
    static const TWItemClassRef& StaticClass();                                \
    const TClassRef& ClassType() const override { return StaticClass(); }     \
                                                                               \
private:

/** One item of a collection; it streams its own fields (version 0 first). */
class TWCollectionItem : public TClassTaggedItem<TWCollectionItem, TWCollection, TWItemClassRef> {
    DECLARE_WITEMCLASS()
public:
    TWCollectionItem() = default;
    ~TWCollectionItem() override = default;

    /** The owning collection; null while the item stands alone. */
    TWCollection* Collection() const { return OwningList(); }

    /** From another item copies Name; subclasses copy their own part first. */
    void Assign(const TPersistent* source) override;

    void MoveUp();
    void MoveDown();
};

/** The ordered items of one owner; owns them. */
class TWCollection : public TClassTaggedCollection<TWCollection, TWCollectionItem, TWItemClassRef> {
    DECLARE_CLASSREF()
public:
    explicit TWCollection(TPersistent* owner = nullptr) : TClassTaggedCollection(owner) {}

    /** The class every item must be of (or derive from). */
    const TWItemClassRef& ItemClass() const override;

    /** A new item of the class, appended (the class's virtual constructor). Raises
     *  "Assertion failure" when the class has no factory or makes no collection item. */
    TWCollectionItem* Add(const TWItemClassRef& itemClass);
    /** Takes over an item that stands alone (or was extracted) and appends it; answers it. */
    TWCollectionItem* Append(std::unique_ptr<TWCollectionItem> item) { return AppendItem(std::move(item)); }
    /** Moves every item of other, in order, to the end of this collection. */
    void AppendItemsOf(TWCollection& other);
    void Exchange(int i, int j) { FList.Exchange(i, j); }
    /** The first item of the class or of a class derived from it; -1 when none. */
    int IndexOfClass(const TClassRef& itemClass) const;
    /** The first item of the class, or a new one; the class must derive from ItemClass
     *  ("Assertion failure" otherwise). */
    TWCollectionItem* FindOrAdd(const TWItemClassRef& itemClass);

    /** From a collection of exactly this class: copies of every item; nil clears. */
    void Assign(const TPersistent* source) override;

    /** Reads a list written by WriteItems. The items are read into a fresh list that replaces
     *  the current items only when the whole list was read, so a failure changes nothing.
     *  A first pass reads the items into scratch items and checks that what the rest of the
     *  list takes at least, and what must follow the list for the items read
     *  (MinTrailingBytes), are still in the stream, else "Stream read error": nothing is made
     *  for a list that cannot be whole. Each item made is charged to the load's budget
     *  (LoadBudget.h). */
    void ReadItems(TReader& reader);
    /** The fewest bytes that must follow the list in its stream for the item; none here. */
    virtual int64_t MinTrailingBytes(const TWCollectionItem& item) const;
    /** The fewest bytes any item of the list takes in its stream, its trailing bytes included:
     *  six here (class, version and name). */
    virtual int64_t MinItemBytes() const;

    QString GetNamePath() const override;

    /** Takes over the items of another collection, giving it ours (both item classes must match). */
    void SwapItems(TWCollection& other);

protected:
    /** The fewest bytes an item of the class takes: a class tag, the values its WriteData writes
     *  each in its shortest form, and its trailing bytes. */
    int64_t LeastItemBytes(const TWItemClassRef& itemClass) const;

private:
    /** A class read from the stream as one this list may hold ("Assertion failure" otherwise). */
    const TWItemClassRef& HeldClass(const TItemClassRef& found) const;
};

/** Display data of one registered item class. */
struct TWPageObjectRec {
    QString DisplayName;
    QString MenuGroup;
    QString MenuSubGroup;
    int ImageIndex = 0;
    bool InPages = false;
    bool InPopups = false;
};

/** Records are kept for the first 50 registered classes only. */
constexpr int MaxWItemClassInfos = 50;

/** Registers a class; a class already registered is ignored (its record stays). */
void RegisterWItemClass(const TWItemClassRef& itemClass, const QString& displayName, const QString& menuGroup,
                        const QString& menuSubGroup, int imageIndex, bool inPages, bool inPopups);
/** The registered class of exactly that name (case-sensitive); null when none. */
const TWItemClassRef* FindWItemClass(const QString& className);
/** Copies the record of the class of exactly that name into rec; rec is left unchanged when no
 *  class matches or the class has no record. */
void GetWItemClassInfo(const QString& className, TWPageObjectRec& rec);
/** The registered classes, in registration order, that are baseClass or derive from it; null
 *  means every collection item class. */
std::vector<const TWItemClassRef*> GetWItemClasses(const TClassRef* baseClass = nullptr);

#pragma once
// Class-tagged lists: ordered items of mixed classes streamed in the value stream, each item
// preceded by its class name at the class's first occurrence and afterwards by the class's
// index among the classes named so far. The page-object lists and the time-event lists share
// the layout, the class answers of their item classes and the single-instance rule.

#include "platform/core/ClassRef.h"
#include "platform/core/Exceptions.h"

#include <QString>
#include <functional>
#include <optional>
#include <memory>
#include <span>
#include <vector>

class TReader;
class TWriter;

/** The class reference of a list item: adds the class functions that answer without an
 *  instance. A class that does not answer one inherits its nearest item parent's answer. */
class TItemClassRef : public TClassRef {
public:
    struct TClassAnswers {
        std::optional<QString> Description;
        std::optional<QString> Hint;
        std::optional<bool> SingleInstance;
    };

    /** The first item class of a hierarchy: its parent is no item class. */
    TItemClassRef(QString name, const TClassRef* parent, Factory factory, TClassAnswers answers);
    TItemClassRef(QString name, const TItemClassRef* parent, Factory factory, TClassAnswers answers);

    /** A long description of the kind. */
    QString Description() const;
    /** A short text of the kind; by default Description. */
    QString Hint() const;
    /** Always empty; no kind overrides it. */
    QString InfoText() const { return {}; }
    /** True when a list may hold at most one item of the kind. */
    bool SingleInstance() const;

private:
    const TItemClassRef* FItemParent = nullptr;
    TClassAnswers FAnswers;
};

/** "Class <name> unknown. Add the relevant unit to your "uses".": the assertion text of a
 *  stored class name that the reader's registry does not hold. */
QString UnknownItemClassText(const QString& className);

/** False when one more item of itemClass would break a single-instance rule: itemClass is
 *  single-instance and an item of it (or of a descendant) is present, or itemClass is (or
 *  derives from) the class of a present single-instance item. */
bool CanAddItemClass(const TItemClassRef& itemClass, std::span<const TItemClassRef* const> present);

/** The name path of a list: the owner's path and the suffix (".WCollection") when the owner
 *  gives one, else the list's class name. */
QString ListNamePath(const TPersistent& list, const TPersistent* owner, const QString& suffix);
/** The name path of an item: "<list's path>[<index>]", or the class name without a list. */
QString ItemNamePath(const TPersistent& item, const TPersistent* list, int index);

/** CanAddItemClass over the items of a list (anything whose items answer ItemClassType()). */
template <typename Items>
bool CanAddItemClassTo(const TItemClassRef& itemClass, const Items& items)
{
    std::vector<const TItemClassRef*> present;
    for (const auto& item : items)
        present.push_back(&item->ItemClassType());
    return CanAddItemClass(itemClass, present);
}

/** A new instance of the class through its virtual constructor, as a T; "Assertion failure"
 *  when the class has no factory or makes no T. */
template <typename T>
std::unique_ptr<T> NewItemOf(const TClassRef& itemClass)
{
    std::unique_ptr<TPersistent> instance = itemClass.NewInstance();
    auto* item = dynamic_cast<T*>(instance.get());
    if (!item)
        RaiseAssertion();
    instance.release();
    return std::unique_ptr<T>(item);
}

/** The head of every item's data: Integer 0 (the version), then the name as a text. */
void WriteItemHead(TWriter& writer, const QString& name);
/** Reads the head: a version other than 0 raises "Assertion failure"; answers the name. */
QString ReadItemHead(TReader& reader);

/** Writes the item count, then per item its class tag (name or index) and writeItem(i). */
void WriteClassTaggedItems(TWriter& writer, int count, const std::function<const TClassRef&(int)>& classOf,
                           const std::function<void(int)>& writeItem);

/** Reads a list written by WriteClassTaggedItems. find answers the class of a stored name
 *  (null: "Class ... unknown" is raised); readItem makes one item of the class and reads its
 *  data. A count beyond what remains, or a class index outside the classes named so far,
 *  fails before anything is made for it. */
void ReadClassTaggedItems(TReader& reader, const std::function<const TItemClassRef*(const QString&)>& find,
                          const std::function<void(const TItemClassRef&)>& readItem);

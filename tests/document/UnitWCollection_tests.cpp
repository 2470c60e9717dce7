/*
 * Checks the item list and its class registry. Items are created through registered class
 * references, which carry the class name, a factory and answers such as the description, the hint
 * and the single-instance flag. A list streams a count, then for each item either its class name
 * at first occurrence or the index of a name already written, then the item's data. In every
 * failing read tested here, including one where the load budget runs out, the list is left as it
 * was. The registry keeps display records for a fixed number of classes and can filter classes by
 * base.
 */
#include "document/UnitWCollection.h"

#include "platform/core/Exceptions.h"
#include "platform/core/LoadBudget.h"
#include "platform/core/Streams.h"
#include "platform/core/ValueStream.h"
#include "document/support/DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace DocumentTest;

namespace {

// Items without fields of their own: their data is the version and the name only.
#define TEST_ITEM_CLASS(NAME, SINGLE)                                                                 \
    class NAME : public TWCollectionItem {                                                            \
        DECLARE_WITEMCLASS()                                                                          \
    };                                                                                                \
    const TWItemClassRef& NAME::StaticClass()                                                         \
    {                                                                                                 \
        static const TWItemClassRef ref(QStringLiteral(#NAME), &TWCollectionItem::StaticClass(),      \
                                        [] { return std::make_unique<NAME>(); },                      \
                                        TWItemClassRef::TClassAnswers{QStringLiteral(#NAME), {}, SINGLE}); \
        return ref;                                                                                   \
    }

// TTestA, TTestB, TTestC and TTestSingle are registered once per suite below; TTestUnregistered
// never is, so lookups by its name find nothing.
TEST_ITEM_CLASS(TTestA, false)
TEST_ITEM_CLASS(TTestB, false)
TEST_ITEM_CLASS(TTestC, false)
TEST_ITEM_CLASS(TTestSingle, true)
TEST_ITEM_CLASS(TTestUnregistered, false)

/** Derives from the single-instance kind without saying otherwise, so it is single too. */
class TTestSingleChild : public TTestSingle {
    DECLARE_WITEMCLASS()
};
const TWItemClassRef& TTestSingleChild::StaticClass()
{
    // Empty answers make this class take its description and single-instance flag from
    // TTestSingle.
    static const TWItemClassRef ref(QStringLiteral("TTestSingleChild"), &TTestSingle::StaticClass(),
                                    [] { return std::make_unique<TTestSingleChild>(); }, {});
    return ref;
}

class WCollectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Registration runs once for the suite, with each class's own name as display name and
        // both the page and popup flags set.
        for (const TWItemClassRef* cls : {&TTestA::StaticClass(), &TTestB::StaticClass(), &TTestC::StaticClass(),
                                          &TTestSingle::StaticClass(), &TTestSingleChild::StaticClass()})
            RegisterWItemClass(*cls, cls->ClassName(), QString(), QString(), 0, true, true);
    }

    // Serialises only the list's items, with no surrounding object, so the bytes start with the
    // count.
    static QByteArray Written(const TWCollection& list)
    {
        TMemoryStream stream;
        TWriter writer(stream);
        list.WriteItems(writer);
        return stream.Data();
    }

    static void Read(TWCollection& list, const QByteArray& bytes)
    {
        TMemoryStream stream(bytes);
        TReader reader(stream);
        list.ReadItems(reader);
    }

    static QString ClassNames(const TWCollection& list)
    {
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.Items(i)->ClassName();
        return names.join(QLatin1Char(','));
    }

    // Turns a thrown Exception into its message and a missing throw into a marker text, so each
    // expectation compares one string.
    static QString ExceptionText(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QStringLiteral("<no exception>");
    }

    // The data of an item without fields: version 0 and the empty name.
    const QByteArray ItemData = Hex("02 00 06 00");
};

TEST_F(WCollectionTest, EmptyListIsTheIntegerZero)
{
    TWCollection list;
    // An empty list writes only the count 0, and reading that back clears a list that held an
    // item.
    EXPECT_EQ(Written(list), Hex("02 00"));
    TWCollection read;
    read.Add(TTestA::StaticClass());
    Read(read, Hex("02 00"));
    EXPECT_EQ(read.Count(), 0);
}

TEST_F(WCollectionTest, ClassNamesAtFirstOccurrenceThenIndexes)
{
    TWCollection list;
    for (const TWItemClassRef* cls : {&TTestA::StaticClass(), &TTestB::StaticClass(), &TTestA::StaticClass(),
                                      &TTestC::StaticClass(), &TTestB::StaticClass()})
        list.Add(*cls);
    // Trace: TTestA and TTestB are new and written by name; the second TTestA is written as index
    // 02 00 of the first name, TTestC is new, and the second TTestB is index 02 01.
    const QByteArray expected = Cat({Hex("02 05"), ShortText("TTestA"), ItemData, ShortText("TTestB"), ItemData,
                                     Hex("02 00"), ItemData, ShortText("TTestC"), ItemData, Hex("02 01"), ItemData});
    EXPECT_EQ(Written(list), expected);

    TWCollection read;
    Read(read, expected);
    EXPECT_EQ(ClassNames(read), QStringLiteral("TTestA,TTestB,TTestA,TTestC,TTestB"));
    for (int i = 0; i < read.Count(); ++i)
        EXPECT_EQ(read.Items(i)->Collection(), &read);
}

TEST_F(WCollectionTest, NameIsStreamedAfterTheVersion)
{
    TWCollection list;
    list.Add(TTestA::StaticClass())->SetName(QStringLiteral("Clock"));
    // The name follows the version in the item data, in place of the empty name of ItemData.
    EXPECT_EQ(Written(list), Cat({Hex("02 01"), ShortText("TTestA"), Hex("02 00"), ShortText("Clock")}));
}

TEST_F(WCollectionTest, ReadFailuresNameTheFaultAndLeaveTheListAsItWas)
{
    struct Case {
        const char* Label;
        QByteArray Bytes;
        QString Message;
    };
    // Each case is a whole stream that fails at a different point: class names must match exactly,
    // the version must be 0, an index must refer to a name already read, and a count cannot exceed
    // what the data can hold.
    const Case cases[] = {
        {"unknown class", Cat({Hex("02 01"), ShortText("TFoo"), ItemData}),
         QStringLiteral("Class TFoo unknown. Add the relevant unit to your \"uses\".")},
        {"class names match case-sensitively", Cat({Hex("02 01"), ShortText("ttesta"), ItemData}),
         QStringLiteral("Class ttesta unknown. Add the relevant unit to your \"uses\".")},
        {"version other than 0", Cat({Hex("02 01"), ShortText("TTestA"), Hex("02 01 06 00")}),
         QStringLiteral("Assertion failure")},
        {"index beyond the named classes", Cat({Hex("02 02"), ShortText("TTestA"), ItemData, Hex("02 01"), ItemData}),
         QStringLiteral("List index out of bounds (1)")},
        {"list ends early", Cat({Hex("02 02"), ShortText("TTestA"), ItemData}), QStringLiteral("Stream read error")},
        {"count larger than the data", Hex("04 FF FF FF 7F"), QStringLiteral("Stream read error")},
        {"negative count", Hex("02 FF"), QStringLiteral("Stream read error")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TWCollection list;
        // A named item placed before the read lets each case prove that the list, and that very
        // item, survive the failed read.
        TWCollectionItem* kept = list.Add(TTestC::StaticClass());
        kept->SetName(QStringLiteral("kept"));
        EXPECT_EQ(ExceptionText([&] { Read(list, c.Bytes); }), c.Message);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Items(0), kept);
        EXPECT_EQ(kept->Name(), QStringLiteral("kept"));
    }
}

/** A list whose every item must be followed by ten bytes after the list (as a page object's
 *  pictures follow an object list). */
class TTrailingList : public TWCollection {
public:
    // Ten bytes per item must remain after the list, so the trailing demand grows with the count.
    int64_t MinTrailingBytes(const TWCollectionItem&) const override { return 10; }
    int64_t MinItemBytes() const override { return LeastItemBytes(TTestA::StaticClass()); }
};

TEST_F(WCollectionTest, AListThatCannotBeWholeIsRefusedBeforeAnyItemIsMade)
{
    // Class tag, version and name, two bytes each, and the ten trailing bytes.
    EXPECT_EQ(TTrailingList().MinItemBytes(), 16);
    const QByteArray three = Cat({Hex("02 03"), ShortText("TTestA"), ItemData, Hex("02 00"), ItemData, Hex("02 00"), ItemData});
    TTrailingList list;
    // Three items need 3 × 10 = 30 trailing bytes, so 30 bytes of padding is just enough.
    Read(list, three + QByteArray(30, 'p'));
    EXPECT_EQ(list.Count(), 3);
    // With 0 or 29 trailing bytes the shortfall is found before any item is built, so the list
    // stays empty.
    for (int trailing : {0, 29}) {
        TTrailingList refused;
        EXPECT_EQ(ExceptionText([&] { Read(refused, three + QByteArray(trailing, 'p')); }), QStringLiteral("Stream read error"))
            << trailing;
        EXPECT_EQ(refused.Count(), 0);
    }
    // A count far beyond the items that follow is refused as soon as the rest cannot fit.
    TTrailingList counted;
    EXPECT_EQ(ExceptionText([&] { Read(counted, Cat({Hex("03 00 10"), ShortText("TTestA"), ItemData, QByteArray(64, 'p')})); }),
              QStringLiteral("Stream read error"));
}

TEST_F(WCollectionTest, EveryItemMadeIsChargedToTheLoad)
{
    const QByteArray three = Cat({Hex("02 03"), ShortText("TTestA"), ItemData, Hex("02 00"), ItemData, Hex("02 00"), ItemData});
    TWCollection list;
    list.Add(TTestB::StaticClass());
    {
        // With a budget of two objects the third item trips it, and the list keeps its old TTestB.
        TLoadBudget budget(0, 2);
        TLoadBudgetScope scope(budget);
        EXPECT_EQ(ExceptionText([&] { Read(list, three); }), TLoadBudget::TooManyObjectsText(2));
        EXPECT_EQ(ClassNames(list), QStringLiteral("TTestB"));
    }
    TLoadBudget budget(0, 3);
    TLoadBudgetScope scope(budget);
    // With room for three objects the read replaces TTestB and charges exactly the three items it
    // made.
    Read(list, three);
    EXPECT_EQ(ClassNames(list), QStringLiteral("TTestA,TTestA,TTestA"));
    EXPECT_EQ(budget.ObjectsUsed(), 3);
}

TEST_F(WCollectionTest, ItemsOutsideTheListRaiseTheListError)
{
    TWCollection list;
    list.Add(TTestA::StaticClass());
    // Indexes outside the list, negative ones included, raise with the index in the message.
    EXPECT_EQ(ExceptionText([&] { list.Items(1); }), QStringLiteral("List index out of bounds (1)"));
    EXPECT_EQ(ExceptionText([&] { list.Items(-1); }), QStringLiteral("List index out of bounds (-1)"));
}

TEST_F(WCollectionTest, MoveUpAndDownStopAtTheEnds)
{
    TWCollection list;
    TWCollectionItem* a = list.Add(TTestA::StaticClass());
    TWCollectionItem* b = list.Add(TTestB::StaticClass());
    // Moving the first item up or the last item down changes nothing.
    a->MoveUp();
    b->MoveDown();
    EXPECT_EQ(ClassNames(list), QStringLiteral("TTestA,TTestB"));
    b->MoveUp();
    EXPECT_EQ(ClassNames(list), QStringLiteral("TTestB,TTestA"));
    b->MoveDown();
    EXPECT_EQ(ClassNames(list), QStringLiteral("TTestA,TTestB"));

    TTestA alone;
    // An item outside any list has index -1, and moving it does nothing.
    alone.MoveUp();
    alone.MoveDown();
    EXPECT_EQ(alone.GetIndex(), -1);
}

TEST_F(WCollectionTest, CanAddClassFollowsTheSingleInstanceRule)
{
    TWCollection list;
    EXPECT_TRUE(list.CanAddClass(TTestSingle::StaticClass()));
    list.Add(TTestSingle::StaticClass());
    EXPECT_FALSE(list.CanAddClass(TTestSingle::StaticClass()));
    // The single-instance check covers descendants: a held TTestSingle blocks TTestSingleChild,
    // and the reverse holds too, as shown at the end.
    EXPECT_FALSE(list.CanAddClass(TTestSingleChild::StaticClass())) << "a class derived from a held single kind";
    EXPECT_TRUE(list.CanAddClass(TTestA::StaticClass()));
    // Deleting the held single item frees its place again.
    list.Delete(0);
    EXPECT_TRUE(list.CanAddClass(TTestSingle::StaticClass()));

    list.Add(TTestSingleChild::StaticClass());
    EXPECT_FALSE(list.CanAddClass(TTestSingle::StaticClass())) << "the held child counts as its base";
}

TEST_F(WCollectionTest, FindOrAddTakesTheFirstOrMakesOne)
{
    TWCollection list;
    list.Add(TTestA::StaticClass());
    // There is no TTestB yet, so one is appended; the second call finds that item instead of
    // adding another.
    TWCollectionItem* b = list.FindOrAdd(TTestB::StaticClass());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.FindOrAdd(TTestB::StaticClass()), b);
    // A class with no item in the list gives -1.
    EXPECT_EQ(list.IndexOfClass(TTestC::StaticClass()), -1);
}

TEST_F(WCollectionTest, AssignCopiesItemsOfTheSameClassesAndRefusesStrangers)
{
    TWCollection source;
    source.Add(TTestB::StaticClass())->SetName(QStringLiteral("b"));
    source.Add(TTestA::StaticClass())->SetName(QStringLiteral("a"));
    TWCollection copy;
    copy.Add(TTestC::StaticClass());
    // Assign drops the TTestC and rebuilds the list as fresh copies of the source items, in source
    // order and with their names.
    copy.Assign(&source);
    EXPECT_EQ(ClassNames(copy), QStringLiteral("TTestB,TTestA"));
    EXPECT_EQ(copy.Items(0)->Name(), QStringLiteral("b"));
    EXPECT_NE(copy.Items(0), source.Items(0));

    TTestA stranger;
    // A single item is not a list, so Assign refuses it and leaves the two copies in place.
    EXPECT_EQ(ExceptionText([&] { copy.Assign(&stranger); }), QStringLiteral("Cannot assign a TTestA to a TWCollection"));
    EXPECT_EQ(copy.Count(), 2);
    // Assigning null empties the list.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
}

TEST_F(WCollectionTest, NamePaths)
{
    TWCollection list;
    TWCollectionItem* item = list.Add(TTestA::StaticClass());
    list.Add(TTestB::StaticClass());
    EXPECT_EQ(list.GetNamePath(), QStringLiteral("TWCollection"));
    // An item's path is its list's path with the item's index in brackets; the list's own path
    // here is its class name.
    EXPECT_EQ(list.Items(1)->GetNamePath(), QStringLiteral("TWCollection[1]"));
    EXPECT_EQ(item->GetOwner(), &list);
    TTestA alone;
    // Without a list, an item's path falls back to its class name.
    EXPECT_EQ(alone.GetNamePath(), QStringLiteral("TTestA"));
}

TEST_F(WCollectionTest, ClassAnswersAreInherited)
{
    // TTestA gives no hint, so the hint repeats its description, which the macro sets to the class
    // name.
    EXPECT_EQ(TTestA::StaticClass().Hint(), QStringLiteral("TTestA")) << "Hint defaults to Description";
    EXPECT_TRUE(TTestSingleChild::StaticClass().SingleInstance());
    EXPECT_EQ(TTestSingleChild::StaticClass().Description(), QStringLiteral("TTestSingle"));
    EXPECT_EQ(TTestA::StaticClass().InfoText(), QString());
}

TEST_F(WCollectionTest, RegistryKeepsTheFirstRecordAndFiftyRecords)
{
    TWPageObjectRec rec;
    // Registering TTestA again keeps the first record: the new display name and the false page
    // flag are ignored.
    RegisterWItemClass(TTestA::StaticClass(), QStringLiteral("Again"), QStringLiteral("G"), QString(), 9, false, false);
    GetWItemClassInfo(QStringLiteral("TTestA"), rec);
    EXPECT_EQ(rec.DisplayName, QStringLiteral("TTestA"));
    EXPECT_TRUE(rec.InPages);

    // Fill the registry up to 50 classes, then register one more: it is found and listed but
    // has no record.
    static std::vector<std::unique_ptr<TWItemClassRef>> extra;
    // Adds dummy classes until the registry holds one more than MaxWItemClassInfos, so the last
    // one lacks a record.
    while (GetWItemClasses().size() < size_t(MaxWItemClassInfos + 1)) {
        const QString name = QStringLiteral("TTestExtra%1").arg(extra.size());
        extra.push_back(std::make_unique<TWItemClassRef>(name, &TWCollectionItem::StaticClass(), TClassRef::Factory{},
                                                         TWItemClassRef::TClassAnswers{}));
        RegisterWItemClass(*extra.back(), name, QString(), QString(), 3, true, false);
    }
    const TWItemClassRef* last = GetWItemClasses().back();
    EXPECT_EQ(FindWItemClass(last->ClassName()), last);
    TWPageObjectRec untouched;
    untouched.DisplayName = QStringLiteral("unchanged");
    // The class past the limit has no record, so GetWItemClassInfo leaves the given record as it
    // was.
    GetWItemClassInfo(last->ClassName(), untouched);
    EXPECT_EQ(untouched.DisplayName, QStringLiteral("unchanged"));

    const TWItemClassRef* fiftieth = GetWItemClasses()[MaxWItemClassInfos - 1];
    GetWItemClassInfo(fiftieth->ClassName(), untouched);
    // The class at position MaxWItemClassInfos - 1, the last within the limit, still has its
    // record, whose display name is its class name.
    EXPECT_EQ(untouched.DisplayName, fiftieth->ClassName());
}

TEST_F(WCollectionTest, GetWItemClassesFiltersByBase)
{
    // Filtering by TTestSingle returns it and its child in registration order, and nothing else.
    const std::vector<const TWItemClassRef*> singles = GetWItemClasses(&TTestSingle::StaticClass());
    ASSERT_EQ(singles.size(), 2u);
    EXPECT_EQ(singles[0], &TTestSingle::StaticClass());
    EXPECT_EQ(singles[1], &TTestSingleChild::StaticClass());
    // An unregistered class is unknown to the registry even though its StaticClass exists.
    EXPECT_EQ(FindWItemClass(QStringLiteral("TTestUnregistered")), nullptr);
}

} // namespace

/*
 * Tests the time-event list and the kind registry. For the list, it covers how items are streamed,
 * named, found, removed and copied, the limit on single-instance kinds, and keeping the items when
 * a stream is damaged. The test kinds add one integer after the base item data, so expected
 * streams can be built by hand from Bytes and ShortText. When the list is written, each class name
 * appears once. Later items of the same class refer to it by its index. Reading the stream back
 * rebuilds each item through its class.
 */
#include "kernel/MTimeEventsCollection.h"

#include "common/TestBytes.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ValueStream.h"

#include <gtest/gtest.h>

namespace {

// Small kinds with one Integer field each, so their data is easy to write by hand.
class TTestKind : public TTimeEventsCollectionItem {
    // Declares StaticClass, which is defined further down for each test kind.
    DECLARE_TIMEEVENTCLASS()
public:
    int Value = 0;
    // The base data comes first and the value after it, so ReadData reads them in the same order.
    void WriteData(TWriter& writer) const override
    {
        TTimeEventsCollectionItem::WriteData(writer);
        writer.WriteInteger(Value);
    }
    void ReadData(TReader& reader) override
    {
        TTimeEventsCollectionItem::ReadData(reader);
        Value = reader.ReadInteger();
    }
};

class TTestKindA : public TTestKind {
    DECLARE_TIMEEVENTCLASS()
};
class TTestKindB : public TTestKind {
    DECLARE_TIMEEVENTCLASS()
};
class TTestSingle : public TTestKind {
    DECLARE_TIMEEVENTCLASS()
};
class TTestSingleChild : public TTestSingle {
    DECLARE_TIMEEVENTCLASS()
};
/** Known to the class registry only, never as a kind. */
class TTestNotAKind : public TTestKind {
    DECLARE_TIMEEVENTCLASS()
};

template <typename T>
const TItemClassRef& MakeRef(const char* name, const TItemClassRef* parent, TItemClassRef::TClassAnswers answers)
{
    // The factory makes a new T, both for the list and for Create.
    static const TItemClassRef ref(QLatin1String(name), parent, [] { return std::make_unique<T>(); }, std::move(answers));
    return ref;
}

const TItemClassRef& TTestKind::StaticClass()
{
    // No factory: TTestKind is only a common base and is never registered as a kind.
    static const TItemClassRef ref(QStringLiteral("TTestKind"), &TTimeEventsCollectionItem::StaticClass(), {},
                                   {QStringLiteral("A test kind"), {}, {}});
    return ref;
}
const TItemClassRef& TTestKindA::StaticClass() { return MakeRef<TTestKindA>("TTestKindA", &TTestKind::StaticClass(), {QStringLiteral("Kind A"), {}, {}}); }
// The answers hold a description, a hint and a single-instance flag. Kind B gives the hint "Bee";
// Kind A gives none, so its hint falls back to the description.
const TItemClassRef& TTestKindB::StaticClass() { return MakeRef<TTestKindB>("TTestKindB", &TTestKind::StaticClass(), {QStringLiteral("Kind B"), QStringLiteral("Bee"), {}}); }
// Only the single-instance flag is set.
const TItemClassRef& TTestSingle::StaticClass() { return MakeRef<TTestSingle>("TTestSingle", &TTestKind::StaticClass(), {{}, {}, true}); }
// Gives no answers of its own, yet the single-instance rule still applies to it.
const TItemClassRef& TTestSingleChild::StaticClass() { return MakeRef<TTestSingleChild>("TTestSingleChild", &TTestSingle::StaticClass(), {}); }
const TItemClassRef& TTestNotAKind::StaticClass() { return MakeRef<TTestNotAKind>("TTestNotAKind", &TTestKind::StaticClass(), {}); }

class TimeEventsCollection : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered again before each test; the repeats are ignored, as the registry test shows.
        RegisterTimeEventKind(QStringLiteral("Kind A"), QStringLiteral("Tests"), {}, TTestKindA::StaticClass());
        RegisterTimeEventKind(QStringLiteral("Kind B"), QStringLiteral("Tests"), {}, TTestKindB::StaticClass());
        RegisterTimeEventKind(QStringLiteral("Single"), QStringLiteral("Tests"), {}, TTestSingle::StaticClass());
        RegisterTimeEventKind(QStringLiteral("Single child"), QStringLiteral("Tests"), {}, TTestSingleChild::StaticClass());
        // Registered as a class only, so FindTimeEventKind does not return it.
        RegisterClass(TTestNotAKind::StaticClass());
    }

    TTestKind& Add(const TItemClassRef& cls, int value)
    {
        auto& item = static_cast<TTestKind&>(*List.Add(cls));
        item.Value = value;
        return item;
    }

    TTimeEventsCollection List;
};

// The data of a test item: version 0, the name as a short text, the value.
QByteArray ItemData(const char* name, int value)
{
    const QByteArray text(name);
    // The value goes into one byte after its marker, so only values that fit in a byte can be
    // written this way.
    return Bytes({0x02, 0x00, 0x06, int(text.size())}) + text + Bytes({0x02, value});
}


TEST_F(TimeEventsCollection, WritesEachClassNameOnceThenItsIndex)
{
    Add(TTestKindA::StaticClass(), 1);
    Add(TTestKindB::StaticClass(), 2);
    Add(TTestKindA::StaticClass(), 3);
    TMemoryStream stream;
    TWriter writer(stream);
    List.WriteItems(writer);

    // The count is 3. The first A and the B each bring their class name. The second A has the
    // integer 0 in place of a name: the index of "TTestKindA" among the names written so far.
    const QByteArray expected = Bytes({0x02, 0x03}) + ShortText("TTestKindA") + ItemData("Kind A", 1)
        + ShortText("TTestKindB") + ItemData("Kind B", 2) + Bytes({0x02, 0x00}) + ItemData("Kind A", 3);
    EXPECT_EQ(stream.Data(), expected);

    TTimeEventsCollection copy;
    TMemoryStream in(expected);
    TReader reader(in);
    copy.ReadItems(reader);
    ASSERT_EQ(copy.Count(), 3);
    // The reader consumed exactly the bytes that were written.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(&copy.Items(1)->ClassType(), &TTestKindB::StaticClass());
    EXPECT_EQ(&copy.Items(2)->ClassType(), &TTestKindA::StaticClass());
    EXPECT_EQ(static_cast<TTestKind*>(copy.Items(2))->Value, 3);
    // Items read from a stream are owned by the list that read them.
    EXPECT_EQ(copy.Items(2)->Owner(), &copy);
}

TEST_F(TimeEventsCollection, EmptyListIsTheIntegerZero)
{
    TMemoryStream stream;
    TWriter writer(stream);
    List.WriteItems(writer);
    // With no items, only the count 0 is written.
    EXPECT_EQ(stream.Data(), Bytes({0x02, 0x00}));
}

TEST_F(TimeEventsCollection, NewItemIsNamedAfterItsDescriptionAndFoundByExactName)
{
    TTestKind& a = Add(TTestKindA::StaticClass(), 0);
    Add(TTestKindB::StaticClass(), 0);
    // A new item takes its kind's description as its name.
    EXPECT_EQ(a.Name(), QStringLiteral("Kind A"));
    EXPECT_EQ(a.Hint(), QStringLiteral("Kind A"));
    EXPECT_EQ(List.Items(1)->Hint(), QStringLiteral("Bee"));
    EXPECT_EQ(List.IndexOfName(QStringLiteral("Kind A")), 0);
    // Names match only with the exact letter case.
    EXPECT_EQ(List.IndexOfName(QStringLiteral("kind a")), -1);
    EXPECT_EQ(List.IndexOfName(QStringLiteral("Kind B")), 1);
    EXPECT_EQ(a.GetIndex(), 0);
    // Inside a list, the path is the list class followed by the index. An item on its own gives
    // only its class name, and its index is -1.
    EXPECT_EQ(a.GetNamePath(), QStringLiteral("TTimeEventsCollection[0]"));
    auto alone = TTimeEventsCollectionItem::Create(TTestKindB::StaticClass());
    EXPECT_EQ(alone->Name(), QStringLiteral("Kind B"));
    EXPECT_EQ(alone->GetIndex(), -1);
    EXPECT_EQ(alone->GetNamePath(), QStringLiteral("TTestKindB"));
}

TEST_F(TimeEventsCollection, DeletingAndExtractingKeepCountAndOwner)
{
    Add(TTestKindA::StaticClass(), 1);
    TTestKind& b = Add(TTestKindB::StaticClass(), 2);
    Add(TTestKindA::StaticClass(), 3);
    // Deleting the first item moves the others up by one place.
    List.Delete(0);
    EXPECT_EQ(List.Count(), 2);
    EXPECT_EQ(b.GetIndex(), 0);
    // Extract hands ownership to the caller and clears the owner; an item that is not in the list
    // gives null.
    std::unique_ptr<TTimeEventsCollectionItem> taken = List.Extract(&b);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Owner(), nullptr);
    EXPECT_EQ(List.Count(), 1);
    EXPECT_EQ(List.Extract(taken.get()), nullptr);
    // Only one item is left, so index 1 throws.
    EXPECT_THROW(List.Items(1), EListError);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
}

TEST_F(TimeEventsCollection, SingleInstanceKindsAllowOneItemOfTheirLine)
{
    struct Case {
        std::vector<const TItemClassRef*> present;
        const TItemClassRef* adding;
        bool allowed;
    };
    // A single-instance kind blocks a second item of its line. A Single cannot be added when a
    // Single or a child already exists, and a child cannot be added when a Single exists. Other
    // kinds are not limited, and a Single may still join a list that holds other kinds.
    const Case cases[] = {
        {{}, &TTestSingle::StaticClass(), true},
        {{&TTestSingle::StaticClass()}, &TTestSingle::StaticClass(), false},
        {{&TTestSingleChild::StaticClass()}, &TTestSingle::StaticClass(), false},  // a descendant counts
        {{&TTestSingle::StaticClass()}, &TTestSingleChild::StaticClass(), false}, // inherits the rule
        {{&TTestKindA::StaticClass()}, &TTestSingle::StaticClass(), true},
        {{&TTestSingle::StaticClass()}, &TTestKindA::StaticClass(), true},
        {{&TTestKindA::StaticClass()}, &TTestKindA::StaticClass(), true},
    };
    for (const Case& c : cases) {
        List.Clear();
        for (const TItemClassRef* cls : c.present)
            Add(*cls, 0);
        EXPECT_EQ(List.CanAddClass(*c.adding), c.allowed) << c.adding->ClassName().toStdString();
    }
    List.Clear();
    Add(TTestSingle::StaticClass(), 0);
    // Once the single item is deleted, a new one may be added.
    List.Delete(0);
    EXPECT_TRUE(List.CanAddClass(TTestSingle::StaticClass()));
}

TEST_F(TimeEventsCollection, AssignCopiesItemsOfTheSameListClassOnly)
{
    Add(TTestKindA::StaticClass(), 1).SetName(QStringLiteral("first"));
    Add(TTestKindB::StaticClass(), 2);
    TTimeEventsCollection copy;
    // The copies are new items of the same classes, and their names are kept.
    copy.Assign(&List);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(0)->Name(), QStringLiteral("first"));
    EXPECT_EQ(&copy.Items(1)->ClassType(), &TTestKindB::StaticClass());
    EXPECT_NE(copy.Items(0), List.Items(0));
    // Assigning null clears the list.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);

    TTestKindA stranger;
    try {
        // Assigning an item to a list throws, with a message that names both classes, and the list
        // is left unchanged.
        List.Assign(&stranger);
        FAIL() << "an item is no list";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TTestKindA to a TTimeEventsCollection"));
    }
    EXPECT_EQ(List.Count(), 2);
}

TEST_F(TimeEventsCollection, DamagedStreamsRaiseTheReadErrorsAndKeepTheList)
{
    Add(TTestKindA::StaticClass(), 7);
    // Two items: the first carries its class name, the second carries index 0.
    const QByteArray whole = Bytes({0x02, 0x02}) + ShortText("TTestKindA") + ItemData("x", 1) + Bytes({0x02, 0x00})
        + ItemData("y", 2);
    struct Case {
        const char* what;
        QByteArray bytes;
        QString message;
    };
    // Each damaged stream raises its own read error. A class is found only by its exact name as a
    // registered kind. An index before any class name is out of bounds. A version other than 0
    // fails the assertion. Cutting the last two bytes drops the second item's value. The byte 0xFF
    // is taken as a negative count. Text where the version should stand is an invalid property
    // value.
    const Case cases[] = {
        {"unknown kind", Bytes({0x02, 0x01}) + ShortText("TFoo"), QStringLiteral("Class TFoo unknown. Add the relevant unit to your \"uses\".")},
        {"class name in other case", Bytes({0x02, 0x01}) + ShortText("ttestkinda"),
         QStringLiteral("Class ttestkinda unknown. Add the relevant unit to your \"uses\".")},
        {"class of the class registry only", Bytes({0x02, 0x01}) + ShortText("TTestNotAKind"),
         QStringLiteral("Class TTestNotAKind unknown. Add the relevant unit to your \"uses\".")},
        {"index before any name", Bytes({0x02, 0x01, 0x02, 0x00}), QStringLiteral("List index out of bounds (0)")},
        {"wrong version", Bytes({0x02, 0x01}) + ShortText("TTestKindA") + Bytes({0x02, 0x01}), QStringLiteral("Assertion failure")},
        {"truncated in the second item", whole.left(whole.size() - 2), QStringLiteral("Stream read error")},
        {"truncated class name", whole.left(6), QStringLiteral("Stream read error")},
        {"count beyond the bytes", Bytes({0x04, 0xFF, 0xFF, 0xFF, 0x7F}), QStringLiteral("Stream read error")},
        {"negative count", Bytes({0x02, 0xFF}), QStringLiteral("Stream read error")},
        {"text where the version stands", Bytes({0x02, 0x01}) + ShortText("TTestKindA") + ShortText("0"),
         QStringLiteral("Invalid property value")},
        {"empty stream", QByteArray(), QStringLiteral("Stream read error")},
    };
    for (const Case& c : cases) {
        TMemoryStream stream(c.bytes);
        TReader reader(stream);
        try {
            List.ReadItems(reader);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
        // Every failure leaves the one earlier item in place, with its value 7.
        ASSERT_EQ(List.Count(), 1) << c.what;
        EXPECT_EQ(static_cast<TTestKind*>(List.Items(0))->Value, 7) << c.what;
    }
    TMemoryStream stream(whole);
    TReader reader(stream);
    List.ReadItems(reader);
    // A good stream replaces the list: the result has two items, not three.
    EXPECT_EQ(List.Count(), 2);
}

TEST_F(TimeEventsCollection, KindRegistryAnswersDisplayNamesAndIgnoresSecondRegistration)
{
    // A second registration of the same class is ignored; the name and category stay those of the
    // first.
    RegisterTimeEventKind(QStringLiteral("Another name"), QStringLiteral("Other"), {}, TTestKindA::StaticClass());
    EXPECT_EQ(GetTimeEventKindName(QStringLiteral("TTestKindA")), QStringLiteral("Kind A"));
    // A class that is not a kind, or a name in the wrong case, gives "No Name?".
    EXPECT_EQ(GetTimeEventKindName(QStringLiteral("TTestNotAKind")), QStringLiteral("No Name?"));
    EXPECT_EQ(GetTimeEventKindName(QStringLiteral("ttestkinda")), QStringLiteral("No Name?"));
    EXPECT_EQ(FindTimeEventKind(QStringLiteral("TTestKindB")), &TTestKindB::StaticClass());
    EXPECT_EQ(FindTimeEventKind(QStringLiteral("TTestNotAKind")), nullptr);
    // A kind is also known to the class registry.
    EXPECT_EQ(GetClass(QStringLiteral("TTestKindB")), &TTestKindB::StaticClass());
    int seen = 0;
    for (const TProjectTimeEventRec& rec : TimeEventKinds())
        if (rec.KindClass == &TTestKindA::StaticClass()) {
            ++seen;
            EXPECT_EQ(rec.Category, QStringLiteral("Tests"));
            EXPECT_EQ(rec.Value, 0);
        }
    EXPECT_EQ(seen, 1);
}

} // namespace

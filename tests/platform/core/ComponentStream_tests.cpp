/*
 * Tests the binary component stream writer and reader using small test classes. Together their
 * properties cover each kind the stream handles: text, colour, integer, boolean, enumeration, a
 * collection, a sub-object, a read-only property, a never-stored property, and a registered binary
 * property. Prop and ObjectProp build TPropInfo accessors from member pointers, and TestClasses
 * registers the collection access and the binary property once. B assembles expected bytes,
 * Written and Read wrap the stream calls, and ReadError turns a thrown Exception into its message.
 * Writer tests compare exact bytes, while reader tests feed hand-built, damaged or truncated bytes
 * and check the resulting values or error texts.
 */
#include "platform/core/ComponentStream.h"
#include "platform/core/LoadBudget.h"

#include "platform/core/Colors.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Small classes with one property of each kind the stream knows.

class TStreamTestItem : public TPersistent {
    DECLARE_CLASSREF()
public:
    QString Caption;
    int Size = 0;
};

class TStreamTestList : public TPersistent {
    DECLARE_CLASSREF()
public:
    std::vector<std::unique_ptr<TStreamTestItem>> Items;
};

class TStreamTestInner : public TPersistent {
    DECLARE_CLASSREF()
public:
    int Depth = 0;
};

enum class TTestStyle { stPlain, stBold, stItalic };

class TStreamTestRoot : public TPersistent {
    DECLARE_CLASSREF()
public:
    QString Title;
    TColor Color = clNone;
    int Tag = 0;
    bool Visible = false;
    TTestStyle Style = TTestStyle::stPlain;
    TStreamTestList List;
    TStreamTestInner Inner;
    bool Flag = false; // read-only
    bool Changed = false; // never stored
    QByteArray Data; // the binary property "xData"
};

// Returns a property whose getter and setter reach the field through a member pointer on T.
// Enumerations cross the QVariant as their int ordinal, so the stream sees TTestStyle as 0 to 2.
// Other types go through QVariant::fromValue and value<V>, so V must be a type QVariant can hold.
template <typename T, typename F>
TPropInfo Prop(const char* name, const char* type, TTypeKind kind, F field)
{
    TPropInfo p;
    p.Name = QLatin1String(name);
    p.TypeName = QLatin1String(type);
    p.Kind = kind;
    p.Get = [field](const TPersistent& o) {
        const auto& v = static_cast<const T&>(o).*field;
        if constexpr (std::is_enum_v<std::remove_cvref_t<decltype(v)>>)
            return QVariant(int(v));
        else
            return QVariant::fromValue(v);
    };
    p.Set = [field](TPersistent& o, const QVariant& v) {
        auto& target = static_cast<T&>(o).*field;
        using V = std::remove_cvref_t<decltype(target)>;
        if constexpr (std::is_enum_v<V>)
            target = V(v.toInt());
        else
            target = v.value<V>();
    };
    return p;
}

// An object property has no getter or setter, only GetObject, which returns the sub-object in
// place. Its own properties are then written and read by path, as "Inner.Depth" shows, and the
// object is never replaced.
template <typename T, typename F>
TPropInfo ObjectProp(const char* name, F field)
{
    TPropInfo p;
    p.Name = QLatin1String(name);
    p.TypeName = QStringLiteral("TPersistent");
    p.Kind = TTypeKind::tkClass;
    p.GetObject = [field](TPersistent& o) -> TPersistent* { return &(static_cast<T&>(o).*field); };
    return p;
}

const TClassRef& TStreamTestItem::StaticClass()
{
    // The property list is built once, inside the static initialiser. Caption's Stored test keeps
    // empty captions out of the stream. Size has neither a Stored test nor a default, so it is
    // always written; MinCollectionItemBytes relies on this.
    static const TClassRef ref(QStringLiteral("TStreamTestItem"), &TPersistent::StaticClass(), {}, [] {
        TPropInfo caption = Prop<TStreamTestItem>("Caption", "string", TTypeKind::tkString, &TStreamTestItem::Caption);
        caption.Stored = [](const TPersistent& o) { return !static_cast<const TStreamTestItem&>(o).Caption.isEmpty(); };
        return std::vector<TPropInfo>{caption,
                                      Prop<TStreamTestItem>("Size", "Integer", TTypeKind::tkInteger, &TStreamTestItem::Size)};
    }());
    return ref;
}

const TClassRef& TStreamTestList::StaticClass()
{
    // The list has no published properties; its items reach the stream only through the collection
    // access registered in TestClasses.
    static const TClassRef ref(QStringLiteral("TStreamTestList"), &TPersistent::StaticClass());
    return ref;
}

const TClassRef& TStreamTestInner::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TStreamTestInner"), &TPersistent::StaticClass(), {},
                               {Prop<TStreamTestInner>("Depth", "Integer", TTypeKind::tkInteger, &TStreamTestInner::Depth)});
    return ref;
}

const TClassRef& TStreamTestRoot::StaticClass()
{
    // Title is stored only when it is not empty, and Tag is left out when it equals its default of
    // 0, so neither appears in DefaultBody. Flag has no setter, so reading it raises "Property is
    // read-only". Changed is never stored. The order of the returned vector is the write order
    // seen in the golden bytes.
    static const TClassRef ref(QStringLiteral("TStreamTestRoot"), &TPersistent::StaticClass(), {}, [] {
        using R = TStreamTestRoot;
        TPropInfo title = Prop<R>("Title", "string", TTypeKind::tkString, &R::Title);
        title.Stored = [](const TPersistent& o) { return !static_cast<const R&>(o).Title.isEmpty(); };
        TPropInfo tag = Prop<R>("Tag", "Integer", TTypeKind::tkInteger, &R::Tag);
        tag.Default = 0;
        TPropInfo visible = Prop<R>("Visible", "Boolean", TTypeKind::tkBoolean, &R::Visible);
        visible.EnumNames = {QStringLiteral("False"), QStringLiteral("True")};
        TPropInfo style = Prop<R>("Style", "TTestStyle", TTypeKind::tkEnumeration, &R::Style);
        style.EnumNames = {QStringLiteral("stPlain"), QStringLiteral("stBold"), QStringLiteral("stItalic")};
        TPropInfo flag = Prop<R>("Flag", "Boolean", TTypeKind::tkBoolean, &R::Flag);
        flag.Set = nullptr;
        TPropInfo changed = Prop<R>("Changed", "Boolean", TTypeKind::tkBoolean, &R::Changed);
        changed.Stored = [](const TPersistent&) { return false; };
        return std::vector<TPropInfo>{
            title, Prop<R>("Color", "TColor", TTypeKind::tkInteger, &R::Color), tag, visible, style,
            ObjectProp<R>("List", &R::List), ObjectProp<R>("Inner", &R::Inner), flag, changed};
    }());
    return ref;
}

const TStreamClasses& TestClasses()
{
    // Built once on first use. The four collection callbacks give the item count, an item by
    // index, clear, and append, where append returns the new item for the reader to fill. The
    // binary property's reader takes all bytes Remaining in the stream it is handed.
    static const TStreamClasses classes = [] {
        TStreamClasses c;
        c.RegisterCollection(
            TStreamTestList::StaticClass(),
            {[](const TPersistent& l) { return int(static_cast<const TStreamTestList&>(l).Items.size()); },
             [](const TPersistent& l, int i) -> const TPersistent& {
                 return *static_cast<const TStreamTestList&>(l).Items[size_t(i)];
             },
             [](TPersistent& l) { static_cast<TStreamTestList&>(l).Items.clear(); },
             [](TPersistent& l) -> TPersistent& {
                 auto& items = static_cast<TStreamTestList&>(l).Items;
                 items.push_back(std::make_unique<TStreamTestItem>());
                 return *items.back();
             }});
        c.RegisterBinaryProperty(
            TStreamTestRoot::StaticClass(),
            {QStringLiteral("xData"),
             [](const TPersistent& o) { return !static_cast<const TStreamTestRoot&>(o).Data.isEmpty(); },
             [](const TPersistent& o, TMemoryStream& s) { s.WriteBytes(static_cast<const TStreamTestRoot&>(o).Data); },
             [](TPersistent& o, TMemoryStream& s) { static_cast<TStreamTestRoot&>(o).Data = s.ReadBytes(s.Remaining()); }});
        return c;
    }();
    return classes;
}

// Builds expected bytes: numbers as bytes, "text" as a short string (length byte and text).
struct B {
    QByteArray bytes;
    B& operator()(std::initializer_list<int> values)
    {
        for (int v : values)
            bytes.append(char(v));
        return *this;
    }
    B& operator()(const char* text)
    {
        bytes.append(char(qstrlen(text)));
        bytes.append(text);
        return *this;
    }
    // Appends the text without a length byte, as the four-byte signature needs.
    B& raw(const char* text)
    {
        bytes.append(text);
        return *this;
    }
};

// Writes root into a fresh memory stream and returns all its bytes. The name is the component name
// in the header and is empty by default.
QByteArray Written(const TStreamTestRoot& root, const QString& name = QString())
{
    TMemoryStream stream;
    TWriter writer(stream);
    WriteComponentStream(writer, root, name, TestClasses());
    return stream.Data();
}

TComponentHeader Read(const QByteArray& bytes, TStreamTestRoot& root)
{
    TMemoryStream stream(bytes);
    TReader reader(stream);
    return ReadComponentStream(reader, root, TestClasses());
}

// Returns an empty string when reading succeeds, so tests expecting success compare with
// QString(); only Exception and its subclasses are caught.
QString ReadError(const QByteArray& bytes)
{
    TStreamTestRoot root;
    try {
        Read(bytes, root);
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// The frame and the properties of a default root: no title, clNone, tag 0 left out.
B Head(const char* name = "")
{
    // Builds the signature, written raw, followed by the class name and the component name as
    // short strings.
    B b;
    b.raw("TPF0")("TStreamTestRoot")(name);
    return b;
}
B& DefaultBody(B& b)
{
    // Gives the property list the writer emits for a default root. An unnamed identifier tag
    // carries clNone and stPlain, Visible is the False tag alone, List holds an empty collection
    // closed by 0, and Inner.Depth is a one-byte integer 0.
    return b("Color")({7})("clNone")("Visible")({8})("Style")({7})("stPlain")("List")({14, 0})("Inner.Depth")({2, 0});
}

TEST(ComponentStreamWriter, DefaultObjectGoldenBytes)
{
    B expected = Head("Root1");
    // The first 0 ends the property list and the second ends the (empty) list of child components.
    DefaultBody(expected)({0, 0});
    EXPECT_EQ(Written(TStreamTestRoot(), QStringLiteral("Root1")), expected.bytes);
}

// Each value takes the smallest integer form that fits. 0x123456 has no colour name, so it is
// written as a little-endian int32, 300 needs the int16 bytes 0x2C 0x01, and -2 fits one byte as
// 0xFE. Each item opens with 1 and closes with 0. The second item omits its empty Caption but
// still writes Size 0.
TEST(ComponentStreamWriter, EveryKindGoldenBytes)
{
    TStreamTestRoot root;
    root.Title = QStringLiteral("Ab");
    root.Color = 0x123456; // no identifier: an integer
    root.Tag = 300;
    root.Visible = true;
    root.Style = TTestStyle::stItalic;
    root.List.Items.push_back(std::make_unique<TStreamTestItem>());
    root.List.Items.back()->Caption = QStringLiteral("x");
    root.List.Items.back()->Size = -2;
    root.List.Items.push_back(std::make_unique<TStreamTestItem>()); // empty caption: not stored
    root.Inner.Depth = 5;
    root.Flag = true;    // read-only: not written
    root.Changed = true; // never stored
    root.Data = QByteArray("\x01\x02\x03", 3);

    B expected = Head();
    expected("Title")({6})("Ab")                    // short text
        ("Color")({4, 0x56, 0x34, 0x12, 0x00})      // int32
        ("Tag")({3, 0x2C, 0x01})                    // int16
        ("Visible")({9})                            // True
        ("Style")({7})("stItalic")                  // identifier
        ("List")({14})                              // collection
        ({1})("Caption")({6})("x")("Size")({2, 0xFE})({0}) // item 1
        ({1})("Size")({2, 0})({0})                  // item 2
        ({0})                                       // end of the collection
        ("Inner.Depth")({2, 5})                     // a sub-object's property by path
        ("xData")({10, 3, 0, 0, 0, 1, 2, 3})        // binary property after the published ones
        ({0, 0});
    EXPECT_EQ(Written(root), expected.bytes);
}

TEST(ComponentStreamWriter, NamedColoursAsIdentifiers)
{
    TStreamTestRoot root;
    root.Color = clBtnFace;
    B expected = Head();
    expected("Color")({7})("clBtnFace")("Visible")({8})("Style")({7})("stPlain")("List")({14, 0})("Inner.Depth")({2, 0})({0, 0});
    EXPECT_EQ(Written(root), expected.bytes);
}

// The round trip covers a text beyond ASCII, a Tag of -70000 that needs four bytes, three items,
// and a 300-byte binary block. The returned header gives back the class name and component name.
TEST(ComponentStreamReader, RoundTripAndHeader)
{
    TStreamTestRoot root;
    root.Title = QStringLiteral("Grüße"); // beyond 7 bits: UTF-8 text
    root.Color = clRed;
    root.Tag = -70000;
    root.Visible = true;
    root.Style = TTestStyle::stBold;
    for (int i = 0; i < 3; ++i) {
        root.List.Items.push_back(std::make_unique<TStreamTestItem>());
        root.List.Items.back()->Caption = QString::number(i);
        root.List.Items.back()->Size = i * 1000;
    }
    root.Inner.Depth = 9;
    root.Data = QByteArray(300, 'z');

    TStreamTestRoot back;
    const TComponentHeader header = Read(Written(root, QStringLiteral("Main")), back);
    EXPECT_EQ(header.ClassName, QStringLiteral("TStreamTestRoot"));
    EXPECT_EQ(header.Name, QStringLiteral("Main"));
    EXPECT_EQ(back.Title, root.Title);
    EXPECT_EQ(back.Color, clRed);
    EXPECT_EQ(back.Tag, -70000);
    EXPECT_TRUE(back.Visible);
    EXPECT_EQ(back.Style, TTestStyle::stBold);
    ASSERT_EQ(back.List.Items.size(), 3u);
    EXPECT_EQ(back.List.Items[2]->Caption, QStringLiteral("2"));
    EXPECT_EQ(back.List.Items[2]->Size, 2000);
    EXPECT_EQ(back.Inner.Depth, 9);
    EXPECT_EQ(back.Data, root.Data);
}

// The reader accepts names in any case and forms the writer does not use. These are wide text (18,
// then a length and UTF-16 pairs), UTF-8 text (20), long text (12, with a four-byte length), plain
// integers for a colour and an enumeration, and an order integer (2, 7) before an item's opening
// 1.
TEST(ComponentStreamReader, ToleratesOtherSpellingsAndForms)
{
    B b = Head();
    b("TITLE")({18, 2, 0, 0, 0, 'h', 0, 'i', 0})   // any case; a wide text
        ("color")({2, 5})                   // a colour as an integer
        ("VISIBLE")({7})("true")             // an identifier in any case
        ("style")({2, 2})                   // an enumeration as its ordinal
        ("List")({14, 2, 7, 1})("caption")({20, 2, 0, 0, 0, 'o', 'k'})({0}) // order integer, UTF-8 text
        ({1})("Caption")({12, 3, 0, 0, 0, 'l', 'o', 'n'})({0})({0})      // long text
        ("inner.DEPTH")({3, 0x10, 0x00})
        ("XDATA")({10, 0, 0, 0, 0})({0, 0});
    TStreamTestRoot root;
    // Reading sets only the properties present in the stream and never resets the others.
    root.Tag = 44; // missing from the stream: kept
    Read(b.bytes, root);
    EXPECT_EQ(root.Title, QStringLiteral("hi"));
    EXPECT_EQ(root.Color, 5);
    EXPECT_TRUE(root.Visible);
    EXPECT_EQ(root.Style, TTestStyle::stItalic);
    ASSERT_EQ(root.List.Items.size(), 2u);
    EXPECT_EQ(root.List.Items[0]->Caption, QStringLiteral("ok"));
    EXPECT_EQ(root.List.Items[1]->Caption, QStringLiteral("lon"));
    EXPECT_EQ(root.Inner.Depth, 16);
    EXPECT_EQ(root.Tag, 44);
}

// An empty collection in the stream leaves existing items alone. A non-empty one clears the list
// before appending, so the old item is replaced by one with a default Caption.
TEST(ComponentStreamReader, EmptyCollectionKeepsItemsFullOneReplacesThem)
{
    TStreamTestRoot root;
    root.List.Items.push_back(std::make_unique<TStreamTestItem>());
    root.List.Items.back()->Caption = QStringLiteral("old");

    B empty = Head();
    empty("List")({14, 0})({0, 0});
    Read(empty.bytes, root);
    ASSERT_EQ(root.List.Items.size(), 1u);
    EXPECT_EQ(root.List.Items[0]->Caption, QStringLiteral("old"));

    B one = Head();
    one("List")({14, 1})("Size")({2, 7})({0, 0})({0, 0});
    Read(one.bytes, root);
    ASSERT_EQ(root.List.Items.size(), 1u);
    EXPECT_EQ(root.List.Items[0]->Caption, QString());
    EXPECT_EQ(root.List.Items[0]->Size, 7);
}

TEST(ComponentStreamReader, ItemsAreChargedAndMustCarryWhatTheirClassAlwaysWrites)
{
    // Size is always written (no stored test, no default): tag 1, "Size" and a value, tag 0.
    EXPECT_EQ(MinCollectionItemBytes(TStreamTestItem::StaticClass()), 2 + 1 + 4 + 2);
    EXPECT_EQ(MinCollectionItemBytes(TStreamTestInner::StaticClass()), 2 + 1 + 5 + 2);
    // Copies the registered collection access and adds a minimum item size, so only this test's
    // reads enforce it.
    static const TStreamClasses strict = [] {
        TStreamClasses c;
        TStreamCollection access = *TestClasses().FindCollection(TStreamTestList::StaticClass());
        access.MinItemBytes = MinCollectionItemBytes(TStreamTestItem::StaticClass());
        c.RegisterCollection(TStreamTestList::StaticClass(), access);
        return c;
    }();
    const auto read = [](const QByteArray& bytes, TStreamTestRoot& root) {
        TMemoryStream stream(bytes);
        TReader reader(stream);
        ReadComponentStream(reader, root, strict);
    };
    B two = Head();
    // The second item's Size is the int16 bytes 8 and 1, read as 0x108 = 264.
    two("List")({14, 1})("Size")({2, 7})({0, 1})("Size")({3, 8, 1})({0, 0})({0, 0});
    TStreamTestRoot root;
    read(two.bytes, root);
    ASSERT_EQ(root.List.Items.size(), 2u);
    EXPECT_EQ(root.List.Items[1]->Size, 0x108);

    // Two bytes per item would make millions of items of a few kilobytes: the first is refused.
    B empty = Head();
    // Each item here is just an opening 1 and a closing 0, below the 9-byte minimum. The read
    // fails with the read error after the first item and before a second one is made.
    empty("List")({14, 1, 0, 1, 0, 1, 0, 0})({0, 0});
    TStreamTestRoot refused;
    try {
        read(empty.bytes, refused);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream read error"));
    }
    EXPECT_EQ(refused.List.Items.size(), 1u) << "refused before the next item is made";

    // Every item is charged to the load's budget before it is made.
    TLoadBudget budget(0, 1);
    TLoadBudgetScope scope(budget);
    TStreamTestRoot charged;
    EXPECT_THROW(read(two.bytes, charged), ELoadBudgetError);
    EXPECT_EQ(charged.List.Items.size(), 1u);
}

TEST(ComponentStreamReader, FilerFlagsBeforeTheClassNameAreSkipped)
{
    B b;
    // The reader skips the three bytes between the signature and the class name as filer flags,
    // and the header still reports the class.
    b.raw("TPF0")({0xF2, 2, 3})("TStreamTestRoot")("")("Tag")({2, 1})({0, 0});
    TStreamTestRoot root;
    EXPECT_EQ(Read(b.bytes, root).ClassName, QStringLiteral("TStreamTestRoot"));
    EXPECT_EQ(root.Tag, 1);
}

TEST(ComponentStreamReader, DamagedStreamsGiveTheirErrors)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString error;
    };
    // Wraps case properties between a default header and the two closing zeros, so each case is
    // damaged only in its own property.
    const auto body = [](std::function<void(B&)> props) {
        B b = Head();
        props(b);
        b({0, 0});
        return b.bytes;
    };
    // Lengths larger than what remains fail with the read error, as does a name running past the
    // end. A child component fails because its class is unregistered. A missing final zero also
    // fails with the read error.
    const std::vector<Case> cases = {
        {"wrong signature", B().raw("TPF1")("TStreamTestRoot")("")({0, 0}).bytes, QStringLiteral("Invalid stream format")},
        {"too short for a signature", QByteArray("TP"), QStringLiteral("Stream read error")},
        {"unknown property", body([](B& b) { b("Nope")({2, 1}); }), QStringLiteral("Property Nope does not exist")},
        {"unknown path", body([](B& b) { b("Title.Depth")({2, 1}); }), QStringLiteral("Property Title.Depth does not exist")},
        {"text where an integer belongs", body([](B& b) { b("Tag")({6})("x"); }), QStringLiteral("Invalid property value")},
        {"integer where a text belongs", body([](B& b) { b("Title")({2, 1}); }), QStringLiteral("Invalid property value")},
        {"unknown colour", body([](B& b) { b("Color")({7})("clPlaid"); }), QStringLiteral("Invalid property value")},
        {"identifier on a plain integer", body([](B& b) { b("Tag")({7})("clRed"); }), QStringLiteral("Invalid property value")},
        {"unknown enumeration", body([](B& b) { b("Style")({7})("stWavy"); }), QStringLiteral("Invalid property value")},
        {"ordinal out of range", body([](B& b) { b("Style")({2, 3}); }), QStringLiteral("Invalid property value")},
        {"collection not as tag 14", body([](B& b) { b("List")({1, 0}); }), QStringLiteral("Invalid property value")},
        {"collection on a plain object", body([](B& b) { b("Inner")({14, 0}); }), QStringLiteral("Invalid property value")},
        {"read-only property", body([](B& b) { b("Flag")({9}); }), QStringLiteral("Property is read-only")},
        {"binary block as a text", body([](B& b) { b("xData")({6})("a"); }), QStringLiteral("Invalid property value")},
        {"huge binary length", body([](B& b) { b("xData")({10, 0xFF, 0xFF, 0xFF, 0x7F}); }), QStringLiteral("Stream read error")},
        {"huge text length", body([](B& b) { b("Title")({20, 0xFF, 0xFF, 0xFF, 0xFF}); }), QStringLiteral("Stream read error")},
        {"huge wide text", body([](B& b) { b("Title")({18, 0x00, 0x00, 0x00, 0x80}); }), QStringLiteral("Stream read error")},
        {"short name past the end", Head().bytes + QByteArray(1, char(40)) + "Ti", QStringLiteral("Stream read error")},
        {"a child component", Head()({0}).raw("")("TButton")("B1")({0, 0, 0}).bytes, QStringLiteral("Class TButton not found")},
        {"no final zero", Head()({0}).bytes, QStringLiteral("Stream read error")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadError(c.bytes), c.error) << c.what;
}

// Every shorter prefix, from zero bytes upward, must fail with exactly the read error, never with
// another message and never with success. Cutting only the final zero is among them.
TEST(ComponentStreamReader, EveryTruncationRaisesAReadError)
{
    TStreamTestRoot root;
    root.Title = QStringLiteral("T");
    root.List.Items.push_back(std::make_unique<TStreamTestItem>());
    root.List.Items.back()->Caption = QStringLiteral("c");
    root.Data = QByteArray("\x05\x06", 2);
    const QByteArray whole = Written(root);
    EXPECT_EQ(ReadError(whole), QString());
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const QString error = ReadError(whole.left(n));
        EXPECT_EQ(error, QStringLiteral("Stream read error")) << n;
    }
}

// IntegerToIdent gives a name only for the TColor type and a named value; in every other case it
// returns an empty string. IdentToInteger reads colour names in any case and returns false for a
// type without identifiers.
TEST(ComponentStreamIdents, ColourIdentifiersBothWays)
{
    EXPECT_EQ(IntegerToIdent(QStringLiteral("TColor"), clNone), QStringLiteral("clNone"));
    EXPECT_EQ(IntegerToIdent(QStringLiteral("TColor"), 0x010203), QString());
    EXPECT_EQ(IntegerToIdent(QStringLiteral("Integer"), clRed), QString());
    int value = 0;
    EXPECT_TRUE(IdentToInteger(QStringLiteral("TColor"), QStringLiteral("CLBTNFACE"), value));
    EXPECT_EQ(value, clBtnFace);
    EXPECT_FALSE(IdentToInteger(QStringLiteral("Integer"), QStringLiteral("clRed"), value));
}

} // namespace

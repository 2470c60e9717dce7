/*
 * Exercises TWriter and TReader, which put tagged values on a TMemoryStream and take them back.
 * Each value is a one-byte tag naming its kind, then a payload whose size the tag fixes or a
 * length prefix gives. The writer picks the smallest form that holds the value, and the reader
 * takes every form of a kind and converts between them. A tag of the wrong kind raises "Invalid
 * property value", and input that ends early raises "Stream read error".
 */
#include "platform/core/ValueStream.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include "common/TestBytes.h"

namespace {

// Runs one write on a writer over an empty stream and answers every byte in the stream afterwards.
QByteArray Written(const std::function<void(TWriter&)>& write)
{
    TMemoryStream stream;
    TWriter writer(stream);
    write(writer);
    return stream.Data();
}

// Runs a read and answers the exception text, or "" when nothing was raised.
QString ReadError(const QByteArray& bytes, const std::function<void(TReader&)>& read)
{
    TMemoryStream stream(bytes);
    TReader reader(stream);
    try {
        read(reader);
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// One integer with the exact bytes, tag included, that the writer must produce for it.
struct IntegerCase {
    int32_t value;
    QByteArray bytes;
};

TEST(ValueStreamIntegers, SmallestFormAtEveryBoundary)
{
    // Tag 2 carries one byte, tag 3 two and tag 4 four, all little-endian two's complement. The
    // writer takes the smallest that fits, so 127 uses tag 2, 128 needs tag 3 and 32768 needs tag
    // 4.
    const std::vector<IntegerCase> cases = {
        {0, Bytes({0x02, 0x00})},
        {-1, Bytes({0x02, 0xFF})},
        {127, Bytes({0x02, 0x7F})},
        {-128, Bytes({0x02, 0x80})},
        {128, Bytes({0x03, 0x80, 0x00})},
        {-129, Bytes({0x03, 0x7F, 0xFF})},
        {32767, Bytes({0x03, 0xFF, 0x7F})},
        {-32768, Bytes({0x03, 0x00, 0x80})},
        {32768, Bytes({0x04, 0x00, 0x80, 0x00, 0x00})},
        {-32769, Bytes({0x04, 0xFF, 0x7F, 0xFF, 0xFF})},
        {INT32_MAX, Bytes({0x04, 0xFF, 0xFF, 0xFF, 0x7F})},
        {INT32_MIN, Bytes({0x04, 0x00, 0x00, 0x00, 0x80})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Written([&](TWriter& w) { w.WriteInteger(c.value); }), c.bytes);
        TMemoryStream stream(c.bytes);
        TReader reader(stream);
        EXPECT_EQ(reader.ReadInteger(), c.value);
        // Nothing is left over, so the reader took exactly the tag and the payload that tag
        // implies.
        EXPECT_EQ(stream.Remaining(), 0);
    }
}

TEST(ValueStreamIntegers, WideFormsOfSmallValuesAreSignExtended)
{
    // Tag 3 with fe ff is -2 and tag 4 with 05 00 00 00 is 5. The reader sign-extends whichever
    // width it finds, even one the writer would not choose.
    TMemoryStream stream(Bytes({0x03, 0xFE, 0xFF, 0x04, 0x05, 0x00, 0x00, 0x00}));
    TReader reader(stream);
    EXPECT_EQ(reader.ReadInteger(), -2);
    EXPECT_EQ(reader.ReadInteger(), 5);
}

TEST(ValueStreamIntegers, Int64UsesTag19OnlyOutsideThe32BitRange)
{
    EXPECT_EQ(Written([](TWriter& w) { w.WriteInt64(0x00FFFFFF); }), Bytes({0x04, 0xFF, 0xFF, 0xFF, 0x00}));
    EXPECT_EQ(Written([](TWriter& w) { w.WriteInt64(200); }), Bytes({0x03, 0xC8, 0x00}));
    // Tag 19 (0x13) carries eight bytes. 0xFF000000 exceeds INT32_MAX and needs it, whereas
    // 0x00FFFFFF fits tag 4.
    const QByteArray outer = Bytes({0x13, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(Written([](TWriter& w) { w.WriteInt64(0xFF000000LL); }), outer);

    TMemoryStream stream(outer + Bytes({0x02, 0x07}));
    TReader reader(stream);
    EXPECT_EQ(reader.ReadInt64(), 0xFF000000LL);
    EXPECT_EQ(reader.ReadInt64(), 7);
    // An integer reader does not take a 64-bit value.
    EXPECT_EQ(ReadError(outer, [](TReader& r) { r.ReadInteger(); }), QStringLiteral("Invalid property value"));
}

TEST(ValueStreamTexts, ShortLongAndEmptyAnsiTexts)
{
    // Tag 6 is a one-byte length then the bytes, and an empty text is still tag 6 with length 0.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteString(QString()); }), Bytes({0x06, 0x00}));
    EXPECT_EQ(Written([](TWriter& w) { w.WriteString(QStringLiteral("Ab")); }), Bytes({0x06, 0x02, 'A', 'b'}));

    const QString text255(255, QChar('x'));
    EXPECT_EQ(Written([&](TWriter& w) { w.WriteString(text255); }),
              Bytes({0x06, 0xFF}) + QByteArray(255, 'x'));

    const QString text256(256, QChar('y'));
    // At 256 characters a one-byte length no longer fits, so tag 12 (0x0C) carries a four-byte
    // little-endian length: 256 is 00 01 00 00.
    const QByteArray long256 = Bytes({0x0C, 0x00, 0x01, 0x00, 0x00}) + QByteArray(256, 'y');
    EXPECT_EQ(Written([&](TWriter& w) { w.WriteString(text256); }), long256);

    TMemoryStream stream(long256);
    TReader reader(stream);
    EXPECT_EQ(reader.ReadString(), text256);
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST(ValueStreamTexts, NonAsciiTextGoesAsUtf8)
{
    // "é" is in Windows-1252, "Ω" and "日本" are not: all go as their UTF-8 form, nothing lost.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteString(QStringLiteral("é")); }),
              Bytes({0x14, 0x02, 0x00, 0x00, 0x00, 0xC3, 0xA9}));
    // Tag 20 (0x14) counts bytes, not characters: the two-byte Ω and a make 3.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteString(QString::fromUtf8("\xCE\xA9" "a")); }),
              Bytes({0x14, 0x03, 0x00, 0x00, 0x00, 0xCE, 0xA9, 'a'}));
    EXPECT_EQ(Written([](TWriter& w) { w.WriteString(QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC")); }),
              Bytes({0x14, 0x06, 0x00, 0x00, 0x00, 0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC}));
    // "€" is byte $80 in Windows-1252 and three bytes in UTF-8.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteString(QString::fromUtf8("\xE2\x82\xAC")); }),
              Bytes({0x14, 0x03, 0x00, 0x00, 0x00, 0xE2, 0x82, 0xAC}));
    // Read back, every one is the text written.
    for (const QString& text : {QStringLiteral("é"), QString::fromUtf8("\xCE\xA9" "a"),
                                QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC")}) {
        TMemoryStream stream(Written([&](TWriter& w) { w.WriteString(text); }));
        TReader reader(stream);
        EXPECT_EQ(reader.ReadString(), text);
    }
}

TEST(ValueStreamTexts, WideTextRule)
{
    // Empty: tag 18 with count 0.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteWideString(QString()); }), Bytes({0x12, 0, 0, 0, 0}));
    // Plain 7-bit text is shorter in UTF-8: the 8-bit text rule.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteWideString(QStringLiteral("ab")); }), Bytes({0x06, 0x02, 'a', 'b'}));
    // "éa": UTF-8 is 3 bytes, shorter than 4: UTF-8 text.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteWideString(QStringLiteral("éa")); }),
              Bytes({0x14, 0x03, 0, 0, 0, 0xC3, 0xA9, 'a'}));
    // "Ωé": UTF-8 is 4 bytes, not shorter than 4: UTF-16LE, nothing lost.
    const QString omega = QString::fromUtf8("\xCE\xA9\xC3\xA9");
    // Tag 18 (0x12) counts UTF-16 code units, 2 here, each written as two little-endian bytes:
    // U+03A9 then U+00E9.
    const QByteArray wide = Bytes({0x12, 0x02, 0, 0, 0, 0xA9, 0x03, 0xE9, 0x00});
    EXPECT_EQ(Written([&](TWriter& w) { w.WriteWideString(omega); }), wide);
    // "日本a": 7 UTF-8 bytes are not shorter than 6: UTF-16.
    const QString cjk = QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC" "a");
    EXPECT_EQ(Written([&](TWriter& w) { w.WriteWideString(cjk); }).at(0), char(0x12));
    // "Ωabc": 5 UTF-8 bytes < 8: UTF-8 keeps the character the 8-bit text would lose.
    const QString mixed = QString::fromUtf8("\xCE\xA9" "abc");
    EXPECT_EQ(Written([&](TWriter& w) { w.WriteWideString(mixed); }),
              Bytes({0x14, 0x05, 0, 0, 0, 0xCE, 0xA9, 'a', 'b', 'c'}));

    // ReadString accepts the UTF-8 tag that WriteWideString chose for mixed, and ReadWideString
    // the UTF-16 one.
    TMemoryStream stream(wide + Written([&](TWriter& w) { w.WriteWideString(mixed); }));
    TReader reader(stream);
    EXPECT_EQ(reader.ReadWideString(), omega);
    EXPECT_EQ(reader.ReadString(), mixed);
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST(ValueStreamTexts, EveryTextTagReadsAsText)
{
    // The 8-bit tags 6 and 12 are read as Windows-1252, so byte E9 gives é and byte 80 gives €.
    // Tags 20 and 18 give their UTF-8 and UTF-16 contents.
    TMemoryStream stream(Bytes({0x06, 0x01, 0xE9, 0x0C, 0x01, 0, 0, 0, 0x80, 0x14, 0x02, 0, 0, 0, 0xC3, 0xA9,
                                0x12, 0x01, 0, 0, 0, 0x41, 0x00}));
    TReader reader(stream);
    EXPECT_EQ(reader.ReadString(), QStringLiteral("é"));
    EXPECT_EQ(reader.ReadString(), QString::fromUtf8("\xE2\x82\xAC"));
    EXPECT_EQ(reader.ReadString(), QStringLiteral("é"));
    EXPECT_EQ(reader.ReadString(), QStringLiteral("A"));
}

TEST(ValueStreamBooleans, TrueOnlyForTag9AndOtherTagsAreConsumedAlone)
{
    // False is tag 8 and true is tag 9, neither with a payload.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteBoolean(false); w.WriteBoolean(true); }), Bytes({0x08, 0x09}));
    // An integer tag where a Boolean is expected: the tag alone is consumed, its payload is not.
    TMemoryStream stream(Bytes({0x09, 0x08, 0x02, 0x01, 0x06}));
    TReader reader(stream);
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_FALSE(reader.ReadBoolean());
    // Position 3 shows that the integer tag 2 was taken as false and its payload byte 01 was left
    // in place.
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_FALSE(reader.ReadBoolean()); // the former payload byte $01 as a tag
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_EQ(stream.Remaining(), 0);
    // An empty stream has no tag at all, which is a read error, not false.
    EXPECT_EQ(ReadError({}, [](TReader& r) { r.ReadBoolean(); }), QStringLiteral("Stream read error"));
}

TEST(ValueStreamErrors, WrongTagIsInvalidPropertyValue)
{
    const QString invalid = QStringLiteral("Invalid property value");
    // Each reader takes only its own kind. A text tag, tag 9 or the identifier tag 7 is refused by
    // ReadInteger or ReadString. An integer is refused by ReadBinary, ReadListBegin and ReadIdent,
    // and a text by ReadFloat.
    EXPECT_EQ(ReadError(Bytes({0x06, 0x00}), [](TReader& r) { r.ReadInteger(); }), invalid);
    EXPECT_EQ(ReadError(Bytes({0x09}), [](TReader& r) { r.ReadInteger(); }), invalid);
    EXPECT_EQ(ReadError(Bytes({0x02, 0x00}), [](TReader& r) { r.ReadString(); }), invalid);
    EXPECT_EQ(ReadError(Bytes({0x07, 0x01, 'a'}), [](TReader& r) { r.ReadString(); }), invalid);
    EXPECT_EQ(ReadError(Bytes({0x02, 0x00}), [](TReader& r) { r.ReadBinary(); }), invalid);
    EXPECT_EQ(ReadError(Bytes({0x02, 0x00}), [](TReader& r) { r.ReadListBegin(); }), invalid);
    EXPECT_EQ(ReadError(Bytes({0x06, 0x00}), [](TReader& r) { r.ReadFloat(); }), invalid);
    EXPECT_EQ(ReadError(Bytes({0x02, 0x00}), [](TReader& r) { r.ReadIdent(); }), invalid);
}

TEST(ValueStreamErrors, TruncatedInputIsStreamReadError)
{
    const QString readError = QStringLiteral("Stream read error");
    // Each input breaks off inside a fixed payload: no tag, nothing after tag 2, one of tag 3's
    // two bytes, three of tag 4's four.
    const std::vector<QByteArray> integerInputs = {{}, Bytes({0x02}), Bytes({0x03, 0x01}), Bytes({0x04, 1, 2, 3})};
    for (const auto& bytes : integerInputs)
        EXPECT_EQ(ReadError(bytes, [](TReader& r) { r.ReadInteger(); }), readError) << bytes.toHex().constData();

    // Texts stop short in the length or in the characters. Tag 6 promises 3 and has 2, tag 12 has
    // two of its four length bytes, and tag 18 promises two units but has one and a half.
    const std::vector<QByteArray> textInputs = {
        Bytes({0x06}), Bytes({0x06, 0x03, 'a', 'b'}), Bytes({0x0C, 0x05, 0x00}), Bytes({0x0C, 0x05, 0, 0, 0, 'a'}),
        Bytes({0x14, 0x02, 0, 0, 0, 0xC3}), Bytes({0x12, 0x02, 0, 0, 0, 'a', 0, 'b'}),
    };
    for (const auto& bytes : textInputs)
        EXPECT_EQ(ReadError(bytes, [](TReader& r) { r.ReadString(); }), readError) << bytes.toHex().constData();

    // Tag 5 needs ten payload bytes and gets nine, tag 15 needs four and gets two, and tag 19
    // needs eight and gets four. NextValue needs one byte even to peek.
    EXPECT_EQ(ReadError(Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF}), [](TReader& r) { r.ReadFloat(); }), readError);
    EXPECT_EQ(ReadError(Bytes({0x0F, 0, 0}), [](TReader& r) { r.ReadSingle(); }), readError);
    EXPECT_EQ(ReadError(Bytes({0x13, 0, 0, 0, 0}), [](TReader& r) { r.ReadInt64(); }), readError);
    EXPECT_EQ(ReadError({}, [](TReader& r) { r.NextValue(); }), readError);
}

TEST(ValueStreamErrors, HugeLengthInShortStreamFailsBeforeAllocating)
{
    const QString readError = QStringLiteral("Stream read error");
    // Each length, up to 0xFFFFFFFF, is far more than what follows. The read must fail from the
    // length alone rather than after making a buffer that large. Tag 10 (0x0A), binary, has a
    // four-byte length that SkipValue checks as well.
    EXPECT_EQ(ReadError(Bytes({0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), [](TReader& r) { r.ReadString(); }), readError);
    EXPECT_EQ(ReadError(Bytes({0x12, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}), [](TReader& r) { r.ReadString(); }), readError);
    EXPECT_EQ(ReadError(Bytes({0x0A, 0xFF, 0xFF, 0xFF, 0xFF}), [](TReader& r) { r.ReadBinary(); }), readError);
    EXPECT_EQ(ReadError(Bytes({0x0A, 0xFF, 0xFF, 0xFF, 0xFF}), [](TReader& r) { r.SkipValue(); }), readError);
}

TEST(ValueStreamReading, ConsumesExactlyItsValues)
{
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteInteger(300);
    writer.WriteString(QStringLiteral("abc"));
    writer.WriteBoolean(true);
    writer.WriteWideString(QString::fromUtf8("\xCE\xA9\xC3\xA9"));
    writer.WriteBinary(Bytes({1, 2, 3}));
    // Two raw bytes after the values: if any read took one byte too many or too few, ReadU8 would
    // not see DE then AD.
    stream.WriteBytes(Bytes({0xDE, 0xAD}));

    stream.SetPosition(0);
    TReader reader(stream);
    EXPECT_EQ(reader.ReadInteger(), 300);
    EXPECT_EQ(reader.ReadString(), QStringLiteral("abc"));
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadWideString().size(), 2);
    EXPECT_EQ(reader.ReadBinary(), Bytes({1, 2, 3}));
    EXPECT_EQ(stream.ReadU8(), 0xDE);
    EXPECT_EQ(stream.ReadU8(), 0xAD);
}

TEST(ValueStreamReading, PeekDoesNotConsume)
{
    TMemoryStream stream(Bytes({0x01, 0x00}));
    TReader reader(stream);
    // NextValue answers the next tag without moving. Tag 1 opens a list and tag 0 closes it, so
    // EndOfList sees the 0 and ReadListEnd consumes it.
    EXPECT_EQ(reader.NextValue(), TValueType::vaList);
    EXPECT_EQ(stream.Position(), 0);
    reader.ReadListBegin();
    EXPECT_TRUE(reader.EndOfList());
    reader.ReadListEnd();
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST(ValueStreamIdents, TaggedIdentifiersBothWays)
{
    // An identifier is tag 7 with a one-byte length. True, False and nil have tags of their own,
    // 9, 8 and 13 (0x0D), and no payload.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteIdent(QStringLiteral("clRed")); }),
              Bytes({0x07, 0x05, 'c', 'l', 'R', 'e', 'd'}));
    EXPECT_EQ(Written([](TWriter& w) { w.WriteIdent(QStringLiteral("True")); w.WriteIdent(QStringLiteral("nil")); }),
              Bytes({0x09, 0x0D}));
    TMemoryStream stream(Bytes({0x07, 0x02, 'a', 'l', 0x08, 0x0D}));
    TReader reader(stream);
    EXPECT_EQ(reader.ReadIdent(), QStringLiteral("al"));
    EXPECT_EQ(reader.ReadIdent(), QStringLiteral("False"));
    EXPECT_EQ(reader.ReadIdent(), QStringLiteral("nil"));
}

// The ten payload bytes are the 80-bit extended format, low byte first. A 64-bit mantissa with an
// explicit leading one comes first, then a 15-bit exponent biased by 16383 with the sign in its
// top bit.
struct ExtendedCase {
    long double value;
    QByteArray bytes; // tag 5 and the 10 payload bytes
};

TEST(ValueStreamNumbers, ExtendedByHandComputedBytes)
{
    const std::vector<ExtendedCase> cases = {
        // 1.0: mantissa $8000000000000000, exponent $3FFF.
        {1.0L, Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        // -2.5 = -1.25 * 2^1: mantissa $A000000000000000, exponent $4000 with the sign.
        {-2.5L, Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0})},
        {0.0L, Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        // 2^1000: exponent 16383 + 1000 = $43E7.
        {std::ldexp(1.0L, 1000), Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xE7, 0x43})},
        // 0.01 in extended: the nearest 64-bit mantissa $A3D70A3D70A3D70A, exponent 16383 - 7.
        {0.01L, Bytes({0x05, 0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0xF8, 0x3F})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(double(c.value));
        EXPECT_EQ(Written([&](TWriter& w) { w.WriteFloat(c.value); }), c.bytes);
        TMemoryStream stream(c.bytes);
        TReader reader(stream);
        // The comparison is exact, so the round trip must keep every mantissa bit.
        EXPECT_EQ(reader.ReadFloat(), c.value);
        EXPECT_EQ(stream.Remaining(), 0);
    }
}

TEST(ValueStreamNumbers, ExtendedSpecialValues)
{
    // EncodeExtended and DecodeExtended handle the ten payload bytes without the tag, and -0 sets
    // only the sign bit in the last byte.
    const QByteArray negativeZero = EncodeExtended(-0.0L);
    EXPECT_EQ(negativeZero, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}));
    const QByteArray infinity = EncodeExtended(std::numeric_limits<long double>::infinity());
    // Infinity is exponent 7FFF with only the explicit leading mantissa bit set.
    EXPECT_EQ(infinity, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}));
    EXPECT_TRUE(std::isinf(DecodeExtended(reinterpret_cast<const uint8_t*>(infinity.constData()))));
    const QByteArray nan = EncodeExtended(std::numeric_limits<long double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(DecodeExtended(reinterpret_cast<const uint8_t*>(nan.constData()))));
    // The smallest denormal: mantissa 1, exponent field 0.
    const long double tiny = std::numeric_limits<long double>::denorm_min();
    const QByteArray tinyBytes = EncodeExtended(tiny);
    EXPECT_EQ(tinyBytes, Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DecodeExtended(reinterpret_cast<const uint8_t*>(tinyBytes.constData())), tiny);
}

TEST(ValueStreamNumbers, SingleAndConversions)
{
    // Tag 15 carries the four-byte IEEE single, little-endian: 1.5 is 3FC00000.
    EXPECT_EQ(Written([](TWriter& w) { w.WriteSingle(1.5f); }), Bytes({0x0F, 0x00, 0x00, 0xC0, 0x3F}));
    TMemoryStream stream(Bytes({0x0F, 0x00, 0x00, 0xC0, 0xBF, 0x02, 0x03, 0x13, 0, 0, 0, 0, 1, 0, 0, 0}));
    TReader reader(stream);
    EXPECT_EQ(reader.ReadSingle(), -1.5f);
    // ReadSingle and ReadFloat also take integers: tag 2 with 3 gives 3.0, and tag 19 with 2^32
    // gives 4294967296.
    EXPECT_EQ(reader.ReadSingle(), 3.0f);
    EXPECT_EQ(reader.ReadFloat(), 4294967296.0L);
}

TEST(ValueStreamSkipping, SkipsEveryKindWhole)
{
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteInteger(-5);
    writer.WriteInteger(1000);
    writer.WriteInteger(100000);
    writer.WriteInt64(INT64_MAX);
    writer.WriteString(QStringLiteral("short"));
    writer.WriteString(QString(300, QChar('z')));
    writer.WriteString(QStringLiteral("é"));
    writer.WriteWideString(QString::fromUtf8("\xCE\xA9\xC3\xA9"));
    writer.WriteIdent(QStringLiteral("alLeft"));
    writer.WriteBoolean(true);
    writer.WriteBinary(Bytes({1, 2}));
    writer.WriteSingle(2.0f);
    writer.WriteFloat(3.0L);
    // A list holding a nested list.
    writer.WriteListBegin();
    writer.WriteInteger(1);
    writer.WriteListBegin();
    writer.WriteString(QStringLiteral("x"));
    writer.WriteListEnd();
    writer.WriteListEnd();
    // A collection of two items; the second carries an order integer.
    writer.WriteCollectionBegin();
    writer.WriteListBegin();
    // The property name inside the item goes raw, a one-byte length and its characters with no
    // tag, and skipping must step over it before the value 10.
    stream.WriteBytes(Bytes({0x04, 'L', 'e', 'f', 't'}));
    writer.WriteInteger(10);
    writer.WriteListEnd();
    // The integer 3 comes before the second item, and the empty list is that item itself.
    writer.WriteInteger(3);
    writer.WriteListBegin();
    writer.WriteListEnd();
    writer.WriteListEnd();
    // A set: two element names, then the empty name.
    stream.WriteBytes(Bytes({0x0B, 0x02, 'f', 'a', 0x01, 'b', 0x00}));
    writer.WriteValue(TValueType::vaNil);
    // Tags 16 and 17 each carry eight payload bytes.
    stream.WriteBytes(Bytes({0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Nineteen values: three integers, the int64, three texts, the wide text, the identifier, the
    // Boolean, the binary, two floats, the list, the collection, the set, nil and the two
    // eight-byte values. The trailing 42 proves each skip ended on a value boundary.
    const int values = 19;
    writer.WriteInteger(42);

    stream.SetPosition(0);
    TReader reader(stream);
    for (int i = 0; i < values; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_THROW(reader.SkipValue());
    }
    EXPECT_EQ(reader.ReadInteger(), 42);
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST(ValueStreamSkipping, DamagedStructuresFailCleanly)
{
    // Damaged input ends in an exception, not a hang or a crash. An open list or a set running off
    // the stream is a read error, while a bad collection item, an unknown tag or 100000 opening
    // list tags is an invalid value.
    const QString readError = QStringLiteral("Stream read error");
    const QString invalid = QStringLiteral("Invalid property value");
    // An open list without its end.
    EXPECT_EQ(ReadError(Bytes({0x01, 0x02, 0x00}), [](TReader& r) { r.SkipValue(); }), readError);
    // A set whose names run past the end.
    EXPECT_EQ(ReadError(Bytes({0x0B, 0x05, 'a'}), [](TReader& r) { r.SkipValue(); }), readError);
    // A collection item that is not a list.
    EXPECT_EQ(ReadError(Bytes({0x0E, 0x06, 0x00, 0x00}), [](TReader& r) { r.SkipValue(); }), invalid);
    // A tag beyond the known ones.
    EXPECT_EQ(ReadError(Bytes({0x15}), [](TReader& r) { r.SkipValue(); }), invalid);
    // Lists nested without end do not exhaust the stack.
    EXPECT_EQ(ReadError(QByteArray(100000, char(0x01)), [](TReader& r) { r.SkipValue(); }), invalid);
}

} // namespace

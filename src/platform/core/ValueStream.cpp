/*
 * Writes and reads the tagged value stream: TWriter picks the smallest tag that holds each integer
 * or text, and TReader checks each tag and, through ReadCountedBytes and SkipBytes, the lengths it
 * reads against what remains before consuming them. Extended numbers pass through EncodeExtended
 * and DecodeExtended, which build and take apart the 10-byte x87 layout by hand. Readers that
 * accept several tags peek with NextValue and then hand over to a stricter reader, so each tag is
 * consumed exactly once. SkipValue walks over any value, recursing into lists and collections up
 * to a fixed depth.
 */
#include "platform/core/ValueStream.h"

#include "platform/core/Convert.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Win1252.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {
// x87 extended layout: bits 0-63 mantissa with an explicit integer bit (bit 63),
// bits 64-78 the exponent biased by 16383, bit 79 the sign.
constexpr int kExtendedBias = 16383;
// Serves both as the all-ones exponent of infinity and NaN and as the mask of the 15 exponent bits
// below the sign.
constexpr int kExtendedMaxExponent = 0x7FFF;
// A denormal (exponent field 0) is mantissa * 2^(1 - 16383 - 63).
constexpr int kDenormalShift = kExtendedBias - 1 + 63;
// Set in the mantissa of every normal number, since the x87 layout stores the integer bit instead
// of implying it.
constexpr uint64_t kIntegerBit = uint64_t(1) << 63;

// Damaged streams can nest lists without end; skipping them recursively must not exhaust the stack.
constexpr int kMaxSkipDepth = 256;

// Tag, then a 4-byte count, then the bytes; used for tags 10, 12 and 20.
void WriteCounted32(TMemoryStream& stream, TValueType tag, const QByteArray& bytes)
{
    // The count is 32 bits: a longer value would be cut and misread.
    if (bytes.size() > qsizetype(UINT32_MAX))
        throw EStreamError(SysTexts::StreamWrite);
    stream.WriteU8(static_cast<uint8_t>(tag));
    stream.WriteU32(uint32_t(bytes.size()));
    stream.WriteBytes(bytes);
}

// The toolkit's minimal string form: tag 6 up to 255 bytes, else tag 12.
void WriteMinString(TMemoryStream& stream, const QByteArray& bytes)
{
    // A 255-byte text takes 2 header bytes (tag 6, length 255); a 256-byte text takes 5 (tag 12
    // and a 4-byte count).
    if (bytes.size() <= 255) {
        stream.WriteU8(static_cast<uint8_t>(TValueType::vaString));
        stream.WriteU8(uint8_t(bytes.size()));
        stream.WriteBytes(bytes);
    } else {
        WriteCounted32(stream, TValueType::vaLString, bytes);
    }
}

// A 1-byte length and that many bytes (short texts, identifiers, property names, set elements).
QByteArray ReadShortBytes(TMemoryStream& stream)
{
    const uint8_t length = stream.ReadU8();
    return stream.ReadBytes(length);
}

// A 4-byte length counted in units of unitSize bytes, checked against what remains before reading.
QByteArray ReadCountedBytes(TMemoryStream& stream, int unitSize)
{
    // The count is widened to 64 bits before multiplying, so 0xFFFFFFFF units of 2 bytes cannot
    // wrap; a count larger than the rest of the stream raises before anything is read.
    const uint32_t count = stream.ReadU32();
    const int64_t bytes = int64_t(count) * unitSize;
    if (bytes > stream.Remaining())
        RaiseStreamReadError();
    return stream.ReadBytes(bytes);
}

void SkipBytes(TMemoryStream& stream, int64_t count)
{
    // Checked before seeking, so a damaged length raises instead of moving past the end.
    if (count > stream.Remaining())
        RaiseStreamReadError();
    stream.Seek(count, TSeekOrigin::soCurrent);
}

// Lets SkipCollection tell an item's optional order integer from the list that follows it.
bool IsIntegerTag(TValueType tag)
{
    return tag == TValueType::vaInt8 || tag == TValueType::vaInt16 || tag == TValueType::vaInt32;
}

// Reverses WriteSingle bit for bit.
float SingleFromBits(uint32_t bits) { return std::bit_cast<float>(bits); }
}

// ---------------------------------------------------------------------------------------------
// Extended numbers

QByteArray EncodeExtended(long double value)
{
    // Taken from signbit, so negative zero and a negative NaN keep their sign.
    uint16_t signExponent = std::signbit(value) ? 0x8000 : 0;
    uint64_t mantissa = 0;
    if (std::isnan(value)) {
        signExponent |= kExtendedMaxExponent;
        // Integer bit plus the top fraction bit.
        mantissa = kIntegerBit | (kIntegerBit >> 1); // the quiet NaN
    } else if (std::isinf(value)) {
        signExponent |= kExtendedMaxExponent;
        mantissa = kIntegerBit;
    } else if (value != 0) {
        int exponent = 0;
        // |value| = fraction * 2^exponent with fraction in [0.5, 1): the 64-bit mantissa is
        // fraction * 2^64 and the biased exponent exponent - 1 + 16383.
        const long double fraction = std::frexp(std::fabs(value), &exponent);
        // For 1.0, frexp gives 0.5 and exponent 1: biased is 16383 and the mantissa 0.5 * 2^64 =
        // 2^63, the integer bit alone.
        const int biased = exponent - 1 + kExtendedBias;
        // Too large for 15 bits: written as infinity.
        if (biased >= kExtendedMaxExponent) {
            signExponent |= kExtendedMaxExponent;
            mantissa = kIntegerBit;
        } else if (biased > 0) {
            signExponent |= uint16_t(biased);
            mantissa = uint64_t(std::ldexp(fraction, 64));
        } else {
            // At or below biased 0 the value is mantissa * 2^-16445: for exponent -16382 the
            // mantissa is fraction * 2^63, in [2^62, 2^63), with the integer bit clear. The
            // conversion cuts rather than rounds.
            mantissa = uint64_t(std::ldexp(fraction, exponent + kDenormalShift));
        }
    }
    QByteArray out;
    out.reserve(10);
    // Low mantissa word, high word, then sign and exponent: 10 bytes.
    LE::Append32(out, uint32_t(mantissa));
    LE::Append32(out, uint32_t(mantissa >> 32));
    LE::Append16(out, signExponent);
    return out;
}

long double DecodeExtended(const uint8_t bytes[10])
{
    const uint64_t mantissa = uint64_t(LE::U32(bytes)) | (uint64_t(LE::U32(bytes + 4)) << 32);
    const uint16_t signExponent = LE::U16(bytes + 8);
    const bool negative = (signExponent & 0x8000) != 0;
    const int exponent = signExponent & kExtendedMaxExponent;
    long double magnitude = 0;
    if (exponent == kExtendedMaxExponent) {
        // Shifting out the integer bit leaves only the fraction: a zero fraction reads as
        // infinity, any other as NaN.
        magnitude = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                         : std::numeric_limits<long double>::quiet_NaN();
    } else if (exponent == 0) {
        magnitude = std::ldexp(static_cast<long double>(mantissa), -kDenormalShift);
    } else {
        // Exponent 16383 with mantissa 2^63 gives 2^63 * 2^-63 = 1.0, the encoder's example in
        // reverse.
        magnitude = std::ldexp(static_cast<long double>(mantissa), exponent - kExtendedBias - 63);
    }
    return negative ? -magnitude : magnitude;
}

// ---------------------------------------------------------------------------------------------
// Writer

void TWriter::WriteInteger(int32_t value)
{
    // 200 goes as tag 3 with 2 bytes; -128 still fits tag 2.
    if (value >= -128 && value <= 127) {
        WriteValue(TValueType::vaInt8);
        FStream.WriteI8(int8_t(value));
    } else if (value >= -32768 && value <= 32767) {
        WriteValue(TValueType::vaInt16);
        FStream.WriteI16(int16_t(value));
    } else {
        WriteValue(TValueType::vaInt32);
        FStream.WriteI32(value);
    }
}

void TWriter::WriteInt64(int64_t value)
{
    // Values in the 32-bit range use the short tags, so ReadInteger can also read them back: 5
    // becomes tag 2 and one byte.
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
        WriteInteger(int32_t(value));
        return;
    }
    WriteValue(TValueType::vaInt64);
    FStream.WriteI64(value);
}

void TWriter::WriteString(const QString& value)
{
    // Plain 7-bit text is its own Windows-1252 form (tag 6 or 12). Anything else goes as UTF-8
    // (tag 20), which holds every character: also those that Windows-1252 lacks ("日本"),
    // which its 8-bit form would turn into "?".
    const QByteArray utf8 = value.toUtf8();
    // Both tests pass only when every character is below 0x80: a Windows-1252 character above it
    // takes one byte in ToAnsi and two or three in UTF-8, so the forms differ.
    if (IsAnsiRepresentable(value) && ToAnsi(value) == utf8)
        WriteMinString(FStream, utf8);
    else
        WriteCounted32(FStream, TValueType::vaUTF8String, utf8);
}

void TWriter::WriteWideString(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // The count is in UTF-16 units, two bytes each. For "日本" UTF-8 takes 6 bytes, at least 4, so
    // tag 18; for "abc" 3 bytes against 6, so the 8-bit forms. An empty text has 0 ≥ 0 and goes as
    // tag 18 with count 0.
    if (utf8.size() >= 2 * value.size()) {
        WriteValue(TValueType::vaWString);
        FStream.WriteU32(uint32_t(value.size()));
        for (QChar ch : value)
            FStream.WriteU16(ch.unicode());
        return;
    }
    // Shorter in UTF-8: plain 7-bit text goes as an 8-bit text, anything else as UTF-8.
    const QByteArray ansi = ToAnsi(value);
    // Equal only for 7-bit text: a character outside the code page becomes "?" in ansi and several
    // bytes in utf8.
    if (utf8 == ansi)
        WriteMinString(FStream, ansi);
    else
        WriteCounted32(FStream, TValueType::vaUTF8String, utf8);
}

void TWriter::WriteIdent(const QString& ident)
{
    // As the toolkit does, the three identifiers with a tag of their own are written as that tag.
    if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        WriteValue(TValueType::vaFalse);
    } else if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        WriteValue(TValueType::vaTrue);
    } else if (ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0) {
        WriteValue(TValueType::vaNil);
    } else {
        // Characters outside the code page become "?", and anything past 255 bytes is cut to fit
        // the 1-byte length.
        const QByteArray bytes = ToAnsi(ident).left(255);
        WriteValue(TValueType::vaIdent);
        FStream.WriteU8(uint8_t(bytes.size()));
        FStream.WriteBytes(bytes);
    }
}

void TWriter::WriteBinary(const QByteArray& data) { WriteCounted32(FStream, TValueType::vaBinary, data); }

void TWriter::WriteSingle(float value)
{
    WriteValue(TValueType::vaSingle);
    // bit_cast keeps the exact IEEE bits, NaN payloads included.
    FStream.WriteU32(std::bit_cast<uint32_t>(value));
}

void TWriter::WriteFloat(long double value)
{
    WriteValue(TValueType::vaExtended);
    FStream.WriteBytes(EncodeExtended(value));
}

// ---------------------------------------------------------------------------------------------
// Reader

TValueType TReader::NextValue() const
{
    // A null peek means no byte is left, which raises instead of reading past the end.
    const uint8_t* next = FStream.Peek(1);
    if (!next)
        RaiseStreamReadError();
    return static_cast<TValueType>(*next);
}

// Consumes the tag without checking it; callers compare it themselves.
TValueType TReader::ReadValue() { return static_cast<TValueType>(FStream.ReadU8()); }

void TReader::ReadListBegin()
{
    if (ReadValue() != TValueType::vaList)
        RaiseInvalidPropertyValue();
}

void TReader::ReadListEnd()
{
    if (ReadValue() != TValueType::vaNull)
        RaiseInvalidPropertyValue();
}

int32_t TReader::ReadInteger()
{
    switch (ReadValue()) {
    case TValueType::vaInt8: return FStream.ReadI8();
    case TValueType::vaInt16: return FStream.ReadI16();
    case TValueType::vaInt32: return FStream.ReadI32();
    default: RaiseInvalidPropertyValue();
    }
}

int64_t TReader::ReadInt64()
{
    // Only tag 19 is consumed here; any other tag is left for ReadInteger, which consumes it and
    // raises for non-integer tags.
    if (NextValue() == TValueType::vaInt64) {
        ReadValue();
        return FStream.ReadI64();
    }
    return ReadInteger();
}

QString TReader::ReadString()
{
    switch (ReadValue()) {
    // Tags 6 and 12 hold Windows-1252 bytes and go through FromAnsi; tag 20 is UTF-8.
    case TValueType::vaString: return FromAnsi(ReadShortBytes(FStream));
    case TValueType::vaLString: return FromAnsi(ReadCountedBytes(FStream, 1));
    case TValueType::vaUTF8String: return QString::fromUtf8(ReadCountedBytes(FStream, 1));
    case TValueType::vaWString: {
        // Units are decoded little-endian one at a time, so an unpaired surrogate stays as it was
        // written.
        const QByteArray bytes = ReadCountedBytes(FStream, 2);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
        QString out(bytes.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < out.size(); ++i)
            out[i] = QChar(LE::U16(p + 2 * i));
        return out;
    }
    default: RaiseInvalidPropertyValue();
    }
}

// Only the tag is consumed, so a caller that may meet a tag with a payload checks NextValue first,
// as ReadVariantInteger does.
bool TReader::ReadBoolean() { return ReadValue() == TValueType::vaTrue; }

QString TReader::ReadIdent()
{
    switch (ReadValue()) {
    case TValueType::vaIdent: return FromAnsi(ReadShortBytes(FStream));
    case TValueType::vaFalse: return QStringLiteral("False");
    case TValueType::vaTrue: return QStringLiteral("True");
    case TValueType::vaNil: return QStringLiteral("nil");
    // Accepted on reading although WriteIdent never writes it.
    case TValueType::vaNull: return QStringLiteral("Null");
    default: RaiseInvalidPropertyValue();
    }
}

QByteArray TReader::ReadBinary()
{
    if (ReadValue() != TValueType::vaBinary)
        RaiseInvalidPropertyValue();
    return ReadCountedBytes(FStream, 1);
}

QByteArray TReader::ReadBinaryView()
{
    if (ReadValue() != TValueType::vaBinary)
        RaiseInvalidPropertyValue();
    return FStream.ReadView(FStream.ReadU32());
}

float TReader::ReadSingle()
{
    // Tag 15 directly, tag 5 narrowed; anything else goes through ReadInt64, so tag 2 holding 7
    // reads as 7.0f and a text tag raises.
    switch (NextValue()) {
    case TValueType::vaSingle: ReadValue(); return SingleFromBits(FStream.ReadU32());
    case TValueType::vaExtended: return float(ReadFloat());
    default: return float(ReadInt64());
    }
}

long double TReader::ReadFloat()
{
    switch (NextValue()) {
    case TValueType::vaExtended: {
        ReadValue();
        uint8_t bytes[10];
        FStream.ReadBuffer(bytes, 10);
        return DecodeExtended(bytes);
    }
    case TValueType::vaSingle: ReadValue(); return SingleFromBits(FStream.ReadU32());
    // Integer tags are widened; other tags raise inside ReadInteger.
    default: return static_cast<long double>(ReadInt64());
    }
}

namespace {
// Declared ahead because the list and collection skippers recurse into it.
void SkipValueAt(TReader& reader, int depth);

void SkipUntilEndOfList(TReader& reader, int depth)
{
    // vaNull is only peeked by EndOfList; ReadListEnd consumes it.
    while (!reader.EndOfList())
        SkipValueAt(reader, depth);
    reader.ReadListEnd();
}

// Collection items: an optional order integer, then a list of name/value property pairs.
void SkipCollection(TReader& reader, int depth)
{
    TMemoryStream& stream = reader.Stream();
    // Each item is an optional integer, vaList, name/value pairs and vaNull; a vaNull in place of
    // an item ends the collection.
    while (!reader.EndOfList()) {
        if (IsIntegerTag(reader.NextValue()))
            SkipValueAt(reader, depth);
        reader.ReadListBegin();
        while (!reader.EndOfList()) {
            // A name is a raw 1-byte length and bytes, not a tagged value, so it is skipped
            // without a tag.
            SkipBytes(stream, stream.ReadU8()); // the property name
            SkipValueAt(reader, depth);
        }
        reader.ReadListEnd();
    }
    reader.ReadListEnd();
}

void SkipValueAt(TReader& reader, int depth)
{
    // Depth grows only on entering a list or collection, so 256 nested levels are allowed and the
    // next raises.
    if (depth > kMaxSkipDepth)
        RaiseInvalidPropertyValue();
    TMemoryStream& stream = reader.Stream();
    switch (reader.ReadValue()) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil: return;
    case TValueType::vaList: SkipUntilEndOfList(reader, depth + 1); return;
    case TValueType::vaInt8: SkipBytes(stream, 1); return;
    case TValueType::vaInt16: SkipBytes(stream, 2); return;
    case TValueType::vaInt32:
    case TValueType::vaSingle: SkipBytes(stream, 4); return;
    case TValueType::vaExtended: SkipBytes(stream, 10); return;
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    // Currency and date carry 8-byte payloads, like a 64-bit integer.
    case TValueType::vaInt64: SkipBytes(stream, 8); return;
    case TValueType::vaString:
    case TValueType::vaIdent: SkipBytes(stream, stream.ReadU8()); return;
    case TValueType::vaBinary:
    case TValueType::vaLString:
    case TValueType::vaUTF8String: SkipBytes(stream, stream.ReadU32()); return;
    // Widened before doubling, so the count cannot wrap.
    case TValueType::vaWString: SkipBytes(stream, int64_t(stream.ReadU32()) * 2); return;
    case TValueType::vaSet:
        // Element names until the empty name.
        for (uint8_t length = stream.ReadU8(); length != 0; length = stream.ReadU8())
            SkipBytes(stream, length);
        return;
    case TValueType::vaCollection: SkipCollection(reader, depth + 1); return;
    }
    // A tag no writer produces: the stream is not a value stream here.
    RaiseInvalidPropertyValue();
}
}

int32_t TReader::ReadVariantInteger()
{
    // Only peeked, so the reader chosen below consumes and checks the tag itself.
    switch (NextValue()) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32: return ReadInteger();
    case TValueType::vaFalse:
    case TValueType::vaTrue: return ReadBoolean() ? 1 : 0;
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String: {
        // Tag 6 holding "42" reads 42; a text that TryStrToInt rejects raises.
        const std::optional<int32_t> value = TryStrToInt(ReadString());
        if (!value)
            RaiseInvalidPropertyValue();
        return *value;
    }
    default: RaiseInvalidPropertyValue();
    }
}

// Starts at depth 0, so a top-level list's contents are skipped at depth 1.
void TReader::SkipValue() { SkipValueAt(*this, 0); }

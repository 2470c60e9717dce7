#pragma once
// The value stream: single values, each a one-byte tag and its payload, little-endian.
// Object lists, the trailers of page and popup files, the project file's component stream
// and the multi-layer image file are written in it.

#include "platform/core/Streams.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

enum class TValueType : uint8_t {
    vaNull = 0,        // end of a list
    vaList = 1,        // start of a list
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,    // 10-byte x87 extended number
    vaString = 6,      // 1-byte length, ANSI bytes
    vaIdent = 7,       // 1-byte length, bytes
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,     // 4-byte length, bytes
    vaSet = 11,
    vaLString = 12,    // 4-byte length, ANSI bytes
    vaNil = 13,
    vaCollection = 14, // items: vaList, properties, vaNull; closed by vaNull
    vaSingle = 15,     // 4-byte IEEE single
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,    // 4-byte count of UTF-16LE characters
    vaInt64 = 19,      // 8-byte integer
    vaUTF8String = 20, // 4-byte byte count, UTF-8 bytes
};

/** Writes values to a stream (the toolkit's TWriter value part). */
class TWriter {
public:
    explicit TWriter(TMemoryStream& stream) : FStream(stream) {}
    TMemoryStream& Stream() { return FStream; }

    void WriteValue(TValueType type) { FStream.WriteU8(static_cast<uint8_t>(type)); }
    void WriteListBegin() { WriteValue(TValueType::vaList); }
    void WriteListEnd() { WriteValue(TValueType::vaNull); }
    /** Tag 2, 3 or 4: the smallest form that holds the value. */
    void WriteInteger(int32_t value);
    /** A 64-bit value: tags 2, 3, 4 inside the 32-bit range, tag 19 outside it. */
    void WriteInt64(int64_t value);
    /** A text: tag 6 (plain 7-bit, at most 255 bytes), tag 12 (longer), else tag 20 with its
     *  UTF-8 form, which keeps the characters Windows-1252 lacks. */
    void WriteString(const QString& value);
    /** A wide text: tag 18 unless its UTF-8 form is shorter than twice its length. */
    void WriteWideString(const QString& value);
    void WriteBoolean(bool value) { WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse); }
    /** Tag 7 with up to 255 bytes of ANSI identifier text; "False", "True" and "nil" (any case)
     *  are written as tags 8, 9 and 13, as the toolkit does. */
    void WriteIdent(const QString& ident);
    /** Tag 10: 4-byte length and the bytes. */
    void WriteBinary(const QByteArray& data);
    /** Tag 15: IEEE single. */
    void WriteSingle(float value);
    /** Tag 5: 10-byte x87 extended. */
    void WriteFloat(long double value);
    void WriteCollectionBegin() { WriteValue(TValueType::vaCollection); }

private:
    TMemoryStream& FStream;
};

/** Reads values from a stream (the toolkit's TReader value part). Every length is checked
 *  against what remains ("Stream read error"); a tag of the wrong kind raises
 *  "Invalid property value". A reader consumes exactly the bytes of the values it reads. */
class TReader {
public:
    explicit TReader(TMemoryStream& stream) : FStream(stream) {}
    TMemoryStream& Stream() { return FStream; }

    /** The next tag without consuming it; "Stream read error" at the end. */
    TValueType NextValue() const;
    TValueType ReadValue();
    /** True when the next tag is vaNull (the end of a list); does not consume it. */
    bool EndOfList() const { return NextValue() == TValueType::vaNull; }
    void ReadListBegin();
    void ReadListEnd();
    /** Tags 2, 3, 4, sign-extended. */
    int32_t ReadInteger();
    /** Tags 2, 3, 4, 19. */
    int64_t ReadInt64();
    /** Tags 6, 12, 18, 20, converted as needed. */
    QString ReadString();
    QString ReadWideString() { return ReadString(); }
    /** True for tag 9; any other tag is consumed (without payload) and reads False. */
    bool ReadBoolean();
    /** Tag 7 (and, as the toolkit does, vaFalse/vaTrue/vaNil as "False"/"True"/"nil"). */
    QString ReadIdent();
    /** Tag 10. */
    QByteArray ReadBinary();
    /** Tag 10, as a view into the stream (see TMemoryStream::ReadView). */
    QByteArray ReadBinaryView();
    /** Tag 15 (tag 5 and the integer tags are converted). */
    float ReadSingle();
    /** Tag 5 (tag 15 and the integer tags are converted). */
    long double ReadFloat();
    /** An integer stored as a variant: the integer tags, a Boolean as 0 or 1, or a text that
     *  converts to an integer; anything else raises "Invalid property value". */
    int32_t ReadVariantInteger();
    /** Skips one value of any tag with its payload (lists and collections whole). */
    void SkipValue();

private:
    TMemoryStream& FStream;
};

// Helpers shared with other readers.
/** Encodes an x87 80-bit extended number (little-endian, 10 bytes). */
QByteArray EncodeExtended(long double value);
/** Decodes 10 little-endian bytes of an x87 extended number. */
long double DecodeExtended(const uint8_t bytes[10]);

#pragma once
// Golden bytes written by hand: Bytes({0x02, 0x7F, ...}), Hex("02 7F ..."), runs of zeros, the
// value stream's short text, and their joins.

#include <QByteArray>
#include <initializer_list>

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

/** Bytes from a text of hexadecimal pairs; blanks are ignored ("02 00 06 04"). */
inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', QByteArray()));
}

/** count zero bytes. */
inline QByteArray Zeros(int count) { return QByteArray(count, '\0'); }

/** The value stream's short text: tag 6, the length in one byte, the characters. */
inline QByteArray ShortText(const char* text)
{
    const QByteArray bytes(text);
    return QByteArray(1, char(6)) + QByteArray(1, char(bytes.size())) + bytes;
}

/** The parts one after the other. */
inline QByteArray Cat(std::initializer_list<QByteArray> parts)
{
    QByteArray out;
    for (const QByteArray& part : parts)
        out += part;
    return out;
}

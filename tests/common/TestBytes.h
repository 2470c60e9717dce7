#pragma once
// Golden bytes written by hand: Bytes({0x02, 0x7F, ...}).

#include <QByteArray>
#include <initializer_list>

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

#pragma once
// Windows-1252, the 8-bit code page of every file the system reads and writes.

#include <QByteArray>
#include <QString>

/** QString to Windows-1252; a character the code page lacks becomes '?'. */
QByteArray ToAnsi(const QString& text);
/** Windows-1252 to QString; the five unassigned bytes map to U+0081 etc. as the code page does. */
QString FromAnsi(const QByteArray& bytes);
/** True when every character can be held in Windows-1252. */
bool IsAnsiRepresentable(const QString& text);

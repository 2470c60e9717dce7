#pragma once
// Whole-file reads for the tool. The size is checked before reading, and only the file's own
// size is allocated (a read sized by the limit would claim the whole limit for every file).

#include <QByteArray>
#include <QString>

/** The file's bytes; raises "Cannot open file ..." when it cannot be read or holds more than maxBytes. */
QByteArray ReadBrixelFile(const QString& fileName, qint64 maxBytes);

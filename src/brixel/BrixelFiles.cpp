/*
 * Reads a whole file into memory under a byte limit. The size is checked after opening and again
 * after reading, since the file may grow in between, and each failure raises through
 * RaiseCannotOpenFile.
 */
#include "brixel/BrixelFiles.h"

#include "platform/core/Exceptions.h"

#include <QFile>

QByteArray ReadBrixelFile(const QString& fileName, qint64 maxBytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        RaiseCannotOpenFile(fileName, file.errorString());
    if (file.size() > maxBytes)
        RaiseCannotOpenFile(fileName, QStringLiteral("The file is too large."));
    QByteArray data = file.readAll();
    if (data.size() > maxBytes || file.error() != QFileDevice::NoError)
        RaiseCannotOpenFile(fileName, file.error() != QFileDevice::NoError ? file.errorString()
                                                                            : QStringLiteral("The file is too large."));
    return data;
}

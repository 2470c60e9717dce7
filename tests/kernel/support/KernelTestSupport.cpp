/*
 * Implements the kernel tests' file helpers. NonBlankLines reads a file as Latin-1 lines, dropping
 * CRs and blank lines. WriteTextFile writes Latin-1 lines, each ending in CR LF.
 * TTempProgramFolder frees the IDE globals both when it is built and when it is destroyed.
 */
#include "kernel/support/KernelTestSupport.h"

#include "kernel/IDEFormRegistry.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>

TTempProgramFolder::TTempProgramFolder() { FreeIDEGlobals(); }

TTempProgramFolder::~TTempProgramFolder() { FreeIDEGlobals(); }

QStringList NonBlankLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot open %1>").arg(fileName)};
    QStringList result;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Splitting on LF alone leaves the CR of CR LF ends; removing it turns "a\r" into "a".
        const QString text = QString::fromLatin1(line).remove(QLatin1Char('\r'));
        if (!text.trimmed().isEmpty())
            result << text;
    }
    return result;
}

void WriteTextFile(const QString& fileName, const QStringList& lines)
{
    QFile file(fileName);
    // For example, {"a","b"} writes "a\r\nb\r\n", and an empty list writes just "\r\n". If the
    // file cannot be opened, nothing is written.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

#include "platform/core/Paths.h"

#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {
bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

qsizetype LastSeparator(const QString& name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i)
        if (IsSeparator(name[i]))
            return i;
    return -1;
}

QString& OverriddenProgramFolder()
{
    static QString folder;
    return folder;
}
}

QString ExtractFileExt(const QString& fileName)
{
    const qsizetype sep = LastSeparator(fileName);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < sep)
        return QString();
    return fileName.mid(dot);
}

QString ChangeFileExt(const QString& fileName, const QString& extension)
{
    const QString ext = ExtractFileExt(fileName);
    return fileName.left(fileName.size() - ext.size()) + extension;
}

QString ExtractFileName(const QString& fileName) { return fileName.mid(LastSeparator(fileName) + 1); }

QString ExtractFilePath(const QString& fileName) { return fileName.left(LastSeparator(fileName) + 1); }

QString ExtractFileDir(const QString& fileName)
{
    const qsizetype sep = LastSeparator(fileName);
    if (sep < 0)
        return QString();
    // The root keeps its separator, as the toolkit does.
    return sep == 0 ? fileName.left(1) : fileName.left(sep);
}

QString ExtractFileBaseName(const QString& fileName)
{
    const QString name = ExtractFileName(fileName);
    return name.left(name.size() - ExtractFileExt(name).size());
}

QString IncludeTrailingPathDelimiter(const QString& path)
{
    if (!path.isEmpty() && IsSeparator(path.back()))
        return path;
    return path + QLatin1Char('/');
}

QString ExcludeTrailingPathDelimiter(const QString& path)
{
    QString p = path;
    if (p.size() > 1 && IsSeparator(p.back()))
        p.chop(1);
    return p;
}

QString NormalizeSeparators(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return IncludeTrailingPathDelimiter(folder) + name;
}

bool IsSafePathComponent(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    bool onlyDotsAndBlanks = true;
    for (QChar c : name) {
        if (IsSeparator(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
        if (c != QLatin1Char('.') && c != QLatin1Char(' '))
            onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

QString ProgramFolder()
{
    if (!OverriddenProgramFolder().isEmpty())
        return OverriddenProgramFolder();
    if (QCoreApplication::instance())
        return IncludeTrailingPathDelimiter(QCoreApplication::applicationDirPath());
    return IncludeTrailingPathDelimiter(QDir::currentPath());
}

void SetProgramFolder(const QString& folder)
{
    OverriddenProgramFolder() = folder.isEmpty() ? QString() : IncludeTrailingPathDelimiter(folder);
}

void WriteFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        RaiseCannotCreateFile(fileName, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        RaiseCannotCreateFile(fileName, reason);
    }
    if (!file.commit())
        RaiseCannotCreateFile(fileName, file.errorString());
}

QByteArray ReadWholeFile(const QString& fileName, qint64 maxBytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        RaiseCannotOpenFile(fileName, file.errorString());
    if (file.size() > maxBytes)
        RaiseCannotOpenFile(fileName, QStringLiteral("The file is too large."));
    // Read in pieces: a single read sized by the limit would allocate the whole limit. Room
    // for the size the file says it has is made once, so a large file is not copied as it grows.
    QByteArray data;
    data.reserve(qsizetype(std::min(file.size(), maxBytes) + 1));
    for (;;) {
        const QByteArray piece = file.read(std::min<qint64>(qint64(1) << 20, maxBytes + 1 - data.size()));
        if (piece.isEmpty())
            break;
        data += piece;
        if (data.size() > maxBytes)
            RaiseCannotOpenFile(fileName, QStringLiteral("The file is too large."));
    }
    if (file.error() != QFileDevice::NoError)
        RaiseCannotOpenFile(fileName, file.errorString());
    return data;
}

QString FindFileIgnoringCase(const QString& fileName)
{
    if (QFileInfo::exists(fileName))
        return fileName;
    const QFileInfo info(fileName);
    QDir dir = info.dir();
    if (!dir.exists())
        return QString();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

#include "platform/core/Paths.h"

#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

qsizetype LastSeparator(const QString& name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i)
        if (IsSeparator(name[i]))
            return i;
    return -1;
}

enum class TFolderKind { Program, UserConfig, UserWorking };

QString& OverriddenFolder(TFolderKind kind)
{
    static QString folders[3];
    return folders[int(kind)];
}

void OverrideFolder(TFolderKind kind, const QString& folder)
{
    OverriddenFolder(kind) = folder.isEmpty() ? QString() : IncludeTrailingPathDelimiter(folder);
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
    if (!OverriddenFolder(TFolderKind::Program).isEmpty())
        return OverriddenFolder(TFolderKind::Program);
    if (QCoreApplication::instance())
        return IncludeTrailingPathDelimiter(QCoreApplication::applicationDirPath());
    return IncludeTrailingPathDelimiter(QDir::currentPath());
}

void SetProgramFolder(const QString& folder) { OverrideFolder(TFolderKind::Program, folder); }

QString ProgramDataFolder()
{
    // VELMORAN_DATA_FROM_PROGRAM: the install's path from its bin folder to its data folder.
    const QString program = ProgramFolder();
    const QString installed = QDir::cleanPath(program + QStringLiteral(VELMORAN_DATA_FROM_PROGRAM));
    if (QFileInfo(installed).isDir())
        return IncludeTrailingPathDelimiter(installed);
    return program;
}

QString UserConfigFolder()
{
    if (!OverriddenFolder(TFolderKind::UserConfig).isEmpty())
        return OverriddenFolder(TFolderKind::UserConfig);
    return IncludeTrailingPathDelimiter(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

void SetUserConfigFolder(const QString& folder) { OverrideFolder(TFolderKind::UserConfig, folder); }

QString UserWorkingFolder()
{
    if (!OverriddenFolder(TFolderKind::UserWorking).isEmpty())
        return OverriddenFolder(TFolderKind::UserWorking);
    return IncludeTrailingPathDelimiter(JoinPath(QDir::homePath(), QCoreApplication::applicationName()));
}

void SetUserWorkingFolder(const QString& folder) { OverrideFolder(TFolderKind::UserWorking, folder); }

namespace {

/** The system's text for an error number ("No space left on device"). */
QString SystemErrorText(int error) { return qt_error_string(error); }

/** A temporary file beside the target, made only by this call (never one that exists). */
int CreateTemporaryBeside(const QByteArray& target, QByteArray& temporary)
{
    for (int attempt = 0;; ++attempt) {
        temporary = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) + '~';
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 8)
            return fd;
    }
}

bool WriteAll(int fd, const char* p, int64_t left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

TAtomicFile::TAtomicFile(const QString& fileName)
    : FFileName(fileName)
    , FTarget(QFile::encodeName(fileName))
{
    // Each step by itself, so that a failure is reported with the reason of the very call that
    // failed (a full disk, a read-only or missing folder), not a later or general one.
    FFd = CreateTemporaryBeside(FTarget, FTemporary);
    if (FFd < 0)
        RaiseCannotCreateFile(fileName, SystemErrorText(errno));
    // A file that is replaced keeps its permissions.
    struct stat existing {};
    if (::stat(FTarget.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(FFd, existing.st_mode & 07777);
}

TAtomicFile::~TAtomicFile()
{
    if (FFd >= 0) {
        ::close(FFd);
        ::unlink(FTemporary.constData());
    }
}

void TAtomicFile::Fail(int error)
{
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
    ::unlink(FTemporary.constData());
    RaiseCannotCreateFile(FFileName, SystemErrorText(error));
}

void TAtomicFile::Write(const char* data, int64_t size)
{
    if (FFd < 0)
        Fail(EBADF);
    if (!WriteAll(FFd, data, size))
        Fail(errno);
}

void TAtomicFile::Commit(TFileSync sync)
{
    if (FFd < 0)
        Fail(EBADF);
    // A file system that cannot sync says so; that is no failure of the write.
    if (sync == TFileSync::Synced && ::fdatasync(FFd) != 0 && errno != EINVAL && errno != ENOTSUP)
        Fail(errno);
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0)
        Fail(errno);
    if (::rename(FTemporary.constData(), FTarget.constData()) != 0)
        Fail(errno);
}

void WriteFileAtomically(const QString& fileName, const QByteArray& bytes, TFileSync sync)
{
    TAtomicFile file(fileName);
    file.Write(bytes.constData(), bytes.size());
    file.Commit(sync);
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        RaiseCannotCreateFile(folder, SystemErrorText(errno));
    // One wait for the whole file system, not one per file: the files, their names and the
    // folders reach the disk together.
    const bool synced = ::syncfs(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int error = errno;
    ::close(fd);
    if (!synced)
        RaiseCannotCreateFile(folder, SystemErrorText(error));
}

QByteArray ReadWholeFile(const QString& fileName, qint64 maxBytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        RaiseCannotOpenFile(fileName, file.errorString());
    const qint64 announced = file.size();
    if (announced > maxBytes)
        RaiseCannotOpenFile(fileName, QStringLiteral("The file is too large."));
    // One buffer of the size the file has: most files are small, and a buffer sized by the
    // limit would be allocated (and touched) for each of them.
    QByteArray data(qsizetype(announced), Qt::Uninitialized);
    qint64 got = 0;
    while (got < announced) {
        const qint64 n = file.read(data.data() + got, announced - got);
        if (n <= 0)
            break;
        got += n;
    }
    data.truncate(qsizetype(got));
    // A file that is longer than it said (one that grows, or a system file that says 0) is
    // read on in small pieces, up to the limit.
    constexpr qint64 kPiece = 64 * 1024;
    char piece[kPiece];
    for (;;) {
        const qint64 n = file.read(piece, std::min(kPiece, maxBytes + 1 - qint64(data.size())));
        if (n <= 0)
            break;
        data.append(piece, qsizetype(n));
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

#pragma once
// Path helpers with the toolkit's meaning. Both "\" and "/" separate folders in names read
// from documents; paths the system builds are joined with "/".

#include <QByteArray>
#include <QString>

/** ".x" of "a.x", "." of "pic.", "" of "a" and of "dir.d/a". */
QString ExtractFileExt(const QString& fileName);
/** Replaces (or adds) the extension; extension includes its dot or is empty. */
QString ChangeFileExt(const QString& fileName, const QString& extension);
/** The name after the last separator. */
QString ExtractFileName(const QString& fileName);
/** The folder with its trailing separator ("a/b/" of "a/b/c.x"). */
QString ExtractFilePath(const QString& fileName);
/** The folder without its trailing separator. */
QString ExtractFileDir(const QString& fileName);
/** The name without folder and extension. */
QString ExtractFileBaseName(const QString& fileName);
QString IncludeTrailingPathDelimiter(const QString& path);
QString ExcludeTrailingPathDelimiter(const QString& path);
/** Turns "\" into "/". */
QString NormalizeSeparators(const QString& path);
/** Joins a folder and a name with one "/". */
QString JoinPath(const QString& folder, const QString& name);

/** True when name is one safe path component: not empty, not "." or "..", no "/", "\",
 *  NUL or other control character, not only blanks and dots. */
bool IsSafePathComponent(const QString& name);

// The program's three folders, each with a trailing separator; a test sets any of them to a
// folder of its own (an empty name brings the usual one back). Nothing is written into the
// program folder: the user's files live in the user's two folders.

/** The program folder (the executable's); nothing is written there. */
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
/** The folder of the program's own read-only files (its help file): for a copy installed
 *  under a prefix (PREFIX/bin/velmoran) PREFIX/share/velmoran/, found from the program
 *  folder, so that any prefix works; the program folder itself when there is no such folder
 *  (a build folder). */
QString ProgramDataFolder();
/** The user's configuration folder for the program: Qt's application configuration location
 *  (~/.config/Velmoran/ on a usual desktop; XDG_CONFIG_HOME is followed). */
QString UserConfigFolder();
void SetUserConfigFolder(const QString& folder);
/** The user's working folder: the application's name in the home folder (~/Velmoran/). */
QString UserWorkingFolder();
void SetUserWorkingFolder(const QString& folder);

/** Whether a write waits until its data is on the disk. Files that are deleted again before
 *  long (the scratch files of a build) need not wait. Many files written together (a build
 *  folder) wait once, together, after the last: each is written NotSynced, then SyncFolder. */
enum class TFileSync { Synced, NotSynced };
/** Writes bytes to a temporary file in the target's folder and renames it over the target;
 *  raises "Cannot create file "<name>". <reason>" with the reason of the call that failed and
 *  leaves the old file whole on failure. */
void WriteFileAtomically(const QString& fileName, const QByteArray& bytes, TFileSync sync = TFileSync::Synced);
/** Waits once until everything written into folder (its files written NotSynced among them) is
 *  on the disk, with one sync of the folder's file system; raises "Cannot create file "<folder>".
 *  <reason>" when that fails (the disk could not take what was written). */
void SyncFolder(const QString& folder);
/** A file written in pieces (a stream compressed as it is written) to a temporary file in the
 *  target's folder, which Commit renames over the target: until then, and whenever a step
 *  fails, the old file stays whole and the temporary file goes. Every failure raises
 *  "Cannot create file "<name>". <reason>" with the reason of the call that failed. */
class TAtomicFile {
public:
    explicit TAtomicFile(const QString& fileName);
    /** Removes the temporary file of a file that was not committed. */
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    void Write(const char* data, int64_t size);
    void Commit(TFileSync sync = TFileSync::Synced);

private:
    [[noreturn]] void Fail(int error);

    QString FFileName;
    QByteArray FTarget;
    QByteArray FTemporary;
    int FFd = -1;
};
/** Reads a whole file, at most maxBytes; raises "Cannot open file ..." when it cannot. */
QByteArray ReadWholeFile(const QString& fileName, qint64 maxBytes = qint64(1) << 30);
/** An existing file name whose letters may differ in case from the given one; empty when none. */
QString FindFileIgnoringCase(const QString& fileName);

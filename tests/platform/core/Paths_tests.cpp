/*
 * Tests the path helpers, which accept both '/' and '\\' as separators, and the check that a name
 * is one harmless path component. It then covers the program, configuration and working folders,
 * each of which can be overridden and cleared, and the choice between a prefix's share folder and
 * the program folder for data. The rest covers whole-file writes that replace the target in one
 * step and keep its permissions, failed writes that report the system reason of the failing call,
 * syncing a folder once, and whole-file reads with a size limit.
 */
#include "platform/core/Paths.h"

#include "common/TestFiles.h"
#include "common/TestFolders.h"
#include "platform/core/Exceptions.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(Paths, ExtensionsWithTheToolkitMeaning)
{
    struct Case {
        const char* Name;
        const char* Ext;
    };
    // The extension starts at the last dot after the last separator of either kind. So a trailing
    // dot gives ".", a dot in a folder name gives none, and ".hidden" is its own extension.
    const Case cases[] = {
        {"a.x", ".x"}, {"pic.", "."}, {"a", ""}, {"dir.d/a", ""}, {"dir.d\\a", ""},
        {"a.tar.gz", ".gz"}, {".hidden", ".hidden"}, {"c:\\skins\\Page.Spf", ".Spf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractFileExt(QLatin1String(c.Name)), QLatin1String(c.Ext)) << c.Name;

    // With no extension the new one is appended, and the folder's dot in "a.d" is ignored. An
    // empty extension strips the bare "." from "pic.".
    EXPECT_EQ(ChangeFileExt(QStringLiteral("a/b.bmp"), QStringLiteral(".png")), QStringLiteral("a/b.png"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("a.d/b"), QStringLiteral(".png")), QStringLiteral("a.d/b.png"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("pic."), QString()), QStringLiteral("pic"));
}

TEST(Paths, NamesAndFoldersWithBothSeparators)
{
    // Either separator ends the folder part. ExtractFilePath keeps that separator, while
    // ExtractFileDir drops it except for the root "/". ExtractFileBaseName removes only the last
    // extension, and a trailing separator leaves an empty name.
    EXPECT_EQ(ExtractFileName(QStringLiteral("a/b\\c.x")), QStringLiteral("c.x"));
    EXPECT_EQ(ExtractFilePath(QStringLiteral("a\\b/c.x")), QStringLiteral("a\\b/"));
    EXPECT_EQ(ExtractFileDir(QStringLiteral("a\\b/c.x")), QStringLiteral("a\\b"));
    EXPECT_EQ(ExtractFileDir(QStringLiteral("/c.x")), QStringLiteral("/"));
    EXPECT_EQ(ExtractFileDir(QStringLiteral("c.x")), QString());
    EXPECT_EQ(ExtractFileBaseName(QStringLiteral("x\\Skin.Page.Spf")), QStringLiteral("Skin.Page"));
    EXPECT_EQ(ExtractFileName(QStringLiteral("folder/")), QString());
}

TEST(Paths, TrailingSeparators)
{
    // An existing separator of either kind is kept as is, and Exclude strips one of either kind
    // but leaves the root "/" intact. JoinPath inserts '/' only when it is missing, and an empty
    // first part yields the second part alone.
    EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("a")), QStringLiteral("a/"));
    EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("a/")), QStringLiteral("a/"));
    EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("a\\")), QStringLiteral("a\\"));
    EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("a/")), QStringLiteral("a"));
    EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("a\\")), QStringLiteral("a"));
    EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(NormalizeSeparators(QStringLiteral("a\\b\\c")), QStringLiteral("a/b/c"));
    EXPECT_EQ(JoinPath(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a/b"));
    EXPECT_EQ(JoinPath(QStringLiteral("a/"), QStringLiteral("b")), QStringLiteral("a/b"));
    EXPECT_EQ(JoinPath(QString(), QStringLiteral("b")), QStringLiteral("b"));
}

TEST(Paths, SafePathComponent)
{
    struct Case {
        QString Name;
        bool Safe;
    };
    // Names that are accepted include inner dots, spaces, a leading ".." before other letters, and
    // non-ASCII letters. Refused are the empty name, "." and "..", the blank " . " and "   ", any
    // separator, a name that leaves its folder, and control characters including LF, NUL and DEL.
    const Case cases[] = {
        {QStringLiteral("Skin1"), true},
        {QStringLiteral("My Skin.Spf"), true},
        {QStringLiteral("..a"), true},
        {QString::fromUtf8("Käse"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral(" . "), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("/etc"), false},
        {QStringLiteral("a\nb"), false},
        {QString(QChar(0)) + QStringLiteral("a"), false},
        {QStringLiteral("a\x7F"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafePathComponent(c.Name), c.Safe) << c.Name.toStdString();
}

TEST(Paths, EachOfTheThreeFoldersCanBeSetByATestAndComesBackWhenCleared)
{
    // Pairing each getter with its setter lets one loop check all three folders in the same way.
    struct Folder {
        const char* Name;
        QString (*Get)();
        void (*Set)(const QString&);
    };
    const Folder folders[] = {
        {"program", ProgramFolder, SetProgramFolder},
        {"configuration", UserConfigFolder, SetUserConfigFolder},
        {"working", UserWorkingFolder, SetUserWorkingFolder},
    };
    // Held for the whole loop, so the configuration and working folders are read under the same
    // home before and after each override.
    const TTemporaryHome home;
    for (const Folder& f : folders) {
        const QString usual = f.Get();
        // The override is given without a trailing separator, and the getter returns it with '/'
        // added.
        f.Set(QStringLiteral("/tmp/velmoran-test"));
        EXPECT_EQ(f.Get(), QStringLiteral("/tmp/velmoran-test/")) << f.Name;
        // Setting one leaves the others as they were.
        for (const Folder& other : folders) {
            if (&other != &f) {
                EXPECT_NE(other.Get(), QStringLiteral("/tmp/velmoran-test/")) << f.Name << " " << other.Name;
            }
        }
        // An empty string clears the override, and the getter returns to the value read before,
        // which ends in '/'.
        f.Set(QString());
        EXPECT_EQ(f.Get(), usual) << f.Name;
        EXPECT_TRUE(usual.endsWith(QLatin1Char('/'))) << f.Name;
    }
    // With no override the program folder is Qt's application directory plus a separator.
    EXPECT_EQ(ProgramFolder(), IncludeTrailingPathDelimiter(QCoreApplication::applicationDirPath()));
}

// An installed copy (PREFIX/bin/velmoran) reads its own files from PREFIX/share/velmoran/;
// a build folder has no such folder beside it and keeps them beside the program.
TEST(Paths, TheDataFolderIsThePrefixsShareFolderOfAnInstalledCopyElseTheProgramFolder)
{
    // prefix/bin acts as the program folder. With no prefix/share/velmoran directory, the data
    // folder is bin itself, and a regular file at that path does not count. Only once it is a
    // directory is it chosen, with a trailing '/'.
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin/"));
    QDir().mkpath(bin);
    SetProgramFolder(bin);
    EXPECT_EQ(ProgramDataFolder(), bin);
    // A file of that name is no data folder.
    QDir().mkpath(prefix.filePath(QStringLiteral("share")));
    WriteFile(prefix.filePath(QStringLiteral("share/velmoran")), "x");
    EXPECT_EQ(ProgramDataFolder(), bin);
    QFile::remove(prefix.filePath(QStringLiteral("share/velmoran")));
    QDir().mkpath(prefix.filePath(QStringLiteral("share/velmoran")));
    EXPECT_EQ(ProgramDataFolder(), prefix.filePath(QStringLiteral("share/velmoran/")));
    // Clearing the override must restore the fallback, because the test build has no share folder
    // beside it.
    SetProgramFolder(QString());
    EXPECT_EQ(ProgramDataFolder(), ProgramFolder());
}

TEST(Paths, TheUsersFoldersAreTheApplicationsOnesInTheHomeFolder)
{
    // Configuration lives in home/.config/Velmoran/ and work files in home/Velmoran/, and both end
    // in '/'.
    const TTemporaryHome home;
    EXPECT_EQ(UserConfigFolder(), home.Path() + QStringLiteral(".config/Velmoran/"));
    EXPECT_EQ(UserWorkingFolder(), home.Path() + QStringLiteral("Velmoran/"));
    // The configuration folder follows XDG_CONFIG_HOME; the working folder stays in the home.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.Path() + QStringLiteral("elsewhere")));
    EXPECT_EQ(UserConfigFolder(), home.Path() + QStringLiteral("elsewhere/Velmoran/"));
    EXPECT_EQ(UserWorkingFolder(), home.Path() + QStringLiteral("Velmoran/"));
    // Asking makes nothing.
    EXPECT_TRUE(QDir(home.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(Paths, WholeFilesAndCaseInsensitiveLookup)
{
    // The mixed-case name lets FindFileIgnoringCase prove that it returns the name as stored on
    // disk, and an empty string when nothing matches.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Velmoran.CHM"));
    WriteFileAtomically(name, QByteArray("old"));
    WriteFileAtomically(name, QByteArray("new bytes"));
    EXPECT_EQ(ReadWholeFile(name), QByteArray("new bytes"));
    EXPECT_EQ(FindFileIgnoringCase(dir.filePath(QStringLiteral("velmoran.chm"))), name);
    EXPECT_EQ(FindFileIgnoringCase(dir.filePath(QStringLiteral("other.chm"))), QString());
    // "new bytes" is 9 bytes, over the limit of 3, so the read refuses instead of returning a
    // prefix.
    EXPECT_THROW(ReadWholeFile(name, 3), EFOpenError);
    EXPECT_THROW(ReadWholeFile(dir.filePath(QStringLiteral("missing"))), EFOpenError);
    // Only the complete file is ever in place: no temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// A failed write is reported with the reason of the call that failed (the missing folder,
// a file where a folder belongs, a write cut off as a full disk cuts it off), never a general
// one; the old file stays whole and no temporary file is left behind.
TEST(Paths, FailedWritesGiveTheReasonOfTheCallThatFailed)
{
    // "plain" is a regular file, so writing "plain/x" fails with "Not a directory".
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    WriteFileAtomically(old, QByteArray("old bytes"));
    WriteFileAtomically(dir.filePath(QStringLiteral("plain")), QByteArray("x"));
    struct TCase {
        QString Name;
        QByteArray Bytes;
        QString Reason;
        bool Limited; // the file size limit stands for a full disk
    };
    // Each reason is the system's text for the failing call: no folder, a file where a folder
    // belongs, and a 256 KiB write cut off by a 64 KiB file-size limit.
    const TCase cases[] = {
        {dir.filePath(QStringLiteral("missing/x")), QByteArray("x"), QStringLiteral("No such file or directory"), false},
        {dir.filePath(QStringLiteral("plain/x")), QByteArray("x"), QStringLiteral("Not a directory"), false},
        {old, QByteArray(256 * 1024, 'n'), QStringLiteral("File too large"), true},
    };
    // Both write modes run every case, so each must pass on the reason of its own failing call.
    for (const TFileSync sync : {TFileSync::Synced, TFileSync::NotSynced})
        for (const TCase& c : cases) {
            // The current file-size limit is saved so it can be restored after each case, whether
            // or not the write threw.
            struct rlimit saved {};
            ::getrlimit(RLIMIT_FSIZE, &saved);
            // Passing RLIMIT_FSIZE sends SIGXFSZ, whose default action ends the process. Ignoring
            // it makes the write fail with EFBIG instead.
            const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
            if (c.Limited) {
                struct rlimit limited = saved;
                // 64 KiB is below the 256 KiB being written, so the write stops partway, as on a
                // full disk.
                limited.rlim_cur = 64 * 1024;
                ::setrlimit(RLIMIT_FSIZE, &limited);
            }
            QString message;
            try {
                WriteFileAtomically(c.Name, c.Bytes, sync);
            } catch (const EFCreateError& e) {
                message = e.Message();
            }
            ::setrlimit(RLIMIT_FSIZE, &saved);
            // The limit and the signal action are put back before checking, so later cases and
            // tests write without the cap.
            std::signal(SIGXFSZ, previousSignal);
            // If nothing is thrown, message stays empty and fails this comparison.
            EXPECT_EQ(message, QStringLiteral("Cannot create file \"%1\". %2").arg(c.Name, c.Reason));
        }
    // After six failed writes "old" still holds its bytes, and only the two files written earlier
    // remain, with no temporary files left.
    EXPECT_EQ(ReadWholeFile(old), QByteArray("old bytes"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("old"), QStringLiteral("plain")}));
}

// Both ways of writing replace the file whole and keep the permissions of the one replaced.
TEST(Paths, WritesReplaceTheFileAndKeepItsPermissions)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tool"));
    for (const TFileSync sync : {TFileSync::Synced, TFileSync::NotSynced}) {
        WriteFileAtomically(name, QByteArray("first"), sync);
        // Owner rwx is set between the writes, so the second write must carry it over to the
        // replacement file.
        ASSERT_TRUE(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        WriteFileAtomically(name, QByteArray("second"), sync);
        EXPECT_EQ(ReadWholeFile(name), QByteArray("second"));
        // The mask 0x7077 keeps the owner, group and other bits and leaves out Qt's user bits
        // (0x0700), which depend on who runs the test. Only owner rwx may remain, with group and
        // other cleared.
        EXPECT_EQ(QFile::permissions(name) & QFileDevice::Permissions(0x7077), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Removed so that the next mode starts by creating a new file.
        QFile::remove(name);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The one wait for many files: a folder that is there syncs, one that is not says why.
TEST(Paths, AFolderIsSyncedOnceOrTheReasonIsGiven)
{
    QTemporaryDir dir;
    // Three 5000-byte files are written without syncing, and one SyncFolder call then covers them
    // all.
    for (int i = 0; i < 3; ++i)
        WriteFileAtomically(dir.filePath(QStringLiteral("f%1").arg(i)), QByteArray(5000, char('a' + i)), TFileSync::NotSynced);
    EXPECT_NO_THROW(SyncFolder(dir.path()));
    EXPECT_EQ(ReadWholeFile(dir.filePath(QStringLiteral("f2"))), QByteArray(5000, 'c'));
    // A missing folder is reported as EFCreateError, in the same format and with the same reason
    // as a failed write into it.
    const QString missing = dir.filePath(QStringLiteral("missing"));
    QString message;
    try {
        SyncFolder(missing);
    } catch (const EFCreateError& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(missing));
}

// A file is read into a buffer of its own size, not of the reading limit; files that say
// nothing of their size (system files) are still read whole.
TEST(Paths, WholeFilesAreReadIntoBuffersOfTheirSize)
{
    QTemporaryDir dir;
    struct TCase {
        qsizetype Size;
    };
    // The sizes sit around the 64 KiB mark and just past 1 MiB. A capacity of at most size + 64
    // KiB shows that the buffer follows the file's size, not the read limit.
    for (const TCase c : {TCase{0}, TCase{10}, TCase{65536}, TCase{65537}, TCase{(1 << 20) + 3}}) {
        QByteArray bytes(c.Size, Qt::Uninitialized);
        // A varying pattern rather than one repeated byte, so a chunk placed at the wrong offset
        // fails the comparison.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + i / 251);
        const QString name = dir.filePath(QStringLiteral("f%1").arg(c.Size));
        WriteFileAtomically(name, bytes);
        const QByteArray read = ReadWholeFile(name);
        EXPECT_EQ(read, bytes) << c.Size;
        EXPECT_LE(read.capacity(), c.Size + 64 * 1024) << c.Size;
    }
    // /proc files report a size of 0 yet have content, so the read must continue to the end. The
    // limit of 8 bytes still applies to what is actually read.
    const QByteArray status = ReadWholeFile(QStringLiteral("/proc/self/status"));
    EXPECT_TRUE(status.startsWith("Name:"));
    EXPECT_TRUE(status.endsWith('\n'));
    EXPECT_THROW(ReadWholeFile(QStringLiteral("/proc/self/status"), 8), EFOpenError);
}

} // namespace

// The program installed as a desktop program: the build installed under the prefix /usr into
// a temporary DESTDIR puts every file in its place and nothing else, the desktop's own tools
// accept the desktop entry and the file kinds, and the installed program, started with a
// fresh home, finds its help file and its compiler tool and writes nothing beside itself.
#include "common/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("/usr");
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct TRun {
    int ExitCode = -1;
    QString Output;
};

/** Runs a program to its end, its output and errors together. */
TRun RunToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    TRun run;
    if (process.waitForFinished(240000) && process.exitStatus() == QProcess::NormalExit)
        run.ExitCode = process.exitCode();
    run.Output = QString::fromLocal8Bit(process.readAll());
    return run;
}

/** Width and height from a PNG file's header; 0 x 0 when it is no PNG. */
QSize PngSize(const QString& file)
{
    const QByteArray bytes = ReadFile(file);
    if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR")
        return {};
    const auto be32 = [&bytes](int at) {
        return int((uchar(bytes[at]) << 24) | (uchar(bytes[at + 1]) << 16) | (uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

/** The files under root, as paths relative to it. */
QSet<QString> FilesUnder(const QString& root)
{
    QSet<QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(root).relativeFilePath(it.next()));
    return files;
}

/** The value of key in the desktop entry's text; empty when it has none. */
QString EntryValue(const QString& entry, const QString& key)
{
    for (const QString& line : entry.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    return {};
}

/** An environment variable set for the life of the object, as it was afterwards. */
class TVariableScope {
public:
    TVariableScope(const char* name, const QByteArray& value)
        : FName(name)
        , FWasSet(qEnvironmentVariableIsSet(name))
        , FOld(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~TVariableScope()
    {
        if (FWasSet)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    TVariableScope(const TVariableScope&) = delete;
    TVariableScope& operator=(const TVariableScope&) = delete;

private:
    const char* FName;
    bool FWasSet;
    QByteArray FOld;
};

class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTmp.isValid());
        FRoot = FTmp.filePath(QStringLiteral("root"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), FRoot);
        // The script of cmake --install without the list of installed files that cmake
        // --install writes into the build folder; not the prefix the build was configured
        // with, since the install works under any prefix.
        const TRun install = RunToEnd(QStringLiteral(VELMORAN_CMAKE),
            {QStringLiteral("-DCMAKE_INSTALL_PREFIX=") + kPrefix, QStringLiteral("-P"), QStringLiteral(VELMORAN_INSTALL_SCRIPT)},
            env);
        ASSERT_EQ(install.ExitCode, 0) << install.Output.toStdString();
    }
    /** A path below the prefix in the temporary install. */
    QString Installed(const QString& path) const { return FRoot + kPrefix + QLatin1Char('/') + path; }
    /** The environment of a first start: a home of its own, no settings, no display. */
    QProcessEnvironment FreshHome(const QString& name) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), FTmp.filePath(name));
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            env.remove(QString::fromLatin1(variable));
        // A runtime folder of its own: no other Velmoran of this user takes the start over.
        const QString runtime = FTmp.filePath(name + QStringLiteral("-runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        QDir().mkpath(FTmp.filePath(name));
        return env;
    }

    QTemporaryDir FTmp;
    QString FRoot;
};

TEST_F(InstalledProgram, EveryFileIsInItsPlaceAndNothingElse)
{
    QSet<QString> expected = {
        QStringLiteral("bin/velmoran"),
        QStringLiteral("share/velmoran/Velmoran.chm"),
        QStringLiteral("share/applications/velmoran.desktop"),
        QStringLiteral("share/mime/packages/velmoran.xml"),
    };
    for (int size : kIconSizes)
        expected.insert(QStringLiteral("share/icons/hicolor/%1x%1/apps/velmoran.png").arg(size));
    QSet<QString> installed;
    for (const QString& file : FilesUnder(FRoot))
        installed.insert(QDir(kPrefix).relativeFilePath(QLatin1Char('/') + file));
    EXPECT_EQ(installed, expected);

    EXPECT_TRUE(QFileInfo(Installed(QStringLiteral("bin/velmoran"))).isExecutable());
    EXPECT_GT(QFileInfo(Installed(QStringLiteral("share/velmoran/Velmoran.chm"))).size(), 0);
    for (int size : kIconSizes)
        EXPECT_EQ(PngSize(Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/velmoran.png").arg(size))),
                  QSize(size, size)) << size;
}

TEST_F(InstalledProgram, TheDesktopsToolsAcceptTheEntryAndTheFileKinds)
{
    const QString entryFile = Installed(QStringLiteral("share/applications/velmoran.desktop"));
    const TRun validate = RunToEnd(QStringLiteral("desktop-file-validate"), {entryFile}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(validate.ExitCode, 0) << validate.Output.toStdString();
    EXPECT_EQ(validate.Output, QString()) << validate.Output.toStdString();

    const QString entry = QString::fromUtf8(ReadFile(entryFile));
    EXPECT_EQ(EntryValue(entry, QStringLiteral("Exec")), QStringLiteral("velmoran %f"));
    EXPECT_EQ(EntryValue(entry, QStringLiteral("Icon")), QStringLiteral("velmoran"));
    EXPECT_EQ(EntryValue(entry, QStringLiteral("MimeType")), QStringLiteral("application/x-velmoran-project;"));

    // The file kinds as a desktop reads them: the database built from the installed file.
    const QString mime = Installed(QStringLiteral("share/mime"));
    const TRun update = RunToEnd(QStringLiteral("update-mime-database"), {mime}, QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(update.ExitCode, 0) << update.Output.toStdString();
    const TVariableScope dataDirs("XDG_DATA_DIRS", QFile::encodeName(Installed(QStringLiteral("share"))));
    const TVariableScope dataHome("XDG_DATA_HOME", QFile::encodeName(FTmp.filePath(QStringLiteral("no-data-home"))));
    const QMimeDatabase database;
    const struct {
        const char* Name;
        const char* Type;
        const char* Comment;
    } kinds[] = {
        {"Skin.Qvx", "application/x-velmoran-project", "Velmoran skin project"},
        {"SKIN.QVX", "application/x-velmoran-project", "Velmoran skin project"},
        {"skin.qvx", "application/x-velmoran-project", "Velmoran skin project"},
        {"Page.Spf", "application/x-velmoran-page", "Velmoran skin page"},
        {"page.SPF", "application/x-velmoran-page", "Velmoran skin page"},
        {"PopUp.Suf", "application/x-velmoran-popup", "Velmoran skin popup"},
        {"Layers.NVIx", "image/x-velmoran-layers", "Velmoran multi-layer image"},
        {"layers.nvix", "image/x-velmoran-layers", "Velmoran multi-layer image"},
    };
    for (const auto& kind : kinds) {
        const QMimeType type = database.mimeTypeForFile(QString::fromLatin1(kind.Name), QMimeDatabase::MatchExtension);
        EXPECT_EQ(type.name(), QLatin1String(kind.Type)) << kind.Name;
        EXPECT_EQ(type.comment(), QLatin1String(kind.Comment)) << kind.Name;
    }
    // The one kind the entry opens is one the file names.
    EXPECT_TRUE(database.mimeTypeForName(QStringLiteral("application/x-velmoran-project")).isValid());
}

TEST_F(InstalledProgram, FindsItsHelpFileAndCompilerToolAndWritesNothingBesideItself)
{
    const QSet<QString> installed = FilesUnder(FRoot);

    // The probe does what the program does from beside it: the same folder, the same lookup.
    const QString probe = Installed(QStringLiteral("bin/velmoran_install_probe"));
    if (::link(VELMORAN_INSTALL_PROBE, QFile::encodeName(probe).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORAN_INSTALL_PROBE), probe));
    }
    const QString scratch = FTmp.filePath(QStringLiteral("scratch"));
    QDir().mkpath(scratch);
    const TRun found = RunToEnd(probe, {scratch}, FreshHome(QStringLiteral("probe-home")));
    EXPECT_EQ(found.ExitCode, 0) << found.Output.toStdString();
    EXPECT_TRUE(found.Output.contains(QStringLiteral("help file: ") + Installed(QStringLiteral("share/velmoran/Velmoran.chm")) +
                                      QLatin1Char('\n')))
        << found.Output.toStdString();
    EXPECT_TRUE(found.Output.contains(QStringLiteral("tool says: Usage: Brixel.exe"))) << found.Output.toStdString();
    QFile::remove(probe);

    // The program itself starts from there with a fresh home: it makes the user's working
    // folder there and serves its single-instance channel.
    const QString home = FTmp.filePath(QStringLiteral("home"));
    QProcess program;
    program.setProcessEnvironment(FreshHome(QStringLiteral("home")));
    program.start(Installed(QStringLiteral("bin/velmoran")), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString channel = FTmp.filePath(QStringLiteral("home-runtime/velmoran/VELMORAN.sock"));
    const QString projects = home + QStringLiteral("/Velmoran/Skin Projects");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(channel) && QFileInfo(projects).isDir(); }, 120000));
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(10000);

    EXPECT_EQ(FilesUnder(FRoot), installed);
}

} // namespace

/*
 * Checks the single-instance guard both inside the test process and across real processes. The
 * in-process tests build a TMRunOnce from a command line and read its mutex name and its role. The
 * process tests start a helper executable with a lock folder, a result file and a command line,
 * then read what it prints and what it writes. A helper that becomes the running instance prints
 * "running". A later one prints "later" with a code and exits. The running one then writes the
 * handed-over parameters to the result file and ends.
 */
#include "kernel/MRunOnce.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RunOnceProcesses : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, so lock files and results from earlier tests cannot
    // leak in.
    void SetUp() override
    {
        ASSERT_TRUE(FTmp.isValid());
        FFolder = FTmp.filePath(QStringLiteral("run"));
        FResult = FTmp.filePath(QStringLiteral("result.txt"));
    }
    // Helpers that are still alive are killed here, such as a running instance that never received
    // a second start, so no process outlives the test.
    void TearDown() override
    {
        for (auto& p : FProcesses)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(2000);
            }
    }

    QProcess& Start(const QStringList& commandLine)
    {
        FProcesses.push_back(std::make_unique<QProcess>());
        QProcess& p = *FProcesses.back();
        // The helper takes the lock folder and the result file first. The rest is the command line
        // handed to the guard, and its first entry is the program path.
        p.start(QStringLiteral(VELMORAN_RUNONCE_HELPER), QStringList{FFolder, FResult} + commandLine);
        EXPECT_TRUE(p.waitForStarted(5000));
        return p;
    }
    /** Starts a helper and waits until it says that it is the running instance. */
    QProcess& StartRunning(const QStringList& commandLine)
    {
        QProcess& p = Start(commandLine);
        // Waits up to ten seconds at a time until a whole line is buffered. If a wait brings
        // nothing, the loop ends and the empty readLine fails the check below.
        while (!p.canReadLine() && p.waitForReadyRead(10000)) {}
        EXPECT_EQ(p.readLine().trimmed(), QByteArray("running"));
        return p;
    }
    QStringList ResultLines() const
    {
        QFile f(FResult);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Empty lines are dropped, so a trailing newline adds no entry.
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir FTmp;
    QString FFolder, FResult;
    std::vector<std::unique_ptr<QProcess>> FProcesses;
};

} // namespace

TEST(MRunOnce, MutexNameIsTheUpperCasedFileNameWithoutFolder)
{
    // Only the file name part is kept, and it is upper-cased: "/opt/Tools/velmoran.bin" gives
    // "VELMORAN.BIN". The extra parameter has no effect on the name.
    EXPECT_EQ(TMRunOnce({QStringLiteral("/opt/Tools/velmoran.bin"), QStringLiteral("x")}).MutexName(),
              QStringLiteral("VELMORAN.BIN"));
}

// A start without XDG_RUNTIME_DIR runs with the check, in a private folder of the user, and
// says nothing about it.
TEST(MRunOnce, WithoutARuntimeVariableTheCheckRunsQuietly)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray savedHome = qgetenv("HOME");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("HOME", QFile::encodeName(home.path()));
    // Static because only a lambda without captures converts to the QtMessageHandler function
    // pointer.
    static QStringList messages;
    messages.clear();
    // Collects every Qt message, so the last check can show that none was printed.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    {
        TMRunOnce first({home.filePath(QStringLiteral("velmoran-quiet-check"))});
        EXPECT_EQ(first.Loaded(), TMRunOnce::TRole::RunningInstance);
        // The check is really made: its lock is in the folder.
        EXPECT_TRUE(QFile::exists(DefaultRuntimeFolder() + QStringLiteral("/VELMORAN-QUIET-CHECK.lock")));
    }
    // Restores the handler and the environment before the final check. XDG_RUNTIME_DIR is set
    // again only if it had been set before.
    qInstallMessageHandler(previous);
    qputenv("HOME", savedHome);
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RunOnceProcesses, ASecondStartInAnotherFolderAndCaseHandsOverAndEndsWithZero)
{
    QProcess& first = StartRunning({QStringLiteral("/opt/a/velmoran")});
    // This start differs from the first in its folder and in the letter case of its file name.
    // Because the folder is dropped and the name is upper-cased, both map to the same mutex name,
    // so this start hands over.
    QProcess& second = Start({QStringLiteral("/home/b/VelMoran"), QStringLiteral("My Skin.Qvx"), QStringLiteral("-x")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAll().trimmed(), QByteArray("later 0"));
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    // The first line is the count of parameters after the program path. Here two follow
    // "/home/b/VelMoran", so the count is 2, and the path and both parameters come after it.
    EXPECT_EQ(ResultLines(), (QStringList{QStringLiteral("2"), QStringLiteral("/home/b/VelMoran"),
                                          QStringLiteral("My Skin.Qvx"), QStringLiteral("-x")}));
}

TEST_F(RunOnceProcesses, AnEmptyParameterEndsTheDeliveredList)
{
    QProcess& first = StartRunning({QStringLiteral("velmoran")});
    // The empty entry cuts the list short. Only "a" follows the path, so the count written is 1
    // and "b" never arrives.
    QProcess& second = Start({QStringLiteral("velmoran"), QStringLiteral("a"), QString(), QStringLiteral("b")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(ResultLines(), (QStringList{QStringLiteral("1"), QStringLiteral("velmoran"), QStringLiteral("a")}));
}

TEST_F(RunOnceProcesses, ACopyUnderAnotherFileNameRunsAsAFurtherInstance)
{
    StartRunning({QStringLiteral("/opt/a/velmoran")});
    // "velmoran2" upper-cases to a different mutex name, so this start also becomes a running
    // instance instead of handing over.
    QProcess& copy = StartRunning({QStringLiteral("/opt/a/velmoran2")});
    EXPECT_EQ(copy.state(), QProcess::Running);
}

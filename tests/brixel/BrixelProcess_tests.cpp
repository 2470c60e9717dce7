// Brixel.exe run as the builder runs it: a real process, the build folder as its current
// folder, the index source's name as its only argument, its input left open.
#include "brixel/BrixelTool.h"
#include "brixel/support/BuildFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Holds one run's exit code and both output streams decoded as UTF-8; ExitCode starts at -1, so a
// run that never reached the return would not pass for a success.
struct TRun {
    int ExitCode = -1;
    QString Out, Err;
};

// Starts the tool at BRIXEL_TOOL_PATH with the folder as its working directory, so relative names
// in the arguments and the files it writes stay inside the build folder. It gives 30 s to start
// and 60 s to end, and reads both streams only after the process has ended.
TRun RunTool(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(BRIXEL_TOOL_PATH), arguments);
    // Standard input stays an open pipe: a tool that waited for a key would never end.
    EXPECT_TRUE(process.waitForStarted(30000));
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished) << "the tool did not end by itself";
    // A timed-out tool is killed and waited for, so that no child outlives the QProcess object; a
    // killed run also fails the NormalExit check below.
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    // NormalExit separates a crash from an ordinary exit, so each test can trust the exit code it
    // compares.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// gtest builds a new fixture for each test, so each test gets its own TBuildFolder holding the 3 x
// 2 bitmap pic and a one-page skin whose page shows it.
class BrixelProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFolder.WriteBitmap(QStringLiteral("pic"), 3, 2, 9);
        WriteSkin(QStringLiteral("PICTURE=1,2,\"Bitmaps\\pic.bmp\""));
    }
    void WriteSkin(const QString& pageLine)
    {
        FFolder.WriteSource(QStringLiteral("Mini"), SourceHeader(TSourceHeader::Skin) + QStringList{
            QStringLiteral("TITLE=\"MiniSkin\""), QStringLiteral("AUTHOR=\"Me\""), QStringLiteral("COMMENT=\"\""),
            QStringLiteral("PAGE=1,\"Page1\",\"First\"")});
        FFolder.WriteSource(QStringLiteral("Page1"), SourceHeader(TSourceHeader::Page) + QStringList{
            QStringLiteral("FULLSCREEN=0"), pageLine});
    }
    TBuildFolder FFolder;
};

TEST_F(BrixelProcess, SuccessLeavesTitleKvnAndListsIt)
{
    const TRun run = RunTool(FFolder.Path(), {QStringLiteral("Mini")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith(QStringLiteral("Brixel: compiling skin source Mini\nBrixel: wrote MiniSkin.kvn (pages 1, popups 0, bitmaps 1, bytes ")))
        << run.Out.toStdString();
    // The folder must hold exactly the sources, Bitmaps and MiniSkin.kvn, which shows that a
    // successful build leaves no temporary file behind.
    EXPECT_EQ(FFolder.Entries(), QStringList({QStringLiteral("Bitmaps"), QStringLiteral("Mini"),
                                              QStringLiteral("MiniSkin.kvn"), QStringLiteral("Page1")}));

    // The listing reads back the file the first run wrote, from the same folder.
    const TRun list = RunTool(FFolder.Path(), {QStringLiteral("--list"), QStringLiteral("MiniSkin.kvn")});
    EXPECT_EQ(list.ExitCode, 0);
    EXPECT_TRUE(list.Err.isEmpty());
    // The bitmap is written again with the same arguments to get the value that Crc32Text turns
    // into the CRC the listing must print.
    const QString expected = QStringLiteral(
        "KVN 1\nTITLE \"MiniSkin\"\nAUTHOR \"Me\"\nCOMMENT \"\"\nUICOLORS none none none none none none\n"
        "PAGE 1 FILENAME=\"Page1\" NAME=\"First\" SCREENTYPE=0 OBJECTS=1\n  PICTURE X=1 Y=2 Image=#0\n"
        "BITMAP #0 \"pic\" 3x2 BITS=24 CRC=%1\n").arg(Crc32Text(FFolder.WriteBitmap(QStringLiteral("pic"), 3, 2, 9)));
    EXPECT_EQ(list.Out.toStdString(), expected.toStdString());
}

TEST_F(BrixelProcess, FailureExitsOneWithTheProblemsAndWritesNothing)
{
    WriteSkin(QStringLiteral("PICTURE=1,2,\"Bitmaps\\missing.bmp\""));
    // The entries are taken before the run, so any file the failed build left, temporary or final,
    // would show as a difference.
    const QStringList before = FFolder.Entries();
    const TRun run = RunTool(FFolder.Path(), {QStringLiteral("Mini")});
    EXPECT_EQ(run.ExitCode, int(BrixelSourceErrors));
    EXPECT_EQ(run.Err.toStdString(),
              "Page1:7: error: PICTURE: Image bitmap file \"Bitmaps\\missing.bmp\" does not exist\n"
              "Brixel: 1 problem found; no skin file written.\n");
    EXPECT_EQ(FFolder.Entries(), before); // no skin file, no temporary file
}

TEST_F(BrixelProcess, FailureKeepsAnOlderSkinFileWhole)
{
    // A stale skin file is put in place first; a failed build must leave its bytes unchanged.
    FFolder.WriteRaw(QStringLiteral("MiniSkin.kvn"), "the last good build");
    WriteSkin(QStringLiteral("PICTURE=1,2"));
    EXPECT_EQ(RunTool(FFolder.Path(), {QStringLiteral("Mini")}).ExitCode, int(BrixelSourceErrors));
    QFile old(FFolder.File(QStringLiteral("MiniSkin.kvn")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the last good build"));
}

TEST_F(BrixelProcess, UnwritableTargetExitsThreeAndLeavesNoTemporaryFile)
{
    // A folder named MiniSkin.kvn stops the tool from creating its target, and the snapshot taken
    // after this already includes that folder.
    QDir(FFolder.Path()).mkdir(QStringLiteral("MiniSkin.kvn"));
    const QStringList before = FFolder.Entries();
    const TRun run = RunTool(FFolder.Path(), {QStringLiteral("Mini")});
    EXPECT_EQ(run.ExitCode, int(BrixelFileError));
    // Only the start of the message is fixed; the rest is not checked.
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("MiniSkin.kvn: error: Cannot create file \"MiniSkin.kvn\".")))
        << run.Err.toStdString();
    EXPECT_EQ(FFolder.Entries(), before);
}

TEST_F(BrixelProcess, WrongCommandLinesAndDamagedListingsHaveTheirExitCodes)
{
    // junk.kvn exists, so its case reaches the format check rather than failing to open; none.kvn
    // does not exist.
    FFolder.WriteRaw(QStringLiteral("junk.kvn"), "not a skin");
    const struct {
        QStringList Arguments;
        int ExitCode;
        const char* ErrStart;
    } cases[] = {
        {{}, BrixelUsageError, "Usage: Brixel.exe SKIN"},
        {{QStringLiteral("Mini"), QStringLiteral("Other")}, BrixelUsageError, "Usage: Brixel.exe SKIN"},
        {{QStringLiteral("--list")}, BrixelUsageError, "Usage: Brixel.exe SKIN"},
        {{QStringLiteral("--list"), QStringLiteral("junk.kvn")}, BrixelFileError,
         "junk.kvn: error: This is not a built skin file (*.kvn)."},
        {{QStringLiteral("--list"), QStringLiteral("none.kvn")}, BrixelFileError, "none.kvn: error: Cannot open file"},
        {{QStringLiteral("Absent")}, BrixelSourceErrors, "Absent: error: the skin index source does not exist"},
    };
    // Each case is a separate process; the joined arguments name the failing case in the test
    // output.
    for (const auto& c : cases) {
        const TRun run = RunTool(FFolder.Path(), c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.Err.startsWith(QLatin1String(c.ErrStart))) << run.Err.toStdString();
    }
    // --help is not an error: it exits 0 and prints the usage on standard output.
    const TRun help = RunTool(FFolder.Path(), {QStringLiteral("--help")});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.startsWith(QStringLiteral("Usage: Brixel.exe SKIN")));
}
}

/*
 * Drives the skin builder dialog (TSkinBuild) through Google Test against a small one-page skin
 * set up by the fixture. Each build is run until its BuildFinished signal, then the test checks
 * the log lines, the files left in the output folder and the state of the dialog. The C library
 * calls fdatasync and syncfs are replaced for the whole program, so every wait for the disk is
 * counted; syncfs can also record the folder it syncs and fail on demand. Tree and ExpectLog turn
 * a folder and a log into string lists that can be compared. Parameterized suites cover each build
 * option with a working, failing or unstartable tool, the disk waits per option, and names that
 * must be refused before anything is written.
 */
#include "designer/build/GenDlgSkinBuildDlg.h"

#include "common/Grabs.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "designer/support/DesignerTestSupport.h"
#include "document/XSkin.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/WHtmlHelp.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ModalRunner.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>

// Readable failures: the texts themselves rather than their bytes.

using namespace DesignerTest;

namespace {
// Count of fdatasync and syncfs calls made by the process. SkinBuildDiskWaits sets it to 0 before
// a build and reads it afterwards. It is atomic, so an increment is not lost whichever thread
// writes.
std::atomic<int> gDiskWaits{0};
// What the folder of the last sync of a whole file system held at that moment, and the error
// the next such syncs fail with (0: none). The builder syncs on the window's thread.
QStringList gTreeAtFolderSync;
// While this is nonzero, the real syncfs is not called at all.
int gFolderSyncError = 0;
// Declared here so that syncfs, which is defined outside this namespace, can take its snapshot;
// the definition follows below.
QStringList Tree(const QString& root);
}

// Every wait of this program for the disk: a file written with TFileSync::Synced ends with one,
// a folder's files written together end with one sync of the file system.
extern "C" int fdatasync(int fd)
{
    ++gDiskWaits;
    using TSync = int (*)(int);
    // Resolved once, on the first call, to the next fdatasync after this one in the lookup order,
    // so the real sync still happens. A function-local static is initialized only once, even with
    // several threads.
    static const auto real = reinterpret_cast<TSync>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

extern "C" int syncfs(int fd)
{
    ++gDiskWaits;
    // The descriptor is turned into its folder through the process's own /proc descriptor link.
    // The tree is taken before any sync or failure, so it shows exactly what was written when the
    // build waited.
    gTreeAtFolderSync = Tree(QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget());
    if (gFolderSyncError != 0) {
        // errno is set as the real call sets it on failure, so the builder's message carries the
        // chosen reason; EIO becomes "Input/output error" in
        // AFailedWaitForTheDiskEndsTheBuildWithItsReason.
        errno = gFolderSyncError;
        return -1;
    }
    using TSync = int (*)(int);
    // Resolved the same way as fdatasync above; this runs only when no error is requested.
    static const auto real = reinterpret_cast<TSync>(dlsym(RTLD_NEXT, "syncfs"));
    return real(fd);
}

namespace {

// Lines the builder writes. ExpectLog compares them exactly, so any change of wording in the
// builder must be made here too.
const QString kStart = QStringLiteral("===================== Start ===============================");
// The last three log lines of a successful build; several tests compare the tail of the log with
// mid(size - 3).
const QStringList kSuccess{QStringLiteral("Skin building finish OK."), QString(),
    QStringLiteral("===================== ALL OK ==================================")};
const QStringList kErrors{QStringLiteral("Skin building finish with errors."), QString(),
    QStringLiteral("====================== ERROR ================================")};
// Logged just before the tool is run, so its absence shows that the tool never started.
const QString kPrease = QStringLiteral("=> Prease close Brixel to Continue...");
// Written into Demo.kvn before a build, so a test can tell whether the build replaced the skin
// file or left it alone.
const QString kOldSkin = QStringLiteral("the last good skin");

// Which tool the builder's store holds: the shipped one, the failing test tool, or a script
// without its run bit. OutcomeName indexes its names by this enum's value, so the order matters.
enum class TTool { Brixel, Failing, CannotStart };

// Every file and folder below root, relative and sorted ("Demo/", "Demo/Bitmaps/pic.bmp").
QStringList Tree(const QString& root)
{
    QStringList entries;
    // Hidden includes dot-files, so nothing the build leaves behind escapes the comparison;
    // NoDotAndDotDot drops "." and "..".
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString relative = QDir(root).relativeFilePath(path);
        // Folders get a trailing '/', so a folder "Demo/" and a file "Demo" stay different
        // entries.
        if (it.fileInfo().isDir())
            relative += QLatin1Char('/');
        entries.append(relative);
    }
    // Sorted because QDirIterator visits entries in no defined order; every expected list is
    // sorted the same way before comparing.
    entries.sort();
    return entries;
}

// Expected log lines; an entry ending in "*" matches any line that begins with the rest.
void ExpectLog(const QStringList& actual, const QStringList& expected)
{
    // A difference in size fails at once. Otherwise lines are compared pairwise, and the loop
    // stops at the first mismatch. For example, "Error:*" matches "Error: Permission denied",
    // because the '*' is chopped off and the rest is a prefix.
    bool same = actual.size() == expected.size();
    for (int i = 0; same && i < actual.size(); ++i) {
        const QString& e = expected[i];
        same = e.endsWith(QLatin1Char('*')) ? actual[i].startsWith(e.chopped(1)) : actual[i] == e;
    }
    // Both lists are printed one entry per line, each ending in '|', so blank lines and trailing
    // spaces can be seen in a failure.
    EXPECT_TRUE(same) << "log:\n  " << actual.join(QStringLiteral("|\n  ")).toStdString() << "|\nexpected:\n  "
                      << expected.join(QStringLiteral("|\n  ")).toStdString() << "|";
}

// Fixture: fresh program settings holding a skin titled Demo, with one page "Home" that carries
// one 4 x 3 picture named pic. A builder dialog is pointed at an empty folder "Skins" inside a
// temporary program folder.
class SkinBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are replaced for each test, so no skin data carries over. Skin points into
        // these settings and is valid only until TearDown.
        SetProgramSettings(TProgramSettings::Create());
        Skin = GetProgramSettings()->Skin.get();
        Skin->SetTITLE(QStringLiteral("Demo"));
        Skin->SetAUTHOR(QStringLiteral("Tester"));
        TSkinPage* page = Skin->SkinPagesList().Add();
        page->SetFILENAME(QStringLiteral("Home"));
        page->SetNAME(QStringLiteral("Home page"));
        auto* picture = static_cast<TPagePicture*>(page->Objects().Add(TPagePicture::StaticClass()));
        picture->SetImageName(QStringLiteral("pic"));
        picture->SetX(3);
        picture->SetY(4);
        // The picture is given a size so that there is a bitmap to write under Bitmaps.
        picture->Bitmap.SetSize(4, 3, 0xFF336699);
        // Out ends with a separator; the tests rely on this when they append names such as
        // "Demo.kvn".
        Out = Folder.MakeFolder(QStringLiteral("Skins"));
        Build = std::make_unique<TSkinBuild>();
        Build->Edit1->setText(Out);
    }

    void TearDown() override
    {
        // The dialog is destroyed before the settings it reads are cleared.
        Build.reset();
        SetProgramSettings(nullptr);
    }

    void SelectOption(int option)
    {
        // option runs from 1 to 3 and picks cBuild1 to cBuild3, the numbering Head and the tests
        // use.
        QRadioButton* buttons[] = {Build->cBuild1, Build->cBuild2, Build->cBuild3};
        buttons[option - 1]->setChecked(true);
    }

    void UseTool(TTool tool)
    {
        // The shipped tool stays in the store as it is.
        if (tool == TTool::Brixel)
            return;
        // Replaces the bytes of the store's first item, the tool the builder writes out and runs.
        // StoreHoldsTheToolOnlyWithItsRunBit shows it is the only item.
        TPackedItem& item = Build->RessourceStore1.Items().Items(0);
        // Failing reads the test tool from the path set at build time. CannotStart uses a shell
        // script that would exit 0, but it is written out without its run bit.
        TMemoryStream bytes(tool == TTool::Failing ? ReadFile(QStringLiteral(VELMORAN_FAILING_BRIXEL))
                                                   : QByteArray("#!/bin/sh\nexit 0\n"));
        item.LoadFromStream(bytes);
        // Without its run bit the written-out tool cannot be started.
        item.SetExecutable(tool == TTool::Failing);
    }

    /** Runs a build and waits, without blocking the event loop, until it has ended. */
    void RunBuild()
    {
        // The spy is attached before the build starts, because a build can finish inside
        // ActionBuildExecute; the isEmpty check avoids waiting for a signal that has already come.
        QSignalSpy finished(Build.get(), &TSkinBuild::BuildFinished);
        Build->ActionBuildExecute();
        if (finished.isEmpty()) {
            // wait runs the event loop for up to 60 s, so the tool's output and its end are
            // delivered meanwhile.
            ASSERT_TRUE(finished.wait(60000)) << "the build did not end";
        }
        // A build must signal its end exactly once.
        ASSERT_EQ(finished.size(), 1);
        EXPECT_FALSE(Build->Building());
    }

    QStringList Head(int option) const
    {
        const QString caption = option == 1 ? Build->cBuild1->text() : option == 2 ? Build->cBuild2->text() : Build->cBuild3->text();
        // The lines every build logs first: the version line, the start banner, the title, the
        // caption of the chosen option, then a blank line.
        return {TSkinBuild::VersionLine(), kStart, QStringLiteral("Build Skin with Name: ") + Skin->TITLE(),
            QStringLiteral("With Options: ") + caption, QString()};
    }

    // Temporary program folder; Out and any test's extra paths lie inside it.
    TProgramFolderScope Folder;
    QString Out;
    TSkinComponent* Skin = nullptr;
    std::unique_ptr<TSkinBuild> Build;
    // Scripted dialogs: tests queue answers for file and folder pickers and read back the texts
    // and calls that were shown, so no dialog blocks.
    TScriptedDialogsGuard Dialogs;
};

// One build option paired with one tool.
struct TOutcomeCase {
    int Option;
    TTool Tool;
};

class SkinBuildOutcome : public SkinBuildTest, public ::testing::WithParamInterface<TOutcomeCase> {};

TEST_P(SkinBuildOutcome, LogsEveryStepAndLeavesOnlyWhatTheOptionKeeps)
{
    const auto [option, tool] = GetParam();
    // An older skin in the target place shows whether the build replaced it.
    WriteFile(Out + QStringLiteral("Demo.kvn"), kOldSkin.toLatin1());
    SelectOption(option);
    UseTool(tool);
    RunBuild();

    QStringList expected = Head(option);
    expected << QStringLiteral("Saving Skin Source files...");
    // What saving the sources writes below Out for the fixture's skin: a folder named after the
    // title, holding a file named after it, the page file Home and the picture under Bitmaps.
    const QStringList sources{QStringLiteral("Demo/"), QStringLiteral("Demo/Bitmaps/"), QStringLiteral("Demo/Bitmaps/pic.bmp"),
        QStringLiteral("Demo/Demo"), QStringLiteral("Demo/Home")};
    if (option == 1) {
        // Nothing runs: the tool's outcome does not matter, and it is never written out.
        expected << kSuccess;
        ExpectLog(Build->LogLines(), expected);
        QStringList tree = sources;
        // Option 1 also keeps the batch file, and it leaves the older Demo.kvn untouched.
        tree << QStringLiteral("Demo/Demo.bat") << QStringLiteral("Demo.kvn");
        tree.sort();
        EXPECT_EQ(Tree(Out), tree);
        EXPECT_EQ(ReadFile(Out + QStringLiteral("Demo.kvn")), kOldSkin.toLatin1());
        return;
    }
    // Options 2 and 3 write the tool out and run it; the lines between kPrease and the delete line
    // depend on the tool.
    expected << QStringLiteral("Saving Applications files...") << kPrease;
    if (tool == TTool::Brixel)
        expected << QStringLiteral("Brixel: compiling skin source Demo")
                 << QStringLiteral("Brixel: wrote Demo.kvn (pages 1, popups 0, bitmaps 1, bytes *");
    else if (tool == TTool::Failing)
        expected << QStringLiteral("Brixel: compiling skin source Demo") << QStringLiteral("Demo:6: error: made to fail")
                 << QStringLiteral("Error: Brixel.exe ended with exit code 1");
    else
        expected << QString() << QStringLiteral("Error:*") << QString();
    // The application files are deleted whatever the tool did; only option 3 also deletes the
    // sources.
    expected << QStringLiteral("Delete Applications files...");
    if (option == 3)
        expected << QStringLiteral("Delete Skin source files...");
    if (tool == TTool::Brixel)
        expected << QStringLiteral("Writing Skin file: ") + Out + QStringLiteral("Demo.kvn") << kSuccess;
    else
        expected << kErrors;
    ExpectLog(Build->LogLines(), expected);
    // A tool that cannot be started is reported with the reason of the start itself: it has no
    // run bit.
    if (tool == TTool::CannotStart) {
        EXPECT_TRUE(Build->LogLines().filter(QStringLiteral("Error:")).join(u'|').contains(QStringLiteral("Permission denied")))
            << Build->LogLines().join(u'|').toStdString();
    }

    // Demo.kvn is there in every case: either the new skin or the untouched older one.
    QStringList tree{QStringLiteral("Demo.kvn")};
    // Option 2 keeps the sources, so they stay next to the skin.
    if (option == 2) {
        tree << sources;
        // What the failing tool left is not taken as the skin; it stays where the tool left it.
        if (tool == TTool::Failing)
            tree << QStringLiteral("Demo/Demo.kvn");
    }
    tree.sort();
    EXPECT_EQ(Tree(Out), tree);
    const QByteArray target = ReadFile(Out + QStringLiteral("Demo.kvn"));
    // Only the first four bytes of a built skin are checked, not its whole content.
    if (tool == TTool::Brixel)
        EXPECT_TRUE(target.startsWith(QByteArray("KVN\x1A", 4)));
    else
        EXPECT_EQ(target, kOldSkin.toLatin1()) << "a failed build keeps the last good skin";
}

// Gives names such as Option2_FailingTool; tools[] follows TTool's order.
std::string OutcomeName(const ::testing::TestParamInfo<TOutcomeCase>& info)
{
    static const char* const tools[] = {"Brixel", "FailingTool", "CannotStart"};
    return "Option" + std::to_string(info.param.Option) + "_" + tools[int(info.param.Tool)];
}

// All nine pairs of the three options and the three tools.
INSTANTIATE_TEST_SUITE_P(OptionsByTool, SkinBuildOutcome,
    ::testing::Values(TOutcomeCase{1, TTool::Brixel}, TOutcomeCase{1, TTool::Failing}, TOutcomeCase{1, TTool::CannotStart},
        TOutcomeCase{2, TTool::Brixel}, TOutcomeCase{2, TTool::Failing}, TOutcomeCase{2, TTool::CannotStart},
        TOutcomeCase{3, TTool::Brixel}, TOutcomeCase{3, TTool::Failing}, TOutcomeCase{3, TTool::CannotStart}),
    OutcomeName);

class SkinBuildDiskWaits : public SkinBuildTest, public ::testing::WithParamInterface<int> {};

// The build waits for the disk only for what it keeps, and once, when every file of the build
// folder is in place: options 1 and 2 keep the sources and pictures (the index, the page source,
// the picture; option 1 the batch file too, which option 2 deletes after the tool ran), option 3
// nothing; the tool is never waited for.
TEST_P(SkinBuildDiskWaits, OnceForTheFilesTheBuildKeeps)
{
    const int option = GetParam();
    SelectOption(option);
    // Reset here because the counter is global and earlier tests also synced.
    gDiskWaits = 0;
    gTreeAtFolderSync.clear();
    RunBuild();
    const int waits = gDiskWaits;
    // Indexed by option, with index 0 unused: one wait for options 1 and 2, none for option 3.
    const int expected[] = {0, 1, 1, 0};
    EXPECT_EQ(waits, expected[option]);
    if (option != 3) {
        // The snapshot is taken inside syncfs, relative to the synced build folder Demo. It shows
        // the folder was complete, batch file included, when the single sync ran.
        EXPECT_EQ(gTreeAtFolderSync, (QStringList{QStringLiteral("Bitmaps/"), QStringLiteral("Bitmaps/pic.bmp"),
                                                  QStringLiteral("Demo"), QStringLiteral("Demo.bat"), QStringLiteral("Home")}));
    }
    EXPECT_EQ(Build->LogLines().mid(Build->LogLines().size() - 3), kSuccess);
}

// The one wait for the disk can fail as a write can (the disk could not take the files): the
// build ends with its reason, as after a failed write.
TEST_F(SkinBuildTest, AFailedWaitForTheDiskEndsTheBuildWithItsReason)
{
    // Both options that keep files run on the same builder and folder. The error is cleared after
    // each build so that later syncs succeed.
    for (const int option : {1, 2}) {
        SelectOption(option);
        gFolderSyncError = EIO;
        RunBuild();
        gFolderSyncError = 0;
        QStringList expected = Head(option);
        expected << QStringLiteral("Saving Skin Source files...")
                 << QStringLiteral("Error: Cannot create file \"") + Out + QStringLiteral("Demo\". Input/output error");
        // Only option 2 reaches the delete line; option 1 ends right after the error.
        if (option == 2)
            expected << QStringLiteral("Delete Applications files...");
        expected << kErrors;
        ExpectLog(Build->LogLines(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, SkinBuildDiskWaits, ::testing::Values(1, 2, 3));

// Without a place of its own the builder opens over the main window, not in a corner of the
// screen.
TEST_F(SkinBuildTest, OpensOverTheMainWindow)
{
    QWidget main;
    main.resize(641, 484);
    // Placed so that the builder, centred on the main window, still fits on the screen.
    main.move(60, 50);  // the builder fits on the screen around the main window's centre
    main.show();
    SetApplicationMainForm(&main);
    // Registered so that ShowIDEForm can create the builder by its form name.
    RegisterIDEForm(TSkinBuild::FormName, IDEFormClass<TSkinBuild>(), 0, 0, 0);
    QPoint centre;
    // The hook runs once the dialog is shown modally and already placed. Rejecting it ends the
    // modal run so the test can go on.
    const TModalHook previous = SetModalHook([&](QDialog& dialog) {
        centre = dialog.frameGeometry().center();
        dialog.reject();
    });
    ShowIDEForm(TSkinBuild::FormName, nullptr, 0, -1, 0);
    SetModalHook(previous);
    SetApplicationMainForm(nullptr);
    // Clears the registry and the global forms set up here, so they don't reach later tests.
    FreeIDEGlobals();
    // Within 4 pixels of the main window's centre, allowing for rounding and frame sizes.
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 4)
        << centre.x() << "," << centre.y();
}

TEST_F(SkinBuildTest, StoreHoldsTheToolOnlyWithItsRunBit)
{
    // The store holds exactly one item, the tool, packed with the strongest zip mode and marked
    // executable.
    ASSERT_EQ(Build->RessourceStore1.Items().Count(), 1);
    const TPackedItem& item = Build->RessourceStore1.Items().Items(0);
    EXPECT_EQ(item.Name(), QStringLiteral("Brixel.exe"));
    EXPECT_EQ(item.StoreMode(), TStoreMode::smZipMax);
    EXPECT_TRUE(item.Executable());
}

TEST_F(SkinBuildTest, TitleOfAnExistingFolderKeepsItsOtherFiles)
{
    // The user's own files, in the build folder and in its subfolders, must survive option 3's
    // clean-up.
    WriteFile(Out + QStringLiteral("Demo/notes.txt"), "mine");
    WriteFile(Out + QStringLiteral("Demo/Bitmaps/keep.bmp"), "mine too");
    WriteFile(Out + QStringLiteral("Demo/Sub/deep.txt"), "and this");
    SelectOption(3);
    RunBuild();
    EXPECT_EQ(Build->LogLines().mid(Build->LogLines().size() - 3), kSuccess);
    QStringList left{QStringLiteral("Demo/"), QStringLiteral("Demo.kvn"), QStringLiteral("Demo/Bitmaps/"),
        QStringLiteral("Demo/Bitmaps/keep.bmp"), QStringLiteral("Demo/Sub/"), QStringLiteral("Demo/Sub/deep.txt"),
        QStringLiteral("Demo/notes.txt")};
    left.sort();
    EXPECT_EQ(Tree(Out), left);
}

TEST_F(SkinBuildTest, OptionThreeRemovesTheBuildFolderWhenOnlyItsFilesWereThere)
{
    SelectOption(3);
    RunBuild();
    // With nothing else in it, the build folder Demo/ itself is removed, leaving only the skin.
    EXPECT_EQ(Tree(Out), QStringList{QStringLiteral("Demo.kvn")});
}

TEST_F(SkinBuildTest, FolderWithoutTrailingSeparatorBuildsInsideIt)
{
    // Without its separator, Out must still be used as the folder, and not as a prefix that would
    // build into ".../SkinsDemo".
    Build->Edit1->setText(ExcludeTrailingPathDelimiter(Out));
    SelectOption(2);
    RunBuild();
    EXPECT_TRUE(QFileInfo(Out + QStringLiteral("Demo.kvn")).isFile());
    EXPECT_TRUE(QFileInfo(Out + QStringLiteral("Demo/Home")).isFile());
    EXPECT_FALSE(QFileInfo::exists(ExcludeTrailingPathDelimiter(Out) + QStringLiteral("Demo")))
        << "nothing is built beside the output folder";
}

TEST_F(SkinBuildTest, MissingOutputFolderEndsWithErrorsForEveryOption)
{
    const QString missing = Folder.Path() + QStringLiteral("NoSuchFolder/");
    Build->Edit1->setText(missing);
    // Each option fails at the same point, right after "Saving Skin Source files...", and the
    // builder never creates the folder.
    for (int option : {1, 2, 3}) {
        SelectOption(option);
        RunBuild();
        QStringList expected = Head(option);
        // The cause is named, not the batch file that is missing because of it.
        expected << QStringLiteral("Saving Skin Source files...")
                 << QStringLiteral("Error: Folder ") + missing + QStringLiteral(" NOT exists") << kErrors;
        ExpectLog(Build->LogLines(), expected);
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// A title, a page file name and an image name to give the skin, plus the one of them the builder
// must name as refused.
struct TUnsafeCase {
    const char* Title;
    const char* FileName;
    const char* ImageName;
    const char* Refused;
};

class SkinBuildUnsafeName : public SkinBuildTest, public ::testing::WithParamInterface<TUnsafeCase> {};

TEST_P(SkinBuildUnsafeName, IsRefusedBeforeAnythingIsWrittenOrRun)
{
    const TUnsafeCase& c = GetParam();
    Skin->SetTITLE(QString::fromUtf8(c.Title));
    TSkinPage* page = Skin->SkinPagesList().Items(0);
    page->SetFILENAME(QString::fromUtf8(c.FileName));
    static_cast<TPagePicture*>(page->Objects().Items(0))->SetImageName(QString::fromUtf8(c.ImageName));
    // The whole program folder is compared, not just Out, so a name that escapes Out through ".."
    // would show up too.
    const QStringList before = Tree(Folder.Path());
    SelectOption(3);
    RunBuild();
    // The refusal comes straight after the head lines, with no "Saving" line, so names are checked
    // before anything is written.
    QStringList expected = Head(3);
    expected << QStringLiteral("Error: Name \"") + QString::fromUtf8(c.Refused) + QStringLiteral("\" can not be used as a file name")
             << kErrors;
    ExpectLog(Build->LogLines(), expected);
    EXPECT_EQ(Tree(Folder.Path()), before);
}

// Covers ".", "..", the empty name, both kinds of path separator, a leading "--" and a control
// character, across all three names.
INSTANTIATE_TEST_SUITE_P(Names, SkinBuildUnsafeName,
    ::testing::Values(TUnsafeCase{"..", "Home", "pic", ".."}, TUnsafeCase{".", "Home", "pic", "."},
        TUnsafeCase{"", "Home", "pic", ""}, TUnsafeCase{"up/../..", "Home", "pic", "up/../.."},
        TUnsafeCase{"back\\slash", "Home", "pic", "back\\slash"}, TUnsafeCase{"--list", "Home", "pic", "--list"},
        TUnsafeCase{"Demo", "../Home", "pic", "../Home"}, TUnsafeCase{"Demo", "..", "pic", ".."},
        TUnsafeCase{"Demo", "Home", "../../pic", "../../pic"}, TUnsafeCase{"Demo", "Home", "a\x01z", "a\x01z"}),
    [](const ::testing::TestParamInfo<TUnsafeCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(SkinBuildTest, ShellCharactersInTheTitleReachTheToolAsOneArgument)
{
    // The title names the skin file, so a single file carrying every one of these characters shows
    // the title came through the tool run unchanged.
    Skin->SetTITLE(QStringLiteral("a;b&c|d$(x)`y`"));
    SelectOption(3);
    RunBuild();
    EXPECT_EQ(Build->LogLines().mid(Build->LogLines().size() - 3), kSuccess);
    EXPECT_EQ(Tree(Out), QStringList{QStringLiteral("a;b&c|d$(x)`y`.kvn")});
}

TEST_F(SkinBuildTest, BatchLineNamingAProgramOutsideTheBuildFolderIsNotRun)
{
    // SourcesWriter replaces the step that saves the sources. Here it saves them as usual, then
    // overwrites the batch file with a line that runs /bin/sh.
    Build->SourcesWriter = [this](TSkinComponent& skin, const QString& dir) {
        WriteSkinSources(&skin, dir);
        WriteFile(dir + QStringLiteral("Demo/Demo.bat"), "/bin/sh -c \"touch ../ran\"\r\n");
    };
    SelectOption(2);
    RunBuild();
    const QStringList log = Build->LogLines();
    // The builder reports the batch file as holding no command: no kPrease line is logged, and no
    // file "ran" is created in Out.
    EXPECT_TRUE(log.contains(QStringLiteral("Error: File ") + Out + QStringLiteral("Demo/Demo.bat holds no command")));
    EXPECT_FALSE(log.contains(kPrease));
    EXPECT_EQ(log.mid(log.size() - 3), kErrors);
    EXPECT_FALSE(QFileInfo::exists(Out + QStringLiteral("ran")));
}

TEST_F(SkinBuildTest, WriterErrorEndsTheBuildWithTheErrorLines)
{
    // A writer that throws: its message is logged as given, and option 3 still logs both delete
    // steps.
    Build->SourcesWriter = [](TSkinComponent&, const QString&) {
        throw Exception(QStringLiteral("Cannot create file \"x\". Permission denied"));
    };
    WriteFile(Out + QStringLiteral("Demo.kvn"), kOldSkin.toLatin1());
    SelectOption(3);
    RunBuild();
    QStringList expected = Head(3);
    expected << QStringLiteral("Saving Skin Source files...")
             << QStringLiteral("Error: Cannot create file \"x\". Permission denied")
             << QStringLiteral("Delete Applications files...") << QStringLiteral("Delete Skin source files...") << kErrors;
    ExpectLog(Build->LogLines(), expected);
    // The older skin survives a failed build.
    EXPECT_EQ(ReadFile(Out + QStringLiteral("Demo.kvn")), kOldSkin.toLatin1());
}

// Whatever kind of error a build meets, such as memory running out while the pictures are
// written, the build ends with its message in the error colour, and the window closes again.
TEST_F(SkinBuildTest, AnyErrorEndsTheBuildWithItsMessageAndTheWindowCloses)
{
    struct TCase {
        const char* Name;
        std::function<void()> Raise;
        QString Line;
    };
    // One case per kind of throw: std::bad_alloc, another std::exception, the program's own
    // exception type and a value that is not an exception. Each has the line it must log.
    const TCase cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, QStringLiteral("Error: Out of memory")},
        {"a standard error", [] { throw std::runtime_error("disk on fire"); }, QStringLiteral("Error: disk on fire")},
        {"the program's own", [] { throw EFCreateError(QStringLiteral("Cannot create file \"x\". Permission denied")); },
         QStringLiteral("Error: Cannot create file \"x\". Permission denied")},
        {"something else", [] { throw 42; }, QStringLiteral("Error: Unknown error")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Captures c by reference; c lives in cases for the whole loop, which is longer than the
        // build.
        Build->SourcesWriter = [&c](TSkinComponent&, const QString&) { c.Raise(); };
        SelectOption(2);
        RunBuild();
        QStringList expected = Head(2);
        expected << QStringLiteral("Saving Skin Source files...") << c.Line << QStringLiteral("Delete Applications files...")
                 << kErrors;
        const QStringList log = Build->LogLines();
        ExpectLog(log, expected);
        const int line = int(log.indexOf(c.Line));
        ASSERT_GE(line, 0);
        // IsErrorLine takes an index into LogLines.
        EXPECT_TRUE(Build->IsErrorLine(line));
        // Both buttons are enabled again after the failed build.
        EXPECT_TRUE(Build->FlatButton1->isEnabled());
        EXPECT_TRUE(Build->FlatButton2->isEnabled());

        // Shown as the program shows it, modally: the build fails and Close closes.
        bool closed = false;
        // ExecuteFor shows the builder modally. From inside that run, the hook builds with
        // FlatButton2 and then closes with FlatButton1.
        const TModalHook previous = SetModalHook([&](QDialog& dialog) {
            Build->FlatButton2->click();
            Build->FlatButton1->click();
            closed = !dialog.isVisible();
            if (!closed)
                dialog.done(QDialog::Rejected);   // the test goes on either way
        });
        Build->ExecuteFor(nullptr, 0, -1, 0);
        SetModalHook(previous);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(Build->isVisible());
    }
}

// A write that fails is logged with the reason of the call that failed: the file cut off as a
// full disk cuts it off, a folder that cannot be made because a file has its name.
TEST_F(SkinBuildTest, AFailedWriteIsLoggedWithItsOwnReason)
{
    auto* picture = static_cast<TPagePicture*>(Skin->SkinPagesList().Items(0)->Objects().Items(0));
    // 200 x 200 = 40000 pixels, so even at one byte per pixel the bitmap is larger than the
    // 32768-byte limit.
    picture->Bitmap.SetSize(200, 200, 0xFF336699);  // far more than the limit below
    SelectOption(2);
    // RLIMIT_FSIZE caps the size of every file the process writes. A write past it fails with
    // EFBIG and raises SIGXFSZ, which would end the process, so the signal is ignored first.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 32 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    RunBuild();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousSignal);
    QStringList expected = Head(2);
    expected << QStringLiteral("Saving Skin Source files...")
             << QStringLiteral("Error: Cannot create file \"") + Out + QStringLiteral("Demo/Bitmaps/pic.bmp\". File too large")
             << QStringLiteral("Delete Applications files...") << kErrors;
    ExpectLog(Build->LogLines(), expected);

    QDir(Out + QStringLiteral("Demo")).removeRecursively();
    // A file named Demo sits where the build folder belongs, so creating Demo/Bitmaps fails.
    WriteFile(Out + QStringLiteral("Demo"), "a file where the build folder belongs");
    RunBuild();
    const QStringList log = Build->LogLines();
    ASSERT_GT(log.size(), 6);
    // log[6] is the line after the five head lines and "Saving Skin Source files...".
    EXPECT_TRUE(log[6].startsWith(QStringLiteral("Error: Cannot create folder \"") + Out + QStringLiteral("Demo/Bitmaps\". ")))
        << log[6].toStdString();
    // The reason logged must not be "No such file or directory".
    EXPECT_FALSE(log[6].endsWith(QStringLiteral("No such file or directory"))) << log[6].toStdString();
}

// Lines that report a failure stand out in a colour of their own; the lines after them are
// in the log's colour again.
TEST_F(SkinBuildTest, ErrorLinesHaveAColourOfTheirOwn)
{
    UseTool(TTool::Failing);
    SelectOption(2);
    RunBuild();
    const QStringList log = Build->LogLines();
    QStringList errors, others;
    // Splits the log by IsErrorLine, keeping the order of each part.
    for (int i = 0; i < log.size(); ++i)
        (Build->IsErrorLine(i) ? errors : others) << log[i];
    // Only the tool's error line, the Error line and the kErrors block, its blank line included,
    // carry the error colour.
    EXPECT_EQ(errors, (QStringList{QStringLiteral("Demo:6: error: made to fail"),
                                   QStringLiteral("Error: Brixel.exe ended with exit code 1")} + kErrors));
    EXPECT_TRUE(others.contains(QStringLiteral("Delete Applications files...")));
    EXPECT_TRUE(others.contains(QStringLiteral("Brixel: compiling skin source Demo")));

    // Seen on the screen: the log shows both colours.
    Build->show();
    // Grabs the visible log area; at least one strongly red pixel and one strongly green pixel
    // must appear. The thresholds are loose so that anti-aliased text still counts.
    const QImage shot = Build->Memo1->viewport()->grab().toImage();
    bool red = false, lime = false;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            red = red || (c.red() > 200 && c.green() < 140 && c.blue() < 140);
            lime = lime || (c.green() > 200 && c.red() < 100 && c.blue() < 100);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(lime);
}

// Two different pictures for one bitmap file: the log warns, in the error colour, and the
// build goes on (the later picture is the one written, as before).
TEST_F(SkinBuildTest, TwoDifferentPicturesUnderOneFileNameAreWarnedOf)
{
    TSkinPage* page = Skin->SkinPagesList().Items(0);
    auto* same = static_cast<TPagePicture*>(page->Objects().Add(TPagePicture::StaticClass()));
    same->SetImageName(QStringLiteral("pic"));
    // The same size and colour under the same name, so no warning is given for it.
    same->Bitmap.SetSize(4, 3, 0xFF336699);   // the same picture again: no warning
    TSkinPopUp* popup = Skin->SkinPopUpsList().Add();
    popup->SetFILENAME(QStringLiteral("Popup_1"));
    auto* other = static_cast<TPagePicture*>(popup->Objects().Add(TPagePicture::StaticClass()));
    other->SetImageName(QStringLiteral("pic"));
    // A different size under the same name, in a popup; it comes later and is the one kept.
    other->Bitmap.SetSize(2, 2, 0xFF000000);
    SelectOption(1);
    RunBuild();
    const QStringList log = Build->LogLines();
    const QString warning = QStringLiteral("Warning: Two different pictures are written as \"pic.bmp\": "
                                           "4 x 3 of page \"Home\", then 2 x 2 of popup \"Popup_1\", which is kept");
    // The warning comes right after the head lines, before saving starts.
    ExpectLog(log, Head(1) + QStringList{warning, QStringLiteral("Saving Skin Source files...")} + kSuccess);
    EXPECT_TRUE(Build->IsErrorLine(int(log.indexOf(warning))));
    EXPECT_FALSE(Build->IsErrorLine(int(log.indexOf(kSuccess[0]))));
    Build->show();
    // Saves a screenshot of the warning for viewing; nothing is asserted on it.
    SaveGrab(*Build, QStringLiteral("builder-picture-clash.png"));
}

// A long line wraps inside the log instead of running out of sight to the right.
TEST_F(SkinBuildTest, LongLinesWrapInsideTheLog)
{
    // Three 30-character folders plus a long name without blanks, so the line cannot wrap at a
    // space.
    const QString deep = Out + QString(30, u'd') + u'/' + QString(30, u'e') + u'/' + QString(30, u'f')
        + QStringLiteral("/NoBlanksAnywhereInThisVeryLongFolderNameOfTheOutputFolder/");
    Build->Edit1->setText(deep);
    Build->resize(600, 400);
    Build->show();
    SelectOption(1);
    RunBuild();
    QApplication::processEvents();
    // A horizontal scroll range of 0 means no line runs past the right edge.
    EXPECT_EQ(Build->Memo1->horizontalScrollBar()->maximum(), 0);
    // Block 6 must hold the long path and must be laid out on more than one line.
    const QTextBlock line = Build->Memo1->document()->findBlockByNumber(6);
    ASSERT_TRUE(line.text().contains(QStringLiteral("NoBlanksAnywhere")));
    EXPECT_GT(line.layout()->lineCount(), 1);
}

TEST_F(SkinBuildTest, WindowStaysResponsiveWhileTheToolRuns)
{
    // The tool runs until the test has tried the window.
    const QString release = Folder.Path() + QStringLiteral("tool may end");
    // The failing tool reads this variable and waits until the named file exists; the timer below
    // creates the file.
    qputenv("VELMORAN_FAILING_BRIXEL_WAIT_FOR", QFile::encodeName(release));
    UseTool(TTool::Failing);
    SelectOption(2);
    Build->show();
    QSignalSpy finished(Build.get(), &TSkinBuild::BuildFinished);
    Build->ActionBuildExecute();
    // Unset right after the start, since the started process has already received its environment.
    qunsetenv("VELMORAN_FAILING_BRIXEL_WAIT_FOR");
    ASSERT_TRUE(Build->Building());
    EXPECT_FALSE(Build->FlatButton2->isEnabled());
    bool timerRan = false;
    // Runs from the event loop while the tool is still running, which shows the loop is not
    // blocked. Close and a second build are both tried while Building() is true.
    QTimer::singleShot(0, Build.get(), [&] {
        timerRan = Build->Building();
        Build->ActionCloseExecute();  // refused while the tool runs
        Build->ActionBuildExecute();  // a second build does not start
        QFile mayEnd(release);
        EXPECT_TRUE(mayEnd.open(QIODevice::WriteOnly));
    });
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(timerRan);
    // Still one signal and one kPrease line: the second build never started, and the window stayed
    // open.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(Build->isVisible());
    EXPECT_TRUE(Build->FlatButton2->isEnabled());
    EXPECT_EQ(Build->LogLines().count(kPrease), 1);
}

TEST_F(SkinBuildTest, SkinWithoutPagesIsRefused)
{
    Skin->SkinPagesList().Clear();
    bool shown = false;
    const TModalHook previous = SetModalHook([&](QDialog& dialog) {
        shown = true;
        dialog.reject();
    });
    // Returns 0 and shows only a message, never the builder; the scripted dialogs record its text.
    EXPECT_EQ(Build->ExecuteFor(nullptr, 0, -1, 0), 0);
    SetModalHook(previous);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Dialogs->Texts(), QStringList{QStringLiteral("Sorry..Skin has no Pages!...")});
}

TEST_F(SkinBuildTest, OpensModallyWithTheSkinsFolderAndReadyLines)
{
    // On opening, the folder field takes this setting and replaces what was typed.
    GetProgramSettings()->DirForZ208Skins = Folder.Path() + QStringLiteral("Default/");
    Build->Edit1->setText(QStringLiteral("typed before"));
    QStringList log;
    QString folder;
    const TModalHook previous = SetModalHook([&](QDialog& dialog) {
        log = Build->LogLines();
        folder = Build->Edit1->text();
        EXPECT_TRUE(Build->Memo1->isReadOnly());
        dialog.close();
    });
    Build->ExecuteFor(nullptr, 0, -1, 0);
    SetModalHook(previous);
    // Opening resets the log to the version line and "Ready..." with three dots, unlike the
    // "Ready.." of a new window.
    EXPECT_EQ(log, (QStringList{TSkinBuild::VersionLine(), QStringLiteral("Ready...")}));
    EXPECT_EQ(folder, GetProgramSettings()->DirForZ208Skins);
    EXPECT_EQ(Build->windowTitle(), QStringLiteral("Skin Builder"));
    // Option 3 is the one checked when the builder opens.
    EXPECT_TRUE(Build->cBuild3->isChecked());
    EXPECT_TRUE(Dialogs->Texts().isEmpty());
}

TEST_F(SkinBuildTest, NewWindowSaysReady)
{
    TSkinBuild fresh;
    EXPECT_EQ(fresh.LogLines(), QStringList{QStringLiteral("Ready..")});
    EXPECT_TRUE(fresh.cBuild3->isChecked());
}

TEST_F(SkinBuildTest, FolderPickerSetsTheSkinDirectoryEvenWithoutABuild)
{
    // The picked path comes back without a separator; the builder adds one, both in the skin's
    // directory and in the field.
    Dialogs->QueueFileName(Folder.Path() + QStringLiteral("Picked"));
    Build->SpeedButton1Click();
    EXPECT_EQ(Skin->SkinDirectory(), Folder.Path() + QStringLiteral("Picked/"));
    EXPECT_EQ(Build->Edit1->text(), Folder.Path() + QStringLiteral("Picked/"));
    EXPECT_DOUBLE_EQ(Build->windowOpacity(), 1.0);

    // nullopt stands for a cancelled picker, after which the field keeps its text.
    Dialogs->QueueFileName(std::nullopt);
    Build->SpeedButton1Click();
    EXPECT_EQ(Build->Edit1->text(), Folder.Path() + QStringLiteral("Picked/"));
    ASSERT_EQ(Dialogs->Calls().size(), 2u);
    EXPECT_EQ(Dialogs->Calls()[0].Kind, QStringLiteral("PickFolder"));
}

// A help library that records each call instead of showing help. The vector belongs to the test
// and must outlive the viewer.
struct TRecordingHelp : IHtmlHelpLibrary {
    std::vector<THtmlHelpCall>* Calls;
    explicit TRecordingHelp(std::vector<THtmlHelpCall>* calls) : Calls(calls) {}
    void HtmlHelp(const THtmlHelpCall& call) override { Calls->push_back(call); }
};

TEST_F(SkinBuildTest, F1ShowsTheBuildersHelpContext)
{
    const QString helpFile = Folder.File(QStringLiteral("Velmoran.chm"));
    // Creates an empty file so that a help file exists.
    QFile(helpFile).open(QIODevice::WriteOnly);
    SetApplicationHelpFile(helpFile);
    std::vector<THtmlHelpCall> calls;
    InstallHtmlHelpViewer([&calls] { return std::make_unique<TRecordingHelp>(&calls); });
    QAction* help = nullptr;
    // Finds the action bound to the standard help-contents key; help stays null if none is bound.
    for (QAction* action : Build->actions())
        if (action->shortcut() == QKeySequence(QKeySequence::HelpContents))
            help = action;
    if (help)
        help->trigger();
    UninstallHtmlHelpViewer();
    SetApplicationHelpFile(QString());

    ASSERT_NE(help, nullptr) << "no F1 action";
    // Closing the viewer adds its own call after the request.
    ASSERT_GE(calls.size(), 1u);
    EXPECT_EQ(calls[0].Command, THHCommand::HH_HELP_CONTEXT);
    EXPECT_EQ(calls[0].Context, 30070u);
}

TEST_F(SkinBuildTest, FolderPickerIsTheDataModulesOneStartingAtTheTypedFolder)
{
    // Created only to compare its folder dialog title with the one the builder used.
    TSkinModule module;
    Build->Edit1->setText(Folder.Path() + QStringLiteral("Typed/"));
    Dialogs->QueueFileName(Folder.Path() + QStringLiteral("Picked"));
    Build->SpeedButton1Click();
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    EXPECT_EQ(Dialogs->Calls()[0].Kind, QStringLiteral("PickFolder"));
    EXPECT_EQ(Dialogs->Calls()[0].Text, module.FolderDialog1Title);
    // The picker starts at the folder typed in Edit1.
    EXPECT_EQ(Dialogs->Calls()[0].Options.InitialDir, Folder.Path() + QStringLiteral("Typed/"));
    EXPECT_EQ(Build->Edit1->text(), Folder.Path() + QStringLiteral("Picked/"));
}

} // namespace

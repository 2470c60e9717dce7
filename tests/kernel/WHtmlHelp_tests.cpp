/*
 * Tests the HTML help layer by installing a viewer whose library factory returns a recorder, so
 * each help request becomes a THtmlHelpCall appended to the fixture's vector instead of opening a
 * window. SetUp creates two empty help files in a temporary folder, names one as the application
 * help file and installs the viewer. TearDown uninstalls it and clears the help file, so each test
 * starts without a viewer. The tests check which command, file, context and keyword reach the
 * library, and that requests for missing files, or made without a viewer, reach it not at all.
 */
#include "kernel/WHtmlHelp.h"

#include "platform/core/Dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fake library that pushes every call into a vector the fixture owns. The pointer stays valid
// because TearDown uninstalls the viewer before the fixture's members are destroyed.
struct TRecordingLibrary : IHtmlHelpLibrary {
    std::vector<THtmlHelpCall>* Calls;
    explicit TRecordingLibrary(std::vector<THtmlHelpCall>* calls) : Calls(calls) {}
    void HtmlHelp(const THtmlHelpCall& call) override { Calls->push_back(call); }
};

class HtmlHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTmp.isValid());
        FHelpFile = FTmp.filePath(QStringLiteral("Velmoran.chm"));
        FOtherFile = FTmp.filePath(QStringLiteral("Other.chm"));
        // The files must exist on disk: the first test shows that removing the help file stops the
        // request from reaching the library.
        for (const QString& f : {FHelpFile, FOtherFile}) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        SetApplicationHelpFile(FHelpFile);
        // The factory captures this, so the recorder writes into this fixture's FCalls.
        InstallHtmlHelpViewer([this] { return std::make_unique<TRecordingLibrary>(&FCalls); });
        // A factory that returns a null library leaves this false, as the HtmlHelpMissing test
        // shows.
        ASSERT_TRUE(HtmlHelpLoaded());
    }
    void TearDown() override
    {
        UninstallHtmlHelpViewer();
        SetApplicationHelpFile(QString());
    }

    QTemporaryDir FTmp;
    QString FHelpFile, FOtherFile;
    std::vector<THtmlHelpCall> FCalls;
};

} // namespace

TEST_F(HtmlHelp, ContextRequestsOpenTheContextInTheHelpFile)
{
    EXPECT_TRUE(ApplicationHelpContext(1003));
    ASSERT_EQ(FCalls.size(), 1u);
    EXPECT_EQ(FCalls[0].Command, THHCommand::HH_HELP_CONTEXT);
    EXPECT_EQ(FCalls[0].File, FHelpFile);
    EXPECT_EQ(FCalls[0].Context, 1003u);

    // Once the file is gone, the same context request makes no new call.
    QFile::remove(FHelpFile);
    ApplicationHelpContext(1003);
    EXPECT_EQ(FCalls.size(), 1u);
}

TEST_F(HtmlHelp, AContextNamingAnotherExistingFileIsShownFromTheDefaultFile)
{
    // A context that names another existing file is still shown from the application help file,
    // and a context that names a missing file makes no call.
    HelpManager().ShowContextHelp(1001, FOtherFile);
    ASSERT_EQ(FCalls.size(), 1u);
    EXPECT_EQ(FCalls[0].File, FHelpFile);
    HelpManager().ShowContextHelp(1001, FTmp.filePath(QStringLiteral("Missing.chm")));
    EXPECT_EQ(FCalls.size(), 1u);
}

TEST_F(HtmlHelp, TopicAndKeywordAndContentsRequests)
{
    ApplicationHelpJump(QStringLiteral("TPageLABEL.htm"));
    ApplicationHelpKeyword(QStringLiteral("Label"));
    ApplicationHelpContents();
    ASSERT_EQ(FCalls.size(), 3u);
    EXPECT_EQ(FCalls[0].Command, THHCommand::HH_DISPLAY_TOPIC);
    // The topic is appended to the file path after "::/", e.g. the help file's path followed by
    // "::/TPageLABEL.htm".
    EXPECT_EQ(FCalls[0].File, FHelpFile + QStringLiteral("::/TPageLABEL.htm"));
    EXPECT_EQ(FCalls[1].Command, THHCommand::HH_DISPLAY_INDEX);
    EXPECT_EQ(FCalls[1].File, FHelpFile);
    EXPECT_EQ(FCalls[1].Keyword, QStringLiteral("Label"));
    EXPECT_EQ(FCalls[2].Command, THHCommand::HH_DISPLAY_TOC);
}

TEST_F(HtmlHelp, TheHelpFileIsFoundWithoutRegardToCase)
{
    // The set name differs from the file on disk only in the case of its extension, yet the
    // recorded file is the one on disk.
    SetApplicationHelpFile(FTmp.filePath(QStringLiteral("Velmoran.Chm")));
    ApplicationHelpContext(1);
    ASSERT_EQ(FCalls.size(), 1u);
    EXPECT_EQ(FCalls[0].File, FHelpFile);
}

TEST_F(HtmlHelp, ViewerAnswersAndSelectorPicksTheViewer)
{
    TVLHelpViewer* viewer = HelpManager().Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetViewerName(), QStringLiteral("HtmlHelp"));
    EXPECT_EQ(viewer->GetHelpStrings(QStringLiteral("Page")), QStringList{QStringLiteral("HtmlHelp: Page")});
    EXPECT_FALSE(viewer->CallWinHelp());
    // With an empty keyword list, the selector is expected to answer one less than the viewer's
    // ID.
    EXPECT_EQ(TVLHelpSelector(*viewer).SelectKeyword({}), viewer->ViewerID() - 1);
    // A default tester can show no context and has no default help file.
    const TVLHelpTester tester;
    EXPECT_FALSE(tester.CanShowContext(1, FHelpFile));
    EXPECT_TRUE(tester.GetDefaultHelpFile().isEmpty());
}

TEST_F(HtmlHelp, ShutdownClosesAllHelpWindowsAndReleasesTheViewer)
{
    // The only recorded call is the close-all sent on uninstall. Afterwards the manager has no
    // viewer, and context requests fail.
    UninstallHtmlHelpViewer();
    ASSERT_EQ(FCalls.size(), 1u);
    EXPECT_EQ(FCalls[0].Command, THHCommand::HH_CLOSE_ALL);
    EXPECT_EQ(HelpManager().Viewer(), nullptr);
    EXPECT_FALSE(ApplicationHelpContext(1));
}

// Not a fixture, so no help file is set. Each factory returns a null library, and the two installs
// must raise the warning only once.
TEST(HtmlHelpMissing, TheWarningBoxAppearsOnceAndNoViewerIsRegistered)
{
    TScriptedDialogsGuard dialogs;
    InstallHtmlHelpViewer([] { return std::unique_ptr<IHtmlHelpLibrary>(); });
    InstallHtmlHelpViewer([] { return std::unique_ptr<IHtmlHelpLibrary>(); });
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    EXPECT_EQ(dialogs->Calls()[0].Text,
              QStringLiteral("Unable to view HTML help (*.chm). Update windows help system. Get new \"HHCTRL.OCX\" library."));
    EXPECT_EQ(dialogs->Calls()[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(dialogs->Calls()[0].Caption, QStringLiteral("Warning!"));
    EXPECT_FALSE(HtmlHelpLoaded());
    EXPECT_FALSE(ApplicationHelpContext(1));
    // Uninstalls even though no viewer was registered, so later tests start from a clean state.
    UninstallHtmlHelpViewer();
}

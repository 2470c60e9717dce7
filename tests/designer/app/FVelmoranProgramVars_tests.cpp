/*
 * Tests for the designer's program settings. They cover Create's defaults, the fallback of each
 * working folder to the user's working folder when its sub-folder is missing, and a first and a
 * second start in a fresh home. Further tests cover a settings file left beside the program, the
 * INI sections and keys written and read back, reopening the last project, the global settings
 * pointer, help contexts and topics, and the editor hooks. Tests that start the program free the
 * IDE globals around the start, and tests that save projects register the page-object classes
 * first.
 */
#include "designer/app/FVelmoranProgramVars.h"

#include "document/UnitClipboard.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "kernel/WHtmlHelp.h"
#include "designer/support/DesignerTestSupport.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace DesignerTest;

namespace {

// Create answers an owning pointer. Its names and paths follow the folder scope, it owns a skin
// and a clipboard, the splitter positions are zero and the project header is all zero bytes.
TEST(ProgramSettings, CreateNamesTheProductAndOwnsSkinAndClipboard)
{
    TProgramFolderScope folder;
    auto settings = TProgramSettings::Create();
    EXPECT_EQ(settings->ProductName, QStringLiteral("Velmoran"));
    EXPECT_EQ(settings->ProductVersion, QStringLiteral("2.350"));
    EXPECT_EQ(settings->SettingsFileName, QStringLiteral("VelmoranSettings.log"));
    EXPECT_EQ(settings->ProgramFolder, folder.ProgramPath());
    EXPECT_EQ(settings->SettingsPath, folder.ConfigFile(QStringLiteral("VelmoranSettings.log")));
    EXPECT_EQ(settings->LastProjectFile, QStringLiteral("Untilted"));
    EXPECT_FALSE(settings->LoadLastProject);
    ASSERT_NE(settings->Skin, nullptr);
    ASSERT_NE(settings->Clipboard, nullptr);
    EXPECT_EQ(settings->Skin->TITLE(), TSkinComponent::DefaultTitle);
    EXPECT_EQ(settings->EditorPageSplitPosTop, 0);
    EXPECT_EQ(settings->EditorPopUpSplitPosLeft, 0);
    // ASSERT_EQ stops at the first non-zero byte, so a bad header gives one failure rather than
    // one per byte.
    for (uint8_t b : settings->ProjectHeader)
        ASSERT_EQ(b, 0);
    // The three folders are published, so the inspector and the stream see them.
    for (const char* name : {"DirforSkinProjects", "DirForZ208Skins", "DirForImages", "DirForExecutables"})
        EXPECT_NE(settings->ClassType().FindProperty(QLatin1String(name)), nullptr) << name;
}

// One start of the program: the sub-folders made beforehand in the working folder and, for each
// settings folder, whether it should point into its own sub-folder.
struct FolderCase {
    QStringList existing;
    bool projects, skins, images, libraries; // whether each is its own folder
};

TEST(ProgramSettings, MissingFoldersFallBackToTheUsersWorkingFolder)
{
    // The cases run from no folders to all four, plus two mixes, so each folder's fallback is also
    // seen apart from the others.
    const std::vector<FolderCase> cases = {
        {{}, false, false, false, false},
        {{QStringLiteral("Skin Projects"), QStringLiteral("Skins"), QStringLiteral("Images"), QStringLiteral("Libraries")},
         true, true, true, true},
        {{QStringLiteral("Images")}, false, false, true, false},
        {{QStringLiteral("Skins"), QStringLiteral("Libraries")}, false, true, false, true},
    };
    for (const FolderCase& c : cases) {
        // Each case gets a fresh scope, so folders made for one case are absent from the next.
        TProgramFolderScope folder;
        for (const QString& name : c.existing)
            folder.MakeFolder(name);
        auto settings = TProgramSettings::Create();
        const QString working = folder.Path();
        // An existing folder gives the working folder, its name and a trailing "/". A missing one
        // gives the working folder itself. For example, with only Images made, DirForImages ends
        // in "Images/" and the other three equal the working folder.
        const auto expect = [&](bool own, const char* name) { return own ? working + QLatin1String(name) + QLatin1Char('/') : working; };
        const QString what = c.existing.join(QLatin1Char(','));
        EXPECT_EQ(settings->DirforSkinProjects, expect(c.projects, "Skin Projects")) << what.toStdString();
        EXPECT_EQ(settings->DirForZ208Skins, expect(c.skins, "Skins")) << what.toStdString();
        EXPECT_EQ(settings->DirForImages, expect(c.images, "Images")) << what.toStdString();
        EXPECT_EQ(settings->LibrariesFolder, expect(c.libraries, "Libraries")) << what.toStdString();
        // In every case the textures folder equals the images folder, and the global
        // LastMatrixFolder equals the libraries folder.
        EXPECT_EQ(settings->DirForTextures, settings->DirForImages) << what.toStdString();
        EXPECT_EQ(LastMatrixFolder, settings->LibrariesFolder) << what.toStdString();
    }
}

TEST(ProgramSettings, AStartWithAFreshHomeKeepsEveryFileInTheUsersFolders)
{
    TProgramFolderScope program;
    // The temporary home points HOME at an empty folder and unsets XDG_CONFIG_HOME. The settings
    // path and working folders below are therefore those of a new user's home.
    const TTemporaryHome home;
    FreeIDEGlobals();
    RegisterPageObjectClasses();
    auto settings = TProgramSettings::CreateAtStart();
    const QString working = home.Path() + QStringLiteral("Velmoran/");
    EXPECT_EQ(settings->SettingsPath, home.Path() + QStringLiteral(".config/Velmoran/VelmoranSettings.log"));
    EXPECT_EQ(settings->DirforSkinProjects, working + QStringLiteral("Skin Projects/"));
    EXPECT_EQ(settings->DirForZ208Skins, working + QStringLiteral("Skins/"));
    EXPECT_EQ(settings->DirForImages, working + QStringLiteral("Images/"));
    EXPECT_EQ(settings->LibrariesFolder, working + QStringLiteral("Libraries/"));
    EXPECT_EQ(settings->DirForLibraries, working + QStringLiteral("Libraries/"));
    EXPECT_EQ(LastMatrixFolder, working + QStringLiteral("Libraries/"));
    EXPECT_EQ(settings->Skin->SkinDirectory(), working);
    // The first start makes every working folder, the executables folder included.
    for (const QString* folder : {&settings->DirforSkinProjects, &settings->DirForZ208Skins, &settings->DirForImages,
                                  &settings->LibrariesFolder, &settings->DirForExecutables})
        EXPECT_TRUE(QFileInfo(*folder).isDir()) << folder->toStdString();
    EXPECT_EQ(settings->ProgramFolder, program.ProgramPath());

    // No settings file exists yet, so loading fails. Saving then writes the project into the
    // projects folder and the settings file into the configuration folder.
    EXPECT_FALSE(settings->LoadSettings());
    settings->SaveProject(settings->DirforSkinProjects + QStringLiteral("First.Qvx"));
    settings->SaveSettings();
    FreeIDEGlobals();
    EXPECT_TRUE(QFileInfo(settings->SettingsPath).isFile());
    EXPECT_TRUE(QFileInfo(working + QStringLiteral("Skin Projects/First.Qvx")).isFile());
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // The home holds only .config and the working folder, and the program folder stays empty, so
    // the start wrote nowhere else.
    EXPECT_EQ(entries(home.Path()), (QStringList{QStringLiteral(".config"), QStringLiteral("Velmoran")}));
    EXPECT_EQ(entries(program.ProgramPath()), QStringList());

    // A second start finds the folders and the file and changes nothing of them.
    auto again = TProgramSettings::CreateAtStart();
    // The second start reads the file back, and LastProjectFile is the full path of the project
    // the first start saved.
    EXPECT_TRUE(again->LoadSettings());
    EXPECT_EQ(again->LastProjectFile, working + QStringLiteral("Skin Projects/First.Qvx"));
    FreeIDEGlobals();
}

TEST(ProgramSettings, ASettingsFileLeftBesideTheProgramGivesItsFoldersExceptTheProgramFolderItself)
{
    TProgramFolderScope folder;
    FreeIDEGlobals();
    // The file names the program folder itself for projects (with the trailing "/") and for skins
    // (without it), and a folder that does not exist for images. Its lines end in CRLF.
    const QString program = folder.ProgramPath();
    const QStringList lines = {QStringLiteral("[General]"), QStringLiteral("LoadLastProject=1"),
        QStringLiteral("[Directories]"), QStringLiteral("DirforSkinProjects=") + program,
        QStringLiteral("DirForZ208Skins=") + program.chopped(1), QStringLiteral("DirForImages=/chosen/images/"),
        QStringLiteral("[Editors]"), QStringLiteral("EditorPageSplitPosTop=77")};
    QFile earlier(program + QStringLiteral("VelmoranSettings.log"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write(lines.join(QStringLiteral("\r\n")).toLatin1());
    earlier.close();
    auto settings = TProgramSettings::CreateAtStart();
    ASSERT_TRUE(settings->LoadSettings());
    EXPECT_TRUE(settings->LoadLastProject);
    EXPECT_EQ(settings->EditorPageSplitPosTop, 77);
    // Both spellings of the program folder are replaced by the working folder's usual sub-folders,
    // while the images folder, though missing, is kept as written.
    EXPECT_EQ(settings->DirforSkinProjects, folder.Path() + QStringLiteral("Skin Projects/"));
    EXPECT_EQ(settings->DirForZ208Skins, folder.Path() + QStringLiteral("Skins/"));
    // Folders read from the file are taken as they are, even when missing.
    EXPECT_EQ(settings->DirForImages, QStringLiteral("/chosen/images/"));
    // Saving writes into the configuration folder rather than back beside the program.
    settings->SaveSettings();
    FreeIDEGlobals();
    EXPECT_TRUE(QFileInfo(folder.ConfigFile(QStringLiteral("VelmoranSettings.log"))).isFile());
}

TEST(ProgramSettings, IniKeysFollowTheInheritedOnes)
{
    TProgramFolderScope folder;
    auto settings = TProgramSettings::Create();
    settings->DirforSkinProjects = QStringLiteral("/p/");
    settings->DirForZ208Skins = QStringLiteral("/s/");
    settings->DirForImages = QStringLiteral("/i/");
    settings->EditorPageSplitPosTop = 120;
    settings->EditorPageSplitPosLeft = -3;
    settings->EditorPopUpSplitPosTop = 7;
    settings->EditorPopUpSplitPosLeft = 300;
    TSuperMemINI ini;
    // SaveToIni writes into a memory INI. The expected section list and the key order inside each
    // section are checked exactly.
    settings->SaveToIni(&ini);

    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("General"), QStringLiteral("ObjectInspector"),
                                               QStringLiteral("TimeEventEditor"), QStringLiteral("Directories"),
                                               QStringLiteral("Editors")}));
    // DirForExecutables comes first and holds the working folder, which is the value this test
    // leaves it with.
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("Directories")),
              (QStringList{QStringLiteral("DirForExecutables=") + folder.Path(), QStringLiteral("DirforSkinProjects=/p/"),
                           QStringLiteral("DirForZ208Skins=/s/"), QStringLiteral("DirForImages=/i/")}));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("Editors")),
              (QStringList{QStringLiteral("EditorPageSplitPosTop=120"), QStringLiteral("EditorPageSplitPosLeft=-3"),
                           QStringLiteral("EditorPopUpSplitPosTop=7"), QStringLiteral("EditorPopUpSplitPosLeft=300")}));

    // Read back into fresh settings: folders as they are, even when missing.
    auto back = TProgramSettings::Create();
    back->LoadFromIni(&ini);
    EXPECT_EQ(back->DirforSkinProjects, QStringLiteral("/p/"));
    EXPECT_EQ(back->DirForZ208Skins, QStringLiteral("/s/"));
    EXPECT_EQ(back->DirForImages, QStringLiteral("/i/"));
    EXPECT_EQ(back->EditorPageSplitPosLeft, -3);
    EXPECT_EQ(back->EditorPopUpSplitPosLeft, 300);

    // Missing keys keep the current values.
    TSuperMemINI empty;
    back->EditorPopUpSplitPosTop = 55;
    back->LoadFromIni(&empty);
    EXPECT_EQ(back->EditorPopUpSplitPosTop, 55);
    EXPECT_EQ(back->DirForImages, QStringLiteral("/i/"));
}

TEST(ProgramSettings, ReopenLastProject)
{
    TProgramFolderScope folder;
    RegisterPageObjectClasses();
    auto settings = TProgramSettings::Create();
    const QString file = folder.File(QStringLiteral("Last.Qvx"));
    settings->Skin->SetTITLE(QStringLiteral("Remembered"));
    settings->SaveProject(file);
    // Reset clears the title, so a successful reopen shows as the title coming back.
    settings->Skin->Reset();

    // With LoadLastProject off, or with the named file missing, reopening fails and
    // LastProjectFile becomes "Untilted". Only a set flag and an existing file reopen the project
    // and keep the path.
    settings->LoadLastProject = false;
    EXPECT_FALSE(settings->ReopenLastProject());
    EXPECT_EQ(settings->LastProjectFile, QStringLiteral("Untilted"));

    settings->LoadLastProject = true;
    settings->LastProjectFile = folder.File(QStringLiteral("Gone.Qvx"));
    EXPECT_FALSE(settings->ReopenLastProject());
    EXPECT_EQ(settings->LastProjectFile, QStringLiteral("Untilted"));

    settings->LastProjectFile = file;
    EXPECT_TRUE(settings->ReopenLastProject());
    EXPECT_EQ(settings->LastProjectFile, file);
    EXPECT_EQ(settings->Skin->TITLE(), QStringLiteral("Remembered"));
}

TEST(ProgramSettings, GlobalIsReachedAsTheDesignersClass)
{
    TProgramFolderScope folder;
    // GetProgramSettings answers only the designer's class. It is null before any settings are
    // set, the installed object after, and null again once a common settings object is installed.
    // The final null leaves the global empty for later tests.
    EXPECT_EQ(GetProgramSettings(), nullptr);
    auto owned = TProgramSettings::Create();
    TProgramSettings* settings = owned.get();
    SetProgramSettings(std::move(owned));
    EXPECT_EQ(GetProgramSettings(), settings);
    SetProgramSettings(TCommonProgramSettings::Create());
    EXPECT_EQ(GetProgramSettings(), nullptr); // the common class is not the designer's
    SetProgramSettings(nullptr);
}

// A help library that only appends each call to the caller's vector, so the test can check the
// commands sent.
struct TRecordingHelp : IHtmlHelpLibrary {
    std::vector<THtmlHelpCall>* Calls;
    explicit TRecordingHelp(std::vector<THtmlHelpCall>* calls) : Calls(calls) {}
    void HtmlHelp(const THtmlHelpCall& call) override { Calls->push_back(call); }
};

TEST(ProgramSettings, HelpContextsAndTopics)
{
    // Pairs of help id and expected context. Several ids, among them 0 and a positive one, give
    // context 1.
    const std::vector<std::pair<int, int>> table = {
        {-101, 10000}, {-104, 1001}, {-105, 1003}, {-106, 15000}, {-107, 10033}, {-108, 100},
        {-102, 1}, {-103, 1}, {1, 1}, {0, 1},
    };
    for (const auto& [id, context] : table)
        EXPECT_EQ(TProgramSettings::HelpContextFor(id), context) << id;

    TProgramFolderScope folder;
    // The help file is created empty before it is set as the application's help file. The
    // installed viewer factory then hands out recording libraries.
    const QString helpFile = folder.File(QStringLiteral("Velmoran.chm"));
    QFile(helpFile).open(QIODevice::WriteOnly);
    SetApplicationHelpFile(helpFile);
    std::vector<THtmlHelpCall> calls;
    InstallHtmlHelpViewer([&calls] { return std::make_unique<TRecordingHelp>(&calls); });
    auto settings = TProgramSettings::Create();
    settings->ShowHelpContext(-102);
    settings->ShowHelpTopic(QStringLiteral("TSkinPage"));
    UninstallHtmlHelpViewer();
    SetApplicationHelpFile(QString());

    // Id -102 reaches the library as HH_HELP_CONTEXT with context 1. A topic is sent as
    // HH_DISPLAY_TOPIC on the help file, followed by "::/", the topic name and ".htm".
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].Command, THHCommand::HH_HELP_CONTEXT);
    EXPECT_EQ(calls[0].Context, 1u);
    EXPECT_EQ(calls[1].Command, THHCommand::HH_DISPLAY_TOPIC);
    EXPECT_EQ(calls[1].File, helpFile + QStringLiteral("::/TSkinPage.htm"));
}

TEST(EditorHooks, CallersReachTheBoundHooksInOrder)
{
    // Before any editor bound them: nothing happens.
    StoreEditorLayers(0);
    RefreshEditors(0);

    std::vector<QString> calls;
    const auto record = [&calls](const char* name) {
        return [&calls, name](int code) { calls.push_back(QLatin1String(name) + QString::number(code)); };
    };
    PageEditorStoreHook = record("page-store ");
    PageEditorRefreshHook = record("page-refresh ");
    PopUpEditorStoreHook = record("popup-store ");
    PopUpEditorRefreshHook = record("popup-refresh ");
    // StoreEditorLayers and RefreshEditors each call the page hook and then the popup hook with
    // the same code. StorePopUpEditorLayers and RefreshPageEditor each call only their own hook.
    StoreEditorLayers(0);
    RefreshEditors(7);
    StorePopUpEditorLayers(2);
    RefreshPageEditor(3);
    // The hooks are cleared before the check, because the bound lambdas refer to the local calls
    // vector and must not outlive it.
    PageEditorStoreHook = nullptr;
    PageEditorRefreshHook = nullptr;
    PopUpEditorStoreHook = nullptr;
    PopUpEditorRefreshHook = nullptr;

    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("page-store 0"), QStringLiteral("popup-store 0"),
                                           QStringLiteral("page-refresh 7"), QStringLiteral("popup-refresh 7"),
                                           QStringLiteral("popup-store 2"), QStringLiteral("page-refresh 3")}));
}

} // namespace

#include "designer/app/FVelmoranProgramVars.h"

#include "document/UnitClipboard.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "kernel/MBaseSuperMemINI.h"
#include "kernel/WHtmlHelp.h"
#include "designer/support/DesignerTestSupport.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace DesignerTest;

namespace {

TEST(ProgramSettings, CreateNamesTheProductAndOwnsSkinAndClipboard)
{
    TProgramFolderScope folder;
    auto settings = TProgramSettings::Create();
    EXPECT_EQ(settings->ProductName, QStringLiteral("Velmoran"));
    EXPECT_EQ(settings->ProductVersion, QStringLiteral("2.350"));
    EXPECT_EQ(settings->SettingsFileName, QStringLiteral("VelmoranSettings.log"));
    EXPECT_EQ(settings->ProgramFolder, folder.Path());
    EXPECT_EQ(settings->SettingsPath, folder.File(QStringLiteral("VelmoranSettings.log")));
    EXPECT_EQ(settings->LastProjectFile, QStringLiteral("Untilted"));
    EXPECT_FALSE(settings->LoadLastProject);
    ASSERT_NE(settings->Skin, nullptr);
    ASSERT_NE(settings->Clipboard, nullptr);
    EXPECT_EQ(settings->Skin->TITLE(), TSkinComponent::DefaultTitle);
    EXPECT_EQ(settings->EditorPageSplitPosTop, 0);
    EXPECT_EQ(settings->EditorPopUpSplitPosLeft, 0);
    for (uint8_t b : settings->ProjectHeader)
        ASSERT_EQ(b, 0);
    // The three folders are published, so the inspector and the stream see them.
    for (const char* name : {"DirforSkinProjects", "DirForZ208Skins", "DirForImages", "DirForExecutables"})
        EXPECT_NE(settings->ClassType().FindProperty(QLatin1String(name)), nullptr) << name;
}

struct FolderCase {
    QStringList existing;
    bool projects, skins, images, libraries; // whether each is its own folder
};

TEST(ProgramSettings, MissingFoldersFallBackToTheProgramFolder)
{
    const std::vector<FolderCase> cases = {
        {{}, false, false, false, false},
        {{QStringLiteral("Skin Projects"), QStringLiteral("Skins"), QStringLiteral("Images"), QStringLiteral("Libraries")},
         true, true, true, true},
        {{QStringLiteral("Images")}, false, false, true, false},
        {{QStringLiteral("Skins"), QStringLiteral("Libraries")}, false, true, false, true},
    };
    for (const FolderCase& c : cases) {
        TProgramFolderScope folder;
        for (const QString& name : c.existing)
            folder.MakeFolder(name);
        auto settings = TProgramSettings::Create();
        const QString program = folder.Path();
        const auto expect = [&](bool own, const char* name) { return own ? program + QLatin1String(name) + QLatin1Char('/') : program; };
        const QString what = c.existing.join(QLatin1Char(','));
        EXPECT_EQ(settings->DirforSkinProjects, expect(c.projects, "Skin Projects")) << what.toStdString();
        EXPECT_EQ(settings->DirForZ208Skins, expect(c.skins, "Skins")) << what.toStdString();
        EXPECT_EQ(settings->DirForImages, expect(c.images, "Images")) << what.toStdString();
        EXPECT_EQ(settings->LibrariesFolder, expect(c.libraries, "Libraries")) << what.toStdString();
        EXPECT_EQ(settings->DirForTextures, settings->DirForImages) << what.toStdString();
        EXPECT_EQ(LastMatrixFolder, settings->LibrariesFolder) << what.toStdString();
    }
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
    settings->SaveToIni(&ini);

    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("General"), QStringLiteral("ObjectInspector"),
                                               QStringLiteral("TimeEventEditor"), QStringLiteral("Directories"),
                                               QStringLiteral("Editors")}));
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
    settings->Skin->Reset();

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
    EXPECT_EQ(GetProgramSettings(), nullptr);
    auto owned = TProgramSettings::Create();
    TProgramSettings* settings = owned.get();
    SetProgramSettings(std::move(owned));
    EXPECT_EQ(GetProgramSettings(), settings);
    SetProgramSettings(TCommonProgramSettings::Create());
    EXPECT_EQ(GetProgramSettings(), nullptr); // the common class is not the designer's
    SetProgramSettings(nullptr);
}

struct TRecordingHelp : IHtmlHelpLibrary {
    std::vector<THtmlHelpCall>* Calls;
    explicit TRecordingHelp(std::vector<THtmlHelpCall>* calls) : Calls(calls) {}
    void HtmlHelp(const THtmlHelpCall& call) override { Calls->push_back(call); }
};

TEST(ProgramSettings, HelpContextsAndTopics)
{
    const std::vector<std::pair<int, int>> table = {
        {-101, 10000}, {-104, 1001}, {-105, 1003}, {-106, 15000}, {-107, 10033}, {-108, 100},
        {-102, 1}, {-103, 1}, {1, 1}, {0, 1},
    };
    for (const auto& [id, context] : table)
        EXPECT_EQ(TProgramSettings::HelpContextFor(id), context) << id;

    TProgramFolderScope folder;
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
    StoreEditorLayers(0);
    RefreshEditors(7);
    StorePopUpEditorLayers(2);
    RefreshPageEditor(3);
    PageEditorStoreHook = nullptr;
    PageEditorRefreshHook = nullptr;
    PopUpEditorStoreHook = nullptr;
    PopUpEditorRefreshHook = nullptr;

    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("page-store 0"), QStringLiteral("popup-store 0"),
                                           QStringLiteral("page-refresh 7"), QStringLiteral("popup-refresh 7"),
                                           QStringLiteral("popup-store 2"), QStringLiteral("page-refresh 3")}));
}

} // namespace

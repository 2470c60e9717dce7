/*
 * Tests the program settings class through its Create factory, both plain and for a descendant
 * (TAppSettings) that overrides the construction, defaults and INI hooks the way an application
 * would. Each test gets a fresh TTempProgramFolder from the fixture and compares the paths the
 * settings derive against that folder's program, user and configuration paths. The tests cover
 * defaults, how working folders are chosen, the exact section and key order of a saved file,
 * loading with missing, malformed or unknown keys, taking over a settings file found beside the
 * program, inspector export and import, the global settings holder and the published
 * DirForExecutables property.
 */
#include "kernel/FCommonProgramVars.h"

#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "kernel/support/KernelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The descendant sets this as its file name, and tests build the expected path with
// Folder.ConfigFile(kSettingsName) to check where the settings file is written and read.
const QString kSettingsName = QStringLiteral("VelmoranSettings.log");

// An application's settings class as the designer makes one: it names its product and
// file after the inherited creation, runs SetDefaults again and adds a section of its own.
class TAppSettings : public TCommonProgramSettings {
public:
    // Calls the base first and records SettingsPath as the base leaves it. The first test shows
    // that at that point it is the configuration folder alone, while after Create it ends with
    // kSettingsName. SetDefaults is then run again after the names are set.
    void AfterConstruction() override
    {
        TCommonProgramSettings::AfterConstruction();
        SettingsPathAfterBase = SettingsPath;
        ProductName = QStringLiteral("Velmoran");
        ProductVersion = QStringLiteral("2.350");
        SettingsFileName = kSettingsName;
        // The creation path has already run SetDefaults once, so this second call brings
        // SetDefaultsRuns to 2, as the first test expects.
        SetDefaults();
    }
    void SetDefaults() override
    {
        TCommonProgramSettings::SetDefaults();
        ++SetDefaultsRuns;
        // The field starts at -1, so seeing 0 after Create proves this override ran and not only
        // the field initializer.
        SplitPos = 0;
    }
    void SaveToIni(TSuperMemINI* ini) override
    {
        // The base sections are written first, which is why [Editors] is the last section in the
        // saved file.
        TCommonProgramSettings::SaveToIni(ini);
        ini->WriteInteger(QStringLiteral("Editors"), QStringLiteral("EditorPageSplitPosTop"), SplitPos);
    }
    void LoadFromIni(TSuperMemINI* ini) override
    {
        TCommonProgramSettings::LoadFromIni(ini);
        // Passing the current SplitPos as the default keeps it unchanged when the key is missing
        // from the file.
        SplitPos = ini->ReadInteger(QStringLiteral("Editors"), QStringLiteral("EditorPageSplitPosTop"), SplitPos);
    }

    int SetDefaultsRuns = 0;
    int SplitPos = -1;
    QString SettingsPathAfterBase;
};

// The [ObjectInspector] lines a default object writes, in order, with booleans written as 1 or 0.
// Both the save test and the export test append these to their expected lines.
QStringList DefaultInspectorLines()
{
    return {
        QStringLiteral("BackgroundColor=$FF00000F"),
        QStringLiteral("PropertiesColor=$00000000"),
        QStringLiteral("ValuesColor=$00800000"),
        QStringLiteral("CompRefColor=$00000080"),
        QStringLiteral("CompRefChildColor=$00008000"),
        QStringLiteral("CategoryBackgroundColor=$FF00000D"),
        QStringLiteral("GridColor=$00F0FBFF"),
        QStringLiteral("GutterColor=$FF000010"),
        QStringLiteral("GutterLineColor=$FF000010"),
        QStringLiteral("SelectionBackgroundColor=$FF00000D"),
        QStringLiteral("SelectionColor=$FF00000E"),
        QStringLiteral("GridVisible=1"),
        QStringLiteral("GutterVisible=0"),
        QStringLiteral("ShowCategories=0"),
        QStringLiteral("ExpandedCategories=1"),
        QStringLiteral("SelectionStyleFlat=0"),
    };
}

// Every test compares paths against the temporary folder this fixture member provides.
class SettingsTest : public ::testing::Test {
protected:
    TTempProgramFolder Folder;
};

TEST_F(SettingsTest, CreateRunsTheDescendantsSetDefaultsAndClearsTheNamedFields)
{
    // The plain factory builds the base class: ExeDir is the program folder, UserDir is the user's
    // folder, and the named fields start empty or false.
    auto base = TCommonProgramSettings::Create();
    EXPECT_EQ(base->ExeDir, Folder.ProgramPath());
    EXPECT_EQ(base->UserDir, Folder.Path());
    EXPECT_TRUE(base->ProductName.isEmpty());
    EXPECT_TRUE(base->SettingsFileName.isEmpty());
    EXPECT_TRUE(base->LastProjectFile.isEmpty());
    EXPECT_FALSE(base->LoadLastProject);

    auto app = TCommonProgramSettings::Create<TAppSettings>();
    EXPECT_EQ(app->SetDefaultsRuns, 2);
    EXPECT_EQ(app->SplitPos, 0);
    EXPECT_EQ(app->SettingsPathAfterBase, Folder.ConfigPath());
    EXPECT_EQ(app->SettingsPath, Folder.ConfigFile(kSettingsName));
    EXPECT_EQ(app->ProductName, QStringLiteral("Velmoran"));
}

// Libraries and Executables sub-folders made before Create are picked up. The four folders with no
// sub-folder made here fall back to Folder.Path().
TEST_F(SettingsTest, WorkingFoldersFallBackToTheUsersWorkingFolder)
{
    const QString libraries = Folder.MakeFolder(QStringLiteral("Libraries"));
    const QString executables = Folder.MakeFolder(QStringLiteral("Executables"));
    auto s = TCommonProgramSettings::Create();
    EXPECT_EQ(s->DirForLibraries, libraries);
    EXPECT_EQ(s->DirForExecutables, executables);
    // Iterates over the addresses of the four fields so one check covers each of them.
    for (const QString* dir : {&s->DirForExtensions, &s->DirForProjects, &s->DirForWorlds, &s->DirForTextures})
        EXPECT_EQ(*dir, Folder.Path());
}

TEST_F(SettingsTest, DefaultsHoldTheToolkitColoursAndFlags)
{
    auto s = TCommonProgramSettings::Create();
    EXPECT_EQ(s->BackgroundColor, clBtnFace);
    EXPECT_EQ(s->ValuesColor, clNavy);
    EXPECT_EQ(s->CompRefColor, clMaroon);
    EXPECT_EQ(s->CompRefChildColor, clGreen);
    EXPECT_EQ(s->GridColor, 0xF0FBFF);
    EXPECT_EQ(s->SelectionColor, clHighlightText);
    EXPECT_EQ(s->TimeEventBackgroundColor, 0xE4C9C9);
    EXPECT_EQ(s->TimeEventColor, 0xB8FEFC);
    EXPECT_TRUE(s->GridVisible);
    EXPECT_TRUE(s->ExpandedCategories);
    EXPECT_FALSE(s->GutterVisible || s->ShowCategories || s->SelectionStyleFlat);
}

// SaveSettings writes to ConfigFile(kSettingsName). NonBlankLines drops empty lines, so the test
// compares sections, keys and their order only. No Executables folder exists here, so
// DirForExecutables is saved as Folder.Path().
TEST_F(SettingsTest, SavedFromDefaultsGivesTheSectionsKeysAndValuesInOrder)
{
    auto s = TCommonProgramSettings::Create<TAppSettings>();
    s->SaveSettings();

    QStringList expected = {
        QStringLiteral("[General]"),
        QStringLiteral("LastProjectFile="),
        QStringLiteral("LoadLastProject=0"),
        QStringLiteral("ToolPosX=0"),
        QStringLiteral("ToolPosY=0"),
        QStringLiteral("ToolsFormsX=0"),
        QStringLiteral("ToolsFormsY=0"),
        QStringLiteral("[ObjectInspector]"),
    };
    expected << DefaultInspectorLines();
    expected << QStringLiteral("[TimeEventEditor]") << QStringLiteral("BackgroundColor=$00E4C9C9")
             << QStringLiteral("EventColor=$00B8FEFC") << QStringLiteral("[Directories]")
             << QStringLiteral("DirForExecutables=") + Folder.Path() << QStringLiteral("[Editors]")
             << QStringLiteral("EditorPageSplitPosTop=0");
    EXPECT_EQ(NonBlankLines(Folder.ConfigFile(kSettingsName)), expected);
}

// With no file, LoadSettings returns false, a value set before the call survives, and the shared
// INI from GetSettingsIni has no sections.
TEST_F(SettingsTest, LoadSettingsWithoutAFileReadsNothing)
{
    auto s = TCommonProgramSettings::Create<TAppSettings>();
    s->ToolPosX = 7;
    EXPECT_FALSE(s->LoadSettings());
    EXPECT_EQ(s->ToolPosX, 7);
    EXPECT_TRUE(GetSettingsIni()->ReadSections().isEmpty());
}

// The file omits ToolPosY, BackgroundColor and the time event background colour. The checks show
// that each missing key keeps the value the object already had, including ToolPosY=5 set just
// before loading.
TEST_F(SettingsTest, LoadSettingsReadsEveryKeyAndKeepsCurrentValuesForMissingOnes)
{
    // The folder is created so the stored DirForExecutables exists. The next test shows a folder
    // that does not exist is replaced.
    const QString executables = Folder.MakeFolder(QStringLiteral("Elsewhere"));
    WriteTextFile(Folder.ConfigFile(kSettingsName),
        {QStringLiteral("[General]"), QStringLiteral("LastProjectFile=/p/a.Qvx"), QStringLiteral("LoadLastProject=1"),
            QStringLiteral("ToolPosX=12"), QStringLiteral("ToolsFormsX=30"), QStringLiteral("ToolsFormsY=40"),
            QStringLiteral("[ObjectInspector]"), QStringLiteral("ValuesColor=clRed"), QStringLiteral("GridVisible=0"),
            QStringLiteral("[TimeEventEditor]"), QStringLiteral("EventColor=clLime"), QStringLiteral("[Directories]"),
            QStringLiteral("DirForExecutables=") + executables, QStringLiteral("[Editors]"),
            QStringLiteral("EditorPageSplitPosTop=120")});
    auto s = TCommonProgramSettings::Create<TAppSettings>();
    s->ToolPosY = 5;
    ASSERT_TRUE(s->LoadSettings());
    EXPECT_EQ(s->LastProjectFile, QStringLiteral("/p/a.Qvx"));
    EXPECT_TRUE(s->LoadLastProject);
    EXPECT_EQ(s->ToolPosX, 12);
    EXPECT_EQ(s->ToolPosY, 5);
    // ToolsFormsX and ToolsFormsY are read through free functions, not fields of the settings
    // object.
    EXPECT_EQ(ToolsFormsX(), 30);
    EXPECT_EQ(ToolsFormsY(), 40);
    EXPECT_EQ(s->ValuesColor, clRed);
    EXPECT_EQ(s->BackgroundColor, clBtnFace);
    EXPECT_FALSE(s->GridVisible);
    EXPECT_EQ(s->TimeEventColor, clLime);
    EXPECT_EQ(s->TimeEventBackgroundColor, 0xE4C9C9);
    EXPECT_EQ(s->DirForExecutables, executables);
    EXPECT_EQ(s->SplitPos, 120);
}

// A stored DirForExecutables that does not exist on disk is replaced by Folder.Path() during
// loading.
TEST_F(SettingsTest, AStoredExecutablesFolderThatIsGoneFallsBackToTheUsersWorkingFolder)
{
    WriteTextFile(Folder.ConfigFile(kSettingsName),
        {QStringLiteral("[Directories]"), QStringLiteral("DirForExecutables=/no/such/folder/")});
    auto s = TCommonProgramSettings::Create<TAppSettings>();
    ASSERT_TRUE(s->LoadSettings());
    EXPECT_EQ(s->DirForExecutables, Folder.Path());
}

TEST_F(SettingsTest, TheFirstStartMakesTheUsersFoldersAndTheSettingsFileGoesIntoTheConfigurationFolder)
{
    // A home where neither folder exists yet.
    const QString config = Folder.Path() + QStringLiteral("home/.config/Velmoran/");
    const QString working = Folder.Path() + QStringLiteral("home/Velmoran/");
    // Points the configuration and working folders at paths under the temporary folder that do not
    // exist yet. MakeUserFolders then creates the configuration folder and each named sub-folder
    // of the working folder.
    SetUserConfigFolder(config);
    SetUserWorkingFolder(working);
    TCommonProgramSettings::MakeUserFolders({QStringLiteral("Libraries"), QStringLiteral("Textures")});
    EXPECT_TRUE(QFileInfo(config).isDir());
    EXPECT_TRUE(QFileInfo(working + QStringLiteral("Libraries")).isDir());
    EXPECT_TRUE(QFileInfo(working + QStringLiteral("Textures")).isDir());

    auto s = TCommonProgramSettings::Create<TAppSettings>();
    EXPECT_EQ(s->UserDir, working);
    // Folders found under the working folder are stored with a trailing separator, for example
    // working + "Libraries/".
    EXPECT_EQ(s->DirForLibraries, working + QStringLiteral("Libraries/"));
    EXPECT_EQ(s->DirForTextures, working + QStringLiteral("Textures/"));
    EXPECT_EQ(s->DirForWorlds, working);
    EXPECT_EQ(s->SettingsPath, config + kSettingsName);
    // Nothing has been saved yet, so there is no file to load.
    EXPECT_FALSE(s->LoadSettings());
    s->SaveSettings();
    EXPECT_TRUE(QFileInfo(config + kSettingsName).isFile());
    // Saving writes nothing into the program folder; the only file goes into the configuration
    // folder.
    EXPECT_TRUE(QDir(Folder.ProgramPath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // A configuration folder removed while the program runs is made again by the save.
    QDir(config).removeRecursively();
    s->SaveSettings();
    EXPECT_TRUE(QFileInfo(config + kSettingsName).isFile());
}

TEST_F(SettingsTest, ASettingsFileLeftBesideTheProgramIsTakenOverOnce)
{
    const QString chosen = Folder.MakeFolder(QStringLiteral("Chosen"));
    const QString earlier = Folder.ProgramPath() + kSettingsName;
    // Each case gives the DirForExecutables stored in the file beside the program and the value
    // expected after loading.
    struct Case {
        const char* Name;
        QString Stored;
        QString Expected;
    };
    // The program folder itself was what an earlier version stored when the sub-folder was
    // missing: it gets the default in the user's folder. A folder the user chose stays.
    const Case cases[] = {
        {"program folder", Folder.ProgramPath(), Folder.Path()},
        {"program folder without separator", ExcludeTrailingPathDelimiter(Folder.ProgramPath()), Folder.Path()},
        {"chosen folder", chosen, chosen},
    };
    // Each pass removes the user's settings file and calls FreeIDEGlobals, so a pass starts with
    // only the file beside the program.
    for (const Case& c : cases) {
        QFile::remove(Folder.ConfigFile(kSettingsName));
        FreeIDEGlobals();
        WriteTextFile(earlier,
            {QStringLiteral("[General]"), QStringLiteral("LastProjectFile=/p/a.Qvx"), QStringLiteral("LoadLastProject=1"),
                QStringLiteral("ToolPosX=12"), QStringLiteral("[Directories]"), QStringLiteral("DirForExecutables=") + c.Stored,
                QStringLiteral("[Editors]"), QStringLiteral("EditorPageSplitPosTop=120"), QStringLiteral("[SkinBuild]"),
                QStringLiteral("Visible=1"), QStringLiteral("PosX=40")});
        // The file's bytes are kept so the test can later prove that loading and saving left it
        // untouched.
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray earlierBytes = file.readAll();
        file.close();

        auto s = TCommonProgramSettings::Create<TAppSettings>();
        ASSERT_TRUE(s->LoadSettings()) << c.Name;
        EXPECT_EQ(s->LastProjectFile, QStringLiteral("/p/a.Qvx")) << c.Name;
        EXPECT_TRUE(s->LoadLastProject) << c.Name;
        EXPECT_EQ(s->ToolPosX, 12) << c.Name;
        EXPECT_EQ(s->SplitPos, 120) << c.Name;
        EXPECT_EQ(s->DirForExecutables, c.Expected) << c.Name;
        s->SaveSettings();

        // Written to the user's folder, window places included; the earlier file is left alone.
        const QStringList lines = NonBlankLines(Folder.ConfigFile(kSettingsName));
        EXPECT_TRUE(lines.contains(QStringLiteral("ToolPosX=12"))) << c.Name;
        // PosX=40 comes from a [SkinBuild] section that no settings code reads, yet it still
        // reaches the saved file.
        EXPECT_TRUE(lines.contains(QStringLiteral("PosX=40"))) << c.Name;
        EXPECT_TRUE(lines.contains(QStringLiteral("DirForExecutables=") + c.Expected)) << c.Name;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlierBytes) << c.Name;
        file.close();

        // From then on the user's file is the one read.
        WriteTextFile(earlier, {QStringLiteral("[General]"), QStringLiteral("ToolPosX=99")});
        FreeIDEGlobals();
        auto next = TCommonProgramSettings::Create<TAppSettings>();
        ASSERT_TRUE(next->LoadSettings()) << c.Name;
        EXPECT_EQ(next->ToolPosX, 12) << c.Name;
    }
}

// Unknown sections and unknown keys keep their place. A known key changed in memory (ToolPosX 3 to
// 4) is rewritten in place. Known keys missing from a section are appended after that section's
// existing lines.
TEST_F(SettingsTest, SectionsNobodyReadAreWrittenBackUnchanged)
{
    WriteTextFile(Folder.ConfigFile(kSettingsName),
        {QStringLiteral("[ImageEditor]"), QStringLiteral("Width=640"), QStringLiteral("BackgroundColor=$FFFFFFFF"),
            QStringLiteral("[General]"), QStringLiteral("ToolPosX=3"), QStringLiteral("Unknown=keep me"),
            QStringLiteral("[EditPicture]"), QStringLiteral("Visible=0"), QStringLiteral("PosX=10"),
            QStringLiteral("PosY=20"), QStringLiteral("PosW=300"), QStringLiteral("PosH=200")});
    auto s = TCommonProgramSettings::Create<TAppSettings>();
    ASSERT_TRUE(s->LoadSettings());
    s->ToolPosX = 4;
    s->SaveSettings();

    const QStringList lines = NonBlankLines(Folder.ConfigFile(kSettingsName));
    // The first nine lines cover [ImageEditor] and the start of [General]: the keys already in the
    // file, then the first appended ones.
    const QStringList head = lines.mid(0, 9);
    EXPECT_EQ(head, (QStringList{QStringLiteral("[ImageEditor]"), QStringLiteral("Width=640"),
                        QStringLiteral("BackgroundColor=$FFFFFFFF"), QStringLiteral("[General]"),
                        QStringLiteral("ToolPosX=4"), QStringLiteral("Unknown=keep me"),
                        QStringLiteral("LastProjectFile="), QStringLiteral("LoadLastProject=0"),
                        QStringLiteral("ToolPosY=0")}));
    // [EditPicture] is found by searching because its position depends on the sections appended
    // before it.
    const qsizetype window = lines.indexOf(QStringLiteral("[EditPicture]"));
    ASSERT_GE(window, 0);
    EXPECT_EQ(lines.mid(window, 6), (QStringList{QStringLiteral("[EditPicture]"), QStringLiteral("Visible=0"),
                                        QStringLiteral("PosX=10"), QStringLiteral("PosY=20"),
                                        QStringLiteral("PosW=300"), QStringLiteral("PosH=200")}));
}

// Loading stops with EConvertError at the first colour that is neither a colour name nor a number.
// Values read before it (ToolPosX, BackgroundColor) keep their new values, and ValuesColor, after
// it, keeps its default.
TEST_F(SettingsTest, AMalformedColourStopsLoadingAndKeepsWhatWasReadBefore)
{
    WriteTextFile(Folder.ConfigFile(kSettingsName),
        {QStringLiteral("[General]"), QStringLiteral("ToolPosX=9"), QStringLiteral("[ObjectInspector]"),
            QStringLiteral("BackgroundColor=clRed"), QStringLiteral("PropertiesColor=not a colour"),
            QStringLiteral("ValuesColor=clLime")});
    auto s = TCommonProgramSettings::Create<TAppSettings>();
    // A try block is used instead of EXPECT_THROW so the test can check the message and then the
    // object's state after the throw.
    try {
        s->LoadSettings();
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'not a colour' is not a valid integer value"));
    }
    EXPECT_EQ(s->ToolPosX, 9);
    EXPECT_EQ(s->BackgroundColor, clRed);
    EXPECT_EQ(s->ValuesColor, clNavy);
}

// clRed is written by its name, while a colour with no name is written as $-prefixed hex.
// Resetting to defaults and reading back shows that the name is read back as the same colour.
TEST_F(SettingsTest, TimeEventColoursUseColourNamesWhereThereAreAny)
{
    auto s = TCommonProgramSettings::Create<TAppSettings>();
    s->TimeEventColor = clRed;
    TSuperMemINI ini;
    s->WriteTimeEventEditorColors(&ini);
    EXPECT_EQ(ini.ReadString(QStringLiteral("TimeEventEditor"), QStringLiteral("EventColor"), QString()),
        QStringLiteral("clRed"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TimeEventEditor"), QStringLiteral("BackgroundColor"), QString()),
        QStringLiteral("$00E4C9C9"));
    s->SetDefaultTimeEventEditorColors();
    s->ReadTimeEventEditorColors(&ini);
    EXPECT_EQ(s->TimeEventColor, clRed);
}

// Each of these methods returns without effect when given a null INI, so the default
// BackgroundColor survives.
TEST_F(SettingsTest, NullIniIsIgnored)
{
    auto s = TCommonProgramSettings::Create();
    s->WriteInspectorColors(nullptr);
    s->ReadInspectorColors(nullptr);
    s->WriteTimeEventEditorColors(nullptr);
    s->ReadTimeEventEditorColors(nullptr);
    s->SaveToIni(nullptr);
    s->LoadFromIni(nullptr);
    EXPECT_EQ(s->BackgroundColor, clBtnFace);
}

// The exported file has a [Norvale] section with a WhatIs key, then the [ObjectInspector] group,
// and nothing else.
TEST_F(SettingsTest, ExportedInspectorFileHasTheMakerSectionThenTheGroup)
{
    auto s = TCommonProgramSettings::Create();
    const QString name = Folder.File(QStringLiteral("a.COI"));
    s->ExportInspectorSettings(name);
    QStringList expected = {QStringLiteral("[Norvale]"), QStringLiteral("WhatIs= \"Object Inspector Settings File\""),
        QStringLiteral("[ObjectInspector]")};
    expected << DefaultInspectorLines();
    EXPECT_EQ(NonBlankLines(name), expected);
}

// Fields not changed on the source are exported with their defaults, so the target's ValuesColor
// is still clNavy after import.
TEST_F(SettingsTest, ExportThenImportGivesBackTheWholeGroup)
{
    auto source = TCommonProgramSettings::Create();
    source->BackgroundColor = clWhite;
    source->PropertiesColor = 0x123456;
    source->SelectionColor = clRed;
    source->GutterVisible = true;
    source->GridVisible = false;
    const QString name = Folder.File(QStringLiteral("b.COI"));
    source->ExportInspectorSettings(name);

    auto target = TCommonProgramSettings::Create();
    target->ImportInspectorSettings(name);
    EXPECT_EQ(target->BackgroundColor, clWhite);
    EXPECT_EQ(target->PropertiesColor, 0x123456);
    EXPECT_EQ(target->SelectionColor, clRed);
    EXPECT_TRUE(target->GutterVisible);
    EXPECT_FALSE(target->GridVisible);
    EXPECT_EQ(target->ValuesColor, clNavy);
}

// Import reads only the [ObjectInspector] section of the file, so ToolPosX=99 in [General] is
// ignored and stays 0.
TEST_F(SettingsTest, APartialInspectorFileChangesOnlyItsKeys)
{
    const QString name = Folder.File(QStringLiteral("partial.COI"));
    WriteTextFile(name, {QStringLiteral("[ObjectInspector]"), QStringLiteral("GridColor=clRed"),
                            QStringLiteral("GutterVisible=1"), QStringLiteral("[General]"), QStringLiteral("ToolPosX=99")});
    auto s = TCommonProgramSettings::Create();
    s->ImportInspectorSettings(name);
    EXPECT_EQ(s->GridColor, clRed);
    EXPECT_TRUE(s->GutterVisible);
    EXPECT_EQ(s->ToolPosX, 0);

    // Writes this object's inspector section and a fresh default object's section, then compares
    // them key by key. Only the two keys in the partial file may differ.
    auto defaults = TCommonProgramSettings::Create();
    TSuperMemINI mine;
    TSuperMemINI theirs;
    s->WriteInspectorColors(&mine);
    defaults->WriteInspectorColors(&theirs);
    QStringList differing;
    for (const QString& key : mine.ReadSection(QStringLiteral("ObjectInspector")))
        if (mine.ReadString(QStringLiteral("ObjectInspector"), key, QString())
            != theirs.ReadString(QStringLiteral("ObjectInspector"), key, QString()))
            differing << key;
    EXPECT_EQ(differing, (QStringList{QStringLiteral("GridColor"), QStringLiteral("GutterVisible")}));
}

// Importing a file that does not exist leaves the settings unchanged and throws nothing.
TEST_F(SettingsTest, AMissingInspectorFileChangesNothing)
{
    auto s = TCommonProgramSettings::Create();
    s->ImportInspectorSettings(Folder.File(QStringLiteral("none.COI")));
    EXPECT_EQ(s->BackgroundColor, clBtnFace);
}

// SetProgramSettings takes ownership of the object passed by move, and ProgramSettings returns
// that same pointer. Passing nullptr clears the holder.
TEST_F(SettingsTest, TheGlobalSettingsObjectIsHeldUntilFreed)
{
    EXPECT_EQ(ProgramSettings(), nullptr);
    auto made = TCommonProgramSettings::Create<TAppSettings>();
    TCommonProgramSettings* raw = made.get();
    SetProgramSettings(std::move(made));
    EXPECT_EQ(ProgramSettings(), raw);
    SetProgramSettings(nullptr);
    EXPECT_EQ(ProgramSettings(), nullptr);
}

TEST_F(SettingsTest, DirForExecutablesIsPublished)
{
    auto s = TCommonProgramSettings::Create();
    // DirForExecutables is registered as a property of the class type, and setting or getting it
    // through the property reaches the field itself.
    const TPropInfo* prop = s->ClassType().FindProperty(QStringLiteral("DirForExecutables"));
    ASSERT_NE(prop, nullptr);
    prop->Set(*s, QStringLiteral("/x/"));
    EXPECT_EQ(s->DirForExecutables, QStringLiteral("/x/"));
    EXPECT_EQ(prop->Get(*s).toString(), QStringLiteral("/x/"));
}

} // namespace

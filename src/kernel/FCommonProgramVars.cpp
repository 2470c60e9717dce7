/*
 * Holds the program-wide settings: working folders under the user's folder, the object inspector's
 * colours and flags, the time event editor's colours, the last project and the tool position.
 * These are read from and written to a TSuperMemINI. The inspector entries come from two tables of
 * member pointers, so the default, read and write loops always cover the same fields under the
 * same keys. LoadSettings loads the layout file, then LoadFromIni fills the fields from it.
 * SaveSettings writes the fields into that INI before the file is saved. A single instance is kept
 * by GlobalSettings, set with SetProgramSettings and read with ProgramSettings.
 */
#include "kernel/FCommonProgramVars.h"

#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <iterator>

namespace {
const QString kGeneral = QStringLiteral("General");
const QString kObjectInspector = QStringLiteral("ObjectInspector");
const QString kTimeEventEditor = QStringLiteral("TimeEventEditor");
const QString kDirectories = QStringLiteral("Directories");
const QString kLastProjectFile = QStringLiteral("LastProjectFile");
const QString kLoadLastProject = QStringLiteral("LoadLastProject");
const QString kToolPosX = QStringLiteral("ToolPosX");
const QString kToolPosY = QStringLiteral("ToolPosY");
const QString kDirForExecutables = QStringLiteral("DirForExecutables");

using S = TCommonProgramSettings;

// Pairs an INI key with the member it fills and that member's default, so one table entry serves
// SetDefaultInspectorColors, ReadInspectorColors and WriteInspectorColors alike.
struct TColorKey {
    const char* Key;
    TColor S::*Field;
    TColor Default;
};
// Stored order of the inspector colours; the defaults are the toolkit's colours.
const TColorKey kInspectorColors[] = {
    {"BackgroundColor", &S::BackgroundColor, clBtnFace},
    {"PropertiesColor", &S::PropertiesColor, clBlack},
    {"ValuesColor", &S::ValuesColor, clNavy},
    {"CompRefColor", &S::CompRefColor, clMaroon},
    {"CompRefChildColor", &S::CompRefChildColor, clGreen},
    {"CategoryBackgroundColor", &S::CategoryBackgroundColor, clHighlight},
    {"GridColor", &S::GridColor, 0xF0FBFF},
    {"GutterColor", &S::GutterColor, clBtnShadow},
    {"GutterLineColor", &S::GutterLineColor, clBtnShadow},
    {"SelectionBackgroundColor", &S::SelectionBackgroundColor, clHighlight},
    {"SelectionColor", &S::SelectionColor, clHighlightText},
};

struct TFlagKey {
    const char* Key;
    bool S::*Field;
    bool Default;
};
// Same scheme as the colours for the boolean inspector options, stored under the ObjectInspector
// section after the colours.
const TFlagKey kInspectorFlags[] = {
    {"GridVisible", &S::GridVisible, true},
    {"GutterVisible", &S::GutterVisible, false},
    {"ShowCategories", &S::ShowCategories, false},
    {"ExpandedCategories", &S::ExpandedCategories, true},
    {"SelectionStyleFlat", &S::SelectionStyleFlat, false},
};

const TColor kTimeEventBackgroundColor = 0xE4C9C9;
const TColor kTimeEventColor = 0xB8FEFC;

// False both for a missing path and for a path that names a file.
bool FolderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

/** An earlier version kept its settings file in the program folder and stored a working
 *  folder as the program folder itself when the sub-folder was missing. Those entries are
 *  dropped, so that the folders get their defaults in the user's folder; folders the user
 *  chose stay. */
void DropProgramFolderEntries(TSuperMemINI& ini, const QString& programFolder)
{
    // A key is deleted only when its value, with separators normalized and a trailing delimiter
    // added, equals programFolder: with programFolder "/opt/app/", a value "/opt/app" is dropped
    // while "/opt/app/Projects/" stays.
    for (const QString& key : ini.ReadSection(kDirectories)) {
        const QString folder = NormalizeSeparators(ini.ReadString(kDirectories, key, QString()));
        if (!folder.isEmpty() && IncludeTrailingPathDelimiter(folder) == programFolder)
            ini.DeleteKey(kDirectories, key);
    }
}

// A function-local static, so the holder exists on first use; it stays null until
// SetProgramSettings is called.
std::unique_ptr<TCommonProgramSettings>& GlobalSettings()
{
    static std::unique_ptr<TCommonProgramSettings> settings;
    return settings;
}
}

const TClassRef& TCommonProgramSettings::StaticClass()
{
    // Registered once per process with Create as its factory; the lambda below also runs only once
    // and publishes DirForExecutables as the class's one string property.
    static TClassRef ref(QStringLiteral("TCommonProgramSettings"), &TPersistent::StaticClass(),
        []() -> std::unique_ptr<TPersistent> { return Create(); });
    static const bool published = [] {
        TPropInfo dir;
        dir.Name = kDirForExecutables;
        dir.TypeName = QStringLiteral("string");
        dir.Kind = TTypeKind::tkString;
        dir.Get = [](const TPersistent& p) { return QVariant(static_cast<const S&>(p).DirForExecutables); };
        dir.Set = [](TPersistent& p, const QVariant& v) { static_cast<S&>(p).DirForExecutables = v.toString(); };
        ref.AddProperty(std::move(dir));
        return true;
    }();
    (void)published;
    return ref;
}

void TCommonProgramSettings::AfterConstruction()
{
    // Defaults first, then the names and the last project are emptied, so a fresh object has no
    // settings file and does not reopen a project.
    SetDefaults();
    ProductName.clear();
    SettingsFileName.clear();
    LastProjectFile.clear();
    LoadLastProject = false;
}

void TCommonProgramSettings::SetDefaults()
{
    // ExeDir and UserDir must be set before the UserSubFolder calls below, which build on UserDir.
    ExeDir = IncludeTrailingPathDelimiter(ProgramFolder());
    UserDir = IncludeTrailingPathDelimiter(UserWorkingFolder());
    DirForExtensions = UserSubFolder(QStringLiteral("Extensions"));
    DirForLibraries = UserSubFolder(QStringLiteral("Libraries"));
    DirForProjects = UserSubFolder(QStringLiteral("Projects"));
    DirForWorlds = UserSubFolder(QStringLiteral("Worlds"));
    DirForExecutables = UserSubFolder(QStringLiteral("Executables"));
    DirForTextures = UserSubFolder(QStringLiteral("Textures"));
    // Built from SettingsFileName as it stands when SetDefaults runs.
    SettingsPath = IncludeTrailingPathDelimiter(UserConfigFolder()) + SettingsFileName;
    ToolPosX = 0;
    ToolPosY = 0;
    SetDefaultInspectorColors();
    SetDefaultTimeEventEditorColors();
}

void TCommonProgramSettings::MakeUserFolders(const QStringList& subFolders)
{
    // mkpath also makes the missing parent folders and succeeds when a folder already exists.
    QDir().mkpath(UserConfigFolder());
    const QString working = UserWorkingFolder();
    QDir().mkpath(working);
    for (const QString& name : subFolders)
        QDir().mkpath(JoinPath(working, name));
}

QString TCommonProgramSettings::UserSubFolder(const QString& name) const
{
    // With UserDir "/home/u/Work/" and name "Textures", this gives "/home/u/Work/Textures/" when
    // that folder exists, else "/home/u/Work/" itself.
    const QString folder = UserDir + name + QLatin1Char('/');
    return FolderExists(folder) ? folder : UserDir;
}

void TCommonProgramSettings::SetDefaultInspectorColors()
{
    for (const TColorKey& c : kInspectorColors)
        this->*c.Field = c.Default;
    for (const TFlagKey& f : kInspectorFlags)
        this->*f.Field = f.Default;
}

void TCommonProgramSettings::SetDefaultTimeEventEditorColors()
{
    TimeEventBackgroundColor = kTimeEventBackgroundColor;
    TimeEventColor = kTimeEventColor;
}

void TCommonProgramSettings::SaveToIni(TSuperMemINI* ini)
{
    if (!ini)
        return;
    ini->WriteString(kGeneral, kLastProjectFile, LastProjectFile);
    ini->WriteBool(kGeneral, kLoadLastProject, LoadLastProject);
    ini->WriteInteger(kGeneral, kToolPosX, ToolPosX);
    ini->WriteInteger(kGeneral, kToolPosY, ToolPosY);
    WriteInspectorColors(ini);
    WriteTimeEventEditorColors(ini);
    // Of the folders, only DirForExecutables is stored.
    ini->WriteString(kDirectories, kDirForExecutables, DirForExecutables);
}

void TCommonProgramSettings::LoadFromIni(TSuperMemINI* ini)
{
    if (!ini)
        return;
    // Each read passes the current value as its default, so a missing key leaves the field as it
    // was.
    ToolPosX = ini->ReadInteger(kGeneral, kToolPosX, ToolPosX);
    ToolPosY = ini->ReadInteger(kGeneral, kToolPosY, ToolPosY);
    LastProjectFile = ini->ReadString(kGeneral, kLastProjectFile, LastProjectFile);
    LoadLastProject = ini->ReadBool(kGeneral, kLoadLastProject, LoadLastProject);
    ReadInspectorColors(ini);
    ReadTimeEventEditorColors(ini);
    DirForExecutables = ini->ReadString(kDirectories, kDirForExecutables, DirForExecutables);
    // A stored folder that no longer exists falls back to UserDir.
    if (!FolderExists(DirForExecutables))
        DirForExecutables = UserDir;
}

// Both help calls do nothing at this level.
void TCommonProgramSettings::ShowHelpContext(int) {}

void TCommonProgramSettings::ShowHelpTopic(const QString&) {}

void TCommonProgramSettings::WriteInspectorColors(TSuperMemINI* ini) const
{
    if (!ini)
        return;
    for (const TColorKey& c : kInspectorColors)
        ini->WriteColor(kObjectInspector, QLatin1String(c.Key), this->*c.Field);
    for (const TFlagKey& f : kInspectorFlags)
        ini->WriteBool(kObjectInspector, QLatin1String(f.Key), this->*f.Field);
}

void TCommonProgramSettings::ReadInspectorColors(TSuperMemINI* ini)
{
    if (!ini)
        return;
    for (const TColorKey& c : kInspectorColors)
        this->*c.Field = ini->ReadColor(kObjectInspector, QLatin1String(c.Key), this->*c.Field);
    for (const TFlagKey& f : kInspectorFlags)
        this->*f.Field = ini->ReadBool(kObjectInspector, QLatin1String(f.Key), this->*f.Field);
}

void TCommonProgramSettings::WriteTimeEventEditorColors(TSuperMemINI* ini) const
{
    if (!ini)
        return;
    // Stored as text through ColorToString, whereas the inspector colours go through WriteColor;
    // ReadTimeEventEditorColors reads them back with StringToColor.
    ini->WriteString(kTimeEventEditor, QStringLiteral("BackgroundColor"), ColorToString(TimeEventBackgroundColor));
    ini->WriteString(kTimeEventEditor, QStringLiteral("EventColor"), ColorToString(TimeEventColor));
}

void TCommonProgramSettings::ReadTimeEventEditorColors(TSuperMemINI* ini)
{
    if (!ini)
        return;
    TimeEventBackgroundColor = StringToColor(
        ini->ReadString(kTimeEventEditor, QStringLiteral("BackgroundColor"), ColorToString(TimeEventBackgroundColor)));
    TimeEventColor
        = StringToColor(ini->ReadString(kTimeEventEditor, QStringLiteral("EventColor"), ColorToString(TimeEventColor)));
}

void TCommonProgramSettings::SaveSettings()
{
    // The fields go into the settings INI first, then the layout is written to SettingsPath.
    SaveToIni(GetSettingsIni());
    // The folder is made at the first start; one removed since then is made again.
    QDir().mkpath(ExtractFileDir(SettingsPath));
    SaveIDELayout(SettingsPath);
}

bool TCommonProgramSettings::LoadSettings()
{
    // Returns false only when neither the user's file nor an earlier file in the program folder
    // exists, or when SettingsFileName is empty.
    if (QFileInfo(SettingsPath).isFile()) {
        LoadIDELayout(SettingsPath);
    } else {
        // Read once from the program folder; the next save writes it to the user's folder.
        const QString earlier = ExeDir + SettingsFileName;
        if (SettingsFileName.isEmpty() || !QFileInfo(earlier).isFile())
            return false;
        LoadIDELayout(earlier);
        // The stale entries are dropped before LoadFromIni reads the folders, so the defaults set
        // earlier stay in place.
        DropProgramFolderEntries(*GetSettingsIni(), ExeDir);
    }
    LoadFromIni(GetSettingsIni());
    return true;
}

void TCommonProgramSettings::ExportInspectorSettings(const QString& fileName) const
{
    TSuperMemINI ini;
    // A marker entry naming the kind of file, written ahead of the inspector entries.
    ini.WriteString(QStringLiteral("Norvale"), QStringLiteral("WhatIs"), QStringLiteral(" \"Object Inspector Settings File\""));
    WriteInspectorColors(&ini);
    ini.SaveToFile(fileName);
}

void TCommonProgramSettings::ImportInspectorSettings(const QString& fileName)
{
    // A missing file leaves all colours unchanged; keys missing from an existing file keep their
    // current values.
    if (!QFileInfo(fileName).isFile())
        return;
    TSuperMemINI ini;
    ini.LoadFromFile(fileName);
    ReadInspectorColors(&ini);
}

TCommonProgramSettings* ProgramSettings()
{
    // Null until SetProgramSettings has been called.
    return GlobalSettings().get();
}

void SetProgramSettings(std::unique_ptr<TCommonProgramSettings> settings)
{
    // Any earlier instance is destroyed here, so a pointer taken from ProgramSettings before this
    // call must not be used afterwards.
    GlobalSettings() = std::move(settings);
}

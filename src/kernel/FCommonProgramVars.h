#pragma once
// The common settings object: program folder, the user's working folders, the object
// inspector's colours and flags, a time-event editor's colours, a tool position and the last
// project, kept in the settings INI and its file in the user's configuration folder; the
// application derives its own class from it.

#include "platform/core/ClassRef.h"
#include "platform/core/Colors.h"

#include <QString>
#include <QStringList>
#include <memory>

class TSuperMemINI;

class TCommonProgramSettings : public TPersistent {
    DECLARE_CLASSREF()
public:
    /** Two-phase creation: constructs T, then runs its AfterConstruction chain, so the most
     *  derived SetDefaults is the one that runs (the toolkit's virtual constructor). */
    template <class T = TCommonProgramSettings, class... Args>
    static std::unique_ptr<T> Create(Args&&... args)
    {
        auto settings = std::make_unique<T>(std::forward<Args>(args)...);
        settings->AfterConstruction();
        return settings;
    }

    /** Use Create: a bare constructor runs no set-up. */
    TCommonProgramSettings() = default;
    TCommonProgramSettings(const TCommonProgramSettings&) = delete;
    TCommonProgramSettings& operator=(const TCommonProgramSettings&) = delete;

    /** The body of the virtual constructor: SetDefaults, then ProductName, SettingsFileName
     *  and LastProjectFile emptied and LoadLastProject off. A descendant calls this first,
     *  then names its product and settings file and runs SetDefaults again. */
    virtual void AfterConstruction();

    virtual void SaveToIni(TSuperMemINI* ini);
    virtual void LoadFromIni(TSuperMemINI* ini);
    /** Empty here; the application shows its help for a command code. */
    virtual void ShowHelpContext(int id);
    /** Empty here; the application shows the topic named topic + ".htm". */
    virtual void ShowHelpTopic(const QString& topic);
    /** ExeDir and UserDir; the six working folders (each falling back to UserDir when
     *  missing); the settings path; tool position 0, 0; the inspector and time-event editor
     *  colours. */
    virtual void SetDefaults();

    /** The first start: the user's configuration folder, the working folder and the named
     *  sub-folders of it are made when missing, so that the defaults name folders that exist.
     *  A folder that cannot be made is left to the fallbacks (and to the save that names it). */
    static void MakeUserFolders(const QStringList& subFolders);
    /** UserDir + name + "/" when that folder exists, else UserDir itself. */
    QString UserSubFolder(const QString& name) const;

    void SetDefaultInspectorColors();
    void SetDefaultTimeEventEditorColors();
    /** The section "ObjectInspector": eleven colours in colour text, then five flags. */
    void WriteInspectorColors(TSuperMemINI* ini) const;
    /** Each key with the field's current value as default. */
    void ReadInspectorColors(TSuperMemINI* ini);
    /** The section "TimeEventEditor" with colour names where a colour has one. */
    void WriteTimeEventEditorColors(TSuperMemINI* ini) const;
    void ReadTimeEventEditorColors(TSuperMemINI* ini);

    /** SaveToIni of the settings INI, then the window layout, then the whole INI to
     *  SettingsPath (its folder made when missing). */
    void SaveSettings();
    /** The whole file at SettingsPath with the window layout, then LoadFromIni, and True.
     *  Without it, a settings file that an earlier version left in the program folder is taken
     *  over: read the same way (without the working folders it stored as the program folder
     *  itself, so those get their defaults), and written to SettingsPath by the next save.
     *  False, and nothing read, when neither exists. */
    bool LoadSettings();
    /** A *.COI file: the section "Norvale" (WhatIs) and the inspector group. */
    void ExportInspectorSettings(const QString& fileName) const;
    /** Reads the inspector keys a *.COI file holds; a missing file changes nothing. */
    void ImportInspectorSettings(const QString& fileName);

    QString ProductName;
    QString ProductVersion;
    /** Without folder; the application's class names it. */
    QString SettingsFileName;
    /** The user's configuration folder + SettingsFileName. */
    QString SettingsPath;
    /** The program folder with a trailing separator: only what the program reads. */
    QString ExeDir;
    /** The user's working folder with a trailing separator: the working folders' home. */
    QString UserDir;
    QString DirForExtensions;
    /** Start folder of the *.COI and *.CIE file dialogs. */
    QString DirForLibraries;
    QString DirForProjects;
    QString DirForWorlds;
    /** Published; stored in the settings file. */
    QString DirForExecutables;
    /** Start folder of the image editor's picture dialogs. */
    QString DirForTextures;

    TColor TimeEventBackgroundColor = 0;
    TColor TimeEventColor = 0;

    // The inspector group, always handled together and in this order.
    TColor BackgroundColor = 0;
    TColor PropertiesColor = 0;
    TColor ValuesColor = 0;
    TColor CompRefColor = 0;
    TColor CompRefChildColor = 0;
    TColor CategoryBackgroundColor = 0;
    TColor GridColor = 0;
    TColor GutterColor = 0;
    TColor GutterLineColor = 0;
    TColor SelectionBackgroundColor = 0;
    TColor SelectionColor = 0;
    bool GridVisible = false;
    bool GutterVisible = false;
    bool ShowCategories = false;
    bool ExpandedCategories = false;
    bool SelectionStyleFlat = false;

    int ToolPosX = 0;
    int ToolPosY = 0;
    QString LastProjectFile;
    bool LoadLastProject = false;
};

/** The one settings object (the global ProgramSettings); null until the application sets it. */
TCommonProgramSettings* ProgramSettings();
/** Hands the settings object over (the previous one is freed); null frees it. */
void SetProgramSettings(std::unique_ptr<TCommonProgramSettings> settings);

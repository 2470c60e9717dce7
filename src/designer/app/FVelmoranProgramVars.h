#pragma once
// The designer's program settings: the product, its settings file and working folders, the
// editor splitter positions, the one skin and the designer's clipboard, the header of the
// current project file, help, and the saving and loading of skin projects (*.Qvx). Also the
// four hooks through which the page and popup editors store their layers into the model or
// rebuild themselves.

#include "designer/app/SkinProjectFile.h"
#include "kernel/FCommonProgramVars.h"

#include <QString>
#include <functional>
#include <memory>

class TSkinComponent;
class TVelmoranClipboard;

class TProgramSettings : public TCommonProgramSettings {
    DECLARE_CLASSREF()
public:
    /** The settings made in two phases, so that this class's SetDefaults runs. */
    static std::unique_ptr<TProgramSettings> Create() { return TCommonProgramSettings::Create<TProgramSettings>(); }
    /** The program's settings at its start: the user's folders made when missing (the working
     *  folder with "Skin Projects", "Skins", "Images" and "Libraries"), then Create, so that
     *  every default names a folder that exists. */
    static std::unique_ptr<TProgramSettings> CreateAtStart();

    /** Use Create: a bare constructor runs no set-up. */
    TProgramSettings();
    ~TProgramSettings() override;

    /** The inherited set-up; then the product "Velmoran" 2.350 with "VelmoranSettings.log",
     *  the skin and the clipboard, SetDefaults again, splitter positions 0. */
    void AfterConstruction() override;
    /** The inherited keys, then "Directories" (three folders) and "Editors" (four splitters). */
    void SaveToIni(TSuperMemINI* ini) override;
    /** The inherited keys, then the same keys, each with the current value as its default;
     *  folders are taken as they are. */
    void LoadFromIni(TSuperMemINI* ini) override;
    /** Shows the help file's topic of the help context HelpContextFor(id). */
    void ShowHelpContext(int id) override;
    /** Jumps to the help topic named topic + ".htm" ("TSkinPage.htm"). */
    void ShowHelpTopic(const QString& topic) override;
    /** The inherited defaults (the settings path among them); then ProgramFolder, "Untilted"
     *  without LoadLastProject, the folders "Skin Projects", "Skins", "Images" and "Libraries"
     *  in the user's working folder, each the working folder itself when missing;
     *  DirForTextures the images folder. */
    void SetDefaults() override;

    /** -101 10000, -104 1001, -105 1003, -106 15000, -107 10033, -108 100, any other 1. */
    static int HelpContextFor(int id);

    /** Fills ProjectHeader as a new project's header. */
    void InitProjectHeader();
    /** Writes the header and the compressed component stream of the skin through a temporary
     *  file renamed over fileName, then LastProjectFile := fileName. Nothing without a skin or
     *  a name. Raises "Cannot save "%s": <reason>" (ESaveRefusedError) for a skin whose file
     *  would not open again, and "Cannot create file "%s". %s"; nothing is written or changed
     *  then. */
    void SaveProject(const QString& fileName);
    /** Reads the whole file into a skin of its own that starts with the skin's properties
     *  (ReadProjectFromFile), then takes it over (TakeProject): as if the stream were read into
     *  the skin as it stands (callers reset it first). Nothing without a skin, a name or the
     *  file. A damaged file raises its error and leaves the skin, the header and
     *  LastProjectFile as they were. */
    void LoadProject(const QString& fileName);
    /** The skin takes over the content of a project read whole, the header its header, and
     *  LastProjectFile becomes fileName. */
    void TakeProject(TProjectImage& image, const QString& fileName);
    /** With LoadLastProject on and the file of LastProjectFile present: LoadProject of it and
     *  True; otherwise LastProjectFile := "Untilted" and False. */
    bool ReopenLastProject();

    static const QString UntitledProject;

    std::unique_ptr<TVelmoranClipboard> Clipboard;
    /** All zero until a project is loaded or InitProjectHeader runs. */
    TProjectHeader ProjectHeader{};
    std::unique_ptr<TSkinComponent> Skin;
    /** The program's folder with a trailing separator: only what the program reads. */
    QString ProgramFolder;
    /** Published: folder of the project file dialogs. */
    QString DirforSkinProjects;
    /** Published: output folder of built skins. */
    QString DirForZ208Skins;
    /** Published: folder of the image file dialogs. */
    QString DirForImages;
    /** Start folder of the page, popup and menu-colours file dialogs. */
    QString LibrariesFolder;
    int EditorPageSplitPosTop = 0;
    int EditorPageSplitPosLeft = 0;
    int EditorPopUpSplitPosTop = 0;
    int EditorPopUpSplitPosLeft = 0;
};

/** The global settings object as the designer's class; null before the main window set it. */
TProgramSettings* GetProgramSettings();

/** An editor hook: bound by the page or popup editor when it first shows something. The code
 *  is handed through; callers pass 0 except the object editors' apply path. */
using TEditorHook = std::function<void(int code)>;
inline TEditorHook PageEditorStoreHook;
inline TEditorHook PageEditorRefreshHook;
inline TEditorHook PopUpEditorStoreHook;
inline TEditorHook PopUpEditorRefreshHook;

/** Each calls its hook with code when the hook is bound, else does nothing. */
void StorePageEditorLayers(int code = 0);
void RefreshPageEditor(int code = 0);
void StorePopUpEditorLayers(int code = 0);
void RefreshPopUpEditor(int code = 0);
/** The page editor's, then the popup editor's. */
void StoreEditorLayers(int code = 0);
void RefreshEditors(int code = 0);

/** Bound while a skin tester exists. Before pages, popups or their objects are freed or
 *  overwritten, the tester lets go of them (its scene is freed at once, so no layer keeps a
 *  pointer to a freed object); after the change it shows the model again. */
inline std::function<void()> TesterLetGoHook;
inline std::function<void()> TesterRebuildHook;
/** Bound with them: the whole skin is about to be replaced (New, Open), so the tester forgets
 *  its scene and its open popups too (the new skin's popups may take the freed addresses). */
inline std::function<void()> TesterForgetHook;
/** Each calls its hook when it is bound, else does nothing. */
void TesterLetsGoOfSkinItems();
void RebuildTesterFromSkin();
void TesterForgetsSkin();

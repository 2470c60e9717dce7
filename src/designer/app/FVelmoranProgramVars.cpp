/*
 * Holds the designer's program settings on top of the common settings: project and image folders,
 * editor splitter positions, a skin, a clipboard and help lookup. Objects are made through Create,
 * whose AfterConstruction runs SetDefaults and then seeds the editors' start folders. SaveToIni
 * and LoadFromIni walk the same key tables, so each key written is the key read back. Projects
 * move between file and skin through SaveProject, LoadProject and TakeProject, and LastProjectFile
 * follows each success. The free functions forward to optional editor and tester hooks and do
 * nothing while a hook is unbound.
 */
#include "designer/app/FVelmoranProgramVars.h"

#include "designer/inspector/ExtraPicturePropertyEditors.h"
#include "designer/inspector/ExtraTBitMap32PropertyEditor.h"
#include "document/UnitClipboard.h"
#include "document/XSkin.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "kernel/MBaseSuperMemINI.h"
#include "kernel/WHtmlHelp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/InputText.h"
#include "platform/core/Paths.h"

#include <QFileInfo>

namespace {
const QString kDirectories = QStringLiteral("Directories");
const QString kEditors = QStringLiteral("Editors");
const QString kSkinProjectsFolder = QStringLiteral("Skin Projects");
const QString kSkinsFolder = QStringLiteral("Skins");
const QString kImagesFolder = QStringLiteral("Images");
const QString kLibrariesFolder = QStringLiteral("Libraries");

using S = TProgramSettings;

// Pairs an INI key with a pointer to a QString member, so one table drives publishing, saving and
// loading; a folder added here appears in all three.
struct TFolderKey {
    const char* Key;
    QString S::*Field;
};
// Stored in this order in the section "Directories", after the inherited DirForExecutables.
const TFolderKey kFolderKeys[] = {
    {"DirforSkinProjects", &S::DirforSkinProjects},
    {"DirForZ208Skins", &S::DirForZ208Skins},
    {"DirForImages", &S::DirForImages},
};

// Same scheme for the integer splitter positions, which go to section "Editors" and are not
// published.
struct TSplitterKey {
    const char* Key;
    int S::*Field;
};
const TSplitterKey kSplitterKeys[] = {
    {"EditorPageSplitPosTop", &S::EditorPageSplitPosTop},
    {"EditorPageSplitPosLeft", &S::EditorPageSplitPosLeft},
    {"EditorPopUpSplitPosTop", &S::EditorPopUpSplitPosTop},
    {"EditorPopUpSplitPosLeft", &S::EditorPopUpSplitPosLeft},
};

struct THelpContext {
    int Id;
    int Context;
};
// Searched linearly by HelpContextFor; an id not listed, such as -102, gets kDefaultHelpContext,
// 1.
const THelpContext kHelpContexts[] = {
    {-101, 10000}, {-104, 1001}, {-105, 1003}, {-106, 15000}, {-107, 10033}, {-108, 100},
};
constexpr int kDefaultHelpContext = 1;

// Invoking an empty std::function throws std::bad_function_call, so an unbound hook is skipped
// instead.
void CallHook(const TEditorHook& hook, int code)
{
    if (hook)
        hook(code);
}
}

const QString TProgramSettings::UntitledProject = QStringLiteral("Untilted");

const TClassRef& TProgramSettings::StaticClass()
{
    // A function-local static, built once on the first call; C++11 makes that initialisation
    // thread-safe.
    static TClassRef ref(QStringLiteral("TProgramSettings"), &TCommonProgramSettings::StaticClass(),
                         []() -> std::unique_ptr<TPersistent> { return Create(); });
    // Runs once together with the static, so each folder property is added to ref a single time
    // however often StaticClass is called; Get wraps the member in a QVariant and Set stores
    // v.toString().
    static const bool published = [] {
        for (const TFolderKey& folder : kFolderKeys) {
            TPropInfo info;
            info.Name = QLatin1String(folder.Key);
            info.TypeName = QStringLiteral("string");
            info.Kind = TTypeKind::tkString;
            const auto field = folder.Field;
            info.Get = [field](const TPersistent& p) { return QVariant(static_cast<const S&>(p).*field); };
            info.Set = [field](TPersistent& p, const QVariant& v) { static_cast<S&>(p).*field = v.toString(); };
            ref.AddProperty(std::move(info));
        }
        return true;
    }();
    (void)published;
    return ref;
}

std::unique_ptr<TProgramSettings> TProgramSettings::CreateAtStart()
{
    // The folders exist before Create runs SetDefaults, so UserSubFolder finds each subfolder
    // instead of falling back to the working folder.
    MakeUserFolders({kSkinProjectsFolder, kSkinsFolder, kImagesFolder, kLibrariesFolder});
    return Create();
}

TProgramSettings::TProgramSettings() = default;

TProgramSettings::~TProgramSettings() = default;

void TProgramSettings::AfterConstruction()
{
    TCommonProgramSettings::AfterConstruction();
    ProductName = QStringLiteral("Velmoran");
    ProductVersion = QStringLiteral("2.350");
    SettingsFileName = QStringLiteral("VelmoranSettings.log");
    Skin = std::make_unique<TSkinComponent>();
    Clipboard = std::make_unique<TVelmoranClipboard>();
    // SetDefaults fills the folders that the lines below copy, so it has to run before them.
    SetDefaults();
    EditorPageSplitPosTop = 0;
    EditorPageSplitPosLeft = 0;
    EditorPopUpSplitPosTop = 0;
    EditorPopUpSplitPosLeft = 0;
    // Handed over only here: folders read later from the settings file do not move these start
    // folders (the matrix dialogs', the bitmap and picture editors').
    LastMatrixFolder = LibrariesFolder;
    Bitmap32EditorFolder() = DirForImages;
    PictureEditorFolder() = DirForImages;
}

void TProgramSettings::SetDefaults()
{
    TCommonProgramSettings::SetDefaults();
    // The settings path is the inherited one, in the user's configuration folder.
    ProgramFolder = IncludeTrailingPathDelimiter(::ProgramFolder());
    LastProjectFile = UntitledProject;
    LoadLastProject = false;
    DirforSkinProjects = UserSubFolder(kSkinProjectsFolder);
    DirForZ208Skins = UserSubFolder(kSkinsFolder);
    DirForImages = UserSubFolder(kImagesFolder);
    // DirForTextures gets the images folder only here; the key tables do not hold it.
    DirForTextures = DirForImages;
    LibrariesFolder = UserSubFolder(kLibrariesFolder);
}

void TProgramSettings::SaveToIni(TSuperMemINI* ini)
{
    TCommonProgramSettings::SaveToIni(ini);
    // The inherited save still runs for a null ini; only this class's keys are skipped.
    if (!ini)
        return;
    for (const TFolderKey& folder : kFolderKeys)
        ini->WriteString(kDirectories, QLatin1String(folder.Key), this->*folder.Field);
    for (const TSplitterKey& splitter : kSplitterKeys)
        ini->WriteInteger(kEditors, QLatin1String(splitter.Key), this->*splitter.Field);
}

void TProgramSettings::LoadFromIni(TSuperMemINI* ini)
{
    TCommonProgramSettings::LoadFromIni(ini);
    if (!ini)
        return;
    for (const TFolderKey& folder : kFolderKeys)
        this->*folder.Field = ini->ReadString(kDirectories, QLatin1String(folder.Key), this->*folder.Field);
    for (const TSplitterKey& splitter : kSplitterKeys)
        this->*splitter.Field = ini->ReadInteger(kEditors, QLatin1String(splitter.Key), this->*splitter.Field);
}

int TProgramSettings::HelpContextFor(int id)
{
    for (const THelpContext& entry : kHelpContexts)
        if (entry.Id == id)
            return entry.Context;
    return kDefaultHelpContext;
}

void TProgramSettings::ShowHelpContext(int id) { ApplicationHelpContext(HelpContextFor(id)); }

void TProgramSettings::ShowHelpTopic(const QString& topic) { ApplicationHelpJump(topic + QStringLiteral(".htm")); }

void TProgramSettings::InitProjectHeader() { ::InitProjectHeader(ProjectHeader); }

void TProgramSettings::SaveProject(const QString& fileName)
{
    // An empty name or a missing skin returns before anything is written, and LastProjectFile
    // stays as it was.
    if (!Skin || fileName.isEmpty())
        return;
    SaveProjectFile(fileName, ProjectHeader, *Skin);
    // Reached only when SaveProjectFile returns normally; a raised error skips it.
    LastProjectFile = fileName;
}

void TProgramSettings::LoadProject(const QString& fileName)
{
    // A missing file or a directory returns silently.
    if (!Skin || fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    // The file is read whole into a skin of its own: a damaged file changes nothing.
    TProjectImage image = ReadProjectFromFile(fileName, Skin.get());
    TakeProject(image, fileName);
}

void TProgramSettings::TakeProject(TProjectImage& image, const QString& fileName)
{
    // Runs only after the whole file has been read, so the live skin changes only for a complete
    // image.
    Skin->TakeContent(*image.Skin);
    ProjectHeader = image.Header;
    LastProjectFile = fileName;
}

bool TProgramSettings::ReopenLastProject()
{
    // True follows a LoadProject that returns; an error it raises reaches the caller instead.
    if (LoadLastProject && QFileInfo(LastProjectFile).isFile()) {
        LoadProject(LastProjectFile);
        return true;
    }
    // A disabled option and a missing file both reset the name.
    LastProjectFile = UntitledProject;
    return false;
}

TProgramSettings* GetProgramSettings() { return ClassCast<TProgramSettings>(ProgramSettings()); }

void StorePageEditorLayers(int code) { CallHook(PageEditorStoreHook, code); }
void RefreshPageEditor(int code) { CallHook(PageEditorRefreshHook, code); }
void StorePopUpEditorLayers(int code) { CallHook(PopUpEditorStoreHook, code); }
void RefreshPopUpEditor(int code) { CallHook(PopUpEditorRefreshHook, code); }

// Each editor's hook is skipped on its own when unbound.
void StoreEditorLayers(int code)
{
    StorePageEditorLayers(code);
    StorePopUpEditorLayers(code);
}

void RefreshEditors(int code)
{
    RefreshPageEditor(code);
    RefreshPopUpEditor(code);
}

void TesterLetsGoOfSkinItems()
{
    if (TesterLetGoHook)
        TesterLetGoHook();
}

void RebuildTesterFromSkin()
{
    if (TesterRebuildHook)
        TesterRebuildHook();
}

void TesterForgetsSkin()
{
    if (TesterForgetHook)
        TesterForgetHook();
}

// Fuzz harness of the window places in the settings file ("VelmoranSettings.log"): the file is
// read as the start reads it, the main window and the windows stored as open are shown as the
// start shows them (ShowStartupIDEForms), every other registered window is placed from its
// section as its first opening places it, and each window is painted once on the offscreen
// platform. A window stored larger than the screen can show, a reckoning that overflows on the
// way, or a modal window opened by the file is a finding. The program's folders are temporary
// ones: nothing reaches the home folder.
#include "fuzz/FuzzHarness.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/app/VelmoranMainWin.h"
#include "document/XSkinPageObjects.h"
#include "imageeditor/APIForImagesReg.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Paths.h"
#include "platform/widgets/ModalRunner.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The program as main() starts it, made once for the whole run.
struct TProgram {
    TProgram()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Folders.filePath(QStringLiteral("xdg-config"))));
        // Without the variable Qt makes a runtime folder of its own in the shared /tmp; it makes
        // this one, in the run's private folder, with the owner-only rights it checks for.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Folders.filePath(QStringLiteral("runtime"))));
        App = std::make_unique<QApplication>(Argc, Argv);
        SetProgramFolder(Folders.filePath(QStringLiteral("program")));
        SetUserConfigFolder(Folders.filePath(QStringLiteral("config")));
        SetUserWorkingFolder(Folders.filePath(QStringLiteral("Velmoran")));
        // Questions answer Cancel; a modal window opened by the settings file is the finding.
        SetDialogProvider(std::make_unique<TScriptedDialogs>());
        SetModalHook([](QDialog& dialog) {
            std::fprintf(stderr, "a modal window opened from the settings file: %s\n",
                         qPrintable(dialog.metaObject()->className()));
            std::abort();
        });
        CreateIDEGlobals();
        LoadCursorSet();
        RegisterImageFormats();
        RegisterPageObjectClasses();
        RegisterIDEForms();
        Module = std::make_unique<TSkinModule>();
        Main = std::make_unique<TVLMMainWindow>(QStringList{QStringLiteral("velmoran")});
        // The first showing reads the (still missing) settings file and opens the start-up windows.
        Main->show();
        QApplication::processEvents();
    }

    QTemporaryDir Folders;
    int Argc = 1;
    char Name[9] = "velmoran";
    char* Argv[2] = {Name, nullptr};
    std::unique_ptr<QApplication> App;
    std::unique_ptr<TSkinModule> Module;
    std::unique_ptr<TVLMMainWindow> Main;
};

TProgram& Program()
{
    // Made once and never destroyed; its folders still go at the exit, so a run leaves nothing
    // in the temporary folder.
    static TProgram* const program = [] {
        auto* made = new TProgram;
        std::atexit([] { Program().Folders.remove(); });
        return made;
    }();
    return *program;
}

void PlaceAndPaintEveryWindow(const QByteArray& settingsFile)
{
    TProgram& program = Program();
    TProgramSettings& settings = *GetProgramSettings();
    {
        QFile file(settings.SettingsPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(settingsFile) != settingsFile.size())
            return;
    }
    TIDEFormsClassesList& windows = GetIDEFormsClassesList();
    // A new run: no window placed yet, only the main window open.
    for (int i = 0; i < windows.Count(); ++i) {
        TIDEFormClassRec& rec = windows.Items(i);
        rec.Positioned = false;
        if (rec.Instance && rec.Instance.data() != program.Main.get())
            rec.Instance->hide();
    }
    // The layout is read before the settings keys: a key that does not read (its clean
    // refusal) leaves the layout read, and the start goes on with it.
    try {
        settings.LoadSettings();
    } catch (const Exception&) {
    }
    ShowStartupIDEForms();
    for (int i = 0; i < windows.Count(); ++i) {
        TIDEFormClassRec& rec = windows.Items(i);
        TCommonIDEForm* form = rec.SingleExisting ? rec.Instance.data() : GetIDEForm(rec.Name, nullptr);
        if (!form)
            continue;
        form->LoadFormPosition(GetSettingsIni(), rec);
        form->show();
        QApplication::processEvents();
        form->repaint();
        form->grab();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzInput(data, size, [](const QByteArray& bytes) { PlaceAndPaintEveryWindow(bytes); });
}

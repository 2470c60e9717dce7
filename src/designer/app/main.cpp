// The Velmoran skin designer: start-up registrations, the single-instance check, the main
// window with the data module and the About box, the message loop, and the shutdown in the
// reverse order of the start-up.
#include "designer/app/ProgramAbout.h"
#include "designer/app/ProgramModule.h"
#include "designer/app/UnitIDEForms.h"
#include "designer/app/VelmoranMainWin.h"
#include "designer/inspector/ExtraPicturePropertyEditors.h"
#include "designer/inspector/UnitObjectInpectorEditors.h"
#include "document/XSkinPageObjects.h"
#include "document/XSkinXButtonCommands.h"
#include "document/XSkinXLabelFonts.h"
#include "document/XSkinXLabelTextArguments.h"
#include "imageeditor/APIForImagesReg.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "kernel/FCommonProgramVars.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/MRunOnce.h"
#include "kernel/TimeEventsKernel.h"
#include "kernel/WHtmlHelp.h"
#include "platform/core/Dialogs.h"
#include "platform/system/SingleInstanceChannel.h"
#include "platform/widgets/QtDialogProvider.h"
#include "platform/widgets/UiBoundary.h"

#include <memory>

int main(int argc, char** argv)
{
    // Before the application object: Qt reads the runtime folder while it starts.
    ProvideRuntimeFolderVariable();
    TVelmoranApplication app(argc, argv);
    TVelmoranApplication::setApplicationName(QStringLiteral("Velmoran"));
    SetDialogProvider(std::make_unique<TQtDialogProvider>());

    // A second start hands its command line to the running instance and ends before it
    // registers anything or shows any window (the help library's warning box included).
    auto runOnce = std::make_unique<TMRunOnce>(TVelmoranApplication::arguments());
    if (runOnce->Loaded() == TMRunOnce::TRole::LaterInstance)
        return 0;

    // Start-up registrations, before any window exists.
    // The tables fill themselves on first use as well; registering again changes nothing.
    InstallHtmlHelpViewer();
    RegisterTimeEventsKernel();
    CreateIDEGlobals();
    RegisterDefaultLabelFonts();
    RegisterDefaultLabelTypes();
    LoadCursorSet();
    RegisterImageFormats();
    RegisterPageObjectClasses();
    RegisterPicturePropertyEditors();
    InitButtonCommands();
    RegisterObjectInspectorEditors();
    RegisterIDEForms();

    int result = 0;
    {
        // The data module first: the main window and the explorer take their icons from it.
        TSkinModule module;
        TVLMMainWindow mainWindow(TVelmoranApplication::arguments(), std::move(runOnce), DefaultSkinSourceReaders());
        TDlgAbout about(&mainWindow);
        mainWindow.show();
        result = TVelmoranApplication::exec();
    }

    // Shutdown, in the reverse order of the start-up.
    SetProgramSettings(nullptr);
    UnregisterImageFormats();
    FreeIDEGlobals();
    UnregisterTimeEventsKernel();
    UninstallHtmlHelpViewer();
    return result;
}

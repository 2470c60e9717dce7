// Put beside an installed copy of the program (PREFIX/bin/), it starts as the program does up
// to its main window, opens the help's contents as Help, Help does, and writes the builder's
// compiler tool out of the builder's store into the folder named by its argument and runs it.
// It prints what it found, one "name: value" line each, and ends with 0 when it found both.
#include "designer/app/ProgramModule.h"
#include "designer/app/VelmoranMainWin.h"
#include "designer/build/GenDlgSkinBuildDlg.h"
#include "platform/core/Paths.h"
#include "kernel/ChmHelpWindow.h"
#include "kernel/FCommonProgramVars.h"
#include "kernel/IDEFormRegistry.h"
#include "kernel/WHtmlHelp.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTextStream>
#include <QTreeWidget>
#include <memory>

namespace {

/** Opens the help's contents from the main window; true when a help window shows them. */
bool OpenHelp(TVLMMainWindow& window, const TChmHelpLibrary* library, QTextStream& out)
{
    window.ActionHelp->trigger();
    QApplication::processEvents();
    const TVLHelpViewer* viewer = HelpManager().Viewer();
    const QString file = viewer ? viewer->ResolveHelpFile(QString()) : QString();
    out << "help file: " << file << '\n';
    const TChmHelpWindow* help = library && !file.isEmpty() ? library->Window(file) : nullptr;
    const int entries = help ? help->ContentsTree()->topLevelItemCount() : 0;
    out << "help contents: " << entries << '\n';
    return help && help->isVisible() && entries > 0;
}

/** Writes the builder's store into folder and runs the tool it holds; true when it ran. */
bool RunCompilerTool(const QString& folder, QTextStream& out)
{
    TSkinBuild build;
    build.RessourceStore1.SaveAllToDirectory(folder, TFileSync::NotSynced);
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(folder + QStringLiteral("Brixel.exe"), {QStringLiteral("--help")});
    const bool ran = tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit;
    out << "tool exit: " << (ran ? tool.exitCode() : -1) << '\n';
    out << "tool says: " << QString::fromLocal8Bit(tool.readAll()).section(QLatin1Char('\n'), 0, 0) << '\n';
    return ran && tool.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmoran"));
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: velmoran_install_probe <scratch folder>\n";
        return 2;
    }
    const QString scratch = IncludeTrailingPathDelimiter(QString::fromLocal8Bit(argv[1]));

    TChmHelpLibrary* library = nullptr;
    InstallHtmlHelpViewer([&library] {
        auto own = std::make_unique<TChmHelpLibrary>();
        library = own.get();
        return own;
    });
    CreateIDEGlobals();
    bool found = false;
    {
        TSkinModule module;
        TVLMMainWindow window({QStringLiteral("velmoran")}, nullptr, DefaultSkinSourceReaders());
        window.show();
        QApplication::processEvents();
        const bool help = OpenHelp(window, library, out);
        const bool tool = RunCompilerTool(scratch, out);
        found = help && tool;
    }
    SetProgramSettings(nullptr);
    FreeIDEGlobals();
    UninstallHtmlHelpViewer();
    return found ? 0 : 1;
}

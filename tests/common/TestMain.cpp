// Shared test main: unit tests get a QCoreApplication, GUI tests a QApplication on the
// offscreen platform, so Qt types that need an application object work in every test. The
// user's folders and the runtime folder of the whole run are temporary ones: no test reaches
// the real home folder or a folder that other runs share.
#include "platform/core/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef VELMORAN_GUI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
#ifdef VELMORAN_GUI_TESTS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Qt keeps settings of its own (the file dialog's) in the configuration folder as well.
    const QTemporaryDir userFolders;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userFolders.filePath(QStringLiteral("xdg-config"))));
    // And a GUI application asks for the runtime folder (the single-instance lock lives there
    // too): without the variable Qt would make one of its own in the shared /tmp. A temporary
    // folder is private to the user, as the variable's folder must be.
    const QTemporaryDir runtimeFolder;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    TestApplication app(argc, argv);
    SetUserConfigFolder(userFolders.filePath(QStringLiteral("config")));
    SetUserWorkingFolder(userFolders.filePath(QStringLiteral("Velmoran")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

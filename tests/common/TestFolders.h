#pragma once
// The program's three folders (the program folder, the user's configuration folder and the
// user's working folder) in temporary folders for a test, so that tests reach neither the
// real home folder nor the executable's folder; and a temporary home for the tests of the
// usual folders.

#include "platform/core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

/** The three folders pointed at fresh temporary folders for the life of the object; the
 *  folders set before come back after. */
class TTestFolders {
public:
    TTestFolders()
        : FPreviousProgram(ProgramFolder())
        , FPreviousConfig(UserConfigFolder())
        , FPreviousWorking(UserWorkingFolder())
    {
        SetProgramFolder(FProgram.path());
        SetUserConfigFolder(FConfig.path());
        SetUserWorkingFolder(FWorking.path());
    }
    ~TTestFolders()
    {
        SetProgramFolder(FPreviousProgram);
        SetUserConfigFolder(FPreviousConfig);
        SetUserWorkingFolder(FPreviousWorking);
    }
    TTestFolders(const TTestFolders&) = delete;
    TTestFolders& operator=(const TTestFolders&) = delete;

    /** The user's working folder with a trailing "/": the working folders' home, and where a
     *  test keeps its files. */
    QString Path() const { return FWorking.path() + QLatin1Char('/'); }
    /** A file name inside the working folder. */
    QString File(const QString& name) const { return Path() + name; }
    /** Makes a sub-folder of the working folder and answers its path with a trailing "/". */
    QString MakeFolder(const QString& name) const
    {
        QDir(FWorking.path()).mkpath(name);
        return Path() + name + QLatin1Char('/');
    }
    /** The program folder with a trailing "/". */
    QString ProgramPath() const { return FProgram.path() + QLatin1Char('/'); }
    /** The user's configuration folder with a trailing "/". */
    QString ConfigPath() const { return FConfig.path() + QLatin1Char('/'); }
    QString ConfigFile(const QString& name) const { return ConfigPath() + name; }

private:
    QString FPreviousProgram;
    QString FPreviousConfig;
    QString FPreviousWorking;
    QTemporaryDir FProgram;
    QTemporaryDir FConfig;
    QTemporaryDir FWorking;
};

/** A home of its own for the life of the object, as a new user has one: HOME names an empty
 *  temporary folder, XDG_CONFIG_HOME is unset, the application is named "Velmoran" and the
 *  user's folders are the usual ones of that home (none set by a test). All comes back after. */
class TTemporaryHome {
public:
    TTemporaryHome()
        : FHadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
        , FConfigHome(qgetenv("XDG_CONFIG_HOME"))
        , FHomeVariable(qgetenv("HOME"))
        , FApplicationName(QCoreApplication::applicationName())
        , FConfig(UserConfigFolder())
        , FWorking(UserWorkingFolder())
    {
        qputenv("HOME", QFile::encodeName(FHome.path()));
        qunsetenv("XDG_CONFIG_HOME");
        QCoreApplication::setApplicationName(QStringLiteral("Velmoran"));
        SetUserConfigFolder(QString());
        SetUserWorkingFolder(QString());
    }
    ~TTemporaryHome()
    {
        SetUserConfigFolder(FConfig);
        SetUserWorkingFolder(FWorking);
        QCoreApplication::setApplicationName(FApplicationName);
        qputenv("HOME", FHomeVariable);
        if (FHadConfigHome)
            qputenv("XDG_CONFIG_HOME", FConfigHome);
    }
    TTemporaryHome(const TTemporaryHome&) = delete;
    TTemporaryHome& operator=(const TTemporaryHome&) = delete;

    /** The home folder with a trailing "/". */
    QString Path() const { return FHome.path() + QLatin1Char('/'); }

private:
    bool FHadConfigHome;
    QByteArray FConfigHome;
    QByteArray FHomeVariable;
    QString FApplicationName;
    QString FConfig;
    QString FWorking;
    QTemporaryDir FHome;
};

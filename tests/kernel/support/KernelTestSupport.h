#pragma once
// Shared helpers of the kernel tests: a temporary program folder and file text as lines.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/** Makes a fresh temporary folder the program folder for the lifetime of the object and
 *  frees the registry and the settings INI on both ends, so each test starts a new run. */
class TTempProgramFolder {
public:
    TTempProgramFolder();
    ~TTempProgramFolder();
    /** The folder with a trailing "/". */
    QString Path() const;
    QString File(const QString& name) const { return Path() + name; }
    /** Creates a sub-folder and answers its path with a trailing "/". */
    QString MakeFolder(const QString& name) const;

private:
    QTemporaryDir FDir;
};

/** The file's lines without blank ones and without line ends; the layout between sections
 *  is the INI writer's own business. */
QStringList NonBlankLines(const QString& fileName);
/** Writes text (lines joined with CR LF) to fileName. */
void WriteTextFile(const QString& fileName, const QStringList& lines);

#pragma once
// Shared helpers of the kernel tests: the program's folders in temporary ones, file text as lines.

#include "common/TestFolders.h"

#include <QString>
#include <QStringList>

/** The program's three folders in fresh temporary folders for the lifetime of the object
 *  (Path() is the user's working folder), and the registry and the settings INI freed on both
 *  ends, so each test starts a new run. */
class TTempProgramFolder : public TTestFolders {
public:
    TTempProgramFolder();
    ~TTempProgramFolder();
};

/** The file's lines without blank ones and without line ends; the layout between sections
 *  is the INI writer's own business. */
QStringList NonBlankLines(const QString& fileName);
/** Writes text (lines joined with CR LF) to fileName. */
void WriteTextFile(const QString& fileName, const QStringList& lines);

#pragma once
// Shared helpers of the designer tests: the program's folders in temporary ones, hand-written bytes
// (on common/TestBytes.h and common/ZlibBytes.h).

#include "common/TestBytes.h"
#include "common/TestFolders.h"
#include "common/ZlibBytes.h"
#include "designer/app/FVelmoranProgramVars.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QAction;

namespace DesignerTest {

/** The program's three folders in fresh temporary folders; Path() is the user's working folder. */
using TProgramFolderScope = TTestFolders;

/** The designer's settings that record the help topics asked for. */
class THelpRecordingSettings : public TProgramSettings {
public:
    void ShowHelpTopic(const QString& topic) override { Topics.append(topic); }
    QStringList Topics;
};

/** The entries of a menu or tool bar: "-" for a separator, else the entry's caption. */
QStringList EntryCaptions(const QList<QAction*>& actions);
QStringList Texts(std::initializer_list<const char*> texts);

/** The label fonts and types, the button commands and the inspector's editors, as the program's
 *  start-up registers them. */
void RegisterInspectorTables();

/** A 1-byte length and the characters (property names, identifiers without their tag). */
QByteArray Short(const QString& text);

} // namespace DesignerTest

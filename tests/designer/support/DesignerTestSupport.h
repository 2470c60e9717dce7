#pragma once
// Shared helpers of the designer tests: a temporary program folder, hand-written bytes.

#include "designer/app/FVelmoranProgramVars.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>

class QAction;

namespace DesignerTest {

/** A fresh program folder for the life of the object; the previous one comes back after. */
class TProgramFolderScope {
public:
    TProgramFolderScope();
    ~TProgramFolderScope();
    TProgramFolderScope(const TProgramFolderScope&) = delete;
    TProgramFolderScope& operator=(const TProgramFolderScope&) = delete;

    /** The folder with a trailing separator. */
    QString Path() const;
    /** Makes a sub-folder and answers its path with a trailing separator. */
    QString MakeFolder(const QString& name) const;
    /** A file name inside the folder. */
    QString File(const QString& name) const;

private:
    QTemporaryDir FDir;
};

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

/** Bytes from a text of hexadecimal pairs; blanks are ignored ("02 00 06 04"). */
QByteArray Hex(const char* text);
/** A 1-byte length and the characters (property names, identifiers without their tag). */
QByteArray Short(const QString& text);
QByteArray Cat(std::initializer_list<QByteArray> parts);
/** Inflates a whole zlib stream. */
QByteArray Inflate(const QByteArray& compressed);
/** Compresses bytes as the project file does. */
QByteArray Deflate(const QByteArray& bytes);

} // namespace DesignerTest

#pragma once
// What a skin build writes into its build folder, named from the skin before anything is
// written: the names are checked to be safe file names, and option 3 deletes exactly these
// files again (never other files of a folder that happens to be named like the title).
// Also the builder's own reading of the batch file: its one line names the program and its
// arguments, which are started directly, never through a shell.

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TSkinComponent;

/** The files of one build, by folder: names only, without folder. */
struct TSkinBuildFiles {
    /** In the build folder: the index source TITLE, the batch file TITLE + ".bat", one source
     *  per page and popup (their FILENAME), without duplicates. */
    QStringList Sources;
    /** In the bitmap folder: every picture's name + ".bmp", without duplicates. */
    QStringList Bitmaps;
};

/** The files a build of skin writes. */
TSkinBuildFiles SkinBuildFileNames(const TSkinComponent& skin);

/** Two different pictures that a build writes under one file name of the bitmap folder: the
 *  later file replaces the earlier one, so only the later picture reaches the built skin. */
struct TPictureNameClash {
    /** The file's name inside the bitmap folder (name + ".bmp"). */
    QString FileName;
    /** The page or popup of each picture, as 'page "Home"' or 'popup "Popup_1"'. */
    QString Earlier;
    QSize EarlierSize;
    QString Later;
    QSize LaterSize;
};

/** Each picture that replaces a different one (other size or pixels) written before it under
 *  the same file name, in the order the build writes them. The same picture written twice is
 *  no clash. */
std::vector<TPictureNameClash> FindPictureNameClashes(const TSkinComponent& skin);

/** The first name of the skin that cannot be used as one file name inside the build folder:
 *  TITLE (which also must not begin with "-", or the tool would take it for an option), each
 *  page's and popup's FILENAME, each picture name with ".bmp". Nothing when all are safe. */
std::optional<QString> FindUnsafeBuildName(const TSkinComponent& skin);

/** The batch file's command: the program (a file of the build folder) and its arguments. */
struct TBatchCommand {
    QString Program;
    QStringList Arguments;
};

/** Reads the first non-empty line of a batch file as blank-separated words: the first is the
 *  program, the rest its arguments. Nothing when the line is missing or the program is not
 *  one safe file name (the builder runs only programs that lie in the build folder). */
std::optional<TBatchCommand> ParseBatchLine(const QString& line);

/** Deletes the named files of folder (those that exist and are files), then removes the
 *  folder when it is empty. Other entries, and the folder holding them, stay. */
void DeleteFolderFiles(const QString& folder, const QStringList& names);

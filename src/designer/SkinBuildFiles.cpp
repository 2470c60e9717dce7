/*
 * Works out, for a skin, which files a build produces and whether each name is fit to be a file in
 * one folder. It also splits a batch line into a program and its arguments, and deletes listed
 * files from a folder and then the folder itself if it is empty. ForEachItem visits pages and then
 * popups. ForEachPictureName visits the picture names of one item's objects. Both list and check
 * functions walk in that order, so their results follow the writer's order.
 */
#include "designer/SkinBuildFiles.h"

#include "designer/SkinSourceFormat.h"
#include "designer/UnitSkinToTextFileAPI.h"
#include "document/XSkin.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString kBatchExt = QStringLiteral(".bat");

// Keeps the first occurrence and its position. A later duplicate, such as two pages with the same
// FILENAME, adds nothing.
void AddOnce(QStringList& list, const QString& name)
{
    if (!list.contains(name))
        list.append(name);
}

// Pages first, then popups, each in list order: the order the writer goes through them.
template <class TVisit>
void ForEachItem(const TSkinComponent& skin, TVisit visit)
{
    for (int i = 0; i < skin.SkinPagesList().Count(); ++i)
        visit(*skin.SkinPagesList().Items(i));
    for (int i = 0; i < skin.SkinPopUpsList().Count(); ++i)
        visit(*skin.SkinPopUpsList().Items(i));
}

template <class TVisit>
void ForEachPictureName(const TSkinCollectionItem& item, TVisit visit)
{
    const TPageObjectsList& objects = item.Objects();
    for (int i = 0; i < objects.Count(); ++i)
        for (const TPictureFile& picture : PictureFiles(*objects.Items(i)))
            visit(picture.Name);
}
}

// For the title Demo, Sources starts with Demo and Demo.bat, followed by each page's and popup's
// FILENAME. Bitmaps holds each picture name with the bitmap extension appended.
TSkinBuildFiles SkinBuildFileNames(const TSkinComponent& skin)
{
    TSkinBuildFiles files;
    AddOnce(files.Sources, skin.TITLE());
    AddOnce(files.Sources, skin.TITLE() + kBatchExt);
    ForEachItem(skin, [&](const TSkinCollectionItem& item) {
        AddOnce(files.Sources, item.FILENAME());
        ForEachPictureName(item, [&](const QString& name) { AddOnce(files.Bitmaps, name + SkinSource::BitmapExtension); });
    });
    return files;
}

std::optional<QString> FindUnsafeBuildName(const TSkinComponent& skin)
{
    const QString& title = skin.TITLE();
    // The title is also rejected when it starts with '-'.
    if (!IsSafePathComponent(title) || title.startsWith(QLatin1Char('-')))
        return title;
    // Only the first unsafe name in walk order is kept; the visitors return at once after it is
    // found. A picture name is checked with its extension but returned without it.
    std::optional<QString> unsafe;
    ForEachItem(skin, [&](const TSkinCollectionItem& item) {
        if (unsafe)
            return;
        if (!IsSafePathComponent(item.FILENAME())) {
            unsafe = item.FILENAME();
            return;
        }
        ForEachPictureName(item, [&](const QString& name) {
            if (!unsafe && !IsSafePathComponent(name + SkinSource::BitmapExtension))
                unsafe = name;
        });
    });
    return unsafe;
}

std::optional<TBatchCommand> ParseBatchLine(const QString& line)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    // Runs of spaces and tabs count as one separator, so "prog  a\tb" gives Program prog and
    // Arguments a and b. A blank line, or a first word that is not a safe path component, gives
    // nothing.
    QStringList words = line.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty() || !IsSafePathComponent(words.front()))
        return std::nullopt;
    TBatchCommand command;
    command.Program = words.takeFirst();
    command.Arguments = words;
    return command;
}

void DeleteFolderFiles(const QString& folder, const QStringList& names)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QString& name : names) {
        // Only names of this folder itself; an unsafe name never reaches here, this is a last guard.
        if (!IsSafePathComponent(name))
            continue;
        const QFileInfo info(dir.filePath(name));
        // Only plain files and links are removed; a subfolder of the same name is left in place.
        if (info.isFile() || info.isSymLink())
            dir.remove(name);
    }
    // Fails, and leaves the folder, while anything else is still in it.
    dir.rmdir(dir.absolutePath());
}

/*
 * Works out, from a skin alone, which files a build writes, which pictures would overwrite a
 * different picture under one bitmap file name, and which name cannot serve as a file name. It
 * also splits a batch line into program and arguments, and deletes named files from a folder. All
 * three skin walks go through ForEachItem (pages, then popups) and ForEachPicture. Because of
 * that, the file lists, the order of clashes and which unsafe name counts as the first all follow
 * one order.
 */
#include "designer/build/SkinBuildFiles.h"

#include "designer/sources/SkinSourceFormat.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "document/XSkin.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Picture.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {
const QString kBatchExt = QStringLiteral(".bat");

// Linear search that keeps the first position of each name, so the list stays in order of first
// appearance; two pages with FILENAME "Home" give one entry.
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
void ForEachPicture(const TSkinCollectionItem& item, TVisit visit)
{
    const TPageObjectsList& objects = item.Objects();
    for (int i = 0; i < objects.Count(); ++i)
        for (const TPictureFile& picture : PictureFiles(*objects.Items(i)))
            visit(picture);
}

template <class TVisit>
void ForEachPictureName(const TSkinCollectionItem& item, TVisit visit)
{
    ForEachPicture(item, [&](const TPictureFile& picture) { visit(picture.Name); });
}

QString ItemText(const TSkinCollectionItem& item)
{
    const bool page = dynamic_cast<const TSkinPage*>(&item) != nullptr;
    // Anything that is not a TSkinPage is described as a popup.
    return (page ? QStringLiteral("page \"") : QStringLiteral("popup \"")) + item.FILENAME() + QLatin1Char('"');
}
}

TSkinBuildFiles SkinBuildFileNames(const TSkinComponent& skin)
{
    TSkinBuildFiles files;
    // Title and batch file come first; a page whose FILENAME equals TITLE is then not added a
    // second time.
    AddOnce(files.Sources, skin.TITLE());
    AddOnce(files.Sources, skin.TITLE() + kBatchExt);
    ForEachItem(skin, [&](const TSkinCollectionItem& item) {
        AddOnce(files.Sources, item.FILENAME());
        // Bitmaps are listed by file name, so a picture "Logo" appears as "Logo" +
        // SkinSource::BitmapExtension.
        ForEachPictureName(item, [&](const QString& name) { AddOnce(files.Bitmaps, name + SkinSource::BitmapExtension); });
    });
    return files;
}

std::vector<TPictureNameClash> FindPictureNameClashes(const TSkinComponent& skin)
{
    struct TWritten {
        const TBitmap32* Bitmap;
        QString Item;
    };
    // The picture each file holds so far, as the writer goes through them.
    QHash<QString, TWritten> written;
    std::vector<TPictureNameClash> clashes;
    ForEachItem(skin, [&](const TSkinCollectionItem& item) {
        const QString itemText = ItemText(item);
        ForEachPicture(item, [&](const TPictureFile& picture) {
            const QString fileName = picture.Name + SkinSource::BitmapExtension;
            const auto it = written.find(fileName);
            // The first picture under a name is only recorded; a later one clashes only when its
            // pixels differ from those recorded.
            if (it != written.end() && !SameBitmapPixels(*it->Bitmap, *picture.Bitmap))
                clashes.push_back({fileName, it->Item, QSize(it->Bitmap->Width(), it->Bitmap->Height()), itemText,
                                   QSize(picture.Bitmap->Width(), picture.Bitmap->Height())});
            // insert replaces the recorded picture, so each clash is against the latest one:
            // pictures A, B, C under one name, all different, give the clashes A→B and B→C.
            written.insert(fileName, TWritten{picture.Bitmap, itemText});
        });
    });
    return clashes;
}

std::optional<QString> FindUnsafeBuildName(const TSkinComponent& skin)
{
    const QString& title = skin.TITLE();
    // Only the title is also refused for a leading '-'.
    if (!IsSafePathComponent(title) || title.startsWith(QLatin1Char('-')))
        return title;
    std::optional<QString> unsafe;
    ForEachItem(skin, [&](const TSkinCollectionItem& item) {
        // ForEachItem cannot stop early, so once a name is found every later item returns at once.
        if (unsafe)
            return;
        if (!IsSafePathComponent(item.FILENAME())) {
            unsafe = item.FILENAME();
            return;
        }
        ForEachPictureName(item, [&](const QString& name) {
            // The name is checked with its extension but reported without it.
            if (!unsafe && !IsSafePathComponent(name + SkinSource::BitmapExtension))
                unsafe = name;
        });
    });
    return unsafe;
}

std::optional<TBatchCommand> ParseBatchLine(const QString& line)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    // Runs of spaces and tabs separate the words: "Brixel.exe  Home -q" gives Program "Brixel.exe"
    // and Arguments "Home", "-q"; a blank line gives no words and nothing.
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
        // A symbolic link is removed as the link itself; a directory carrying one of the names is
        // left alone.
        if (info.isFile() || info.isSymLink())
            dir.remove(name);
    }
    // Fails, and leaves the folder, while anything else is still in it.
    dir.rmdir(dir.absolutePath());
}

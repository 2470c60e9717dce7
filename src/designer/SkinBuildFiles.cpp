#include "designer/SkinBuildFiles.h"

#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString kBitmapExt = QStringLiteral(".bmp");
const QString kBatchExt = QStringLiteral(".bat");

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
        for (const QString& name : PictureNames(*objects.Items(i)))
            visit(name);
}
}

QStringList PictureNames(const TPageObject& object)
{
    // The first matching class decides, as in the writer's table.
    if (auto* o = dynamic_cast<const TPageMaskedPicture3Stages*>(&object))
        return {o->SelImageName(), o->SelMaskedImageName(), o->DeSelImageName(), o->DeSelMaskedImageName(),
            o->PressedImageName(), o->PressedMaskedImageName()};
    if (auto* o = dynamic_cast<const TPageMaskedCustomButton*>(&object))
        return {o->ImageName(), o->PressedName(), o->MaskedName(), o->MaskedPressedName()};
    if (auto* o = dynamic_cast<const TPageCustomButton*>(&object))
        return {o->ImageName(), o->PressedName()};
    if (auto* o = dynamic_cast<const TPageMaskedPicture*>(&object))
        return {o->ImageName(), o->MaskedName()};
    if (auto* o = dynamic_cast<const TPagePicture*>(&object))
        return {o->ImageName()};
    return {};
}

TSkinBuildFiles SkinBuildFileNames(const TSkinComponent& skin)
{
    TSkinBuildFiles files;
    AddOnce(files.Sources, skin.TITLE());
    AddOnce(files.Sources, skin.TITLE() + kBatchExt);
    ForEachItem(skin, [&](const TSkinCollectionItem& item) {
        AddOnce(files.Sources, item.FILENAME());
        ForEachPictureName(item, [&](const QString& name) { AddOnce(files.Bitmaps, name + kBitmapExt); });
    });
    return files;
}

std::optional<QString> FindUnsafeBuildName(const TSkinComponent& skin)
{
    const QString& title = skin.TITLE();
    if (!IsSafePathComponent(title) || title.startsWith(QLatin1Char('-')))
        return title;
    std::optional<QString> unsafe;
    ForEachItem(skin, [&](const TSkinCollectionItem& item) {
        if (unsafe)
            return;
        if (!IsSafePathComponent(item.FILENAME())) {
            unsafe = item.FILENAME();
            return;
        }
        ForEachPictureName(item, [&](const QString& name) {
            if (!unsafe && !IsSafePathComponent(name + kBitmapExt))
                unsafe = name;
        });
    });
    return unsafe;
}

std::optional<TBatchCommand> ParseBatchLine(const QString& line)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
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
        if (info.isFile() || info.isSymLink())
            dir.remove(name);
    }
    // Fails, and leaves the folder, while anything else is still in it.
    dir.rmdir(dir.absolutePath());
}

/*
 * Writes a skin's build sources into a folder named after its TITLE under the given directory: a
 * batch file, an index file listing the pages, one source per page, and each plain picture of a
 * page as a 24-bit bitmap in a Bitmaps subfolder. UseTestSourcesWriter installs this writer as the
 * build's SourcesWriter only when the designer's text-file writer header cannot be included. Every
 * text file is converted with ToAnsi, its lines ending in CR LF, and written with
 * WriteFileAtomically.
 */
#include "designer/support/BuildSourcesStandIn.h"

#include "designer/GenDlgSkinBuildDlg.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Paths.h"
#include "platform/core/Win1252.h"
#include "platform/gfx/BmpCodec.h"

#include <QDir>
#include <QFileInfo>

namespace DesignerTest {
namespace {

// The five comment lines, each starting with ';', that open every written source; kind is placed
// in the first line.
QStringList Header(const QString& kind)
{
    return {QStringLiteral("; This is Zentrel \"%1\" File").arg(kind), QStringLiteral("; Build with Velmoran Project"),
        QStringLiteral("; Version: 2.350"), QStringLiteral("; www.velmoran.example"), QStringLiteral("; ")};
}

// Every line gets CR LF, the last one included, and all bytes are written in one call.
void WriteLines(const QString& fileName, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToAnsi(line) + "\r\n";
    WriteFileAtomically(fileName, bytes);
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

} // namespace

void UseTestSourcesWriter(TSkinBuild& build)
{
#if !__has_include("designer/UnitSkinToTextFileAPI.h")
    build.SourcesWriter = WriteSkinSourcesStandIn;
#else
    (void)build;
#endif
}

void WriteSkinSourcesStandIn(TSkinComponent& skin, const QString& dir)
{
    // A missing dir makes this a no-op: no folder is created and nothing is written.
    if (!QFileInfo(dir).isDir())
        return;
    // buildDir is dir, a delimiter, TITLE and '/'; for example "/tmp/out" and TITLE "Demo" give
    // "/tmp/out/Demo/", which mkpath creates together with Bitmaps.
    const QString buildDir = IncludeTrailingPathDelimiter(dir) + skin.TITLE() + QLatin1Char('/');
    QDir().mkpath(buildDir + QStringLiteral("Bitmaps"));
    // The skin is given the parent dir, not buildDir.
    skin.SetSkinDirectory(dir);
    WriteLines(buildDir + skin.TITLE() + QStringLiteral(".bat"), {QStringLiteral("Brixel.exe ") + skin.TITLE()});

    QStringList index = Header(QStringLiteral("Skin"));
    index << QStringLiteral("TITLE=") + Quoted(skin.TITLE()) << QStringLiteral("AUTHOR=") + Quoted(skin.AUTHOR())
          << QStringLiteral("COMMENT=") + Quoted(skin.COMMENT());
    const TSkinPagesList& pages = skin.SkinPagesList();
    // Pages are numbered from 1: a first page with FILENAME "MainPage" and NAME "Main" yields
    // PAGE=1,"MainPage","Main".
    for (int i = 0; i < pages.Count(); ++i)
        index << QStringLiteral("PAGE=%1,%2,%3").arg(i + 1).arg(Quoted(pages.Items(i)->FILENAME()), Quoted(pages.Items(i)->NAME()));
    // The index file has no extension; its name is the TITLE alone.
    WriteLines(buildDir + skin.TITLE(), index);

    for (int i = 0; i < pages.Count(); ++i) {
        const TSkinPage& page = *pages.Items(i);
        QStringList lines = Header(QStringLiteral("Skin Page"));
        lines << QStringLiteral("FULLSCREEN=%1").arg(page.SCREENTYPE());
        for (int j = 0; j < page.Objects().Count(); ++j) {
            // Only TPagePicture objects are written, and every other object kind is skipped, so a
            // page source holds FULLSCREEN and PICTURE lines only.
            auto* picture = dynamic_cast<TPagePicture*>(page.Objects().Items(j));
            if (!picture)
                continue;
            // Two pictures with the same ImageName share one bitmap file, and the later write
            // replaces the earlier.
            lines << QStringLiteral("PICTURE=%1,%2,\"Bitmaps\\%3.bmp\"").arg(picture->X()).arg(picture->Y()).arg(picture->ImageName());
            WriteFileAtomically(buildDir + QStringLiteral("Bitmaps/") + picture->ImageName() + QStringLiteral(".bmp"),
                EncodeBmp(picture->Bitmap, TPixelFormat::pf24bit));
        }
        WriteLines(buildDir + page.FILENAME(), lines);
    }
}

} // namespace DesignerTest

// Writes the designer's pictures as PNG files into the folder given as the first argument
// (resources/ at the repository root); with a second argument, also a magnified contact sheet
// of the icon strips there, for looking at them.

#include "Glyphs.h"
#include "PhoneArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

namespace {

bool Save(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The designer's image list, in index order (the program names the same indexes).
std::vector<Glyph> ImageList1()
{
    std::vector<Glyph> list;
    for (int g = int(Glyph::New); g <= int(Glyph::MoveDown); ++g)
        list.push_back(Glyph(g));
    return list;
}

// Index = the page-object kind's icon index: 0 a generic object, then background, picture,
// masked picture, button, masked button, lock, trash, label, TODAY list, TODAY indicator.
std::vector<Glyph> ImagesForObjects()
{
    return {Glyph::GenericObject, Glyph::Background, Glyph::Picture, Glyph::MaskedPicture, Glyph::Button,
            Glyph::MaskedButton, Glyph::Lock, Glyph::Trash, Glyph::Label, Glyph::TodayList, Glyph::TodayIndicator};
}

std::vector<Glyph> ImageListForTODAY()
{
    return {Glyph::Calendar, Glyph::Todo, Glyph::Envelope, Glyph::Mms, Glyph::Email, Glyph::MissedCall,
            Glyph::Alarm, Glyph::Contact};
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmoran_artwork <resources folder> [<sheet folder>]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.filePath(QStringLiteral("store")));
    bool ok = true;
    auto store = [&](const QImage& image, const char* name) {
        ok &= Save(image, out.filePath(QStringLiteral("store/") + QString::fromLatin1(name) + QStringLiteral(".png")));
    };
    store(TodayUp(), "TodayUp");
    store(TodayDown(), "TodayDown");
    store(ScreenUp(), "Z208ScreenUp");
    store(ScreenDown(), "Z208ScreenDown");
    store(MenuZn4xx(false), "MenuZn4xx");
    store(MenuZn4xx(true), "MenuZn4xxMasked");
    const char* menus[][2] = {{"MenuMainForTester", "MenuMainForTester_Masked"}, {"MenuFor_Tasks", "MenuFor_Tasks_Masked"},
        {"MenuFor_Uni", "MenuFor_Uni_Masked"}, {"MenuFor_New", "MenuFor_New_Masked"},
        {"MenuFor_Favourites", "MenuFor_Favourites_Masked"}};
    for (int m = 0; m < 5; ++m) {
        store(TesterMenu(m, false), menus[m][0]);
        store(TesterMenu(m, true), menus[m][1]);
    }

    ok &= Save(PreviewMenuBackdrop(), out.filePath(QStringLiteral("PreviewMenuBackdrop.png")));
    ok &= Save(PreviewDialogBackdrop(), out.filePath(QStringLiteral("PreviewDialogBackdrop.png")));

    const QImage list1 = GlyphStrip(ImageList1(), 16, Qt::transparent);
    const QImage objects = GlyphStrip(ImagesForObjects(), 16, Qt::transparent);
    const QImage today = GlyphStrip(ImageListForTODAY(), 22, Qt::white);
    ok &= Save(list1, out.filePath(QStringLiteral("ImageList1.png")));
    ok &= Save(objects, out.filePath(QStringLiteral("ImagesForObjects.png")));
    ok &= Save(today, out.filePath(QStringLiteral("ImageListForTODAY.png")));
    ok &= Save(AboutPicture(), out.filePath(QStringLiteral("About.png")));
    ok &= Save(GlyphStrip({Glyph::Skin}, 48, Qt::transparent), out.filePath(QStringLiteral("Velmoran.png")));
    // The program's icon for the desktop's menu, at the sizes of the hicolor icon theme.
    QDir().mkpath(out.filePath(QStringLiteral("icons")));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= Save(GlyphStrip({Glyph::Skin}, size, Qt::transparent),
                   out.filePath(QStringLiteral("icons/velmoran-%1.png").arg(size)));

    if (argc > 2) {
        // 4x, on a light grey so that white edges show
        const QDir sheetDir(QString::fromLocal8Bit(argv[2]));
        auto sheet = [&](const QImage& strip, int size, const char* name) {
            const int perRow = 13, n = strip.width() / size, rows = (n + perRow - 1) / perRow;
            QImage s(perRow * size * 4, rows * size * 4, QImage::Format_ARGB32);
            s.fill(QColor(236, 236, 236));
            QPainter p(&s);
            for (int i = 0; i < n; ++i)
                p.drawImage(QRect((i % perRow) * size * 4, (i / perRow) * size * 4, size * 4, size * 4),
                            strip.copy(i * size, 0, size, size));
            p.end();
            Save(s, sheetDir.filePath(QString::fromLatin1(name)));
        };
        // a page as the editor shows it, 3x: status bars and the TODAY list with its texts
        QImage page(208, 320, QImage::Format_ARGB32);
        page.fill(QColor(192, 72, 48));
        {
            QPainter p(&page);
            p.drawImage(0, 0, ScreenUp());
            p.drawImage(0, 28, TodayUp());
            p.drawImage(0, 28 + 240 - 94, TodayDown());
            p.drawImage(0, 301, ScreenDown());
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(11);
            const struct { int x, y; const char* t; bool bold; } texts[] = {{29, 3, "Tuesday 20", true},
                {145, 0, "May 2004", false}, {145, 13, "Week: 17", false}, {43, 29, "Agenda - All", true},
                {194, 29, "+", false}, {15, 51, "No Events", false}, {30, 183, "2 Due this date", false},
                {143, 183, "3 Undated", false}, {30, 195, "1 Past due", false}, {130, 195, "2 Scheduled", false},
                {31, 216, "2/50 SMS", false}, {148, 216, "0/0 MMS", false}};
            p.setPen(Qt::white);
            for (const auto& t : texts) {
                f.setBold(t.bold);
                p.setFont(f);
                p.drawText(QPointF(t.x, 28 + t.y + 11), QString::fromLatin1(t.t));
            }
        }
        Save(page.scaled(624, 960), sheetDir.filePath(QStringLiteral("page.png")));
        sheet(list1, 16, "sheet_ImageList1.png");
        sheet(objects, 16, "sheet_ImagesForObjects.png");
        sheet(today, 22, "sheet_ImageListForTODAY.png");
    }
    return ok ? 0 : 1;
}

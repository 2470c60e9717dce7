/*
 * Renders the shell's fixed-size pictures into QImages with QPainter: status bars, the TODAY
 * list's parts, menus and their masks, preview backdrops, the About picture and icon strips. Every
 * menu is a TMenuLayout value, taken from TesterMenus or built inline in MenuZn4xx, and DrawMenu
 * paints either its coloured picture or its black-and-white mask from that same geometry. The
 * larger pictures reuse the smaller ones: MenuZn4xx, PreviewMenuBackdrop and AboutPicture paint
 * ScreenUp, ScreenDown and the TODAY parts into their own images. The small icons all come from
 * DrawGlyph, scaled to each target rectangle.
 */
#include "PhoneArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// The menu colours the shell uses when a skin sets none (the tester's defaults).
const QColor MenuBackground(0x8E, 0xCA, 0xEA);
// Fills the highlighted row's bar; the highlighted item's text is drawn white over it and the
// other items' texts black.
const QColor MenuHighlight(0x04, 0x72, 0xB3);
const QColor MenuFrameDark(24, 52, 92);
const QColor MenuFrameLight(220, 238, 250);
const QColor MenuSeparator(70, 120, 160);

// ARGB32 keeps an alpha channel, so with the default transparent fill every pixel left unpainted
// stays see-through in the saved PNG.
QImage Blank(int w, int h, QColor fill = Qt::transparent)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// Sizes are in image pixels, not points, so text height does not depend on the screen's
// resolution.
QFont PhoneFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void Text(QPainter& p, int x, int y, const QString& text, const QColor& color, int pixelSize, bool bold)
{
    p.setFont(PhoneFont(pixelSize, bold));
    p.setPen(color);
    // drawText at a point places the baseline there, so adding the ascent makes y the top edge of
    // the text, as it is for the other drawing calls.
    p.drawText(QPointF(x, y + QFontMetrics(p.font()).ascent()), text);
}

void SignalBars(QPainter& p, int x, int bottom, const QColor& on)
{
    // Five bars, 3 wide and 4 apart, with heights 3, 6, 9, 12 and 15, all ending at bottom; only
    // the fifth is darkened. With x 110 and bottom 19, the last bar covers columns 126 to 128 and
    // rows 4 to 18.
    for (int i = 0; i < 5; ++i) {
        const int h = 3 + i * 3;
        p.fillRect(x + i * 4, bottom - h, 3, h, i < 4 ? on : on.darker(250));
    }
}

void Battery(QPainter& p, int x, int y, const QColor& frame)
{
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen and no antialiasing, the outline covers 18 x 10 pixels, so the 2 x 4
    // tip at x + 18 sits just right of it. The three 4 x 6 cells at x + 2, x + 7 and x + 12 lie
    // inside the outline.
    p.drawRect(x, y, 17, 9);
    p.fillRect(x + 18, y + 3, 2, 4, frame);
    const QColor cells(90, 220, 90);
    for (int i = 0; i < 3; ++i)
        p.fillRect(x + 2 + i * 5, y + 2, 4, 6, cells);
}

// Y is the top of the item's row, relative to the menu's origin; both the text and the 16 x 16
// icon start there. SubMenu adds a triangle at the right edge.
struct TMenuItem {
    QString Text;
    int Y;
    Glyph Icon;
    bool SubMenu = false;
};

// Width and Height are the picture's size and limit where the right and bottom frame lines may go.
// HighlightedItem is an index into Items; its text turns white.
struct TMenuLayout {
    int Width, Height;
    QRect Body;       // the background rectangle, right and bottom edges excluded
    QRect Highlight;
    int TextX;
    int HighlightedItem;
    std::vector<TMenuItem> Items;
};

// A frame around a menu body, separators between item groups, an icon left of each item and
// a triangle at items that open a further menu. The mask keeps exactly these parts; the body,
// highlight and texts under it come from the skin's menu colours.
void DrawMenu(QPainter& p, const TMenuLayout& m, QPoint origin, bool mask, bool shadow)
{
    const QColor frame = mask ? Qt::white : MenuFrameDark;
    const QColor light = mask ? Qt::white : MenuFrameLight;
    const QRect body = m.Body.translated(origin);
    // The right and bottom frame lines lie one pixel outside the body, but no further right or
    // down than one pixel inside the picture. Tester main menu: body right 147, Width 150, so
    // right = min(148, 149) = 148.
    const int right = std::min(body.right() + 1, origin.x() + m.Width - 1);
    const int bottom = std::min(body.bottom() + 1, origin.y() + m.Height - 1);
    // Top and left lie one pixel outside the body; a body starting at (1, 2) gives left 0 and top
    // 1.
    const int top = body.top() - 1;
    const int left = body.left() - 1;

    // a menu hides whatever lies under it, also in the mask
    p.fillRect(body, mask ? QColor(Qt::black) : MenuBackground);
    // The mask leaves the highlight and texts black, so the skin's own menu colours show there.
    if (!mask) {
        p.fillRect(m.Highlight.translated(origin), MenuHighlight);
        for (size_t i = 0; i < m.Items.size(); ++i)
            Text(p, origin.x() + m.TextX, origin.y() + m.Items[i].Y, m.Items[i].Text,
                 int(i) == m.HighlightedItem ? Qt::white : Qt::black, 13, true);
    }
    // a light inner edge below the top and right of the left border, as on the phone; the
    // tester's menus leave it out, since it would lie over the body that the skin's background
    // colour fills
    if (shadow) {
        p.fillRect(QRect(QPoint(left + 1, top + 1), QPoint(right - 1, top + 1)), light);
        p.fillRect(QRect(QPoint(left + 1, top + 1), QPoint(left + 1, bottom - 1)), light);
    }
    // QRect built from two points includes both corners, so each call fills a one-pixel line. The
    // frame is drawn after the light inner edge, so the frame wins where they meet.
    p.fillRect(QRect(QPoint(left, top), QPoint(right, top)), frame);
    p.fillRect(QRect(QPoint(left, top), QPoint(left, bottom)), frame);
    p.fillRect(QRect(QPoint(right, top), QPoint(right, bottom)), frame);
    p.fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), frame);
    if (shadow) {
        // The shadow runs one pixel right of and below the frame, starting 2 pixels in from the
        // top and left corners. In the mask it is a mid grey rather than white.
        const QColor shade = mask ? QColor(110, 110, 110) : QColor(20, 20, 20);
        p.fillRect(QRect(QPoint(right + 1, top + 2), QPoint(right + 1, bottom + 1)), shade);
        p.fillRect(QRect(QPoint(left + 2, bottom + 1), QPoint(right + 1, bottom + 1)), shade);
    }

    const QRect hl = m.Highlight.translated(origin);
    for (size_t i = 0; i + 1 < m.Items.size(); ++i) {
        // A separator goes 4 pixels above the next item only where two rows are at least 24 apart
        // and it would not touch the highlight. Tester main: Desktop 6 and Select page 31 give a
        // line at 27. Select page 31 and New 56 give y 52, which equals the highlight's top 53
        // minus 1, so that line is skipped.
        const int gap = m.Items[i + 1].Y - m.Items[i].Y;
        const int y = origin.y() + m.Items[i + 1].Y - 4;
        if (gap >= 24 && (y < hl.top() - 1 || y > hl.bottom() + 1))
            p.fillRect(QRect(QPoint(left + 4, y), QPoint(right - 4, y)), mask ? Qt::white : MenuSeparator);
    }

    for (const TMenuItem& item : m.Items) {
        // The icon sits 22 pixels left of the text, top-aligned with it; TextX 28 puts it at x 6.
        const QRectF iconRect(origin.x() + m.TextX - 22, origin.y() + item.Y, 16, 16);
        if (mask) {
            // the icon's own coverage becomes the mask's brightness
            QImage icon = Blank(16, 16);
            QPainter ip(&icon);
            DrawGlyph(ip, item.Icon, QRectF(0, 0, 16, 16));
            ip.end();
            // Only coverage is kept: fully covered pixels become white and edge pixels grey,
            // whatever the icon's colours are.
            QImage grey = Blank(16, 16, Qt::black);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const int a = qAlpha(icon.pixel(x, y));
                    grey.setPixel(x, y, qRgb(a, a, a));
                }
            // Lighten keeps the brighter of the two pixels, so the black around the icon cannot
            // erase frame lines already white in the mask. SourceOver is restored for the drawing
            // that follows.
            p.setCompositionMode(QPainter::CompositionMode_Lighten);
            p.drawImage(iconRect.topLeft(), grey);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            DrawGlyph(p, item.Icon, iconRect);
        }
        if (item.SubMenu) {
            // The triangle points right, 4 wide and 8 tall, starting 9 pixels left of the right
            // frame and 4 below the item's top. Antialiasing is switched off for hard edges and
            // stays off for the rest of this painter's drawing.
            const int ax = right - 9, ay = origin.y() + item.Y + 4;
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(mask ? Qt::white : MenuFrameDark);
            p.drawPolygon(QPolygon({QPoint(ax, ay), QPoint(ax + 4, ay + 4), QPoint(ax, ay + 8)}));
        }
    }
}

// Five layouts, in the order TesterMenu's index selects them, built anew on every call. Each one
// is width, height, body, highlight, TextX and HighlightedItem, then the items. Index 2 is
// highlighted: in the main menu that is New at row 56, inside the highlight rows 53 to 71.
std::vector<TMenuLayout> TesterMenus()
{
    // sizes, body, highlight and item rows as the tester draws them
    return {
        {150, 249, QRect(QPoint(1, 2), QPoint(147, 248)), QRect(QPoint(1, 53), QPoint(147, 71)), 28, 2,
         {{QStringLiteral("Desktop"), 6, Glyph::Desktop}, {QStringLiteral("Select page"), 31, Glyph::SelectPage},
          {QStringLiteral("New"), 56, Glyph::New, true}, {QStringLiteral("Run"), 75, Glyph::Run},
          {QStringLiteral("Favourites"), 95, Glyph::Star, true}, {QStringLiteral("Tasks"), 114, Glyph::Tasks, true},
          {QStringLiteral("Connection"), 132, Glyph::Connection}, {QStringLiteral("Skin"), 157, Glyph::Palette},
          {QStringLiteral("Customaze keys"), 182, Glyph::Key}, {QStringLiteral("Settings"), 201, Glyph::Settings},
          {QStringLiteral("More"), 226, Glyph::More}}},
        {180, 249, QRect(QPoint(1, 2), QPoint(177, 248)), QRect(QPoint(1, 40), QPoint(177, 58)), 28, 2,
         {{QStringLiteral("Applications"), 4, Glyph::Applications}, {QStringLiteral("Screen Capture"), 23, Glyph::Camera},
          {QStringLiteral("Phone"), 42, Glyph::Phone}, {QStringLiteral("FileMan"), 61, Glyph::Folder},
          {QStringLiteral("Opera"), 80, Glyph::Browser}, {QStringLiteral("Messages"), 99, Glyph::Envelope},
          {QStringLiteral("Zentrel"), 118, Glyph::ZLogo}, {QStringLiteral("Close current"), 143, Glyph::CloseOne},
          {QStringLiteral("Close all"), 162, Glyph::CloseAll}, {QStringLiteral("Close all but current"), 181, Glyph::CloseOthers},
          {QStringLiteral("Compact memory"), 200, Glyph::Chip}, {QStringLiteral("Cancel"), 224, Glyph::Cancel}}},
        {144, 153, QRect(QPoint(1, 2), QPoint(142, 151)), QRect(QPoint(1, 40), QPoint(142, 58)), 28, 2,
         {{QStringLiteral("Tasks"), 4, Glyph::Tasks, true}, {QStringLiteral("Favourites"), 23, Glyph::Star, true},
          {QStringLiteral("New"), 42, Glyph::New, true}, {QStringLiteral("Run"), 61, Glyph::Run},
          {QStringLiteral("Connection"), 80, Glyph::Connection}, {QStringLiteral("Popup zentrel"), 105, Glyph::ZLogo},
          {QStringLiteral("Cancel"), 130, Glyph::Cancel}}},
        {151, 185, QRect(QPoint(1, 2), QPoint(149, 183)), QRect(QPoint(1, 40), QPoint(149, 58)), 28, 2,
         {{QStringLiteral("New Call"), 4, Glyph::Phone}, {QStringLiteral("New SMS"), 23, Glyph::Envelope},
          {QStringLiteral("New Contact"), 42, Glyph::Contact}, {QStringLiteral("New Cal entry"), 61, Glyph::Calendar},
          {QStringLiteral("New ToDo"), 80, Glyph::Todo}, {QStringLiteral("New MMS"), 99, Glyph::Mms},
          {QStringLiteral("New Email"), 118, Glyph::Email}, {QStringLiteral("New Voice note"), 137, Glyph::VoiceNote},
          {QStringLiteral("Cancel"), 162, Glyph::Cancel}}},
        {172, 134, QRect(QPoint(1, 2), QPoint(170, 132)), QRect(QPoint(1, 40), QPoint(170, 58)), 28, 2,
         {{QStringLiteral("TaskMan"), 4, Glyph::TaskMan}, {QStringLiteral("FileMan"), 23, Glyph::Folder},
          {QStringLiteral("PowerCal"), 42, Glyph::Calculator}, {QStringLiteral("PowerConverter"), 61, Glyph::Converter},
          {QStringLiteral("Manage Favourites"), 86, Glyph::ManageFavourites}, {QStringLiteral("Cancel"), 111, Glyph::Cancel}}},
    };
}

// The half-pixel inset puts the antialiased one-pixel outline on pixel centres. The fill is white
// at alpha 70 and the outline white at alpha 150.
void AgendaBackdrop(QPainter& p, const QRect& r)
{
    // a frosted panel, so that the skin's background shows through the list
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QColor(255, 255, 255, 150));
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

} // namespace

// A 208 x 25 top bar: a vertical gradient with a light top row and a dark bottom row, then the
// menu button, signal bars, a G, the battery and a clock text.
QImage ScreenUp()
{
    QImage image = Blank(208, 25);
    QPainter p(&image);
    QLinearGradient bar(0, 0, 0, 25);
    bar.setColorAt(0, QColor(52, 92, 160));
    bar.setColorAt(0.5, QColor(26, 56, 112));
    bar.setColorAt(1, QColor(14, 32, 72));
    p.fillRect(image.rect(), bar);
    p.fillRect(0, 0, 208, 1, QColor(120, 160, 220));
    p.fillRect(0, 24, 208, 1, QColor(6, 16, 40));

    // the shell's menu button: logo and the name of the current view
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient button(0, 3, 0, 22);
    button.setColorAt(0, QColor(90, 140, 210));
    button.setColorAt(1, QColor(30, 70, 140));
    p.setPen(QColor(10, 24, 60));
    p.setBrush(button);
    // The half-pixel offsets put the antialiased outline on pixel centres; the button spans x 2.5
    // to 88.5, with the logo and text inside it.
    p.drawRoundedRect(QRectF(2.5, 3.5, 86, 18), 4, 4);
    DrawGlyph(p, Glyph::ZLogo, QRectF(5, 5, 15, 15));
    Text(p, 23, 5, QStringLiteral("Desktop"), Qt::white, 11, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A small white downward triangle near the button's right end.
    p.drawPolygon(QPolygonF({QPointF(77, 10), QPointF(84, 10), QPointF(80.5, 14)}));
    p.setRenderHint(QPainter::Antialiasing, false);

    SignalBars(p, 110, 19, QColor(230, 240, 255));
    Text(p, 131, 6, QStringLiteral("G"), QColor(255, 210, 80), 10, true);
    Battery(p, 143, 8, QColor(230, 240, 255));
    Text(p, 170, 5, QStringLiteral("12:45"), Qt::white, 11, true);
    return image;
}

// A 208 x 19 bottom bar: a light gradient with a dark top row and a white row under it.
QImage ScreenDown()
{
    QImage image = Blank(208, 19);
    QPainter p(&image);
    QLinearGradient bar(0, 0, 0, 19);
    bar.setColorAt(0, QColor(236, 240, 246));
    bar.setColorAt(0.45, QColor(200, 208, 220));
    bar.setColorAt(1, QColor(150, 160, 176));
    p.fillRect(image.rect(), bar);
    p.fillRect(0, 0, 208, 1, QColor(90, 100, 116));
    p.fillRect(0, 1, 208, 1, Qt::white);

    // scroll arrows, then the short-cut icons, then pen input and sound
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 90));
    p.drawPolygon(QPolygonF({QPointF(4, 8), QPointF(12, 8), QPointF(8, 3.5)}));
    p.drawPolygon(QPolygonF({QPointF(4, 11), QPointF(12, 11), QPointF(8, 15.5)}));
    const Glyph icons[] = {Glyph::Envelope, Glyph::Phone, Glyph::Calendar, Glyph::Contact};
    // Four 15-pixel icons, 22 pixels apart, at x 22, 44, 66 and 88; the divider at 112.5 follows
    // them.
    for (int i = 0; i < 4; ++i)
        DrawGlyph(p, icons[i], QRectF(22 + i * 22, 2.5, 15, 15));
    p.setPen(QColor(120, 130, 146));
    p.drawLine(QPointF(112.5, 3), QPointF(112.5, 16));
    p.setPen(QColor(30, 40, 60));
    p.setFont(PhoneFont(10, true));
    p.drawText(QRectF(118, 2, 30, 16), Qt::AlignCenter, QStringLiteral("abc"));
    p.setPen(QPen(QColor(30, 40, 60), 1.6));
    // The pen-input sign: a dark diagonal stroke with a short red tip at its upper end.
    p.drawLine(QPointF(156, 15), QPointF(166, 5));
    p.setPen(QPen(QColor(200, 60, 50), 1.6));
    p.drawLine(QPointF(165, 6), QPointF(167, 4));
    // loudspeaker
    p.setPen(QColor(30, 40, 60));
    p.setBrush(QColor(30, 40, 60));
    p.drawPolygon(QPolygonF({QPointF(180, 7.5), QPointF(183, 7.5), QPointF(187, 4), QPointF(187, 15), QPointF(183, 11.5), QPointF(180, 11.5)}));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, so -60 * 16 with a span of 120 * 16 draws
    // from -60 to +60 degrees, the right-hand side. Two such arcs of different sizes open away
    // from the speaker.
    p.drawArc(QRectF(186, 5, 6, 9), -60 * 16, 120 * 16);
    p.drawArc(QRectF(186, 2.5, 10, 14), -55 * 16, 110 * 16);
    return image;
}

// Only the fixed parts are drawn: backdrop, icons, the add button and a bullet. The list's texts
// are not part of this picture.
QImage TodayUp()
{
    QImage image = Blank(208, 71);
    QPainter p(&image);
    AgendaBackdrop(p, QRect(1, 0, 206, 71));
    // the date block: a calendar page left of "Tuesday 20", then the agenda heading's book
    DrawGlyph(p, Glyph::Calendar, QRectF(6, 1, 20, 20));
    DrawGlyph(p, Glyph::Alarm, QRectF(120, 2, 20, 20));
    DrawGlyph(p, Glyph::Todo, QRectF(22, 29, 16, 16));
    // the round "add" button behind "+"
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient add(0, 29, 0, 44);
    add.setColorAt(0, QColor(120, 200, 120));
    add.setColorAt(1, QColor(30, 130, 50));
    p.setPen(QColor(20, 90, 30));
    p.setBrush(add);
    p.drawEllipse(QRectF(189.5, 29.5, 15, 15));
    // the bullet of the highlighted row
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 80, 140));
    p.drawEllipse(QPointF(9.5, 59.5), 2.5, 2.5);
    return image;
}

QImage TodayDown()
{
    QImage image = Blank(208, 94);
    QPainter p(&image);
    // The backdrop leaves the picture's last row (93) unpainted, so it stays transparent.
    AgendaBackdrop(p, QRect(1, 0, 206, 93));
    // tasks (rows at 37 and 49) and messages (row 70) with their icons left of the texts
    DrawGlyph(p, Glyph::Tasks, QRectF(8, 39, 18, 18));
    DrawGlyph(p, Glyph::Envelope, QRectF(9, 69, 18, 18));
    DrawGlyph(p, Glyph::Mms, QRectF(127, 69, 18, 18));
    return image;
}

// In the mask everything starts black and the top 20 rows become white, like the frames and icons
// that DrawMenu whitens. In the colour picture, ScreenUp is squeezed from 25 to 20 rows above a
// plain desktop.
QImage MenuZn4xx(bool mask)
{
    QImage image = Blank(208, 320, mask ? QColor(Qt::black) : QColor(Qt::transparent));
    QPainter p(&image);
    if (!mask) {
        // the page the menus open over: the top bar and a plain desktop
        p.drawImage(0, 0, ScreenUp().scaled(208, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QLinearGradient desk(0, 20, 0, 320);
        desk.setColorAt(0, QColor(200, 214, 230));
        desk.setColorAt(1, QColor(150, 170, 196));
        p.fillRect(QRect(0, 20, 208, 300), desk);
    } else {
        p.fillRect(QRect(0, 0, 208, 20), Qt::white);
    }
    // The body starts at row 22, below the 20-row bar. HighlightedItem 2 is New at row 76, inside
    // the highlight rows 73 to 91.
    const TMenuLayout main{208, 320, QRect(QPoint(1, 22), QPoint(146, 267)), QRect(QPoint(1, 73), QPoint(146, 91)), 28, 2,
        {{QStringLiteral("Desktop"), 26, Glyph::Desktop}, {QStringLiteral("Select page"), 51, Glyph::SelectPage},
         {QStringLiteral("New"), 76, Glyph::New, true}, {QStringLiteral("Run"), 95, Glyph::Run},
         {QStringLiteral("Favourites"), 115, Glyph::Star, true}, {QStringLiteral("Tasks"), 134, Glyph::Tasks, true},
         {QStringLiteral("Connection"), 152, Glyph::Connection}, {QStringLiteral("Skin"), 177, Glyph::Palette},
         {QStringLiteral("Customaze keys"), 202, Glyph::Key}, {QStringLiteral("Settings"), 222, Glyph::Settings},
         {QStringLiteral("More"), 246, Glyph::More}}};
    // The sub-menu's body starts at x 58, inside the main body that ends at 146. TextX 85 puts its
    // icons at x 63. HighlightedItem 1 is SMS at row 99, inside rows 96 to 114.
    const TMenuLayout sub{208, 320, QRect(QPoint(58, 76), QPoint(200, 233)), QRect(QPoint(58, 96), QPoint(200, 114)), 85, 1,
        {{QStringLiteral("Call"), 80, Glyph::Phone}, {QStringLiteral("SMS"), 99, Glyph::Envelope},
         {QStringLiteral("Contact"), 118, Glyph::Contact}, {QStringLiteral("Calendar entry"), 137, Glyph::Calendar},
         {QStringLiteral("Todo"), 156, Glyph::Todo}, {QStringLiteral("MMS"), 174, Glyph::Mms},
         {QStringLiteral("Email"), 194, Glyph::Email}, {QStringLiteral("Voice note"), 213, Glyph::VoiceNote}}};
    // The main menu is drawn first, so the sub-menu's black or coloured body then covers it where
    // they overlap, in the mask as well.
    DrawMenu(p, main, QPoint(0, 0), mask, true);
    DrawMenu(p, sub, QPoint(0, 0), mask, true);
    // The red caption goes only into the colour picture, never into the mask.
    if (!mask)
        Text(p, 50, 283, QStringLiteral("For Zentrel 4.xx"), QColor(255, 0, 0), 13, true);
    return image;
}

namespace {
// The phone's desktop behind the skin properties' previews: the same wallpaper as under the
// 4.xx menu picture, so the two shell versions show the menus over one page.
void Desktop(QPainter& p, const QRect& area, int screenHeight)
{
    // The gradient runs from row 20 to screenHeight whatever the area is. The rings are centred at
    // x 160 and 70 % down: row 224 of 320 or row 112 of 160. Their radii are 30, 56, 82 and 108
    // and their alphas 70, 58, 46 and 34.
    QLinearGradient desk(0, 20, 0, screenHeight);
    desk.setColorAt(0, QColor(200, 214, 230));
    desk.setColorAt(1, QColor(150, 170, 196));
    p.fillRect(area, desk);
    // a few soft rings, so that what the menus cover and leave open is plain to see
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 70 - i * 12), 6));
        p.drawEllipse(QPointF(160, screenHeight * 0.7), 30.0 + i * 26, 30.0 + i * 26);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}
} // namespace

// The desktop fills rows 20 to 300, the top bar is scaled to 20 rows, and ScreenDown's 19 rows at
// 301 end exactly at 320.
QImage PreviewMenuBackdrop()
{
    QImage image = Blank(208, 320);
    QPainter p(&image);
    Desktop(p, QRect(0, 20, 208, 281), 320);
    // the top bar at the height the 4.xx menu picture gives it, the bottom bar as on a page
    p.drawImage(0, 0, ScreenUp().scaled(208, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.drawImage(0, 301, ScreenDown());
    return image;
}

// The desktop fills rows 0 to 140 and ScreenDown fills rows 141 to 159.
QImage PreviewDialogBackdrop()
{
    QImage image = Blank(208, 160);
    QPainter p(&image);
    Desktop(p, QRect(0, 0, 208, 141), 160);
    p.drawImage(0, 141, ScreenDown());
    return image;
}

QImage TesterMenu(int menu, bool mask)
{
    // .at throws std::out_of_range for any index outside 0 to 4; a negative one becomes a huge
    // size_t and throws too.
    const TMenuLayout m = TesterMenus().at(size_t(menu));
    QImage image = Blank(m.Width, m.Height, mask ? QColor(Qt::black) : MenuBackground);
    QPainter p(&image);
    // Without a shadow, neither the light inner edge nor the shade lines are drawn; the picture is
    // the menu's own size.
    DrawMenu(p, m, QPoint(0, 0), mask, false);
    return image;
}

// A 320 x 150 picture: a gradient background, a phone whose screen is a full 208 x 320 page scaled
// down to 64 x 98, then a title, two text lines and three icons.
QImage AboutPicture()
{
    QImage image = Blank(320, 150);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 320, 150);
    sky.setColorAt(0, QColor(20, 42, 92));
    sky.setColorAt(1, QColor(20, 120, 150));
    p.fillRect(image.rect(), sky);

    // a phone showing a skin: status bar, TODAY list, bottom bar
    const QRectF body(226.5, 8.5, 80, 134);
    QLinearGradient metal(body.left(), 0, body.right(), 0);
    metal.setColorAt(0, QColor(70, 76, 86));
    metal.setColorAt(0.5, QColor(150, 158, 170));
    metal.setColorAt(1, QColor(60, 66, 76));
    p.setPen(QColor(10, 12, 16));
    p.setBrush(metal);
    p.drawRoundedRect(body, 10, 10);
    const QRect screen(234, 20, 64, 98);
    QImage face = Blank(208, 320, QColor(230, 236, 244));
    {
        QPainter fp(&face);
        QLinearGradient wall(0, 25, 0, 301);
        wall.setColorAt(0, QColor(255, 200, 120));
        wall.setColorAt(1, QColor(200, 90, 60));
        fp.fillRect(QRect(0, 25, 208, 276), wall);
        fp.drawImage(0, 0, ScreenUp());
        fp.drawImage(0, 28, TodayUp());
        // Placed at 28 + 240 - 94 = 174, TodayDown fills rows 174 to 267, so it ends where a
        // 240-row list starting at row 28 ends.
        fp.drawImage(0, 28 + 240 - 94, TodayDown());
        fp.drawImage(0, 301, ScreenDown());
    }
    p.drawImage(screen, face.scaled(screen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p.setPen(QColor(20, 22, 26));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(screen).adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setBrush(QColor(40, 44, 50));
    p.drawRoundedRect(QRectF(254, 124, 24, 10), 4, 4);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    // The title is drawn twice: translucent black shifted 2 pixels right and down as a shadow,
    // then white over it.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QPointF(18, 62), QStringLiteral("Velmoran"));
    p.setPen(Qt::white);
    p.drawText(QPointF(16, 60), QStringLiteral("Velmoran"));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(13);
    p.setFont(line);
    p.setPen(QColor(200, 225, 255));
    p.drawText(QPointF(18, 84), QStringLiteral("Skin designer for the"));
    p.drawText(QPointF(18, 101), QStringLiteral("Zentrel phone shell"));
    DrawGlyph(p, Glyph::ZLogo, QRectF(18, 112, 24, 24));
    DrawGlyph(p, Glyph::Palette, QRectF(48, 112, 24, 24));
    DrawGlyph(p, Glyph::Builder, QRectF(78, 112, 24, 24));
    return image;
}

// The strip is glyph count × size pixels wide, with glyph i at x = i × size; an empty list gives a
// zero-width image.
QImage GlyphStrip(const std::vector<Glyph>& glyphs, int size, QColor background)
{
    QImage image = Blank(int(glyphs.size()) * size, size, background);
    QPainter p(&image);
    for (size_t i = 0; i < glyphs.size(); ++i)
        DrawGlyph(p, glyphs[i], QRectF(qreal(i) * size, 0, size, size));
    return image;
}

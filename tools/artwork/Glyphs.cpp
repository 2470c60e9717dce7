/*
 * Draws small vector pictograms, one chosen by each Glyph value, in a 16 x 16 design square that
 * is stretched onto any target rectangle. DrawGlyph saves the painter state, turns on
 * antialiasing, maps the design square onto the target and passes control to Draw. Draw is one
 * switch that builds each picture from the shape helpers above it, from direct painter calls, and
 * from the shared colour palette. Pen, brush and font left behind by one step carry into the next,
 * so each step sets what it needs first. Later shapes cover earlier ones, so the order of calls
 * inside a case decides what overlaps what.
 */
#include "Glyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// Coordinates are in the 16 x 16 design square; outlines sit on half pixels so that a 1-unit
// pen lands on whole pixels at 16 x 16.
const QColor Ink(35, 49, 63);
// Doc and Envelope compare their fill with Paper to pick the lower gradient colour, so a fill
// equal to Paper fades to PaperShade rather than to a darkened copy of itself.
const QColor Paper(255, 255, 255);
const QColor PaperShade(220, 228, 236);
const QColor Blue(47, 111, 192);
const QColor LightBlue(143, 192, 240);
const QColor Green(40, 150, 60);
const QColor Red(208, 48, 42);
const QColor Yellow(242, 194, 48);
const QColor FolderTan(232, 176, 64);
const QColor Grey(138, 150, 163);
const QColor PhoneBody(48, 54, 62);
const QColor Screen(127, 180, 232);

// Round joins and caps soften polygon corners and line ends. The width is in design units and
// scales with the painter, so a 1.0 pen is 2 pixels wide when the glyph is drawn at 32 x 32.
QPen InkPen(qreal width = 1.0, QColor color = Ink)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Builds a vertical gradient from top at y0 to bottom at y1 in design coordinates, so it follows
// the same scaling as the shapes. Helpers pass a shape's own top and bottom so the full fade spans
// that shape. The default 0..16 spans the whole square, and the end colours carry on past y0 and
// y1.
QBrush Shaded(const QColor& top, const QColor& bottom, qreal y0 = 0, qreal y1 = 16)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// Draws a page whose top-right corner is cut off and folded. The fold is 35% of the width: a
// 10-wide page gets a 3.5 fold, with the cut running from (right - 3.5, top) to (right, top +
// 3.5).
void Doc(QPainter& p, const QRectF& r, const QColor& fill = Paper)
{
    const qreal fold = r.width() * 0.35;
    QPolygonF shape({r.topLeft(), QPointF(r.right() - fold, r.top()), QPointF(r.right(), r.top() + fold),
        r.bottomRight(), r.bottomLeft()});
    p.setPen(InkPen());
    p.setBrush(Shaded(fill, fill == Paper ? PaperShade : fill.darker(115), r.top(), r.bottom()));
    p.drawPolygon(shape);
    // A second triangle fills the cut corner as the turned-over flap. It reuses the ink pen set
    // above, so it gets the same outline.
    p.setBrush(PaperShade);
    p.drawPolygon(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
        QPointF(r.right(), r.top() + fold)}));
}

// Draws count horizontal lines step apart, starting at y0. The last line stops halfway, at (x0 +
// x1) / 2. With count 1 the only line is that last one, so TextLines(p, 3.5, 12.5, 3.5, 1, ...)
// draws from 3.5 to 8 only.
void TextLines(QPainter& p, qreal x0, qreal x1, qreal y0, int count, qreal step = 2.0, QColor color = Grey)
{
    p.setPen(InkPen(1.0, color));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x0, y0 + i * step), QPointF(i == count - 1 ? (x0 + x1) / 2 : x1, y0 + i * step));
}

// The back panel is a path with a tab: up the left side to top + 1.5, across to 35% of the width,
// down a slope to 45% at top + 3, then across to the right edge. The front panel is drawn over it
// with a yellow-to-tan gradient.
void FolderShape(QPainter& p, const QRectF& r, bool open)
{
    p.setPen(InkPen());
    p.setBrush(FolderTan.darker(110));
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + 1.5);
    back.lineTo(r.left() + r.width() * 0.35, r.top() + 1.5);
    back.lineTo(r.left() + r.width() * 0.45, r.top() + 3);
    back.lineTo(r.right(), r.top() + 3);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(Shaded(Yellow.lighter(115), FolderTan, r.top(), r.bottom()));
    // The open front is a slanted quadrilateral starting at top + 6 whose upper edge runs one unit
    // past the right edge. The closed front is a plain rectangle from top + 5 down to the bottom.
    if (open)
        p.drawPolygon(QPolygonF({QPointF(r.left() + 2.5, r.top() + 6), QPointF(r.right() + 1, r.top() + 6),
            QPointF(r.right() - 1.5, r.bottom()), QPointF(r.left(), r.bottom())}));
    else
        p.drawRect(QRectF(r.left(), r.top() + 5, r.width(), r.height() - 5));
}

// Draws a rounded body, then a screen inset 1.5 on each side and 2 from the top and ending 3 above
// the bottom, then a small round key at bottom - 1.5. For a 15-high body the screen spans top + 2
// to top + 12. The pen is left at NoPen afterwards.
void PhoneShape(QPainter& p, const QRectF& r, const QColor& screen = Screen)
{
    p.setPen(InkPen());
    p.setBrush(Shaded(PhoneBody.lighter(160), PhoneBody, r.top(), r.bottom()));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Shaded(screen.lighter(120), screen.darker(110), r.top(), r.bottom()));
    p.drawRect(QRectF(r.left() + 1.5, r.top() + 2, r.width() - 3, r.height() - 5));
    p.setBrush(Grey.lighter(130));
    p.drawEllipse(QPointF(r.center().x(), r.bottom() - 1.5), 0.9, 0.9);
}

// Fixed coordinates fill the whole design square: a body with its top-right corner clipped between
// (12.5, 1.5) and (14.5, 3.5), a white rectangle at the top with a grey line inside it, and a
// shaded rectangle at the bottom.
void Disk(QPainter& p)
{
    p.setPen(InkPen());
    p.setBrush(Shaded(Blue.lighter(130), Blue.darker(120)));
    p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(14.5, 3.5), QPointF(14.5, 14.5),
        QPointF(1.5, 14.5)}));
    p.setBrush(Paper);
    p.drawRect(QRectF(3.5, 1.5, 8, 5));
    p.setBrush(PaperShade);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setPen(InkPen(1.0, Grey));
    p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 5.5));
}

// A filled circle whose gradient spans exactly its own height. The outline colour is the fill
// divided in brightness by 1.5. The default centre and radius put it in the lower-right corner,
// reaching the square's edge at 15.5.
void Badge(QPainter& p, const QColor& color, QPointF c = {11.5, 11.5}, qreal radius = 4.0)
{
    p.setPen(InkPen(1.0, color.darker(150)));
    p.setBrush(Shaded(color.lighter(140), color, c.y() - radius, c.y() + radius));
    p.drawEllipse(c, radius, radius);
}

// A green badge with a white plus whose arms reach 2 units from the centre. The 1.6 pen makes the
// plus stand out against the 1.0 badge outline.
void PlusBadge(QPainter& p, QPointF c = {11.5, 11.5})
{
    Badge(p, Green, c);
    p.setPen(InkPen(1.6, Paper));
    p.drawLine(QPointF(c.x() - 2, c.y()), QPointF(c.x() + 2, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - 2), QPointF(c.x(), c.y() + 2));
}

// Two diagonals, each reaching half units from c along both axes. The pen width is in design
// units, like every other pen here.
void Cross(QPainter& p, QPointF c, qreal half, const QColor& color, qreal width)
{
    p.setPen(InkPen(width, color));
    p.drawLine(QPointF(c.x() - half, c.y() - half), QPointF(c.x() + half, c.y() + half));
    p.drawLine(QPointF(c.x() + half, c.y() - half), QPointF(c.x() - half, c.y() + half));
}

// The head is a triangle sized from the shaft width: width 2 gives head = 2.6 + 1 = 3.6 units back
// and to each side. u is the unit direction and n is perpendicular to it. from and to must differ,
// because len is a divisor.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width = 2.0)
{
    p.setPen(InkPen(width, color));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::sqrt(d.x() * d.x() + d.y() * d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    const qreal head = 2.6 + width * 0.5;
    p.setBrush(color);
    p.setPen(InkPen(1.0, color));
    // The tip sits one unit past the shaft end so that the shaft's round cap stays inside the
    // head. The brush is left set to color afterwards.
    p.drawPolygon(QPolygonF({to + u * 1.0, to - u * head + n * head, to - u * head - n * head}));
}

// Arc angles are in sixteenths of a degree, counter-clockwise positive. Clockwise starts at 200
// degrees and sweeps -250; the other direction starts at -20 and sweeps +250. Both use a circle of
// radius 5 centred on (8, 8). The two tip points mirror each other about x = 8 (12.6 + 3.4 = 16),
// and s mirrors the head offsets to match.
void CurvedArrow(QPainter& p, bool clockwise, const QColor& color)
{
    p.setPen(InkPen(2.0, color));
    p.setBrush(Qt::NoBrush);
    const QRectF arc(3, 3, 10, 10);
    p.drawArc(arc, clockwise ? 200 * 16 : -20 * 16, clockwise ? -250 * 16 : 250 * 16);
    const QPointF tip = clockwise ? QPointF(12.6, 5.0) : QPointF(3.4, 5.0);
    p.setPen(InkPen(1.0, color));
    p.setBrush(color);
    const qreal s = clockwise ? 1 : -1;
    p.drawPolygon(QPolygonF({tip + QPointF(s * 1.5, 1.5), tip + QPointF(-s * 3.0, 0.5), tip + QPointF(s * 0.5, -3.5)}));
}

// The pixel size is in design units and is cut down to an int before use: CalendarShape passes 13
// * 0.55 = 7.15, which becomes 7. The text is centred in r.
void Letter(QPainter& p, const QRectF& r, const QString& text, const QColor& color, qreal pixelSize, bool bold = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(pixelSize));
    font.setBold(bold);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

// A framed picture with a 1-unit inset interior. The checker option fills 2 x 2 cells where (x +
// y) / 2 is even. Because x and y step by 2, that parity alternates across both rows and columns.
// A sun near the top-right corner and a green ridge along the bottom are then drawn over either
// background.
void PictureShape(QPainter& p, const QRectF& r, bool checker)
{
    p.setPen(InkPen());
    p.setBrush(Paper);
    p.drawRect(r);
    const QRectF in = r.adjusted(1, 1, -1, -1);
    if (checker) {
        p.setPen(Qt::NoPen);
        for (int y = 0; y < int(in.height()); y += 2)
            for (int x = 0; x < int(in.width()); x += 2)
                if (((x + y) / 2) % 2 == 0)
                    p.fillRect(QRectF(in.left() + x, in.top() + y, 2, 2), PaperShade.darker(110));
    } else {
        p.fillRect(in, Shaded(LightBlue.lighter(110), Paper, in.top(), in.bottom()));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Yellow);
    p.drawEllipse(QPointF(in.right() - 2.5, in.top() + 2.5), 1.5, 1.5);
    p.setBrush(Green);
    p.drawPolygon(QPolygonF({QPointF(in.left(), in.bottom()), QPointF(in.left() + in.width() * 0.35, in.top() + in.height() * 0.4),
        QPointF(in.left() + in.width() * 0.6, in.bottom() - in.height() * 0.3), QPointF(in.left() + in.width() * 0.75, in.top() + in.height() * 0.55),
        QPointF(in.right(), in.bottom())}));
}

// masked chooses a yellow-to-tan gradient, otherwise light grey to grey. A white highlight line
// runs 1.2 below the top edge, inset 2 from each end.
void ButtonShape(QPainter& p, const QRectF& r, bool masked)
{
    p.setPen(InkPen());
    p.setBrush(Shaded(masked ? Yellow.lighter(120) : PaperShade.lighter(105), masked ? FolderTan : Grey, r.top(), r.bottom()));
    p.drawRoundedRect(r, 2.5, 2.5);
    p.setPen(InkPen(1.0, Paper));
    p.drawLine(QPointF(r.left() + 2, r.top() + 1.2), QPointF(r.right() - 2, r.top() + 1.2));
}

// The outline has 16 points, 22.5 degrees apart, that switch between the full radius and 72% of
// it, giving 8 teeth. With radius 5 that is 5 and 3.6, and the centre ellipse has radius 1.5.
void Gear(QPainter& p, QPointF c, qreal radius, const QColor& color)
{
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a = i * M_PI / teeth;
        const qreal rr = (i % 2 == 0) ? radius : radius * 0.72;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    path.addEllipse(c, radius * 0.3, radius * 0.3);
    // Odd-even filling leaves the centre ellipse unfilled, so it shows as a hole rather than being
    // painted over.
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(InkPen(1.0, color.darker(160)));
    p.setBrush(Shaded(color.lighter(140), color, c.y() - radius, c.y() + radius));
    p.drawPath(path);
}

// A rectangle with a V-shaped flap running from both top corners to one unit below the centre. The
// fill rule matches Doc.
void Envelope(QPainter& p, const QRectF& r, const QColor& fill = Paper)
{
    p.setPen(InkPen());
    p.setBrush(Shaded(fill, fill == Paper ? PaperShade : fill.darker(115), r.top(), r.bottom()));
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({r.topLeft(), QPointF(r.center().x(), r.center().y() + 1), r.topRight()}));
}

// A fixed outline in the design square, ignoring any rectangle. The gradient uses Shaded's default
// 0..16 range.
void Handset(QPainter& p, const QColor& color)
{
    QPainterPath path;
    path.moveTo(3, 4);
    path.cubicTo(3, 10, 6, 13, 12, 13);
    path.lineTo(13, 10.5);
    path.lineTo(10.5, 9);
    path.lineTo(9.5, 10);
    path.cubicTo(7.5, 9.5, 6.5, 8.5, 6, 6.5);
    path.lineTo(7, 5.5);
    path.lineTo(5.5, 3);
    path.closeSubpath();
    p.setPen(InkPen(1.0, color.darker(150)));
    p.setBrush(Shaded(color.lighter(140), color));
    p.drawPath(path);
}

// A red band over the top 30% of the rectangle and two ring strokes rising one unit above its top
// edge. day is centred in the lower 70% at 55% of the height; for a 13-high rectangle that is a
// 3.9 band and 7-pixel text.
void CalendarShape(QPainter& p, const QRectF& r, const QString& day)
{
    p.setPen(InkPen());
    p.setBrush(Paper);
    p.drawRect(r);
    p.setBrush(Red);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.3));
    p.setPen(InkPen(1.0, Ink));
    p.drawLine(QPointF(r.left() + 3, r.top() - 1), QPointF(r.left() + 3, r.top() + 1.5));
    p.drawLine(QPointF(r.right() - 3, r.top() - 1), QPointF(r.right() - 3, r.top() + 1.5));
    Letter(p, QRectF(r.left(), r.top() + r.height() * 0.3, r.width(), r.height() * 0.7), day, Ink, r.height() * 0.55);
}

// 10 points, 36 degrees apart, switching between radius and 45% of it. They start at -90 degrees,
// which points up because y grows downward, so one of the five outer points is at the top.
void Star(QPainter& p, QPointF c, qreal radius, const QColor& color)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal rr = (i % 2 == 0) ? radius : radius * 0.45;
        star << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.setPen(InkPen(1.0, color.darker(160)));
    p.setBrush(Shaded(color.lighter(130), color, c.y() - radius, c.y() + radius));
    p.drawPolygon(star);
}

// A white frame with a 3-unit blue title bar. The gradient covers only that bar's height.
void Window(QPainter& p, const QRectF& r)
{
    p.setPen(InkPen());
    p.setBrush(Paper);
    p.drawRect(r);
    p.setBrush(Shaded(Blue.lighter(130), Blue, r.top(), r.top() + 3));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 3));
}

// The handle is drawn first so the lens covers its inner end. The horizontal bar is always drawn,
// and plus adds the vertical one.
void Magnifier(QPainter& p, bool plus)
{
    p.setPen(InkPen(2.0, Ink));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    p.setPen(InkPen(1.0));
    p.setBrush(Shaded(Paper, LightBlue));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(InkPen(1.4, Ink));
    p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
    if (plus)
        p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
}

// A 4 x 4 box. The tick runs from inside the box out past its top-right corner, to 0.6 above and
// 0.6 to the right.
void Checkbox(QPainter& p, QPointF topLeft, bool checked)
{
    p.setPen(InkPen());
    p.setBrush(Paper);
    p.drawRect(QRectF(topLeft, QSizeF(4, 4)));
    if (checked) {
        p.setPen(InkPen(1.3, Green));
        p.drawPolyline(QPolygonF({topLeft + QPointF(0.8, 2), topLeft + QPointF(2, 3.4), topLeft + QPointF(4.6, -0.6)}));
    }
}

// One case per glyph, with several values sharing a case and branching on g inside it. A value
// with no case draws nothing.
void Draw(QPainter& p, Glyph g)
{
    switch (g) {
    case Glyph::New:
        Doc(p, QRectF(2.5, 1.5, 10, 13));
        Star(p, QPointF(11.5, 4.5), 3.5, Yellow);
        break;
    // Three colour swatches and two white bars on the phone screen. The pen is turned off again
    // explicitly rather than relying on what PhoneShape leaves.
    case Glyph::Skin:
        PhoneShape(p, QRectF(3.5, 0.5, 9, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(Red);
        p.drawRect(QRectF(5, 3, 2, 3));
        p.setBrush(Green);
        p.drawRect(QRectF(7, 3, 2, 3));
        p.setBrush(Yellow);
        p.drawRect(QRectF(9, 3, 2, 3));
        p.setBrush(Paper);
        p.drawRect(QRectF(5, 7, 6, 1));
        p.drawRect(QRectF(5, 9, 4, 1));
        break;
    case Glyph::Open:
        FolderShape(p, QRectF(1.5, 3.5, 12, 10), true);
        Arrow(p, QPointF(12, 6), QPointF(14, 1.5), Green, 1.5);
        break;
    // A slanted pencil over the disk: a thick tan body plus a short ink tip toward the lower left.
    case Glyph::SaveAs:
        Disk(p);
        p.setPen(InkPen(2.5, FolderTan.darker(120)));
        p.drawLine(QPointF(9, 13), QPointF(14.5, 7.5));
        p.setPen(InkPen(1.0, Ink));
        p.drawLine(QPointF(8, 14.5), QPointF(9, 13));
        break;
    case Glyph::Close:
        p.setPen(InkPen());
        p.setBrush(Shaded(FolderTan.lighter(110), FolderTan.darker(130)));
        p.drawRect(QRectF(2.5, 1.5, 8, 13));
        p.setBrush(Ink);
        p.drawEllipse(QPointF(8.5, 8.5), 0.8, 0.8);
        Arrow(p, QPointF(7.5, 8.5), QPointF(14.5, 8.5), Red, 2.0);
        break;
    case Glyph::Page:
        PhoneShape(p, QRectF(3.5, 0.5, 9, 15), Paper);
        TextLines(p, 5.5, 10.5, 4.5, 3, 2.0, Blue);
        break;
    case Glyph::AddPage:
        PhoneShape(p, QRectF(1.5, 0.5, 9, 15), Paper);
        TextLines(p, 3.5, 8.5, 4.5, 2, 2.0, Blue);
        PlusBadge(p);
        break;
    // These three share the source page, its text lines and the green arrow. They differ only in
    // the target shape drawn at the right, and the arrow is drawn last so it stays on top.
    case Glyph::ImportSkin:
    case Glyph::ImportPage:
    case Glyph::ImportPopUp:
        Doc(p, QRectF(0.5, 0.5, 8, 10));
        TextLines(p, 2, 6, 4.5, 3, 2.0, Ink);
        if (g == Glyph::ImportSkin)
            PhoneShape(p, QRectF(9.5, 4.5, 6, 11));
        else if (g == Glyph::ImportPage)
            PhoneShape(p, QRectF(9.5, 4.5, 6, 11), Paper);
        else
            Window(p, QRectF(8.5, 8.5, 7, 6));
        Arrow(p, QPointF(4.5, 13), QPointF(9, 13), Green, 1.5);
        break;
    // Two polygons share their lower-left edge; the white one drawn second covers one end of the
    // pink one.
    case Glyph::Clear:
        p.setPen(InkPen());
        p.setBrush(Shaded(QColor(250, 160, 170), QColor(220, 100, 120)));
        p.drawPolygon(QPolygonF({QPointF(1.5, 10.5), QPointF(8.5, 3.5), QPointF(14.5, 9.5), QPointF(9.5, 14.5), QPointF(5.5, 14.5)}));
        p.setBrush(Paper);
        p.drawPolygon(QPolygonF({QPointF(1.5, 10.5), QPointF(4.5, 7.5), QPointF(10.5, 13.5), QPointF(9.5, 14.5), QPointF(5.5, 14.5)}));
        break;
    // A wide dark cross with a narrower red cross on top, so the dark one shows as an outline
    // around the red one.
    case Glyph::Delete:
        Cross(p, QPointF(8, 8), 5, Red.darker(130), 4.0);
        Cross(p, QPointF(8, 8), 5, Red, 2.4);
        break;
    case Glyph::Builder:
        Gear(p, QPointF(6, 10), 5, Grey);
        p.setPen(InkPen(2.2, FolderTan.darker(140)));
        p.drawLine(QPointF(8.5, 7.5), QPointF(14, 2));
        p.setPen(InkPen());
        p.setBrush(Shaded(Grey.lighter(140), Grey));
        p.drawPolygon(QPolygonF({QPointF(9.5, 0.5), QPointF(15.5, 6.5), QPointF(13.5, 8.5), QPointF(7.5, 2.5)}));
        break;
    case Glyph::Save:
        Disk(p);
        break;
    case Glyph::Copy:
        Doc(p, QRectF(1.5, 0.5, 8, 11));
        Doc(p, QRectF(6.5, 4.5, 8, 11));
        TextLines(p, 8.5, 12.5, 9.5, 3, 2.0, Blue);
        break;
    case Glyph::Paste:
        p.setPen(InkPen());
        p.setBrush(Shaded(FolderTan, FolderTan.darker(130)));
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 13), 1, 1);
        p.setBrush(Grey.lighter(130));
        p.drawRect(QRectF(4.5, 1.5, 4, 2));
        Doc(p, QRectF(7.5, 6.5, 7, 9));
        break;
    // The white triangle is placed inside the default-position badge at (11.5, 11.5).
    case Glyph::Tester:
        PhoneShape(p, QRectF(1.5, 0.5, 9, 15));
        Badge(p, Green, QPointF(11.5, 11.5));
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        p.drawPolygon(QPolygonF({QPointF(10.3, 9.3), QPointF(14, 11.5), QPointF(10.3, 13.7)}));
        break;
    // The braces give the local arrays their own scope; without them, the later case labels would
    // jump past their initialisation, which C++ forbids.
    case Glyph::ImageEditor:
    case Glyph::Palette: {
        QPainterPath pal;
        pal.addEllipse(QRectF(1.5, 2.5, 13, 11));
        // The small ellipse is cut out of the palette by the odd-even rule below.
        pal.addEllipse(QRectF(9, 8.5, 3, 3));
        pal.setFillRule(Qt::OddEvenFill);
        p.setPen(InkPen());
        p.setBrush(Shaded(QColor(240, 215, 170), QColor(205, 165, 110)));
        p.drawPath(pal);
        const QColor dots[] = {Red, Yellow, Green, Blue};
        const QPointF at[] = {{4.5, 6}, {7.5, 4.5}, {11, 5.5}, {4.5, 9.5}};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(at[i], 1.3, 1.3);
        }
        // Only ImageEditor adds the brush across the palette.
        if (g == Glyph::ImageEditor) {
            p.setPen(InkPen(2.0, FolderTan.darker(150)));
            p.drawLine(QPointF(8, 12), QPointF(15, 3));
            p.setPen(InkPen(2.4, Ink));
            p.drawLine(QPointF(7, 13.5), QPointF(8, 12));
        }
        break;
    }
    case Glyph::Settings:
        Gear(p, QPointF(8, 8), 7, Grey);
        break;
    case Glyph::About:
        Badge(p, Blue, QPointF(8, 8), 7);
        Letter(p, QRectF(0, 0, 16, 16), QStringLiteral("i"), Paper, 12);
        break;
    case Glyph::Help:
        Badge(p, Blue, QPointF(8, 8), 7);
        Letter(p, QRectF(0, 0.5, 16, 16), QStringLiteral("?"), Paper, 12);
        break;
    case Glyph::Cut:
        p.setPen(InkPen(1.3, Ink));
        p.drawLine(QPointF(5, 1), QPointF(10, 10));
        p.drawLine(QPointF(11, 1), QPointF(6, 10));
        p.setBrush(Qt::NoBrush);
        p.setPen(InkPen(1.5, Red));
        p.drawEllipse(QPointF(5, 12), 2.3, 2.3);
        p.drawEllipse(QPointF(11, 12), 2.3, 2.3);
        break;
    case Glyph::Undo:
        CurvedArrow(p, false, Blue);
        break;
    case Glyph::Redo:
        CurvedArrow(p, true, Blue);
        break;
    case Glyph::Refresh:
        CurvedArrow(p, true, Green);
        break;
    // Both values draw the same closed folder.
    case Glyph::List:
    case Glyph::Folder:
        FolderShape(p, QRectF(1.5, 2.5, 13, 11), false);
        break;
    case Glyph::ZoomIn:
        Magnifier(p, true);
        break;
    case Glyph::ZoomOut:
        Magnifier(p, false);
        break;
    case Glyph::Print:
        Doc(p, QRectF(4.5, 0.5, 7, 7));
        p.setPen(InkPen());
        p.setBrush(Shaded(PaperShade, Grey));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        p.setBrush(Paper);
        p.drawRect(QRectF(4.5, 10.5, 7, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        p.drawEllipse(QPointF(12.5, 8.5), 0.8, 0.8);
        break;
    case Glyph::PopUp:
        PhoneShape(p, QRectF(3.5, 0.5, 9, 15));
        Window(p, QRectF(1.5, 5.5, 9, 6));
        break;
    case Glyph::AddPopUp:
        PhoneShape(p, QRectF(2.5, 0.5, 9, 15));
        Window(p, QRectF(0.5, 4.5, 8, 5));
        PlusBadge(p);
        break;
    case Glyph::Picture:
        PictureShape(p, QRectF(1.5, 2.5, 13, 11), false);
        break;
    case Glyph::Background:
        PictureShape(p, QRectF(0.5, 0.5, 15, 15), false);
        break;
    case Glyph::MaskedPicture:
        PictureShape(p, QRectF(1.5, 2.5, 13, 11), true);
        break;
    case Glyph::Mask:
        p.setPen(InkPen());
        p.setBrush(Ink);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Paper);
        p.drawEllipse(QRectF(4, 4, 8, 8));
        break;
    case Glyph::Label:
        Letter(p, QRectF(0, 0, 16, 16), QStringLiteral("A"), Blue.darker(130), 15);
        break;
    case Glyph::Button:
        ButtonShape(p, QRectF(0.5, 4.5, 15, 8), false);
        break;
    case Glyph::MaskedButton:
        ButtonShape(p, QRectF(0.5, 4.5, 15, 8), true);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawEllipse(QPointF(8, 8.5), 2, 2);
        break;
    case Glyph::Lock:
    case Glyph::Key:
        // The arc from 0 to 180 degrees is the top half of its rectangle, forming the shackle. The
        // two short lines carry it down into the body, which is drawn after them and covers their
        // ends.
        if (g == Glyph::Lock) {
            p.setPen(InkPen(1.8, Grey.darker(130)));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
            p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
            p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
            p.setPen(InkPen());
            p.setBrush(Shaded(Yellow.lighter(120), FolderTan.darker(110)));
            p.drawRoundedRect(QRectF(2.5, 7.5, 11, 8), 1, 1);
            p.setBrush(Ink);
            p.drawEllipse(QPointF(8, 11), 1, 1);
        } else {
            p.setPen(InkPen());
            p.setBrush(Shaded(Yellow.lighter(120), FolderTan.darker(110)));
            p.drawEllipse(QPointF(5, 8), 3.5, 3.5);
            p.drawRect(QRectF(8, 7, 7, 2));
            p.drawRect(QRectF(12, 9, 1.5, 2.5));
            p.setBrush(Paper);
            p.drawEllipse(QPointF(4, 8), 1.2, 1.2);
        }
        break;
    // The phone is on the right and the open folder overlaps it at the lower left. The folder is
    // drawn last so it sits on top.
    case Glyph::AddPageFromFile:
    case Glyph::AddPopUpFromFile:
        if (g == Glyph::AddPageFromFile)
            PhoneShape(p, QRectF(6.5, 0.5, 9, 15), Paper);
        else {
            PhoneShape(p, QRectF(6.5, 0.5, 9, 15));
            Window(p, QRectF(5.5, 3.5, 8, 5));
        }
        FolderShape(p, QRectF(0.5, 7.5, 9, 8), true);
        break;
    case Glyph::Trash:
        p.setPen(InkPen());
        p.setBrush(Shaded(PaperShade, Grey));
        p.drawPolygon(QPolygonF({QPointF(3.5, 4.5), QPointF(12.5, 4.5), QPointF(11.5, 15.5), QPointF(4.5, 15.5)}));
        p.drawRect(QRectF(2.5, 2.5, 11, 2));
        p.drawRect(QRectF(6.5, 0.5, 3, 2));
        p.setPen(InkPen(1.0, Grey.darker(140)));
        p.drawLine(QPointF(6.5, 6.5), QPointF(6.5, 13.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 13.5));
        break;
    case Glyph::Export:
        Doc(p, QRectF(1.5, 0.5, 9, 13));
        Arrow(p, QPointF(7, 10), QPointF(15, 10), Green, 1.8);
        break;
    case Glyph::Import:
        Doc(p, QRectF(5.5, 0.5, 9, 13));
        Arrow(p, QPointF(0.5, 10), QPointF(8.5, 10), Blue, 1.8);
        break;
    case Glyph::Grid:
        p.setPen(InkPen(1.0, Grey.darker(120)));
        // v takes 1.5, 5, 8.5 and 12; 15.5 fails the bound, so four lines are drawn each way, each
        // running to 15.5.
        for (qreal v = 1.5; v <= 15; v += 3.5) {
            p.drawLine(QPointF(v, 1.5), QPointF(v, 15.5));
            p.drawLine(QPointF(1.5, v), QPointF(15.5, v));
        }
        break;
    case Glyph::Layers:
        // Drawn from i = 2, the lowest at y = 10, up to i = 0 at y = 3, so each upper diamond
        // covers part of the one beneath it.
        for (int i = 2; i >= 0; --i) {
            const qreal y = 3 + i * 3.5;
            p.setPen(InkPen());
            p.setBrush(i == 0 ? LightBlue : (i == 1 ? Yellow : Green.lighter(140)));
            p.drawPolygon(QPolygonF({QPointF(8, y - 2.5), QPointF(15, y + 1), QPointF(8, y + 4.5), QPointF(1, y + 1)}));
        }
        break;
    // Both directions share the page and differ only in the clockwise flag.
    case Glyph::RotateLeft:
    case Glyph::RotateRight:
        Doc(p, QRectF(5.5, 5.5, 6, 8), PaperShade);
        CurvedArrow(p, g == Glyph::RotateRight, Blue);
        break;
    case Glyph::FlipH:
        p.setPen(InkPen(1.0, Grey));
        p.drawLine(QPointF(8, 0.5), QPointF(8, 15.5));
        p.setPen(InkPen());
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({QPointF(6.5, 3.5), QPointF(6.5, 12.5), QPointF(1.5, 12.5)}));
        p.setBrush(Paper);
        p.drawPolygon(QPolygonF({QPointF(9.5, 3.5), QPointF(9.5, 12.5), QPointF(14.5, 12.5)}));
        break;
    case Glyph::FlipV:
        p.setPen(InkPen(1.0, Grey));
        p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
        p.setPen(InkPen());
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({QPointF(3.5, 6.5), QPointF(12.5, 6.5), QPointF(12.5, 1.5)}));
        p.setBrush(Paper);
        p.drawPolygon(QPolygonF({QPointF(3.5, 9.5), QPointF(12.5, 9.5), QPointF(12.5, 14.5)}));
        break;
    case Glyph::Memo:
        Doc(p, QRectF(2.5, 0.5, 11, 15));
        TextLines(p, 4.5, 11.5, 4.5, 5, 2.0, Ink);
        break;
    case Glyph::MoveUp:
        Arrow(p, QPointF(8, 15), QPointF(8, 1.5), Blue, 3.0);
        break;
    case Glyph::MoveDown:
        Arrow(p, QPointF(8, 1), QPointF(8, 14.5), Blue, 3.0);
        break;
    // Each TextLines call here with count 1 draws a single half-length line. The light blue band
    // marks the middle row.
    case Glyph::TodayList:
        p.setPen(InkPen());
        p.setBrush(Paper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.fillRect(QRectF(2, 6, 12, 3), LightBlue);
        TextLines(p, 3.5, 12.5, 3.5, 1, 2, Red);
        TextLines(p, 3.5, 12.5, 7.5, 1, 2, Ink);
        TextLines(p, 3.5, 12.5, 10.5, 2, 2.0, Grey);
        break;
    case Glyph::TodayIndicator:
        // Three tiles 5.2 apart, at x = 0.5, 5.7 and 10.9; only the middle one is green.
        for (int i = 0; i < 3; ++i) {
            p.setPen(InkPen());
            p.setBrush(i == 1 ? Green : PaperShade);
            p.drawRoundedRect(QRectF(0.5 + i * 5.2, 5.5, 4.5, 5), 1, 1);
        }
        break;
    case Glyph::GenericObject:
        p.setPen(InkPen(1.0, Grey.darker(130)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setBrush(Blue);
        // Square handles 3 units across, centred on each corner of the frame.
        for (QPointF c : {QPointF(2.5, 2.5), QPointF(13.5, 2.5), QPointF(2.5, 13.5), QPointF(13.5, 13.5)})
            p.drawRect(QRectF(c.x() - 1.5, c.y() - 1.5, 3, 3));
        break;
    case Glyph::Desktop:
        p.setPen(InkPen());
        p.setBrush(Shaded(Screen.lighter(120), Blue));
        p.drawRect(QRectF(1.5, 2.5, 13, 9));
        p.setBrush(Grey);
        p.drawRect(QRectF(5.5, 11.5, 5, 2));
        p.drawRect(QRectF(3.5, 13.5, 9, 1.5));
        break;
    case Glyph::SelectPage:
        Doc(p, QRectF(1.5, 2.5, 8, 11), PaperShade);
        Doc(p, QRectF(6.5, 1.5, 8, 11));
        Arrow(p, QPointF(4, 14.5), QPointF(11, 14.5), Green, 1.3);
        break;
    case Glyph::Run:
        Badge(p, Green, QPointF(8, 8), 7);
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        p.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(11.5, 8), QPointF(6, 11.5)}));
        break;
    case Glyph::Star:
        Star(p, QPointF(8, 8.5), 7, Yellow);
        break;
    case Glyph::Tasks:
        // Rows are 5 units apart and the first two boxes are checked. Each text line is a
        // half-length single line beside its box.
        for (int i = 0; i < 3; ++i) {
            Checkbox(p, QPointF(1.5, 1.5 + i * 5), i < 2);
            TextLines(p, 7.5, 14.5, 3.5 + i * 5, 1, 2, Ink);
        }
        break;
    case Glyph::Connection:
        p.setPen(InkPen(1.5, Ink));
        p.drawLine(QPointF(8, 6), QPointF(8, 15));
        p.drawLine(QPointF(8, 10), QPointF(5, 15));
        p.drawLine(QPointF(8, 10), QPointF(11, 15));
        p.setBrush(Qt::NoBrush);
        p.setPen(InkPen(1.2, Blue));
        // Each pair of 90-degree arcs faces right (-45 to 45) and left (135 to 225). Both circles
        // are centred on (8, 6), the red dot, with radius 3.5 and 6.5.
        p.drawArc(QRectF(4.5, 2.5, 7, 7), -45 * 16, 90 * 16);
        p.drawArc(QRectF(4.5, 2.5, 7, 7), 135 * 16, 90 * 16);
        p.drawArc(QRectF(1.5, -0.5, 13, 13), -40 * 16, 80 * 16);
        p.drawArc(QRectF(1.5, -0.5, 13, 13), 140 * 16, 80 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Red);
        p.drawEllipse(QPointF(8, 6), 1.5, 1.5);
        break;
    case Glyph::More:
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        // Three dots 5 units apart on the middle line.
        for (qreal x : {3.0, 8.0, 13.0})
            p.drawEllipse(QPointF(x, 8), 1.6, 1.6);
        break;
    case Glyph::Applications: {
        const QColor tiles[] = {Blue, Green, Red, Yellow};
        for (int i = 0; i < 4; ++i) {
            p.setPen(InkPen(1.0, tiles[i].darker(150)));
            p.setBrush(Shaded(tiles[i].lighter(140), tiles[i]));
            // i % 2 picks the column and i / 2 picks the row, giving a 2 x 2 grid of tiles 7 units
            // apart.
            p.drawRoundedRect(QRectF(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6), 1.5, 1.5);
        }
        break;
    }
    case Glyph::Camera:
        p.setPen(InkPen());
        p.setBrush(Shaded(Grey.lighter(150), Grey.darker(120)));
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
        p.drawRect(QRectF(5.5, 2.5, 5, 2));
        p.setBrush(Shaded(LightBlue, Blue.darker(150)));
        p.drawEllipse(QPointF(8, 9), 3, 3);
        break;
    case Glyph::Phone:
        Handset(p, Green);
        break;
    case Glyph::MissedCall:
        Handset(p, Red);
        Arrow(p, QPointF(9, 2), QPointF(14, 7), Red, 1.2);
        break;
    case Glyph::Browser:
        p.setPen(InkPen(2.6, Red));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 1.5, 10, 13));
        break;
    case Glyph::Envelope:
        Envelope(p, QRectF(1.5, 3.5, 13, 9));
        break;
    case Glyph::Mms:
        Envelope(p, QRectF(0.5, 5.5, 11, 8));
        PictureShape(p, QRectF(7.5, 1.5, 8, 7), false);
        break;
    case Glyph::Email:
        Envelope(p, QRectF(1.5, 3.5, 13, 9), LightBlue.lighter(115));
        Letter(p, QRectF(7, 7, 9, 9), QStringLiteral("@"), Blue.darker(140), 8);
        break;
    case Glyph::ZLogo:
        Badge(p, Blue.darker(120), QPointF(8, 8), 7);
        Letter(p, QRectF(0, 0, 16, 16), QStringLiteral("Z"), Yellow, 11);
        break;
    case Glyph::CloseOne:
        Window(p, QRectF(1.5, 1.5, 12, 11));
        Cross(p, QPointF(11.5, 11.5), 2.5, Red, 2.0);
        break;
    case Glyph::CloseAll:
        Window(p, QRectF(0.5, 0.5, 10, 9));
        Window(p, QRectF(4.5, 4.5, 10, 9));
        Cross(p, QPointF(11.5, 12), 2.5, Red, 2.0);
        break;
    case Glyph::CloseOthers:
        Window(p, QRectF(0.5, 0.5, 10, 9));
        Window(p, QRectF(4.5, 4.5, 10, 9));
        Cross(p, QPointF(4, 12.5), 2.2, Red, 1.8);
        break;
    case Glyph::Chip:
        p.setPen(InkPen(1.0, Grey));
        // v takes 4.5, 8 and 11.5. The lines are drawn first, so the chip body covers their middle
        // and only the ends show as pins.
        for (qreal v = 4.5; v <= 11.5; v += 3.5) {
            p.drawLine(QPointF(v, 0.5), QPointF(v, 15.5));
            p.drawLine(QPointF(0.5, v), QPointF(15.5, v));
        }
        p.setPen(InkPen());
        p.setBrush(Shaded(Ink.lighter(200), Ink));
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        Letter(p, QRectF(2, 2, 12, 12), QStringLiteral("M"), Paper, 7);
        break;
    case Glyph::Cancel:
        Badge(p, Red, QPointF(8, 8), 7);
        Cross(p, QPointF(8, 8), 3, Paper, 2.0);
        break;
    case Glyph::Contact:
        p.setPen(InkPen());
        p.setBrush(Shaded(QColor(250, 215, 180), QColor(225, 170, 130)));
        p.drawEllipse(QPointF(8, 5), 3.5, 3.5);
        p.setBrush(Shaded(Blue.lighter(140), Blue));
        // The chord's rectangle reaches y = 20.5, past the square, but only its top half (0 to 180
        // degrees) is drawn, spanning y 9.5 to 15.
        p.drawChord(QRectF(2.5, 9.5, 11, 11), 0, 180 * 16);
        break;
    case Glyph::Calendar:
        CalendarShape(p, QRectF(1.5, 1.5, 13, 13), QStringLiteral("20"));
        break;
    case Glyph::Todo:
        Doc(p, QRectF(2.5, 0.5, 11, 15));
        Checkbox(p, QPointF(4.5, 3.5), true);
        Checkbox(p, QPointF(4.5, 9.5), false);
        break;
    case Glyph::VoiceNote:
        p.setPen(InkPen());
        p.setBrush(Shaded(Grey.lighter(150), Grey));
        p.drawRoundedRect(QRectF(5.5, 0.5, 5, 9), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
        // The bottom half of the circle (180 to 360 degrees) forms a cradle under the rounded
        // body, with a stem and base below it.
        p.drawArc(QRectF(3.5, 3.5, 9, 9), 180 * 16, 180 * 16);
        p.drawLine(QPointF(8, 12.5), QPointF(8, 15));
        p.drawLine(QPointF(5, 15.5), QPointF(11, 15.5));
        break;
    case Glyph::TaskMan:
        Window(p, QRectF(1.5, 1.5, 13, 13));
        p.fillRect(QRectF(3.5, 8, 2, 5), Green);
        p.fillRect(QRectF(7, 6, 2, 7), Green);
        p.fillRect(QRectF(10.5, 10, 2, 3), Green);
        break;
    case Glyph::Calculator:
        p.setPen(InkPen());
        p.setBrush(Shaded(Grey.lighter(140), Grey.darker(110)));
        p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
        p.setBrush(QColor(200, 230, 190));
        p.drawRect(QRectF(4.5, 2.5, 7, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        // A 3 x 3 key grid with 2.5 units between columns and 2.7 between rows, under the green
        // display.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(4.5 + c * 2.5, 7 + r * 2.7, 1.8, 1.8));
        break;
    case Glyph::Converter:
        Arrow(p, QPointF(2, 5), QPointF(14, 5), Blue, 1.8);
        Arrow(p, QPointF(14, 11), QPointF(2, 11), Green, 1.8);
        break;
    case Glyph::ManageFavourites:
        Star(p, QPointF(6.5, 7), 6, Yellow);
        Gear(p, QPointF(12, 12), 3.8, Grey);
        break;
    case Glyph::Alarm:
        p.setPen(InkPen());
        p.setBrush(Shaded(Yellow.lighter(120), FolderTan));
        p.drawEllipse(QPointF(8, 9), 6, 6);
        p.setBrush(Paper);
        p.drawEllipse(QPointF(8, 9), 4.5, 4.5);
        // Both hands start at the dial centre (8, 9).
        p.setPen(InkPen(1.2));
        p.drawLine(QPointF(8, 9), QPointF(8, 5.5));
        p.drawLine(QPointF(8, 9), QPointF(10.5, 10));
        break;
    }
}

} // namespace

// The save and restore pair leaves the caller's pen, brush, font, transform and render hints as
// they were. Translating before scaling puts the target's corner at the origin, and the scale maps
// 16 design units onto the target's width and height, so a non-square target stretches the glyph.
// At 32 x 32 the scale is 2: an outline at 1.5 maps to 3, and its 2-pixel pen covers pixels 2 to
// 4.
void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& target)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(target.topLeft());
    p.scale(target.width() / 16.0, target.height() / 16.0);
    Draw(p, glyph);
    p.restore();
}

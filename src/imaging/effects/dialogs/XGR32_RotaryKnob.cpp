/*
 * Draws a slider as a dial whose pointer bearing grows clockwise from the minimum at the top.
 * Mouse presses, drags and releases turn it to the bearing of the mouse about the dial's centre.
 * Dial gives the shared geometry for hit-testing and painting.
 */
#include "imaging/effects/dialogs/XGR32_RotaryKnob.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

TRotaryKnob::TRotaryKnob(QWidget* parent) : QAbstractSlider(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TRotaryKnob::sizeHint() const { return {64, 64}; }

QSize TRotaryKnob::minimumSizeHint() const { return {40, 40}; }

QRectF TRotaryKnob::Dial() const
{
    // The 3-pixel margin on each side leaves room for the focus frame drawn 2 pixels outside the
    // dial; a 64 x 64 widget gets a 58-pixel dial at (3, 3).
    const qreal side = std::min(width(), height()) - 6.0;
    return {(width() - side) / 2.0, (height() - side) / 2.0, side, side};
}

double TRotaryKnob::BearingOf(int value) const
{
    const int span = maximum() - minimum();
    // An empty range would divide by zero, so it points straight up; for 0..360, value 90 points
    // right.
    return span > 0 ? 360.0 * (value - minimum()) / span : 0.0;
}

int TRotaryKnob::ValueAt(const QPointF& point) const
{
    const QPointF d = point - Dial().center();
    // The centre has no direction, so the value stays.
    if (d.isNull())
        return value();
    // Clockwise from straight up; screen y grows downward.
    double bearing = std::atan2(d.x(), -d.y()) * 180.0 / M_PI;
    if (bearing < 0)
        bearing += 360.0;
    // atan2 gives -180..180, folded into 0..360. For 0..359, a point straight right has bearing
    // 90: 0 + lround(89.75) = 90.
    return minimum() + int(std::lround(bearing / 360.0 * (maximum() - minimum())));
}

void TRotaryKnob::TurnTo(const QPointF& point)
{
    setSliderPosition(ValueAt(point));
}

void TRotaryKnob::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Marked down first, so setSliderPosition emits sliderMoved and, with tracking off, the value
    // is only committed on release.
    setSliderDown(true);
    TurnTo(event->position());
    event->accept();
}

void TRotaryKnob::mouseMoveEvent(QMouseEvent* event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    TurnTo(event->position());
    event->accept();
}

void TRotaryKnob::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isSliderDown()) {
        event->ignore();
        return;
    }
    // The release point still counts before the slider is let go.
    TurnTo(event->position());
    setSliderDown(false);
    event->accept();
}

void TRotaryKnob::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF dial = Dial();
    const QPointF c = dial.center();
    const qreal r = dial.width() / 2.0;
    const QPalette& pal = palette();

    p.setPen(QPen(pal.color(QPalette::Dark), 1.0));
    p.setBrush(isEnabled() ? pal.color(QPalette::Button) : pal.color(QPalette::Window));
    p.drawEllipse(dial);
    // A tick at every eighth of a turn, longer at the four quarters.
    p.setPen(QPen(pal.color(QPalette::Mid), 1.0));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4.0;
        // Even ticks fall on the quarters and start nearer the centre, so they are longer.
        const qreal inner = r * (i % 2 == 0 ? 0.72 : 0.82);
        const QPointF dir(std::sin(a), -std::cos(a));
        p.drawLine(c + dir * inner, c + dir * (r - 1.5));
    }
    // The slider position is drawn rather than the value, so the pointer follows a drag even with
    // tracking off.
    const double a = BearingOf(sliderPosition()) * M_PI / 180.0;
    const QPointF dir(std::sin(a), -std::cos(a));
    const QColor pointer = isEnabled() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    p.setPen(QPen(pointer, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + dir * (r - 4.0));
    p.setPen(Qt::NoPen);
    p.setBrush(pointer);
    p.drawEllipse(c, 3.0, 3.0);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = dial.toAlignedRect().adjusted(-2, -2, 2, 2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

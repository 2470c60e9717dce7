#pragma once
// A round knob for an angle, as the shadow dialog's "Angle" row has: its pointer shows the
// angle as a compass bearing (the minimum straight up, growing clockwise, the maximum once
// round), the direction in which the shadow falls. Dragging the mouse turns it to the angle of
// the mouse about the centre; the keys and the wheel step it as any slider.

#include <QAbstractSlider>

class TRotaryKnob : public QAbstractSlider {
public:
    explicit TRotaryKnob(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /** The value a point of the widget points at (the centre gives the current value). */
    int ValueAt(const QPointF& point) const;
    /** The pointer's direction for a value, in degrees clockwise from straight up. */
    double BearingOf(int value) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF Dial() const;
    void TurnTo(const QPointF& point);
};

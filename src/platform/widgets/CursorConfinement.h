#pragma once
// Keeping the pointer's effect inside a control while a button is held: the control grabs the
// mouse and every position it passes on is clamped into the rectangle. Released on button up,
// on focus loss, on hiding and on destruction, so the pointer is never left trapped.

#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

class TCursorConfinement {
public:
    explicit TCursorConfinement(QWidget& widget) : FWidget(widget) {}
    ~TCursorConfinement() { Release(); }
    TCursorConfinement(const TCursorConfinement&) = delete;
    TCursorConfinement& operator=(const TCursorConfinement&) = delete;

    /** rect in the widget's client pixels (it may reach past the widget). */
    void Confine(const QRect& rect);
    void Release();
    bool Active() const { return FRect.has_value(); }
    const std::optional<QRect>& Rect() const { return FRect; }
    /** The position clamped into the rectangle while confined, else as it is. */
    QPoint Clamp(const QPoint& p) const;

private:
    QWidget& FWidget;
    std::optional<QRect> FRect;
};

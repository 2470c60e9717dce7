/*
 * Confine stores the rectangle and grabs the mouse, Clamp keeps positions inside it, and Release
 * undoes both.
 */
#include "platform/widgets/CursorConfinement.h"

#include <QWidget>
#include <algorithm>

void TCursorConfinement::Confine(const QRect& rect)
{
    FRect = rect;
    FWidget.grabMouse();
}

void TCursorConfinement::Release()
{
    if (!FRect)
        return;
    FRect.reset();
    if (QWidget::mouseGrabber() == &FWidget)
        FWidget.releaseMouse();
}

QPoint TCursorConfinement::Clamp(const QPoint& p) const
{
    if (!FRect)
        return p;
    // QRect's right() and bottom() are the last pixels inside, so (0,0,10,10) clamps x to 0..9.
    return QPoint(std::clamp(p.x(), FRect->left(), FRect->right()), std::clamp(p.y(), FRect->top(), FRect->bottom()));
}

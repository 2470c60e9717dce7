/*
 * Gives the focus back to a remembered window when a scope ends; by default, the window active at
 * construction.
 */
#include "platform/widgets/FocusReturn.h"

#include <QApplication>

void ActivateAgain(QWidget* window)
{
    if (!window || !window->isVisible() || window->isMinimized())
        return;
    window->raise();
    window->activateWindow();
}

TFocusReturn::TFocusReturn() : FWindow(QApplication::activeWindow()) {}

#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"

#include "platform/core/Rounding.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void StoreDialogPosition(const QWidget* Form)
{
    if (!Form)
        return;
    LastFormsPosX = Form->x();
    LastFormsPosY = Form->y();
    if (OnDialogPositionStored)
        OnDialogPositionStored();
}

QPoint DialogPosition(const QSize& Screen, const QSize& FormSize)
{
    // The 50 pixels keep a grip of the title bar on the screen.
    if (LastFormsPosX > 0 && LastFormsPosX < Screen.width() - 50 && LastFormsPosY > 0
        && LastFormsPosY < Screen.height() - 50)
        return {LastFormsPosX, LastFormsPosY};
    return {int(Round(Screen.width() / 2.0 - FormSize.width() / 2.0)),
            int(Round(Screen.height() / 2.0 - FormSize.height() / 2.0))};
}

void RestoreDialogPosition(QWidget* Form)
{
    if (!Form)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    // An explicit move: the window system no longer places the dialog by itself.
    Form->move(DialogPosition(screenSize, Form->size()));
}

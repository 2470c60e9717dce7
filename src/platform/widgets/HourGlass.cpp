#include "platform/widgets/HourGlass.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

// Without a graphical application object (work run headless, or under a plain core
// application) there is no cursor to set.
THourGlass::THourGlass()
    : FShown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (FShown)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

THourGlass::~THourGlass()
{
    if (FShown)
        QGuiApplication::restoreOverrideCursor();
}

#include "platform/widgets/HourGlass.h"

#include <QCursor>
#include <QGuiApplication>

THourGlass::THourGlass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

THourGlass::~THourGlass() { QGuiApplication::restoreOverrideCursor(); }

#include "platform/widgets/HourGlass.h"

#include <QGuiApplication>

THourGlass::THourGlass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

THourGlass::~THourGlass() { QGuiApplication::restoreOverrideCursor(); }

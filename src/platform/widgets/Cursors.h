#pragma once
// The screen's cursor table: the toolkit's standard cursor numbers map to Qt shapes; the
// program registers its own cursors under positive numbers.

#include "platform/widgets/MouseInput.h"

#include <QCursor>

/** The cursor shown for a number; an unregistered own number shows the arrow. */
QCursor CursorOf(TCursor cursor);
/** Registers (or replaces) a cursor under a number. */
void RegisterCursor(TCursor number, const QCursor& cursor);
bool HasCursor(TCursor number);

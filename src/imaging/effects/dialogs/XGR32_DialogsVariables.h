#pragma once
// What the adjustment dialogs share: where the last one was closed, so that the next one opens
// there, and the folder of the last matrix effect file. It lives with the dialogs; the program's
// settings and the image editor's settings store it from here.

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

/** The left and top edge of the last closed adjustment dialog; (0, 0) counts as unset. The
 *  image editor's settings keep them. */
inline int LastFormsPosX = 0;
inline int LastFormsPosY = 0;
/** Where the matrix effect dialog's file dialogs start; the program settings give it their
 *  libraries folder when they are made. */
inline QString LastMatrixFolder;

/** Told after every StoreDialogPosition, so that a store of settings can keep the position of
 *  the moment (the image editor's settings, which read it back at every opening). */
inline std::function<void()> OnDialogPositionStored;

/** Remembers the dialog's left and top edge, then tells OnDialogPositionStored. Nothing without
 *  a form. */
void StoreDialogPosition(const QWidget* Form);
/** Places the dialog at the remembered position (DialogPosition on the primary screen).
 *  Nothing without a form. */
void RestoreDialogPosition(QWidget* Form);
/** The remembered position when 0 < LastFormsPosX < screen width - 50 and 0 < LastFormsPosY <
 *  screen height - 50; otherwise the form centred on the screen (halves to even). */
QPoint DialogPosition(const QSize& Screen, const QSize& FormSize);

#pragma once
// The glyphs of the image editor's tool bars and menus, drawn by the program: the platform's
// standard icons where one fits, otherwise a small drawn sign.

#include "imageeditor/ImageEditorActions.h"

#include <QIcon>

QIcon ImageEditorGlyph(TImgAction Action);
/** The glyph of a paint-tool button by tool number. */
QIcon PaintToolGlyph(int Tool);

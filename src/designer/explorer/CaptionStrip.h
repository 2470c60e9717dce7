#pragma once
// The caption strip over the designer's frames ("Skin Explorer", "Skin Properties"): a bold
// white title on dark blue across the frame's width.

#include <QString>

class QLabel;
class QWidget;

/** A strip named "CaptionStrip"; its parent places it. */
QLabel* MakeCaptionStrip(const QString& caption, QWidget* parent);

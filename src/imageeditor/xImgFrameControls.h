#pragma once
// The small controls the editor's frames are built of, named as the forms name them.

#include <QString>

class QCheckBox;
class QLabel;
class QSlider;
class QWidget;

QCheckBox* NewCheckBox(QWidget* parent, const QString& text, const char* name, bool checked = false);
QLabel* NewLabel(QWidget* parent, const QString& text, const char* name = nullptr);
/** A horizontal slider over min..max at value. */
QSlider* NewSlider(QWidget* parent, const char* name, int min, int max, int value);

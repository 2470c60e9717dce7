/*
 * Factories for the small controls the editor's frames are built of. Each makes its control as a
 * child of parent, so the parent owns it, gives it the Latin-1 object name and sets its starting
 * state.
 */
#include "imageeditor/xImgFrameControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

QCheckBox* NewCheckBox(QWidget* parent, const QString& text, const char* name, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QLabel* NewLabel(QWidget* parent, const QString& text, const char* name)
{
    auto* label = new QLabel(text, parent);
    // A label made without a name is left unnamed.
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

QSlider* NewSlider(QWidget* parent, const char* name, int min, int max, int value)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(min, max);
    slider->setValue(value);
    return slider;
}

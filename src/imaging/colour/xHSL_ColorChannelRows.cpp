/*
 * Builds and drives the red, green, blue and alpha rows of the pop-up picker. Build makes a label,
 * a 0..255 slider and a 0..255 number box for each row and reports every value change by tag. Show
 * writes a colour's channels into them, Mirror copies one edited control into its partner, and
 * Color reads the colour back from the number boxes. Build must run first, since the others use
 * the pointers it stores.
 */
#include "imaging/colour/xHSL_ColorChannelRows.h"

#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

namespace {

struct TRowSpec {
    const char* Caption;
    QColor FontColor; // invalid: the default
    const char* Hint;
    const char* SliderName;
    const char* NumberName;
};

// Red, green, blue, alpha; slider tags 1-4 and number box tags 21-24 follow this order.
const TRowSpec RowSpecs[4] = {
    {"Red:", QColor(255, 0, 0), "Color Alfa Channel", "csColorRed", "cColorRed"},
    {"Green:", QColor(0x00, 0x80, 0x40), "Color Alfa Channel", "csColorGreen", "cColorGreen"},
    {"Blue:", QColor(0, 0, 255), "Color Alfa Channel", "csColorBlue", "cColorBlue"},
    {"Alpha:", QColor(), "Color Alpha Channel", "csColorAlpha", "cColorAlpha"},
};

// The channel of each row in a TColor32: red, green, blue, alpha.
constexpr int RowShift[4] = {16, 8, 0, 24};

} // namespace

void TColorChannelRows::Build(QWidget& panel, const std::function<void(int tag)>& onChange)
{
    Layout = new QGridLayout(&panel);
    Layout->setContentsMargins(6, 4, 6, 4);
    Layout->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        const TRowSpec& row = RowSpecs[i];
        auto* label = new QLabel(QString::fromLatin1(row.Caption), &panel);
        label->setToolTip(QString::fromLatin1(row.Hint));
        if (row.FontColor.isValid()) {
            QPalette lp = label->palette();
            lp.setColor(QPalette::WindowText, row.FontColor);
            label->setPalette(lp);
        }
        auto* slider = new QSlider(Qt::Horizontal, &panel);
        slider->setObjectName(QString::fromLatin1(row.SliderName));
        slider->setRange(0, 255);
        slider->setSingleStep(1);
        slider->setValue(255);
        auto* number = new QSpinBox(&panel);
        number->setObjectName(QString::fromLatin1(row.NumberName));
        number->setRange(0, 255);
        number->setValue(255);
        Layout->addWidget(label, i, 0);
        Layout->addWidget(slider, i, 1);
        Layout->addWidget(number, i, 2);
        Sliders[size_t(i)] = slider;
        Numbers[size_t(i)] = number;
        // Tags are 1 + row for sliders and 21 + row for number boxes. Calls to setValue fire these
        // signals too, so callers must guard against feedback.
        QObject::connect(slider, &QSlider::valueChanged, &panel, [onChange, i] { onChange(1 + i); });
        QObject::connect(number, &QSpinBox::valueChanged, &panel, [onChange, i] { onChange(21 + i); });
    }
    // Only the slider column stretches.
    Layout->setColumnStretch(1, 1);
}

void TColorChannelRows::Show(TColor32 c)
{
    for (int i = 0; i < 4; ++i) {
        // 0x80FF4020 gives red 0xFF, green 0x40, blue 0x20 and alpha 0x80.
        const int v = int(c >> RowShift[i] & 0xFF);
        Numbers[size_t(i)]->setValue(v);
        Sliders[size_t(i)]->setValue(v);
    }
}

void TColorChannelRows::Mirror(int tag)
{
    // Tags outside 1-4 and 21-24 change nothing.
    if (tag >= 1 && tag <= 4)
        Numbers[size_t(tag - 1)]->setValue(Sliders[size_t(tag - 1)]->value());
    else if (tag >= 21 && tag <= 24)
        Sliders[size_t(tag - 21)]->setValue(Numbers[size_t(tag - 21)]->value());
}

TColor32 TColorChannelRows::Color() const
{
    // Reads only the number boxes, so a slider edit counts only after Mirror has copied it.
    TColor32 c = 0;
    for (int i = 0; i < 4; ++i)
        c |= TColor32(Numbers[size_t(i)]->value() & 0xFF) << RowShift[i];
    return c;
}

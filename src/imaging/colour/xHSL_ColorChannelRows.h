#pragma once
// The red, green, blue and alpha rows under a colour picker: a caption, a slider and a number
// box each, all ranging 0 to 255 and starting at 255. The sliders carry the tags 1 to 4 and
// the number boxes 21 to 24, in that channel order, as the forms' change handlers know them.

#include "platform/core/FlagScope.h"
#include "platform/gfx/Color32.h"

#include <QGridLayout>
#include <array>
#include <functional>

class QSlider;
class QSpinBox;
class QWidget;

struct TColorChannelRows {
    std::array<QSlider*, 4> Sliders{};
    std::array<QSpinBox*, 4> Numbers{};
    QGridLayout* Layout = nullptr;

    /** Builds the rows into panel (a grid layout of its own); onChange gets the tag of the
     *  control whose value changed. */
    void Build(QWidget& panel, const std::function<void(int tag)>& onChange);
    /** Every slider and number box shows its channel of c. */
    void Show(TColor32 c);
    /** A slider (tags 1-4) copies its value into its channel's number box, a number box
     *  (tags 21-24) into its slider. */
    void Mirror(int tag);
    /** The colour of the four number boxes. */
    TColor32 Color() const;
};

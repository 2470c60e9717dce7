/*
 * Checks the rotary knob as a compass: a point's value is its bearing from the widget centre,
 * clockwise from straight up. A left press and each later move set the value. The up key adds one
 * single step.
 */
#include "imaging/effects/dialogs/XGR32_RotaryKnob.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(RotaryKnob, PointsAsACompassBearingFromStraightUpClockwise)
{
    TRotaryKnob knob;
    knob.setRange(0, 36000);
    knob.resize(64, 64);
    const QPointF c(32, 32);
    // With a range of 0 to 36000 a value is hundredths of a degree, as BearingOf(13500) gives 135.
    // So the offset (20, -20), up and to the right, is 45 degrees, or 4500.
    struct {
        QPointF Offset;
        int Value;
    } const cases[] = {{{0, -20}, 0}, {{20, 0}, 9000}, {{0, 20}, 18000}, {{-20, 0}, 27000}, {{20, -20}, 4500},
                       {{-20, 20}, 22500}};
    for (const auto& k : cases)
        EXPECT_EQ(knob.ValueAt(c + k.Offset), k.Value) << k.Offset.x() << "," << k.Offset.y();
    EXPECT_DOUBLE_EQ(knob.BearingOf(13500), 135.0);
}

TEST(RotaryKnob, DraggingTurnsItAndKeysStepIt)
{
    TRotaryKnob knob;
    knob.setRange(0, 36000);
    knob.setSingleStep(100);
    knob.resize(64, 64);
    knob.show();
    QSignalSpy changed(&knob, &QAbstractSlider::valueChanged);
    // (60, 32) lies straight right of the centre (32, 32), so the press alone sets 9000. The
    // release adds no change, which leaves the press and the move as the two signals counted.
    QTest::mousePress(&knob, Qt::LeftButton, {}, QPoint(60, 32));
    EXPECT_EQ(knob.value(), 9000);
    QTest::mouseMove(&knob, QPoint(32, 60));
    EXPECT_EQ(knob.value(), 18000);
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, QPoint(32, 60));
    EXPECT_FALSE(knob.isSliderDown());
    EXPECT_EQ(changed.count(), 2);
    knob.setFocus();
    QTest::keyClick(&knob, Qt::Key_Up);
    EXPECT_EQ(knob.value(), 18100);
}

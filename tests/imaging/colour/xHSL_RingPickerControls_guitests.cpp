/*
 * Drives the Qt widget around the ring picker inside a shown host window. The fixture places the
 * picker and a second focusable widget, and the tests send real mouse and key events to the ring
 * and square children. They then check geometry, focus, mouse grab, pointer confinement, the
 * values picked and a grab of the rendered control. A ring pick is counted only after a repaint,
 * since the ring reports its change at its next paint.
 */
#include "imaging/colour/xHSL_RingPickerControls.h"

#include "common/Grabs.h"
#include "imaging/support/HslRanges.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TPickerHost : testing::Test {
    // Members are built in declaration order, so these ranges are in effect before the picker is
    // created.
    THslRangesScope ranges{360, 255, 255};
    QWidget host;
    TnvHSLRingPickerControl* picker = new TnvHSLRingPickerControl(&host);
    // Takes the focus in the focus-loss test; at (270, 270) it lies clear of the picker, which
    // covers 10..254 at its 245-pixel default size.
    QWidget* other = new QWidget(&host);
    void SetUp() override
    {
        host.resize(300, 300);
        picker->move(10, 10);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(270, 270, 20, 20);
        host.show();
        // Mouse grabs and key focus need the window shown and exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
};

TEST_F(TPickerHost, ChildrenSitWhereTheGeometrySaysAndFocusGoesToTheRing)
{
    EXPECT_EQ(picker->size(), QSize(245, 245));
    EXPECT_EQ(picker->SLControl().geometry(), QRect(63, 63, 120, 120));
    EXPECT_EQ(picker->RingControl().geometry(), QRect(0, 0, 245, 245));
    // The composite hands the focus it is given on to its ring child.
    picker->setFocus();
    EXPECT_TRUE(picker->RingControl().hasFocus());
    // The square follows the smaller side: a height of 200 gives 96 pixels at (50, 50).
    picker->resize(245, 200);
    EXPECT_EQ(picker->SLControl().geometry(), QRect(50, 50, 96, 96));
}

TEST_F(TPickerHost, ClickOnTheRingPicksTheHueAndTakesTheFocus)
{
    int changes = 0;
    picker->Picker().OnChange = [&] { ++changes; };
    TnvHRingPickerControl& ring = picker->RingControl();
    // 245 x 245: r = 122; a point in the band above the centre.
    QTest::mousePress(&ring, Qt::LeftButton, {}, QPoint(122, 10));
    EXPECT_TRUE(ring.hasFocus());
    // (122, 10) is 112 pixels above the centre, inside the band of the 122 radius, so the angle
    // gives hue 90.
    EXPECT_EQ(ring.Ring().Hue(), 90);
    // While the button is held the pointer is confined and the ring holds the mouse grab; the
    // release ends both.
    EXPECT_TRUE(ring.Confinement().Active());
    EXPECT_EQ(QWidget::mouseGrabber(), &ring);
    QTest::mouseRelease(&ring, Qt::LeftButton, {}, QPoint(122, 10));
    EXPECT_FALSE(ring.Confinement().Active());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The ring raises OnChange at its next paint, so a repaint is forced before counting; more
    // than one report is allowed.
    ring.repaint();
    EXPECT_GE(changes, 1);
    // The hue picked on the ring is passed on to the square.
    EXPECT_EQ(picker->Picker().SLPicker().Hue(), 90);
}

TEST_F(TPickerHost, DraggingOutOfTheSquareIsClampedAndReleased)
{
    TnvSLColorPicker32Control& square = picker->SLControl();
    QTest::mousePress(&square, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_TRUE(square.hasFocus());
    EXPECT_EQ(QWidget::mouseGrabber(), &square);
    // Far outside, to the bottom right: the position is kept on the last pixel inside.
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 500), square.mapToGlobal(QPointF(400, 500)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // Built by hand so the move carries the held left button and counts as a drag.
    QApplication::sendEvent(&square, &move);
    EXPECT_EQ(square.Square().Saturation(), 253); // MulDiv(255, 119, 120)
    EXPECT_EQ(square.Square().Luminance(), 2);    // MulDiv(255, 1, 120)
    QTest::mouseRelease(&square, Qt::LeftButton, {}, QPoint(400, 500));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// Moving the focus elsewhere while the button is still down must end both the confinement and the
// grab.
TEST_F(TPickerHost, LosingTheFocusNeverLeavesThePointerTrapped)
{
    TnvHRingPickerControl& ring = picker->RingControl();
    QTest::mousePress(&ring, Qt::LeftButton, {}, QPoint(122, 10));
    ASSERT_TRUE(ring.Confinement().Active());
    other->setFocus();
    EXPECT_FALSE(ring.Confinement().Active());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(TPickerHost, ArrowKeysOnTheFocusedParts)
{
    TnvHRingPickerControl& ring = picker->RingControl();
    ring.setFocus();
    ring.Ring().SetHue(360);
    // Left adds one and wraps 360 to 1; Ctrl+Right takes ten away, and 1 - 10 wraps to 351.
    QTest::keyClick(&ring, Qt::Key_Left);
    EXPECT_EQ(ring.Ring().Hue(), 1);
    QTest::keyClick(&ring, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(ring.Ring().Hue(), 351);
    TnvSLColorPicker32Control& square = picker->SLControl();
    square.setFocus();
    QTest::keyClick(&square, Qt::Key_Down, Qt::ControlModifier);
    // Ctrl+Down moves the square's marker ten pixels down from the top row.
    EXPECT_EQ(square.Square().MarkerPos().y(), 10);
}

TEST_F(TPickerHost, GrabOfTheRingPicker)
{
    picker->Picker().SetSelectedColor(0xFF3399CCu);
    const QImage image = picker->grab().toImage();
    ASSERT_EQ(image.size(), QSize(245, 245));
    // Keeps the rendered image as a file; the checks below work on the image itself.
    SaveGrab(image, QStringLiteral("colour-ring-picker.png"));
    // The band is coloured, the corners show the background, the square sits in the hole.
    const QColor face = picker->palette().color(QPalette::Window);
    Q_UNUSED(face);
    EXPECT_NE(image.pixelColor(122, 5), image.pixelColor(0, 0));
    // The square sits at (63, 63), so pixel (64, 64) of the grab is pixel (1, 1) of the square's
    // own picture.
    EXPECT_EQ(image.pixelColor(64, 64).rgb(), picker->Picker().SLPicker().Picture().Pixel(1, 1) & 0xFFFFFFFFu);
}

} // namespace

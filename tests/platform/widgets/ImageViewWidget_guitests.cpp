/*
 * Checks the Qt widget that hosts an image view on screen: each test builds a shown widget, drives
 * it with QTest input or a sent event, and compares what the viewport grabs, logs, shows as cursor
 * or reports in its scroll bars against the model behind it. TShownView gives four tests the same
 * layout: a 20 x 10 white base bitmap under a 10 x 10 red layer at the control origin. The last
 * test checks the numbered cursor registry with no widget at all.
 */
#include "platform/widgets/ImageViewWidget.h"

#include "platform/widgets/Cursors.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown widget with a 20 x 10 base bitmap and one red layer in control pixels.
struct TShownView {
    TShownView()
    {
        Widget.resize(120, 80);
        TCustomImage32& view = Widget.Image();
        view.Bitmap().SetSize(20, 10, clWhite32);
        Layer = view.Layers().Add<TBitmapLayer>();
        // Without LOB_MOUSE_EVENTS the layer is skipped by mouse hit tests, so the mouse and
        // cursor tests would only ever reach the view.
        Layer->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
        Layer->Bitmap().SetSize(10, 10, clRed32);
        // The layer is not scaled, so this rectangle is in control pixels: (3, 4) and (5, 5) fall
        // on it, (60, 40) does not.
        Layer->SetLocation({0, 0, 10, 10});
        Layer->SetCursor(crHandPoint);
        Widget.show();
        // Exposure is stored rather than asserted here; tests that grab pixels assert it
        // themselves.
        Exposed = QTest::qWaitForWindowExposed(&Widget);
    }
    // This widget is given its own TCustomImage32, while the scroll test default-constructs one
    // and expects ImgView() to be non-null.
    TImage32Widget Widget{std::make_unique<TCustomImage32>()};
    TBitmapLayer* Layer = nullptr;
    bool Exposed = false;
};

} // namespace

TEST(ImageViewWidget, PaintsTheModelBufferAtTheViewportSize)
{
    TShownView v;
    ASSERT_TRUE(v.Exposed);
    const QImage shot = v.Widget.viewport()->grab().toImage();
    EXPECT_EQ(v.Widget.Image().Width(), v.Widget.viewport()->width());
    // The model is sized to the viewport, not to the whole widget, so any frame or scroll bar
    // space is left out.
    ASSERT_EQ(v.Widget.Image().Buffer().Width(), v.Widget.viewport()->width());
    // (2, 2) lies inside the red layer; 0xFFFF0000 is opaque red in QImage's ARGB pixel form.
    EXPECT_EQ(shot.pixel(2, 2), 0xFFFF0000u);
}

TEST(ImageViewWidget, MouseReachesTheLayerAndTheView)
{
    TShownView v;
    std::vector<QString> log;
    v.Layer->OnMouseDown = [&](TCustomLayer*, TMouseButton b, TShiftState s, int x, int y) {
        log.push_back(QStringLiteral("layer down %1 %2 %3 %4").arg(int(b)).arg((s & ssLeft) != 0).arg(x).arg(y));
    };
    v.Widget.Image().OnMouseUp = [&](TCustomImage32&, TMouseButton, TShiftState, int, int, TCustomLayer* layer) {
        log.push_back(layer == v.Layer ? QStringLiteral("view up on layer") : QStringLiteral("view up"));
    };
    QTest::mousePress(v.Widget.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    QTest::mouseRelease(v.Widget.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    // "0 1 3 4" reads as the left button's int value, the ssLeft bit set, and layer coordinates
    // equal to control coordinates because the layer sits unscaled at the origin.
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("layer down 0 1 3 4"), QStringLiteral("view up on layer")}));
}

TEST(ImageViewWidget, CursorFollowsTheLayerUnderTheMouse)
{
    TShownView v;
    // The view's own cursor applies wherever no layer lies under the mouse; over the layer its
    // crHandPoint shows as Qt::PointingHandCursor.
    v.Widget.Image().SetCursor(crCross);
    QTest::mouseMove(v.Widget.viewport(), QPoint(5, 5));
    EXPECT_EQ(v.Widget.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(v.Widget.viewport(), QPoint(60, 40));
    EXPECT_EQ(v.Widget.viewport()->cursor().shape(), Qt::CrossCursor);
}

TEST(ImageViewWidget, WheelGoesToTheModel)
{
    TShownView v;
    int downs = 0;
    v.Widget.Image().OnMouseWheelDown = [&](TCustomImage32&, TShiftState, QPoint, bool& handled) {
        ++downs;
        handled = true;
    };
    // A vertical angle delta of -120 is one notch toward the user, which the model reports as a
    // wheel-down; setting handled stops any default scrolling.
    QWheelEvent wheel(QPointF(5, 5), v.Widget.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v.Widget.viewport(), &wheel);
    EXPECT_EQ(downs, 1);
}

TEST(ImageViewWidget, ScrollingViewShowsBarsForALargeBitmap)
{
    TImage32Widget widget;
    widget.resize(100, 100);
    TImgView32* view = widget.ImgView();
    ASSERT_NE(view, nullptr);
    view->Bitmap().SetSize(50, 50, clWhite32);
    // 50 pixels at scale 4 show as 200, twice the 100-pixel widget, so the horizontal bar must get
    // a range.
    view->SetScale(4.0f);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QApplication::processEvents();
    EXPECT_GT(widget.horizontalScrollBar()->maximum(), 0);
    // The bar and the view stay in step both ways: moving the bar moves the view, and SetScrollPos
    // moves the bar.
    widget.horizontalScrollBar()->setValue(30);
    EXPECT_EQ(view->ScrollPosX(), 30);
    view->SetScrollPos(40, 0);
    EXPECT_EQ(widget.horizontalScrollBar()->value(), 40);
}

TEST(ImageViewWidget, OwnCursorsAreRegisteredByNumber)
{
    // 313 must not be registered before this point; once it is, CursorOf returns it, and built-in
    // numbers such as crSizeWE still map to Qt shapes.
    EXPECT_FALSE(HasCursor(313));
    RegisterCursor(313, QCursor(Qt::SizeAllCursor));
    EXPECT_EQ(CursorOf(313).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(CursorOf(crSizeWE).shape(), Qt::SizeHorCursor);
}

#include "imaging/colour/Shapes.h"

#include "common/Grabs.h"
#include "imaging/colour/XGR32_Panel32.h"
#include "imaging/colour/xHSL_RingPickerControls.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The swatch controls as a form shows them: side by side on a window's background.
TEST(SwatchControls, GrabOfShapesPanelRingAndSquare)
{
    QWidget form;
    form.resize(560, 280);
    auto* rect = new TShapeControl(std::make_unique<TRoundRectShape>(), &form);
    rect->move(10, 10);
    rect->Shape().SetBrushColor(TColor(0x3399FF));
    auto* square = new TShapeControl(std::make_unique<TRoundSquareShape>(), &form);
    square->setGeometry(90, 10, 100, 65);
    square->Shape().SetBrushColor(clTeal);
    auto* panel = new TGR32PanelControl(&form);
    panel->move(200, 10);
    panel->Panel().SetFillColor(0x8000A0FFu);
    auto* ring = new TnvHRingPickerControl(&form);
    ring->move(10, 75);
    ring->Ring().SetHue(45);
    auto* sl = new TnvSLColorPicker32Control(&form);
    sl->setGeometry(310, 10, 240, 240);
    sl->Square().SetHue(200);
    sl->Square().SetSaturation(180);
    sl->Square().SetLuminance(200);
    sl->Square().SetxAlpha(160);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage();
    SaveGrab(shot, QStringLiteral("colour-controls.png"));

    // The round rectangle's face and its shadow, the panel's frame and checkerboard.
    EXPECT_EQ(shot.pixelColor(10 + 32, 10 + 32), QColor(0xFF, 0x99, 0x33));
    EXPECT_EQ(shot.pixelColor(10 + 64, 10 + 32), QColor(0x80, 0x80, 0x80)); // clBtnShadow
    EXPECT_EQ(shot.pixelColor(200, 10), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(200 + 99, 10 + 50), QColor(0x7F, 0x7F, 0x7F));
    EXPECT_NE(shot.pixelColor(200 + 4, 10 + 4), shot.pixelColor(200 + 12, 10 + 4));
    // A ring on its own takes its parent's colour.
    EXPECT_EQ(shot.pixelColor(12, 77), form.palette().color(QPalette::Window));
}

} // namespace

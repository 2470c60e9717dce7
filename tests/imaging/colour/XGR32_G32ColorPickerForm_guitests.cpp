/*
 * GUI tests for the shared colour-picker pop-up opened by clicking a swatch control. The
 * TSwatchHost fixture puts two swatches in a shown host window and counts each swatch's OnChange
 * calls. OpenFrom clicks a swatch and returns TFormG32ColorPicker::Shared(), the one pop-up that
 * every swatch reuses. Tests check where it opens, that its sliders, number boxes and ring follow
 * the swatch colour, that each user edit raises exactly one change on the swatch that opened it,
 * and that escape, deactivation and the close button hide it without destroying it.
 */
#include "imaging/colour/XGR32_G32ColorPickerForm.h"

#include "common/Grabs.h"
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct TSwatchHost : testing::Test {
    QWidget host;
    // Both swatches are children of host, so host deletes them. They are built before SetUp runs.
    TG32ColorPickerPanelControl* first = new TG32ColorPickerPanelControl(&host);
    TG32ColorPickerPanelControl* second = new TG32ColorPickerPanelControl(&host);
    int firstChanges = 0;
    int secondChanges = 0;
    void SetUp() override
    {
        host.resize(120, 60);
        // A known host position keeps the pop-up's computed place well inside the screen for the
        // tests that expect it to open on the right.
        host.move(40, 40);
        first->move(10, 10);
        second->move(60, 10);
        first->Swatch().OnChange = [this] { ++firstChanges; };
        second->Swatch().OnChange = [this] { ++secondChanges; };
        host.show();
        // An ASSERT in SetUp ends the test before its body if the window never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    void TearDown() override
    {
        // Exists() is checked first, so a test that never opened the pop-up doesn't call Shared()
        // just to hide it. Hiding here means each test starts with the pop-up closed.
        if (TFormG32ColorPicker::Exists())
            TFormG32ColorPicker::Shared().hide();
    }
    TFormG32ColorPicker& OpenFrom(TG32ColorPickerPanelControl& swatch)
    {
        // (5, 5) lies inside the 21 x 21 swatch.
        QTest::mouseClick(&swatch, Qt::LeftButton, {}, QPoint(5, 5));
        return TFormG32ColorPicker::Shared();
    }
};

TEST_F(TSwatchHost, ClickOpensThePopupBesideTheSwatchWithItsColour)
{
    first->Swatch().SetSelectedColor(0x80336699u);
    TFormG32ColorPicker& form = OpenFrom(*first);
    ASSERT_TRUE(form.isVisible());
    // The 214 x 327 pop-up opens at the same top as the swatch, one pixel past its 21-pixel width.
    EXPECT_EQ(form.size(), QSize(214, 327));
    const QPoint p = first->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(form.pos(), QPoint(p.x() + 21 + 1, p.y()));
    EXPECT_EQ(form.SelectedColor(), 0x80336699u);
    // 0x80336699 splits as alpha 0x80, red 0x33, green 0x66, blue 0x99. Index 0 is red, 1 green, 2
    // blue and 3 alpha, for both sliders and boxes.
    EXPECT_EQ(form.NumberBox(0).value(), 0x33);
    EXPECT_EQ(form.Slider(1).value(), 0x66);
    EXPECT_EQ(form.NumberBox(2).value(), 0x99);
    EXPECT_EQ(form.NumberBox(3).value(), 0x80);
    EXPECT_EQ(form.RingPicker().Picker().SelectedColor(), 0x80336699u);
    // Setting the colour in code and opening the pop-up raise no change.
    EXPECT_EQ(firstChanges, 0);
}

TEST_F(TSwatchHost, ThePopupsRingHasTheBandWidthOfItsSize)
{
    TFormG32ColorPicker& form = OpenFrom(*first);
    TnvHSLRingPicker& picker = form.RingPicker().Picker();
    // The band is 30/245 of the picker's shorter side in integer division, so any shorter side
    // from 205 to 212 gives 25.
    EXPECT_EQ(std::min(picker.Width(), picker.Height()) * 30 / 245, 25);
    EXPECT_EQ(picker.RingPicker().Radius(), 25);
}

TEST_F(TSwatchHost, NearTheRightScreenEdgeThePopupOpensToTheLeft)
{
    const QRect screen = host.screen()->geometry();
    // With the host 100 pixels from the right edge, a 214-wide pop-up can't fit on the right. It
    // opens at the swatch's left minus 214 minus 1.
    host.move(screen.right() - 100, 40);
    // Lets the move take effect before mapToGlobal reads the swatch's screen position.
    QApplication::processEvents();
    TFormG32ColorPicker& form = OpenFrom(*first);
    const QPoint p = first->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(form.pos(), QPoint(p.x() - 214 - 1, p.y()));
}

TEST_F(TSwatchHost, EverySliderStepRaisesOneChange)
{
    first->Swatch().SetSelectedColor(0xFF000000u);
    TFormG32ColorPicker& form = OpenFrom(*first);
    // Red slider to 10 turns 0xFF000000 into 0xFF0A0000. A single step then adds 1, giving 0x0B,
    // and raises a second change.
    form.Slider(0).setValue(10);
    EXPECT_EQ(firstChanges, 1);
    EXPECT_EQ(first->Swatch().SelectedColor(), 0xFF0A0000u);
    EXPECT_EQ(form.NumberBox(0).value(), 10);
    form.Slider(0).triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(firstChanges, 2);
    EXPECT_EQ(first->Swatch().SelectedColor(), 0xFF0B0000u);
}

TEST_F(TSwatchHost, TypingIntoTheAlphaBoxMovesItsSlider)
{
    first->Swatch().SetSelectedColor(0xFF204060u);
    TFormG32ColorPicker& form = OpenFrom(*first);
    QSpinBox& alpha = form.NumberBox(3);
    // Selecting the text first makes the typed digits replace the old value instead of being added
    // to it.
    alpha.selectAll();
    QTest::keyClicks(&alpha, QStringLiteral("128"));
    EXPECT_EQ(alpha.value(), 128);
    EXPECT_EQ(form.Slider(3).value(), 128);
    // 128 is 0x80, so only the alpha byte of 0xFF204060 changes.
    EXPECT_EQ(first->Swatch().SelectedColor(), 0x80204060u);
}

TEST_F(TSwatchHost, ARingChangeRaisesTheSwatchChangeOnce)
{
    first->Swatch().SetSelectedColor(0xFFFF0000u);
    TFormG32ColorPicker& form = OpenFrom(*first);
    TnvHRingPicker& ring = form.RingPicker().Picker().RingPicker();
    // Ctrl+Left moves the hue. The new colour flows to the swatch once and to the red number box.
    ring.KeyDown(Qt::Key_Left, ssCtrl);
    EXPECT_EQ(firstChanges, 1);
    EXPECT_EQ(form.NumberBox(0).value(), int(RedComponent(first->Swatch().SelectedColor())));
    EXPECT_NE(first->Swatch().SelectedColor(), 0xFFFF0000u);
}

TEST_F(TSwatchHost, EscapeFocusLossAndTheCloseButtonHideIt)
{
    TFormG32ColorPicker& form = OpenFrom(*first);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());

    OpenFrom(*first);
    ASSERT_TRUE(form.isVisible());
    // Sending WindowDeactivate directly stands for focus loss without needing a second window.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&form, &deactivate);
    EXPECT_FALSE(form.isVisible());

    OpenFrom(*first);
    ASSERT_TRUE(form.isVisible());
    QTest::mouseClick(&form.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // Closing only hides the pop-up: Shared() still returns the same object.
    EXPECT_EQ(&TFormG32ColorPicker::Shared(), &form); // hidden, kept
}

TEST_F(TSwatchHost, TheSecondSwatchTakesThePopupOver)
{
    OpenFrom(*first);
    TFormG32ColorPicker& form = TFormG32ColorPicker::Shared();
    // After hiding, the pop-up binds to whichever swatch opens it next. Edits then reach only that
    // swatch, so 0xFF00FF00 with blue 0x40 becomes 0xFF00FF40 and the first counter stays 0.
    form.hide();
    second->Swatch().SetSelectedColor(0xFF00FF00u);
    OpenFrom(*second);
    EXPECT_EQ(form.Swatch(), second);
    form.Slider(2).setValue(0x40);
    EXPECT_EQ(firstChanges, 0);
    EXPECT_EQ(secondChanges, 1);
    EXPECT_EQ(second->Swatch().SelectedColor(), 0xFF00FF40u);
}

TEST_F(TSwatchHost, ADisabledSwatchIgnoresClicks)
{
    // Hiding first makes the check below depend only on the click on the disabled swatch.
    if (TFormG32ColorPicker::Exists())
        TFormG32ColorPicker::Shared().hide();
    first->setEnabled(false);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 5));
    // Passes whether the pop-up was never created or exists but stays hidden.
    EXPECT_FALSE(TFormG32ColorPicker::Exists() && TFormG32ColorPicker::Shared().isVisible());
    EXPECT_FALSE(first->Swatch().Enabled());
}

TEST_F(TSwatchHost, GrabOfTheOpenPopupBesideItsSwatch)
{
    first->Swatch().SetSelectedColor(0x80FF8000u);
    TFormG32ColorPicker& form = OpenFrom(*first);
    // One picture of both windows as they lie on the screen.
    const QPoint origin = host.pos();
    // The picture spans from the host's left to 10 pixels past the pop-up's right. Both grabs are
    // drawn at offsets from the host's origin.
    QImage shot(form.geometry().right() - origin.x() + 10, form.height() + 20, QImage::Format_RGB32);
    shot.fill(QColor(0x50, 0x60, 0x70));
    QPainter painter(&shot);
    painter.drawPixmap(host.geometry().topLeft() - origin, host.grab());
    painter.drawPixmap(form.pos() - origin, form.grab());
    painter.end();
    SaveGrab(shot, QStringLiteral("colour-popup.png"));
    // The pop-up's black frame runs round its edge.
    const QImage formImage = form.grab().toImage();
    // Edge pixels of the 214 x 327 pop-up: columns 0 and 213, rows 0 and 326.
    for (QPoint p : {QPoint(0, 100), QPoint(213, 100), QPoint(100, 0), QPoint(100, 326)})
        EXPECT_EQ(formImage.pixelColor(p), QColor(Qt::black)) << p.x() << ", " << p.y();
    const QImage swatch = first->grab().toImage();
    // Scaled eightfold so single pixels can be seen in the saved picture.
    SaveGrab(swatch.scaled(swatch.size() * 8), QStringLiteral("colour-swatch.png"));
    // The default outline is black and differs from 0x80FF8000, so the frame is drawn in black.
    EXPECT_EQ(swatch.pixelColor(0, 0), QColor(0, 0, 0));
}

} // namespace

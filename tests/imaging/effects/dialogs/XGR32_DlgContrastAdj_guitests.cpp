/*
 * Tests the contrast, brightness and gamma dialog. At 0, 0 and gamma 1 it changes no pixel but
 * switches the draw mode to blend. The gamma slider and the gamma edit are tied by a factor of
 * 1000. The preview equals ApplyContrast, ApplyBrightness and ApplyGammaCurve run in that order. A
 * grab at extreme values shows every row's controls whole inside the window.
 */
#include "imaging/effects/dialogs/XGR32_DlgContrastAdj.h"

#include "imaging/effects/XGR32_Basic.h"
#include "imaging/support/AdjustmentDialogs.h"

#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

TEST(ContrastDialog, NoughtNoughtAndOneChangeNoPixelButTheDrawModeBecomesBlend)
{
    const TDialogPositionScope position;
    TContrastCTRLForm form;
    TBitmap32 picture, original;
    FillTestPicture(picture, 14, 6, 1);
    // A new bitmap starts opaque, so a later dmBlend can only come from the dialog.
    ASSERT_EQ(picture.DrawMode(), TDrawMode::dmOpaque);
    original.Assign(picture);
    OnModal<TContrastCTRLForm>([&](TContrastCTRLForm& f) {
        EXPECT_TRUE(SamePixels(picture, original));
        // The draw mode is already blend at opening, before OK.
        EXPECT_EQ(picture.DrawMode(), TDrawMode::dmBlend);
        f.OKButton->click();
    });
    EXPECT_TRUE(form.Execute(&picture));
    EXPECT_TRUE(SamePixels(picture, original));
    EXPECT_EQ(picture.DrawMode(), TDrawMode::dmBlend);
    EXPECT_EQ(picture.MasterAlpha(), 255) << "the other drawing properties of a new bitmap";
}

TEST(ContrastDialog, GammaSliderAndEditAreRelatedByAThousand)
{
    TContrastCTRLForm form;
    form.show();
    TAdjustmentRow& gamma = form.Row(3);
    // A slider value of 2500 is expected to show as 2.5 in the float edit, with three decimals in
    // the current locale.
    gamma.Slider->setValue(2500);
    EXPECT_DOUBLE_EQ(gamma.FloatEdit->value(), 2.5);
    EXPECT_EQ(gamma.FloatEdit->text(), QLocale().toString(2.5, 'f', 3));
    gamma.FloatEdit->setFocus();
    gamma.FloatEdit->selectAll();
    // Typing 0.123 is expected to move the slider to 123.
    QTest::keyClicks(gamma.FloatEdit, QLocale().toString(0.123, 'f', 3));
    EXPECT_EQ(gamma.Slider->value(), 123);
    EXPECT_DOUBLE_EQ(gamma.Value(), 0.123);
}

TEST(ContrastDialog, PreviewIsContrastThenBrightnessThenGamma)
{
    const TDialogPositionScope position;
    TContrastCTRLForm form;
    TBitmap32 picture, expected;
    FillTestPicture(picture, 23, 19, 7);
    expected.Assign(picture);
    // Rows 1 and 2 count in thousandths: 300 typed gives contrast 0.3, slider -200 gives
    // brightness -0.2, and slider 2200 on the gamma row gives 2.2.
    ApplyContrast(expected, 0.3);
    ApplyBrightness(expected, -0.2);
    ApplyGammaCurve(expected, 2.2);
    OnModal<TContrastCTRLForm>([&](TContrastCTRLForm& f) {
        f.Row(1).IntEdit->setFocus();
        f.Row(1).IntEdit->selectAll();
        QTest::keyClicks(f.Row(1).IntEdit, u"300"_s);
        f.Row(2).Slider->setValue(-200);
        f.Row(3).Slider->setValue(2200);
        QApplication::processEvents();
        EXPECT_TRUE(SameBitmap(picture, expected));
        f.OKButton->click();
    });
    EXPECT_TRUE(form.Execute(&picture));
    EXPECT_TRUE(SameBitmap(picture, expected));
}

TEST(ContrastDialog, Grab)
{
    TContrastCTRLForm form;
    form.Row(1).SetValue(-1000);
    form.Row(2).SetValue(-1000);
    // -1000 on the first two rows and 4.875 for gamma widen the edits before the grab.
    form.Row(3).SetValue(4.875);
    form.show();
    QApplication::processEvents();
    SaveGrab(form.grab().toImage(), "dialog-contrast.png");
    for (const TAdjustmentRow& row : form.Rows()) {
        // The first two rows have an integer edit and gamma has a float one, so whichever is
        // present is checked.
        QWidget* edit = row.IntEdit ? static_cast<QWidget*>(row.IntEdit) : static_cast<QWidget*>(row.FloatEdit);
        EXPECT_TRUE(form.rect().contains(edit->geometry()));
        EXPECT_GE(edit->width(), edit->sizeHint().width());
        EXPECT_GE(row.Caption->width(), row.Caption->sizeHint().width());
    }
}

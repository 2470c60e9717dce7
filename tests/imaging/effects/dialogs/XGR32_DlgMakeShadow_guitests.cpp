/*
 * Tests the shadow dialog: its angle knob and swatch, and the pictures it previews and keeps. The
 * tests that execute build the expected picture by calling MakeShadow on a copy with the
 * parameters the dialog should use, and compare it with SameBitmap. The steps given to OnModal run
 * while Execute shows the dialog, and they close it with OK or Cancel. Row 1 is the knob
 * csEditInt1, which holds hundredths of a degree.
 */
#include "imaging/effects/dialogs/XGR32_DlgMakeShadow.h"

#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/effects/dialogs/XGR32_RotaryKnob.h"
#include "imaging/files/XGR32_Procedures.h"
#include "imaging/support/AdjustmentDialogs.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QSpinBox>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Transparent white with one opaque pixel and one of alpha 254 beside it.
void TwoPixelPicture(TBitmap32& b)
{
    // The two pixels differ only in alpha, 255 against 254, which tests the threshold of 255.
    b.SetSize(12, 12, 0x00FFFFFFu);
    b.SetPixel(2, 2, 0xFF102030u);
    b.SetPixel(6, 2, 0xFE102030u);
}

} // namespace

TEST(ShadowDialog, TheSwatchStartsBlackInPanel1AndTheKnobFollowsTheEdit)
{
    TMakeShadowCtrlForm form;
    EXPECT_EQ(form.ShadowColor(), 0xFF000000u);
    EXPECT_EQ(form.ShadowColorPanel->parentWidget(), form.Panel1);
    EXPECT_EQ(form.Panel1->objectName(), u"Panel1"_s);
    EXPECT_EQ(form.csEditInt1->objectName(), u"csEditInt1"_s);
    EXPECT_EQ(form.Row(1).Slider, form.csEditInt1);
    // The knob opens at 13500, which is 135.0 degrees by the factor of 100 shown next: 4550 reads
    // as 45.5.
    EXPECT_EQ(form.csEditInt1->value(), 13500);
    form.csEditInt1->setValue(4550);
    EXPECT_DOUBLE_EQ(form.Row(1).Value(), 45.5);
    // The link works in both directions: an edit value of 200.3 sets the knob to 20030.
    form.Row(1).FloatEdit->setValue(200.3);
    EXPECT_EQ(form.csEditInt1->value(), 20030);
}

TEST(ShadowDialog, ThresholdAt255CastsAShadowOnlyUnderFullyOpaquePixels)
{
    const TDialogPositionScope position;
    TMakeShadowCtrlForm form;
    TBitmap32 picture, expected;
    TwoPixelPicture(picture);
    OnModal<TMakeShadowCtrlForm>([&](TMakeShadowCtrlForm& f) {
        // Rows 2 and 3 set the offsets 3 and 4, and row 4 is set to 0, as the comment on the loop
        // below reads it. The opaque pixel at (2, 2) therefore casts onto (5, 6).
        f.Row(2).IntEdit->setValue(3);
        f.Row(3).IntEdit->setValue(4);
        f.Row(4).IntEdit->setValue(0);
        f.FlushPreview();
        f.OKButton->click();
    });
    EXPECT_TRUE(form.Execute(&picture));
    // One step of weight 0: the opaque pixel's shadow 3 right and 4 down, black over white.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const TColor32 c = picture.Pixel(x, y);
            if (x == 2 && y == 2)
                EXPECT_EQ(c, 0xFF102030u);
            else if (x == 6 && y == 2)
                EXPECT_EQ(c, 0xFE102030u) << "alpha 254 is kept and casts nothing";
            else if (x == 5 && y == 6)
                EXPECT_EQ(c, 0xFF000000u);
            else
                EXPECT_EQ(c, 0x00FFFFFFu) << x << "," << y;
        }
}

TEST(ShadowDialog, ResetPreviewsOffsetOneOneWeightTwoBlackAt135Degrees)
{
    const TDialogPositionScope position;
    TMakeShadowCtrlForm form;
    TBitmap32 picture, original, expected;
    FillTestPicture(picture, 30, 20, 2);
    original.Assign(picture);
    expected.Assign(original);
    // The expected picture uses offset 1, 1, weight 2, black, 135 degrees and threshold 255. Reset
    // must produce exactly this picture.
    MakeShadow(&expected, 1, 1, 2, 135.0f, 0xFF000000u, 255);
    OnModal<TMakeShadowCtrlForm>([&](TMakeShadowCtrlForm& f) {
        // 30000 is 300.0 degrees. The angle, the offset, row 5 and the colour are all moved away
        // before Reset.
        f.csEditInt1->setValue(30000);
        f.Row(2).IntEdit->setValue(-7);
        f.Row(5).IntEdit->setValue(3);
        // This calls the swatch as the picker would report a pick, without opening the pop-up.
        f.ShadowColorPanel->Swatch().ColorChangedInPicker(0x80FF0000u);
        f.FlushPreview();
        // SameBitmap is checked right after the click with no flush, so Reset repaints at once.
        QTest::mouseClick(f.cResetButton, Qt::LeftButton);
        EXPECT_EQ(f.csEditInt1->value(), 13500);
        EXPECT_EQ(f.ShadowColor(), 0xFF000000u);
        EXPECT_TRUE(SameBitmap(picture, expected));
        f.OKButton->click();
    });
    EXPECT_TRUE(form.Execute(&picture));
    EXPECT_TRUE(SameBitmap(picture, expected));
}

TEST(ShadowDialog, APickInTheSwatchAndATurnOfTheKnobPreview)
{
    const TDialogPositionScope position;
    TMakeShadowCtrlForm form;
    TBitmap32 picture, original, expected;
    FillTestPicture(picture, 40, 40, 5);
    original.Assign(picture);
    OnModal<TMakeShadowCtrlForm>([&](TMakeShadowCtrlForm& f) {
        f.ShadowColorPanel->Swatch().ColorChangedInPicker(0xC0FF0000u);
        // Events are processed instead of FlushPreview, which shows that a pick previews through
        // the event loop.
        QApplication::processEvents();
        expected.Assign(original);
        // The dialog's opening values here are offset 0, 0, weight 10 and 135 degrees, with the
        // picked colour.
        MakeShadow(&expected, 0, 0, 10, 135.0f, 0xC0FF0000u, 255);
        EXPECT_TRUE(SameBitmap(picture, expected)) << "the swatch's pick";
        // A click straight right of the knob's centre: 90 degrees.
        const QPoint right(f.csEditInt1->width() - 4, f.csEditInt1->height() / 2);
        QTest::mouseClick(f.csEditInt1, Qt::LeftButton, {}, right);
        EXPECT_EQ(f.csEditInt1->value(), 9000);
        EXPECT_DOUBLE_EQ(f.Row(1).Value(), 90.0);
        QApplication::processEvents();
        expected.Assign(original);
        MakeShadow(&expected, 0, 0, 10, 90.0f, 0xC0FF0000u, 255);
        EXPECT_TRUE(SameBitmap(picture, expected)) << "the knob's turn";
        f.CancelButton->click();
    });
    EXPECT_FALSE(form.Execute(&picture));
    EXPECT_TRUE(SameBitmap(picture, original));
}

TEST(ShadowDialog, Grab)
{
    TMakeShadowCtrlForm form;
    // Extreme values widen the texts in the edits, so the layout check below sees their largest
    // size hints.
    form.Row(1).SetValue(247.5);
    form.Row(2).SetValue(-100);
    form.Row(3).SetValue(-100);
    form.ShadowColorPanel->Swatch().SetSelectedColor(0x80C02020u);
    form.show();
    QApplication::processEvents();
    SaveGrab(form.grab().toImage(), "dialog-shadow.png");
    EXPECT_TRUE(form.rect().contains(form.Panel1->geometry()));
    EXPECT_GE(form.csEditInt1->width(), form.csEditInt1->minimumSizeHint().width());
    for (const TAdjustmentRow& row : form.Rows()) {
        // A row has either an integer or a floating edit, and the check uses whichever is set.
        QWidget* edit = row.IntEdit ? static_cast<QWidget*>(row.IntEdit) : static_cast<QWidget*>(row.FloatEdit);
        EXPECT_TRUE(form.rect().contains(edit->geometry()));
        EXPECT_GE(edit->width(), edit->sizeHint().width());
    }
}

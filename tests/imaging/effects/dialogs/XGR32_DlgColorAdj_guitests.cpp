/*
 * Drives the RGB, HSL and CMYK colour adjustment dialogs while each one is modal. Each test queues
 * its steps with OnModal, then calls Execute, and the steps run inside that call. The steps type
 * into the spin boxes or move the sliders, check the preview painted into the picture, and press
 * OK. The expected pixels come either from bit masks on the original or from the library's own
 * routine. The last test shows each form at its widest values, saves a grab and checks the layout
 * of every row.
 */
#include "imaging/effects/dialogs/XGR32_DlgColorAdj.h"

#include "imaging/effects/XGR32_ColorShifts.h"
#include "imaging/support/AdjustmentDialogs.h"

#include <QSlider>
#include <QSpinBox>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Focusing and selecting all first makes the typed text replace the current value rather than be
// inserted into it.
void TypeInto(QSpinBox* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    // keyClicks sends one character at a time, so for "255" the spin box passes through 2 and 25
    // on its way.
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(ColorDialogs, RGBRedAt255TurnsEveryRedChannelTo255)
{
    const TDialogPositionScope position;
    TColorCtrlFormRGB form;
    TBitmap32 picture, original;
    FillTestPicture(picture, 31, 17, 8);
    original.Assign(picture);
    OnModal<TColorCtrlFormRGB>([&](TColorCtrlFormRGB& f) {
        // Typing into the edit must carry the slider along; the next line checks that.
        TypeInto(f.Row(1).IntEdit, u"255"_s);
        EXPECT_EQ(f.Row(1).Slider->value(), 255);
        // Pending events are processed so the preview for the typed value has reached the picture
        // before it is read.
        QApplication::processEvents();
        // Red at +255 saturates only the red byte, and OR with 0x00FF0000 keeps alpha, green and
        // blue; for example 0x80123456 is expected to become 0x80FF3456.
        for (int i = 0; i < 31 * 17; ++i)
            ASSERT_EQ(picture.Bits()[i], original.Bits()[i] | 0x00FF0000u) << i;
        f.OKButton->click();
    });
    // Execute answers true for OK, and the last preview stays in the picture.
    EXPECT_TRUE(form.Execute(&picture));
    EXPECT_EQ(picture.Pixel(3, 3), original.Pixel(3, 3) | 0x00FF0000u);
}

TEST(ColorDialogs, RGBAllAtMinus255GivesBlackWithTheAlphaKept)
{
    const TDialogPositionScope position;
    TColorCtrlFormRGB form;
    TBitmap32 picture, original;
    FillTestPicture(picture, 13, 11, 2);
    original.Assign(picture);
    OnModal<TColorCtrlFormRGB>([&](TColorCtrlFormRGB& f) {
        // The slider dragged to its left end with the keyboard, the edits typed into.
        f.Row(1).Slider->setFocus();
        // Home moves a QSlider to its minimum, here -255, and the edit is expected to follow.
        QTest::keyClick(f.Row(1).Slider, Qt::Key_Home);
        EXPECT_EQ(f.Row(1).IntEdit->value(), -255);
        TypeInto(f.Row(2).IntEdit, u"-255"_s);
        TypeInto(f.Row(3).IntEdit, u"-255"_s);
        f.OKButton->click();
    });
    // With all three channels at -255 every colour byte clamps to 0, so AND with 0xFF000000 leaves
    // only the original alpha.
    EXPECT_TRUE(form.Execute(&picture));
    for (int i = 0; i < 13 * 11; ++i)
        ASSERT_EQ(picture.Bits()[i], original.Bits()[i] & 0xFF000000u) << i;
}

TEST(ColorDialogs, RGBOpenedAgainPreviewsTheLastOffsetsAtOnce)
{
    const TDialogPositionScope position;
    TColorCtrlFormRGB form;
    TBitmap32 first, second, expected;
    FillTestPicture(first, 8, 8, 1);
    FillTestPicture(second, 12, 5, 2);
    expected.Assign(second);
    // The expected result comes from the channel routine itself, with the offsets typed below.
    AdjustRGBChannels(expected, 40, -30, 7);
    OnModal<TColorCtrlFormRGB>([&](TColorCtrlFormRGB& f) {
        TypeInto(f.Row(1).IntEdit, u"40"_s);
        TypeInto(f.Row(2).IntEdit, u"-30"_s);
        TypeInto(f.Row(3).IntEdit, u"7"_s);
        f.OKButton->click();
    });
    EXPECT_TRUE(form.Execute(&first));
    OnModal<TColorCtrlFormRGB>([&](TColorCtrlFormRGB& f) {
        EXPECT_EQ(f.Row(1).IntEdit->value(), 40);
        // The second showing keeps 40, -30 and 7 from the first, and the new picture already
        // matches before any control is touched.
        EXPECT_TRUE(SamePixels(second, expected));
        f.OKButton->click();
    });
    EXPECT_TRUE(form.Execute(&second));
    EXPECT_TRUE(SamePixels(second, expected));
}

TEST(ColorDialogs, HSLAtNoughtTruncatesAndHue128IsHueMinus128)
{
    const TDialogPositionScope position;
    TColorCtrlFormHSL form;
    TBitmap32 picture(2, 1);
    // The two pixels carry different alphas (0xFF and 0x80), so the checks also show that alpha
    // survives the round trip.
    picture.SetPixel(0, 0, 0xFFFF0000u);
    picture.SetPixel(1, 0, 0x80C86432u);
    OnModal<TColorCtrlFormHSL>([&](TColorCtrlFormHSL& f) {
        // Even with every row at 0 the HSL round trip moves values by a step or two, so the
        // expectations are exact bytes.
        EXPECT_EQ(picture.Pixel(0, 0), 0xFFFD0101u) << "(255, 0, 0) becomes (253, 1, 1)";
        EXPECT_EQ(picture.Pixel(1, 0), 0x80C76333u) << "(200, 100, 50) becomes (199, 99, 51)";
        f.OKButton->click();
    });
    EXPECT_TRUE(form.Execute(&picture));

    TBitmap32 plus, minus;
    FillTestPicture(plus, 19, 7, 6);
    minus.Assign(plus);
    OnModal<TColorCtrlFormHSL>([&](TColorCtrlFormHSL& f) {
        // Hue +128 on one copy and -128 on the other are expected to give identical pixels.
        TypeInto(f.Row(1).IntEdit, u"128"_s);
        f.OKButton->click();
    });
    form.Execute(&plus);
    OnModal<TColorCtrlFormHSL>([&](TColorCtrlFormHSL& f) {
        TypeInto(f.Row(1).IntEdit, u"-128"_s);
        f.OKButton->click();
    });
    form.Execute(&minus);
    EXPECT_TRUE(SamePixels(plus, minus));
}

TEST(ColorDialogs, HSLLightnessMinus255GivesBlack)
{
    const TDialogPositionScope position;
    TColorCtrlFormHSL form;
    TBitmap32 picture, original;
    FillTestPicture(picture, 10, 10, 3);
    original.Assign(picture);
    OnModal<TColorCtrlFormHSL>([&](TColorCtrlFormHSL& f) {
        // setValue moves the slider in code, without focus or keys, and is still expected to reach
        // the preview.
        f.Row(3).Slider->setValue(-255);
        f.OKButton->click();
    });
    EXPECT_TRUE(form.Execute(&picture));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(picture.Bits()[i], original.Bits()[i] & 0xFF000000u) << i;
}

TEST(ColorDialogs, CMYKBlackAt255GivesBlackAndNoughtChangesNothing)
{
    const TDialogPositionScope position;
    TColorCtrlFormCMYK form;
    TBitmap32 picture, original;
    FillTestPicture(picture, 16, 9, 4);
    original.Assign(picture);
    OnModal<TColorCtrlFormCMYK>([&](TColorCtrlFormCMYK& f) {
        // The preview at opening, with all four rows at 0, must leave every pixel unchanged.
        EXPECT_TRUE(SamePixels(picture, original)) << "all four at 0";
        TypeInto(f.Row(4).IntEdit, u"255"_s);
        // The preview for the typed black value is flushed so the pixels can be checked straight
        // away.
        f.FlushPreview();
        for (int i = 0; i < 16 * 9; ++i)
            EXPECT_EQ(picture.Bits()[i], original.Bits()[i] & 0xFF000000u) << i;
        f.OKButton->click();
    });
    EXPECT_TRUE(form.Execute(&picture));
}

TEST(ColorDialogs, GrabsOfTheThreeDialogs)
{
    TColorCtrlFormRGB rgb;
    TColorCtrlFormHSL hsl;
    TColorCtrlFormCMYK cmyk;
    for (auto [form, name] : {std::pair<TParameterRowsForm*, const char*>{&rgb, "dialog-rgb.png"},
                              {&hsl, "dialog-hsl.png"}, {&cmyk, "dialog-cmyk.png"}}) {
        // The widest values the edits show.
        for (int n = 1; n <= int(form->Rows().size()); ++n)
            form->Row(n).SetValue(-255);
        form->show();
        QApplication::processEvents();
        const QImage shot = form->grab().toImage();
        SaveGrab(shot, name);
        // Every row's controls lie inside the window, side by side.
        for (const TAdjustmentRow& row : form->Rows()) {
            EXPECT_TRUE(form->rect().contains(row.IntEdit->geometry())) << name;
            // The caption, the slider and the edit follow left to right, each ending before the
            // next begins.
            EXPECT_LT(row.Caption->geometry().right(), row.Slider->geometry().left()) << name;
            EXPECT_LT(row.Slider->geometry().right(), row.IntEdit->geometry().left()) << name;
            // The edit is at least as wide as its size hint, so -255 shows whole.
            EXPECT_GE(row.IntEdit->width(), row.IntEdit->sizeHint().width()) << name;
        }
        form->hide();
    }
}

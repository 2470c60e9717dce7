/*
 * Tests the gradient dialog by running it modally on a picture and checking the pixels it
 * previews. Run installs the test's steps with OnModal and then calls Execute, so the steps run
 * while the dialog is shown and must end it with OK or Cancel. The static helpers change controls
 * the way a user would, by mouse clicks, keys and the shared colour pop-up. Each helper then calls
 * FlushPreview, so the pixel checks that follow see the repainted picture. TearDown clears the
 * modal hook, the shared pop-up and the stored form position, because every test uses them.
 */
#include "imaging/effects/dialogs/XGR32_DlgGradient.h"

#include "common/PixelSets.h"
#include "imaging/colour/XGR32_G32ColorPickerForm.h"
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Color32.h"
#include "platform/widgets/ModalRunner.h"
#include "imaging/support/AdjustmentDialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A picture the gradient must replace whole: translucent, with drawing properties of its own.
struct TPicture : TBitmap32 {
    // Each pixel gets a different colour from its x and y, with an alpha of 40 + x. The uint8_t
    // casts wrap values above 255, so on a 256-wide picture the alpha at x = 220 is 4.
    TPicture(int w = 100, int h = 80) : TBitmap32(w, h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 90, uint8_t(40 + x)));
        // Blend mode, master alpha 200 and an outer colour let a test see whether the dialog
        // overwrites these properties. The first-opening test expects opaque mode, and the
        // comparison with SameBitmap after Cancel expects all of them back.
        SetDrawMode(TDrawMode::dmBlend);
        SetMasterAlpha(200);
        SetOuterColor(0x11223344u);
    }
};

// Returns a copy of a with b's entries inserted, so one expected set can hold two separate blocks.
TPixels Union(TPixels a, const TPixels& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

struct TGradientDialog : testing::Test {
    TGradientCtrlForm form;
    TPicture picture;

    void TearDown() override
    {
        // Removes the hook that OnModal installed, so a later Execute outside Run is not driven by
        // stale steps.
        SetModalHook({});
        // The pop-up is one shared instance. Exists() is checked so that hiding it never creates
        // one, and hiding it stops a visible pop-up from carrying into the next test.
        if (TFormG32ColorPicker::Exists())
            TFormG32ColorPicker::Shared().hide();
        // The tests compare these with the form's position after closing, so each test starts from
        // zero.
        LastFormsPosX = LastFormsPosY = 0;
    }
    // Executes on the picture; steps run while the dialog is shown and must close it.
    bool Run(const std::function<void(TGradientCtrlForm&)>& steps, TBitmap32* bitmap = nullptr)
    {
        // The hook must be in place before Execute, because Execute blocks in the modal loop until
        // the steps close the dialog.
        OnModal<TGradientCtrlForm>(steps);
        // A null bitmap falls back to the fixture's picture. The no-bitmap test calls
        // Execute(nullptr) directly to get around this fallback.
        return form.Execute(bitmap ? bitmap : &picture);
    }
    // The user's ways of changing the controls, each followed by its preview.
    static void ClickStyle(TGradientCtrlForm& f, const QString& name)
    {
        // Exactly one exact match is required, so a missing or duplicated style name fails here
        // rather than clicking the wrong row.
        const QList<QListWidgetItem*> items = f.CxStyle->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // Scrolling first keeps the item's visual rectangle inside the viewport, so the click
        // lands on it.
        f.CxStyle->scrollToItem(items.first());
        // The click is sent to the viewport at the item's centre, so the selection comes from the
        // mouse path, as a user's would.
        QTest::mouseClick(f.CxStyle->viewport(), Qt::LeftButton, {}, f.CxStyle->visualItemRect(items.first()).center());
        f.FlushPreview();
    }
    static void Tick(TGradientCtrlForm& f, QCheckBox* box)
    {
        // The click lands 8 pixels in from the left at half height, which is inside the box. The
        // toggle therefore goes through the mouse path.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        f.FlushPreview();
    }
    static void Type(TGradientCtrlForm& f, QSpinBox* edit, const QString& text)
    {
        // Focusing and selecting all makes the typed text replace the old value. The Tab moves
        // focus away so the spin box takes the text.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        f.FlushPreview();
    }
    // A colour chosen in the shared pop-up of a swatch: its red, green and blue rows.
    static void PickColour(TGradientCtrlForm& f, TG32ColorPickerPanelControl* swatch, int r, int g, int b)
    {
        // A click inside the swatch opens the shared pop-up. Sliders 0, 1 and 2 are then set, and
        // the pop-up is hidden again before the preview is flushed.
        QTest::mouseClick(swatch, Qt::LeftButton, {}, QPoint(5, 5));
        TFormG32ColorPicker& popup = TFormG32ColorPicker::Shared();
        EXPECT_TRUE(popup.isVisible());
        popup.Slider(0).setValue(r);
        popup.Slider(1).setValue(g);
        popup.Slider(2).setValue(b);
        popup.hide();
        f.FlushPreview();
    }
};

// Checks the dialog's fixed look before any Execute: its title, tool-window flag, size, the 23
// style names, the value ranges, the default colours, the captions, and no style selected.
TEST_F(TGradientDialog, FormIsLaidOutAsTheGradientToolWindow)
{
    EXPECT_EQ(form.windowTitle(), u"Gradient"_s);
    EXPECT_EQ(form.objectName(), u"GradientCtrlForm"_s);
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    EXPECT_EQ(form.size(), QSize(419, 358));
    ASSERT_EQ(form.CxStyle->count(), 23);
    EXPECT_EQ(form.CxStyle->item(0)->text(), u"gsRadialC"_s);
    EXPECT_EQ(form.CxStyle->item(22)->text(), u"gsButterfly"_s);
    EXPECT_TRUE(form.CxStyle->selectedItems().isEmpty());
    EXPECT_EQ(form.cxReverse->text(), u"Reverse Colors"_s);
    EXPECT_EQ(form.cxUseSysColors->text(), u"Use System Colors"_s);
    EXPECT_EQ(form.cxBorderWidth->minimum(), 0);
    EXPECT_EQ(form.cxBorderWidth->maximum(), 1000);
    // Both adjustment rows share the range -100 to 100, on the slider and the edit alike.
    for (const int row : {1, 2}) {
        EXPECT_EQ(form.Row(row).Slider->minimum(), -100);
        EXPECT_EQ(form.Row(row).IntEdit->maximum(), 100);
    }
    EXPECT_EQ(form.Row(1).Caption->text(), u"Rotation"_s);
    EXPECT_EQ(form.Row(2).Caption->text(), u"Shift"_s);
    EXPECT_EQ(form.findChild<QSlider*>(u"cSEditInt1"_s), form.Row(1).Slider);
    EXPECT_EQ(form.StartColor32(), 0xFF000000u);
    EXPECT_EQ(form.EndColor32(), 0xFFFFFFFFu);
    EXPECT_EQ(form.BorderColor32(), 0xFF000000u);
    EXPECT_EQ(form.ResetButton->text(), u"Reset"_s);
    EXPECT_EQ(form.OKButton->text(), u"OK"_s);
    EXPECT_EQ(form.CancelButton->text(), u"Cancel"_s);
    QStringList captions;
    // The labels are collected into one list, so the caption checks below do not depend on child
    // order.
    for (const QLabel* label : form.findChildren<QLabel*>())
        captions << label->text();
    for (const char* text : {"Gradient Style", "Start Color", "End Color", "Border Color", "Border Width"})
        EXPECT_TRUE(captions.contains(QLatin1String(text))) << text;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Checked again after showing, because laying out the shown window must not resize it.
    EXPECT_EQ(form.size(), QSize(419, 358));
    EXPECT_EQ(form.StartSwatch->parentWidget(), form.Panel1);
    EXPECT_EQ(form.StartSwatch->size(), form.Panel1->size()) << "each swatch fills its panel";
    // Showing and focusing must not pick a style on their own.
    EXPECT_TRUE(form.CxStyle->selectedItems().isEmpty()) << "focus selects no style";
    form.hide();
    // The painter object exists only during an Execute.
    EXPECT_EQ(form.Gradient(), nullptr);
}

TEST_F(TGradientDialog, FirstOpeningShowsTheFourQuadrantPatternAndCancelRestoresExactly)
{
    // The baseline is a second picture built by the same constructor, so it equals the untouched
    // fixture picture.
    TPicture before;
    const bool ok = Run([&](TGradientCtrlForm& f) {
        ASSERT_NE(f.Gradient(), nullptr);
        EXPECT_EQ(f.Gradient()->Target(), &picture);
        EXPECT_EQ(f.Gradient()->Style(), TGradient32Style::gsCustom);
        // Black at the top left and bottom right, white in the other two quadrants.
        EXPECT_EQ(PixelsUnlike(picture, clBlack32), Union(Block(50, 0, 99, 39), Block(0, 40, 49, 79)));
        EXPECT_EQ(PixelsUnlike(picture, clWhite32), Union(Block(0, 0, 49, 39), Block(50, 40, 99, 79)));
        // Previewing switches the picture to opaque drawing. Cancel must bring back blend mode
        // with the rest.
        EXPECT_EQ(picture.DrawMode(), TDrawMode::dmOpaque);
        // Several previews, then Cancel.
        ClickStyle(f, u"gsDiamond"_s);
        Type(f, f.cxBorderWidth, u"7"_s);
        f.Row(1).Slider->setValue(30);
        f.FlushPreview();
        // The dialog is moved before closing, so the stored position is checked against a place
        // other than the default.
        f.move(150, 110);
        f.CancelButton->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(SameBitmap(picture, before));
    EXPECT_EQ(form.Gradient(), nullptr) << "the painter lives for one execute";
    EXPECT_EQ(LastFormsPosX, form.x());
    EXPECT_EQ(LastFormsPosY, form.y());
}

TEST_F(TGradientDialog, StyleListReverseAndOkDriveThePicture)
{
    // 256 wide: the ramp's end entries reach the edge pixels.
    TPicture wide(256, 80);
    const bool ok = Run([&](TGradientCtrlForm& f) {
        ClickStyle(f, u"gsLinearH"_s);
        EXPECT_EQ(f.Gradient()->Style(), TGradient32Style::gsLinearH);
        // gsLinearH runs from the start colour at the left edge to the end colour at the right
        // edge.
        EXPECT_EQ(wide.Pixel(0, 40), clBlack32);
        EXPECT_EQ(wide.Pixel(255, 40), clWhite32);
        Tick(f, f.cxReverse);
        EXPECT_TRUE(f.cxReverse->isChecked());
        EXPECT_EQ(wide.Pixel(0, 40), clWhite32) << "the end colour at the left edge";
        EXPECT_EQ(wide.Pixel(255, 40), clBlack32);
        f.OKButton->click();
    }, &wide);
    EXPECT_TRUE(ok);
    // After OK the reversed gradient stays in the picture. Every pixel becomes opaque, although
    // TPicture started translucent.
    EXPECT_EQ(wide.Pixel(0, 0), clWhite32);
    for (int y = 0; y < wide.Height(); ++y)
        for (int x = 0; x < wide.Width(); ++x)
            ASSERT_EQ(AlphaComponent(wide.Pixel(x, y)), 0xFF) << x << "," << y;
    EXPECT_EQ(form.Gradient(), nullptr);

    // The controls keep their values: the next execute previews them at once.
    TPicture next(256, 4);
    // The same form keeps its style and Reverse tick, so the new picture is previewed reversed on
    // opening. Reversed, pixel x shows entry 255 - x, so x = 128 shows Gray32(127).
    Run([&](TGradientCtrlForm& f) {
        EXPECT_EQ(next.Pixel(0, 0), clWhite32);
        EXPECT_EQ(next.Pixel(255, 0), clBlack32);
        EXPECT_EQ(next.Pixel(128, 0), Gray32(127));
        f.CancelButton->click();
    }, &next);
}

TEST_F(TGradientDialog, BorderWidthTenLeavesAnEightyPixelGradient)
{
    // With a border of 10 on 100 x 100, 100 - 2 * 10 leaves an 80 x 80 gradient from (10, 10) to
    // (89, 89).
    TPicture square(100, 100);
    Run([&](TGradientCtrlForm& f) {
        PickColour(f, f.BorderSwatch, 0, 0, 255);
        EXPECT_EQ(f.BorderColor32(), clBlue32);
        Type(f, f.cxBorderWidth, u"10"_s);
        EXPECT_EQ(f.Gradient()->BorderWidth(), 10);
        EXPECT_EQ(PixelsUnlike(square, clBlue32), Block(10, 10, 89, 89));
        // The four quadrants of 40 x 40 inside.
        EXPECT_EQ(square.Pixel(10, 10), clBlack32);
        // Each quadrant is 80 / 2 = 40 pixels wide. Pixel (49, 49) is the last pixel of the
        // top-left quadrant, and pixel (50, 10) is the first of the top-right one.
        EXPECT_EQ(square.Pixel(49, 49), clBlack32);
        EXPECT_EQ(square.Pixel(50, 10), clWhite32);
        EXPECT_EQ(square.Pixel(89, 89), clBlack32);
        f.OKButton->click();
    }, &square);
}

TEST_F(TGradientDialog, SwatchesAndSystemColours)
{
    TPicture wide(256, 8);
    Run([&](TGradientCtrlForm& f) {
        ClickStyle(f, u"gsLinearH"_s);
        PickColour(f, f.StartSwatch, 255, 0, 0);
        // A green row of 128 comes out as the 0xFF008000 checked at the right edge.
        PickColour(f, f.EndSwatch, 0, 128, 0);
        EXPECT_EQ(wide.Pixel(0, 0), clRed32);
        EXPECT_EQ(wide.Pixel(255, 0), 0xFF008000u);
        Tick(f, f.cxUseSysColors);
        EXPECT_EQ(wide.Pixel(0, 0), Color32(clActiveCaption)) << "the swatches are ignored";
        EXPECT_EQ(wide.Pixel(255, 0), Color32(clGradientActiveCaption));
        // Another change keeps the system colours while the box is ticked.
        f.Row(1).IntEdit->setValue(100);
        f.FlushPreview();
        EXPECT_EQ(wide.Pixel(0, 0), Color32(clGradientActiveCaption));
        EXPECT_EQ(wide.Pixel(255, 0), Color32(clActiveCaption));
        f.Row(1).IntEdit->setValue(0);
        // Unticking brings back the swatch colours, since rotation is 0 again.
        Tick(f, f.cxUseSysColors);
        EXPECT_EQ(wide.Pixel(0, 0), clRed32);
        f.CancelButton->click();
    }, &wide);
}

TEST_F(TGradientDialog, RotationAndShiftRows)
{
    TPicture wide(256, 2);
    Run([&](TGradientCtrlForm& f) {
        ClickStyle(f, u"gsLinearH"_s);
        // A typed value beyond the range never reaches the painter.
        Type(f, f.Row(2).IntEdit, u"150"_s);
        EXPECT_LE(f.Row(2).IntValue(), 100);
        EXPECT_EQ(f.Gradient()->Shift(), f.Row(2).IntValue());
        Type(f, f.Row(2).IntEdit, u"100"_s);
        EXPECT_EQ(f.Row(2).IntValue(), 100);
        EXPECT_EQ(f.Row(2).Slider->value(), 100);
        EXPECT_EQ(f.Gradient()->Shift(), 100);
        // Shift 100 pushes the whole ramp to the end colour, and shift -100 below pushes it to the
        // start colour.
        EXPECT_TRUE(PixelsUnlike(wide, clWhite32).empty()) << "shift 100: all the end colour";
        f.Row(2).Slider->setValue(-100);
        f.FlushPreview();
        EXPECT_EQ(f.Row(2).IntEdit->value(), -100);
        EXPECT_TRUE(PixelsUnlike(wide, clBlack32).empty()) << "shift -100: all the start colour";
        // The slider goes back to 0 without a flush of its own. The flush after the key presses
        // previews it together with the rotation.
        f.Row(2).Slider->setValue(0);
        // Rotation 50: the end colour peaks at entry 127.
        f.Row(1).Slider->setFocus();
        // Fifty single steps of the Right key move the slider from 0 to 50.
        for (int i = 0; i < 50; ++i)
            QTest::keyClick(f.Row(1).Slider, Qt::Key_Right);
        f.FlushPreview();
        EXPECT_EQ(f.Row(1).IntEdit->value(), 50);
        EXPECT_EQ(wide.Pixel(127, 0), clWhite32);
        EXPECT_EQ(wide.Pixel(0, 0), clBlack32);
        EXPECT_EQ(wide.Pixel(255, 0), clBlack32);
        f.OKButton->click();
    }, &wide);
}

TEST_F(TGradientDialog, ResetRepaintsThePreviewWithEveryValueItSets)
{
    // Only the style and the swatches differ from the reset values: no number or check box
    // changes on Reset, so without a preview of its own the picture would keep its old look.
    TPicture square(362, 362);
    Run([&](TGradientCtrlForm& f) {
        ClickStyle(f, u"gsLinearV"_s);
        PickColour(f, f.StartSwatch, 255, 0, 0);
        PickColour(f, f.EndSwatch, 0, 0, 255);
        PickColour(f, f.BorderSwatch, 0, 255, 0);
        ASSERT_EQ(square.Pixel(5, 0), clRed32);
        f.ResetButton->click();
        // Reset selects row 0, which is gsRadialC.
        EXPECT_EQ(f.SelectedStyleIndex(), 0);
        EXPECT_EQ(f.StartColor32(), 0xFF000000u);
        EXPECT_EQ(f.EndColor32(), 0xFFFFFFFFu);
        EXPECT_EQ(f.BorderColor32(), 0xFF000000u);
        // Nothing is left queued right after Reset, so Reset repaints at once rather than waiting
        // for a flush.
        EXPECT_FALSE(f.PreviewPending());
        // gsRadialC from black in the middle to white in the corners, at the pattern's size.
        EXPECT_EQ(f.Gradient()->Style(), TGradient32Style::gsRadialC);
        EXPECT_EQ(square.Pixel(180, 180), clBlack32);
        EXPECT_EQ(square.Pixel(0, 0), clWhite32);
        EXPECT_EQ(square.Pixel(361, 361), clWhite32);
        // Pixel (0, 180) lies 180 pixels left of the centre (180, 180), so it shows entry 180.
        EXPECT_EQ(square.Pixel(0, 180), Gray32(180));
        f.CancelButton->click();
    }, &square);

    // Reset also brings the numbers and boxes back, in the same single preview.
    TPicture other(100, 100);
    Run([&](TGradientCtrlForm& f) {
        // The border, Reverse, rotation and shift are all moved off their reset values before
        // Reset is clicked.
        Type(f, f.cxBorderWidth, u"5"_s);
        Tick(f, f.cxReverse);
        f.Row(1).Slider->setValue(40);
        f.Row(2).Slider->setValue(-30);
        f.FlushPreview();
        f.ResetButton->click();
        EXPECT_EQ(f.cxBorderWidth->value(), 0);
        EXPECT_FALSE(f.cxReverse->isChecked());
        EXPECT_EQ(f.Row(1).Slider->value(), 0);
        EXPECT_EQ(f.Row(2).IntEdit->value(), 0);
        EXPECT_EQ(f.Gradient()->BorderWidth(), 0);
        EXPECT_EQ(f.Gradient()->Rotation(), 0);
        EXPECT_EQ(f.Gradient()->Shift(), 0);
        EXPECT_FALSE(f.Gradient()->Reverse());
        // gsRadialC over 100 x 100, stretched edge to edge: pixel (50, 50) shows pattern pixel
        // (182, 182), distance sqrt 2, entry 1; the corner the pattern's corner, entry 255.
        EXPECT_EQ(other.Pixel(50, 50), Gray32(1));
        EXPECT_EQ(other.Pixel(0, 0), Gray32(255));
        f.CancelButton->click();
    }, &other);
}

TEST_F(TGradientDialog, NoBitmapAnswersFalseAndShowsNothing)
{
    bool shown = false;
    // The hook only records whether any dialog was shown. It ends such a dialog with Cancel, so
    // the test cannot hang.
    SetModalHook([&](QDialog& d) {
        shown = true;
        d.done(mrCancel);
    });
    EXPECT_FALSE(form.Execute(nullptr));
    EXPECT_FALSE(shown);
    EXPECT_EQ(form.Gradient(), nullptr);
}

// Grabs of the dialog and of the pictures of several styles, for looking at.
TEST_F(TGradientDialog, GrabsOfSeveralStyles)
{
    const char* styles[] = {"gsRadialC", "gsRadialTL", "gsLinearH", "gsReflectedV", "gsDiagonalRF",
                            "gsArrowR", "gsDiamond", "gsButterfly"};
    constexpr int W = 160, H = 120;
    // The sheet holds the dialog plus four thumbnails per row, each W + 8 wide. Its width is 419 +
    // 16 + 4 * 168 = 1107 and its height is max(358, 2 * 144) + 8 = 366.
    QImage sheet(419 + 16 + 4 * (W + 8), std::max(358, 2 * (H + 24)) + 8, QImage::Format_ARGB32);
    sheet.fill(Qt::lightGray);
    QPainter painter(&sheet);
    TPicture shot(W, H);
    Run([&](TGradientCtrlForm& f) {
        PickColour(f, f.StartSwatch, 20, 40, 120);
        PickColour(f, f.EndSwatch, 250, 200, 60);
        PickColour(f, f.BorderSwatch, 90, 20, 20);
        Type(f, f.cxBorderWidth, u"3"_s);
        int i = 0;
        for (const char* style : styles) {
            ClickStyle(f, QLatin1String(style));
            // Only the eighth style, gsButterfly, also gets rotation 40.
            if (i == 7) {
                f.Row(1).Slider->setValue(40);
                f.FlushPreview();
            }
            // i % 4 picks the column and i / 4 the row. For example, i = 5 is drawn at x = 435 +
            // 168 = 603 and y = 144 + 4 = 148.
            const QPoint at(419 + 16 + (i % 4) * (W + 8), (i / 4) * (H + 24) + 4);
            // shot is the picture the dialog previews into, so its image is the current preview of
            // the style just clicked.
            painter.drawImage(at, shot.AsQImage());
            painter.drawText(at + QPoint(0, H + 14), QLatin1String(style));
            ++i;
        }
        const QImage dialog = f.grab().toImage();
        // The grab is in device pixels, so the expected logical size is scaled by the device pixel
        // ratio.
        EXPECT_EQ(dialog.size(), QSize(419, 358) * dialog.devicePixelRatio());
        painter.drawImage(QPoint(4, 4), dialog);
        SaveGrab(dialog, "gradient-dialog.png");
        f.OKButton->click();
    }, &shot);
    // The painter is ended before saving, so every drawing step has reached the sheet.
    painter.end();
    SaveGrab(sheet, "gradient-styles.png");
}

} // namespace

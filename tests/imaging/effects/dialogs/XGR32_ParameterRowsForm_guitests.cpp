// The rows of the five colour, contrast and shadow dialogs as their table gives them, and what
// all five do alike: Reset, values kept between openings, typed values held to the range.
#include "imaging/effects/dialogs/XGR32_DlgColorAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgContrastAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgMakeShadow.h"

#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/effects/XGR32_ColorShifts.h"
#include "imaging/effects/XGR32_ContrastChain.h"
#include "imaging/files/XGR32_Procedures.h"
#include "imaging/support/AdjustmentDialogs.h"

#include <QAbstractSlider>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One row as the dialog is expected to build it: caption text, the edit's object name, the value
// range, the value at first opening, the value Reset gives, the edit's decimals (0 means an
// integer edit is expected, otherwise a floating one) and the slider's range. For example, Gamma
// runs 0 to 5 with 3 decimals on a slider of 0 to 5000.
struct TRowCase {
    const char* Caption;
    const char* Edit;
    double Min, Max, Start, Reset;
    int Decimals;
    int SliderMin, SliderMax;
};

// One dialog under test: its expected window title, a factory for a fresh form, its rows in
// on-screen order, and the operation the preview is checked against.
struct TDialogCase {
    const char* Title;
    std::function<std::unique_ptr<TParameterRowsForm>()> Make;
    std::vector<TRowCase> Rows;
    // The dialog's operation with the given row values, on a copy of a picture.
    std::function<void(TBitmap32&, const std::vector<double>&)> Operation;
};

// Built once on first call and shared by every test. Row order here must match the form's Rows()
// order, because RowValues hands the values to Operation by index.
const std::vector<TDialogCase>& Dialogs()
{
    static const std::vector<TDialogCase> dialogs = {
        {"Adjust RGB Color", [] { return std::make_unique<TColorCtrlFormRGB>(); },
         {{"Red", "cEditInt1", -255, 255, 0, 0, 0, -255, 255},
          {"Green", "cEditInt2", -255, 255, 0, 0, 0, -255, 255},
          {"Blue", "cEditInt3", -255, 255, 0, 0, 0, -255, 255}},
         [](TBitmap32& b, const std::vector<double>& v) { AdjustRGBChannels(b, int(v[0]), int(v[1]), int(v[2])); }},
        {"Adjust HSL Color", [] { return std::make_unique<TColorCtrlFormHSL>(); },
         {{"Hue", "cEditInt1", -255, 255, 0, 0, 0, -255, 255},
          {"Saturation", "cEditInt2", -255, 255, 0, 0, 0, -255, 255},
          {"Lightness", "cEditInt3", -255, 255, 0, 0, 0, -255, 255}},
         [](TBitmap32& b, const std::vector<double>& v) { AdjustHSLChannels(b, int(v[0]), int(v[1]), int(v[2])); }},
        {"Adjust CMYK Color", [] { return std::make_unique<TColorCtrlFormCMYK>(); },
         {{"Cyan", "cEditInt1", -255, 255, 0, 0, 0, -255, 255},
          {"Magenta", "cEditInt2", -255, 255, 0, 0, 0, -255, 255},
          {"Yellow", "cEditInt3", -255, 255, 0, 0, 0, -255, 255},
          {"Black", "cEditInt4", -255, 255, 0, 0, 0, -255, 255}},
         [](TBitmap32& b, const std::vector<double>& v) {
             // Each value is truncated by int() before it reaches the adjustment, as in the RGB
             // and HSL cases.
             AdjustCMYKChannels(b, int(v[0]), int(v[1]), int(v[2]), int(v[3]));
         }},
        {"Adjust Contrast", [] { return std::make_unique<TContrastCTRLForm>(); },
         {{"&Contrast:", "cEditInt1", -1000, 1000, 0, 0, 0, -1000, 1000},
          {"&Brightness:", "cEditInt2", -1000, 1000, 0, 0, 0, -1000, 1000},
          {"&Gamma:", "cEditInt3", 0, 5, 1, 1, 3, 0, 5000}},
         [](TBitmap32& b, const std::vector<double>& v) { ApplyContrastChain(b, v[0] / 1000, v[1] / 1000, v[2]); }},
        {"Make Shadow", [] { return std::make_unique<TMakeShadowCtrlForm>(); },
         {{"Angle", "cEditInt1", 0, 360, 135, 135, 1, 0, 36000},
          {"Offset X", "cEditInt2", -100, 100, 0, 1, 0, -100, 100},
          {"Offset Y", "cEditInt3", -100, 100, 0, 1, 0, -100, 100},
          {"Weight", "cEditInt4", 0, 100, 10, 2, 0, 0, 100},
          {"Threshold", "cEditInt5", 0, 255, 255, 255, 0, 0, 255}},
         [](TBitmap32& b, const std::vector<double>& v) {
             // The table's first row, Angle, is passed fourth, after the two offsets and the
             // weight, and Threshold goes last as a byte. The colour is fixed to the constant that
             // ResetPreviewsWhenNoRowChanges expects ShadowColor() to return after Reset.
             MakeShadow(&b, int(v[1]), int(v[2]), int(v[3]), float(v[0]), 0xFF000000u, uint8_t(v[4]));
         }},
    };
    // A reference to the static table, so no copy is made per call.
    return dialogs;
}

// Values are taken in Rows() order, so index i lines up with dialog.Rows[i] and with the indices
// that Operation reads.
std::vector<double> RowValues(TParameterRowsForm& form)
{
    std::vector<double> values;
    for (const TAdjustmentRow& row : form.Rows())
        values.push_back(row.Value());
    return values;
}

// The picture the operation makes of original with the form's current values.
void Expected(const TDialogCase& dialog, TParameterRowsForm& form, const TBitmap32& original, TBitmap32& out)
{
    // Starting from the untouched original means the expected picture is one operation applied
    // with the latest values, not stacked on earlier previews.
    out.Assign(original);
    dialog.Operation(out, RowValues(form));
}

} // namespace

// Checks each dialog's title, tool-window flag, Reset button, and every row against its table
// entry.
TEST(ParameterRowsForms, RowsCaptionsRangesAndStartValuesAreTheTables)
{
    for (const TDialogCase& dialog : Dialogs()) {
        auto form = dialog.Make();
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(dialog.Title));
        EXPECT_TRUE(form->windowFlags() & Qt::Tool) << dialog.Title;
        EXPECT_EQ(form->cResetButton->text(), u"Reset"_s);
        EXPECT_EQ(form->cResetButton->objectName(), u"cResetButton"_s);
        ASSERT_EQ(form->Rows().size(), dialog.Rows.size()) << dialog.Title;
        for (size_t i = 0; i < dialog.Rows.size(); ++i) {
            const TRowCase& c = dialog.Rows[i];
            const TAdjustmentRow& row = form->Rows()[i];
            // A failure label such as "Adjust Contrast row 3".
            const QString where = QString::fromLatin1(dialog.Title) + u" row "_s + QString::number(i + 1);
            ASSERT_NE(row.Caption, nullptr) << qPrintable(where);
            EXPECT_EQ(row.Caption->text(), QString::fromLatin1(c.Caption)) << qPrintable(where);
            // Row numbers are 1-based, matching the Row(n) calls in the other tests.
            EXPECT_EQ(row.Number, int(i) + 1);
            EXPECT_EQ(row.Slider->minimum(), c.SliderMin) << qPrintable(where);
            EXPECT_EQ(row.Slider->maximum(), c.SliderMax) << qPrintable(where);
            EXPECT_DOUBLE_EQ(row.Value(), c.Start) << qPrintable(where);
            // The slider position is the start value scaled by the slider span over the value
            // span, then truncated. For example, Angle gives 135 × 36000 / 360 = 13500 and Gamma
            // gives 1 × 5000 / 5 = 1000.
            EXPECT_EQ(row.Slider->value(), int(c.Start * (c.SliderMax - c.SliderMin) / (c.Max - c.Min))) << qPrintable(where);
            // Zero decimals means an integer spin box is expected and the floating edit is not
            // checked.
            if (c.Decimals == 0) {
                ASSERT_NE(row.IntEdit, nullptr) << qPrintable(where);
                EXPECT_EQ(row.IntEdit->objectName(), QString::fromLatin1(c.Edit));
                EXPECT_EQ(row.IntEdit->minimum(), int(c.Min)) << qPrintable(where);
                EXPECT_EQ(row.IntEdit->maximum(), int(c.Max)) << qPrintable(where);
            } else {
                ASSERT_NE(row.FloatEdit, nullptr) << qPrintable(where);
                EXPECT_EQ(row.FloatEdit->objectName(), QString::fromLatin1(c.Edit));
                EXPECT_EQ(row.FloatEdit->decimals(), c.Decimals) << qPrintable(where);
                // Three decimals step by 0.001, and any other non-zero count (Angle's 1) steps by
                // 0.1.
                EXPECT_DOUBLE_EQ(row.FloatEdit->singleStep(), c.Decimals == 3 ? 0.001 : 0.1) << qPrintable(where);
                EXPECT_DOUBLE_EQ(row.FloatEdit->minimum(), c.Min);
                EXPECT_DOUBLE_EQ(row.FloatEdit->maximum(), c.Max);
            }
        }
    }
}

// Execute with no bitmap must return false without ever showing the dialog.
TEST(ParameterRowsForms, NoBitmapAnswersFalseAndShowsNothing)
{
    for (const TDialogCase& dialog : Dialogs()) {
        auto form = dialog.Make();
        bool shown = false;
        // If the dialog were shown, the hook records it and ends it with mrCancel at once.
        SetModalHook([&](QDialog& d) {
            shown = true;
            d.done(mrCancel);
        });
        EXPECT_FALSE(form->Execute(nullptr)) << dialog.Title;
        EXPECT_FALSE(shown) << dialog.Title;
        // Clears the hook so it does not reach the next dialog or the next test.
        SetModalHook({});
    }
}

TEST(ParameterRowsForms, ExecutePreviewsAndCancelAfterSeveralPreviewsRestoresExactly)
{
    const TDialogPositionScope position;
    for (const TDialogCase& dialog : Dialogs()) {
        auto form = dialog.Make();
        TBitmap32 picture, original, expected;
        FillTestPicture(picture, 37, 23, 5);
        // The untouched copy serves both to build expected pictures and to check the restore after
        // Cancel.
        original.Assign(picture);
        // Registered before Execute, the callback runs while the form is shown modally inside
        // Execute.
        OnModal<TParameterRowsForm>([&](TParameterRowsForm& f) {
            Expected(dialog, f, original, expected);
            // Before anything is touched, the picture must already show the start values applied.
            EXPECT_TRUE(SamePixels(picture, expected)) << dialog.Title << ": the first preview at execute";
            // Several previews, each of the latest values.
            for (int step = 1; step <= 3; ++step) {
                // Picks row 1 + step % count. With 3 rows, steps 1, 2 and 3 move rows 2, 3 and 1.
                // With 4 or 5 rows they move rows 2, 3 and 4.
                TAdjustmentRow& row = f.Row(1 + step % int(f.Rows().size()));
                // Moves the slider to a quarter point of its span. For RGB (−255 to 255), step 1
                // gives −255 + 510 / 4 = −128 and step 2 gives 0.
                row.Slider->setValue(row.Slider->minimum() + (row.Slider->maximum() - row.Slider->minimum()) * step / 4);
                // Runs any pending preview now so the picture can be compared straight away.
                f.FlushPreview();
                Expected(dialog, f, original, expected);
                EXPECT_TRUE(SamePixels(picture, expected)) << dialog.Title << ", preview " << step;
            }
            f.CancelButton->click();
        });
        // Cancel makes Execute answer false, and the picture must match the original after three
        // previews.
        EXPECT_FALSE(form->Execute(&picture)) << dialog.Title;
        EXPECT_TRUE(SameBitmap(picture, original)) << dialog.Title;
    }
}

TEST(ParameterRowsForms, ValuesStayForTheNextOpeningWhichPreviewsThemAtOnce)
{
    const TDialogPositionScope position;
    for (const TDialogCase& dialog : Dialogs()) {
        auto form = dialog.Make();
        TBitmap32 first, second, original, expected;
        FillTestPicture(first, 20, 9, 1);
        FillTestPicture(second, 11, 30, 2);
        original.Assign(second);
        std::vector<double> used;
        OnModal<TParameterRowsForm>([&](TParameterRowsForm& f) {
            for (int n = 1; n <= int(f.Rows().size()); ++n)
                f.Row(n).Slider->setValue(f.Row(n).Slider->maximum() * (n % 3) / 5 + f.Row(n).Slider->minimum() / 7);
            used = RowValues(f);
            f.OKButton->click();
        });
        // OK answers true. The first picture stays changed, and the values are meant to stay in
        // the form.
        EXPECT_TRUE(form->Execute(&first)) << dialog.Title;
        OnModal<TParameterRowsForm>([&](TParameterRowsForm& f) {
            // The same form object, opened again, must show exactly the values accepted with OK.
            EXPECT_EQ(RowValues(f), used) << dialog.Title;
            Expected(dialog, f, original, expected);
            // The second picture is previewed with the kept values before any row is touched.
            EXPECT_TRUE(SamePixels(second, expected)) << dialog.Title << ": the kept values previewed at execute";
            f.CancelButton->click();
        });
        // Cancelling the second opening must still return its own picture to the original.
        EXPECT_FALSE(form->Execute(&second));
        EXPECT_TRUE(SameBitmap(second, original)) << dialog.Title;
    }
}

TEST(ParameterRowsForms, ResetGivesTheResetValuesAndPreviewsThem)
{
    const TDialogPositionScope position;
    for (const TDialogCase& dialog : Dialogs()) {
        auto form = dialog.Make();
        TBitmap32 picture, original, expected;
        FillTestPicture(picture, 25, 17, 9);
        original.Assign(picture);
        OnModal<TParameterRowsForm>([&](TParameterRowsForm& f) {
            for (int n = 1; n <= int(f.Rows().size()); ++n)
                f.Row(n).Slider->setValue(f.Row(n).Slider->maximum() / 3);
            f.FlushPreview();
            // A real mouse click, so Reset is driven through the button rather than a direct call.
            QTest::mouseClick(f.cResetButton, Qt::LeftButton);
            for (size_t i = 0; i < dialog.Rows.size(); ++i)
                EXPECT_DOUBLE_EQ(f.Rows()[i].Value(), dialog.Rows[i].Reset) << dialog.Title << " row " << i + 1;
            // Reset previews immediately instead of leaving a preview scheduled.
            EXPECT_FALSE(f.PreviewPending());
            Expected(dialog, f, original, expected);
            // No FlushPreview is needed here, because the picture already matches the reset
            // values.
            EXPECT_TRUE(SameBitmap(picture, expected)) << dialog.Title << ": Reset previews at once";
            f.CancelButton->click();
        });
        form->Execute(&picture);
        EXPECT_TRUE(SameBitmap(picture, original)) << dialog.Title;
    }
}

// Reset previews even when none of its values differs from what the rows hold: the HSL byte
// conversion moves colours at 0, 0, 0, contrast 0, 0, 1 turns the draw mode to blend, and the
// shadow's colour, set back in code, raises no change of its own.
TEST(ParameterRowsForms, ResetPreviewsWhenNoRowChanges)
{
    const TDialogPositionScope position;
    for (const TDialogCase& dialog : Dialogs()) {
        auto form = dialog.Make();
        // Non-null only for Make Shadow, so the colour steps run for that dialog alone.
        auto* shadow = dynamic_cast<TMakeShadowCtrlForm*>(form.get());
        TBitmap32 picture, original, expected;
        FillTestPicture(picture, 21, 14, 4);
        original.Assign(picture);
        OnModal<TParameterRowsForm>([&](TParameterRowsForm& f) {
            for (size_t i = 0; i < dialog.Rows.size(); ++i)
                f.Row(int(i) + 1).SetValue(dialog.Rows[i].Reset);
            f.FlushPreview();
            // Sets a different shadow colour through the picker swatch, so Reset has only the
            // colour to set back.
            if (shadow)
                shadow->ShadowColorPanel->Swatch().ColorChangedInPicker(0xFFFF0000u);
            f.FlushPreview();
            // The slot is called directly rather than through a click.
            f.cResetButtonClick();
            if (shadow) {
                EXPECT_EQ(shadow->ShadowColor(), 0xFF000000u);
            }
            Expected(dialog, f, original, expected);
            EXPECT_TRUE(SameBitmap(picture, expected)) << dialog.Title;
            f.CancelButton->click();
        });
        form->Execute(&picture);
    }
}

// A number typed beyond a row's range is held to it: the edit refuses the keystroke that would
// leave the range, shows the value used, and the preview uses that value.
TEST(ParameterRowsForms, ATypedValueBeyondTheRangeNeverReachesTheOperation)
{
    const TDialogPositionScope position;
    for (const TDialogCase& dialog : Dialogs()) {
        auto form = dialog.Make();
        TBitmap32 picture, original, expected;
        FillTestPicture(picture, 9, 8, 3);
        original.Assign(picture);
        OnModal<TParameterRowsForm>([&](TParameterRowsForm& f) {
            for (size_t i = 0; i < dialog.Rows.size(); ++i) {
                const TRowCase& c = dialog.Rows[i];
                TAdjustmentRow& row = f.Row(int(i) + 1);
                // Both strings lie beyond every edit range in the table, whose widest is −1000 to
                // 1000.
                for (const QString& typed : {u"99999"_s, u"-99999"_s}) {
                    // Only one of the two edits exists per row, chosen by decimals in the first
                    // test.
                    QAbstractSpinBox* edit = row.IntEdit ? static_cast<QAbstractSpinBox*>(row.IntEdit)
                                                         : static_cast<QAbstractSpinBox*>(row.FloatEdit);
                    edit->setFocus();
                    // Selecting first makes the keystrokes replace the shown value instead of
                    // adding to it.
                    edit->selectAll();
                    QTest::keyClicks(edit, typed);
                    // Leaving the edit with Tab makes it take the typed text.
                    QTest::keyClick(edit, Qt::Key_Tab);
                    f.FlushPreview();
                    EXPECT_GE(row.Value(), c.Min) << dialog.Title << " " << c.Caption << " " << qPrintable(typed);
                    EXPECT_LE(row.Value(), c.Max) << dialog.Title << " " << c.Caption << " " << qPrintable(typed);
                    // Here the slider must equal the held value scaled and rounded. For RGB rows
                    // the scale is 1, so the slider equals the value.
                    EXPECT_EQ(row.Slider->value(), int(std::lround(row.Value() * (c.SliderMax - c.SliderMin) / (c.Max - c.Min))));
                    Expected(dialog, f, original, expected);
                    EXPECT_TRUE(SamePixels(picture, expected)) << dialog.Title << " " << c.Caption;
                }
                // Set from code beyond the range, the edit holds its end.
                row.SetValue(c.Max * 100 + 7);
                EXPECT_DOUBLE_EQ(row.Value(), c.Max) << dialog.Title << " " << c.Caption;
                // For example, Contrast asks for −2000 and must hold at −1000.
                row.SetValue(c.Min - 1000);
                EXPECT_DOUBLE_EQ(row.Value(), c.Min) << dialog.Title << " " << c.Caption;
            }
            f.CancelButton->click();
        });
        form->Execute(&picture);
        // The repeated typing must still leave the picture exactly as before after Cancel.
        EXPECT_TRUE(SameBitmap(picture, original)) << dialog.Title;
    }
}

TEST(ParameterRowsForms, ClosingStoresThePositionTheNextDialogOpensAt)
{
    const TDialogPositionScope position;
    // Two different dialog classes show that one stored position is shared between them.
    TColorCtrlFormRGB rgb;
    TContrastCTRLForm contrast;
    TBitmap32 picture;
    FillTestPicture(picture, 5, 5, 1);
    OnModal<TParameterRowsForm>([&](TParameterRowsForm& f) {
        // The form is moved before OK, so closing has a new position to store.
        f.move(123, 77);
        f.OKButton->click();
    });
    rgb.Execute(&picture);
    // Compared with where the RGB form actually ended after closing, not with the requested 123,
    // 77.
    EXPECT_EQ(LastFormsPosX, rgb.x());
    EXPECT_EQ(LastFormsPosY, rgb.y());
    QPoint opened;
    OnModal<TParameterRowsForm>([&](TParameterRowsForm& f) {
        // The contrast dialog's position is read while it is shown, before it closes.
        opened = f.pos();
        f.CancelButton->click();
    });
    contrast.Execute(&picture);
    // The second dialog opened where the first was closed.
    EXPECT_EQ(opened, QPoint(LastFormsPosX, LastFormsPosY));
}

/*
 * Exercises TAdjustmentForm through a small subclass: rows of linked slider and edit, a preview
 * that reruns ApplyOperation on the target bitmap, the OK, Cancel, Apply and Reset buttons, and
 * the saved dialog position. Each modal test drives the open dialog from an OnModal handler.
 * Cancel puts the picture back; OK and Apply keep the latest values even when their preview has
 * not run yet. Tests that open the dialog zero LastFormsPosX and LastFormsPosY afterwards, because
 * closing stores the dialog's position there. The last test checks that TAdjustmentListBox reports
 * user picks and ignores selections made in code.
 */
#include "imaging/effects/dialogs/XGR32_AdjustmentForm.h"

#include "imaging/effects/dialogs/XGR32_AdjustmentListBox.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ModalRunner.h"
#include "imaging/support/AdjustmentDialogs.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A dialog of the common shape: an integer row added to the red channel and a float row
// (slider in thousandths, as the gamma row) added, rounded, to the blue one.
class TSampleForm : public TAdjustmentForm {
public:
    // Rows are numbered from 1 in the order added. The gamma row spans 0 to 5 and starts at 1, and
    // its slider holds 1000 times the value, so 2.5 is slider 2500.
    TSampleForm()
    {
        auto* grid = new QGridLayout;
        AddRow(*grid, {u"Red"_s, u"cEditInt1"_s, -255, 255, 0});
        AddRow(*grid, {u"&Gamma:"_s, u"cEditInt2"_s, 0, 5, 1, 3, 1000});
        auto* column = new QVBoxLayout(this);
        column->addLayout(grid);
        column->addWidget(ButtonRow());
    }
    bool Execute(TBitmap32* bitmap)
    {
        // ChangeHandler(0) is the step handed to ExecuteOn; the tests see exactly one preview as
        // the dialog opens.
        return ExecuteOn(bitmap, [this] { ChangeHandler(0); });
    }
    // The tests reach this button as Apply and check its caption and tooltip.
    QPushButton* Apply = MakeApplyButton(u"cApplyEffect"_s);
    void Reset()
    {
        // Puts both rows back to their starting values. The Reset test shows that ResetTo previews
        // them even when no control changes.
        ResetTo([this] {
            Row(1).SetValue(0);
            Row(2).SetValue(1);
        });
    }
    // Counts runs of ApplyOperation, so tests can tell how many previews a burst of changes
    // produced.
    int Previews = 0;

protected:
    void ApplyOperation(TBitmap32& target) override
    {
        ++Previews;
        const int red = Row(1).IntValue();
        // int() truncates: gamma 1 adds 10 to blue, and gamma 0.123 would add 1.
        const int blue = int(Row(2).Value() * 10);
        for (int i = 0; i < target.Width() * target.Height(); ++i) {
            TColor32& c = target.Bits()[i];
            // Each channel byte is taken by shift and mask, then clamped, so 0x40 + 255 stays at
            // 255.
            const int r = std::clamp(int(c >> 16 & 0xFF) + red, 0, 255);
            const int b = std::clamp(int(c & 0xFF) + blue, 0, 255);
            // Keeps alpha and green and puts red and blue back. For example, 0x80404040 with red
            // +16 and gamma 1 becomes 0x8050404A.
            c = (c & 0xFF00FF00u) | uint32_t(r) << 16 | uint32_t(b);
        }
    }
};

// A grey 4 x 3 picture with drawing properties of its own.
struct TPicture : TBitmap32 {
    TPicture() : TBitmap32(4, 3)
    {
        Clear(0x80404040u);
        SetDrawMode(TDrawMode::dmBlend);
        // A drawing mode and master alpha of its own let the cancel test check that these come
        // back too.
        SetMasterAlpha(200);
    }
};

TEST(AdjustmentForm, NoBitmapAnswersFalseAndShowsNothing)
{
    TSampleForm form;
    bool shown = false;
    SetModalHook([&](QDialog& d) { shown = true; d.done(mrCancel); });
    EXPECT_FALSE(form.Execute(nullptr));
    EXPECT_FALSE(shown);
    SetModalHook({});
}

TEST(AdjustmentForm, SlidersAndEditsFollowEachOtherByTagAndFactor)
{
    TSampleForm form;
    // 2500 thousandths read back as 2.5; in the other direction, 0.123 sets the slider to 123.
    form.Row(2).Slider->setValue(2500);
    EXPECT_DOUBLE_EQ(form.Row(2).Value(), 2.5);
    form.Row(2).FloatEdit->setValue(0.123);
    EXPECT_EQ(form.Row(2).Slider->value(), 123);
    form.Row(1).IntEdit->setValue(-40);
    EXPECT_EQ(form.Row(1).Slider->value(), -40);
    EXPECT_EQ(form.Row(1).IntEdit->objectName(), u"cEditInt1"_s);
}

TEST(AdjustmentForm, ATypedValueBeyondTheRangeIsBroughtIntoItAndShown)
{
    TSampleForm form;
    form.show();
    QSpinBox* edit = form.Row(1).IntEdit;
    edit->selectAll();
    // 999 lies past the row's maximum of 255.
    QTest::keyClicks(edit, u"999"_s);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_LE(form.Row(1).IntValue(), 255);
    EXPECT_EQ(edit->text().toInt(), form.Row(1).IntValue());
    EXPECT_EQ(form.Row(1).Slider->value(), form.Row(1).IntValue());
}

TEST(AdjustmentForm, CancelAfterPreviewsPutsThePictureBackAndThePositionIsKept)
{
    TSampleForm form;
    TPicture picture;
    OnModal<TSampleForm>([&](TSampleForm& f) {
        EXPECT_EQ(f.Previews, 1) << "execute previews the current values once";
        f.Row(1).Slider->setValue(100);
        // Runs the pending preview now: red 0x40 + 100 = 0xA4, and blue gets its +10 from gamma 1.
        f.FlushPreview();
        EXPECT_EQ(picture.Pixel(0, 0), 0x80A4404Au);
        f.move(140, 90);
        f.CancelButton->click();
    });
    EXPECT_FALSE(form.Execute(&picture));
    EXPECT_EQ(picture.Pixel(3, 2), 0x80404040u);
    EXPECT_EQ(picture.DrawMode(), TDrawMode::dmBlend);
    EXPECT_EQ(picture.MasterAlpha(), 200);
    // Closing stored the dialog's position in the shared globals.
    EXPECT_EQ(LastFormsPosX, form.x());
    EXPECT_EQ(LastFormsPosY, form.y());
    LastFormsPosX = LastFormsPosY = 0;
}

TEST(AdjustmentForm, OkKeepsTheLatestValueEvenBeforeItsPreviewRan)
{
    TSampleForm form;
    TPicture picture;
    OnModal<TSampleForm>([&](TSampleForm& f) {
        // No flush before OK, yet OK must still use 16.
        f.Row(1).Slider->setValue(16);
        f.OKButton->click();
    });
    EXPECT_TRUE(form.Execute(&picture));
    EXPECT_EQ(picture.Pixel(1, 1), 0x8050404Au) << "red +16, blue +1 x 10";
    // Values stay with the form: the next execute previews them at once.
    TPicture next;
    OnModal<TSampleForm>([&](TSampleForm& f) {
        EXPECT_EQ(next.Pixel(0, 0), 0x8050404Au);
        f.CancelButton->click();
    });
    EXPECT_FALSE(form.Execute(&next));
    LastFormsPosX = LastFormsPosY = 0;
}

TEST(AdjustmentForm, ABurstOfMovesPreviewsOnlyTheLatestValue)
{
    TSampleForm form;
    TPicture picture;
    OnModal<TSampleForm>([&](TSampleForm& f) {
        const int before = f.Previews;
        for (int v = 1; v <= 50; ++v)
            f.Row(1).Slider->setValue(v);
        // The fifty moves leave one preview pending; handling events runs it once with the last
        // value, red 0x40 + 50 = 0x72.
        QApplication::processEvents();
        EXPECT_EQ(f.Previews, before + 1);
        EXPECT_EQ(picture.Pixel(2, 2), 0x8072404Au);
        f.OKButton->click();
    });
    form.Execute(&picture);
    LastFormsPosX = LastFormsPosY = 0;
}

TEST(AdjustmentForm, ResetPreviewsTheResetValuesEvenWhenNoControlChanges)
{
    TSampleForm form;
    TPicture picture;
    OnModal<TSampleForm>([&](TSampleForm& f) {
        // Gamma 0 and red 0 add nothing, so before Reset the picture is back to its own pixels.
        f.Row(2).Slider->setValue(0); // blue +0: the reset values leave the picture as it was
        f.Row(1).Slider->setValue(0);
        f.FlushPreview();
        f.Reset();
        // Reset's gamma 1 adds 10 to blue, 0x40 to 0x4A, with no FlushPreview.
        EXPECT_EQ(picture.Pixel(0, 0), 0x8040404Au) << "the picture shows gamma 1 at once";
        EXPECT_EQ(f.Row(2).Slider->value(), 1000);
        // This second Reset changes no control, yet the previewed picture must still be right.
        f.Reset();
        EXPECT_EQ(picture.Pixel(0, 0), 0x8040404Au);
        f.CancelButton->click();
    });
    form.Execute(&picture);
    EXPECT_EQ(picture.Pixel(0, 0), 0x80404040u);
    LastFormsPosX = LastFormsPosY = 0;
}

TEST(AdjustmentForm, ApplyTakesTheLatestValueEvenBeforeItsPreviewRanAndCancelReturnsToIt)
{
    TSampleForm form;
    TPicture picture;
    OnModal<TSampleForm>([&](TSampleForm& f) {
        EXPECT_EQ(f.Apply->text(), u"Apply"_s);
        EXPECT_EQ(f.Apply->toolTip(), u"Apply Current Effect"_s);
        f.Row(1).Slider->setValue(16);
        // The preview for 16 has not run yet.
        ASSERT_TRUE(f.PreviewPending());
        f.Apply->click();
        EXPECT_EQ(picture.Pixel(0, 0), 0x8050404Au);
        // RestoreCopy is what Cancel returns to; after Apply it holds the applied picture.
        EXPECT_EQ(f.Protocol().RestoreCopy()->Pixel(0, 0), 0x8050404Au) << "the value moved last is applied";
        f.CancelButton->click();
    });
    EXPECT_FALSE(form.Execute(&picture));
    // Cancel after Apply keeps the applied values.
    EXPECT_EQ(picture.Pixel(0, 0), 0x8050404Au);
    LastFormsPosX = LastFormsPosY = 0;
}

// The toolkit's list click: every pick by the user, the entry already selected included, and
// nothing for a selection made in code.
TEST(AdjustmentListBox, ClicksOfTheUserRunOnClickAndSelectionsInCodeDoNot)
{
    TAdjustmentListBox list;
    list.addItems({u"one"_s, u"two"_s, u"three"_s});
    list.resize(120, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    const auto click = [&](int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    };

    // A selection made in code counts no click.
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 0);
    click(2);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    click(2);
    EXPECT_EQ(clicks, 2) << "the entry already selected, clicked again";
    // Moving the selection with the keyboard counts as a user pick.
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 3);
    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(clicks, 3);
    // 28 is past the three entries, so the selection clears to -1.
    list.SetItemIndex(28);
    EXPECT_EQ(list.ItemIndex(), -1);
    click(0);
    EXPECT_EQ(clicks, 4);
}

} // namespace

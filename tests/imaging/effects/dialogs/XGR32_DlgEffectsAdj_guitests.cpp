/*
 * Tests the Standard Effects tool window. The TEffectsDialog fixture holds the form and a 40 by 30
 * picture. Run queues the modal steps before Execute, which blocks, and Effected builds each
 * expected picture by running ApplyStandardEffect on a copy. ClickEffect and Type drive the list
 * and the edits and flush the preview, and Look reads one parameter row while asserting that its
 * slider and edit agree. The tests cover the list, effect indexes outside the list, parameter
 * ranges, clamping, Apply, Cancel and OK, burst coalescing, the wait cursor, the dialog position
 * shared across dialogs, and grabs.
 */
#include "imaging/effects/dialogs/XGR32_DlgEffectsAdj.h"

#include "imaging/effects/XGR32_Effects.h"
#include "imaging/effects/dialogs/XGR32_AdjustmentListBox.h"
#include "imaging/effects/dialogs/XGR32_DlgMatrixEffectsAdj.h"
#include "imaging/support/AdjustmentDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TEffectsDialog : testing::Test {
    TDialogPositionScope scope;
    TEffectsCTRLForm form;
    TBitmap32 picture;

    // Clears the modal hook so steps queued by this test cannot run in a later one.
    ~TEffectsDialog() override { SetModalHook({}); }
    TEffectsDialog() { FillTestPicture(picture, 40, 30, 101); }

    // The steps must be queued before Execute, because Execute only returns once the dialog
    // closes; a null bitmap means the fixture's picture.
    bool Run(int index, const std::function<void(TEffectsCTRLForm&)>& steps, TBitmap32* bitmap = nullptr)
    {
        OnModal(steps);
        return form.Execute(bitmap ? bitmap : &picture, index);
    }
    // What the preview must show: the effect's own routine on the picture of the execute.
    static std::unique_ptr<TBitmap32> Effected(const TBitmap32& from, int effect, int p0 = 0, int p1 = 0, int p2 = 0)
    {
        // The expected picture is built on a copy, so `from` stays the picture of the execute.
        auto expected = CopyOf(from);
        ApplyStandardEffect(*expected, effect, p0, p1, p2);
        return expected;
    }
    // Clicks the list entry at the given index, as a user would.
    static void ClickEffect(TEffectsCTRLForm& f, int index)
    {
        QListWidgetItem* item = f.ListBox1->item(index);
        // An item outside the viewport has a rectangle outside it, so the click would miss;
        // scrolling to the item first prevents that.
        f.ListBox1->scrollToItem(item);
        QTest::mouseClick(f.ListBox1->viewport(), Qt::LeftButton, {}, f.ListBox1->visualItemRect(item).center());
        // The preview is flushed so callers can check the picture at once.
        f.FlushPreview();
    }
    static void Type(TEffectsCTRLForm& f, int row, const QString& text)
    {
        QSpinBox* edit = f.Row(row).IntEdit;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Tab takes focus out of the spin box so it finishes the typed text; the clamping test
        // expects the edit to show the clamped value afterwards.
        QTest::keyClick(edit, Qt::Key_Tab);
        f.FlushPreview();
    }
    // The row's controls and labels as the user sees them.
    struct TRowLook {
        bool Shown;
        int Min, Max, Value;
        QString MinText, MaxText;
    };
    // k counts rows from 0 while Row counts them from 1.
    static TRowLook Look(TEffectsCTRLForm& f, int k)
    {
        const TAdjustmentRow& row = f.Row(k + 1);
        // isHidden reflects an explicit hide even when the window is not shown, unlike isVisible.
        const bool shown = !row.IntEdit->isHidden();
        EXPECT_EQ(!row.Slider->isHidden(), shown) << k;
        EXPECT_EQ(!row.MinLabel->isHidden(), shown) << k;
        EXPECT_EQ(!row.MaxLabel->isHidden(), shown) << k;
        EXPECT_EQ(row.Slider->minimum(), row.IntEdit->minimum()) << k;
        EXPECT_EQ(row.Slider->maximum(), row.IntEdit->maximum()) << k;
        EXPECT_EQ(row.Slider->value(), row.IntEdit->value()) << k;
        return {shown, row.IntEdit->minimum(), row.IntEdit->maximum(), row.IntEdit->value(), row.MinLabel->text(),
                row.MaxLabel->text()};
    }
};

TEST_F(TEffectsDialog, FormIsTheStandardEffectsToolWindow)
{
    EXPECT_EQ(form.windowTitle(), u"Standard Effects"_s);
    EXPECT_EQ(form.objectName(), u"EffectsCTRLForm"_s);
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    // The list holds 28 entries in the order of StandardEffectNames.
    ASSERT_EQ(form.ListBox1->count(), 28);
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(form.ListBox1->item(i)->text(), StandardEffectNames[size_t(i)]);
    // Entry 10 is also checked against its literal text, spelled exactly as the list shows it.
    EXPECT_EQ(form.ListBox1->item(10)->text(), u"Wave Horizonal"_s);
    EXPECT_EQ(form.ItemIndex(), 0);
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k);
        const TAdjustmentRow& row = form.Row(k + 1);
        // Each row's widgets must carry the object names with suffix 0 to 2, and findChild must
        // return the same widgets that Row returns.
        EXPECT_EQ(form.findChild<QSpinBox*>(u"effbar"_s + n), row.IntEdit);
        EXPECT_EQ(form.findChild<QSlider*>(u"effsbar"_s + n), row.Slider);
        EXPECT_EQ(form.findChild<QLabel*>(u"cLMin"_s + n), row.MinLabel);
        EXPECT_EQ(form.findChild<QLabel*>(u"cLMax"_s + n), row.MaxLabel);
        EXPECT_TRUE(row.IntEdit->isHidden()) << "no effect selected yet shows no row";
    }
    EXPECT_EQ(form.cApplyEffect->text(), u"Apply"_s);
    EXPECT_EQ(form.cApplyEffect->toolTip(), u"Apply Current Effect"_s);
    EXPECT_EQ(form.OKButton->text(), u"OK"_s);
    EXPECT_EQ(form.CancelButton->text(), u"Cancel"_s);
}

TEST_F(TEffectsDialog, AnIndexOutsideTheEffectsOpensOnNoFiltering)
{
    // -1 and 28 lie one below and one past the 28 entries; both are expected to select entry 0 and
    // leave the picture as it was.
    for (const int index : {-1, 28}) {
        const auto before = CopyOf(picture);
        Run(index, [&](TEffectsCTRLForm& f) {
            EXPECT_EQ(f.ItemIndex(), 0) << index;
            for (int k = 0; k < 3; ++k)
                EXPECT_FALSE(Look(f, k).Shown);
            EXPECT_TRUE(SameBitmap(picture, *before));
            f.OKButton->click();
        });
        EXPECT_TRUE(SameBitmap(picture, *before));
    }
}

TEST_F(TEffectsDialog, IndexThirteenShowsTwoRowsUpTo4096At512AndHidesTheThird)
{
    const auto before = CopyOf(picture);
    // Entry 13 previews at once: the 40 by 30 picture becomes 512 by 512, with both parameters at
    // their start value of 512.
    Run(13, [&](TEffectsCTRLForm& f) {
        EXPECT_EQ(f.ItemIndex(), 13);
        for (int k = 0; k < 2; ++k) {
            const TRowLook row = Look(f, k);
            EXPECT_TRUE(row.Shown);
            EXPECT_EQ(row.Min, 0);
            EXPECT_EQ(row.Max, 4096);
            EXPECT_EQ(row.Value, 512);
            EXPECT_EQ(row.MinText, u"Min: 0"_s);
            EXPECT_EQ(row.MaxText, u"Max: 4096"_s);
        }
        EXPECT_FALSE(Look(f, 2).Shown);
        EXPECT_EQ(picture.Width(), 512);
        EXPECT_EQ(picture.Height(), 512);
        EXPECT_TRUE(SameBitmap(picture, *Effected(*before, 13, 512, 512)));
        f.CancelButton->click();
    });
}

TEST_F(TEffectsDialog, EachEffectShowsTheRowsOfItsTableEntry)
{
    Run(0, [&](TEffectsCTRLForm& f) {
        // All 28 entries are clicked in one showing; StandardEffectRows gives each entry's rows
        // for a 40 by 30 picture, and hidden rows skip the range checks.
        for (int effect = 0; effect < 28; ++effect) {
            ClickEffect(f, effect);
            const auto rows = StandardEffectRows(effect, 40, 30);
            for (int k = 0; k < 3; ++k) {
                const TRowLook look = Look(f, k);
                const TEffectParameterRow& want = rows[size_t(k)];
                EXPECT_EQ(look.Shown, want.Shown) << effect << " row " << k;
                if (!want.Shown)
                    continue;
                EXPECT_EQ(look.Min, want.Min) << effect << " row " << k;
                EXPECT_EQ(look.Max, want.Max) << effect << " row " << k;
                EXPECT_EQ(look.Value, want.Value) << effect << " row " << k;
                EXPECT_EQ(look.MinText, u"Min: "_s + QString::number(want.Min));
                EXPECT_EQ(look.MaxText, u"Max: "_s + QString::number(want.Max));
            }
        }
        f.CancelButton->click();
    });
}

TEST_F(TEffectsDialog, SelectingAnEffectResetsItsParameters)
{
    const auto before = CopyOf(picture);
    // Entry 7 starts at 10; entry 6 starts at 128.
    Run(7, [&](TEffectsCTRLForm& f) {
        EXPECT_EQ(f.Parameters()[0], 10);
        Type(f, 1, u"30"_s);
        EXPECT_EQ(f.Row(1).Slider->value(), 30);
        EXPECT_TRUE(SameBitmap(picture, *Effected(*before, 7, 30)));
        // Clicking the entry already selected still resets its parameter from 30 back to 10 and
        // previews again.
        ClickEffect(f, 7); // the entry already selected
        EXPECT_EQ(f.Parameters()[0], 10);
        EXPECT_TRUE(SameBitmap(picture, *Effected(*before, 7, 10)));
        Type(f, 1, u"4"_s);
        ClickEffect(f, 6);
        EXPECT_EQ(f.Parameters()[0], 128);
        ClickEffect(f, 7);
        EXPECT_EQ(f.Parameters()[0], 10);
        f.CancelButton->click();
    });
    // Every execute selects its entry and so its start values.
    Run(7, [&](TEffectsCTRLForm& f) {
        EXPECT_EQ(f.Parameters()[0], 10);
        f.CancelButton->click();
    });
}

TEST_F(TEffectsDialog, ScrollReachesToThePictureOfTheExecute)
{
    const auto before = CopyOf(picture);
    // Entry 16's ranges come from the picture: width 40 gives 0..39 and height 30 gives 0..29.
    Run(16, [&](TEffectsCTRLForm& f) {
        EXPECT_EQ(Look(f, 0).Max, 39);
        EXPECT_EQ(Look(f, 1).Max, 29);
        EXPECT_EQ(Look(f, 1).MaxText, u"Max: 29"_s);
        EXPECT_FALSE(Look(f, 2).Shown);
        f.Row(1).Slider->setValue(39);
        f.Row(2).Slider->setValue(5);
        f.FlushPreview();
        // Row 3 stays hidden, so its parameter keeps 0.
        EXPECT_EQ(f.Parameters(), (std::array<int, 3>{39, 5, 0}));
        EXPECT_TRUE(SameBitmap(picture, *Effected(*before, 16, 39, 5)));
        // Added borders do not widen the ranges: they come from the picture of the execute.
        ClickEffect(f, 13);
        ClickEffect(f, 16);
        EXPECT_EQ(Look(f, 0).Max, 39);
        f.CancelButton->click();
    });
    TBitmap32 other;
    FillTestPicture(other, 7, 90, 102);
    Run(16, [&](TEffectsCTRLForm& f) {
        // A 7 by 90 picture gives maxima of 6 and 89.
        EXPECT_EQ(Look(f, 0).Max, 6);
        EXPECT_EQ(Look(f, 1).Max, 89);
        f.CancelButton->click();
    }, &other);
    // A picture one pixel wide leaves nothing to scroll along it: that row is 0..0 and hidden.
    TBitmap32 line;
    // With width 1 the first row's range is 0..0, so that row is hidden while the height row still
    // shows.
    FillTestPicture(line, 1, 12, 103);
    Run(16, [&](TEffectsCTRLForm& f) {
        EXPECT_FALSE(Look(f, 0).Shown);
        EXPECT_TRUE(Look(f, 1).Shown);
        f.CancelButton->click();
    }, &line);
}

// The edit holds what the effect gets: a value typed beyond the range stops at it.
TEST_F(TEffectsDialog, AValueTypedBeyondItsRangeIsBroughtIntoItAndShown)
{
    const auto before = CopyOf(picture);
    Run(16, [&](TEffectsCTRLForm& f) {
        // 999 is clamped to at most 39, and the edit, the slider and the effect all get the
        // clamped value.
        Type(f, 1, u"999"_s);
        const int used = f.Parameters()[0];
        EXPECT_LE(used, 39);
        EXPECT_EQ(f.Row(1).IntEdit->text(), QString::number(used));
        EXPECT_EQ(f.Row(1).Slider->value(), used);
        EXPECT_TRUE(SameBitmap(picture, *Effected(*before, 16, used, 0)));
        f.CancelButton->click();
    });
    Run(5, [&](TEffectsCTRLForm& f) {
        // Posterize's range starts at 1, so a typed 0 is raised to at least 1.
        Type(f, 1, u"0"_s); // Posterize 1..255
        const int used = f.Parameters()[0];
        EXPECT_GE(used, 1);
        EXPECT_EQ(f.Row(1).IntEdit->text(), QString::number(used));
        EXPECT_TRUE(SameBitmap(picture, *Effected(*before, 5, used)));
        f.CancelButton->click();
    });
}

// Borders change size and drawing properties, "ItAndMiss" the draw mode and master alpha.
TEST_F(TEffectsDialog, CancelAfterSeveralPreviewsLeavesTheBitmapIdentical)
{
    const auto before = CopyOf(picture);
    // Entry 13 at execute makes the picture 512 wide. Apply then commits entry 24, and the later
    // previews of 13 (width 100) and 3 are dropped by Cancel.
    const bool ok = Run(13, [&](TEffectsCTRLForm& f) {
        ASSERT_EQ(picture.Width(), 512);
        ClickEffect(f, 24);
        EXPECT_EQ(picture.DrawMode(), TDrawMode::dmBlend);
        EXPECT_EQ(picture.MasterAlpha(), 255);
        f.cApplyEffect->click();
        ClickEffect(f, 13);
        Type(f, 1, u"100"_s);
        EXPECT_EQ(picture.Width(), 100);
        ClickEffect(f, 3);
        f.Row(1).Slider->setValue(4);
        f.FlushPreview();
        f.CancelButton->click();
    });
    // Cancel answers false and returns the picture to entry 24 applied to the original.
    EXPECT_FALSE(ok);
    EXPECT_FALSE(SameBitmap(picture, *before)) << "Cancel returns to what Apply applied";
    EXPECT_TRUE(SameBitmap(picture, *Effected(*before, 24)));

    const auto second = CopyOf(picture);
    Run(13, [&](TEffectsCTRLForm& f) {
        ClickEffect(f, 24);
        ClickEffect(f, 2);
        // reject is called directly, per the comment on this line.
        f.reject(); // the close box, Escape
    });
    EXPECT_TRUE(SameBitmap(picture, *second));
}

TEST_F(TEffectsDialog, ApplyKeepsPreviewsOnTheOriginalAndOkKeepsTheLastPreview)
{
    const auto before = CopyOf(picture);
    EXPECT_TRUE(Run(5, [&](TEffectsCTRLForm& f) {
        // Apply commits Posterize at 128 into the restore copy.
        f.cApplyEffect->click();
        EXPECT_TRUE(SameBitmap(*f.Protocol().RestoreCopy(), *Effected(*before, 5, 128)));
        ClickEffect(f, 6);
        // The following preview is built from the picture of the execute, not from the applied
        // result.
        EXPECT_TRUE(SameBitmap(picture, *Effected(*before, 6, 128))) << "Solarize of the picture of the execute";
        Type(f, 1, u"40"_s);
        EXPECT_TRUE(SameBitmap(picture, *Effected(*before, 6, 40)));
        f.OKButton->click();
    }));
    EXPECT_TRUE(SameBitmap(picture, *Effected(*before, 6, 40)));
    // Cancel after an Apply returns to the applied state, not to the execute's picture.
    const auto second = CopyOf(picture);
    // Entry 27 previews at opening with its start value of 2.
    EXPECT_FALSE(Run(27, [&](TEffectsCTRLForm& f) {
        EXPECT_TRUE(SameBitmap(picture, *Effected(*second, 27, 2)));
        f.cApplyEffect->click();
        ClickEffect(f, 14);
        EXPECT_TRUE(SameBitmap(picture, *Effected(*second, 14)));
        f.CancelButton->click();
    }));
    // Cancel returns to the applied entry 27, not to `second`.
    EXPECT_TRUE(SameBitmap(picture, *Effected(*second, 27, 2)));
}

// Sliders dragged over a large picture: one preview of the latest value, and its bytes are
// those of a single run of the effect.
TEST_F(TEffectsDialog, ABurstOfSliderMovesPreviewsOnlyTheLatestValue)
{
    TBitmap32 large;
    // A 640 by 480 picture makes each preview costly.
    FillTestPicture(large, 640, 480, 104);
    const auto before = CopyOf(large);
    Run(4, [&](TEffectsCTRLForm& f) {
        int changes = 0;
        // OnChange counts how often the picture changes; one change means the twelve moves gave
        // one preview.
        large.OnChange = [&](TBitmap32&) { ++changes; };
        f.Row(1).Slider->setFocus();
        // Each Right press moves the slider up one step, from 0 to 12.
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(f.Row(1).Slider, Qt::Key_Right);
        QApplication::processEvents();
        EXPECT_EQ(f.Parameters()[0], 12);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(SameBitmap(large, *Effected(*before, 4, 12)));
        // The handler refers to the lambda's local counter, so it is removed before the steps
        // return.
        large.OnChange = nullptr;
        f.OKButton->click();
    }, &large);
    EXPECT_TRUE(SameBitmap(large, *Effected(*before, 4, 12)));
}

TEST_F(TEffectsDialog, PreviewsRunUnderTheHourglass)
{
    // The wrapper form is expected to record one wait cursor for each preview.
    TCursorWatchedForm<TEffectsCTRLForm> watched;
    OnModal<TEffectsCTRLForm>([&](TEffectsCTRLForm& f) {
        ClickEffect(f, 18);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the default cursor once the preview is done";
        f.CancelButton->click();
    });
    watched.Execute(&picture, 3);
    // Two previews run here, one for entry 3 at execute and one for the click on 18, and a wait
    // cursor is expected for each.
    EXPECT_EQ(watched.Cursors, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
}

TEST_F(TEffectsDialog, TheNextDialogOfAnyKindOpensWhereTheLastWasClosed)
{
    QPoint closedAt;
    Run(1, [&](TEffectsCTRLForm& f) {
        f.move(170, 130);
        closedAt = f.pos();
        f.CancelButton->click();
    });
    // Closing stores the form's position in LastFormsPosX and LastFormsPosY.
    EXPECT_EQ(QPoint(LastFormsPosX, LastFormsPosY), closedAt);
    TMatrixEffectsCTRLForm matrix;
    OnModal<TMatrixEffectsCTRLForm>([&](TMatrixEffectsCTRLForm& m) {
        // A dialog of another kind opens at that stored position.
        EXPECT_EQ(m.pos(), closedAt);
        m.move(60, 40);
        m.OKButton->click();
    });
    matrix.Execute(&picture, 3);
    Run(1, [&](TEffectsCTRLForm& f) {
        // The effects form then opens where the matrix form was closed.
        EXPECT_EQ(f.pos(), matrix.pos());
        f.CancelButton->click();
    });
}

TEST_F(TEffectsDialog, GrabsOfTheDialog)
{
    for (const auto& [effect, name] : {std::pair{10, "standard-effects-dialog.png"},
                                       std::pair{13, "standard-effects-dialog-border.png"},
                                       std::pair{0, "standard-effects-dialog-none.png"}}) {
        // Structured bindings cannot be captured directly in C++17, so effect and name are
        // captured by init-capture.
        Run(effect, [&, effect = effect, name = name](TEffectsCTRLForm& f) {
            const QSize size = f.size();
            SaveGrab(f.grab().toImage(), name);
            // Only visible direct children of the form are required to lie inside its rectangle.
            for (QWidget* w : f.findChildren<QWidget*>())
                if (w->isVisible() && w->parentWidget() == &f) {
                    EXPECT_TRUE(f.rect().contains(w->geometry())) << effect << " " << w->objectName().toStdString();
                }
            for (int k = 0; k < 3; ++k) {
                const QLabel* label = f.Row(k + 1).MaxLabel;
                EXPECT_GE(label->width(), label->sizeHint().width()) << "the label shows whole";
            }
            // Entry 16 shows rows the grabbed entry may hide, but the window size must stay the
            // same.
            ClickEffect(f, 16);
            EXPECT_EQ(f.size(), size) << "choosing another effect does not resize the window";
            f.CancelButton->click();
        });
    }
}

} // namespace

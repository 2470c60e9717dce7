/*
 * Checks the Resize dialog, one shared instance from GetDlgImageSetSize that Execute runs modally
 * on a TBitmap32. RunDialog hands the test's work to a modal hook that does it on the shown dialog
 * and then clicks OK or Cancel. The test then reads Execute's result, the bitmap, NewWidth,
 * NewHeight and Anchor. The nine anchor buttons, ids 0 to 8 in AnchorGroup, pick where the old
 * picture lands when the size changes, and ticking Fit To New Size stretches it instead.
 */
#include "imageeditor/XImgDlgSetSize.h"

#include "common/DialogLayoutChecks.h"
#include "common/MarkedPicture.h"
#include "imageeditor/support/ImgEditorTestSupport.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Bitmap32.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ResizeDialogTest : testing::Test {
    TFreshEditorRun Fresh;
    TDlgImageSetSize& Dialog = GetDlgImageSetSize();

    void SetUp() override
    {
        // The dialog lives through the run; each test starts from its first state.
        Dialog.cWButton[0]->setChecked(true);
        // Fit keeps its state from one Execute to the next, so without this reset a test that
        // ticked it would make the next test stretch.
        Dialog.cEditFit->setChecked(false);
    }
    static void TypeInto(QSpinBox& spin, int value)
    {
        // Select all, then type: the digits replace the old value, and no key confirms it.
        spin.selectAll();
        QTest::keyClicks(&spin, QString::number(value));
    }
    // Runs Execute with work done on the shown dialog, then the button that closes it.
    bool RunDialog(TBitmap32* bitmap, const std::function<void()>& work, QPushButton* close)
    {
        // The hook is scoped to this call, so it answers only the modal loop that this Execute
        // starts.
        TModalHookScope hook([&](QDialog&) {
            work();
            QTest::mouseClick(close, Qt::LeftButton);
        });
        return Dialog.Execute(bitmap);
    }
};

TEST_F(ResizeDialogTest, IsOneToolWindowWithItsControls)
{
    EXPECT_EQ(&Dialog, &GetDlgImageSetSize());
    EXPECT_EQ(Dialog.windowTitle(), u"Resize"_s);
    EXPECT_TRUE(Dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(Dialog.cEditFit->text(), u"Fit To New Size"_s);
    for (QSpinBox* edit : {Dialog.cEdit_Width, Dialog.cEdit_Height}) {
        EXPECT_EQ(edit->minimum(), 1);
        EXPECT_EQ(edit->maximum(), 10000);
    }
    ASSERT_EQ(Dialog.ListBox1->count(), 11);
    EXPECT_EQ(Dialog.ListBox1->item(0)->text(), u"4x4 Pixel"_s);
    EXPECT_EQ(Dialog.ListBox1->item(10)->text(), u"4096x4096 Pixel"_s);
    // Button n is named cWButtonn and has id n in the group, so the id read back is the anchor
    // number itself.
    for (int tag = 0; tag < 9; ++tag) {
        EXPECT_EQ(Dialog.cWButton[size_t(tag)]->objectName(), u"cWButton%1"_s.arg(tag));
        EXPECT_EQ(Dialog.AnchorGroup->id(Dialog.cWButton[size_t(tag)]), tag);
    }
    EXPECT_TRUE(Dialog.OKButton->isDefault());
}

TEST_F(ResizeDialogTest, WithoutABitmapNothingOpens)
{
    bool shown = false;
    TModalHookScope hook([&](QDialog& d) {
        shown = true;
        d.reject();
    });
    // A null bitmap makes Execute return false before any dialog shows, so the hook never runs.
    EXPECT_FALSE(Dialog.Execute(nullptr));
    EXPECT_FALSE(shown);
}

TEST_F(ResizeDialogTest, EveryPresetFillsBothEditsAndTypingClearsTheSelection)
{
    TBitmap32 bitmap(30, 20);
    bitmap.Clear(clRed32);
    RunDialog(&bitmap, [&] {
        EXPECT_EQ(Dialog.cEdit_Width->value(), 30);
        EXPECT_EQ(Dialog.cEdit_Height->value(), 20);
        for (int item = 0; item < 11; ++item) {
            Dialog.ListBox1->setCurrentRow(item);
            // Each row doubles the side: row 0 gives 4, row 8 gives 4 << 8 = 1024, and row 10
            // gives 4096.
            const int side = 4 << item;
            EXPECT_EQ(Dialog.cEdit_Width->value(), side) << item;
            EXPECT_EQ(Dialog.cEdit_Height->value(), side) << item;
            EXPECT_TRUE(Dialog.ListBox1->item(item)->isSelected()) << "the item stays selected";
        }
        Dialog.ListBox1->setCurrentRow(8);
        ASSERT_EQ(Dialog.cEdit_Width->value(), 1024);
        // Typing a height clears the preset's selection but leaves the width that the preset set,
        // 1024.
        TypeInto(*Dialog.cEdit_Height, 77);
        EXPECT_TRUE(Dialog.ListBox1->selectedItems().isEmpty());
        EXPECT_EQ(Dialog.cEdit_Width->value(), 1024);
        EXPECT_EQ(Dialog.NewWidth, 30) << "typing changes nothing before OK";
        EXPECT_EQ(bitmap.Width(), 30);
    }, Dialog.CancelButton);
    EXPECT_EQ(bitmap.Width(), 30);
    EXPECT_EQ(bitmap.Pixel(0, 0), clRed32);
    EXPECT_EQ(Dialog.NewWidth, 30);
    EXPECT_EQ(Dialog.NewHeight, 20);
}

TEST_F(ResizeDialogTest, FitToNewSizeStretchesAndAnAnchorButtonUnticksIt)
{
    TBitmap32 bitmap(100, 100);
    bitmap.FillRect(0, 0, 50, 100, clRed32);
    bitmap.FillRect(50, 0, 100, 100, clBlue32);
    // With a linear stretch filter on the bitmap, the seam at column 100 comes out blended.
    bitmap.SetStretchFilter(TStretchFilter::sfLinear);
    const bool ok = RunDialog(&bitmap, [&] {
        QTest::mouseClick(Dialog.cWButton[4], Qt::LeftButton);
        QTest::mouseClick(Dialog.cEditFit, Qt::LeftButton);
        ASSERT_TRUE(Dialog.cEditFit->isChecked());
        // Anchor 2 unticks Fit and becomes the Anchor; ticking Fit again makes OK stretch all the
        // same.
        QTest::mouseClick(Dialog.cWButton[2], Qt::LeftButton);
        EXPECT_FALSE(Dialog.cEditFit->isChecked()) << "an anchor button unticks it";
        EXPECT_EQ(Dialog.Anchor, 2);
        QTest::mouseClick(Dialog.cEditFit, Qt::LeftButton);
        // Only the width is typed, so the height stays 100 and the picture goes from 100 x 100 to
        // 200 x 100.
        TypeInto(*Dialog.cEdit_Width, 200);
    }, Dialog.OKButton);
    ASSERT_TRUE(ok);
    ASSERT_EQ(bitmap.Width(), 200);
    ASSERT_EQ(bitmap.Height(), 100);
    EXPECT_EQ(Dialog.NewWidth, 200);
    EXPECT_EQ(Dialog.NewHeight, 100);
    EXPECT_EQ(bitmap.Pixel(10, 50), clRed32);
    // Doubling the width maps old column x to about 2x: the red columns 0 to 49 now cover 0 to 99,
    // and blue covers the rest.
    EXPECT_EQ(bitmap.Pixel(90, 50), clRed32) << "the red half now spans 100 columns";
    EXPECT_EQ(bitmap.Pixel(110, 50), clBlue32);
    EXPECT_EQ(bitmap.Pixel(199, 99), clBlue32);
    const TColor32 seam = bitmap.Pixel(100, 50);
    EXPECT_TRUE(RedComponent(seam) > 0 && BlueComponent(seam) > 0) << "the linear filter blends the seam";
}

TEST_F(ResizeDialogTest, EachAnchorButtonPlacesTheOldPictureAfterTheLayout)
{
    // Growing 10 x 10 to 30 x 20: columns at 0, 10, 20, rows at 0, 5, 10.
    const QPoint origins[9] = {{0, 0}, {10, 0}, {20, 0}, {0, 5}, {10, 5}, {20, 5}, {0, 10}, {10, 10}, {20, 10}};
    // Each origin is the leftover space split by the button's column and row: (30 - 10) / 2 = 10
    // per column step and (20 - 10) / 2 = 5 per row step, so tag 5 (column 2, row 1) puts the old
    // picture at (20, 5).
    for (int tag = 0; tag < 9; ++tag) {
        TBitmap32 bitmap;
        MakeMarked(bitmap);
        const bool ok = RunDialog(&bitmap, [&] {
            QTest::mouseClick(Dialog.cWButton[size_t(tag)], Qt::LeftButton);
            TypeInto(*Dialog.cEdit_Width, 30);
            TypeInto(*Dialog.cEdit_Height, 20);
        }, Dialog.OKButton);
        ASSERT_TRUE(ok) << tag;
        ASSERT_EQ(bitmap.Width(), 30);
        ASSERT_EQ(bitmap.Height(), 20);
        const QPoint o = origins[tag];
        EXPECT_EQ(bitmap.Pixel(o.x(), o.y()), Marked(0, 0)) << "anchor " << tag;
        EXPECT_EQ(bitmap.Pixel(o.x() + 9, o.y() + 9), Marked(9, 9)) << "anchor " << tag;
        EXPECT_EQ(bitmap.Pixel(o.x() + 3, o.y() + 6), Marked(3, 6)) << "anchor " << tag;
        // A pixel in the same row that the old picture does not reach: column 29 when the picture
        // starts at the left edge, otherwise column 0; new space is transparent white.
        const QPoint outside = o.x() == 0 ? QPoint(29, o.y()) : QPoint(0, o.y());
        EXPECT_EQ(bitmap.Pixel(outside.x(), outside.y()), clTransparentWhite32) << "anchor " << tag;
    }
}

TEST_F(ResizeDialogTest, TheAnchorAndItsButtonStartAtZeroEachTimeWhileFitKeepsItsState)
{
    TBitmap32 bitmap;
    MakeMarked(bitmap);
    RunDialog(&bitmap, [&] {
        QTest::mouseClick(Dialog.cWButton[8], Qt::LeftButton);
        QTest::mouseClick(Dialog.cEditFit, Qt::LeftButton);
    }, Dialog.CancelButton);
    // Cancel keeps the 10 x 10 marked picture exactly as it was.
    EXPECT_EQ(bitmap.Width(), 10) << "Cancel leaves the bitmap";
    EXPECT_EQ(bitmap.Pixel(4, 4), Marked(4, 4));
    RunDialog(&bitmap, [&] {
        // The dialog shows the anchor it will apply.
        EXPECT_EQ(Dialog.Anchor, 0);
        EXPECT_TRUE(Dialog.cWButton[0]->isChecked());
        EXPECT_FALSE(Dialog.cWButton[8]->isChecked());
        EXPECT_EQ(Dialog.AnchorGroup->checkedId(), 0);
        EXPECT_TRUE(Dialog.cEditFit->isChecked());
        QTest::mouseClick(Dialog.cEditFit, Qt::LeftButton);
        TypeInto(*Dialog.cEdit_Width, 12);
    }, Dialog.OKButton);
    // Anchor 0 as Execute set it and its button shows.
    ASSERT_EQ(bitmap.Width(), 12);
    // Growing from 10 to 12 wide at anchor 0 keeps the old columns 0 to 9 and adds columns 10 and
    // 11 as transparent white.
    EXPECT_EQ(bitmap.Pixel(0, 0), Marked(0, 0));
    EXPECT_EQ(bitmap.Pixel(11, 0), clTransparentWhite32);
    EXPECT_EQ(Dialog.Bitmap, nullptr) << "the bitmap is not kept between uses";
}

TEST_F(ResizeDialogTest, TheCloseBoxIsCancel)
{
    TBitmap32 bitmap;
    MakeMarked(bitmap);
    bool ok = true;
    {
        // Closing with the window's close box ends the dialog with mrCancel, so the typed width of
        // 50 is dropped.
        TModalHookScope hook([&](QDialog& d) {
            TypeInto(*Dialog.cEdit_Width, 50);
            d.close();
        });
        ok = Dialog.Execute(&bitmap);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(Dialog.result(), mrCancel);
    EXPECT_EQ(bitmap.Width(), 10);
}

TEST_F(ResizeDialogTest, OpensWhereTheLastDialogClosedAndRemembersWhereItCloses)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    TBitmap32 bitmap(8, 8);
    QPoint shownAt;
    RunDialog(&bitmap, [&] {
        shownAt = Dialog.pos();
        // On the first opening, with no position stored, the dialog lands where DialogPosition
        // puts a dialog of this size on the primary screen.
        EXPECT_EQ(shownAt, DialogPosition(screen, Dialog.size())) << "unset: centred";
        Dialog.move(130, 90);
    }, Dialog.CancelButton);
    EXPECT_EQ(LastFormsPosX, 130);
    EXPECT_EQ(LastFormsPosY, 90);
    // The second opening, this time closed with OK, comes up where the first was left.
    RunDialog(&bitmap, [&] { EXPECT_EQ(Dialog.pos(), QPoint(130, 90)); }, Dialog.OKButton);
}

TEST_F(ResizeDialogTest, GrabOfTheDialog)
{
    TBitmap32 bitmap(256, 256);
    RunDialog(&bitmap, [&] {
        // Preset row 6 and the centre anchor set the state for the grab.
        Dialog.ListBox1->setCurrentRow(6);
        QTest::mouseClick(Dialog.cWButton[4], Qt::LeftButton);
        GrabAndCheckLaidOut(Dialog, "imgsettings-resize.png");
        EXPECT_TRUE(VelmoranTests::ControlsAreLaidOut(Dialog));
    }, Dialog.CancelButton);
}

} // namespace

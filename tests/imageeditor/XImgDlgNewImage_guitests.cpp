/*
 * Checks the shared new-image dialog, which GetDlgNewImage returns as the same instance each time
 * and which Execute runs modally for a view, a width, a height and a colour. Each test hands its
 * work to RunDialog, whose modal hook does that work on the shown dialog and then clicks OK or
 * Cancel. The test then reads Execute's result, the view's bitmap and layers, and the dialog's
 * NewWidth, NewHeight and Color. OK replaces the view's picture with a filled one and removes its
 * layers, while Cancel leaves the view alone.
 */
#include "imageeditor/XImgDlgNewImage.h"

#include "common/DialogLayoutChecks.h"
#include "imageeditor/support/ImgEditorTestSupport.h"
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "imaging/layers/XGR32_ExtLayers.h"
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageView.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct NewImageDialogTest : testing::Test {
    TFreshEditorRun Fresh;
    // Dialog refers to the one shared instance, so a control state left by an earlier test stays
    // unless Execute or the test resets it.
    TDlgNewImage& Dialog = GetDlgNewImage();
    TImgView32 View;

    void SetUp() override
    {
        // A known 64 x 32 red picture makes any change visible: after Cancel the width is still 64
        // and pixel (0, 0) is still red.
        View.SetSize(300, 300);
        View.Bitmap().SetSize(64, 32);
        View.Bitmap().Clear(clRed32);
    }
    static void TypeInto(QSpinBox& spin, int value)
    {
        // Selecting all first makes the typed digits replace the value instead of joining it; no
        // key confirms the edit.
        spin.selectAll();
        QTest::keyClicks(&spin, QString::number(value));
    }
    bool RunDialog(int width, int height, TColor32 color, const std::function<void()>& work, QPushButton* close)
    {
        // The hook fires once the modal dialog is up, so the work sees the fields Execute filled
        // in; the click on close ends the modal loop and Execute's bool comes back.
        TModalHookScope hook([&](QDialog&) {
            work();
            QTest::mouseClick(close, Qt::LeftButton);
        });
        return Dialog.Execute(&View, width, height, color);
    }
};

TEST_F(NewImageDialogTest, IsOneToolWindowOnTopWithItsControls)
{
    EXPECT_EQ(&Dialog, &GetDlgNewImage());
    EXPECT_EQ(Dialog.windowTitle(), u"New Image Properties"_s);
    EXPECT_TRUE(Dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(Dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Dialog.cTrasparent->text(), u"Backround Trasparent"_s);
    EXPECT_EQ(Dialog.ListBox1->count(), 11);
    EXPECT_EQ(Dialog.ListBox1->item(5)->text(), u"128x128 Pixel"_s);
    // Without a view to fill, Execute returns false.
    EXPECT_FALSE(Dialog.Execute(nullptr, 10, 10, clRed32));
}

TEST_F(NewImageDialogTest, ExecuteShowsTheArgumentsAndOkMakesTheImageWithoutLayers)
{
    // Ticked before Execute to show that each Execute starts with the box unticked.
    Dialog.cTrasparent->setChecked(true);
    const bool ok = RunDialog(640, 480, 0x80336699u, [&] {
        EXPECT_EQ(Dialog.cEdit_Width->value(), 640);
        EXPECT_EQ(Dialog.cEdit_Height->value(), 480);
        EXPECT_EQ(Dialog.cEditColor->Swatch().SelectedColor(), 0x80336699u);
        EXPECT_FALSE(Dialog.cTrasparent->isChecked());
        // A layer added while the dialog is open must be gone after OK, which leaves the view with
        // no layers.
        View.Layers().Add<TExtBitmapLayer>();
        TypeInto(*Dialog.cEdit_Width, 300);
        TypeInto(*Dialog.cEdit_Height, 200);
        EXPECT_EQ(View.Bitmap().Width(), 64) << "typing changes nothing before OK";
    }, Dialog.OKButton);
    ASSERT_TRUE(ok);
    EXPECT_EQ(View.Bitmap().Width(), 300);
    EXPECT_EQ(View.Bitmap().Height(), 200);
    EXPECT_EQ(View.Layers().Count(), 0);
    // The far corner (299, 199) carries the colour, so the fill covers the whole 300 x 200
    // picture.
    EXPECT_EQ(View.Bitmap().Pixel(299, 199), 0x80336699u);
    EXPECT_EQ(Dialog.NewWidth, 300);
    EXPECT_EQ(Dialog.NewHeight, 200);
    EXPECT_EQ(Dialog.Color, 0x80336699u);
}

TEST_F(NewImageDialogTest, TransparentGivesTransparentWhiteWhateverTheSwatchShows)
{
    const bool ok = RunDialog(20, 10, clBlue32, [&] {
        // Row 2 is the 16 x 16 preset, so the width becomes 16 instead of the 20 passed in.
        Dialog.ListBox1->setCurrentRow(2);
        // With Transparent ticked, OK fills with transparent white while the swatch goes on
        // showing blue, so Color holds the fill and not the swatch.
        QTest::mouseClick(Dialog.cTrasparent, Qt::LeftButton);
    }, Dialog.OKButton);
    ASSERT_TRUE(ok);
    EXPECT_EQ(View.Bitmap().Width(), 16);
    EXPECT_EQ(View.Bitmap().Pixel(7, 7), clTransparentWhite32);
    EXPECT_EQ(Dialog.Color, clTransparentWhite32);
    EXPECT_EQ(Dialog.cEditColor->Swatch().SelectedColor(), clBlue32);
}

TEST_F(NewImageDialogTest, PickingAColourUnticksTransparent)
{
    const bool ok = RunDialog(20, 10, clBlue32, [&] {
        QTest::mouseClick(Dialog.cTrasparent, Qt::LeftButton);
        ASSERT_TRUE(Dialog.cTrasparent->isChecked());
        // What the shared pop-up does for each change made in it.
        Dialog.cEditColor->Swatch().ColorChangedInPicker(0xFF00FF00u);
        // A colour coming from the picker unticks Transparent, so OK fills with that colour.
        EXPECT_FALSE(Dialog.cTrasparent->isChecked());
    }, Dialog.OKButton);
    ASSERT_TRUE(ok);
    EXPECT_EQ(View.Bitmap().Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(Dialog.Color, 0xFF00FF00u);
}

TEST_F(NewImageDialogTest, CancelLeavesTheViewAndTheFields)
{
    View.Layers().Add<TExtBitmapLayer>();
    // The width typed and the colour picked are dropped on Cancel: NewWidth, NewHeight and Color
    // keep Execute's arguments, and the earlier layer survives.
    const bool ok = RunDialog(50, 40, clBlue32, [&] {
        TypeInto(*Dialog.cEdit_Width, 900);
        Dialog.cEditColor->Swatch().ColorChangedInPicker(0xFF00FF00u);
    }, Dialog.CancelButton);
    EXPECT_FALSE(ok);
    EXPECT_EQ(View.Bitmap().Width(), 64);
    EXPECT_EQ(View.Bitmap().Pixel(0, 0), clRed32);
    EXPECT_EQ(View.Layers().Count(), 1);
    EXPECT_EQ(Dialog.NewWidth, 50);
    EXPECT_EQ(Dialog.NewHeight, 40);
    EXPECT_EQ(Dialog.Color, clBlue32);
    EXPECT_EQ(Dialog.View, nullptr) << "the view is not kept between uses";
}

// The editor's selection frame bound to a layer, its grid and a panel that follows the frame:
// the new image frees them all, and each holder hears of it before its layer goes.
TEST_F(NewImageDialogTest, TheLayersGoThroughTheCollectionSoNoHolderKeepsAFreedOne)
{
    // Added bottom to top: grid, bitmap layer, then the rubber band frame bound to that layer; the
    // expected order of destruction, frame, layer, grid, is top first.
    auto* grid = View.Layers().Add<TGridLayer>();
    auto* layer = View.Layers().Add<TExtBitmapLayer>();
    layer->Bitmap().SetSize(8, 8, clBlack32);
    auto* frame = View.Layers().Add<TExtRubberBandLayer>();
    frame->SetChildLayer(layer);
    ASSERT_EQ(frame->ChildLayer(), layer);

    // These references turn false once their layer is freed, which shows that each layer really
    // went.
    TLayerRef<TExtRubberBandLayer> frameRef(frame);
    TLayerRef<TGridLayer> gridRef(grid);
    TLayerRef<TExtBitmapLayer> layerRef(layer);
    QStringList gone;
    frame->OnDestroy = [&](TCustomLayer*) { gone << u"frame"_s; };
    grid->OnDestroy = [&](TCustomLayer*) { gone << u"grid"_s; };
    layer->OnDestroy = [&](TCustomLayer* sender) {
        gone << u"layer"_s;
        // While the frame is still there, it must have let go of its layer or do so now.
        EXPECT_EQ(sender, layer);
    };

    ASSERT_TRUE(RunDialog(30, 30, clWhite32, [] {}, Dialog.OKButton));
    EXPECT_EQ(View.Layers().Count(), 0);
    EXPECT_FALSE(frameRef);
    EXPECT_FALSE(gridRef);
    EXPECT_FALSE(layerRef);
    EXPECT_EQ(gone, (QStringList{u"frame"_s, u"layer"_s, u"grid"_s})) << "top first";
    // A new frame and grid in the same view work on the new image.
    auto* newFrame = View.Layers().Add<TExtRubberBandLayer>();
    auto* newLayer = View.Layers().Add<TExtBitmapLayer>();
    newFrame->SetChildLayer(newLayer);
    EXPECT_EQ(newFrame->ChildLayer(), newLayer);
}

TEST_F(NewImageDialogTest, OpensAtTheSharedPosition)
{
    // Execute moves the dialog to the stored position and writes back where it was when it closed,
    // even on Cancel.
    LastFormsPosX = 140;
    LastFormsPosY = 110;
    RunDialog(20, 20, clWhite32, [&] {
        EXPECT_EQ(Dialog.pos(), QPoint(140, 110));
        Dialog.move(150, 120);
    }, Dialog.CancelButton);
    EXPECT_EQ(LastFormsPosX, 150);
    EXPECT_EQ(LastFormsPosY, 120);
}

TEST_F(NewImageDialogTest, GrabOfTheDialog)
{
    // Preset row 6 and a half-transparent colour set the state for the grab, which is saved under
    // the given name and then checked for a laid-out set of controls.
    RunDialog(256, 256, 0x80FF8000u, [&] {
        Dialog.ListBox1->setCurrentRow(6);
        GrabAndCheckLaidOut(Dialog, "imgsettings-newimage.png");
        EXPECT_TRUE(VelmoranTests::ControlsAreLaidOut(Dialog));
    }, Dialog.CancelButton);
}

} // namespace

/*
 * Drives the layer-properties panel as a shown widget, bound to the selection frame that the
 * shared scene puts around a bitmap layer. Each test changes one side and checks that the other
 * side followed. That side is either the panel's controls, changed by typing, clicking or setting
 * values, or the layer and frame, changed by dragging, freeing or resizing. Width and height are
 * held back until Return and dropped when the edit loses focus, while the name goes into the layer
 * with each keystroke. Binding the frame again refreshes the panel after the scene has been
 * changed behind its back.
 */
#include "imageeditor/xImgFrameForExtraRubberLayer.h"

#include "common/MarkedPicture.h"
#include "imageeditor/XImgDlgSetSize.h"
#include "imageeditor/support/ImgEditorTestSupport.h"
#include "imageeditor/support/LayerScene.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The scene with the panel shown beside it and bound to its frame.
struct TShownLayerPanel : testing::Test, TLayerScene {
    // Bases are built before members, so the scene's Frame, Layer and View already exist when
    // these aliases are initialised.
    TExtRubberBandLayer* selection = Frame;
    TExtBitmapLayer* layer = Layer;
    TCustomImage32& view = View;
    TFrameForImageExtraRLayer panel;
    void SetUp() override
    {
        // The panel must be exposed before any isVisible check, because isVisible reports false
        // for the children of a window that is not shown.
        panel.resize(260, 330);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // Binding fills every edit from the frame's child layer, so tests that change the layer
        // behind the panel's back bind again to refresh it.
        panel.BindSelectionFrame(selection);
    }
    // Selecting all first makes the typed text replace the old value, and Return commits it, which
    // the size edits need before they apply anything.
    void Type(QAbstractSpinBox* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

} // namespace

// These are the scene's starting values: the layer is at 50, 50, scaled by 1, 40 x 30 pixels,
// opaque and named Layer1.
TEST_F(TShownLayerPanel, ABitmapLayerShowsBothGroupsWithItsValues)
{
    EXPECT_EQ(panel.LayerKind(), lkBitmap);
    EXPECT_TRUE(panel.GroupBoxForTrans->isVisible());
    EXPECT_TRUE(panel.Panel1->isVisible());
    EXPECT_EQ(panel.GroupBoxForTrans->title(), QStringLiteral("Transformations"));
    EXPECT_EQ(panel.cVisible->text(), QStringLiteral(" Visible"));
    EXPECT_EQ(panel.cOpacity->toolTip(), QStringLiteral("Set Selected Layer Opacity"));
    EXPECT_EQ(panel.cPositionX->value(), 50);
    EXPECT_EQ(panel.cScalingX->value(), 1);
    EXPECT_EQ(panel.cScalingX->decimals(), 2);
    EXPECT_EQ(panel.cScalingX->singleStep(), 0.1);
    EXPECT_EQ(panel.cAngle->singleStep(), 1);
    EXPECT_TRUE(panel.cVisible->isChecked());
    EXPECT_EQ(panel.cOpacity->value(), 255);
    EXPECT_EQ(panel.cOpacityText->text(), QStringLiteral("255"));
    EXPECT_EQ(panel.cWidth->value(), 40);
    EXPECT_EQ(panel.cHeight->value(), 30);
    EXPECT_EQ(panel.cWidth->maximum(), 10000);
    EXPECT_EQ(panel.cName->text(), QStringLiteral("Layer1"));
    // In the pivot menu, index 3 moves the pivot to the top-right corner and index 5, used below,
    // moves it to the bottom-right.
    ASSERT_EQ(panel.cMenuForPivot->actions().size(), 9);
    EXPECT_EQ(panel.cMenuForPivot->actions()[3]->text(), QStringLiteral("Move Pivot to TopRight"));
    GrabAndCheckLaidOut(panel, "layer-panel-bitmap.png");
}

TEST_F(TShownLayerPanel, TypingAnAngleRotatesTheLayerAtOnceAndTheOtherValuesStay)
{
    // Return after 45 applies the angle, and the checks that follow show that the refresh of all
    // edits it triggers leaves position and scale alone.
    Type(panel.cAngle, QStringLiteral("45"));
    EXPECT_EQ(layer->Angle(), 45);
    EXPECT_EQ(panel.cAngle->value(), 45);
    EXPECT_EQ(panel.cPositionX->value(), 50);
    EXPECT_EQ(panel.cPositionY->value(), 50);
    EXPECT_EQ(panel.cScalingY->value(), 1);
    Type(panel.cPositionY, QStringLiteral("12.5"));
    // 12.5 is exact in float, so plain equality holds; 0.3 is not, hence the float comparison for
    // the skew.
    EXPECT_EQ(layer->PositionY(), 12.5f);
    EXPECT_EQ(layer->PositionX(), 50);
    Type(panel.cSkewX, QStringLiteral("0.3"));
    EXPECT_FLOAT_EQ(layer->SkewX(), 0.3f);
    EXPECT_EQ(layer->Angle(), 45);
}

TEST_F(TShownLayerPanel, TheEditsFollowADragOfTheSelectionFrame)
{
    // A move by (15, 7), then the right side by +20 (ScaleX 1 + 20 / 40).
    view.MouseMove(0, 70, 65);
    // The layer is grabbed inside the frame at (70, 65), and the position follows the cursor
    // during the drag: +10 at (80, 70) gives 60.
    view.MouseDown(TMouseButton::mbLeft, ssLeft, 70, 65);
    view.MouseMove(ssLeft, 80, 70);
    EXPECT_EQ(panel.cPositionX->value(), 60) << "while it moves";
    view.MouseMove(ssLeft, 85, 72);
    view.MouseUp(TMouseButton::mbLeft, 0, 85, 72);
    // After the release at (85, 72) the move is (15, 7), so 50 + 15 = 65 and 50 + 7 = 57.
    EXPECT_EQ(panel.cPositionX->value(), 65);
    EXPECT_EQ(panel.cPositionY->value(), 57);
    // The moved layer's right side lies at 65 + 40 = 105, and dragging it to 125 widens it to 60,
    // a scale of 60 / 40 = 1.5.
    Drag({105, 72}, {125, 72});
    EXPECT_EQ(panel.cScalingX->value(), 1.5);
    EXPECT_EQ(layer->PositionX(), 65) << "the edits' refresh changed nothing back";
}

TEST_F(TShownLayerPanel, NothingSelectedHidesBothGroupsAndShowsTheDefaults)
{
    // Detaching the child layer leaves the frame empty, and it is the second bind that makes the
    // panel notice.
    selection->SetChildLayer(nullptr);
    panel.BindSelectionFrame(selection);
    EXPECT_EQ(panel.LayerKind(), lkNothing);
    EXPECT_FALSE(panel.GroupBoxForTrans->isVisible());
    EXPECT_FALSE(panel.Panel1->isVisible());
    for (QDoubleSpinBox* edit : {panel.cAngle, panel.cPositionX, panel.cPositionY, panel.cScalingX, panel.cScalingY,
                                 panel.cSkewX, panel.cSkewY, panel.cPivotPointX, panel.cPivotPointY})
        EXPECT_EQ(edit->value(), 0) << edit->objectName().toStdString();
    EXPECT_EQ(panel.cOpacity->value(), 255);
    EXPECT_EQ(panel.cOpacityText->text(), QStringLiteral("255"));
    EXPECT_TRUE(panel.cName->text().isEmpty());
    EXPECT_FALSE(panel.cInterpolate->isChecked());
    GrabAndCheckLaidOut(panel, "layer-panel-nothing.png");
}

TEST_F(TShownLayerPanel, ClearingTheNamePutsItBackTypingANewOneRenames)
{
    std::vector<QString> renamed;
    panel.OnLayerNameChanged = [&](TPropertyLayer*, const QString& name) { renamed.push_back(name); };
    // Deleting the whole name is refused, and both the edit and the layer go back to Layer1 rather
    // than an empty name.
    panel.cName->selectAll();
    QTest::keyClick(panel.cName, Qt::Key_Delete);
    EXPECT_EQ(panel.cName->text(), QStringLiteral("Layer1"));
    EXPECT_EQ(layer->Name(), QStringLiteral("Layer1"));
    panel.cName->selectAll();
    // keyClicks types one character at a time and the name applies with each one, so the callback
    // may also see partial names; only the last is checked.
    QTest::keyClicks(panel.cName, QStringLiteral("Sky"));
    EXPECT_EQ(layer->Name(), QStringLiteral("Sky"));
    ASSERT_FALSE(renamed.empty());
    EXPECT_EQ(renamed.back(), QStringLiteral("Sky"));
}

TEST_F(TShownLayerPanel, MovePivotToBottomRightShowsThePivotThere)
{
    // Bottom-right puts the pivot at the layer's width and height, 40 and 30.
    panel.cMenuForPivot->actions()[5]->trigger();
    EXPECT_EQ(panel.cPivotPointX->value(), 40);
    EXPECT_EQ(panel.cPivotPointY->value(), 30);
    EXPECT_EQ(layer->PivotX(), 40);
}

TEST_F(TShownLayerPanel, OpacityFilterCroppingAndVisibilityGoIntoTheLayer)
{
    // The opacity control sets the bitmap's master alpha, and its label mirrors the number.
    panel.cOpacity->setValue(128);
    EXPECT_EQ(layer->Bitmap().MasterAlpha(), 128);
    EXPECT_EQ(panel.cOpacityText->text(), QStringLiteral("128"));
    // A checked interpolate box switches the bitmap to linear stretching. Cropped and visible pass
    // straight to the layer, and the visible box starts checked, so one click hides the layer.
    QTest::mouseClick(panel.cInterpolate, Qt::LeftButton);
    EXPECT_EQ(layer->Bitmap().StretchFilter(), TStretchFilter::sfLinear);
    QTest::mouseClick(panel.cCropped, Qt::LeftButton);
    EXPECT_TRUE(layer->Cropped());
    QTest::mouseClick(panel.cVisible, Qt::LeftButton);
    EXPECT_FALSE(layer->Visible());
}

TEST_F(TShownLayerPanel, ASizeIsOnlyPendingUntilItIsConfirmed)
{
    layer->Bitmap().SetPixel(0, 0, clBlue32);
    panel.cWidth->setFocus();
    // stepUp and the typed 80 only change the edit, and the bitmap keeps its 40-pixel width and
    // its pixels until Return.
    panel.cWidth->stepUp();
    panel.cWidth->selectAll();
    QTest::keyClicks(panel.cWidth, QStringLiteral("80"));
    EXPECT_EQ(layer->Bitmap().Width(), 40) << "stepping and typing keep the layer's pixels";
    EXPECT_EQ(layer->Bitmap().Pixel(0, 0), clBlue32);
    QTest::keyClick(panel.cWidth, Qt::Key_Return);
    // On Return only the width changes: the height stays 30 and the frame's child width follows.
    EXPECT_EQ(layer->Bitmap().Width(), 80);
    EXPECT_EQ(layer->Bitmap().Height(), 30);
    EXPECT_EQ(selection->ChildWidth(), 80);
    EXPECT_EQ(panel.cWidth->value(), 80);

    // A pending size that loses the focus goes back to the layer's.
    panel.cHeight->setFocus();
    panel.cHeight->selectAll();
    QTest::keyClicks(panel.cHeight, QStringLiteral("5"));
    panel.cName->setFocus();
    // Processing events delivers the focus change, which drops the pending 5 and restores the
    // layer's 30.
    QApplication::processEvents();
    EXPECT_EQ(layer->Bitmap().Height(), 30);
    EXPECT_EQ(panel.cHeight->value(), 30);
}

TEST_F(TShownLayerPanel, TheSizeButtonResizesThroughTheResizeDialog)
{
    TFreshEditorRun fresh;
    // The marked picture replaces the layer's pixels at a width of 10, as the cancel check shows,
    // and binding again gives the panel that size.
    MakeMarked(layer->Bitmap());
    panel.BindSelectionFrame(selection);
    TDlgImageSetSize& dialog = GetDlgImageSetSize();
    // Each run clicks the size button. The modal hook runs inside the resize dialog: it checks
    // that the dialog opened at the layer's width, enters the given width and a height of 5, and
    // leaves through the given button.
    const auto run = [&](int width, QPushButton* TDlgImageSetSize::*button) {
        TModalHookScope hook([&](QDialog&) {
            EXPECT_EQ(dialog.cEdit_Width->value(), layer->Bitmap().Width()) << "it starts at the layer's size";
            dialog.cEdit_Width->setValue(width);
            dialog.cEdit_Height->setValue(5);
            QTest::mouseClick(dialog.*button, Qt::LeftButton);
        });
        QTest::mouseClick(panel.cButtonSize, Qt::LeftButton);
    };
    run(30, &TDlgImageSetSize::CancelButton);
    EXPECT_EQ(layer->Bitmap().Width(), 10) << "cancelled";
    run(16, &TDlgImageSetSize::OKButton);
    EXPECT_EQ(layer->Bitmap().Width(), 16);
    EXPECT_EQ(layer->Bitmap().Height(), 5);
    // (9, 4) is the last column of the 10-pixel picture and the last row at height 5, so it keeps
    // its mark only if the picture stays anchored at the top-left.
    EXPECT_EQ(layer->Bitmap().Pixel(9, 4), Marked(9, 4)) << "the first anchor keeps the picture at the top-left";
    EXPECT_EQ(selection->ChildWidth(), 16);
    EXPECT_EQ(panel.cWidth->value(), 16);
    EXPECT_EQ(panel.cHeight->value(), 5);
}

TEST_F(TShownLayerPanel, AFreedLayerLeavesThePanelEmpty)
{
    // Freeing the layer empties the panel without a new bind.
    layer->Free();
    EXPECT_EQ(panel.LayerKind(), lkNothing);
    EXPECT_FALSE(panel.GroupBoxForTrans->isVisible());
    EXPECT_FALSE(panel.Panel1->isVisible());
    EXPECT_TRUE(panel.cName->text().isEmpty());
    // Its controls are inert now.
    panel.cAngle->setValue(30);
    panel.cOpacity->setValue(3);
    panel.MovePivottoCenter1Click(1);
    view.Layers().Clear();
    EXPECT_EQ(panel.SelectionFrame(), nullptr);
    panel.cAngle->setValue(31);
}

// A layer 0 pixels wide or high reads as it is ("Width 1" stood for a layer without width), the
// minimum of 1 still holds for what is typed or stepped to, and a size typed into the panel of
// such a layer is applied as for any other, the side that is not typed kept as it is.
TEST_F(TShownLayerPanel, ALayerWithoutWidthOrHeightShowsItsSizeAsItIs)
{
    struct TCase {
        int Width, Height;
    };
    // In each case one or both sides are 0.
    for (const TCase c : {TCase{0, 5}, TCase{9, 0}, TCase{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
        // The size is set directly, and the second bind puts the empty side in front of the panel
        // as it is.
        layer->Bitmap().SetSize(c.Width, c.Height);
        panel.BindSelectionFrame(selection);
        const auto shows = [&](int width, int height) {
            EXPECT_EQ(panel.cWidth->value(), width);
            EXPECT_EQ(panel.cHeight->value(), height);
            EXPECT_EQ(panel.cWidth->text(), QString::number(width));
            EXPECT_EQ(panel.cHeight->text(), QString::number(height));
            EXPECT_EQ(layer->Bitmap().Width(), width);
            EXPECT_EQ(layer->Bitmap().Height(), height);
        };
        shows(c.Width, c.Height);
        GrabAndCheckLaidOut(panel, "layer-panel-empty-side.png");

        // A typed 0 is refused in either edit, and stepping down stops at 1.
        Type(panel.cWidth, QStringLiteral("0"));
        Type(panel.cHeight, QStringLiteral("0"));
        shows(c.Width, c.Height);
        panel.cHeight->setFocus();
        panel.cHeight->stepDown();
        panel.cHeight->stepDown();
        // Stepping down twice from a side of 1 or more stops at 1, while from a side of 0 the edit
        // may stay at 0.
        EXPECT_GE(panel.cHeight->value(), c.Height == 0 ? 0 : 1);
        panel.cName->setFocus();
        QApplication::processEvents();
        // Moving focus to the name edit drops whatever the stepping left pending, so the layer's
        // sizes return.
        shows(c.Width, c.Height);

        // A typed side is applied; the other keeps the layer's.
        Type(c.Width == 0 ? panel.cHeight : panel.cWidth, QStringLiteral("7"));
        shows(c.Width == 0 ? 0 : 7, c.Width == 0 ? 7 : c.Height);
        // The width of 12 replaces the width and the height stays, so 0 x 7 becomes 12 x 7 and 7 x
        // 0 becomes 12 x 0.
        Type(panel.cWidth, QStringLiteral("12"));
        shows(12, c.Width == 0 ? 7 : c.Height);
        panel.cWidth->setFocus();
        panel.cWidth->selectAll();
        // Typing 1 and stepping down leaves the minimum of 1, which Return then applies.
        QTest::keyClicks(panel.cWidth, QStringLiteral("1"));
        panel.cWidth->stepDown();
        QTest::keyClick(panel.cWidth, Qt::Key_Return);
        EXPECT_EQ(layer->Bitmap().Width(), 1);
    }
}

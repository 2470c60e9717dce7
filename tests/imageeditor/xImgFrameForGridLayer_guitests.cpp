/*
 * Shows the grid panel beside a view and checks its controls' starting values. Check-box clicks
 * and value changes must go into the grid layer the panel makes for the view. After the view's
 * layers are cleared, the panel keeps its settings and gives them to the next grid it makes.
 */
#include "imageeditor/xImgFrameForGridLayer.h"

#include "imageeditor/support/ImgEditorTestSupport.h"
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/widgets/ImageView.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TShownGridPanel : testing::Test {
    TImgView32 view;
    TFrameForImageGridLayer panel;
    void SetUp() override
    {
        // The view holds a 200 x 100 white image, so its borders lie at 0 and 200 across and at 0
        // and 100 down.
        view.SetSize(400, 300);
        view.Bitmap().SetSize(200, 100, clWhite32);
        panel.resize(240, 360);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    // On the box itself: a stretched check box takes no click right of its text.
    static void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
};

} // namespace

TEST_F(TShownGridPanel, TheControlsStartAtTheGridDefaults)
{
    EXPECT_FALSE(panel.cGridVisible->isChecked());
    EXPECT_EQ(panel.cGridVisible->text(), QStringLiteral("Grid is visible;"));
    EXPECT_EQ(panel.cGridSize->value(), 15);
    EXPECT_EQ(panel.cSnapThreshold->value(), 8);
    EXPECT_EQ(panel.cGridSize->maximum(), 100);
    // A grid size of 0 is within range, which the display-edits test relies on.
    EXPECT_EQ(panel.cGridSize->minimum(), 0);
    for (QCheckBox* box : {panel.cGridSnapGrid, panel.cGridSnapGuides, panel.cGridSnapBorders})
        EXPECT_FALSE(box->isChecked());
    for (QCheckBox* box : {panel.cGridLines, panel.cGridGuides, panel.cGridHalfTicks, panel.cGridQuarterTicks})
        EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(panel.cPickerPanel[0]->Swatch().SelectedColor(), 0xFF7F0000u);
    EXPECT_EQ(panel.cPickerPanel[1]->Swatch().SelectedColor(), 0xFF0000FFu);
    EXPECT_EQ(panel.cPickerPanel[2]->Swatch().SelectedColor(), 0xFFFFFFFFu);
    EXPECT_EQ(panel.cPickerPanel[3]->Swatch().SelectedColor(), 0xFFFFFFFFu);
    EXPECT_EQ(panel.cPickerPanel[1]->toolTip(), QStringLiteral("Click to Select Guides Color"));
    // The controls' defaults read back as a default TGridPanelSettings.
    EXPECT_EQ(panel.Settings(), TGridPanelSettings{});
    GrabAndCheckLaidOut(panel, "grid-panel.png");
}

TEST_F(TShownGridPanel, SwitchingSnappingOnAndOff)
{
    // The panel keeps both the grid it made and the view it made it for.
    TGridLayer* grid = panel.CreateGridLayer(&view);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(panel.GridLayer(), grid);
    EXPECT_EQ(panel.View(), &view);
    Click(panel.cGridSnapGrid);
    // Each box adds or removes only its own flag, so the flags of two boxes combine and one box
    // turns off on its own.
    EXPECT_EQ(grid->SnapFlags(), gsGrid);
    Click(panel.cGridSnapBorders);
    EXPECT_EQ(grid->SnapFlags(), gsGrid | gsBorders);
    Click(panel.cGridSnapGrid);
    EXPECT_EQ(grid->SnapFlags(), gsBorders);
    TFloatPoint p{13, 40};
    // With the default threshold of 8, x = 13 is 13 from the left border at 0, too far to snap,
    // and y = 40 is far from both horizontal borders.
    EXPECT_FALSE(grid->Snap(p)) << "only the borders snap now";
    Click(panel.cGridSnapGrid);
    EXPECT_TRUE(grid->Snap(p));
    // Grid snapping moves 13 to the nearest grid line, 15, which is within the threshold of 8.
    EXPECT_EQ(p.X, 15);
}

TEST_F(TShownGridPanel, DisplayEditsReachTheGridAndSurviveANewGrid)
{
    TGridLayer* grid = panel.CreateGridLayer(&view);
    Click(panel.cGridVisible);
    EXPECT_TRUE(grid->Visible());
    panel.cGridSize->setValue(0);
    EXPECT_EQ(grid->GridSize(), 0);
    panel.cSnapThreshold->setValue(0);
    // The panel passes 0 on, and the grid holds at least 1.
    EXPECT_EQ(grid->SnapThreshold(), 1);
    Click(panel.cGridHalfTicks);
    // One click unchecks the half ticks and removes only that option.
    EXPECT_EQ(grid->Options(), goLines | goGuides | goQuarterTicks);
    // A colour picked in a swatch is the swatch's change.
    panel.cPickerPanel[0]->Swatch().ColorChangedInPicker(0xFF123456u);
    EXPECT_EQ(grid->Color(gcLines), 0xFF123456u);

    // "Delete all Layers": the panel makes a new grid with the same settings.
    view.Layers().Clear();
    // Clearing the layers deletes the grid, and the panel no longer reports it.
    EXPECT_EQ(panel.GridLayer(), nullptr);
    panel.cGridSize->setValue(20); // no grid: nothing to push into
    TGridLayer* again = panel.CreateGridLayer(&view);
    EXPECT_TRUE(again->Visible());
    EXPECT_EQ(again->GridSize(), 20);
    EXPECT_EQ(again->SnapThreshold(), 1);
    EXPECT_EQ(again->Options(), goLines | goGuides | goQuarterTicks);
    EXPECT_EQ(again->Color(gcLines), 0xFF123456u);
    // Without a view nothing is made, and the panel keeps the grid it already has.
    EXPECT_EQ(panel.CreateGridLayer(nullptr), nullptr);
    EXPECT_EQ(panel.GridLayer(), again);
}

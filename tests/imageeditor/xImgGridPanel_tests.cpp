/*
 * Tests the functions behind the grid panel without its widgets. CreateGridLayer makes a grid
 * layer in a view from a settings value, and ApplyGridSettings copies settings into an existing
 * grid. The checks cover where the grid is placed among the layers and over the image, and how
 * each setting maps to an option flag, snap flag or colour. They also check that a grid made after
 * all layers are cleared takes the settings again, and that snapping decides where a dragged
 * selection frame leaves its layer.
 */
#include "imageeditor/xImgGridPanel.h"

#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/widgets/ImageView.h"

#include <gtest/gtest.h>

namespace {

// A 200 x 100 image centred in a 400 x 300 view, with a bitmap layer under it.
struct TGridView {
    TGridView()
    {
        // The 200 x 100 image centred in the 400 x 300 view starts at (100, 100) of the view.
        View.SetSize(400, 300);
        View.Bitmap().SetSize(200, 100, clWhite32);
        // The bitmap layer goes in first, so a grid made later must be inserted beneath it to get
        // index 0.
        Layer = View.Layers().Add<TExtBitmapLayer>();
        Layer->Bitmap().SetSize(30, 30, clRed32);
    }
    TImgView32 View;
    TExtBitmapLayer* Layer = nullptr;
};

} // namespace

TEST(xImgGridPanel, AGridMadeForACentredImageSitsAtTheOriginAtTheBottom)
{
    TGridView v;
    int changes = 0;
    v.View.OnChange = [&](TCustomImage32&) { ++changes; };
    TGridLayer* grid = CreateGridLayer(&v.View, TGridPanelSettings{});
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Index(), 0);
    EXPECT_EQ(v.View.Layers().Count(), 2);
    // A scaled grid at (0, 0) sits on the image's origin.
    EXPECT_TRUE(grid->Scaled());
    EXPECT_EQ(grid->PositionX(), 0);
    EXPECT_EQ(grid->PositionY(), 0);
    EXPECT_FALSE(grid->Visible());
    EXPECT_EQ(grid->GridSize(), 15);
    // Default settings turn on all four display options and no snapping.
    EXPECT_EQ(grid->Options(), goLines | goHalfTicks | goGuides | goQuarterTicks);
    EXPECT_EQ(grid->SnapFlags(), 0);
    EXPECT_GT(changes, 0) << "the view repaints";
    // Without a view no grid is made.
    EXPECT_EQ(CreateGridLayer(nullptr, TGridPanelSettings{}), nullptr);
}

TEST(xImgGridPanel, EverySettingGoesToItsFlagOrColour)
{
    TGridView v;
    TGridLayer* grid = CreateGridLayer(&v.View, TGridPanelSettings{});
    struct Case {
        const char* What;
        void (*Change)(TGridPanelSettings&);
        uint8_t Options, Snap;
    };
    const Case cases[] = {
        {"no lines", [](TGridPanelSettings& s) { s.Lines = false; }, 2 | 4 | 8, 0},
        {"no half ticks", [](TGridPanelSettings& s) { s.HalfTicks = false; }, 1 | 4 | 8, 0},
        {"no guides", [](TGridPanelSettings& s) { s.Guides = false; }, 1 | 2 | 8, 0},
        {"no quarter ticks", [](TGridPanelSettings& s) { s.QuarterTicks = false; }, 1 | 2 | 4, 0},
        {"snap to grid", [](TGridPanelSettings& s) { s.SnapGrid = true; }, 15, 4},
        {"snap to guides", [](TGridPanelSettings& s) { s.SnapGuides = true; }, 15, 2},
        {"snap to borders", [](TGridPanelSettings& s) { s.SnapBorders = true; }, 15, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh defaults, so it differs in only its one field.
        TGridPanelSettings s;
        c.Change(s);
        // Applying settings to the same grid again replaces its flags rather than adding to them.
        ApplyGridSettings(*grid, s);
        EXPECT_EQ(grid->Options(), c.Options) << c.What;
        EXPECT_EQ(grid->SnapFlags(), c.Snap) << c.What;
    }
    TGridPanelSettings s;
    s.Visible = true;
    s.GridSize = 0;
    s.SnapThreshold = 0;
    // Distinct colours show that each setting reaches its own colour slot.
    s.LinesColor = 0xFF000001u;
    s.GuidesColor = 0xFF000002u;
    s.HalfTicksColor = 0xFF000003u;
    s.QuarterTicksColor = 0xFF000004u;
    ApplyGridSettings(*grid, s);
    EXPECT_TRUE(grid->Visible());
    EXPECT_EQ(grid->GridSize(), 0);
    EXPECT_EQ(grid->SnapThreshold(), 1) << "the grid takes 0 as 1";
    EXPECT_EQ(grid->Color(gcLines), 0xFF000001u);
    EXPECT_EQ(grid->Color(gcGuides), 0xFF000002u);
    EXPECT_EQ(grid->Color(gcHalfTicks), 0xFF000003u);
    EXPECT_EQ(grid->Color(gcQuarterTicks), 0xFF000004u);
}

TEST(xImgGridPanel, SnappingOnAndOffDecidesWhetherAFrameMoveSnaps)
{
    // The 30 x 30 layer dragged to (13, 29) with grid 15 and threshold 3: its centre (28, 44)
    // snaps to (30, 45), so the layer lands at (15, 30); without snapping it stays at (13, 29).
    for (const bool snapping : {true, false}) {
        TGridView v; // the image at (100, 100) of the view
        // Scaled, the layer's position is in image pixels, so it starts at view (100, 100) and the
        // press at (110, 110) lands inside it.
        v.Layer->SetScaled(true);
        TGridPanelSettings s;
        s.SnapThreshold = 3;
        s.SnapGrid = snapping;
        TGridLayer* grid = CreateGridLayer(&v.View, s);
        auto* frame = v.View.Layers().Add<TExtRubberBandLayer>();
        frame->SetChildLayer(v.Layer);
        // The frame snaps through this grid only when the grid's snap flags allow it.
        frame->SetSnapGrid(grid);
        v.View.MouseMove(0, 110, 110);
        v.View.MouseDown(TMouseButton::mbLeft, ssLeft, 110, 110);
        // The pointer moves by (13, 29) between the press and the release.
        v.View.MouseMove(ssLeft, 123, 139);
        v.View.MouseUp(TMouseButton::mbLeft, 0, 123, 139);
        EXPECT_EQ(v.Layer->PositionX(), snapping ? 15 : 13) << snapping;
        EXPECT_EQ(v.Layer->PositionY(), snapping ? 30 : 29) << snapping;
    }
}

TEST(xImgGridPanel, AGridMadeAfterDeletingAllLayersTakesTheSameSettings)
{
    TGridView v;
    TGridPanelSettings s;
    s.Visible = true;
    s.GridSize = 24;
    s.SnapThreshold = 5;
    s.SnapBorders = true;
    s.HalfTicks = false;
    s.LinesColor = 0xFF102030u;
    CreateGridLayer(&v.View, s);
    // Clearing removes the grid along with every other layer.
    v.View.Layers().Clear();
    TGridLayer* again = CreateGridLayer(&v.View, s);
    EXPECT_TRUE(again->Visible());
    EXPECT_EQ(again->GridSize(), 24);
    EXPECT_EQ(again->SnapThreshold(), 5);
    EXPECT_EQ(again->SnapFlags(), gsBorders);
    // With HalfTicks false, the options are lines, guides and quarter ticks.
    EXPECT_EQ(again->Options(), goLines | goGuides | goQuarterTicks);
    EXPECT_EQ(again->Color(gcLines), 0xFF102030u);
}

TEST(xImgGridPanel, AGridSitsAtTheImagesOriginHoweverTheViewShowsTheImage)
{
    // The grid is made while the view shows its image in many ways: before the window has laid
    // the view out, scrolled, zoomed. Wherever the view's visible area lies, the grid's origin
    // is the image's, and its rectangle is where the view shows the image. Taken from the
    // visible area, the grid of a 1000 x 1000 image scrolled to its top-left in a 400 x 300
    // view sat at (-300, -350).
    struct Case {
        const char* What;
        QSize View, Image;
        float Scale;
        QPoint Scroll;
    };
    const Case cases[] = {
        {"a view not laid out yet", {98, 28}, {256, 256}, 1, {0, 0}},
        {"scrolled to the top-left", {400, 300}, {1000, 1000}, 1, {0, 0}},
        {"scrolled to the middle", {400, 300}, {1000, 1000}, 1, {300, 350}},
        {"zoomed in and scrolled", {400, 300}, {200, 100}, 4.4f, {37, 61}},
        {"zoomed out, centred", {400, 300}, {1000, 800}, 0.25f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TImgView32 view;
        view.SetSize(c.View.width(), c.View.height());
        view.Bitmap().SetSize(c.Image.width(), c.Image.height(), clWhite32);
        // Scale and scroll are set before the grid is made, so the grid must take the image's
        // place from the view as it is at that moment.
        view.SetScale(c.Scale);
        view.SetScrollPos(c.Scroll.x(), c.Scroll.y());
        TGridLayer* grid = CreateGridLayer(&view, TGridPanelSettings{});
        ASSERT_NE(grid, nullptr);
        // Whatever the view's visible area, the origin stays at (0, 0) in image coordinates.
        EXPECT_EQ(grid->PositionX(), 0);
        EXPECT_EQ(grid->PositionY(), 0);
        // The grid's rectangle in view coordinates is compared with where the view draws the
        // bitmap.
        const TFloatRect shown = grid->GetLayerRect();
        const QRect image = view.GetBitmapRect();
        EXPECT_NEAR(shown.Left, image.left(), 0.01);
        EXPECT_NEAR(shown.Top, image.top(), 0.01);
        // Right and bottom allow one pixel because the view's rectangle is in whole pixels while
        // the scaled grid's is not.
        EXPECT_NEAR(shown.Right, image.left() + image.width(), 1);
        EXPECT_NEAR(shown.Bottom, image.top() + image.height(), 1);
    }
}

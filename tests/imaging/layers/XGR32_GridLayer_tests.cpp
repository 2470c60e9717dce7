/*
 * Tests a grid layer that draws lines, half and quarter ticks and guides over an image view, and
 * that snaps points to its grid, the image borders and guides. Most tests build a TGridView, which
 * puts a background-filled bitmap at the top-left of a scaled view and adds one visible, scaled
 * grid layer. They then change options, colours or guides and read pixels back from the paint
 * buffer, or call Snap on a point and compare where it lands. The snap tests reuse one view across
 * all cases, so each case sets the flags, grid size and threshold again. Other tests cover
 * defaults, change notifications and guide editing.
 */
#include "imaging/layers/XGR32_GridLayer.h"

#include "platform/core/Exceptions.h"
#include "platform/widgets/ImageView.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Opaque fill for both the control and the bitmap, so any pixel the grid leaves alone reads back
// as exactly this value.
constexpr TColor32 Background = 0xFF202020u;

// A view of a w x h image at the top-left of its control, with one grid drawn opaque lines.
struct TGridView {
    // A zero control size falls back to 10 pixels more than the image each way, which leaves a
    // margin outside the image to check. Zoomed tests pass the size explicitly.
    TGridView(int w, int h, float zoom = 1, int controlW = 0, int controlH = 0)
    {
        View.SetScaleMode(TScaleMode::smScale);
        View.SetScale(zoom);
        View.SetBitmapAlign(TBitmapAlign::baTopLeft);
        View.SetColor(WinColor(Background));
        View.SetSize(controlW ? controlW : w + 10, controlH ? controlH : h + 10);
        View.Bitmap().SetSize(w, h, Background);
        // Visibility is set here because a freshly added layer is hidden, as Defaults shows.
        Grid = View.Layers().Add<TGridLayer>();
        Grid->SetVisible(true);
        Grid->SetScaled(true);
    }
    TBitmap32& Paint()
    {
        // Invalidating first makes the returned buffer reflect settings changed since the previous
        // paint.
        View.Invalidate();
        return View.PaintBuffer();
    }
    // The rows where the column or the next has the colour (a dotted line shows in one).
    std::set<int> RowsWith(TColor32 c, int column)
    {
        std::set<int> rows;
        const TBitmap32& b = Paint();
        for (int y = 0; y < b.Height(); ++y)
            if (b.Pixel(column, y) == c || b.Pixel(column + 1, y) == c)
                rows.insert(y);
        return rows;
    }
    TCustomImage32 View;
    TGridLayer* Grid = nullptr;
};

} // namespace

TEST(XGR32_GridLayer, Defaults)
{
    TLayerCollection layers;
    TGridLayer* grid = layers.Add<TGridLayer>();
    EXPECT_FALSE(grid->Visible());
    EXPECT_EQ(grid->GridSize(), 15);
    EXPECT_EQ(grid->Options(), 15);
    EXPECT_EQ(grid->Color(gcLines), 0xFF7F0000u);
    EXPECT_EQ(grid->Color(gcHalfTicks), 0xFFFFFFFFu);
    EXPECT_EQ(grid->Color(gcQuarterTicks), 0xFFFFFFFFu);
    EXPECT_EQ(grid->Color(gcGuides), 0xFF0000FFu);
    // An index past the named colours reads as 0 rather than failing.
    EXPECT_EQ(grid->Color(4), 0u);
    EXPECT_EQ(grid->SnapFlags(), 0);
    EXPECT_EQ(grid->SnapThreshold(), 8);
    EXPECT_TRUE(grid->HorzGuides().empty());
    EXPECT_EQ(grid->GetNativeSize(), QSize(1, 1));   // outside a view
    grid->SetVisible(true);
    // Even when visible, the grid takes no hits, so a mouse-down at the origin returns no layer.
    EXPECT_FALSE(grid->HitTest(0, 0));
    EXPECT_EQ(layers.MouseDown(TMouseButton::mbLeft, 0, 0, 0), nullptr);

    grid->SetGridSize(4);
    grid->SetOptions(1);
    grid->SetColor(gcGuides, clRed32);
    grid->SetSnapFlags(7);
    grid->SetSnapThreshold(2);
    grid->AddHorzGuide(3);
    // SetDefaults undoes each change made just above, which also hides the layer again and drops
    // the added guide.
    grid->SetDefaults();
    EXPECT_FALSE(grid->Visible());
    EXPECT_EQ(grid->GridSize(), 15);
    EXPECT_EQ(grid->Options(), 15);
    EXPECT_EQ(grid->Color(gcGuides), 0xFF0000FFu);
    EXPECT_EQ(grid->SnapFlags(), 0);
    EXPECT_EQ(grid->SnapThreshold(), 8);
    EXPECT_TRUE(grid->HorzGuides().empty());
}

TEST(XGR32_GridLayer, SnapThresholdIsAtLeastOne)
{
    TLayerCollection layers;
    TGridLayer* grid = layers.Add<TGridLayer>();
    // Values below one are raised to one, and larger values are kept as given.
    for (const auto& [given, kept] : {std::pair{0, 1}, {-5, 1}, {1, 1}, {12, 12}}) {
        grid->SetSnapThreshold(given);
        EXPECT_EQ(grid->SnapThreshold(), kept) << given;
    }
}

TEST(XGR32_GridLayer, SnapCases)
{
    struct Case {
        uint8_t Flags;
        int Grid, Threshold;
        TFloatPoint In, Out;
        bool Snapped;
    };
    const Case cases[] = {
        // Grid 15, threshold 3.
        {gsGrid, 15, 3, {13, 4}, {15, 4}, true},          // m = 13: the upper line; 4 is out of reach
        {gsGrid, 15, 3, {4, 4}, {4, 4}, false},
        {gsGrid, 15, 3, {16.2f, 44}, {15, 45}, true},
        {gsGrid, 15, 3, {28, 44}, {30, 45}, true},
        // Threshold 8: both lines within reach, the upper one wins.
        {gsGrid, 15, 8, {7, 0.4f}, {15, 0}, true},
        // Negative coordinates snap to the line below or above, not toward zero.
        {gsGrid, 15, 8, {-3, -10}, {0, -15}, true},
        {gsGrid, 15, 3, {-14, -16.4f}, {-15, -15}, true},
        {gsGrid, 15, 3, {-7, -22}, {-7, -22}, false},
        {gsGrid, 15, 2, {-29.5f, -30.5f}, {-30, -30}, true},   // -29.5 rounds to -30, -30.5 to -30
        // Grid 0: no grid snapping.
        {gsGrid, 0, 8, {7, 3}, {7, 3}, false},
        // Borders of a 100 x 80 image.
        {gsBorders, 15, 8, {99, 3}, {100, 0}, true},
        {gsBorders, 15, 8, {-6, 88}, {0, 80}, true},
        {gsBorders, 15, 8, {50, 40}, {50, 40}, false},
        {gsBorders | gsGrid, 15, 8, {99, 40}, {100, 45}, true},
        {0, 15, 8, {99, 3}, {99, 3}, false},
    };
    // The 100 x 80 image puts the borders at x 0 and 100 and at y 0 and 80.
    TGridView v(100, 80);
    for (const Case& c : cases) {
        v.Grid->SetSnapFlags(c.Flags);
        v.Grid->SetGridSize(c.Grid);
        v.Grid->SetSnapThreshold(c.Threshold);
        TFloatPoint p = c.In;
        // Snap changes p in place, so its result and the new position are checked separately.
        EXPECT_EQ(v.Grid->Snap(p), c.Snapped) << c.In.X << "," << c.In.Y;
        EXPECT_EQ(p, c.Out) << c.In.X << "," << c.In.Y;
    }
}

TEST(XGR32_GridLayer, GuidesSnapInListOrderAndOverrideBorders)
{
    TGridView v(100, 80);
    // Guides go in out of order so the list order shows. Snapping picks the first guide within
    // reach, not the nearest.
    v.Grid->AddHorzGuide(5);
    v.Grid->AddHorzGuide(2);
    v.Grid->AddVertGuide(40);
    v.Grid->AddVertGuide(4);
    v.Grid->SetSnapThreshold(8);
    struct Case {
        uint8_t Flags;
        int Grid;
        TFloatPoint In, Out;
    };
    // Traced: y 1 is 1 from guide 2 but snaps to guide 5, the first added, 4 away. X 3 is 3 from
    // the border at 0, yet goes to guide 4. Y 20 is out of reach of every guide and border. With
    // grid 0, y 29 stays put while x still reaches guide 40.
    const Case cases[] = {
        {gsGuides, 15, {37, 1}, {40, 5}},                     // the first guide in reach
        {gsBorders | gsGuides, 15, {3, 20}, {4, 20}},        // the guide overrides the border
        {gsGuides | gsGrid, 15, {37, 29}, {40, 30}},         // guide on x, grid on y
        {gsGuides | gsGrid, 0, {37, 29}, {40, 29}},          // grid 0: guides still snap
    };
    for (const Case& c : cases) {
        v.Grid->SetSnapFlags(c.Flags);
        v.Grid->SetGridSize(c.Grid);
        TFloatPoint p = c.In;
        // Every case moves at least one coordinate, so Snap returns true throughout.
        EXPECT_TRUE(v.Grid->Snap(p));
        EXPECT_EQ(p, c.Out) << c.In.X << "," << c.In.Y;
    }
}

TEST(XGR32_GridLayer, GuidesAreMadeMovedAndDeleted)
{
    TGridView v(100, 80);
    int changes = 0;
    v.Grid->OnChange = [&](TTransformationLayer*) { ++changes; };
    v.Grid->AddVertGuide(10);
    v.Grid->AddVertGuide(60);
    v.Grid->AddHorzGuide(33);
    v.Grid->MoveVertGuide(1, 70);
    EXPECT_EQ(v.Grid->VertGuides(), (std::vector<int>{10, 70}));
    // 68.5 is within 2 of guide 1 at 70, while 40 is 30 from both guides, giving -1.
    EXPECT_EQ(v.Grid->VertGuideAt(68.5f, 2), 1);
    EXPECT_EQ(v.Grid->VertGuideAt(40, 2), -1);
    // A tolerance of 0 still matches an exact position.
    EXPECT_EQ(v.Grid->HorzGuideAt(33, 0), 0);
    v.Grid->DeleteVertGuide(0);
    EXPECT_EQ(v.Grid->VertGuides(), (std::vector<int>{70}));
    // Index 1 is past the single horizontal guide and -1 is negative, so both throw.
    EXPECT_THROW(v.Grid->DeleteHorzGuide(1), Exception);
    EXPECT_THROW(v.Grid->MoveVertGuide(-1, 3), Exception);
    v.Grid->ClearGuides();
    EXPECT_TRUE(v.Grid->VertGuides().empty());
    EXPECT_TRUE(v.Grid->HorzGuides().empty());
    // Three adds, one move, one delete and one clear make 6, and the two calls that threw add
    // nothing.
    EXPECT_EQ(changes, 6);
}

TEST(XGR32_GridLayer, SettersNotify)
{
    TGridView v(30, 30);
    int changes = 0, repaints = 0;
    v.Grid->OnChange = [&](TTransformationLayer*) { ++changes; };
    v.View.OnChange = [&](TCustomImage32&) { ++repaints; };
    // Setting the values already in force fires neither the layer's OnChange nor the view's
    // repaint.
    v.Grid->SetGridSize(15);
    v.Grid->SetOptions(15);
    EXPECT_EQ(changes + repaints, 0);
    v.Grid->SetGridSize(10);
    v.Grid->SetOptions(3);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(repaints, 2);
    // Colour changes repaint the view without firing the layer's OnChange, and an unknown index
    // still repaints.
    v.Grid->SetColor(gcGuides, clRed32);
    v.Grid->SetColor(9, clRed32);   // no such colour: notifies, changes nothing
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(repaints, 4);
    EXPECT_EQ(v.Grid->Color(gcGuides), clRed32);
    // Snap settings change no drawing, so neither setter triggers a repaint.
    v.Grid->SetSnapFlags(7);
    v.Grid->SetSnapThreshold(4);
    EXPECT_EQ(repaints, 4);
}

TEST(XGR32_GridLayer, DottedLinesAtZoomOne)
{
    TGridView v(30, 30);
    const TColor32 line = 0xFFFF0000u;
    v.Grid->SetOptions(goLines);
    v.Grid->SetColor(gcLines, line);
    const TBitmap32& b = v.Paint();
    // Lines at 0, 15 and 30, 31 pixels long, each starting on the colour; the closing line at
    // the far edge (30 again) runs on from the last one, so it starts on the gap.
    auto expected = [](int x, int y) {
        // The 40 x 40 control leaves columns and rows past 30 outside the lines, and they must
        // stay background.
        const bool horz = x <= 30 && (((y == 0 || y == 15 || y == 30) && x % 2 == 0) || (y == 30 && x % 2 == 1));
        const bool vert = y <= 30 && (((x == 0 || x == 15 || x == 30) && y % 2 == 0) || (x == 30 && y % 2 == 1));
        return horz || vert;
    };
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            ASSERT_EQ(b.Pixel(x, y), expected(x, y) ? line : Background) << x << "," << y;
}

TEST(XGR32_GridLayer, TicksMarkTheCellsAroundTheGridLines)
{
    TGridView v(30, 30);
    const TColor32 half = 0xFF00FF00u;
    const TColor32 quarter = 0xFF0000FFu;
    // Lines and guides are off, so only tick pixels differ from the background in the rows
    // checked.
    v.Grid->SetOptions(goHalfTicks | goQuarterTicks);
    v.Grid->SetColor(gcHalfTicks, half);
    v.Grid->SetColor(gcQuarterTicks, quarter);
    const TBitmap32& b = v.Paint();
    // Half ticks: row round(7.5) = 8 and round(22.5) = 22, marked within 4 pixels of each grid
    // line (pattern 0..3 and 12..14 of 15).
    for (const int y : {8, 22}) {
        for (int x = 0; x < 30; ++x) {
            const int m = x % 15;
            EXPECT_EQ(b.Pixel(x, y), m < 4 || m > 11 ? half : Background) << x << "," << y;
        }
    }
    // Quarter ticks: rows round(3.75) = 4, 11, 19, 26, marked within 2 pixels (0..1 and 14).
    for (const int y : {4, 11, 19, 26}) {
        for (int x = 0; x < 30; ++x) {
            const int m = x % 15;
            EXPECT_EQ(b.Pixel(x, y), m < 2 || m > 13 ? quarter : Background) << x << "," << y;
        }
    }
}

TEST(XGR32_GridLayer, SmallCellsDoubleUntilEightPixelsWide)
{
    // Zoom 0.2: a cell of 15 image pixels is 3 on screen, drawn every 4 cells (12 pixels).
    TGridView v(300, 150, 0.2f, 100, 50);
    const TColor32 line = 0xFFFF0000u;
    v.Grid->SetOptions(goLines);
    v.Grid->SetColor(gcLines, line);
    // Column 6 avoids the vertical lines at multiples of 12. Rows 0, 12 and 24 are every fourth
    // cell line, and 30 is the image's bottom edge, 150 x 0.2.
    EXPECT_EQ(v.RowsWith(line, 6), (std::set<int>{0, 12, 24, 30}));
}

TEST(XGR32_GridLayer, LargeCellsAtAHigherZoom)
{
    TGridView v(30, 30, 2, 70, 70);
    const TColor32 line = 0xFFFF0000u;
    v.Grid->SetOptions(goLines);
    v.Grid->SetColor(gcLines, line);
    // At zoom 2 a 15 pixel cell is 30 on screen, wide enough that no cells are skipped: rows 0 and
    // 30, then the bottom edge at 60.
    EXPECT_EQ(v.RowsWith(line, 6), (std::set<int>{0, 30, 60}));
}

TEST(XGR32_GridLayer, GridSizeZeroDrawsOnlyTheGuides)
{
    TGridView v(30, 30);
    v.Grid->SetGridSize(0);
    v.Grid->SetColor(gcGuides, clBlue32);
    v.Grid->AddVertGuide(4);
    v.Grid->AddHorzGuide(9);
    const TBitmap32& b = v.Paint();
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            // The default options draw guides. With grid size 0 only the two dotted guides appear,
            // across the whole buffer, and the image gets no edge lines.
            const bool onGuide = (x == 4 && y % 2 == 0) || (y == 9 && x % 2 == 0);
            EXPECT_EQ(b.Pixel(x, y), onGuide ? clBlue32 : Background) << x << "," << y;
        }
}

TEST(XGR32_GridLayer, GuidesFollowTheViewAcrossTheWholeBuffer)
{
    TGridView v(30, 30, 2, 80, 70);
    v.Grid->SetOptions(goGuides);
    v.Grid->SetColor(gcGuides, clBlue32);
    v.Grid->AddVertGuide(5);    // control column 10
    v.Grid->AddVertGuide(-3);   // off the image: nothing
    v.Grid->AddHorzGuide(12);   // control row 24
    const TBitmap32& b = v.Paint();
    // At zoom 2 the guides run across the whole control, not just the 60 pixel image. Row 69 and
    // column 79 are odd, so they fall in the dots' gaps.
    EXPECT_EQ(b.Pixel(10, 0), clBlue32);
    EXPECT_EQ(b.Pixel(10, 68), clBlue32);
    EXPECT_EQ(b.Pixel(10, 69), Background);
    EXPECT_EQ(b.Pixel(78, 24), clBlue32);
    EXPECT_EQ(b.Pixel(79, 24), Background);
    // With no options set the guides stay in the list but are not drawn.
    v.Grid->SetOptions(0);
    EXPECT_EQ(v.Paint().Pixel(10, 0), Background);
}

TEST(XGR32_GridLayer, BlendsWithTheBuffer)
{
    TGridView v(30, 30);
    const TColor32 line = 0x80FF0000u;
    v.Grid->SetOptions(goLines);
    v.Grid->SetColor(gcLines, line);
    // A half-transparent line colour is blended onto the background, matching CombinePixel in
    // blend mode at full master alpha.
    EXPECT_EQ(v.Paint().Pixel(2, 0), CombinePixel(line, Background, TCombineMode::cmBlend, 255));
    v.Grid->SetColor(gcLines, 0x00FF0000u);   // transparent lines are not drawn
    EXPECT_EQ(v.Paint().Pixel(2, 0), Background);
}

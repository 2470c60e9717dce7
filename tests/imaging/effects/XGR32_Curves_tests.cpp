#include "imaging/effects/XGR32_Curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Every red, green and blue value once per row, with alphas that differ from row to row.
struct TRamps : TBitmap32 {
    TRamps() : TBitmap32(256, 3)
    {
        for (int x = 0; x < 256; ++x) {
            SetPixel(x, 0, Color32(uint8_t(x), uint8_t(255 - x), uint8_t(x / 2), uint8_t(x)));
            SetPixel(x, 1, Color32(uint8_t(x * 7), uint8_t(x), uint8_t(255 - x), 0));
            SetPixel(x, 2, Color32(uint8_t(x / 3), uint8_t(x * 3), uint8_t(x), uint8_t(255 - x)));
        }
    }
};

struct TFlat : TBitmap32 {
    TFlat(int w, int h, TColor32 c) : TBitmap32(w, h) { Clear(c); }
};

void SetPoints(TGimpCurvesTool32& tool, int c, std::initializer_list<std::pair<int, TCurvePoint>> points)
{
    tool.Curves.Points[size_t(c)].fill({});
    for (const auto& [slot, p] : points)
        tool.Curves.Points[size_t(c)][size_t(slot)] = p;
    tool.CalculateCurve(c);
}

} // namespace

TEST(XGR32_Curves, ResetCurvesLeaveEveryPixelAlphaIncluded)
{
    const TRamps picture;
    TGimpCurvesTool32 tool(picture);
    TBitmap32 dest(4, 4);
    tool.ApplyCurves(dest);
    ASSERT_EQ(dest.Width(), 256);
    ASSERT_EQ(dest.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(dest.Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;

    // Changing a channel and resetting all comes back to the identity too, as do reset points
    // recomputed as a smooth curve (the spline between two doubled end points is the diagonal).
    tool.SetChannel(1);
    SetPoints(tool, 1, {{0, {0, 80}}, {16, {255, 10}}});
    tool.ResetAllChannels();
    for (int c = 0; c < CurvesChannels; ++c) {
        tool.CalculateCurve(c);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(tool.Curves.Curve[size_t(c)][size_t(i)], i) << c;
    }
    tool.ApplyCurves(dest);
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(dest.Pixel(x, 1), picture.Pixel(x, 1));
    ASSERT_EQ(tool.Lut().NChannels, 3);
}

TEST(XGR32_Curves, CreateStartsOnTheValueChannelSmoothAndLinear)
{
    TFlat picture(3, 2, 0x80102030u);
    TGimpCurvesTool32 tool(picture);
    picture.Clear(clWhite32); // the tool keeps its own copy
    EXPECT_EQ(tool.Source().Pixel(2, 1), 0x80102030u);
    EXPECT_EQ(tool.Channel(), 0);
    EXPECT_EQ(tool.CurveKind(), CurveSmooth);
    EXPECT_EQ(tool.HistogramScale(), HistogramLinear);
    EXPECT_EQ(tool.GrabPoint(), -1);
    EXPECT_EQ(tool.Lut().NChannels, 0);
    EXPECT_EQ(tool.Histogram().ChannelCount(), 4);
    EXPECT_FALSE(tool.ColorBar().DrawnOnce());
    EXPECT_EQ(tool.XBarPicture().Width(), 256);
    EXPECT_EQ(tool.XBarPicture().Height(), 12);
    EXPECT_EQ(tool.YBarPicture().Width(), 12);
    EXPECT_EQ(tool.YBarPicture().Height(), 256);
    for (int c = 0; c < CurvesChannels; ++c) {
        EXPECT_EQ(tool.Curves.CurveType[size_t(c)], CurveSmooth);
        const auto& points = tool.Curves.Points[size_t(c)];
        EXPECT_EQ(points[0], (TCurvePoint{0, 0}));
        EXPECT_EQ(points[16], (TCurvePoint{255, 255}));
        for (int k = 1; k < 16; ++k)
            EXPECT_EQ(points[size_t(k)], (TCurvePoint{-1, -1}));
    }
    // The histogram picture is drawn for the value channel: one full column at 0x30.
    EXPECT_EQ(tool.Histogram().Picture().Pixel(0x30, 255), TGimpHistogram32::BarColor);
    EXPECT_EQ(tool.Histogram().Picture().Pixel(0x10, 255), TGimpHistogram32::BackColor);
}

TEST(XGR32_Curves, SmoothCurveByForwardDifferences)
{
    TGimpCurvesTool32 tool(TFlat(1, 1, clBlack32));
    SetPoints(tool, 0, {{0, {0, 0}}, {8, {128, 200}}, {16, {255, 255}}});
    const auto& curve = tool.Curves.Curve[0];
    EXPECT_EQ(curve[128], 200);
    EXPECT_EQ(curve[0], 0);
    EXPECT_EQ(curve[255], 255);
    // Worked by hand from the basis and step matrices (1000 steps, ties to even).
    const int expected[16] = {0, 28, 56, 84, 110, 136, 160, 182, 200, 214, 224, 232, 238, 243, 247, 251};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(curve[size_t(16 * k)], expected[k]) << 16 * k;

    // A sharp bend between close points, worked the same way; outside the first and last point
    // the curve is flat.
    SetPoints(tool, 0, {{1, {10, 40}}, {3, {40, 200}}, {4, {60, 30}}, {12, {200, 230}}});
    const int overshoot[][2] = {{0, 40},  {9, 40},  {10, 40},  {20, 109},  {30, 170},  {40, 200},
                                {44, 76}, {48, 46}, {52, 35},  {56, 30},   {60, 30},   {100, 73},
                                {150, 150}, {200, 230}, {201, 230}, {255, 230}};
    for (const auto& [x, y] : overshoot)
        EXPECT_EQ(curve[size_t(x)], y) << x;
}

TEST(XGR32_Curves, SmoothCurveWithOnePointIsFlatAndFreeCurvesAreNotRecomputed)
{
    TGimpCurvesTool32 tool(TFlat(1, 1, clBlack32));
    SetPoints(tool, 2, {{5, {80, 99}}});
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(tool.Curves.Curve[2][size_t(i)], 99);

    tool.Curves.CurveType[3] = CurveFree;
    tool.Curves.Curve[3].fill(7);
    tool.CalculateCurve(3);
    EXPECT_EQ(tool.Curves.Curve[3][255], 7);
}

TEST(XGR32_Curves, ColourCurvesChainIntoTheValueCurve)
{
    const TRamps picture;
    TGimpCurvesTool32 tool(picture);
    auto& curves = tool.Curves.Curve;
    for (int i = 0; i < 256; ++i) {
        curves[1][size_t(i)] = uint8_t(std::min(255, i + 50)); // red raised
        curves[0][size_t(i)] = uint8_t(i / 2);                 // value lowered
    }
    TBitmap32 dest;
    tool.ApplyCurves(dest);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256; ++x) {
            const TColor32 s = picture.Pixel(x, y);
            const TColor32 d = dest.Pixel(x, y);
            ASSERT_EQ(RedComponent(d), curves[0][curves[1][RedComponent(s)]]) << x << "," << y;
            ASSERT_EQ(GreenComponent(d), curves[0][GreenComponent(s)]);
            ASSERT_EQ(BlueComponent(d), curves[0][BlueComponent(s)]);
            ASSERT_EQ(AlphaComponent(d), AlphaComponent(s));
        }
    // 100 through red gives 150, through value 75 (the other order would give 100).
    EXPECT_EQ(tool.Lut().Luts[0][100], 75);

    // Between entries the chain interpolates; four tables leave the value curve out of the last.
    curves[4].fill(0);
    curves[4][255] = 255;
    tool.CalcLut(4);
    EXPECT_EQ(tool.Lut().Luts[3][128], 0);
    EXPECT_EQ(tool.Lut().Luts[3][255], 255);
    EXPECT_NEAR(tool.LutValue(1, 0, 101.5 / 255), 50.5 / 255, 1e-12);
    EXPECT_DOUBLE_EQ(tool.LutValue(1, 0, -0.5), 0);
    EXPECT_DOUBLE_EQ(tool.LutValue(1, 0, 2), 127 / 255.0);
    tool.FreeLut();
    EXPECT_EQ(tool.Lut().NChannels, 0);
    EXPECT_TRUE(tool.Lut().Luts.empty());
}

TEST(XGR32_Curves, PointerMapsOntoTheGraphClamped)
{
    struct Case {
        int X, Y, W, H;
        QPoint Expected;
    } cases[] = {
        {3, 3, 256, 256, {0, 0}},         {253, 253, 256, 256, {255, 255}}, {130, 3, 256, 256, {130, 0}},
        {-20, 400, 256, 256, {0, 255}},   {128, 128, 256, 256, {128, 128}}, {5, 5, 6, 6, {0, 0}},
        {58, 31, 116, 66, {128, 119}}, // 127.5 goes to the even neighbour
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGimpCurvesTool32::GraphCoordinates(c.X, c.Y, c.W, c.H), c.Expected) << c.X << "," << c.Y;
}

TEST(XGR32_Curves, ClickGrabsThePointWithinEightElseMakesOne)
{
    TGimpCurvesTool32 tool(TFlat(1, 1, clBlack32));
    auto& points = tool.Curves.Points[0];

    // Nearest point 9 away: a new point in slot (130 + 8) div 16 = 8.
    SetPoints(tool, 0, {{0, {0, 0}}, {7, {121, 121}}, {16, {255, 255}}});
    EXPECT_EQ(tool.NearestPoint(130), 8);
    tool.GraphMouseDown(130, 255 - 90);
    EXPECT_EQ(tool.GrabPoint(), 8);
    EXPECT_EQ(points[8], (TCurvePoint{130, 90}));
    EXPECT_EQ(points[7], (TCurvePoint{121, 121}));
    EXPECT_EQ(tool.Leftmost(), 121);
    EXPECT_EQ(tool.Rightmost(), 255);
    EXPECT_EQ(tool.Curves.Curve[0][130], 90);
    tool.GraphMouseUp();
    EXPECT_EQ(tool.GrabPoint(), -1);

    // 8 away: the existing point is grabbed and moved.
    SetPoints(tool, 0, {{0, {0, 0}}, {7, {122, 122}}, {16, {255, 255}}});
    tool.GraphMouseDown(130, 255 - 90);
    EXPECT_EQ(tool.GrabPoint(), 7);
    EXPECT_EQ(points[7], (TCurvePoint{130, 90}));
    EXPECT_EQ(points[8].X, -1);
    EXPECT_EQ(tool.Leftmost(), 0);
    EXPECT_EQ(tool.Rightmost(), 255);

    // Equally near: the lower slot; no point at all: the slot of x; far from every point, the
    // slot of x even where a point sits in it.
    SetPoints(tool, 0, {{7, {124, 0}}, {8, {132, 0}}});
    EXPECT_EQ(tool.NearestPoint(128), 7);
    SetPoints(tool, 0, {});
    EXPECT_EQ(tool.NearestPoint(255), 16);
    EXPECT_EQ(tool.NearestPoint(7), 0);
    SetPoints(tool, 0, {{8, {116, 0}}});
    EXPECT_EQ(tool.NearestPoint(135), 8);
    tool.GraphMouseDown(135, 0);
    EXPECT_EQ(points[8], (TCurvePoint{135, 255}));
    EXPECT_EQ(tool.Leftmost(), -1);
    EXPECT_EQ(tool.Rightmost(), 256);
}

TEST(XGR32_Curves, PointDraggedPastANeighbourIsGoneUntilThePointerComesBack)
{
    TGimpCurvesTool32 tool(TFlat(1, 1, clBlack32));
    auto& points = tool.Curves.Points[0];
    SetPoints(tool, 0, {{0, {0, 0}}, {8, {128, 128}}, {10, {160, 160}}, {16, {255, 255}}});
    tool.GraphMouseDown(128, 255 - 128);
    ASSERT_EQ(tool.GrabPoint(), 8);
    ASSERT_EQ(tool.Rightmost(), 160);

    EXPECT_EQ(tool.GraphMouseMove(140, 255 - 100, true), crDefault);
    EXPECT_EQ(points[8].X, -1);
    EXPECT_EQ(points[9], (TCurvePoint{140, 100})); // slot (140 + 8) div 16 was empty
    EXPECT_EQ(tool.GrabPoint(), 9);
    EXPECT_EQ(tool.Curves.Curve[0][140], 100);

    for (const int beyond : {160, 170, 255}) {
        tool.GraphMouseMove(beyond, 255 - 100, true);
        std::vector<TCurvePoint> left;
        for (const TCurvePoint& p : points)
            if (p.X != -1)
                left.push_back(p);
        EXPECT_EQ(left, (std::vector<TCurvePoint>{{0, 0}, {160, 160}, {255, 255}})) << beyond;
        // The curve runs through the three points left.
        EXPECT_EQ(tool.Curves.Curve[0][140], 140) << beyond;
    }
    tool.GraphMouseMove(150, 255 - 60, true);
    EXPECT_EQ(points[9], (TCurvePoint{150, 60}));
    EXPECT_EQ(tool.Curves.Curve[0][150], 60);
    // The limits are the neighbours' x themselves: at the left neighbour the point is gone too.
    tool.GraphMouseMove(0, 255, true);
    EXPECT_EQ(points[0], (TCurvePoint{0, 0}));
    EXPECT_EQ(points[9].X, -1);
    tool.GraphMouseUp();
    EXPECT_EQ(tool.Curves.Curve[0][60], 60);
}

TEST(XGR32_Curves, HoverCursorSaysWhetherAClickMakesOrGrabs)
{
    TGimpCurvesTool32 tool(TFlat(1, 1, clBlack32));
    EXPECT_EQ(tool.GraphMouseMove(130, 40, false), crSizeAll); // slot 8 empty
    EXPECT_EQ(tool.GraphMouseMove(250, 40, false), crDefault); // slot 16's point is near
    EXPECT_EQ(tool.GraphMouseMove(130, 40, true), crSizeAll);  // dragging, nothing grabbed
    tool.GraphMouseDown(130, 40);
    EXPECT_EQ(tool.GraphMouseMove(20, 40, true), crDefault);
    tool.GraphMouseUp();
    tool.SetCurveType(CurveFree);
    EXPECT_EQ(tool.GraphMouseMove(130, 40, false), std::nullopt);
    // Not dragging, nothing changes.
    const auto before = tool.Curves.Curve[0];
    tool.GraphMouseMove(10, 0, false);
    EXPECT_EQ(tool.Curves.Curve[0], before);
}

TEST(XGR32_Curves, FastFreeStrokeFillsAlongTheLine)
{
    for (const bool leftward : {false, true}) {
        TGimpCurvesTool32 tool(TFlat(1, 1, clBlack32));
        tool.SetCurveType(CurveFree);
        ASSERT_EQ(tool.Curves.CurveType[0], CurveFree);
        // From (10, value 55) to (50, value 155) in one move, either way round.
        const int fromX = leftward ? 50 : 10, fromY = leftward ? 100 : 200;
        const int toX = leftward ? 10 : 50, toY = leftward ? 200 : 100;
        tool.GraphMouseDown(fromX, fromY);
        EXPECT_EQ(tool.GrabPoint(), fromX);
        EXPECT_EQ(tool.LastY(), fromY);
        EXPECT_EQ(tool.GraphMouseMove(toX, toY, true), std::nullopt);
        EXPECT_EQ(tool.GrabPoint(), toX);
        EXPECT_EQ(tool.LastY(), toY);
        const auto& curve = tool.Curves.Curve[0];
        for (int i = 10; i <= 50; ++i)
            ASSERT_EQ(curve[size_t(i)], int(std::nearbyint(255 - (200 - 100 * (i - 10) / 40.0)))) << i;
        // 11 lies a quarter of the way to the halves: 57.5 gives 58, 15 gives 67.5 -> 68.
        EXPECT_EQ(curve[11], 58);
        EXPECT_EQ(curve[15], 68);
        EXPECT_EQ(curve[9], 9);
        EXPECT_EQ(curve[51], 51);
        // A move on the same x sets that entry only.
        tool.GraphMouseMove(toX, 0, true);
        EXPECT_EQ(curve[size_t(toX)], 255);
        EXPECT_EQ(curve[30], 105);
    }
}

TEST(XGR32_Curves, SwitchingFreeToSmoothTakesNinePointsFromTheCurve)
{
    TGimpCurvesTool32 tool(TFlat(1, 1, clBlack32));
    auto& points = tool.Curves.Points[0];
    points[3] = {50, 70}; // an odd slot keeps what it had
    tool.SetCurveType(CurveFree);
    tool.GraphMouseDown(0, 255 - 100);
    tool.GraphMouseMove(255, 255 - 20, true);
    tool.GraphMouseUp();
    const auto drawn = tool.Curves.Curve[0];
    tool.SetCurveType(CurveSmooth);
    EXPECT_EQ(tool.Curves.CurveType[0], CurveSmooth);
    const int xs[9] = {0, 32, 64, 96, 128, 160, 192, 224, 255};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(points[size_t(2 * i)], (TCurvePoint{xs[i], drawn[size_t(xs[i])]})) << i;
        EXPECT_EQ(tool.Curves.Curve[0][size_t(xs[i])], drawn[size_t(xs[i])]);
    }
    EXPECT_EQ(points[3], (TCurvePoint{50, 70}));
    EXPECT_EQ(points[5].X, -1);
    EXPECT_EQ(tool.Curves.Curve[0][50], 70);

    // The same kind again changes nothing; a channel already of the kind keeps its points.
    points[2] = {20, 20};
    tool.SetCurveType(CurveSmooth);
    EXPECT_EQ(points[2], (TCurvePoint{20, 20}));
}

TEST(XGR32_Curves, ChosenKindFollowsToTheSelectedChannel)
{
    TGimpCurvesTool32 tool(TFlat(2, 1, 0xFF204060u));
    tool.SetCurveType(CurveFree);
    tool.GraphMouseDown(100, 0); // value curve 255 at 100
    tool.SetChannel(2);
    EXPECT_EQ(tool.Channel(), 2);
    EXPECT_EQ(tool.Curves.CurveType[2], CurveFree);
    EXPECT_EQ(tool.Curves.CurveType[1], CurveSmooth);
    // The histogram now shows green (0x40).
    EXPECT_EQ(tool.Histogram().Picture().Pixel(0x40, 255), TGimpHistogram32::BarColor);
    EXPECT_EQ(tool.Histogram().Picture().Pixel(0x60, 255), TGimpHistogram32::BackColor);

    // Made smooth by selection, a free curve keeps its drawn values until recomputed.
    tool.SetCurveType(CurveSmooth);
    tool.SetChannel(0);
    EXPECT_EQ(tool.Curves.CurveType[0], CurveSmooth);
    EXPECT_EQ(tool.Curves.Curve[0][100], 255);
    tool.CalculateCurve(0);
    EXPECT_EQ(tool.Curves.Curve[0][100], 100);

    // Selecting the current channel or one out of range does nothing.
    tool.SetCurveType(CurveFree);
    tool.Curves.CurveType[0] = CurveSmooth;
    tool.SetChannel(0);
    tool.SetChannel(7);
    EXPECT_EQ(tool.Channel(), 0);
    EXPECT_EQ(tool.Curves.CurveType[0], CurveSmooth);
}

TEST(XGR32_Curves, ResetsTouchTheirChannelsButNotTheKind)
{
    TGimpCurvesTool32 tool(TFlat(1, 1, clBlack32));
    tool.SetChannel(1);
    tool.SetCurveType(CurveFree);
    tool.GraphMouseDown(60, 0);
    tool.Curves.Curve[2][60] = 0;
    tool.ResetChannel();
    EXPECT_EQ(tool.GrabPoint(), -1);
    EXPECT_EQ(tool.Curves.Curve[1][60], 60);
    EXPECT_EQ(tool.Curves.CurveType[1], CurveFree);
    EXPECT_EQ(tool.Curves.Curve[2][60], 0);
    tool.Curves.Points[4][3] = {48, 1};
    tool.ResetAllChannels();
    EXPECT_EQ(tool.Curves.Curve[2][60], 60);
    EXPECT_EQ(tool.Curves.Points[4][3].X, -1);
    EXPECT_EQ(tool.Curves.CurveType[1], CurveFree);
}

TEST(XGR32_Curves, HistogramCountsChannelsAndValueIgnoringAlpha)
{
    TBitmap32 b(3, 1);
    b.SetPixel(0, 0, 0x00102030u);
    b.SetPixel(1, 0, 0xFF302010u);
    b.SetPixel(2, 0, 0x7F101010u);
    TGimpHistogram32 h;
    EXPECT_EQ(h.ChannelCount(), 0);
    EXPECT_EQ(h.GetMaximum(0), 0);
    h.Calculate(b);
    ASSERT_EQ(h.ChannelCount(), 4);
    EXPECT_EQ(h.Count(0, 0x30), 2);
    EXPECT_EQ(h.Count(0, 0x10), 1);
    EXPECT_EQ(h.Count(1, 0x10), 2);
    EXPECT_EQ(h.Count(1, 0x30), 1);
    EXPECT_EQ(h.Count(2, 0x20), 2);
    EXPECT_EQ(h.Count(3, 0x10), 2);
    EXPECT_EQ(h.Count(3, 0x30), 1);
    EXPECT_EQ(h.GetMaximum(1), 2);
    EXPECT_EQ(h.GetMaximum(4), 0);
    EXPECT_EQ(h.GetMaximum(-1), 0);
    h.ScaleKind = HistogramLogarithmic;
    EXPECT_DOUBLE_EQ(h.GetScaledMaximum(1), std::log(2.0) / std::log(2.71828));
    EXPECT_EQ(h.GetScaledMaximum(4), 1); // nothing counted
}

TEST(XGR32_Curves, HistogramColumnsInBothScales)
{
    // 100 pixels at 10, 10 at 20, one at 30 in every channel.
    TBitmap32 b(111, 1);
    for (int x = 0; x < 111; ++x)
        b.SetPixel(x, 0, Gray32(x < 100 ? 10 : (x < 110 ? 20 : 30)));
    TGimpHistogram32 h;
    h.Calculate(b);
    const auto height = [&](int column) {
        int n = 0;
        for (int y = 0; y < 256; ++y)
            n += h.Picture().Pixel(column, y) == TGimpHistogram32::BarColor;
        // Bars stand on the bottom row and are unbroken.
        if (n > 0) {
            EXPECT_EQ(h.Picture().Pixel(column, 256 - n), TGimpHistogram32::BarColor);
        }
        return n;
    };
    h.Draw(1);
    EXPECT_EQ(height(10), 255);
    EXPECT_EQ(height(20), 26); // round (255 x 10 / 100) = 25.5 -> 26
    EXPECT_EQ(height(30), 3);  // 2.55
    EXPECT_EQ(height(40), 0);
    EXPECT_EQ(h.Picture().Pixel(40, 0), TGimpHistogram32::BackColor);

    h.ScaleKind = HistogramLogarithmic;
    h.Draw(1);
    // m = round (ln 100) = 5: ln 100 x 255 / 5 = 234.86, ln 10 x 51 = 117.43, ln 1 = 0.
    EXPECT_EQ(height(10), 235);
    EXPECT_EQ(height(20), 117);
    EXPECT_EQ(height(30), 0);

    // A logarithmic maximum rounded down lets the tallest column run past the top: it is cut.
    TBitmap32 c(12, 1);
    for (int x = 0; x < 12; ++x)
        c.SetPixel(x, 0, Gray32(x < 11 ? 5 : 6)); // ln 11 = 2.40 -> m = 2
    h.Calculate(c);
    h.Draw(0);
    EXPECT_EQ(height(5), 256);
    EXPECT_EQ(height(6), 0);
}

TEST(XGR32_Curves, OnePixelLogarithmicHistogramDrawsNoBar)
{
    TGimpHistogram32 h;
    h.Calculate(TFlat(1, 1, 0xFF808080u));
    h.ScaleKind = HistogramLogarithmic;
    for (int c = 0; c < 4; ++c) {
        h.Draw(c);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(h.Picture().Pixel(x, y), TGimpHistogram32::BackColor) << c;
    }
    // Linear, the same pixel is one full column; nothing computed draws nothing.
    h.ScaleKind = HistogramLinear;
    h.Draw(0);
    EXPECT_EQ(h.Picture().Pixel(0x80, 1), TGimpHistogram32::BarColor);
    EXPECT_EQ(h.Picture().Pixel(0x80, 0), TGimpHistogram32::BackColor);
    TGimpHistogram32 empty;
    empty.Draw(0);
    EXPECT_EQ(empty.Picture().Pixel(0, 255), TGimpHistogram32::BackColor);
}

TEST(XGR32_Curves, HorizontalBarKeepsItsFirstRenderingInTheBottomHalf)
{
    TGimpCurvesTool32 tool(TFlat(1, 1, clBlack32));
    TBitmap32 xbar(256, 12);
    tool.Draw(CurvesDrawXBar, nullptr, &xbar, nullptr);
    EXPECT_TRUE(tool.ColorBar().DrawnOnce());
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(xbar.Pixel(200, y), Gray32(200)) << y;

    for (int i = 0; i < 256; ++i)
        tool.Curves.Curve[0][size_t(i)] = uint8_t(255 - i);
    tool.Draw(CurvesDrawXBar, nullptr, &xbar, nullptr);
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 6; ++y)
            ASSERT_EQ(xbar.Pixel(x, y), Gray32(uint8_t(255 - x))) << x << "," << y;
        for (int y = 6; y < 12; ++y)
            ASSERT_EQ(xbar.Pixel(x, y), Gray32(uint8_t(x))) << x << "," << y;
    }

    // On a colour channel the bar shows that channel's curve in its colour over its plain ramp;
    // the other colour curves do not show.
    tool.SetChannel(2);
    tool.Curves.Curve[1].fill(10);
    tool.Curves.Curve[2][77] = 200;
    tool.Curves.Curve[3].fill(30);
    tool.Draw(CurvesDrawXBar, nullptr, &xbar, nullptr);
    EXPECT_EQ(xbar.Pixel(77, 0), Color32(0, 200, 0));
    EXPECT_EQ(xbar.Pixel(78, 5), Color32(0, 78, 0));
    EXPECT_EQ(xbar.Pixel(77, 11), Color32(0, 77, 0));
}

TEST(XGR32_Curves, BarsSpreadTheirColoursAndKeepAlpha)
{
    TGimpColorBar32 bar;
    struct Case {
        int Kind;
        TColor32 At100, AtTop;
    } kinds[] = {
        {0, 0x40646464u, 0x40FFFFFFu}, {1, 0x40640000u, 0x40FF0000u}, {2, 0x40006400u, 0x4000FF00u},
        {3, 0x40000064u, 0x400000FFu}, {4, 0x40646464u, 0x40FFFFFFu},
    };
    for (const auto& k : kinds) {
        bar.SetChannelKind(k.Kind);
        bar.Orientation = TGimpColorBar32::Vertical;
        TFlat v(3, 256, 0x40000000u);
        bar.Render(v);
        EXPECT_EQ(v.Pixel(1, 155), k.At100) << k.Kind; // entry 255 - 155
        EXPECT_EQ(v.Pixel(2, 0), k.AtTop) << k.Kind;
        EXPECT_EQ(v.Pixel(0, 255), 0x40000000u) << k.Kind;
    }
    EXPECT_FALSE(bar.DrawnOnce()); // vertical bars are always drawn whole

    // Narrower and shorter than 256: entries are sampled; empty bitmaps are left alone.
    bar.SetChannelKind(0);
    TFlat v(1, 64, clBlack32);
    bar.Render(v);
    EXPECT_EQ(v.Pixel(0, 1), Gray32(251));
    bar.Orientation = TGimpColorBar32::Horizontal;
    TFlat h(64, 2, clTransparent32);
    bar.Render(h);
    EXPECT_EQ(h.Pixel(63, 1), Color32(252, 252, 252, 0));
    EXPECT_TRUE(bar.DrawnOnce());
    TBitmap32 none(0, 5);
    bar.Render(none);

    std::array<uint8_t, 256> r{}, g{}, b{};
    r[9] = 1;
    g[9] = 2;
    b[9] = 3;
    bar.SetBars(r, g, b);
    EXPECT_EQ(bar.Colors()[9], (TGimpColorBar32::TBarColor{3, 2, 1}));
}

TEST(XGR32_Curves, CurveGraphOverTheHistogram)
{
    TGimpCurvesTool32 tool(TFlat(4, 4, Gray32(1)));
    TBitmap32 graph(256, 256);
    TBitmap32 ybar(12, 256);
    tool.Draw(CurvesDrawGraph | CurvesDrawYBar, &graph, nullptr, &ybar);
    constexpr TColor32 grid = 0xFF7F7F7Fu;
    // w = h = 250: grid lines at 65, 127, 189, the frame on 3 and 252.
    EXPECT_EQ(graph.Pixel(100, 65), grid);
    EXPECT_EQ(graph.Pixel(189, 100), grid);
    EXPECT_EQ(graph.Pixel(100, 3), grid);
    EXPECT_EQ(graph.Pixel(252, 100), grid);
    EXPECT_EQ(graph.Pixel(100, 253), TGimpHistogram32::BackColor);
    EXPECT_EQ(graph.Pixel(100, 100), TGimpHistogram32::BackColor);
    // The histogram's one column at 1 shows under the frame's left side.
    EXPECT_EQ(graph.Pixel(1, 200), TGimpHistogram32::BarColor);
    // The identity: input 64 at (round 62.5 + 3, round 186.52 + 3).
    EXPECT_EQ(graph.Pixel(65, 190), clBlack32);
    EXPECT_EQ(graph.Pixel(100, 101), TGimpHistogram32::BackColor);
    // The end points' discs, 6 x 6 at (0, 249) and (249, 0).
    EXPECT_EQ(graph.Pixel(2, 251), clBlack32);
    EXPECT_EQ(graph.Pixel(251, 2), clBlack32);
    EXPECT_EQ(ybar.Pixel(5, 0), Gray32(255));

    // Free curves show no discs.
    tool.SetCurveType(CurveFree);
    tool.Draw(CurvesDrawGraph, &graph, nullptr, nullptr);
    EXPECT_EQ(graph.Pixel(251, 1), TGimpHistogram32::BackColor);
    EXPECT_EQ(graph.Pixel(0, 251), TGimpHistogram32::BackColor);

    // Pictures too small for the graph keep the histogram alone.
    TFlat tiny(6, 6, clBlack32);
    tool.DrawCurveGraph(tiny);
    EXPECT_EQ(tiny.Pixel(3, 3), clBlack32);
}

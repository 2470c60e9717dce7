/*
 * Holds the curves dialog's model and drawing. The histogram counts the source's value and colour
 * bytes and draws them as bars, and the colour bar paints ramps or the current curve into the bar
 * bitmaps. The curves tool keeps per-channel control points and 256-entry tables. Mouse events
 * edit either the points (smooth curves, rebuilt by Catmull-Rom segments) or the table directly
 * (free curves). CalcLut chains each colour curve with curve 0 into lookup tables, which
 * ApplyCurves applies to the stored source while keeping alpha. Init must run before drawing or
 * mouse calls, since it creates the histogram and colour bar they use.
 */
#include "imaging/effects/XGR32_Curves.h"

#include "platform/core/Rounding.h"
#include "platform/gfx/Canvas32.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

using TMatrix4 = std::array<std::array<double, 4>, 4>;

// The uniform Catmull-Rom basis.
constexpr TMatrix4 CRBasis{{
    {-0.5, 1.5, -1.5, 0.5},
    {1.0, -2.5, 2.0, -0.5},
    {-0.5, 0.0, 0.5, 0.0},
    {0.0, 1.0, 0.0, 0.0},
}};

// Plain row-by-column product, the terms added in column order: the forward differences below
// must come out bit for bit the same on every run.
TMatrix4 Compose(const TMatrix4& a, const TMatrix4& b)
{
    TMatrix4 ab{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            ab[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
    return ab;
}

// Rounds, then clamps: -0.6 becomes -1 and then 0, and 255.4 becomes 255.
int RoundClamp255(double v) { return std::clamp<int64_t>(Round(v), 0, 255); }

constexpr TColor32 GridColor = 0xFF7F7F7Fu;
constexpr TColor32 CurveColor = 0xFF000000u;

bool ValidChannel(int c) { return c >= 0 && c < CurvesChannels; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Histogram

TGimpHistogram32::TGimpHistogram32() : FPicture(Size, Size) { FPicture.Clear(BackColor); }

void TGimpHistogram32::Calculate(const TBitmap32& Bitmap)
{
    // Four fresh count tables: 0 counts the largest of red, green and blue, and 1..3 count red,
    // green and blue.
    FCounts.assign(4, {});
    const TColor32* p = Bitmap.Bits();
    // Reads the pixels as one run of Width x Height colours; an empty bitmap counts nothing.
    const size_t n = size_t(Bitmap.Width()) * size_t(Bitmap.Height());
    for (size_t i = 0; i < n; ++i) {
        const uint8_t r = RedComponent(p[i]);
        const uint8_t g = GreenComponent(p[i]);
        const uint8_t b = BlueComponent(p[i]);
        FCounts[1][r] += 1;
        FCounts[2][g] += 1;
        FCounts[3][b] += 1;
        // A pixel with red 10, green 200 and blue 30 adds one to red[10], green[200], blue[30] and
        // value[200].
        FCounts[0][std::max({r, g, b})] += 1;
    }
}

double TGimpHistogram32::Count(int Channel, int Value) const
{
    // A channel or value out of range counts as 0 instead of failing.
    if (Channel < 0 || Channel >= ChannelCount() || Value < 0 || Value > 255)
        return 0;
    return FCounts[size_t(Channel)][size_t(Value)];
}

double TGimpHistogram32::GetMaximum(int Channel) const
{
    if (Channel < 0 || Channel >= ChannelCount())
        return 0;
    const auto& t = FCounts[size_t(Channel)];
    return *std::max_element(t.begin(), t.end());
}

double TGimpHistogram32::GetScaledMaximum(int Channel) const
{
    const double m = GetMaximum(Channel);
    if (ScaleKind == HistogramLinear)
        return m;
    // A logarithmic maximum is the log in base LogBase. A zero maximum gives 1 to avoid log(0); a
    // maximum of 1 gives 0, so Draw leaves the picture blank.
    return m > 0 ? std::log(m) / std::log(LogBase) : 1;
}

void TGimpHistogram32::Draw(int Channel)
{
    FPicture.Clear(BackColor);
    const int W = FPicture.Width();
    const int H = FPicture.Height();
    // A rounded maximum of 0 (no pixels, or a log maximum below one half) leaves only the cleared
    // background.
    const double m = double(Round(GetScaledMaximum(Channel)));
    if (m == 0)
        return;
    for (int x = 0; x < W; ++x) {
        // Column x covers values x*256/W up to (x+1)*256/W, exclusive. With W = 128, column 5
        // covers 10 and 11. The do-while reads at least one value when W > 256 makes i equal j:
        // with W = 512, column 3 reads value 1.
        int i = x * 256 / W;
        const int j = (x + 1) * 256 / W;
        double v = 0;
        do
            v = std::max(v, Count(Channel, i++));
        while (i < j);
        // Empty columns stay blank, which also keeps the logarithm away from 0.
        if (v <= 0)
            continue;
        // Scales so the maximum reaches H - 1 pixels; the log branch scales log(v) against the log
        // maximum in the same way.
        const int64_t b = ScaleKind == HistogramLinear ? Round((H - 1) * v / m)
                                                       : Round(std::log(v) / std::log(LogBase) * (H - 1) / m);
        // A logarithmic maximum rounded down lets the tallest columns reach past the top: they
        // are cut off there.
        if (b > 0)
            FPicture.VertLine(x, int(std::max<int64_t>(H - b, 0)), H - 1, BarColor);
    }
}

// ---------------------------------------------------------------------------------------------
// Colour bars

void TGimpColorBar32::SetBars(std::span<const uint8_t, 256> R, std::span<const uint8_t, 256> G,
                              std::span<const uint8_t, 256> B)
{
    for (size_t i = 0; i < 256; ++i)
        FColors[i] = {B[i], G[i], R[i]};
}

void TGimpColorBar32::SetChannelKind(int Kind)
{
    // Red, green and blue factors: grey for the value channel and anything else.
    static constexpr std::array<std::array<int, 3>, 4> Ramps{{{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // Kinds outside 1..3 fall back to the grey factors.
    const auto& f = Ramps[size_t(Kind >= 1 && Kind <= 3 ? Kind : 0)];
    for (int i = 0; i < 256; ++i)
        FColors[size_t(i)] = {uint8_t(i * f[2]), uint8_t(i * f[1]), uint8_t(i * f[0])};
}

void TGimpColorBar32::Render(TBitmap32& Bitmap)
{
    const int W = Bitmap.Width();
    const int H = Bitmap.Height();
    if (W < 1 || H < 1)
        return;
    // Replaces only the colour bytes, so the pixel keeps its alpha.
    const auto put = [](TColor32& px, const TBarColor& c) { px = (px & 0xFF000000u) | Color32(c.R, c.G, c.B, 0); };
    if (Orientation == Horizontal) {
        // After the first horizontal render only the top half is repainted, so the bottom half
        // keeps the ramp drawn before. With H = 20, the first pass paints 20 rows and later ones
        // paint 10.
        const int rows = FDrawnOnce ? H / 2 : H;
        for (int y = 0; y < rows; ++y) {
            TColor32* line = Bitmap.ScanLine(y);
            for (int x = 0; x < W; ++x)
                put(line[x], FColors[size_t(int64_t(x) * 256 / W)]);
        }
        FDrawnOnce = true;
    } else {
        for (int y = 0; y < H; ++y) {
            TColor32* line = Bitmap.ScanLine(y);
            // Flipped so the top row shows entry 255 and the bottom row the lowest entries, like
            // the graph's upward value axis.
            const TBarColor& c = FColors[size_t(255 - int64_t(y) * 256 / H)];
            for (int x = 0; x < W; ++x)
                put(line[x], c);
        }
    }
    Bitmap.Changed();
}

// ---------------------------------------------------------------------------------------------
// Curves tool

TGimpCurvesTool32::TGimpCurvesTool32(const TBitmap32& Bitmap)
{
    FSource.Assign(Bitmap);
    // Opaque from the start: the bars keep whatever alpha their pictures have.
    FXBar.SetSize(BarLength, BarThickness, clBlack32);
    FYBar.SetSize(BarThickness, BarLength, clBlack32);
    Init();
}

TGimpCurvesTool32::~TGimpCurvesTool32() = default;

void TGimpCurvesTool32::Init()
{
    // Discards any earlier lookup tables so no stale tables survive a reset.
    FreeLut();
    FChannel = 0;
    FHistogramScale = HistogramLinear;
    FCurveKind = CurveSmooth;
    for (int c = 0; c < CurvesChannels; ++c) {
        // Each channel becomes the identity table with its two end points and is marked smooth.
        ResetCurve(c);
        Curves.CurveType[size_t(c)] = CurveSmooth;
    }
    FGrabPoint = -1;
    // A new histogram of the source, drawn for channel 0, the one selected at the start.
    FHistogram = std::make_unique<TGimpHistogram32>();
    FHistogram->ScaleKind = HistogramLinear;
    FHistogram->Calculate(FSource);
    FHistogram->Draw(0);
    FColorBar = std::make_unique<TGimpColorBar32>();
}

void TGimpCurvesTool32::ResetCurve(int c)
{
    // Identity: entry i maps to i.
    TCurveTable& curve = Curves.Curve[size_t(c)];
    for (int i = 0; i < 256; ++i)
        curve[size_t(i)] = uint8_t(i);
    auto& points = Curves.Points[size_t(c)];
    // Every slot returns to the default point, then the two ends are pinned at (0, 0) and (255,
    // 255).
    points.fill({});
    points[0] = {0, 0};
    points[CurvesPoints - 1] = {255, 255};
}

void TGimpCurvesTool32::ResetChannel()
{
    ResetCurve(FChannel);
    FGrabPoint = -1;
}

void TGimpCurvesTool32::ResetAllChannels()
{
    for (int c = 0; c < CurvesChannels; ++c)
        ResetCurve(c);
    FGrabPoint = -1;
}

void TGimpCurvesTool32::SetChannel(int n)
{
    // Choosing the current channel again or an invalid one does nothing, so the histogram is not
    // redrawn.
    if (n == FChannel || !ValidChannel(n))
        return;
    FChannel = n;
    // The kind chosen with the buttons follows the user from channel to channel; a free curve
    // made smooth this way keeps its drawn values until the next recomputation.
    Curves.CurveType[size_t(n)] = FCurveKind;
    FHistogram->Draw(n);
}

void TGimpCurvesTool32::SetHistogramScale(int s)
{
    if (s == FHistogramScale)
        return;
    FHistogramScale = s;
    // The histogram keeps its own scale setting, so both are set before the redraw.
    FHistogram->ScaleKind = s;
    FHistogram->Draw(FChannel);
}

void TGimpCurvesTool32::SetCurveType(int k)
{
    if (k == FCurveKind)
        return;
    FCurveKind = k;
    const size_t c = size_t(FChannel);
    // A channel that already has the kind is neither reseeded nor recomputed.
    if (Curves.CurveType[c] == k)
        return;
    Curves.CurveType[c] = k;
    // Going smooth seeds the even slots 0, 2, ... 16 from the current table at x = 0, 32, ... 224
    // and 255. For i = 8, 32 x 8 = 256 is clamped to 255. The odd slots keep what they held.
    if (k == CurveSmooth)
        for (int i = 0; i <= 8; ++i) {
            const int x = std::min(32 * i, 255);
            Curves.Points[c][size_t(2 * i)] = {x, Curves.Curve[c][size_t(x)]};
        }
    // Returns at once for a free curve, so a switch to free keeps the table as it is.
    CalculateCurve(FChannel);
}

void TGimpCurvesTool32::CalculateCurve(int c)
{
    // Free tables are edited by hand; recomputing them from points would overwrite that drawing.
    if (!ValidChannel(c) || Curves.CurveType[size_t(c)] == CurveFree)
        return;
    const auto& points = Curves.Points[size_t(c)];
    TCurveTable& curve = Curves.Curve[size_t(c)];
    // Slots in use, in slot order, which the mouse code keeps in increasing X.
    std::vector<int> used;
    for (int i = 0; i < CurvesPoints; ++i)
        if (points[size_t(i)].X != -1)
            used.push_back(i);
    const int n = int(used.size());
    if (n > 0) {
        const TCurvePoint& first = points[size_t(used.front())];
        const TCurvePoint& last = points[size_t(used.back())];
        // Entries left of the first point and right of the last stay flat at that point's Y. The
        // min and max keep the index inside the table.
        for (int i = 0; i < std::min(first.X, 256); ++i)
            curve[size_t(i)] = Clamp255(first.Y);
        for (int i = std::max(last.X, 0); i < 256; ++i)
            curve[size_t(i)] = Clamp255(last.Y);
    }
    // Each segment runs from p2 to p3, with p1 and p4 as neighbours repeated at the ends. For
    // points A, B and C, it plots (A, A, B, C) and then (A, B, C, C). A single point plots
    // nothing.
    for (int i = 0; i < n - 1; ++i) {
        const TCurvePoint& p1 = points[size_t(used[size_t(i == 0 ? i : i - 1)])];
        const TCurvePoint& p2 = points[size_t(used[size_t(i)])];
        const TCurvePoint& p3 = points[size_t(used[size_t(i + 1)])];
        const TCurvePoint& p4 = points[size_t(used[size_t(i == n - 2 ? n - 1 : i + 2)])];
        PlotCurve(c, p1, p2, p3, p4);
    }
    // The curve passes exactly through its control points.
    for (int i : used) {
        const TCurvePoint& p = points[size_t(i)];
        if (p.X >= 0 && p.X <= 255)
            curve[size_t(p.X)] = Clamp255(p.Y);
    }
}

void TGimpCurvesTool32::PlotCurve(int c, const TCurvePoint& p1, const TCurvePoint& p2, const TCurvePoint& p3,
                                  const TCurvePoint& p4)
{
    // Column 0 holds the four X values and column 1 the four Y values, so one product evaluates
    // both coordinates.
    const TMatrix4 geometry{{
        {double(p1.X), double(p1.Y), 0, 0},
        {double(p2.X), double(p2.Y), 0, 0},
        {double(p3.X), double(p3.Y), 0, 0},
        {double(p4.X), double(p4.Y), 0, 0},
    }};
    // 1000 steps of forward differences over the segment.
    const double d = 0.001;
    const double d2 = d * d;
    const double d3 = d * d * d;
    // Rows turn the cubic's coefficients into its value at t = 0 and its first, second and third
    // forward differences for step d.
    const TMatrix4 steps{{
        {0, 0, 0, 1},
        {d3, d2, d, 0},
        {6 * d3, 2 * d2, 0, 0},
        {6 * d3, 0, 0, 0},
    }};
    // CRBasis times geometry gives the cubic's coefficients in t; steps then yields the starting
    // point (p2) in row 0 and the three differences in rows 1..3.
    const TMatrix4 deltas = Compose(steps, Compose(CRBasis, geometry));
    double x = deltas[0][0], dx = deltas[1][0], dx2 = deltas[2][0];
    const double dx3 = deltas[3][0];
    double y = deltas[0][1], dy = deltas[1][1], dy2 = deltas[2][1];
    const double dy3 = deltas[3][1];

    TCurveTable& curve = Curves.Curve[size_t(c)];
    int lastx = RoundClamp255(x);
    int lasty = RoundClamp255(y);
    // The segment's start is written before stepping.
    curve[size_t(lastx)] = uint8_t(lasty);
    // 1000 steps of 0.001 take t from 0 to 1, ending near p3; each step adds the differences in
    // turn.
    for (int i = 0; i < 1000; ++i) {
        x += dx;
        dx += dx2;
        dx2 += dx3;
        y += dy;
        dy += dy2;
        dy2 += dy3;
        const int newx = RoundClamp255(x);
        const int newy = RoundClamp255(y);
        // Writes only when the rounded point moves. Several steps on one column leave the last Y
        // written there.
        if (newx != lastx || newy != lasty)
            curve[size_t(newx)] = uint8_t(newy);
        lastx = newx;
        lasty = newy;
    }
}

double TGimpCurvesTool32::LutValue(int Count, int c, double v) const
{
    // With more than two tables, table c reads colour curve c + 1 and then curve 0, because j
    // drops by c + 1 to 0. Otherwise table c reads curve c alone. For Count 3, red (c = 0) passes
    // curve 1 and then curve 0.
    int j = Count > 2 ? c + 1 : c;
    while (j >= 0) {
        // With an alpha table (two or four), alpha never passes the value curve.
        if (j == 0 && (Count == 2 || Count == 4) && c == Count - 1)
            return v;
        const TCurveTable& curve = Curves.Curve[size_t(j)];
        if (v < 0)
            v = curve[0] / 255.0;
        else if (v >= 1)
            v = curve[255] / 255.0;
        else {
            // Below 1, 255 v stays below 255; the bound keeps k + 1 a table index whatever the
            // last bit does.
            const int k = std::min(int(std::floor(255 * v)), 254);
            const double f = 255 * v - k;
            v = ((1 - f) * curve[size_t(k)] + f * curve[size_t(k + 1)]) / 255;
        }
        j -= c + 1;
    }
    return v;
}

void TGimpCurvesTool32::CalcLut(int Count)
{
    FreeLut();
    // The chain reads curve c + 1, so at most four tables fit the five curves.
    Count = std::clamp(Count, 0, CurvesChannels - 1);
    FLut.NChannels = Count;
    FLut.Luts.resize(size_t(Count));
    for (int c = 0; c < Count; ++c)
        for (int i = 0; i < 256; ++i)
            FLut.Luts[size_t(c)][size_t(i)] = uint8_t(RoundClamp255(255 * LutValue(Count, c, i / 255.0)));
}

void TGimpCurvesTool32::FreeLut()
{
    FLut.Luts.clear();
    FLut.NChannels = 0;
}

void TGimpCurvesTool32::ApplyCurves(TBitmap32& Dest)
{
    // Three tables: red, green and blue, each through its colour curve and then curve 0.
    CalcLut(3);
    // Dest takes the source's size.
    Dest.SetSize(FSource.Width(), FSource.Height());
    const TCurveTable& r = FLut.Luts[0];
    const TCurveTable& g = FLut.Luts[1];
    const TCurveTable& b = FLut.Luts[2];
    const TColor32* src = FSource.Bits();
    TColor32* dst = Dest.Bits();
    const size_t n = size_t(FSource.Width()) * size_t(FSource.Height());
    for (size_t i = 0; i < n; ++i) {
        const TColor32 s = src[i];
        // Keeps the source alpha and puts the looked-up red, green and blue in bits 16, 8 and 0.
        dst[i] = (s & 0xFF000000u) | (TColor32(r[RedComponent(s)]) << 16) | (TColor32(g[GreenComponent(s)]) << 8)
                 | TColor32(b[BlueComponent(s)]);
    }
    Dest.Changed();
}

void TGimpCurvesTool32::Draw(int Flags, TBitmap32* Graph, TBitmap32* XBar, TBitmap32* YBar)
{
    // The graph is only drawn when both the flag and the target are given.
    if ((Flags & CurvesDrawGraph) && Graph) {
        FHistogram->Picture().DrawTo(*Graph, 0, 0);
        DrawCurveGraph(*Graph);
        Graph->Changed();
    }
    if (Flags & CurvesDrawXBar) {
        // The bar shows the channel the box says, as the side bar does: the three colour curves
        // together showed grey for a colour channel at its identity (after "Channel Rest", say).
        // Its bottom half is the plain ramp of the channel's colour, drawn whole again when that
        // colour changes.
        const int kind = FChannel >= 1 && FChannel <= 3 ? FChannel : 0;
        FColorBar->Orientation = TGimpColorBar32::Horizontal;
        // The full ramp is painted only when the shown colour changes. Every later render of the
        // bar repaints just the top half with the curve.
        if (kind != FXBarKind) {
            FColorBar->SetChannelKind(kind);
            FColorBar->RenderWholeAgain();
            FColorBar->Render(FXBar);
            FXBarKind = kind;
        }
        // Zero bars for the colours the channel does not cover. A red channel puts its curve in
        // red and 0 in green and blue; channel 0 puts it in all three.
        static constexpr TCurveTable none{};
        const TCurveTable& curve = Curves.Curve[size_t(FChannel)];
        const auto part = [&](int component) -> const TCurveTable& { return kind == 0 || kind == component ? curve : none; };
        FColorBar->SetBars(part(1), part(2), part(3));
        FColorBar->Render(FXBar);
        if (XBar) {
            FXBar.DrawTo(*XBar, 0, 0);
            XBar->Changed();
        }
    }
    if (Flags & CurvesDrawYBar) {
        // Channels outside 1..3 get the grey ramp from SetChannelKind.
        FColorBar->SetChannelKind(FChannel);
        FColorBar->Orientation = TGimpColorBar32::Vertical;
        FColorBar->Render(FYBar);
        if (YBar) {
            FYBar.DrawTo(*YBar, 0, 0);
            YBar->Changed();
        }
    }
}

void TGimpCurvesTool32::DrawCurveGraph(TBitmap32& Graph) const
{
    // A 3-pixel margin on each side; graphs no larger than 6 pixels get no lines.
    const int w = Graph.Width() - 6;
    const int h = Graph.Height() - 6;
    if (w < 1 || h < 1)
        return;
    for (int i = 1; i <= 3; ++i) {
        // Lines at each quarter of the inner area.
        Graph.HorzLineS(3, i * (h / 4) + 3, w + 2, GridColor);
        Graph.VertLineS(i * (w / 4) + 3, 3, h + 2, GridColor);
    }
    Graph.FrameRect(3, 3, w + 3, h + 3, GridColor);

    const TCurveTable& curve = Curves.Curve[size_t(FChannel)];
    const auto point = [&](int i) {
        // Maps entry i to x and its value to y, with 255 at the top. With w = 250, i = 128 maps to
        // x = 128.
        return QPoint(int(Round(double(w * i) / 256)) + 3, int(Round(double(h * (255 - curve[size_t(i)])) / 256)) + 3);
    };
    QPoint last = point(0);
    for (int i = 1; i < 256; ++i) {
        const QPoint next = point(i);
        Graph.LineS(last.x(), last.y(), next.x(), next.y(), CurveColor);
        last = next;
    }

    // Control points are marked only on smooth curves, because free curves do not use them.
    if (Curves.CurveType[size_t(FChannel)] != CurveSmooth)
        return;
    TCanvas32 canvas(Graph);
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clBlack;
    for (const TCurvePoint& p : Curves.Points[size_t(FChannel)]) {
        if (p.X == -1)
            continue;
        // No margin is added here: the 6-pixel circle from x to x + 6 centres on x + 3, the
        // curve's own offset.
        const int x = int(Round(double(w * p.X) / 256));
        const int y = int(Round(double(h * (255 - p.Y)) / 256));
        canvas.Ellipse(x, y, x + 6, y + 6);
    }
}

QPoint TGimpCurvesTool32::GraphCoordinates(int X, int Y, int W, int H)
{
    const auto map = [](int p, int size) {
        // A graph with no inner area maps every position to 0.
        if (size - 6 < 1)
            return 0;
        // Removes the margin and scales to 0..255: X = 3 gives 0 and X = W - 3 gives 255. Y is not
        // flipped; the mouse handlers do that.
        return RoundClamp255(double(p - 3) / double(size - 6) * 255);
    };
    return {map(X, W), map(Y, H)};
}

int TGimpCurvesTool32::NearestPoint(int x) const
{
    const auto& points = Curves.Points[size_t(FChannel)];
    int nearest = 0;
    int distance = INT_MAX;
    // The used point closest in X wins; on equal distance the earlier slot is kept.
    for (int i = 0; i < CurvesPoints; ++i) {
        if (points[size_t(i)].X == -1)
            continue;
        const int d = std::abs(x - points[size_t(i)].X);
        if (d < distance) {
            distance = d;
            nearest = i;
        }
    }
    // Farther than 8 from every point, the slot is the one x falls into, 16 wide: x = 100 gives 6.
    // The clamp keeps x = 255, which gives 16, within the slots.
    if (distance > 8)
        nearest = std::clamp((x + 8) / 16, 0, CurvesPoints - 1);
    return nearest;
}

void TGimpCurvesTool32::GraphMouseDown(int x, int y)
{
    // Graph y grows downward, so the value stored is 255 - y.
    x = std::clamp(x, 0, 255);
    y = std::clamp(y, 0, 255);
    const size_t c = size_t(FChannel);
    if (Curves.CurveType[c] == CurveSmooth) {
        auto& points = Curves.Points[c];
        const int slot = NearestPoint(x);
        // The nearest used points left and right of the slot bound the drag. -1 and 256 mean no
        // neighbour on that side.
        FLeftmost = -1;
        for (int i = slot - 1; i >= 0; --i)
            if (points[size_t(i)].X != -1) {
                FLeftmost = points[size_t(i)].X;
                break;
            }
        FRightmost = 256;
        for (int i = slot + 1; i < CurvesPoints; ++i)
            if (points[size_t(i)].X != -1) {
                FRightmost = points[size_t(i)].X;
                break;
            }
        FGrabPoint = slot;
        // Placing or moving the point in the nearest slot; an empty slot becomes a new point.
        points[size_t(slot)] = {x, 255 - y};
    } else {
        Curves.Curve[c][size_t(x)] = uint8_t(255 - y);
        // For a free curve, the grabbed column and row start the stroke that DrawFreeStroke
        // continues.
        FGrabPoint = x;
        FLastY = y;
    }
    CalculateCurve(FChannel);
}

std::optional<TCursor> TGimpCurvesTool32::GraphMouseMove(int x, int y, bool Dragging)
{
    x = std::clamp(x, 0, 255);
    y = std::clamp(y, 0, 255);
    const size_t c = size_t(FChannel);
    const bool smooth = Curves.CurveType[c] == CurveSmooth;
    std::optional<TCursor> cursor;
    if (Dragging && smooth && FGrabPoint != -1) {
        cursor = crDefault;
        auto& points = Curves.Points[c];
        // Beyond a neighbour the point is gone until the pointer comes back between them.
        points[size_t(FGrabPoint)].X = -1;
        if (FLeftmost < x && x < FRightmost) {
            const int slot = (x + 8) / 16;
            if (points[size_t(slot)].X == -1)
                FGrabPoint = slot;
            points[size_t(FGrabPoint)] = {x, 255 - y};
        }
        CalculateCurve(FChannel);
    } else if (Dragging && !smooth && FGrabPoint != -1)
        DrawFreeStroke(x, y);
    // When nothing is grabbed, the cursor shows whether a click would add a point (empty nearest
    // slot) or take an existing one. A free curve that is not being dragged returns no cursor.
    if (smooth && FGrabPoint == -1)
        cursor = Curves.Points[c][size_t(NearestPoint(x))].X == -1 ? crSizeAll : crDefault;
    return cursor;
}

void TGimpCurvesTool32::DrawFreeStroke(int x, int y)
{
    TCurveTable& curve = Curves.Curve[size_t(FChannel)];
    // Draws from the previous pointer position to the current one, left to right, so fast moves
    // leave no gaps.
    const bool rightward = x > FGrabPoint;
    const int x1 = rightward ? FGrabPoint : x;
    const int y1 = rightward ? FLastY : y;
    const int x2 = rightward ? x : FGrabPoint;
    const int y2 = rightward ? y : FLastY;
    if (x1 == x2)
        curve[size_t(x)] = uint8_t(255 - y);
    else
        for (int i = x1; i <= x2; ++i)
            curve[size_t(i)] = uint8_t(RoundClamp255(255 - (y1 + double((y2 - y1) * (i - x1)) / (x2 - x1))));
    // The current position becomes the start of the next stroke segment.
    FGrabPoint = x;
    FLastY = y;
}

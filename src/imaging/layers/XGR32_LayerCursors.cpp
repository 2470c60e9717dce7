#include "imaging/layers/XGR32_LayerCursors.h"

#include "platform/gfx/Polygons.h"
#include "platform/widgets/Cursors.h"

#include <QCursor>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// --- numbers -------------------------------------------------------------------------------

struct TNumberRange {
    TCursor First, Last;
};

constexpr TNumberRange CursorSetRanges[] = {
    {250, 256}, {258, 266}, {268, 288}, {290, 299}, {301, 310}, {313, 313}, {315, 330}, {333, 335},
    {337, 339}, {341, 346}, {348, 358}, {362, 365}, {367, 369}, {371, 371}, {374, 374}, {380, 387},
    {389, 398},
};

// By direction d = 0..8; 0 is the default cursor.
constexpr TCursor ResizeCursors[9] = {crDefault, 381, 384, 382, 383, 381, 384, 382, 383};
constexpr TCursor RotateCursors[9] = {crDefault, 397, 398, 391, 392, 393, 394, 395, 396};
constexpr TCursor SkewCursors[9] = {crDefault, 386, crDefault, 385, crDefault, 386, crDefault, 385, crDefault};

TCursor ByDirection(const TCursor (&table)[9], int d) { return d >= 0 && d <= 8 ? table[d] : crDefault; }

// --- pictures ------------------------------------------------------------------------------
// Each picture is a set of strokes: centre lines with a half width and optional arrow heads.
// The strokes are filled black a pixel wider first, then white, so that where they cross
// the rims merge into one outline.

struct TStroke {
    std::vector<TFloatPoint> Line;
    TFloat Half = 1.0f;
    bool HeadStart = false;
    bool HeadEnd = false;
    bool Closed = false;
};

constexpr TFloat HeadHalf = 4.0f;
constexpr TFloat HeadLength = 5.0f;
constexpr TFloat Rim = 1.0f;

TFloatPoint Add(TFloatPoint a, TFloatPoint b, TFloat f = 1) { return {a.X + b.X * f, a.Y + b.Y * f}; }

TFloatPoint Unit(TFloatPoint from, TFloatPoint to)
{
    const double dx = double(to.X) - from.X;
    const double dy = double(to.Y) - from.Y;
    const double len = std::hypot(dx, dy);
    return len > 0 ? TFloatPoint{TFloat(dx / len), TFloat(dy / len)} : TFloatPoint{1, 0};
}

TFloatPoint Normal(TFloatPoint u) { return {-u.Y, u.X}; }

// The normal at point i of a line, averaged over the segments that meet there.
TFloatPoint NormalAt(const std::vector<TFloatPoint>& line, size_t i, bool closed)
{
    const size_t n = line.size();
    const bool hasPrev = closed || i > 0;
    const bool hasNext = closed || i + 1 < n;
    TFloatPoint u{0, 0};
    if (hasPrev)
        u = Add(u, Unit(line[(i + n - 1) % n], line[i]));
    if (hasNext)
        u = Add(u, Unit(line[i], line[(i + 1) % n]));
    return Normal(Unit({0, 0}, u));
}

// Shortens a line by a length measured along it, from its last point back.
void TrimEnd(std::vector<TFloatPoint>& line, TFloat length)
{
    while (line.size() > 2) {
        const TFloatPoint& a = line[line.size() - 2];
        const TFloatPoint& b = line.back();
        const TFloat segment = TFloat(std::hypot(double(b.X) - a.X, double(b.Y) - a.Y));
        if (segment > length)
            break;
        length -= segment;
        line.pop_back();
    }
    const TFloatPoint a = line[line.size() - 2];
    line.back() = Add(line.back(), Unit(a, line.back()), -length);
}

void TrimStart(std::vector<TFloatPoint>& line, TFloat length)
{
    std::reverse(line.begin(), line.end());
    TrimEnd(line, length);
    std::reverse(line.begin(), line.end());
}

std::vector<TPolygonPath> StrokePaths(const TStroke& s, TFloat grow)
{
    const TFloat half = s.Half + grow;
    std::vector<TFloatPoint> line = s.Line;
    const size_t n = line.size();
    if (s.Closed) {
        TPolygonPath outer, inner;
        for (size_t i = 0; i < n; ++i) {
            const TFloatPoint nm = NormalAt(line, i, true);
            outer.push_back(Add(line[i], nm, half));
            inner.push_back(Add(line[i], nm, -half));
        }
        return {outer, inner};
    }
    // The tips stay where the line ends (a rim grows them a little); the shaft stops at the
    // heads' bases, a head's length back along the line.
    const TFloatPoint tipStart = Add(line[0], Unit(line[1], line[0]), grow * 1.5f);
    const TFloatPoint tipEnd = Add(line[n - 1], Unit(line[n - 2], line[n - 1]), grow * 1.5f);
    if (s.HeadStart)
        TrimStart(line, HeadLength);
    else
        line[0] = Add(line[0], Unit(line[1], line[0]), grow);
    if (s.HeadEnd)
        TrimEnd(line, HeadLength);
    else
        line.back() = Add(line.back(), Unit(line[line.size() - 2], line.back()), grow);
    const size_t n2 = line.size();
    const TFloatPoint nStart = NormalAt(line, 0, false);
    const TFloatPoint nEnd = NormalAt(line, n2 - 1, false);
    const TFloat headHalf = HeadHalf + grow;
    // Along one side, round the end head, back along the other side, round the start head.
    TPolygonPath path;
    for (size_t i = 0; i < n2; ++i)
        path.push_back(Add(line[i], NormalAt(line, i, false), half));
    if (s.HeadEnd) {
        path.push_back(Add(line[n2 - 1], nEnd, headHalf));
        path.push_back(tipEnd);
        path.push_back(Add(line[n2 - 1], nEnd, -headHalf));
    }
    for (size_t i = n2; i-- > 0;)
        path.push_back(Add(line[i], NormalAt(line, i, false), -half));
    if (s.HeadStart) {
        path.push_back(Add(line[0], nStart, -headHalf));
        path.push_back(tipStart);
        path.push_back(Add(line[0], nStart, headHalf));
    }
    return {path};
}

std::unique_ptr<TBitmap32> Draw(int size, const std::vector<TStroke>& strokes)
{
    auto bitmap = std::make_unique<TBitmap32>();
    bitmap->SetSize(size, size, clTransparent32);
    for (const TColor32 color : {clBlack32, clWhite32}) {
        const TFloat grow = color == clBlack32 ? Rim : 0;
        for (const TStroke& s : strokes) {
            const std::vector<TPolygonPath> paths = StrokePaths(s, grow);
            PolyPolygonFS(*bitmap, paths, color, TPolyFillMode::pfAlternate, TAntialiasMode::am4times);
        }
    }
    // Drawn into views (the pivot mark) over what lies beneath.
    bitmap->SetDrawMode(TDrawMode::dmBlend);
    return bitmap;
}

// The pictures are 32 x 32 with the hot spot at (16, 16); shapes are centred on that pixel.
constexpr TFloatPoint Centre{16.5f, 16.5f};

TFloatPoint Polar(TFloatPoint origin, double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return {TFloat(origin.X + radius * std::cos(a)), TFloat(origin.Y + radius * std::sin(a))};
}

TStroke DoubleArrow(double degrees, double reach)
{
    return {{Polar(Centre, reach, degrees + 180), Polar(Centre, reach, degrees)}, 1.0f, true, true};
}

TStroke Arrow(TFloatPoint from, TFloatPoint to) { return {{from, to}, 1.0f, false, true}; }

TStroke Bar(TFloatPoint from, TFloatPoint to) { return {{from, to}, 0.5f, false, false}; }

TStroke Ring(TFloatPoint centre, double radius, TFloat half)
{
    TStroke ring;
    ring.Closed = true;
    ring.Half = half;
    for (int i = 0; i < 32; ++i)
        ring.Line.push_back(Polar(centre, radius, i * 360.0 / 32));
    return ring;
}

// The rotation arrow for the mouse lying in direction `degrees` from the pivot (screen angles,
// y down): an arc bulging away from the pivot, with heads at both ends.
TStroke RotationArc(double degrees)
{
    const TFloatPoint origin = Polar(Centre, -8, degrees);
    TStroke arc;
    arc.HeadStart = arc.HeadEnd = true;
    for (int i = 0; i <= 16; ++i)
        arc.Line.push_back(Polar(origin, 12, degrees - 65 + i * 130.0 / 16));
    return arc;
}

struct TPicture {
    std::unique_ptr<TBitmap32> Image;
    QPoint HotSpot;
};

std::map<TCursor, TPicture> MakePictures()
{
    std::map<TCursor, TPicture> pictures;
    const QPoint hot(16, 16);
    pictures[crFrameMove] = {Draw(32, {DoubleArrow(0, 13), DoubleArrow(90, 13)}), hot};
    pictures[crFrameMoveSnapped] = {Draw(32, {DoubleArrow(0, 12), DoubleArrow(90, 12),
                                              Bar({25.5f, 21.5f}, {25.5f, 31}), Bar({29.5f, 21.5f}, {29.5f, 31}),
                                              Bar({21.5f, 25.5f}, {31, 25.5f}), Bar({21.5f, 29.5f}, {31, 29.5f})}),
                                    hot};
    std::vector<TStroke> pivot{Ring(Centre, 4, 1.0f)};
    for (const double a : {0.0, 90.0, 180.0, 270.0})
        pivot.push_back(Arrow(Polar(Centre, 6.5, a), Polar(Centre, 14, a)));
    pictures[crFramePivot] = {Draw(32, pivot), hot};
    const TFloatPoint markCentre{8.5f, 8.5f};
    pictures[crFramePivotMark] = {Draw(17, {Ring(markCentre, 5, 0.75f), Bar({1.5f, 8.5f}, {15.5f, 8.5f}),
                                            Bar({8.5f, 1.5f}, {8.5f, 15.5f})}),
                                  QPoint(8, 8)};
    // Screen angle of each direction d (1 up, clockwise).
    const double directionAngle[9] = {0, -90, -45, 0, 45, 90, 135, 180, -135};
    for (int d = 1; d <= 8; ++d) {
        if (!pictures.count(ResizeCursors[d]))
            pictures[ResizeCursors[d]] = {Draw(32, {DoubleArrow(directionAngle[d], 13)}), hot};
        pictures[RotateCursors[d]] = {Draw(32, {RotationArc(directionAngle[d])}), hot};
    }
    // Skews of the top and bottom sides shear sideways, those of the left and right sides up
    // and down: two opposed arrows along the side.
    pictures[SkewCursors[1]] = {Draw(32, {Arrow({4, 11.5f}, {29, 11.5f}), Arrow({29, 21.5f}, {4, 21.5f})}), hot};
    pictures[SkewCursors[3]] = {Draw(32, {Arrow({11.5f, 29}, {11.5f, 4}), Arrow({21.5f, 4}, {21.5f, 29})}), hot};
    return pictures;
}

const std::map<TCursor, TPicture>& Pictures()
{
    static const std::map<TCursor, TPicture> pictures = MakePictures();
    return pictures;
}

} // namespace

TCursor FrameResizeCursor(int d) { return ByDirection(ResizeCursors, d); }
TCursor FrameRotateCursor(int d) { return ByDirection(RotateCursors, d); }
TCursor FrameSkewCursor(int d) { return ByDirection(SkewCursors, d); }

std::span<const TCursor> CursorSetNumbers()
{
    static const std::vector<TCursor> numbers = [] {
        std::vector<TCursor> all;
        for (const TNumberRange& r : CursorSetRanges)
            for (TCursor n = r.First; n <= r.Last; ++n)
                all.push_back(n);
        return all;
    }();
    return numbers;
}

const TBitmap32* LayerCursorImage(TCursor number, QPoint* hotSpot)
{
    const auto it = Pictures().find(number);
    if (it == Pictures().end())
        return nullptr;
    if (hotSpot)
        *hotSpot = it->second.HotSpot;
    return it->second.Image.get();
}

void LoadCursorSet()
{
    for (const TCursor n : CursorSetNumbers()) {
        QPoint hot;
        if (const TBitmap32* image = LayerCursorImage(n, &hot))
            RegisterCursor(n, QCursor(QPixmap::fromImage(image->AsQImage().copy()), hot.x(), hot.y()));
    }
}

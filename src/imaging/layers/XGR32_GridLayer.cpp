/*
 * Paints an overlay of grid lines, half and quarter ticks and guide lines, scaled by the view
 * mapping, and snaps points to the image borders, guides and grid. The guides are two integer
 * lists, one for horizontal and one for vertical lines, changed only through Change so the view is
 * told. Snap is used by the frame layer's moves; the grid never takes mouse hits and starts
 * hidden.
 */
#include "imaging/layers/XGR32_GridLayer.h"

#include "imaging/layers/XGR32_GridLines.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Rounding.h"
#include "platform/widgets/ImageView.h"

#include <cmath>
#include <typeinfo>

namespace {

int RoundToInt(double v) { return int(Round(std::clamp(v, -1e9, 1e9))); }

// The tick pattern of one cell: the colour at the first n and the last n - 1 entries, where
// the cell's grid lines are, transparent between.
std::vector<TColor32> TickPattern(int gridSize, int n, TColor32 color)
{
    // For example gridSize 15 with n = 2 colours entries 0, 1 and 14.
    std::vector<TColor32> pattern(size_t(gridSize), 0);
    for (int i = 0; i < gridSize; ++i)
        if (i < n || i > gridSize - n)
            pattern[size_t(i)] = color;
    return pattern;
}

int64_t FloorDiv(int64_t n, int64_t d)
{
    int64_t q = n / d;
    // Division rounded toward minus infinity. For example -7 / 15 gives 0 in C++ but -1 here, so
    // the line below -7 is -15. d must not be 0.
    if (n % d != 0 && ((n < 0) != (d < 0)))
        --q;
    return q;
}

// The grid step of Snap on one axis: the line below (or at) the rounded coordinate when
// within reach, the line above when that is within reach too.
bool SnapToGridLine(TFloat& coordinate, int gridSize, int threshold)
{
    const int64_t v = Round(double(coordinate));
    const int64_t lower = FloorDiv(v, gridSize) * gridSize;
    const int64_t m = v - lower;
    bool snapped = false;
    if (m <= threshold) {
        coordinate = TFloat(lower);
        snapped = true;
    }
    if (gridSize - m <= threshold) {
        coordinate = TFloat(lower + gridSize);
        snapped = true;
    }
    return snapped;
}

bool SnapToGuide(TFloat& coordinate, const std::vector<int>& guides, int threshold)
{
    // The first guide within reach wins in the order the guides were added, not the nearest one.
    for (const int g : guides) {
        if (std::fabs(double(g) - coordinate) <= threshold) {
            coordinate = TFloat(g);
            return true;
        }
    }
    return false;
}

int GuideAt(const std::vector<int>& guides, TFloat coordinate, TFloat tolerance)
{
    // The index of the first guide within tolerance, or -1 when there is none.
    for (size_t i = 0; i < guides.size(); ++i)
        if (std::fabs(double(guides[i]) - coordinate) <= tolerance)
            return int(i);
    return -1;
}

} // namespace

TGridLayer::TGridLayer(TLayerCollection* collection) : TTransformationLayer(collection) { SetDefaults(); }

void TGridLayer::SetDefaults()
{
    FGridSize = 15;
    FOptions = goLines | goHalfTicks | goGuides | goQuarterTicks;
    FColors[gcLines] = 0xFF7F0000u;
    FColors[gcHalfTicks] = 0xFFFFFFFFu;
    FColors[gcQuarterTicks] = 0xFFFFFFFFu;
    FColors[gcGuides] = 0xFF0000FFu;
    FSnapFlags = 0;
    FSnapThreshold = 8;
    FHorzGuides.clear();
    FVertGuides.clear();
    // A new grid starts hidden.
    SetVisible(false);
}

void TGridLayer::SetGridSize(int N)
{
    if (N != FGridSize)
        Change([&] { FGridSize = N; });
}

void TGridLayer::SetOptions(uint8_t Flags)
{
    if (Flags != FOptions)
        Change([&] { FOptions = Flags; });
}

TColor32 TGridLayer::Color(int Index) const { return Index >= 0 && Index < 4 ? FColors[Index] : 0; }

void TGridLayer::SetColor(int Index, TColor32 Color)
{
    // The view is notified even when the index is outside 0..3 and nothing changes.
    Changing();
    if (Index >= 0 && Index < 4)
        FColors[Index] = Color;
    Changed();
}

// The threshold only affects Snap and not the painting, so no change notification is sent.
void TGridLayer::SetSnapThreshold(int N) { FSnapThreshold = N <= 0 ? 1 : N; }

namespace {

void CheckGuideIndex(const std::vector<int>& guides, int index)
{
    // The check runs before Change, so a bad index raises before any notification.
    if (index < 0 || index >= int(guides.size()))
        RaiseListIndexError(index);
}

} // namespace

void TGridLayer::AddHorzGuide(int Y)
{
    Change([&] { FHorzGuides.push_back(Y); });
}

void TGridLayer::AddVertGuide(int X)
{
    Change([&] { FVertGuides.push_back(X); });
}

void TGridLayer::MoveHorzGuide(int Index, int Y)
{
    CheckGuideIndex(FHorzGuides, Index);
    Change([&] { FHorzGuides[size_t(Index)] = Y; });
}

void TGridLayer::MoveVertGuide(int Index, int X)
{
    CheckGuideIndex(FVertGuides, Index);
    Change([&] { FVertGuides[size_t(Index)] = X; });
}

void TGridLayer::DeleteHorzGuide(int Index)
{
    CheckGuideIndex(FHorzGuides, Index);
    Change([&] { FHorzGuides.erase(FHorzGuides.begin() + Index); });
}

void TGridLayer::DeleteVertGuide(int Index)
{
    CheckGuideIndex(FVertGuides, Index);
    Change([&] { FVertGuides.erase(FVertGuides.begin() + Index); });
}

void TGridLayer::ClearGuides()
{
    Change([&] {
        FHorzGuides.clear();
        FVertGuides.clear();
    });
}

int TGridLayer::HorzGuideAt(TFloat Y, TFloat Tolerance) const { return GuideAt(FHorzGuides, Y, Tolerance); }

int TGridLayer::VertGuideAt(TFloat X, TFloat Tolerance) const { return GuideAt(FVertGuides, X, Tolerance); }

bool TGridLayer::Snap(TFloatPoint& P)
{
    const int T = FSnapThreshold;
    bool snappedX = false;
    bool snappedY = false;
    if (FSnapFlags & gsBorders) {
        const QSize size = GetNativeSize();
        // The 0 border is tested before the far one; each axis is snapped on its own.
        auto border = [T](TFloat& c, int far) {
            if (std::fabs(double(c)) <= T)
                c = 0;
            else if (std::fabs(double(c) - far) <= T)
                c = TFloat(far);
            else
                return false;
            return true;
        };
        snappedX = border(P.X, size.width());
        snappedY = border(P.Y, size.height());
    }
    // Guides run on both axes, so a guide in reach can move an axis that a border already set. The
    // grid below only fills axes still unsnapped.
    if ((FSnapFlags & gsGuides) && !(snappedX && snappedY)) {
        snappedY = SnapToGuide(P.Y, FHorzGuides, T) || snappedY;
        snappedX = SnapToGuide(P.X, FVertGuides, T) || snappedX;
    }
    // A grid size of 0 or below would give FloorDiv a zero or negative divisor, so the grid step
    // is skipped then.
    if ((FSnapFlags & gsGrid) && FGridSize > 0 && !(snappedX && snappedY)) {
        if (!snappedX)
            snappedX = SnapToGridLine(P.X, FGridSize, T);
        if (!snappedY)
            snappedY = SnapToGridLine(P.Y, FGridSize, T);
    }
    return snappedX || snappedY;
}

QSize TGridLayer::GetNativeSize()
{
    const TCustomImage32* owner = LayerCollection() ? LayerCollection()->Owner() : nullptr;
    // Without an owner image the grid covers 1 x 1.
    if (!owner)
        return QSize(1, 1);
    return QSize(owner->Bitmap().Width(), owner->Bitmap().Height());
}

bool TGridLayer::DoHitTest(int, int) { return false; }

// True only for this exact class; a subclass may paint from other state.
bool TGridLayer::PaintsFromOwnState() const { return typeid(*this) == typeid(TGridLayer); }

void TGridLayer::Paint(TBitmap32& Buffer)
{
    const TFloatRect R = GetLayerRect();
    const QRect IR = MakeRect(R);
    const int irLeft = IR.left();
    const int irTop = IR.top();
    const int irRight = RectRight(IR);
    const int irBottom = RectBottom(IR);
    const TCoordXForm* xf = ViewMapping();

    // The step is converted to view pixels with the FixedOne-based view scale.
    TFloat step = TFloat(FGridSize);
    if (xf)
        step = TFloat(double(xf->ScaleX) * step / FixedOne);
    if (step > 0) {
        // On screen a drawn cell is never narrower than 8 pixels.
        while (step < 8)
            step *= 2;
        const TFloat half = step / 2;
        const TFloat quarter = half / 2;
        // One pattern of GridSize entries spans one drawn cell.
        const TFloat tickStep = TFloat(FGridSize) / step;

        auto ticks = [&](TFloat first, TFloat spacing, int n, TColor32 color, bool inclusiveBottom) {
            TPatternedLines lines(Buffer, TickPattern(FGridSize, n, color), tickStep);
            for (TFloat y = R.Top + first; inclusiveBottom ? y <= R.Bottom : y < R.Bottom; y += spacing) {
                lines.Restart();
                lines.Horz(irLeft, RoundToInt(y), irRight);
            }
            for (TFloat x = R.Left + first; x <= R.Right; x += spacing) {
                lines.Restart();
                lines.Vert(RoundToInt(x), irTop, irBottom);
            }
        };
        // Quarter ticks sit at a quarter and three quarters of each cell, n = GridSize / 8 rounded
        // (2 for 15). They stop before the bottom edge, while half ticks include it. A colour with
        // zero alpha is not drawn at all.
        if ((FOptions & goQuarterTicks) && AlphaComponent(FColors[gcQuarterTicks]) > 0)
            ticks(quarter, half, RoundToInt(FGridSize / 8.0), FColors[gcQuarterTicks], false);
        if ((FOptions & goHalfTicks) && AlphaComponent(FColors[gcHalfTicks]) > 0)
            ticks(half, step, RoundToInt(FGridSize / 4.0), FColors[gcHalfTicks], true);
        if ((FOptions & goLines) && AlphaComponent(FColors[gcLines]) > 0) {
            // The two-entry pattern alternates the line colour with transparent.
            TPatternedLines lines(Buffer, {FColors[gcLines], 0}, 1);
            for (TFloat y = R.Top; y <= R.Bottom; y += step) {
                lines.Restart();
                lines.Horz(irLeft, RoundToInt(y), irRight);
            }
            // The closing line runs on with the pattern where the last line left it.
            lines.Horz(irLeft, irBottom, irRight);
            for (TFloat x = R.Left; x <= R.Right; x += step) {
                lines.Restart();
                lines.Vert(RoundToInt(x), irTop, irBottom);
            }
            lines.Vert(irRight, irTop, irBottom);
        }
    }

    // Guides are in image coordinates and are mapped to the buffer by the view's scale and shift.
    // They span the whole buffer, not just the layer rectangle.
    if ((FOptions & goGuides) && (!FHorzGuides.empty() || !FVertGuides.empty())) {
        const double sx = xf ? double(xf->ScaleX) / FixedOne : 1.0;
        const double sy = xf ? double(xf->ScaleY) / FixedOne : 1.0;
        const int shiftX = xf ? xf->ShiftX : 0;
        const int shiftY = xf ? xf->ShiftY : 0;
        TPatternedLines lines(Buffer, {FColors[gcGuides], 0}, 1);
        for (const int g : FVertGuides)
            lines.Vert(RoundToInt(g * sx + shiftX), 0, Buffer.Height());
        // The pattern restarts once between the vertical and horizontal guides, not for each line.
        lines.Restart();
        for (const int g : FHorzGuides)
            lines.Horz(0, RoundToInt(g * sy + shiftY), Buffer.Width());
    }
    Buffer.Changed();
}

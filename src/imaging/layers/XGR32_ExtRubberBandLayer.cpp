/*
 * Draws and drives a selection frame around one bound transformation layer, the child. The frame
 * keeps a copy of the child's transform values and builds its matrix from them; GetZoneAt maps a
 * view point back into the child's own pixels and names the zone under it. ShowZone runs on moves
 * without a press and sets the zone and cursor. MouseDown records the zone, the press point and an
 * undo snapshot; Drag then recomputes the values from that snapshot and the total pointer offset,
 * and pushes them into the child. Paint draws the outline, the handle squares and the pivot mark
 * inside the view's paint clip.
 */
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"

#include "imaging/layers/XGR32_GridLayer.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "platform/core/Rounding.h"
#include "platform/gfx/StippledLines.h"
#include "platform/widgets/ImageView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <typeinfo>

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;

// A value that is no number (a matrix overflowed to infinities of both signs) counts as 0.
int RoundToInt(double v) { return std::isnan(v) ? 0 : int(Round(std::clamp(v, -1e9, 1e9))); }

// Lines whose ends lie within this many pixels of the origin are drawn as they are; the fixed
// point of the line drawing holds +-32767.
constexpr double OutlineReach = 16384;

// Cuts the segment a-b to the rectangle (Liang-Barsky), so that an outline whose corners lie
// far outside the view (a layer zoomed or scaled far up) draws only the part near it. False
// when nothing of it is left, or when an end is no finite number.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, const QRect& r)
{
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return false;
    // When all four coordinates are near the origin the segment is kept whole, even if it lies
    // outside r; only the line drawing's clip trims it then.
    if (std::fabs(ax) < OutlineReach && std::fabs(ay) < OutlineReach && std::fabs(bx) < OutlineReach &&
        std::fabs(by) < OutlineReach)
        return true;
    const double dx = bx - ax;
    const double dy = by - ay;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    // Liang-Barsky form: p[i] < 0 means the segment enters across that border, p[i] > 0 that it
    // leaves. For example a = (-100000, 5), b = (100, 5) on a rectangle whose left is -2 gives t0
    // of about 0.99898, so a moves to about x = -2.
    const double q[4] = {ax - r.left(), r.right() - ax, ay - r.top(), r.bottom() - ay};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this border is either wholly on the inner side, and the border
        // does not constrain it, or wholly outside.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // b is moved first because the new a is computed from the old ax and ay, which must still be
    // unchanged here.
    bx = ax + t1 * dx;
    by = ay + t1 * dy;
    ax = ax + t0 * dx;
    ay = ay + t0 * dy;
    return true;
}

// GetZoneAt can only return one of these corner zones when foCorners is set; Drag uses this to
// keep the proportions of a Shift-drag on a corner.
bool IsCorner(TFrameZone z) { return z == fzTopRight || z == fzBottomRight || z == fzBottomLeft || z == fzTopLeft; }

// The turn of the frame in steps of the cursors' eight directions, for sides and corners:
// the angle to the nearest 45 degrees with 15 degrees of tolerance. The resize cursors are
// the same both ways, so half a turn is enough.
int DirectionShift(TFloat angle)
{
    // C++ % keeps the sign of the dividend, so a lies in (-180, 180): 200 becomes 20 and -200
    // becomes -20. Values beyond +-165 fall through to 5, as 0 does.
    const int a = int(Round(double(angle)) % 180);
    if (a >= -15 && a <= 15)
        return 5;
    if (a > 15 && a <= 75)
        return 4;
    if (a > 75 && a <= 105)
        return 3;
    if (a > 105 && a <= 165)
        return 2;
    if (a >= -75 && a < -15)
        return 6;
    if (a >= -105 && a < -75)
        return 7;
    if (a >= -165 && a < -105)
        return 8;
    return 5;
}

// The direction of a point seen from the pivot, g in whole degrees (screen angles, y down).
// 180 counts as left, as -180 does.
int RingDirection(int g)
{
    // 1 is up (-90 degrees), and the value rises clockwise on screen: 3 right, 5 down, 7 left. For
    // example g = 50 gives 4.
    if (g < -165 || g >= 165)
        return 7;
    if (g < -105)
        return 8;
    if (g < -75)
        return 1;
    if (g < -15)
        return 2;
    if (g < 15)
        return 3;
    if (g < 75)
        return 4;
    if (g < 105)
        return 5;
    return 6;
}

} // namespace

TExtRubberBandLayer::TExtRubberBandLayer(TLayerCollection* collection) : TTransformationLayer(collection) {}

void TExtRubberBandLayer::SetChildLayer(TTransformationLayer* L)
{
    TTransformationLayer* old = FChildLayer.get();
    // The old child no longer reports to this frame, so its being freed can no longer unbind the
    // frame.
    if (old)
        old->RemoveNotification(this);
    // The undo step takes back a drag of one child: another child never goes to its place.
    const bool keepUndo = FCanUndo && L && L == old;
    FChildLayer = L;
    if (L) {
        const QSize size = L->GetNativeSize();
        FChildWidth = size.width();
        FChildHeight = size.height();
        // The frame edits this copy; the child only sees it through ApplyToChildLayer.
        FValues = L->TransformValues();
        FScaled = L->Scaled();
        L->AddNotification(this);
    } else {
        FChildWidth = 1;
        FChildHeight = 1;
        FValues = TLayerTransformValues{};
        FScaled = false;
    }
    // Without an undo to keep, the snapshot becomes the freshly taken values, so Snapshot reads
    // the binding values until the first drag.
    if (!keepUndo) {
        FSnapshot = FValues;
        FCanUndo = false;
    }
    SetLayerOptions(L ? (LayerOptions() | LOB_NO_UPDATE) : (LayerOptions() & ~LOB_NO_UPDATE));
}

void TExtRubberBandLayer::SetOptions(uint8_t B)
{
    if (B != FOptions)
        Change([&] { FOptions = B; });
}

void TExtRubberBandLayer::Repaint()
{
    // The frame's own Changed is silent while it is bound; these always show.
    if (LayerCollection())
        LayerCollection()->Changed();
}

void TExtRubberBandLayer::SetHandleSize(int S)
{
    // A size of 0 or below becomes 1, so a handle square is always at least 2 pixels on a side.
    S = std::max(S, 1);
    if (S == FHandleSize)
        return;
    FHandleSize = S;
    Repaint();
}

void TExtRubberBandLayer::SetHandleFrame(TColor32 C)
{
    if (C == FHandleFrame)
        return;
    FHandleFrame = C;
    Repaint();
}

void TExtRubberBandLayer::SetHandleFill(TColor32 C)
{
    if (C == FHandleFill)
        return;
    FHandleFill = C;
    Repaint();
}

bool TExtRubberBandLayer::HasArea() const { return FChildWidth > 0 && FChildHeight > 0 && !Degenerate(); }

// The matrix is rebuilt and prepared before the reverse mapping, because the values may have
// changed since it was last built. A singular matrix has no inverse and yields no zone.
TFrameZone TExtRubberBandLayer::GetZoneAt(int X, int Y, TShiftState Shift)
{
    if (!HasArea())
        return fzNone;
    UpdateTransformation();
    FTransformation.PrepareTransform();
    if (FTransformation.Singular())
        return fzNone;
    int lx = 0, ly = 0;
    FTransformation.ReverseTransformInt(X, Y, lx, ly);

    // The grip distance in the child's pixels. A flipped layer (a negative scale) grips as
    // the same layer unflipped.
    int tx = RoundToInt(FHitThreshold / std::fabs(double(FValues.ScaleX)));
    int ty = RoundToInt(FHitThreshold / std::fabs(double(FValues.ScaleY)));
    // RevScaleX and RevScaleY are FixedOne-based factors of the view mapping; multiplying through
    // int64 avoids overflow before the division.
    if (const TCoordXForm* xf = ViewMapping()) {
        tx = int(int64_t(xf->RevScaleX) * tx / FixedOne);
        ty = int(int64_t(xf->RevScaleY) * ty / FixedOne);
    }

    int px = RoundToInt(lx - double(FValues.PivotX));
    int py = RoundToInt(ly - double(FValues.PivotY));
    // An offset within the grip distance counts as 0, so the pivot grip is a box of 2*tx by 2*ty
    // around the pivot. The pivot is tested before the frame, so it wins even when it lies inside
    // the rectangle.
    if (std::abs(px) < tx)
        px = 0;
    if (std::abs(py) < ty)
        py = 0;
    if (px == 0 && py == 0 && (FOptions & foMovePivot))
        return fzPivot;

    const int W = FChildWidth;
    const int H = FChildHeight;
    // This is the child's rectangle grown by the grip distance on every side. Inside it, corners
    // win over sides, and sides are tested only when no corner matched. On a child smaller than
    // twice the grip, top-right is tried first.
    if (-tx <= lx && lx <= W + tx && -ty <= ly && ly <= H + ty) {
        TFrameZone zone = fzMove;
        const bool nearL = std::abs(lx) <= tx;
        const bool nearR = std::abs(W - lx) <= tx;
        const bool nearT = std::abs(ly) <= ty;
        const bool nearB = std::abs(H - ly) <= ty;
        if (FOptions & foCorners) {
            if (nearT && nearR)
                zone = fzTopRight;
            else if (nearT && nearL)
                zone = fzTopLeft;
            else if (nearB && nearR)
                zone = fzBottomRight;
            else if (nearB && nearL)
                zone = fzBottomLeft;
        }
        if (zone == fzMove && (FOptions & foSides)) {
            if (nearT)
                zone = fzTop;
            else if (nearB)
                zone = fzBottom;
            else if (nearR)
                zone = fzRight;
            else if (nearL)
                zone = fzLeft;
        }
        // Ctrl turns only the four sides into skews; corners, move and pivot stay as they are.
        if (Shift & ssCtrl) {
            switch (zone) {
            case fzTop: zone = fzSkewTop; break;
            case fzRight: zone = fzSkewRight; break;
            case fzBottom: zone = fzSkewBottom; break;
            case fzLeft: zone = fzSkewLeft; break;
            default: break;
            }
        }
        return zone;
    }
    // The rotate ring is a band FHandleSize + 3 wider than the grip area. It is checked only after
    // the point has fallen outside the grown rectangle.
    const int ringX = tx + FHandleSize + 3;
    const int ringY = ty + FHandleSize + 3;
    if ((FOptions & foRotation) && -ringX <= lx && lx <= W + ringX && -ringY <= ly && ly <= H + ringY)
        return fzRotate;
    return fzNone;
}

TFloatPoint TExtRubberBandLayer::PivotInView()
{
    return TransformFloatPoint(FTransformation, {FValues.PivotX, FValues.PivotY});
}

int TExtRubberBandLayer::GetCursorIndex(int X, int Y, TFrameZone Zone)
{
    // Side and corner zones are spaced one apart, so adding the angle's step shift rotates the
    // cursor. At angle 0 the shift is 5: top (3) gives 1, right (5) gives 3, bottom (7) gives 5
    // and left (9) gives 7. These match RingDirection's up, right, down and left.
    if (Zone >= fzTop && Zone <= fzTopLeft)
        return (Zone + DirectionShift(FValues.Angle)) % 8 + 1;
    // Skew cursors ignore the angle: top 1, right 3, bottom 5, left 7.
    if (Zone >= fzSkewTop && Zone <= fzSkewLeft)
        return 2 * (Zone - fzSkewTop) + 1;
    if (Zone != fzRotate)
        return 0;
    UpdateTransformation();
    const TFloatPoint p = PivotInView();
    const int dx = X - RoundToInt(double(p.X));
    const int dy = Y - RoundToInt(double(p.Y));
    // The axis cases skip atan2 and give the four straight directions directly.
    if (dx == 0)
        return dy < 0 ? 1 : 5;
    if (dy == 0)
        return dx > 0 ? 3 : 7;
    return RingDirection(RoundToInt(std::atan2(double(dy), double(dx)) / DegToRad));
}

void TExtRubberBandLayer::ApplyToChildLayer()
{
    if (TTransformationLayer* child = FChildLayer.get())
        child->AssignTransformValues(FValues);
}

void TExtRubberBandLayer::TransformChanged()
{
    Changing();
    ApplyToChildLayer();
    Changed();
    DoChange();
}

void TExtRubberBandLayer::Undo()
{
    // Clearing FDragging first means further moves only show zones, even when there is nothing to
    // undo.
    FDragging = false;
    if (!FCanUndo)
        return;
    FValues = FSnapshot;
    TransformChanged();
}

bool TExtRubberBandLayer::SnapChildToGrid()
{
    TGridLayer* grid = SnapGrid();
    if (!grid)
        return false;
    // The matrix is built fresh from the current values, so it also reflects values set since the
    // last UpdateTransformation.
    const std::unique_ptr<TExtAffineTransformation> t = BuildTransformation();
    t->PrepareTransform();
    const QSize size = GetNativeSize();
    const TFloat W = TFloat(size.width());
    const TFloat H = TFloat(size.height());
    const TFloatPoint points[5] = {{W / 2, H / 2}, {0, H}, {W, H}, {W, 0}, {0, 0}};
    bool snapped = false;
    // The centre comes first and then the corners. After each snap both FValues and the matrix t
    // move by the same offset, so later points are tested at the already moved place and can
    // override an earlier snap on the same axis.
    for (const TFloatPoint& point : points) {
        const TFloatPoint q = TransformFloatPoint(*t, point);
        TFloatPoint target = q;
        if (!grid->Snap(target))
            continue;
        // This counts as a snap even when the point already lay on its target and nothing moved.
        snapped = true;
        const TFloat dx = target.X - q.X;
        const TFloat dy = target.Y - q.Y;
        if (std::fabs(dx) > 1e-4f || std::fabs(dy) > 1e-4f) {
            FValues.PositionX += dx;
            FValues.PositionY += dy;
            t->Translate(dx, dy);
        }
    }
    return snapped;
}

QSize TExtRubberBandLayer::GetNativeSize() { return QSize(FChildWidth, FChildHeight); }

void TExtRubberBandLayer::SetPivotAnchor(int k)
{
    // When PivotAnchorPoint gives no point for k, the pivot stays unchanged.
    if (const std::optional<TFloatPoint> p = PivotAnchorPoint(k, FChildWidth, FChildHeight))
        SetPivot(p->X, p->Y);
}

QSize TExtRubberBandLayer::GetTransformedSize() { return TransformedSize(FChildWidth, FChildHeight, FValues); }

void TExtRubberBandLayer::ResetTransformation()
{
    // The base resets the frame's values; pushing them on keeps the child equal to the frame.
    TTransformationLayer::ResetTransformation();
    ApplyToChildLayer();
}

// Shift 0 means skew zones never decide a hit, but every other zone counts as one.
bool TExtRubberBandLayer::DoHitTest(int X, int Y) { return Visible() && GetZoneAt(X, Y, 0) != fzNone; }

void TExtRubberBandLayer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The zone is the one ShowZone found on the last move before the press. The snapshot is both
    // the undo step and the base that Drag computes every step from.
    FDragging = FCurrentZone != fzNone;
    if (FDragging) {
        FSnapshot = FValues;
        FCanUndo = true;
        FDownX = X;
        FDownY = Y;
    }
    TTransformationLayer::MouseDown(Button, Shift, X, Y);
}

void TExtRubberBandLayer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FDragging = false;
    TTransformationLayer::MouseUp(Button, Shift, X, Y);
}

void TExtRubberBandLayer::MouseMove(TShiftState Shift, int X, int Y)
{
    // Both Drag (through PivotInView) and ShowZone read FTransformation, so it must be current for
    // this move.
    UpdateTransformation();
    FTransformation.PrepareTransform();
    if (FDragging)
        Drag(Shift, X, Y);
    else
        ShowZone(Shift, X, Y);
    TTransformationLayer::MouseMove(Shift, X, Y);
}

void TExtRubberBandLayer::ShowZone(TShiftState Shift, int X, int Y)
{
    FCurrentZone = GetZoneAt(X, Y, Shift);
    // Leaving the pivot zone hides a mark that only hovering showed; with foAlwaysPivot, Paint
    // draws the mark anyway.
    if (FPivotShown && FCurrentZone != fzPivot) {
        FPivotShown = false;
        Repaint();
    }
    switch (FCurrentZone) {
    case fzNone: SetCursor(crDefault); break;
    case fzMove: SetCursor(crFrameMove); break;
    case fzPivot:
        if (!(FOptions & foAlwaysPivot) && !FPivotShown) {
            FPivotShown = true;
            Repaint();
        }
        SetCursor(crFramePivot);
        break;
    case fzSkewTop:
    case fzSkewRight:
    case fzSkewBottom:
    case fzSkewLeft: SetCursor(FrameSkewCursor(GetCursorIndex(X, Y, FCurrentZone))); break;
    case fzRotate: SetCursor(FrameRotateCursor(GetCursorIndex(X, Y, FCurrentZone))); break;
    default: SetCursor(FrameResizeCursor(GetCursorIndex(X, Y, FCurrentZone))); break;
    }
}

void TExtRubberBandLayer::Drag(TShiftState Shift, int X, int Y)
{
    // The values are derived from FSnapshot plus the total offset since the press, not added step
    // by step. Rounding therefore does not build up, and going back to the press point restores
    // the snapshot.
    const double W = FChildWidth;
    const double H = FChildHeight;
    if (W <= 0 || H <= 0)
        return;
    const TFrameZone zone = FCurrentZone;
    const TLayerTransformValues& s0 = FSnapshot;
    TLayerTransformValues& v = FValues;
    const bool alt = (Shift & ssAlt) != 0;
    if (!(FOptions & foAlwaysPivot))
        FPivotShown = true;
    Changing();

    // The drag in image pixels, then in the child's unturned axes.
    double dX = X - FDownX;
    double dY = Y - FDownY;
    if (const TCoordXForm* xf = ViewMapping()) {
        dX = dX * xf->RevScaleX / FixedOne;
        dY = dY * xf->RevScaleY / FixedOne;
    }
    // This rotates the offset by -Angle into the child's own axes. For example, at Angle 90 a drag
    // of dX = 10, dY = 0 gives rX = 0 and rY = 10.
    const double S = std::sin(-double(v.Angle) * DegToRad);
    const double C = std::cos(-double(v.Angle) * DegToRad);
    double rX = C * dX + S * dY;
    double rY = -S * dX + C * dY;
    // The share of the child between its pivot and the side that stays, per axis.
    double fX = s0.PivotX / W;
    double fY = s0.PivotY / H;
    // sX and sY are -1 for the left and top handles: dragging those outward, toward negative child
    // coordinates, must still enlarge the child.
    double sX = 1;
    double sY = 1;
    // With Alt the child scales about its pivot, so the position stays that of the press and is
    // not compensated.
    if (alt) {
        v.PositionX = s0.PositionX;
        v.PositionY = s0.PositionY;
    }
    auto movePosition = [&](double x, double y) {
        v.PositionX = TFloat(s0.PositionX + x);
        v.PositionY = TFloat(s0.PositionY + y);
    };

    switch (zone) {
    case fzMove: movePosition(dX, dY); break;
    case fzPivot:
        v.PivotX = TFloat(s0.PivotX + dX);
        v.PivotY = TFloat(s0.PivotY + dY);
        break;
    // A top or bottom side keeps only the vertical part of the drag; a left or right side keeps
    // only the horizontal part.
    case fzTop: rX = 0, sY = -1, fY = 1 - fY; break;
    case fzTopRight: sY = -1, fY = 1 - fY; break;
    case fzRight: rY = 0; break;
    case fzBottomRight: break;
    case fzBottom: rX = 0; break;
    case fzBottomLeft: sX = -1, fX = 1 - fX; break;
    case fzLeft: rY = 0, sX = -1, fX = 1 - fX; break;
    case fzTopLeft: sX = -1, sY = -1, fX = 1 - fX, fY = 1 - fY; break;
    case fzSkewTop:
    case fzSkewBottom:
        if (zone == fzSkewTop)
            sX = -1;
        v.SkewX = TFloat(s0.SkewX + sX * rX / W);
        if (!alt)
            movePosition(C * rX * fX, S * rX * fX);
        break;
    case fzSkewRight:
    case fzSkewLeft:
        if (zone == fzSkewLeft)
            sY = -1;
        v.SkewY = TFloat(s0.SkewY + sY * rY / H);
        if (!alt)
            movePosition(-S * rY * fY, C * rY * fY);
        break;
    case fzRotate: {
        SetCursor(FrameRotateCursor(GetCursorIndex(X, Y, zone)));
        const TFloatPoint p = PivotInView();
        // The angle is a single from here on, so that the range holds for the stored value.
        v.Angle = TFloat(s0.Angle + (std::atan2(FDownY - double(p.Y), FDownX - double(p.X)) -
                                     std::atan2(Y - double(p.Y), X - double(p.X))) /
                                        DegToRad);
        if (Shift & ssShift)
            v.Angle = TFloat(Round(double(v.Angle) / 15) * 15);
        // The angle is wrapped into (-180, 180): 170 turned by 20 gives 190, stored as -170.
        if (v.Angle <= -180)
            v.Angle += 360;
        if (v.Angle >= 180)
            v.Angle -= 360;
        break;
    }
    case fzNone: break;
    }

    if (zone >= fzTop && zone <= fzTopLeft) {
        if ((Shift & ssShift) && IsCorner(zone)) {
            // Both factors change by the same k: the drag projected onto the diagonal.
            const double k = (sX * rX * W + sY * rY * H) / (W * W + H * H);
            rX = sX * k * W;
            rY = sY * k * H;
        }
        if (!alt) {
            // Scaling happens about the pivot, so the position is moved to keep the opposite side
            // still. For example, on the right side with W = 100, pivot at the centre (fX = 0.5)
            // and rX = 20, ScaleX goes from 1 to 1.2 and the position moves 10 along the child's x
            // axis.
            movePosition(C * rX * fX - S * rY * fY, S * rX * fX + C * rY * fY);
            v.ScaleX = TFloat(s0.ScaleX + sX * rX / W);
            v.ScaleY = TFloat(s0.ScaleY + sY * rY / H);
        } else {
            // About the pivot: the side beyond it moves by the whole drag.
            if (fX < 1)
                v.ScaleX = TFloat(s0.ScaleX + (sX * rX / W) / (1 - fX));
            if (fY < 1)
                v.ScaleY = TFloat(s0.ScaleY + (sY * rY / H) / (1 - fY));
        }
    }
    // A move snaps the child onto the grid after every step, and the cursor shows whether any
    // point snapped.
    if (zone == fzMove && SnapGrid())
        SetCursor(SnapChildToGrid() ? crFrameMoveSnapped : crFrameMove);

    Changing();
    ApplyToChildLayer();
    Changed();
    DoChange();
}

void TExtRubberBandLayer::Notification(TCustomLayer* freed)
{
    TTransformationLayer::Notification(freed);
    // The reference is dropped and undo disabled, so later calls find no child to push values
    // into.
    if (freed == FChildLayer.get()) {
        FChildLayer.reset();
        FCanUndo = false;
    }
}

void TExtRubberBandLayer::Paint(TBitmap32& Buffer)
{
    if (!HasArea())
        return;
    UpdateTransformation();
    const TFloat W = TFloat(FChildWidth);
    const TFloat H = TFloat(FChildHeight);
    auto through = [this](TFloat x, TFloat y) { return TransformFloatPoint(FTransformation, {x, y}); };
    // Everything is drawn as on the whole buffer and kept to the view's paint clip, so that a
    // repaint of one area shows the frame's pixels there exactly.
    const TCustomImage32* owner = LayerCollection() ? LayerCollection()->Owner() : nullptr;
    // The clip is kept within the buffer, so fill never writes outside it.
    const QRect clip = (owner ? owner->PaintClip(Buffer) : Buffer.BoundsRect()) & Buffer.BoundsRect();
    const auto fill = [&](int x1, int y1, int x2, int y2, TColor32 color) {
        Buffer.FillRect(std::max(x1, clip.left()), std::max(y1, clip.top()), std::min(x2, RectRight(clip)),
                        std::min(y2, RectBottom(clip)), color);
    };

    if (FOptions & foOutline) {
        const TFloatPoint p[4] = {through(0, 0), through(W, 0), through(W, H), through(0, H)};
        TStipple stipple{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u};
        // Cut to the whole buffer, not the paint clip, so that a partial repaint draws the same pixels.
        const QRect reach = Buffer.BoundsRect().adjusted(-2, -2, 2, 2);
        for (int i = 0; i < 4; ++i) {
            // i + 1 wraps to 0, so the fourth edge closes the outline back to the first corner.
            double ax = p[i].X, ay = p[i].Y, bx = p[(i + 1) % 4].X, by = p[(i + 1) % 4].Y;
            if (ClipSegment(ax, ay, bx, by, reach))
                LineXSP(Buffer, stipple, Fixed(ax), Fixed(ay), Fixed(bx), Fixed(by), clip);
        }
    }
    if (FOptions & foHandles) {
        // The handles are the four corners and the four side midpoints of the child's rectangle,
        // each a square of side 2*s around its point.
        const TFloatPoint handles[8] = {{0, 0}, {W, 0}, {W, H}, {0, H}, {W / 2, 0}, {W, H / 2}, {W / 2, H}, {0, H / 2}};
        const double s = FHandleSize;
        for (const TFloatPoint& h : handles) {
            const TFloatPoint c = through(h.X, h.Y);
            if (!std::isfinite(c.X) || !std::isfinite(c.Y))
                continue;
            const int x1 = RoundToInt(c.X - s);
            const int y1 = RoundToInt(c.Y - s);
            const int x2 = RoundToInt(c.X + s);
            const int y2 = RoundToInt(c.Y + s);
            // A square that collapses after clamping, for example both ends held at 1e9, is
            // skipped.
            if (x2 <= x1 || y2 <= y1)
                continue;
            fill(x1, y1, x2, y2, FHandleFill);
            // The frame just inside the square, edge by edge.
            fill(x1, y1, x2, y1 + 1, FHandleFrame);
            fill(x1, y2 - 1, x2, y2, FHandleFrame);
            fill(x1, y1, x1 + 1, y2, FHandleFrame);
            fill(x2 - 1, y1, x2, y2, FHandleFrame);
        }
    }
    if ((FOptions & foAlwaysPivot) || FPivotShown) {
        // The mark's place comes from the values and the view mapping directly, not through the
        // layer matrix.
        double x = double(FValues.PositionX) + FValues.PivotX;
        double y = double(FValues.PositionY) + FValues.PivotY;
        if (const TCoordXForm* xf = ViewMapping()) {
            x = x * xf->ScaleX / FixedOne + xf->ShiftX;
            y = y * xf->ScaleY / FixedOne + xf->ShiftY;
        }
        const TBitmap32* mark = std::isfinite(x) && std::isfinite(y) ? LayerCursorImage(crFramePivotMark) : nullptr;
        if (mark) {
            // The mark is placed 8 pixels up and to the left of the computed point. Only its part
            // inside the clip is drawn; the source rectangle is shifted back into the mark's own
            // coordinates.
            const QPoint at(RoundToInt(x - 8), RoundToInt(y - 8));
            const QRect shown = QRect(at, QSize(mark->Width(), mark->Height())) & clip;
            if (!shown.isEmpty())
                mark->DrawTo(Buffer, shown.left(), shown.top(), shown.translated(-at));
        }
    }
}

// This is true only for this exact class, so a subclass that paints differently is not assumed to
// stay within the clip.
bool TExtRubberBandLayer::PaintsWithinClip() const { return typeid(*this) == typeid(TExtRubberBandLayer); }

/*
 * Turns mouse input into moves and resizes of a rectangle, and draws that rectangle as a stippled
 * frame with square handles. GetDragState sorts a control point into a handle zone, the inside, or
 * nothing. MouseDown stores that state together with the location and the layer point at the
 * press. Each MouseMove rebuilds the rectangle from those stored values, passes it through
 * DoResizing, and applies it with SetLocation. The DoSetLocation override copies each new location
 * into the bound child layer, and Notification drops the child pointer when that layer is freed.
 * Paint and GetDragState use the same centre points for the handles.
 */
#include "platform/widgets/RubberBandLayer.h"

#include <cstdlib>
#include <typeinfo>

TRubberbandLayer::TRubberbandLayer(TLayerCollection* collection) : TPositionedLayer(collection)
{
    SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
}

void TRubberbandLayer::SetChildLayer(TPositionedLayer* child)
{
    // The old child is unregistered first, so freeing it later no longer reaches this layer once
    // it is unbound.
    if (FChildLayer)
        FChildLayer->RemoveNotification(this);
    FChildLayer = child;
    if (child) {
        // FChildLayer is already set at this point, so the SetLocation call runs DoSetLocation,
        // which pushes the child's own location back into it. Copying Scaled keeps the frame in
        // the same units as the child.
        SetLocation(child->Location());
        SetScaled(child->Scaled());
        child->AddNotification(this);
    }
}

void TRubberbandLayer::SetHandles(TRBHandles handles)
{
    // Equal values return before the Changing/Changed pair, so setting the current handles does
    // nothing.
    if (handles == FHandles)
        return;
    Changing();
    FHandles = handles;
    Changed();
}

void TRubberbandLayer::SetHandleSize(int size)
{
    // The clamp runs before the comparison, so asking for 0 or -5 when the size is already 1 is a
    // no-op.
    size = std::max(size, 1);
    if (size == FHandleSize)
        return;
    Changing();
    FHandleSize = size;
    Changed();
}

void TRubberbandLayer::SetHandleFill(TColor32 color)
{
    if (color == FHandleFill)
        return;
    Changing();
    FHandleFill = color;
    Changed();
}

void TRubberbandLayer::SetHandleFrame(TColor32 color)
{
    if (color == FHandleFrame)
        return;
    Changing();
    FHandleFrame = color;
    Changed();
}

TRBDragState TRubberbandLayer::GetDragState(int x, int y)
{
    const QRect r = MakeRect(GetAdjustedLocation());
    // Handles sit on the frame's drawn pixels: the last column and row lie inside the rectangle.
    const int left = r.left();
    const int top = r.top();
    const int right = RectRight(r) - 1;
    const int bottom = RectBottom(r) - 1;
    // The grab zone reaches one pixel past the drawn square: with HandleSize 3 a handle is drawn 3
    // pixels either side of its centre and grabbed within 4. Example: left 10 and last column 49
    // give a middle of (10 + 49) / 2 = 29, so dx holds for x from 25 to 33.
    const int sz = FHandleSize + 1;
    const bool dl = std::abs(left - x) <= sz;
    const bool dr = std::abs(right - x) <= sz;
    const bool dx = std::abs((left + right) / 2 - x) <= sz;
    const bool dt = std::abs(top - y) <= sz;
    const bool db = std::abs(bottom - y) <= sz;
    const bool dy = std::abs((top + bottom) / 2 - y) <= sz;
    const bool corners = (FHandles & rhCorners) != 0;
    const bool sides = (FHandles & rhSides) != 0;
    using enum TRBDragState;
    // Corners are tried before sides, and sides before the inside, so where zones overlap on a
    // small frame the bottom-right corner wins. A handle removed by an rhNot flag lets the point
    // fall through to the next test, which may end in dsMove.
    if (corners && dr && db && !(FHandles & rhNotBRCorner))
        return dsSizeBR;
    if (corners && dl && db && !(FHandles & rhNotBLCorner))
        return dsSizeBL;
    if (corners && dr && dt && !(FHandles & rhNotTRCorner))
        return dsSizeTR;
    if (corners && dl && dt && !(FHandles & rhNotTLCorner))
        return dsSizeTL;
    if (sides && dr && dy && !(FHandles & rhNotRightSide))
        return dsSizeR;
    if (sides && db && dx && !(FHandles & rhNotBottomSide))
        return dsSizeB;
    if (sides && dl && dy && !(FHandles & rhNotLeftSide))
        return dsSizeL;
    if (sides && dt && dx && !(FHandles & rhNotTopSide))
        return dsSizeT;
    // Move only covers the frame's own pixels, while the handle zones also reach outside it.
    if (x >= left && x <= right && y >= top && y <= bottom)
        return dsMove;
    return dsNone;
}

TCursor TRubberbandLayer::CursorFor(TRBDragState state, TCursor moveCursor)
{
    using enum TRBDragState;
    switch (state) {
    case dsNone: return crDefault;
    case dsMove: return moveCursor;
    case dsSizeL:
    case dsSizeR: return crSizeWE;
    case dsSizeT:
    case dsSizeB: return crSizeNS;
    case dsSizeTL:
    case dsSizeBR: return crSizeNWSE;
    case dsSizeTR:
    case dsSizeBL: return crSizeNESW;
    }
    // Reached only by a value that is none of the enumerators.
    return crDefault;
}

// A point is a hit only inside the frame or within a handle zone, and never while the layer is
// hidden.
bool TRubberbandLayer::DoHitTest(int x, int y) { return Visible() && GetDragState(x, y) != TRBDragState::dsNone; }

void TRubberbandLayer::DoResizing(const TFloatRect& oldLocation, TFloatRect& newLocation, TRBDragState dragState,
                                  TShiftState shift)
{
    if (OnResizing) {
        // The handler is copied before the call, so it stays alive even if it reassigns OnResizing
        // while it runs.
        const auto handler = OnResizing;
        handler(this, oldLocation, newLocation, dragState, shift);
    }
}

void TRubberbandLayer::DoSetLocation(const TFloatRect& location)
{
    // The base stores the location first, so the child receives the stored value.
    TPositionedLayer::DoSetLocation(location);
    UpdateChildLayer();
}

void TRubberbandLayer::UpdateChildLayer()
{
    if (FChildLayer)
        FChildLayer->SetLocation(Location());
}

void TRubberbandLayer::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // A press during a drag keeps the running drag, and only the left button starts one. A press
    // outside every zone starts nothing, but every press still reaches the base.
    if (!FIsDragging && button == TMouseButton::mbLeft) {
        FDragState = GetDragState(x, y);
        FIsDragging = FDragState != TRBDragState::dsNone;
        if (FIsDragging) {
            // The location and layer point at the press stay fixed for the whole drag, and each
            // move is measured from them.
            FOldLocation = Location();
            FDownPoint = ControlToLayer(TFloat(x), TFloat(y));
        }
    }
    TPositionedLayer::MouseDown(button, shift, x, y);
}

namespace {

// Moves the near edge by delta and keeps the size within min..max against the far edge.
void MoveNearEdge(TFloat& nearEdge, TFloat farEdge, TFloat delta, TFloat minSize, TFloat maxSize)
{
    // Example: near 10, far 50, delta +45, minimum 10. Near becomes 55, and the size 50 - 55 = -5
    // is under 10, so near is set to 40. The maximum is applied only when it is positive and not
    // below the minimum.
    nearEdge += delta;
    if (farEdge - nearEdge < minSize)
        nearEdge = farEdge - minSize;
    if (maxSize > 0 && maxSize >= minSize && farEdge - nearEdge > maxSize)
        nearEdge = farEdge - maxSize;
}

void MoveFarEdge(TFloat nearEdge, TFloat& farEdge, TFloat delta, TFloat minSize, TFloat maxSize)
{
    farEdge += delta;
    if (farEdge - nearEdge < minSize)
        farEdge = nearEdge + minSize;
    if (maxSize > 0 && maxSize >= minSize && farEdge - nearEdge > maxSize)
        farEdge = nearEdge + maxSize;
}

} // namespace

void TRubberbandLayer::MouseMove(TShiftState shift, int x, int y)
{
    if (!FIsDragging) {
        // Without a drag, only the cursor follows the zone under the pointer.
        SetCursor(CursorFor(GetDragState(x, y), MoveCursor));
        TPositionedLayer::MouseMove(shift, x, y);
        return;
    }
    using enum TRBDragState;
    // The drag in the layer's own units (bitmap pixels when Scaled), from the mouse-down.
    const TFloatPoint p = ControlToLayer(TFloat(x), TFloat(y));
    // Deltas are taken from the press, not from the last move, so dragging back to the starting
    // point restores the old rectangle exactly.
    const TFloat dx = p.X - FDownPoint.X;
    const TFloat dy = p.Y - FDownPoint.Y;
    TFloatRect r = FOldLocation;
    const TRBDragState s = FDragState;
    // A move shifts all four edges and keeps the size. A corner state moves one horizontal and one
    // vertical edge, and a side state moves one edge only.
    if (s == dsMove) {
        r = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    } else {
        if (s == dsSizeL || s == dsSizeTL || s == dsSizeBL)
            MoveNearEdge(r.Left, r.Right, dx, MinWidth, MaxWidth);
        if (s == dsSizeR || s == dsSizeTR || s == dsSizeBR)
            MoveFarEdge(r.Left, r.Right, dx, MinWidth, MaxWidth);
        if (s == dsSizeT || s == dsSizeTL || s == dsSizeTR)
            MoveNearEdge(r.Top, r.Bottom, dy, MinHeight, MaxHeight);
        if (s == dsSizeB || s == dsSizeBL || s == dsSizeBR)
            MoveFarEdge(r.Top, r.Bottom, dy, MinHeight, MaxHeight);
    }
    // A handler may free this layer, so self is checked after each handler and the method returns
    // without touching members once it no longer holds.
    const TLayerRef<TRubberbandLayer> self(this);
    DoResizing(FOldLocation, r, s, shift);
    if (!self)
        return;
    // A step that is clamped back to the same rectangle, or that OnResizing undoes, fires no
    // OnUserChange.
    if (!(r == Location())) {
        SetLocation(r);
        if (OnUserChange) {
            // Copied before the call for the same reason as in DoResizing.
            const auto handler = OnUserChange;
            handler(this);
            if (!self)
                return;
        }
    }
    TPositionedLayer::MouseMove(shift, x, y);
}

void TRubberbandLayer::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // Any button release ends the drag, not only the left one.
    FIsDragging = false;
    TPositionedLayer::MouseUp(button, shift, x, y);
}

void TRubberbandLayer::Notification(TCustomLayer* freed)
{
    // Only the pointer is cleared; nothing is called on the freed layer.
    TPositionedLayer::Notification(freed);
    if (freed == FChildLayer)
        FChildLayer = nullptr;
}

std::optional<QRect> TRubberbandLayer::PaintArea() const
{
    // A derived class may paint beyond the frame, so only an object of exactly this class reports
    // the frame area.
    if (typeid(*this) != typeid(TRubberbandLayer))
        return std::nullopt;
    return FrameArea();
}

QRect TRubberbandLayer::FrameArea() const
{
    // Handles are squares of 2 * HandleSize + 1 pixels centred on the frame's edges.
    const int s = FHandleSize + 1;
    // With HandleSize 3 the margin is 4. A handle centred on the last column reaches 3 pixels past
    // it, so the area holds it with one pixel to spare.
    return MakeRect(GetAdjustedLocation()).adjusted(-s, -s, s, s);
}

void TRubberbandLayer::Paint(TBitmap32& buffer)
{
    const QRect r = MakeRect(GetAdjustedLocation());
    const int left = r.left();
    const int top = r.top();
    const int right = RectRight(r);
    const int bottom = RectBottom(r);
    if (FHandles & rhFrame) {
        // The counter is reset on every paint, so the pattern starts at the same phase each time
        // instead of running on from the last paint.
        FStipple.SetCounter(FrameStippleCounter);
        FrameRectTSP(buffer, FStipple, left, top, right, bottom);
    }
    const int s = FHandleSize;
    auto handle = [&](int cx, int cy) {
        // A (2s + 1)-pixel square centred on the point: fill, then a one-pixel border, blended.
        const int x1 = cx - s, y1 = cy - s, x2 = cx + s + 1, y2 = cy + s + 1;
        // Example: HandleSize 3 at cx 10 spans columns 7 to 13. Columns 8 to 12 get the fill, and
        // columns 7 and 13 get the border.
        buffer.FillRectT(x1 + 1, y1 + 1, x2 - 1, y2 - 1, FHandleFill);
        buffer.FillRectT(x1, y1, x2, y1 + 1, FHandleFrame);
        buffer.FillRectT(x1, y2 - 1, x2, y2, FHandleFrame);
        buffer.FillRectT(x1, y1 + 1, x1 + 1, y2 - 1, FHandleFrame);
        buffer.FillRectT(x2 - 1, y1 + 1, x2, y2 - 1, FHandleFrame);
    };
    // Handles are centred on the last drawn column and row, while the frame call takes the
    // exclusive right and bottom.
    const int lastX = right - 1;
    const int lastY = bottom - 1;
    if (FHandles & rhCorners) {
        if (!(FHandles & rhNotTLCorner))
            handle(left, top);
        if (!(FHandles & rhNotTRCorner))
            handle(lastX, top);
        if (!(FHandles & rhNotBLCorner))
            handle(left, lastY);
        if (!(FHandles & rhNotBRCorner))
            handle(lastX, lastY);
    }
    if (FHandles & rhSides) {
        // These are the same midpoints GetDragState uses for the side zones.
        const int cx = (left + lastX) / 2;
        const int cy = (top + lastY) / 2;
        if (!(FHandles & rhNotTopSide))
            handle(cx, top);
        if (!(FHandles & rhNotRightSide))
            handle(lastX, cy);
        if (!(FHandles & rhNotBottomSide))
            handle(cx, lastY);
        if (!(FHandles & rhNotLeftSide))
            handle(left, cy);
    }
}

/*
 * Holds the behaviour of layers and their collection. Each layer reports changes in pairs:
 * Changing records the area it painted, and Changed asks the collection for a repaint of the old
 * and new areas, or of everything. Layers link to each other for free notifications, and share an
 * anchor that TLayerRef reads so that a freed layer reads as empty. The collection owns the layers
 * and frees them in a way that survives handlers freeing others. It routes the mouse with capture
 * and merges changes between BeginUpdate and EndUpdate. Positioned and bitmap layers map their
 * location through the owner's TCoordXForm to paint and hit-test.
 */
#include "platform/widgets/Layers.h"

#include "platform/core/Exceptions.h"
#include "platform/gfx/Resamplers.h"
#include "platform/widgets/ImageView.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// Erases every element equal to value, not only the first; a value that is absent leaves the list
// as it was.
template <class T>
void EraseValue(std::vector<T>& list, const T& value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TCustomLayer

TCustomLayer::TCustomLayer(TLayerCollection* collection)
    : FLayerCollection(collection)
    , FAnchor(std::make_shared<TLayerAnchor>())
{
    // The anchor points back at this layer until BeforeDestruction clears it, so every TLayerRef
    // made from the layer reads empty from then on.
    FAnchor->Layer = this;
}

TCustomLayer::~TCustomLayer() { BeforeDestruction(); }

void TCustomLayer::BeforeDestruction()
{
    // Both Delete and the destructor call this, and a handler may free the layer again while it
    // runs; the flag is set before any handler so that Delete and Clear skip a layer already
    // going.
    if (FDestroying)
        return;
    FDestroying = true;
    if (OnDestroy) {
        const auto handler = OnDestroy;
        handler(this);
    }
    // A listener may free other layers from its notification; each is reached through its
    // anchor so that one already gone is skipped.
    std::vector<TLayerRef<TCustomLayer>> listeners(FFreeNotifies.begin(), FFreeNotifies.end());
    FFreeNotifies.clear();
    for (const TLayerRef<TCustomLayer>& ref : listeners) {
        if (TCustomLayer* listener = ref.get()) {
            // Unlinked before the call, so the listener no longer names a layer that is going,
            // even if its Notification frees the listener itself.
            EraseValue(listener->FListensTo, static_cast<TCustomLayer*>(this));
            listener->Notification(this);
        }
    }
    // Detaches from every layer this one listens to, so none of them later notifies a freed layer.
    for (TCustomLayer* source : FListensTo)
        EraseValue(source->FFreeNotifies, static_cast<TCustomLayer*>(this));
    FListensTo.clear();
    FAnchor->Layer = nullptr;
}

int TCustomLayer::Index() const { return FLayerCollection ? FLayerCollection->IndexOf(this) : -1; }

// Move clamps the target index and ignores a from of -1, so this does nothing for a layer outside
// the collection's list.
void TCustomLayer::SetIndex(int index)
{
    if (FLayerCollection)
        FLayerCollection->Move(Index(), index);
}

void TCustomLayer::BringToFront()
{
    if (FLayerCollection)
        SetIndex(FLayerCollection->Count() - 1);
}

void TCustomLayer::SendToBack() { SetIndex(0); }

void TCustomLayer::Free()
{
    if (FLayerCollection)
        FLayerCollection->Remove(this);
}

void TCustomLayer::SetLayerOptions(uint32_t options)
{
    if (options == FLayerOptions)
        return;
    // Called before the options change so that the area recorded is the one painted under the old
    // options.
    Changing();
    // Only a change of the visible bit counts: for old VISIBLE and new VISIBLE|MOUSE_EVENTS the
    // XOR is MOUSE_EVENTS, and the masked result is 0.
    const bool shownOrHidden = ((options ^ FLayerOptions) & LOB_VISIBLE) != 0;
    FLayerOptions = options;
    // Showing or hiding always repaints, also with LOB_NO_UPDATE: a hidden frame must vanish.
    if (shownOrHidden && FLayerCollection) {
        // Changed returns early for a hidden layer, so hiding is reported straight to the
        // collection. The pending flag is cleared so the next Changing records a fresh area.
        FChangePending = false;
        FLayerCollection->Changed();
    } else {
        Changed();
    }
}

void TCustomLayer::SetVisible(bool visible)
{
    SetLayerOptions(visible ? (FLayerOptions | LOB_VISIBLE) : (FLayerOptions & ~LOB_VISIBLE));
}

void TCustomLayer::SetMouseEvents(bool enabled)
{
    SetLayerOptions(enabled ? (FLayerOptions | LOB_MOUSE_EVENTS) : (FLayerOptions & ~LOB_MOUSE_EVENTS));
}

void TCustomLayer::SetCursor(TCursor cursor) { FCursor = cursor; }

void TCustomLayer::Changing()
{
    // Only the first Changing before a Changed records the area, so nested changes keep the area
    // from before all of them. The collection is told each time.
    if (!FChangePending) {
        FChangePending = true;
        FAreaBeforeChange = PaintedArea();
    }
    if (FLayerCollection)
        FLayerCollection->Changing();
}

void TCustomLayer::Changed()
{
    // Without a Changing first (a bitmap drawn on) the layer painted where it paints now.
    const std::optional<QRect> after = PaintedArea();
    const std::optional<QRect> before = FChangePending ? FAreaBeforeChange : after;
    FChangePending = false;
    // The pending state is cleared before this early return, so a change made while hidden does
    // not leave a stale area for a later Changed.
    if (!FLayerCollection || !Visible())
        return;
    // A partial repaint needs both areas; when either is unknown (an OnPaint handler, or a class
    // without a PaintArea), the whole view repaints.
    if ((FLayerOptions & LOB_NO_UPDATE) != 0)
        FLayerCollection->QuietlyChanged();
    else if (before && after)
        FLayerCollection->AreaChanged(*before, *after);
    else
        FLayerCollection->Changed();
}

std::optional<QRect> TCustomLayer::PaintedArea() const
{
    // An empty rectangle, not "none": a hidden layer paints nothing, which Changed can still
    // repaint as an area.
    if (!Visible())
        return QRect();
    if (OnPaint)
        return std::nullopt;
    return PaintArea();
}

std::optional<QRect> TCustomLayer::PaintArea() const { return std::nullopt; }

bool TCustomLayer::HitTest(int x, int y)
{
    // OnHitTest sees the class's own result and may overrule it through the reference.
    bool passed = DoHitTest(x, y);
    if (OnHitTest)
        OnHitTest(this, x, y, passed);
    return passed;
}

void TCustomLayer::DoPaint(TBitmap32& buffer)
{
    // OnPaint draws over what Paint drew.
    Paint(buffer);
    if (OnPaint)
        OnPaint(this, buffer);
}

void TCustomLayer::AddNotification(TCustomLayer* listener)
{
    // A null listener, the layer itself and a listener already listed are ignored, so one free
    // gives each listener one Notification.
    if (!listener || listener == this || std::find(FFreeNotifies.begin(), FFreeNotifies.end(), listener) != FFreeNotifies.end())
        return;
    FFreeNotifies.push_back(listener);
    listener->FListensTo.push_back(this);
}

void TCustomLayer::RemoveNotification(TCustomLayer* listener)
{
    if (!listener)
        return;
    // Both sides of the link go; a listener that was never added leaves both lists as they were.
    EraseValue(FFreeNotifies, listener);
    EraseValue(listener->FListensTo, static_cast<TCustomLayer*>(this));
}

void TCustomLayer::Notification(TCustomLayer*) {}
bool TCustomLayer::DoHitTest(int, int) { return true; }
void TCustomLayer::Paint(TBitmap32&) {}

// The handlers are copied before the call: a handler may free this layer, and with it the
// std::function that is running.
void TCustomLayer::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown) {
        const auto handler = OnMouseDown;
        handler(this, button, shift, x, y);
    }
}

void TCustomLayer::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove) {
        const auto handler = OnMouseMove;
        handler(this, shift, x, y);
    }
}

void TCustomLayer::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp) {
        const auto handler = OnMouseUp;
        handler(this, button, shift, x, y);
    }
}

// ---------------------------------------------------------------------------------------------
// TLayerCollection

TLayerCollection::TLayerCollection(TCustomImage32* owner) : FOwner(owner) {}

TLayerCollection::~TLayerCollection()
{
    // The handlers go first, so the owner is not called back while the collection is being torn
    // down.
    OnChange = nullptr;
    OnChanging = nullptr;
    Clear();
}

TCustomLayer* TLayerCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return FItems[size_t(index)].get();
}

int TLayerCollection::IndexOf(const TCustomLayer* layer) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == layer)
            return int(i);
    return -1;
}

// A null layer returns nullptr with nothing changed. For 3 layers, index 10 clamps to 3 (top) and
// -1 clamps to 0.
TCustomLayer* TLayerCollection::Insert(int index, std::unique_ptr<TCustomLayer> layer)
{
    if (!layer)
        return nullptr;
    layer->FLayerCollection = this;
    Changing();
    index = std::clamp(index, 0, Count());
    TCustomLayer* result = layer.get();
    FItems.insert(FItems.begin() + index, std::move(layer));
    Changed();
    return result;
}

void TLayerCollection::Delete(int index)
{
    TCustomLayer* layer = Items(index);
    // The check comes before Changing, so a layer already going triggers no change notification.
    if (layer->FDestroying)
        return;   // already being freed further up the stack
    Changing();
    layer->BeforeDestruction();
    // The notifications may have moved or freed other layers: look the layer up again.
    const int at = IndexOf(layer);
    if (at < 0)
        return;
    // The layer leaves FItems before it is destroyed; its destructor's BeforeDestruction then
    // returns at once, because the flag is already set.
    std::unique_ptr<TCustomLayer> owned = std::move(FItems[size_t(at)]);
    FItems.erase(FItems.begin() + at);
    owned.reset();
    Changed();
}

void TLayerCollection::Remove(TCustomLayer* layer)
{
    const int index = IndexOf(layer);
    if (index >= 0)
        Delete(index);
}

void TLayerCollection::Clear()
{
    BeginUpdate();
    // Top is found again on each pass, because a deletion's notifications may free or move other
    // layers. Layers already being freed are passed over, because Delete would return for them and
    // the loop would never end.
    for (;;) {
        int top = Count() - 1;
        while (top >= 0 && FItems[size_t(top)]->FDestroying)
            --top;
        if (top < 0)
            break;
        Delete(top);
    }
    EndUpdate();
}

void TLayerCollection::Move(int from, int to)
{
    if (from < 0 || from >= Count())
        return;
    to = std::clamp(to, 0, Count() - 1);
    if (from == to)
        return;
    Changing();
    // Moving up rotates [from, to] left by one. For A,B,C,D, from 1 to 3 gives A,C,D,B; from 3 to
    // 1 rotates [1,3] right and gives A,D,B,C.
    if (from < to)
        std::rotate(FItems.begin() + from, FItems.begin() + from + 1, FItems.begin() + to + 1);
    else
        std::rotate(FItems.begin() + to, FItems.begin() + from, FItems.begin() + from + 1);
    Changed();
}

TCustomLayer* TLayerCollection::FindLayerAtPos(int x, int y, uint32_t optionsMask) const
{
    // Top first. A layer qualifies through any bit it shares with the mask, so visibility is
    // checked only when LOB_VISIBLE is one of those bits.
    for (int i = Count() - 1; i >= 0; --i) {
        TCustomLayer* layer = FItems[size_t(i)].get();
        if ((layer->LayerOptions() & optionsMask) != 0 && layer->HitTest(x, y))
            return layer;
    }
    return nullptr;
}

TCustomLayer* TLayerCollection::FindMouseTarget(int x, int y) const
{
    // Hidden layers never take the mouse, whatever their options say.
    for (int i = Count() - 1; i >= 0; --i) {
        TCustomLayer* layer = FItems[size_t(i)].get();
        if (layer->Visible() && layer->MouseEvents() && layer->HitTest(x, y))
            return layer;
    }
    return nullptr;
}

TCustomLayer* TLayerCollection::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // A captured layer gets the event wherever the point is and whether or not it is still
    // visible.
    TCustomLayer* target = FMouseListener.get();
    if (!target)
        target = FindMouseTarget(x, y);
    if (!target)
        return nullptr;
    if ((target->LayerOptions() & LOB_NO_CAPTURE) == 0)
        FMouseListener = target;
    // Taken before the handler runs: if the handler frees the target, ref.get() returns nullptr
    // and no freed pointer is returned.
    const TLayerRef<TCustomLayer> ref(target);
    target->MouseDown(button, shift, x, y);
    return ref.get();
}

TCustomLayer* TLayerCollection::MouseMove(TShiftState shift, int x, int y)
{
    TCustomLayer* target = FMouseListener.get();
    if (!target)
        target = FindMouseTarget(x, y);
    if (!target)
        return nullptr;
    const TLayerRef<TCustomLayer> ref(target);
    target->MouseMove(shift, x, y);
    return ref.get();
}

TCustomLayer* TLayerCollection::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomLayer* target = FMouseListener.get();
    if (!target)
        target = FindMouseTarget(x, y);
    // Capture is released before the handler runs, so a handler that sets a new mouse listener
    // keeps it.
    FMouseListener.reset();
    if (!target)
        return nullptr;
    const TLayerRef<TCustomLayer> ref(target);
    target->MouseUp(button, shift, x, y);
    return ref.get();
}

const TCoordXForm* TLayerCollection::CoordXForm() const { return FOwner ? &FOwner->CoordXForm() : nullptr; }

void TLayerCollection::EndUpdate()
{
    // Only the outermost EndUpdate fires, and only if a Changed came in between. An EndUpdate
    // without a BeginUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
        FChangedInUpdate = false;
        Changed();
    }
}

void TLayerCollection::Changing()
{
    if (OnChanging)
        OnChanging();
}

void TLayerCollection::AreaChanged(const QRect& before, const QRect& after)
{
    // During an update the area is dropped and a full change is recorded instead, to be sent once
    // by EndUpdate.
    if (FUpdateCount > 0 || !OnAreaChange) {
        Changed();
        return;
    }
    OnAreaChange(before, after);
}

// Not held back by BeginUpdate: it asks for no repaint.
void TLayerCollection::QuietlyChanged()
{
    if (OnQuietChange)
        OnQuietChange();
}

void TLayerCollection::Changed()
{
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    if (OnChange)
        OnChange();
}

// ---------------------------------------------------------------------------------------------
// TPositionedLayer

TPositionedLayer::TPositionedLayer(TLayerCollection* collection) : TCustomLayer(collection) {}

void TPositionedLayer::SetLocation(const TFloatRect& location)
{
    // Notifies even when the location is unchanged.
    Changing();
    DoSetLocation(location);
    Changed();
}

void TPositionedLayer::DoSetLocation(const TFloatRect& location) { FLocation = location; }

void TPositionedLayer::SetScaled(bool scaled)
{
    if (scaled == FScaled)
        return;
    Changing();
    FScaled = scaled;
    Changed();
}

TFloatRect TPositionedLayer::GetAdjustedRect(const TFloatRect& r) const
{
    // Example: with ScaleX twice FixedOne and ShiftX 10, a Left of 5 maps to 5*2+10 = 20.
    const TCoordXForm* xf = FScaled && LayerCollection() ? LayerCollection()->CoordXForm() : nullptr;
    if (!xf)
        return r;
    const double sx = double(xf->ScaleX) / FixedOne;
    const double sy = double(xf->ScaleY) / FixedOne;
    return {TFloat(r.Left * sx + xf->ShiftX), TFloat(r.Top * sy + xf->ShiftY), TFloat(r.Right * sx + xf->ShiftX),
            TFloat(r.Bottom * sy + xf->ShiftY)};
}

TFloatPoint TPositionedLayer::ControlToLayer(TFloat x, TFloat y) const
{
    const TCoordXForm* xf = FScaled && LayerCollection() ? LayerCollection()->CoordXForm() : nullptr;
    // A zero scale returns the point unchanged instead of dividing by zero. Otherwise, with the
    // scale above, x 20 maps back to (20-10)/2 = 5.
    if (!xf || xf->ScaleX == 0 || xf->ScaleY == 0)
        return {x, y};
    return {TFloat((double(x) - xf->ShiftX) * FixedOne / xf->ScaleX),
            TFloat((double(y) - xf->ShiftY) * FixedOne / xf->ScaleY)};
}

bool TPositionedLayer::DoHitTest(int x, int y)
{
    const TFloatRect r = GetAdjustedLocation();
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// ---------------------------------------------------------------------------------------------
// TBitmapLayer

TBitmapLayer::TBitmapLayer(TLayerCollection* collection) : TPositionedLayer(collection)
{
    // Drawing on the bitmap calls Changed with no Changing, so the layer counts as painting where
    // it already painted.
    FBitmap.OnChange = [this](TBitmap32&) { BitmapChanged(); };
}

void TBitmapLayer::SetBitmap(const TBitmap32& bitmap) { FBitmap.Assign(bitmap); }

void TBitmapLayer::SetCropped(bool cropped)
{
    if (cropped == FCropped)
        return;
    Changing();
    FCropped = cropped;
    Changed();
}

void TBitmapLayer::BitmapChanged() { Changed(); }

bool TBitmapLayer::DoHitTest(int x, int y)
{
    // The control pixels the layer is drawn on (its location rounded to whole pixels), and with
    // AlphaHit the bitmap pixel shown there, picked as stretch drawing picks it.
    const QRect shown = MakeRect(GetAdjustedLocation());
    if (x < shown.left() || y < shown.top() || x >= RectRight(shown) || y >= RectBottom(shown))
        return false;
    if (!FAlphaHit)
        return true;
    // With AlphaHit, an empty bitmap is never hit, even inside its location.
    if (FBitmap.Empty())
        return false;
    const int bx = NearestSourceIndex(x, shown.left(), shown.width(), 0, FBitmap.Width());
    const int by = NearestSourceIndex(y, shown.top(), shown.height(), 0, FBitmap.Height());
    return AlphaComponent(FBitmap.Pixel(bx, by)) != 0;
}

std::optional<QRect> TBitmapLayer::PaintArea() const
{
    // Compared on the dynamic type, so only a TBitmapLayer itself reports an area. Any subclass
    // without its own override reports "anywhere", and its changes repaint the whole view.
    if (typeid(*this) != typeid(TBitmapLayer))
        return std::nullopt;
    return StretchedArea();
}

QRect TBitmapLayer::StretchedArea() const
{
    // An empty bitmap paints nothing (Paint returns early too), so its area is empty.
    if (FBitmap.Empty())
        return QRect();
    QRect area = MakeRect(GetAdjustedLocation());
    const TCustomImage32* owner = LayerCollection() ? LayerCollection()->Owner() : nullptr;
    if (FCropped && owner && !owner->PaintToMode())
        area &= owner->GetBitmapRect();
    return area;
}

bool TBitmapLayer::PaintsWithinClip() const { return typeid(*this) == typeid(TBitmapLayer); }

void TBitmapLayer::Paint(TBitmap32& buffer)
{
    if (FBitmap.Empty())
        return;
    const TFloatRect adjusted = GetAdjustedLocation();
    const QRect dst = MakeRect(adjusted);
    const TCustomImage32* owner = LayerCollection() ? LayerCollection()->Owner() : nullptr;
    QRect clip = owner ? owner->PaintClip(buffer) : buffer.BoundsRect();
    if (FCropped && owner && !owner->PaintToMode()) {
        // A cropped layer under half a control pixel wide or high is not drawn.
        if (adjusted.Width() < 0.5f || adjusted.Height() < 0.5f)
            return;
        clip &= owner->GetBitmapRect();
    }
    // The cache is kept in the layer so that redraws at the same mapping can reuse the resampling
    // work.
    StretchTransfer(buffer, dst, clip, FBitmap, FBitmap.BoundsRect(), FBitmap.StretchFilter(), TSpanTransfer::For(FBitmap),
                    &FStretchCache);
}

#pragma once
// The layer collection of an image view and its positioned and bitmap layers. Layers are plain
// model objects: the collection owns them, draws them bottom (index 0) to top, routes the mouse
// to them from the top down with capture, and tells holders when one is freed. Nothing here
// needs a widget.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FloatTypes.h"
#include "platform/gfx/Resamplers.h"
#include "platform/widgets/MouseInput.h"

#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class TCustomImage32;
class TLayerCollection;

/** Layer option bits (the library's values). */
constexpr uint32_t LOB_VISIBLE = 0x80000000u;
constexpr uint32_t LOB_GDI_OVERLAY = 0x40000000u;
constexpr uint32_t LOB_MOUSE_EVENTS = 0x20000000u;
/** Changes of the layer do not repaint the view (showing and hiding still do). */
constexpr uint32_t LOB_NO_UPDATE = 0x10000000u;
/** A mouse-down on the layer does not capture the mouse. */
constexpr uint32_t LOB_NO_CAPTURE = 0x08000000u;

/** The view's mapping from bitmap pixels to control pixels that the collection gives its
 *  layers: control = bitmap * Scale / 65536 + Shift per axis; the reverse scales are
 *  65536 * bitmap / control (16.16 fixed point). */
struct TCoordXForm {
    TFixed ScaleX = FixedOne;
    TFixed ScaleY = FixedOne;
    int ShiftX = 0;
    int ShiftY = 0;
    TFixed RevScaleX = FixedOne;
    TFixed RevScaleY = FixedOne;
};

/** Shared by a layer and every TLayerRef to it; cleared when the layer is freed. */
struct TLayerAnchor {
    class TCustomLayer* Layer = nullptr;
};

class TCustomLayer {
public:
    explicit TCustomLayer(TLayerCollection* collection);
    virtual ~TCustomLayer();
    TCustomLayer(const TCustomLayer&) = delete;
    TCustomLayer& operator=(const TCustomLayer&) = delete;

    TLayerCollection* LayerCollection() const { return FLayerCollection; }
    /** Position in the collection, 0 at the bottom; -1 outside one. */
    int Index() const;
    void SetIndex(int index);
    void BringToFront();
    void SendToBack();
    /** Frees the layer through its collection (the notifications run first). */
    void Free();

    uint32_t LayerOptions() const { return FLayerOptions; }
    virtual void SetLayerOptions(uint32_t options);
    bool Visible() const { return (FLayerOptions & LOB_VISIBLE) != 0; }
    void SetVisible(bool visible);
    bool MouseEvents() const { return (FLayerOptions & LOB_MOUSE_EVENTS) != 0; }
    void SetMouseEvents(bool enabled);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);
    int Tag = 0;

    /** Change notification: Changing before, Changed after a change; Changed repaints the view
     *  unless LOB_NO_UPDATE is set (only the areas the layer painted before and after, when it
     *  knows them). */
    void Changing();
    void Changed();
    /** The control pixels the layer paints (nothing while hidden), or none when it may paint
     *  anywhere: a layer with an OnPaint handler may. */
    std::optional<QRect> PaintedArea() const;
    /** True when Paint writes only inside the view's paint clip (see TCustomImage32::PaintClip). */
    bool PaintsOnlyInsideClip() const { return !OnPaint && PaintsWithinClip(); }
    /** True when what Paint draws follows from nothing but the layer's own state, the view's
     *  mapping and size and what lies under it, and every change of that state goes through
     *  Changed: a view may then keep the picture of this layer and those under it (see
     *  TCustomImage32::SetEditedLayer). */
    bool PaintCacheable() const { return !OnPaint && PaintsFromOwnState(); }

    bool HitTest(int x, int y);
    /** Paints the layer (Paint, then OnPaint). */
    void DoPaint(TBitmap32& buffer);
    /** Readies the layer to be painted into several areas of the buffer at once, each on a
     *  thread of its own (PaintPrepared), and answers whether it may be: it then paints only
     *  inside the paint clip, from what this readied, and changes nothing while painting. False
     *  (the default, and for a layer with an OnPaint handler): the view paints it with DoPaint. */
    bool PrepareConcurrentPaint() { return !OnPaint && DoPrepareConcurrentPaint(); }
    /** Paints what PrepareConcurrentPaint readied, with nothing changed since. */
    void PaintPrepared(TBitmap32& buffer) const { DoPaintPrepared(buffer); }

    /** listener->Notification(this) is called when this layer is freed. A listener freed first
     *  is dropped from the list by itself. */
    void AddNotification(TCustomLayer* listener);
    void RemoveNotification(TCustomLayer* listener);

    const std::shared_ptr<TLayerAnchor>& Anchor() const { return FAnchor; }

    std::function<void(TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
    std::function<void(TCustomLayer* sender, TShiftState shift, int x, int y)> OnMouseMove;
    std::function<void(TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y)> OnMouseUp;
    std::function<void(TCustomLayer* sender, int x, int y, bool& passed)> OnHitTest;
    std::function<void(TCustomLayer* sender, TBitmap32& buffer)> OnPaint;
    /** Called once, before the layer goes, while it is still whole. */
    std::function<void(TCustomLayer* sender)> OnDestroy;

protected:
    /** A layer that this one listens to is being freed. */
    virtual void Notification(TCustomLayer* freed);
    virtual bool DoHitTest(int x, int y);
    virtual void Paint(TBitmap32& buffer);
    /** What Paint may write, or none for anywhere (the default). A class that paints more than
     *  its base overrides this and PaintsWithinClip with it. */
    virtual std::optional<QRect> PaintArea() const;
    virtual bool PaintsWithinClip() const { return false; }
    /** See PaintCacheable; a class opts in for itself (its descendants may paint more). */
    virtual bool PaintsFromOwnState() const { return false; }
    /** See PrepareConcurrentPaint; a class opts in for itself. */
    virtual bool DoPrepareConcurrentPaint() { return false; }
    virtual void DoPaintPrepared(TBitmap32&) const {}
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

private:
    friend class TLayerCollection;
    /** Runs OnDestroy and the free notifications, clears the anchor; once. */
    void BeforeDestruction();

    TLayerCollection* FLayerCollection;
    uint32_t FLayerOptions = LOB_VISIBLE;
    TCursor FCursor = crDefault;
    std::vector<TCustomLayer*> FFreeNotifies;   // told when this layer goes
    std::vector<TCustomLayer*> FListensTo;      // layers whose FFreeNotifies hold this one
    std::shared_ptr<TLayerAnchor> FAnchor;
    bool FDestroying = false;
    // The area painted when Changing was called, until the matching Changed.
    bool FChangePending = false;
    std::optional<QRect> FAreaBeforeChange;
};

/** A reference to a layer that reads as empty once the layer is freed: holders keep these,
 *  never raw pointers across events. */
template <class T>
class TLayerRef {
public:
    TLayerRef() = default;
    TLayerRef(T* layer) : FAnchor(layer ? layer->Anchor() : nullptr) {}
    T* get() const { return FAnchor && FAnchor->Layer ? static_cast<T*>(FAnchor->Layer) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { FAnchor.reset(); }
    friend bool operator==(const TLayerRef& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<TLayerAnchor> FAnchor;
};

class TLayerCollection {
public:
    /** owner: the view that holds the collection (gives the mapping), or none. */
    explicit TLayerCollection(TCustomImage32* owner = nullptr);
    ~TLayerCollection();
    TLayerCollection(const TLayerCollection&) = delete;
    TLayerCollection& operator=(const TLayerCollection&) = delete;

    int Count() const { return int(FItems.size()); }
    /** Raises "List index out of bounds (%d)" for a bad index. */
    TCustomLayer* Items(int index) const;
    int IndexOf(const TCustomLayer* layer) const;

    /** Makes a T(this, args...) on top of the collection, which owns it. */
    template <class T, class... A>
    T* Add(A&&... args)
    {
        static_assert(std::is_base_of_v<TCustomLayer, T>);
        return static_cast<T*>(Insert(Count(), std::make_unique<T>(this, std::forward<A>(args)...)));
    }
    /** Makes a T(this, args...) at index (0 = bottom). */
    template <class T, class... A>
    T* InsertNew(int index, A&&... args)
    {
        return static_cast<T*>(Insert(index, std::make_unique<T>(this, std::forward<A>(args)...)));
    }
    /** Takes a layer made for this collection; index is clamped to 0..Count. */
    TCustomLayer* Insert(int index, std::unique_ptr<TCustomLayer> layer);
    /** Frees the layer at index (its notifications run first). */
    void Delete(int index);
    /** Frees the layer, when it is one of this collection's. */
    void Remove(TCustomLayer* layer);
    /** Frees every layer, top first. */
    void Clear();
    /** Moves a layer to another index (z-order). */
    void Move(int from, int to);

    /** The topmost layer whose options share a bit with mask and whose hit test passes. */
    TCustomLayer* FindLayerAtPos(int x, int y, uint32_t optionsMask) const;

    /** Mouse routing: a captured layer (mouse listener) gets every event; otherwise the topmost
     *  visible layer with LOB_MOUSE_EVENTS under the point. A mouse-down captures unless the layer has LOB_NO_CAPTURE; a mouse-up
     *  releases. Each answers the layer that received the event, or nullptr when there was none
     *  or it was freed by its own handler. */
    TCustomLayer* MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    TCustomLayer* MouseMove(TShiftState shift, int x, int y);
    TCustomLayer* MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    TCustomLayer* MouseListener() const { return FMouseListener.get(); }
    void SetMouseListener(TCustomLayer* layer) { FMouseListener = layer; }
    bool MouseEvents() const { return FMouseEvents; }
    void SetMouseEvents(bool enabled) { FMouseEvents = enabled; }

    TCustomImage32* Owner() const { return FOwner; }
    /** The owner's mapping, or nullptr without an owner (layers then draw unscaled). */
    const TCoordXForm* CoordXForm() const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void Changing();
    void Changed();
    /** A layer changed only inside these control areas (what it painted before and after). */
    void AreaChanged(const QRect& before, const QRect& after);
    /** A layer changed without asking for a repaint (LOB_NO_UPDATE): the next one shows it. */
    void QuietlyChanged();
    /** Told first by every change of a layer, whatever repaint follows: OnLayerChange. */
    void LayerChanged(TCustomLayer* layer);

    std::function<void()> OnChanging;
    /** Something was added, removed, moved or changed: the owner repaints. */
    std::function<void()> OnChange;
    /** Only these areas changed: the owner repaints them (without a handler, OnChange). */
    std::function<void(const QRect& before, const QRect& after)> OnAreaChange;
    std::function<void()> OnQuietChange;
    /** Which layer changed (its contents, place, options or visibility). */
    std::function<void(TCustomLayer* layer)> OnLayerChange;

private:
    /** The topmost visible layer that takes mouse events and is hit. */
    TCustomLayer* FindMouseTarget(int x, int y) const;

    std::vector<std::unique_ptr<TCustomLayer>> FItems;
    TCustomImage32* FOwner;
    TLayerRef<TCustomLayer> FMouseListener;
    bool FMouseEvents = true;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
};

/** A layer with a float location: in bitmap pixels of the view when Scaled (then it follows the
 *  view's zoom and offset), else in control pixels. */
class TPositionedLayer : public TCustomLayer {
public:
    explicit TPositionedLayer(TLayerCollection* collection);

    const TFloatRect& Location() const { return FLocation; }
    /** Changing, DoSetLocation, Changed. */
    void SetLocation(const TFloatRect& location);
    bool Scaled() const { return FScaled; }
    void SetScaled(bool scaled);

    /** A rectangle in the layer's units mapped to control pixels (through the view's mapping
     *  when Scaled). */
    TFloatRect GetAdjustedRect(const TFloatRect& r) const;
    TFloatRect GetAdjustedLocation() const { return GetAdjustedRect(FLocation); }
    /** A control point in the layer's units (the reverse of GetAdjustedRect). */
    TFloatPoint ControlToLayer(TFloat x, TFloat y) const;

protected:
    /** Stores the new location; overridden to constrain it or to move what follows the layer. */
    virtual void DoSetLocation(const TFloatRect& location);
    /** Inside the adjusted location (left/top inclusive, right/bottom exclusive). */
    bool DoHitTest(int x, int y) override;

private:
    TFloatRect FLocation;
    bool FScaled = false;
};

/** A positioned layer that owns a bitmap and draws it stretched over its location with the
 *  bitmap's draw mode, master alpha and stretch filter. The bitmap's OnChange is bound to the
 *  layer (a change repaints); do not rebind it. */
class TBitmapLayer : public TPositionedLayer {
public:
    explicit TBitmapLayer(TLayerCollection* collection);

    TBitmap32& Bitmap() { return FBitmap; }
    const TBitmap32& Bitmap() const { return FBitmap; }
    /** Copies pixels and drawing properties (Assign). */
    void SetBitmap(const TBitmap32& bitmap);
    /** Cropped: drawn only inside the view's bitmap rectangle (not while the view paints into
     *  a target). */
    bool Cropped() const { return FCropped; }
    void SetCropped(bool cropped);
    /** The layer takes the mouse on the control pixels it is drawn on; with AlphaHit only where
     *  the bitmap pixel shown there has alpha above 0. */
    bool AlphaHit() const { return FAlphaHit; }
    void SetAlphaHit(bool alphaHit) { FAlphaHit = alphaHit; }

protected:
    bool DoHitTest(int x, int y) override;
    void Paint(TBitmap32& buffer) override;
    /** StretchedArea, for this class itself: a class derived from it may paint more, and says
     *  what it paints itself (one that paints only its bitmap returns StretchedArea and keeps
     *  to the clip as Paint does). */
    std::optional<QRect> PaintArea() const override;
    bool PaintsWithinClip() const override;
    bool PaintsFromOwnState() const override;
    /** The rectangle the bitmap is stretched over, cropped as Paint crops it. */
    QRect StretchedArea() const;
    virtual void BitmapChanged();

private:
    TBitmap32 FBitmap;
    TStretchCache FStretchCache;   // redraws at the same zoom reuse the resampling work
    bool FCropped = false;
    bool FAlphaHit = false;
};

#pragma once
// The rubber band (selection frame) layer: a positioned layer bound to a child layer, drawn as a
// stippled frame with eight handles, whose mouse drags move the child or size it at a handle.

#include "platform/gfx/StippledLines.h"
#include "platform/widgets/Layers.h"

#include <functional>

enum class TRBDragState { dsNone, dsMove, dsSizeL, dsSizeT, dsSizeR, dsSizeB, dsSizeTL, dsSizeTR, dsSizeBL, dsSizeBR };

/** Which handles exist and are drawn; the rhNot... flags take single handles away. */
enum TRBHandle : unsigned {
    rhSides = 1u << 0,
    rhCorners = 1u << 1,
    rhFrame = 1u << 2,
    rhNotLeftSide = 1u << 3,
    rhNotRightSide = 1u << 4,
    rhNotTopSide = 1u << 5,
    rhNotBottomSide = 1u << 6,
    rhNotTLCorner = 1u << 7,
    rhNotTRCorner = 1u << 8,
    rhNotBLCorner = 1u << 9,
    rhNotBRCorner = 1u << 10,
};
using TRBHandles = unsigned;

class TRubberbandLayer;
/** Runs on every step of a drag before the new rectangle is applied; may change it. The old
 *  location is the one at the mouse-down. */
using TRBResizingEvent = std::function<void(TRubberbandLayer* sender, const TFloatRect& oldLocation,
                                            TFloatRect& newLocation, TRBDragState dragState, TShiftState shift)>;

class TRubberbandLayer : public TPositionedLayer {
public:
    explicit TRubberbandLayer(TLayerCollection* collection);

    TPositionedLayer* ChildLayer() const { return FChildLayer; }
    /** Binds the frame to a layer (or none): the frame takes the child's location and Scaled;
     *  from then on the frame's location is pushed into the child. A freed child unbinds. */
    void SetChildLayer(TPositionedLayer* child);

    TRBHandles Handles() const { return FHandles; }
    void SetHandles(TRBHandles handles);
    /** Half the side of a handle square, in control pixels; values below 1 become 1. */
    int HandleSize() const { return FHandleSize; }
    void SetHandleSize(int size);
    TColor32 HandleFill() const { return FHandleFill; }
    void SetHandleFill(TColor32 color);
    TColor32 HandleFrame() const { return FHandleFrame; }
    void SetHandleFrame(TColor32 color);
    /** Size limits of a sizing drag in the layer's units; a maximum of 0 sets no limit. */
    TFloat MinWidth = 10;
    TFloat MinHeight = 10;
    TFloat MaxWidth = 0;
    TFloat MaxHeight = 0;
    /** The frame's pattern (white, white, black, black at step 1 by default), restarted at
     *  FrameStippleCounter on every paint. */
    TStipple& FrameStipple() { return FStipple; }
    TFloat FrameStippleCounter = 0;
    /** Cursor over the inside (the move zone). */
    TCursor MoveCursor = crSizeAll;

    bool IsDragging() const { return FIsDragging; }
    TRBDragState DragState() const { return FDragState; }

    /** The drag state at a control point: a handle within HandleSize + 1 pixels, corners before
     *  sides (bottom-right, bottom-left, top-right, top-left; right, bottom, left, top), else
     *  move inside the frame, else none. Overridden to forbid some drags. */
    virtual TRBDragState GetDragState(int x, int y);
    static TCursor CursorFor(TRBDragState state, TCursor moveCursor);

    TRBResizingEvent OnResizing;
    /** Runs after every step of a drag that changed the location. */
    std::function<void(TRubberbandLayer* sender)> OnUserChange;

protected:
    bool DoHitTest(int x, int y) override;
    /** Calls OnResizing. */
    virtual void DoResizing(const TFloatRect& oldLocation, TFloatRect& newLocation, TRBDragState dragState,
                            TShiftState shift);
    /** Stores the location and moves the child with it. */
    void DoSetLocation(const TFloatRect& location) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Notification(TCustomLayer* freed) override;
    void Paint(TBitmap32& buffer) override;
    /** FrameArea (only for this class itself, as for bitmap layers). */
    std::optional<QRect> PaintArea() const override;
    /** The control pixels of the frame with its handles: a derived class that paints only
     *  what this one paints answers it as its PaintArea. */
    QRect FrameArea() const;
    void UpdateChildLayer();

private:
    TPositionedLayer* FChildLayer = nullptr;   // free-notified: cleared when the child goes
    TRBHandles FHandles = rhSides | rhCorners | rhFrame;
    int FHandleSize = 3;
    TColor32 FHandleFill = clWhite32;
    TColor32 FHandleFrame = clBlack32;
    TStipple FStipple{clWhite32, clWhite32, clBlack32, clBlack32};
    bool FIsDragging = false;
    TRBDragState FDragState = TRBDragState::dsNone;
    TFloatRect FOldLocation;
    TFloatPoint FDownPoint;
};

#pragma once
// The selection frame of the image editor: a transformation layer bound to one other
// transformation layer (its child) that draws the child's turned outline, handles and pivot,
// and turns mouse drags into moves, resizes, skews, rotations and pivot moves of the child.
// It edits a copy of the child's nine values and pushes the copy into the child after every
// change; one step of undo restores the values of the last mouse-down on the child it is bound
// to. With a snap grid a move snaps the child's corners and centre to it.

#include "imaging/layers/XGR32_ExtLayers.h"

/** Option flags. */
enum TFrameOption : uint8_t {
    foMovePivot = 1,
    foCorners = 2,
    foSides = 4,
    foRotation = 16,
    foOutline = 32,
    foHandles = 64,
    foAlwaysPivot = 128,
};

/** Zones of GetZoneAt. Sides and corners are those of the child's own rectangle
 *  (0, 0)-(ChildWidth, ChildHeight). */
enum TFrameZone : uint8_t {
    fzNone = 0,
    fzMove = 1,
    fzPivot = 2,
    fzTop = 3,
    fzTopRight = 4,
    fzRight = 5,
    fzBottomRight = 6,
    fzBottom = 7,
    fzBottomLeft = 8,
    fzLeft = 9,
    fzTopLeft = 10,
    fzSkewTop = 11,
    fzSkewRight = 12,
    fzSkewBottom = 13,
    fzSkewLeft = 14,
    fzRotate = 15,
};

class TExtRubberBandLayer : public TTransformationLayer {
public:
    /** Unbound, options 255, handle size 3, handle frame $00000000 and fill $00FFFFFF. */
    explicit TExtRubberBandLayer(TLayerCollection* collection);

    TTransformationLayer* ChildLayer() const { return FChildLayer.get(); }
    /** Binds the frame to L (or unbinds it): the frame takes L's native size, its nine values
     *  and Scaled (unbound: 1 x 1, reset values, not Scaled). While bound, the frame's own
     *  changes do not repaint the view (the child's do). A freed child unbinds the frame.
     *  Binding another child (or none) drops the undo step: it belongs to the drags of the
     *  child it was made on. Binding the same child again keeps it. */
    void SetChildLayer(TTransformationLayer* L);
    int ChildWidth() const { return FChildWidth; }
    int ChildHeight() const { return FChildHeight; }

    uint8_t Options() const { return FOptions; }
    /** Nothing when equal; otherwise Changing, set, Changed, DoChange. */
    void SetOptions(uint8_t B);
    /** Half the side of a handle square, view pixels. */
    int HandleSize() const { return FHandleSize; }
    /** Values <= 0 become 1; nothing when equal; otherwise set and the view repaints. */
    void SetHandleSize(int S);
    TColor32 HandleFrame() const { return FHandleFrame; }
    void SetHandleFrame(TColor32 C);
    TColor32 HandleFill() const { return FHandleFill; }
    void SetHandleFill(TColor32 C);
    /** The grip distance, view pixels. */
    int HitThreshold() const { return FHitThreshold; }

    bool Dragging() const { return FDragging; }
    bool PivotShown() const { return FPivotShown; }
    TFrameZone CurrentZone() const { return FCurrentZone; }
    int DownX() const { return FDownX; }
    int DownY() const { return FDownY; }
    /** The values at the last mouse-down on a zone (what Undo restores); the values at binding
     *  while the bound child has not been dragged. */
    const TLayerTransformValues& Snapshot() const { return FSnapshot; }
    /** Whether Undo has a drag of the bound child to take back. */
    bool CanUndo() const { return FCanUndo; }

    /** The zone under view point (X, Y); Ctrl turns the sides into skews. A frame whose child
     *  has no area or whose matrix collapses has none. */
    TFrameZone GetZoneAt(int X, int Y, TShiftState Shift);
    /** The cursor direction d (0..8) of a zone at a view point: for sides and corners from the
     *  angle (15 degrees of tolerance), for the ring from the pivot to the point. */
    int GetCursorIndex(int X, int Y, TFrameZone Zone);

    /** With a child: the child's Changing, its nine values := the frame's, its Changed. */
    void ApplyToChildLayer();
    /** Changing, ApplyToChildLayer, Changed, DoChange: after an edit of the values. */
    void TransformChanged();
    /** Ends a drag and restores the values of the last mouse-down on the bound child; may be
     *  repeated. Without such a mouse-down (the child was never dragged since it was bound)
     *  nothing changes. */
    void Undo();
    /** Moves the frame so that the child's centre, then its corners, lie on what the snap
     *  grid snaps them to; answers whether any point snapped. */
    bool SnapChildToGrid();

    /** The child's size. */
    QSize GetNativeSize() override;
    /** The nine anchors of the bitmap layer on the child's size. */
    void SetPivotAnchor(int k) override;
    QSize GetTransformedSize() override;
    /** The reset values, handed to the child. */
    void ResetTransformation() override;

protected:
    bool DoHitTest(int X, int Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TCustomLayer* freed) override;
    /** Only inside the view's paint clip. */
    void Paint(TBitmap32& Buffer) override;
    bool PaintsWithinClip() const override;

private:
    bool HasArea() const;
    void Repaint();
    /** The zone and cursor of a move without a drag. */
    void ShowZone(TShiftState Shift, int X, int Y);
    void Drag(TShiftState Shift, int X, int Y);
    /** The pivot through Transformation, in view pixels. */
    TFloatPoint PivotInView();

    TLayerRef<TTransformationLayer> FChildLayer;
    int FChildWidth = 1;
    int FChildHeight = 1;
    uint8_t FOptions = 255;
    int FHandleSize = 3;
    TColor32 FHandleFrame = 0x00000000u;
    TColor32 FHandleFill = 0x00FFFFFFu;
    int FHitThreshold = 8;
    bool FDragging = false;
    bool FPivotShown = false;
    TFrameZone FCurrentZone = fzNone;
    int FDownX = 0;
    int FDownY = 0;
    TLayerTransformValues FSnapshot;
    bool FCanUndo = false;
};

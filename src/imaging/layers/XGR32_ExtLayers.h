#pragma once
// Transformable layers of an image view: a position, scaling, skew, rotation and pivot turned
// into one matrix, and the bitmap layer that draws its bitmap through it. All values are in
// image pixels of the view's base bitmap; a Scaled layer also follows the view's zoom and
// scroll. The layers live in the view's TLayerCollection, which owns them, draws them and
// hit-tests them.

#include "imaging/layers/XGR32_Transforms.h"
#include "platform/widgets/Layers.h"

#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TGridLayer;

/** The nine values a transformation layer turns into its matrix. */
struct TLayerTransformValues {
    TFloat Angle = 0;       // degrees
    TFloat PositionX = 0;   // offset of the layer, image pixels
    TFloat PositionY = 0;
    TFloat ScaleX = 1;      // 1 = the native size
    TFloat ScaleY = 1;
    TFloat PivotX = 0;      // the point about which scaling, skew and rotation act, in the
    TFloat PivotY = 0;      // layer's own pixels
    TFloat SkewX = 0;
    TFloat SkewY = 0;
    friend bool operator==(const TLayerTransformValues&, const TLayerTransformValues&) = default;
};

/** A layer with a transformation. The matrix maps the layer's own pixels to image pixels:
 *  the pivot lands at (PositionX + PivotX, PositionY + PivotY) whatever the scale, skew and
 *  angle; with Scaled it goes on to view pixels through the view's mapping. */
class TTransformationLayer : public TCustomLayer {
public:
    /** Visible and taking mouse events, with the reset values. */
    explicit TTransformationLayer(TLayerCollection* collection);

    const TLayerTransformValues& TransformValues() const { return FValues; }
    TFloat Angle() const { return FValues.Angle; }
    TFloat PositionX() const { return FValues.PositionX; }
    TFloat PositionY() const { return FValues.PositionY; }
    TFloat ScaleX() const { return FValues.ScaleX; }
    TFloat ScaleY() const { return FValues.ScaleY; }
    TFloat SkewX() const { return FValues.SkewX; }
    TFloat SkewY() const { return FValues.SkewY; }
    TFloat PivotX() const { return FValues.PivotX; }
    TFloat PivotY() const { return FValues.PivotY; }
    bool Scaled() const { return FScaled; }

    /** Each: Changing, set, Changed, DoChange, also for the value it already has. */
    void SetAngle(TFloat A);
    void SetPosition(TFloat X, TFloat Y);
    void SetScaling(TFloat X, TFloat Y);
    void SetSkew(TFloat X, TFloat Y);
    void SetPivot(TFloat X, TFloat Y);
    /** Nothing when equal; otherwise Changing, set, Changed, DoChange. */
    void SetScaled(bool B);
    /** The nine values at once: Changing, set, Changed, no DoChange (how the selection frame
     *  hands its values to the layer it edits). */
    void AssignTransformValues(const TLayerTransformValues& values);

    /** The grid whose snapping the layer uses (not owned); empty once that grid is freed. */
    TGridLayer* SnapGrid() const;
    /** Nothing when equal; otherwise the free notification moves to the new grid. */
    void SetSnapGrid(TGridLayer* Layer);

    /** The matrix of the last UpdateTransformation (paint and hit tests make one first). */
    TExtAffineTransformation& Transformation() { return FTransformation; }

    /** Calls OnChange. */
    virtual void DoChange();
    /** The layer's own size in its pixels: (1, 1) here. */
    virtual QSize GetNativeSize();
    /** Puts the pivot on one of nine points of the layer (nothing here). */
    virtual void SetPivotAnchor(int k);
    /** The bounding size of the turned layer, (0, 0) here. */
    virtual QSize GetTransformedSize();
    /** Changing; angle, skews, positions and pivot 0, scales 1; Changed; DoChange. */
    virtual void ResetTransformation();
    /** Rebuilds Transformation from the values, with the view's part when Scaled. No
     *  notification. */
    virtual void UpdateTransformation();

    /** The matrix without the view's part, into T (cleared first). */
    void BuildTransformation(TExtAffineTransformation& T) const;
    /** The matrix UpdateTransformation makes (with the view's part when Scaled), into T
     *  (cleared first); Transformation is left as it is. */
    void BuildViewTransformation(TExtAffineTransformation& T) const;
    /** The same into a new transformation that the caller owns. */
    std::unique_ptr<TExtAffineTransformation> BuildTransformation() const;
    /** (PositionX, PositionY, (w + PositionX) ScaleX, (h + PositionY) ScaleY) for the native
     *  size (w, h), in view pixels when Scaled. For the grid it is the image in view pixels. */
    TFloatRect GetLayerRect();
    /** A point given relative to the layer's position (image pixels minus the position) taken
     *  back through pivot, angle, skew and scale into the layer's pixels, each coordinate
     *  rounded. Exact while at most one skew factor is non-zero. Answers false and leaves the
     *  point as it is when a scale factor is 0 (nothing maps back). */
    [[nodiscard]] bool UntransformPoint(int& X, int& Y) const;

    /** The view's mapping when Scaled and the collection has one, else nullptr. */
    const TCoordXForm* ViewMapping() const;
    /** True when the layer's own matrix collapses it (its determinant below 1e-5: a scale of
     *  0, or skews whose product is 1). Such a layer draws nothing and takes no mouse, where
     *  the transformation alone would draw it unscaled. */
    bool Degenerate() const;

    /** Fired by DoChange with the layer as sender. */
    std::function<void(TTransformationLayer* sender)> OnChange;

protected:
    /** Clears SnapGrid when the grid goes. */
    void Notification(TCustomLayer* freed) override;
    /** Changing, set, Changed, DoChange: how the layers' setters notify. */
    void Change(const std::function<void()>& set);
    /** The matrix of the values (no view part) appended to T. */
    void AppendValues(TXAffineTransformation& T) const;

    TLayerTransformValues FValues;
    bool FScaled = false;
    TExtAffineTransformation FTransformation;

private:
    TLayerRef<TCustomLayer> FSnapGrid;
};

/** A transformation layer with a name and a tag byte (kept in multi-layer files). */
class TPropertyLayer : public TTransformationLayer {
public:
    using TTransformationLayer::TTransformationLayer;

    const QString& Name() const { return FName; }
    /** Nothing when equal; otherwise Changing, set, Changed (no DoChange). */
    void SetLayerName(const QString& S);
    uint8_t LayerTag() const { return FLayerTag; }
    void SetLayerTag(uint8_t B);

private:
    QString FName;
    uint8_t FLayerTag = 0;
};

/** A property layer that owns a bitmap and draws it through its matrix with the bitmap's draw
 *  mode, master alpha and stretch filter. The bitmap's OnChange is bound to the layer (it
 *  sets the source area and repaints); do not rebind it. */
class TExtBitmapLayer : public TPropertyLayer {
public:
    explicit TExtBitmapLayer(TLayerCollection* collection);
    ~TExtBitmapLayer() override;

    TBitmap32& Bitmap() { return FBitmap; }
    const TBitmap32& Bitmap() const { return FBitmap; }
    /** Cropped: drawn only over the view's image (not while the view paints into a target). */
    bool Cropped() const { return FCropped; }
    /** Nothing when equal; otherwise Changing, set, Changed. */
    void SetCropped(bool B);

    /** The bitmap's size. */
    QSize GetNativeSize() override;
    /** 0 centre, 1 top-left, 2 top-centre, 3 top-right, 4 right-middle, 5 bottom-right,
     *  6 bottom-centre, 7 bottom-left, 8 left-middle, on whole pixels (halves truncated);
     *  any other k changes nothing. Set through SetPivot. */
    void SetPivotAnchor(int k) override;
    /** The bounding size of the scaled bitmap turned by Angle, each side lowered to an even
     *  number; the skew is not counted. */
    QSize GetTransformedSize() override;

    /** Draws the bitmap through the layer's matrix without the view's part, moved by
     *  (DX, DY), into Dest (how a layer is copied out of the view). */
    void DrawTransformedTo(TBitmap32& Dest, int DX, int DY);

protected:
    /** The source area follows the bitmap's size. */
    virtual void BitmapChanged();
    /** A view pixel over one of the bitmap's pixels. */
    bool DoHitTest(int X, int Y) override;
    /** Only inside the view's paint clip, so a change repaints just the pixels it touched. */
    void Paint(TBitmap32& Buffer) override;
    /** For this class itself: the view pixels the turned bitmap reaches (cropped as Paint
     *  crops), from the source area in effect, so that the area painted before a change of
     *  size is the old one. A class derived from it may paint more and says so itself. */
    std::optional<QRect> PaintArea() const override;
    bool PaintsWithinClip() const override;
    bool PaintsFromOwnState() const override;
    /** For this class itself: the matrix made ready once, then drawn through by every area. */
    bool DoPrepareConcurrentPaint() override;
    void DoPaintPrepared(TBitmap32& Buffer) const override;

private:
    /** Where Paint draws into Buffer: the view's paint clip, within the image when cropped. */
    QRect PaintClipIn(const TBitmap32& Buffer) const;

    TBitmap32 FBitmap;
    bool FCropped = false;
    bool FPreparedToPaint = false;   // PrepareConcurrentPaint found something to draw
};

/** The whole-pixel rectangle in image pixels that holds a layer's turned, scaled and skewed
 *  bitmap (its own matrix, the view's part left out); right and bottom exclusive, in 64 bits,
 *  so that no transform, however large, overflows on the way. */
struct TLayerImageBounds {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Right = 0;
    int64_t Bottom = 0;
    int64_t Width() const { return Right - Left; }
    int64_t Height() const { return Bottom - Top; }
};
/** The bounds of the layer's bitmap through its matrix; none when a corner is no finite
 *  number (or lies beyond any whole-pixel range). An empty bitmap has bounds of size 0 at the
 *  place its top-left corner goes. */
std::optional<TLayerImageBounds> LayerImageBounds(const TExtBitmapLayer& Layer);
/** Whether the layer stays within the image limits every picture keeps to: its bounds are
 *  finite, at most MaxImageDimension a side and MaxImagePixels in all, and lie within
 *  -MaxImageDimension .. 2 MaxImageDimension (where a layer of the largest size still reaches
 *  an image of the largest size). A file holds no other layer, and a copy of one never needs
 *  more than one largest picture. */
bool LayerWithinImageLimits(const TExtBitmapLayer& Layer);
/** "Layer "<name>" is scaled, turned or placed beyond the image limits". */
QString LayerBeyondLimitsText(const TExtBitmapLayer& Layer);

enum class TLayerCopy { Copied, Nothing, BeyondLimits };
/** The whole turned, scaled and skewed layer drawn into Result, which gets the size of its
 *  bounds and is cleared to $00FFFFFF first: what "Copy to Clipboard" hands on. Nothing (Result
 *  left as it is) for a layer without pixels, a collapsed one or bounds of no area; BeyondLimits
 *  for a layer beyond the image limits (LayerWithinImageLimits), which no copy may hold. */
TLayerCopy CopyTransformedLayer(TExtBitmapLayer& Layer, TBitmap32& Result);

/** The pivot of anchor k (see TExtBitmapLayer::SetPivotAnchor) on a W x H layer, or none for
 *  an unknown k. */
std::optional<TFloatPoint> PivotAnchorPoint(int k, int W, int H);
/** ceiling (|W Sx cos a| + |H Sy sin a|) by ceiling (|W Sx sin a| + |H Sy cos a|) with
 *  a = -Angle, each lowered to an even number; a side that is no number counts as 0, one
 *  beyond 10^9 as 10^9. */
QSize TransformedSize(int W, int H, const TLayerTransformValues& values);

/*
 * Layer geometry and the transformable layer classes. TTransformationLayer keeps nine values in
 * FValues; each setter goes through Change, which brackets the edit with Changing and Changed and
 * then fires OnChange, and FTransformation is rebuilt from the values only when
 * UpdateTransformation runs, which Paint and hit tests do first. TExtBitmapLayer keeps the
 * transformation's source area in step with its bitmap through the bitmap's OnChange. It draws
 * either directly in Paint or, for the exact class only, from a matrix prepared once by
 * DoPrepareConcurrentPaint. The free functions compute anchor pivots, the turned bounding size and
 * the image-pixel bounds; CopyTransformedLayer checks those bounds against the image limits before
 * it sizes its result.
 */
#include "imaging/layers/XGR32_ExtLayers.h"

#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/core/InputText.h"
#include "platform/core/Rounding.h"
#include "platform/formats/ImageLimits.h"
#include "platform/gfx/SpanTransfer.h"
#include "platform/widgets/ImageView.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <typeinfo>

namespace {

// The determinant below which a matrix counts as singular, as PrepareTransform counts it.
constexpr double SingularDeterminant = 1e-5;

// Clamping to the int range before rounding makes huge values saturate instead of overflowing the
// conversion.
int RoundToInt(double v)
{
    return int(Round(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()))));
}

} // namespace

std::optional<TFloatPoint> PivotAnchorPoint(int k, int W, int H)
{
    // Integer halving truncates, so W = 5 puts the centre at 2, not 2.5.
    const TFloat cx = TFloat(W / 2);
    const TFloat cy = TFloat(H / 2);
    const TFloat w = TFloat(W);
    const TFloat h = TFloat(H);
    switch (k) {
    case 0: return TFloatPoint{cx, cy};
    case 1: return TFloatPoint{0, 0};
    case 2: return TFloatPoint{cx, 0};
    case 3: return TFloatPoint{w, 0};
    case 4: return TFloatPoint{w, cy};
    case 5: return TFloatPoint{w, h};
    case 6: return TFloatPoint{cx, h};
    case 7: return TFloatPoint{0, h};
    case 8: return TFloatPoint{0, cy};
    default: return std::nullopt;
    }
}

QSize TransformedSize(int W, int H, const TLayerTransformValues& values)
{
    const double a = -double(values.Angle) * std::numbers::pi / 180.0;
    const double sw = double(W) * values.ScaleX;
    const double sh = double(H) * values.ScaleY;
    // Zero, negative and NaN sides give 0. Otherwise the side is capped at 1e9, rounded up and
    // lowered to an even number: a 7 × 5 bitmap at angle 0 and scale 1 gives 6 × 4, and 8.5
    // becomes 9 and then 8.
    auto even = [](double v) {
        if (!(v > 0))
            return 0;
        const int64_t n = int64_t(std::ceil(std::min(v, 1e9)));
        return int(n - n % 2);
    };
    return QSize(even(std::fabs(sw * std::cos(a)) + std::fabs(sh * std::sin(a))),
                 even(std::fabs(sw * std::sin(a)) + std::fabs(sh * std::cos(a))));
}

std::optional<TLayerImageBounds> LayerImageBounds(const TExtBitmapLayer& Layer)
{
    const std::unique_ptr<TExtAffineTransformation> t = Layer.BuildTransformation();
    const TFloat w = TFloat(Layer.Bitmap().Width());
    const TFloat h = TFloat(Layer.Bitmap().Height());
    // Beyond 2^52 a double no longer holds every whole pixel, and no image comes near it.
    constexpr double range = 4503599627370496.0;
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    // The bounds are the box around the four transformed bitmap corners.
    for (const TFloatPoint& corner : {TFloatPoint{0, 0}, TFloatPoint{w, 0}, TFloatPoint{w, h}, TFloatPoint{0, h}}) {
        const TFloatPoint p = TransformFloatPoint(*t, corner);
        const double x = p.X;
        const double y = p.Y;
        // Written as a negated comparison so that NaN and infinite corners fail as well.
        if (!(std::fabs(x) < range && std::fabs(y) < range))
            return std::nullopt;
        left = first ? x : std::min(left, x);
        top = first ? y : std::min(top, y);
        right = first ? x : std::max(right, x);
        bottom = first ? y : std::max(bottom, y);
        first = false;
    }
    // Corners a rounding error away from a whole pixel count as on it.
    constexpr double slack = 1e-6;
    TLayerImageBounds bounds;
    // The slack treats 2.9999999 as 3: floor(3.0000009) is 3 rather than 2. On the far side,
    // ceil(5.0000001 − 1e-6) is 5 rather than 6.
    bounds.Left = int64_t(std::floor(left + slack));
    bounds.Top = int64_t(std::floor(top + slack));
    // The max keeps Width and Height non-negative whatever the slack does to a near-zero span.
    bounds.Right = std::max(bounds.Left, int64_t(std::ceil(right - slack)));
    bounds.Bottom = std::max(bounds.Top, int64_t(std::ceil(bottom - slack)));
    return bounds;
}

bool LayerWithinImageLimits(const TExtBitmapLayer& Layer)
{
    const std::optional<TLayerImageBounds> b = LayerImageBounds(Layer);
    if (!b)
        return false;
    const auto placed = [](int64_t v) { return v >= -MaxImageDimension && v <= 2 * MaxImageDimension; };
    // The sides are checked before their product (the && stops at the first failure), and each
    // edge must lie within −MaxImageDimension to 2 × MaxImageDimension.
    return b->Width() <= MaxImageDimension && b->Height() <= MaxImageDimension &&
           b->Width() * b->Height() <= MaxImagePixels && placed(b->Left) && placed(b->Top) && placed(b->Right) &&
           placed(b->Bottom);
}

QString LayerBeyondLimitsText(const TExtBitmapLayer& Layer)
{
    return QStringLiteral("Layer \"%1\" is scaled, turned or placed beyond the image limits").arg(InputExcerpt(Layer.Name()));
}

TLayerCopy CopyTransformedLayer(TExtBitmapLayer& Layer, TBitmap32& Result)
{
    if (Layer.Bitmap().Empty() || Layer.Degenerate())
        return TLayerCopy::Nothing;
    // Limits come before the dereference below: LayerWithinImageLimits fails when the bounds are
    // nullopt, so the second LayerImageBounds call has a value here.
    if (!LayerWithinImageLimits(Layer))
        return TLayerCopy::BeyondLimits;
    const TLayerImageBounds bounds = *LayerImageBounds(Layer);
    if (bounds.Width() == 0 || bounds.Height() == 0)
        return TLayerCopy::Nothing;
    // Within the limits every coordinate fits an int.
    Result.SetSize(int(bounds.Width()), int(bounds.Height()));
    // Result is cleared before drawing, so pixels the turned bitmap leaves uncovered keep the
    // clear value.
    Result.Clear(0x00FFFFFFu);
    // The offset moves the bounds' top-left corner to (0, 0) of Result.
    Layer.DrawTransformedTo(Result, int(-bounds.Left), int(-bounds.Top));
    return TLayerCopy::Copied;
}

// ---------------------------------------------------------------------------------------------
// TTransformationLayer

TTransformationLayer::TTransformationLayer(TLayerCollection* collection) : TCustomLayer(collection)
{
    SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    // ResetTransformation is virtual, but inside this constructor the base version runs. OnChange
    // is still empty at that point, so DoChange fires nothing.
    ResetTransformation();
}

void TTransformationLayer::Change(const std::function<void()>& set)
{
    // Changing must come before the edit and Changed after it. DoChange comes last, so OnChange
    // handlers already see the new values.
    Changing();
    set();
    Changed();
    DoChange();
}

void TTransformationLayer::SetAngle(TFloat A)
{
    Change([&] { FValues.Angle = A; });
}

void TTransformationLayer::SetPosition(TFloat X, TFloat Y)
{
    Change([&] {
        FValues.PositionX = X;
        FValues.PositionY = Y;
    });
}

void TTransformationLayer::SetScaling(TFloat X, TFloat Y)
{
    Change([&] {
        FValues.ScaleX = X;
        FValues.ScaleY = Y;
    });
}

void TTransformationLayer::SetSkew(TFloat X, TFloat Y)
{
    Change([&] {
        FValues.SkewX = X;
        FValues.SkewY = Y;
    });
}

void TTransformationLayer::SetPivot(TFloat X, TFloat Y)
{
    Change([&] {
        FValues.PivotX = X;
        FValues.PivotY = Y;
    });
}

void TTransformationLayer::SetScaled(bool B)
{
    if (B != FScaled)
        Change([&] { FScaled = B; });
}

// Unlike the setters, no DoChange is called, so OnChange does not fire.
void TTransformationLayer::AssignTransformValues(const TLayerTransformValues& values)
{
    Changing();
    FValues = values;
    Changed();
}

// The static_cast holds because SetSnapGrid is the only place that stores into FSnapGrid, and it
// takes a TGridLayer.
TGridLayer* TTransformationLayer::SnapGrid() const { return static_cast<TGridLayer*>(FSnapGrid.get()); }

void TTransformationLayer::SetSnapGrid(TGridLayer* Layer)
{
    if (SnapGrid() == Layer)
        return;
    // The old grid's notification is removed before the reference is replaced, so only the current
    // grid can clear it when freed.
    if (TCustomLayer* old = FSnapGrid.get())
        old->RemoveNotification(this);
    FSnapGrid = TLayerRef<TCustomLayer>(Layer);
    if (Layer)
        Layer->AddNotification(this);
}

void TTransformationLayer::Notification(TCustomLayer* freed)
{
    // The base class handles the notification first, then a freed grid is dropped.
    TCustomLayer::Notification(freed);
    if (freed == FSnapGrid.get())
        FSnapGrid.reset();
}

void TTransformationLayer::DoChange()
{
    if (OnChange)
        OnChange(this);
}

QSize TTransformationLayer::GetNativeSize() { return QSize(1, 1); }

void TTransformationLayer::SetPivotAnchor(int) {}

QSize TTransformationLayer::GetTransformedSize() { return QSize(0, 0); }

void TTransformationLayer::ResetTransformation()
{
    Change([&] {
        // Clearing FTransformation along with the values means no matrix built from the old values
        // survives the reset.
        FTransformation.Clear();
        FValues = TLayerTransformValues{};
    });
}

void TTransformationLayer::AppendValues(TXAffineTransformation& T) const
{
    const TLayerTransformValues& v = FValues;
    // The pivot goes to the origin, then scale, skew and rotation act about the origin, then the
    // pivot moves to position plus pivot. With pivot (10,0), scale 2 and position (5,0), the point
    // (11,0) becomes (1,0), then (2,0), then (17,0), while the pivot (10,0) lands at (15,0).
    T.Translate(-v.PivotX, -v.PivotY);
    T.Scale(v.ScaleX, v.ScaleY);
    T.Skew(v.SkewX, v.SkewY);
    T.Rotate(0, 0, v.Angle);
    T.Translate(v.PositionX + v.PivotX, v.PositionY + v.PivotY);
}

void TTransformationLayer::UpdateTransformation() { BuildViewTransformation(FTransformation); }

void TTransformationLayer::BuildViewTransformation(TExtAffineTransformation& T) const
{
    T.Clear();
    AppendValues(T);
    if (const TCoordXForm* xf = ViewMapping()) {
        // The view's scale is 16.16 fixed point, so dividing by FixedOne turns 131072 into a zoom
        // of 2.0. The shift is added after scaling.
        T.Scale(TFloat(double(xf->ScaleX) / FixedOne), TFloat(double(xf->ScaleY) / FixedOne));
        T.Translate(TFloat(xf->ShiftX), TFloat(xf->ShiftY));
    }
}

void TTransformationLayer::BuildTransformation(TExtAffineTransformation& T) const
{
    T.Clear();
    AppendValues(T);
}

std::unique_ptr<TExtAffineTransformation> TTransformationLayer::BuildTransformation() const
{
    auto t = std::make_unique<TExtAffineTransformation>();
    BuildTransformation(*t);
    return t;
}

TFloatRect TTransformationLayer::GetLayerRect()
{
    // UpdateTransformation runs first so that FTransformation matches the rectangle returned.
    UpdateTransformation();
    const QSize size = GetNativeSize();
    const TLayerTransformValues& v = FValues;
    // With native width 100, PositionX 10 and ScaleX 2, Right is (100 + 10) × 2 = 220.
    TFloatRect r{v.PositionX, v.PositionY, (TFloat(size.width()) + v.PositionX) * v.ScaleX,
                 (TFloat(size.height()) + v.PositionY) * v.ScaleY};
    if (const TCoordXForm* xf = ViewMapping()) {
        const double sx = double(xf->ScaleX) / FixedOne;
        const double sy = double(xf->ScaleY) / FixedOne;
        r = {TFloat(r.Left * sx + xf->ShiftX), TFloat(r.Top * sy + xf->ShiftY), TFloat(r.Right * sx + xf->ShiftX),
             TFloat(r.Bottom * sy + xf->ShiftY)};
    }
    return r;
}

bool TTransformationLayer::UntransformPoint(int& X, int& Y) const
{
    const TLayerTransformValues& v = FValues;
    // A zero scale would mean dividing by zero in the inverse below.
    if (v.ScaleX == 0 || v.ScaleY == 0)
        return false;
    // The steps of AppendValues are undone in reverse order. The position is not subtracted,
    // because callers pass the point already relative to it.
    TExtAffineTransformation back;
    back.Translate(-v.PivotX, -v.PivotY);
    back.Rotate(0, 0, -v.Angle);
    back.Skew(-v.SkewX, -v.SkewY);
    back.Scale(1 / v.ScaleX, 1 / v.ScaleY);
    back.Translate(v.PivotX, v.PivotY);
    const TFloatPoint p = TransformFloatPoint(back, {TFloat(X), TFloat(Y)});
    X = RoundToInt(double(p.X));
    Y = RoundToInt(double(p.Y));
    return true;
}

const TCoordXForm* TTransformationLayer::ViewMapping() const
{
    // The view mapping applies only to Scaled layers whose collection exists.
    return FScaled && LayerCollection() ? LayerCollection()->CoordXForm() : nullptr;
}

bool TTransformationLayer::Degenerate() const
{
    TExtAffineTransformation own;
    BuildTransformation(own);
    const TFloatMatrix& m = own.Matrix();
    // Determinant of the 2×2 linear part, computed in double. A ScaleX of 0 makes it 0, so the
    // layer counts as degenerate.
    return std::fabs(double(m[0][0]) * m[1][1] - double(m[0][1]) * m[1][0]) < SingularDeterminant;
}

// ---------------------------------------------------------------------------------------------
// TPropertyLayer

void TPropertyLayer::SetLayerName(const QString& S)
{
    // Equal names return early, so no change notification is sent for them.
    if (S == FName)
        return;
    Changing();
    FName = S;
    Changed();
}

void TPropertyLayer::SetLayerTag(uint8_t B)
{
    if (B == FLayerTag)
        return;
    Changing();
    FLayerTag = B;
    Changed();
}

// ---------------------------------------------------------------------------------------------
// TExtBitmapLayer

TExtBitmapLayer::TExtBitmapLayer(TLayerCollection* collection) : TPropertyLayer(collection)
{
    // The bitmap's OnChange routes every bitmap change through BitmapChanged, which keeps the
    // source area in step with the bitmap.
    FBitmap.OnChange = [this](TBitmap32&) { BitmapChanged(); };
    // The empty bitmap's area: nothing.
    FTransformation.SetSrcRect({0, 0, -1, -1});
}

// Unbinding in the destructor body, before FBitmap is destroyed, means nothing reaches
// BitmapChanged once the layer is being torn down.
TExtBitmapLayer::~TExtBitmapLayer() { FBitmap.OnChange = nullptr; }

void TExtBitmapLayer::BitmapChanged()
{
    Changing();
    // The source area uses inclusive edges, so a bitmap 100 pixels wide spans 0 to 99.
    FTransformation.SetSrcRect({0, 0, TFloat(FBitmap.Width() - 1), TFloat(FBitmap.Height() - 1)});
    Changed();
}

void TExtBitmapLayer::SetCropped(bool B)
{
    if (B == FCropped)
        return;
    Changing();
    FCropped = B;
    Changed();
}

QSize TExtBitmapLayer::GetNativeSize() { return QSize(FBitmap.Width(), FBitmap.Height()); }

void TExtBitmapLayer::SetPivotAnchor(int k)
{
    if (const std::optional<TFloatPoint> p = PivotAnchorPoint(k, FBitmap.Width(), FBitmap.Height()))
        SetPivot(p->X, p->Y);
}

QSize TExtBitmapLayer::GetTransformedSize() { return TransformedSize(FBitmap.Width(), FBitmap.Height(), FValues); }

bool TExtBitmapLayer::DoHitTest(int X, int Y)
{
    // Degenerate layers are rejected before the matrix is prepared. A singular prepared matrix is
    // then rejected too, because it has no reverse mapping.
    if (FBitmap.Empty() || Degenerate())
        return false;
    UpdateTransformation();
    FTransformation.PrepareTransform();
    if (FTransformation.Singular())
        return false;
    int sx = 0, sy = 0;
    FTransformation.ReverseTransformInt(X, Y, sx, sy);
    // The reverse-mapped pixel must fall inside the bitmap, with right and bottom edges exclusive.
    return sx >= 0 && sx < FBitmap.Width() && sy >= 0 && sy < FBitmap.Height();
}

QRect TExtBitmapLayer::PaintClipIn(const TBitmap32& Buffer) const
{
    const TCustomImage32* owner = LayerCollection() ? LayerCollection()->Owner() : nullptr;
    QRect clip = owner ? owner->PaintClip(Buffer) : Buffer.BoundsRect();
    // Cropping applies only when an owner exists and it is not painting into a target.
    if (FCropped && owner && !owner->PaintToMode())
        clip &= owner->GetBitmapRect();
    return clip;
}

void TExtBitmapLayer::Paint(TBitmap32& Buffer)
{
    if (FBitmap.Empty() || Degenerate())
        return;
    UpdateTransformation();
    FTransformation.PrepareTransform();
    if (FTransformation.Singular())
        return;
    Transform(Buffer, FBitmap, FTransformation, PaintClipIn(Buffer));
}

bool TExtBitmapLayer::DoPrepareConcurrentPaint()
{
    // A pixel-combine callback runs on the thread that draws.
    if (typeid(*this) != typeid(TExtBitmapLayer) || !TSpanTransfer::For(FBitmap).RunsOnAnyThread())
        return false;
    // The flag is reset first, so a true value from an earlier preparation never survives a layer
    // that now has nothing to draw. Returning true with the flag false makes DoPaintPrepared draw
    // nothing.
    FPreparedToPaint = false;
    if (FBitmap.Empty() || Degenerate())
        return true;
    UpdateTransformation();
    FTransformation.PrepareTransform();
    FPreparedToPaint = !FTransformation.Singular();
    return true;
}

void TExtBitmapLayer::DoPaintPrepared(TBitmap32& Buffer) const
{
    if (FPreparedToPaint)
        TransformPrepared(Buffer, FBitmap, FTransformation, PaintClipIn(Buffer));
}

std::optional<QRect> TExtBitmapLayer::PaintArea() const
{
    // Derived classes get nullopt here.
    if (typeid(*this) != typeid(TExtBitmapLayer))
        return std::nullopt;
    const TSrcRect& source = FTransformation.SrcRect();
    // This reads the source area currently in effect rather than the bitmap's present size.
    if (source.Right < source.Left || source.Bottom < source.Top || Degenerate())
        return QRect();
    TExtAffineTransformation t;
    // A local transformation is built so that FTransformation stays untouched in this const
    // method.
    BuildViewTransformation(t);
    t.SetSrcRect(source);
    t.PrepareTransform();
    if (t.Singular())
        return QRect();
    // Transform writes only inside these bounds (right and bottom edges included).
    QRect area = t.GetTransformedBounds();
    const TCustomImage32* owner = LayerCollection() ? LayerCollection()->Owner() : nullptr;
    if (FCropped && owner && !owner->PaintToMode())
        area &= owner->GetBitmapRect();
    return area;
}

bool TExtBitmapLayer::PaintsWithinClip() const { return typeid(*this) == typeid(TExtBitmapLayer); }

bool TExtBitmapLayer::PaintsFromOwnState() const { return typeid(*this) == typeid(TExtBitmapLayer); }

void TExtBitmapLayer::DrawTransformedTo(TBitmap32& Dest, int DX, int DY)
{
    if (FBitmap.Empty() || Degenerate())
        return;
    const std::unique_ptr<TExtAffineTransformation> t = BuildTransformation();
    // The source area is taken from the current bitmap, independent of FTransformation. The
    // translation by (DX, DY) is added after the source area and the preparation.
    t->SetSrcRect({0, 0, TFloat(FBitmap.Width() - 1), TFloat(FBitmap.Height() - 1)});
    t->PrepareTransform();
    t->Translate(TFloat(DX), TFloat(DY));
    Transform(Dest, FBitmap, *t);
}

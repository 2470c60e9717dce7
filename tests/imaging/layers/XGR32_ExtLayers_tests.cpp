/*
 * Exercises the extended bitmap layer and its transformation values: defaults, pivot anchors,
 * transformed and copied sizes, which setters notify, snap-grid links, drawing with and without
 * the view's zoom, hit testing, mapping points back into the bitmap, layers that collapse to
 * nothing, and cropping. Each test builds a TView, adds layers through AddLayer, changes them, and
 * reads the result through Paint or through the layer's own queries. Pixel checks go through
 * Paint, which redraws before handing out the buffer. Repaint checks zero Repaints first and then
 * look only at whether it grew.
 */
#include "imaging/layers/XGR32_ExtLayers.h"

#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/widgets/ImageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A view of 40 x 30 image pixels shown 1:1 at the top-left of a 60 x 50 control.
struct TView {
    // Top-left alignment puts image pixel (x, y) at control pixel (x, y), which every pixel
    // position checked below assumes. The white fill lets CountColor tell layer pixels from image
    // pixels.
    TView()
    {
        View.SetBitmapAlign(TBitmapAlign::baTopLeft);
        View.SetSize(60, 50);
        View.Bitmap().SetSize(40, 30, clWhite32);
        // Every change the view reports counts as a repaint, so a test zeroes the counter before
        // the step it measures.
        View.OnChange = [this](TCustomImage32&) { ++Repaints; };
    }
    // The layer is created inside the view's layer collection, so it takes part in painting and
    // hit tests at once. Its bitmap is one colour so that painted pixels can be counted.
    TExtBitmapLayer* AddLayer(int w, int h, TColor32 fill)
    {
        TExtBitmapLayer* layer = View.Layers().Add<TExtBitmapLayer>();
        layer->Bitmap().SetSize(w, h, fill);
        return layer;
    }
    // Invalidating first makes the returned buffer show the layers' present values.
    TBitmap32& Paint()
    {
        View.Invalidate();
        return View.PaintBuffer();
    }
    TCustomImage32 View;
    int Repaints = 0;
};

// Walks Width() * Height() values from Bits(), so rows are taken as packed one after another. Only
// exact matches count, so a blended or filtered pixel of a near colour is missed.
int CountColor(const TBitmap32& b, TColor32 c)
{
    int n = 0;
    for (int i = 0; i < b.Width() * b.Height(); ++i)
        n += b.Bits()[i] == c;
    return n;
}

} // namespace

// A 3 x 2 red bitmap must fill exactly x 0..2 and y 0..1 of the buffer. The 5 x 4 check also sees
// the white just past each edge.
TEST(XGR32_ExtLayers, NewLayerDrawsItsBitmapOneToOneAtTheOrigin)
{
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(3, 2, clRed32);
    EXPECT_EQ(layer->TransformValues(), TLayerTransformValues{});
    EXPECT_EQ(layer->ScaleX(), 1);
    EXPECT_EQ(layer->ScaleY(), 1);
    EXPECT_TRUE(layer->Visible());
    EXPECT_TRUE(layer->MouseEvents());
    EXPECT_FALSE(layer->Scaled());
    EXPECT_EQ(layer->GetNativeSize(), QSize(3, 2));
    const TBitmap32& buffer = v.Paint();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(buffer.Pixel(x, y), x < 3 && y < 2 ? clRed32 : clWhite32) << x << "," << y;
}

// Anchor 0 is the centre, with whole-number halves: 5 / 2 = 2 and 3 / 2 = 1 for a 5 x 3 bitmap.
// Anchors 1 to 8 go clockwise from the top-left corner, through the top middle, the top-right and
// the right middle, round to the left middle.
TEST(XGR32_ExtLayers, PivotAnchors)
{
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(5, 3, clRed32);
    const QPointF expected[9] = {{2, 1}, {0, 0}, {2, 0}, {5, 0}, {5, 1}, {5, 3}, {2, 3}, {0, 3}, {0, 1}};
    int changes = 0;
    layer->OnChange = [&](TTransformationLayer* sender) {
        EXPECT_EQ(sender, layer);
        ++changes;
    };
    for (int k = 0; k < 9; ++k) {
        layer->SetPivotAnchor(k);
        EXPECT_EQ(QPointF(layer->PivotX(), layer->PivotY()), expected[k]) << k;
    }
    // Nine valid anchors give nine OnChange calls.
    EXPECT_EQ(changes, 9);
    // Out-of-range anchors are ignored: there is no OnChange, and the pivot stays at anchor 8's
    // (0, 1).
    for (const int k : {9, -1, 100})
        layer->SetPivotAnchor(k);
    EXPECT_EQ(changes, 9);
    EXPECT_EQ(QPointF(layer->PivotX(), layer->PivotY()), QPointF(0, 1));
}

// The pivot (5, 3) of a 10 x 6 layer at position (7, 4) must land on (7 + 5, 4 + 3) = (12, 7)
// whatever the angle, scale and skew, so the pivot is the fixed point of the transformation.
TEST(XGR32_ExtLayers, PivotLandsAtPositionPlusPivotWhateverTheTurn)
{
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(10, 6, clRed32);
    layer->SetPivotAnchor(0);
    layer->SetPosition(7, 4);
    for (const TFloat angle : {0.0f, 90.0f, 33.0f, -170.0f}) {
        layer->SetAngle(angle);
        layer->SetScaling(1.5f, 0.5f);
        layer->SetSkew(0.2f, 0);
        const TFloatPoint p = TransformFloatPoint(*layer->BuildTransformation(), {5, 3});
        EXPECT_NEAR(p.X, 12, 1e-4) << angle;
        EXPECT_NEAR(p.Y, 7, 1e-4) << angle;
    }
    // At 90 degrees about the centre, the unscaled layer's corner (0, 0) goes to the bottom-left.
    layer->SetScaling(1, 1);
    layer->SetSkew(0, 0);
    layer->SetAngle(90);
    // Seen from the pivot, the corner (0, 0) sits at (-5, -3). A 90-degree turn makes that (-3,
    // +5), which puts the corner at (9, 12).
    const TFloatPoint corner = TransformFloatPoint(*layer->BuildTransformation(), {0, 0});
    EXPECT_NEAR(corner.X, 12 - 3, 1e-4);
    EXPECT_NEAR(corner.Y, 7 + 5, 1e-4);
}

// Each side of the turned and scaled bounding box is rounded up, and an odd result is then lowered
// by one. At 30 degrees, 100 cos 30 + 50 sin 30 = 111.6, which gives 112. Skew is left out of this
// size.
TEST(XGR32_ExtLayers, TransformedSize)
{
    struct Case {
        TFloat Angle, ScaleX, ScaleY;
        QSize Expected;
    };
    const Case cases[] = {
        {0, 1, 1, {100, 50}},
        {90, 1, 1, {50, 100}},
        {45, 1, 1, {106, 106}},   // both ceilings 107, lowered to even
        {-90, 2, 1, {50, 200}},
        {30, 1, 1, {112, 94}},    // 111.6 -> 112, 93.3 -> 94
        {0, 1.01f, 1, {100, 50}}, // 101 lowered to even
    };
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(100, 50, clRed32);
    for (const Case& c : cases) {
        layer->SetAngle(c.Angle);
        layer->SetScaling(c.ScaleX, c.ScaleY);
        layer->SetSkew(0.5f, 0.5f);   // not counted
        EXPECT_EQ(layer->GetTransformedSize(), c.Expected) << c.Angle;
    }
    // A bare transformation layer, with no bitmap behind it, reports an empty size.
    EXPECT_EQ(v.View.Layers().Add<TTransformationLayer>()->GetTransformedSize(), QSize(0, 0));
}

// The transformation setters always fire OnChange and repaint. SetScaled does both only on a real
// change. Name, tag and cropping repaint only on a change and never fire OnChange.
// AssignTransformValues repaints without firing OnChange.
TEST(XGR32_ExtLayers, SettersNotify)
{
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(4, 4, clRed32);
    int changes = 0;
    layer->OnChange = [&](TTransformationLayer*) { ++changes; };
    struct Case {
        const char* Name;
        std::function<void()> Set;
        int Changes;   // OnChange calls
        bool Repaints;
    };
    // The cases run in order on one layer and build on each other. The first SetScaled relies on
    // the default false, and each "same" case repeats the value that the case before it set.
    const Case cases[] = {
        // The transformation setters fire also for the value the layer already has.
        {"SetAngle same", [&] { layer->SetAngle(0); }, 1, true},
        {"SetPosition same", [&] { layer->SetPosition(0, 0); }, 1, true},
        {"SetScaling same", [&] { layer->SetScaling(1, 1); }, 1, true},
        {"SetSkew same", [&] { layer->SetSkew(0, 0); }, 1, true},
        {"SetPivot same", [&] { layer->SetPivot(0, 0); }, 1, true},
        {"SetScaled same", [&] { layer->SetScaled(false); }, 0, false},
        {"SetScaled other", [&] { layer->SetScaled(true); }, 1, true},
        {"ResetTransformation", [&] { layer->ResetTransformation(); }, 1, true},
        {"SetLayerName", [&] { layer->SetLayerName(QStringLiteral("Sky")); }, 0, true},
        {"SetLayerName same", [&] { layer->SetLayerName(QStringLiteral("Sky")); }, 0, false},
        {"SetLayerTag", [&] { layer->SetLayerTag(7); }, 0, true},
        {"SetLayerTag same", [&] { layer->SetLayerTag(7); }, 0, false},
        {"SetCropped", [&] { layer->SetCropped(true); }, 0, true},
        {"SetCropped same", [&] { layer->SetCropped(true); }, 0, false},
        {"AssignTransformValues", [&] { layer->AssignTransformValues({}); }, 0, true},
    };
    // Both counters are zeroed per case, so each expectation covers only that one call.
    for (const Case& c : cases) {
        changes = 0;
        v.Repaints = 0;
        c.Set();
        EXPECT_EQ(changes, c.Changes) << c.Name;
        EXPECT_EQ(v.Repaints > 0, c.Repaints) << c.Name;
    }
    EXPECT_EQ(layer->Name(), QStringLiteral("Sky"));
    EXPECT_EQ(layer->LayerTag(), 7);
}

// Every field is changed first, so any field the reset missed would differ from the defaults.
TEST(XGR32_ExtLayers, ResetRestoresEveryValue)
{
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(4, 4, clRed32);
    layer->SetAngle(12);
    layer->SetPosition(3, 4);
    layer->SetScaling(2, 3);
    layer->SetSkew(0.1f, 0.2f);
    layer->SetPivot(1, 2);
    layer->ResetTransformation();
    EXPECT_EQ(layer->TransformValues(), TLayerTransformValues{});
}

// A layer holds one snap grid. Freeing a grid it no longer points to leaves the link alone, while
// freeing the linked grid sets the link to null.
TEST(XGR32_ExtLayers, FreeingTheSnapGridClearsIt)
{
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(4, 4, clRed32);
    TGridLayer* grid = v.View.Layers().Add<TGridLayer>();
    TGridLayer* other = v.View.Layers().Add<TGridLayer>();
    layer->SetSnapGrid(grid);
    EXPECT_EQ(layer->SnapGrid(), grid);
    layer->SetSnapGrid(other);
    grid->Free();   // no longer linked: nothing happens to the layer
    EXPECT_EQ(layer->SnapGrid(), other);
    other->Free();
    EXPECT_EQ(layer->SnapGrid(), nullptr);
}

TEST(XGR32_ExtLayers, ScaledLayerFollowsTheViewsZoomAndPosition)
{
    TView v;
    v.View.SetScaleMode(TScaleMode::smScale);
    v.View.SetScale(2);
    v.View.SetBitmapAlign(TBitmapAlign::baCustom);
    v.View.SetOffsetHorz(5);
    v.View.SetOffsetVert(1);
    v.View.SetSize(100, 80);
    TExtBitmapLayer* layer = v.AddLayer(3, 2, clRed32);
    layer->SetScaled(true);
    layer->SetPosition(4, 6);
    const TBitmap32& buffer = v.Paint();
    // Image pixel (4, 6) starts at control (5 + 8, 1 + 12); the layer covers 6 x 4 there.
    EXPECT_EQ(CountColor(buffer, clRed32), 24);
    EXPECT_EQ(buffer.Pixel(13, 13), clRed32);
    EXPECT_EQ(buffer.Pixel(18, 16), clRed32);
    EXPECT_NE(buffer.Pixel(12, 13), clRed32);
    EXPECT_NE(buffer.Pixel(19, 16), clRed32);
    EXPECT_TRUE(layer->HitTest(13, 13));
    EXPECT_FALSE(layer->HitTest(19, 13));
    // GetLayerRect is in control pixels, with the right and bottom edges exclusive: 13 + 6 = 19
    // and 13 + 4 = 17.
    const TFloatRect r = layer->GetLayerRect();
    EXPECT_EQ(r, (TFloatRect{13, 13, 19, 17}));
}

// The pivot (10, 2) plus the position (10, 10) puts the turn's centre at (20, 12). The upright bar
// then covers about x 18..22 and y 2..22.
TEST(XGR32_ExtLayers, HitTestFollowsTheTurnedBitmap)
{
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(20, 4, clRed32);
    layer->SetPivotAnchor(0);   // (10, 2)
    layer->SetPosition(10, 10);
    layer->SetAngle(90);        // a 4 x 20 upright bar centred on (20, 12)
    struct Case {
        int X, Y;
        bool Hit;
    };
    // The hits lie near both ends and the middle of the upright bar. The misses lie right of it,
    // left of it, and just below its lower end at y 22.
    const Case cases[] = {{20, 12, true}, {19, 3, true}, {20, 21, true}, {27, 12, false}, {12, 12, false}, {20, 23, false}};
    for (const Case& c : cases)
        EXPECT_EQ(layer->HitTest(c.X, c.Y), c.Hit) << c.X << "," << c.Y;
    // FindLayerAtPos uses the same turned shape: (20, 5) lies in the upright bar, though it is
    // outside the unturned rectangle x 10..30, y 10..14.
    EXPECT_EQ(v.View.Layers().FindLayerAtPos(20, 5, LOB_VISIBLE), layer);
    EXPECT_EQ(v.View.Layers().FindLayerAtPos(27, 12, LOB_VISIBLE), nullptr);
}

// Bitmap points are taken forward into image coordinates and shifted to be relative to the layer's
// position. UntransformPoint must bring them back to within rounding; it rewrites x and y in place
// and returns true on success.
TEST(XGR32_ExtLayers, UntransformPointTakesImagePointsBackIntoTheBitmap)
{
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(40, 20, clRed32);
    layer->SetPivot(20, 10);
    layer->SetPosition(100, 50);
    layer->SetAngle(30);
    layer->SetScaling(2, 0.5f);
    layer->SetSkew(0.25f, 0);
    const std::unique_ptr<TExtAffineTransformation> forward = layer->BuildTransformation();
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(20, 10), QPoint(5, 17), QPoint(33, 19)}) {
        const TFloatPoint image = TransformFloatPoint(*forward, {TFloat(p.x()), TFloat(p.y())});
        int x = int(std::nearbyint(image.X - layer->PositionX()));
        int y = int(std::nearbyint(image.Y - layer->PositionY()));
        ASSERT_TRUE(layer->UntransformPoint(x, y));
        EXPECT_LE(std::abs(x - p.x()), 1) << p.x() << "," << p.y();
        // y gets 2 pixels of slack because ScaleY 0.5 halves the height, so undoing it doubles the
        // error from rounding the image point.
        EXPECT_LE(std::abs(y - p.y()), 2) << p.x() << "," << p.y();
    }
}

// Each case flattens an 8 x 8 layer to no area. Painting, hit testing and DrawTransformedTo must
// then all show nothing of it.
TEST(XGR32_ExtLayers, ALayerScaledToNothingDrawsAndHitsNothing)
{
    struct Case {
        const char* Name;
        std::function<void(TExtBitmapLayer&)> Collapse;
    };
    const Case cases[] = {
        {"scale x 0", [](TExtBitmapLayer& l) { l.SetScaling(0, 1); }},
        {"scale y 0", [](TExtBitmapLayer& l) { l.SetScaling(2, 0); }},
        {"skews whose product is 1", [](TExtBitmapLayer& l) { l.SetSkew(2, 0.5f); }},
        {"empty bitmap", [](TExtBitmapLayer& l) { l.Bitmap().SetSize(0, 5); }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh view, so one case's collapse cannot carry into the next.
        TView v;
        TExtBitmapLayer* layer = v.AddLayer(8, 8, clRed32);
        layer->SetPosition(2, 2);
        c.Collapse(*layer);
        EXPECT_EQ(CountColor(v.Paint(), clRed32), 0) << c.Name;
        EXPECT_FALSE(layer->HitTest(2, 2)) << c.Name;
        EXPECT_FALSE(layer->HitTest(0, 0)) << c.Name;
        TBitmap32 copy;
        copy.SetSize(10, 10, clWhite32);
        layer->DrawTransformedTo(copy, 0, 0);
        EXPECT_EQ(CountColor(copy, clRed32), 0) << c.Name;
    }
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(8, 8, clRed32);
    layer->SetScaling(0, 1);
    int x = 3, y = 4;
    // A failed UntransformPoint leaves its in-out arguments as they were.
    EXPECT_FALSE(layer->UntransformPoint(x, y));
    EXPECT_EQ(QPoint(x, y), QPoint(3, 4));
}

// Resizing the layer's bitmap to 7 x 3 sets the source area with inclusive corners (0, 0) and (6,
// 2) and repaints the view. All 21 drawn pixels must be the new colour.
TEST(XGR32_ExtLayers, BitmapChangesSetTheSourceAreaAndRepaint)
{
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(1, 1, clRed32);
    v.Repaints = 0;
    layer->Bitmap().SetSize(7, 3, clBlue32);
    EXPECT_EQ(layer->Transformation().SrcRect(), (TSrcRect{0, 0, 6, 2}));
    EXPECT_GT(v.Repaints, 0);
    EXPECT_EQ(CountColor(v.Paint(), clBlue32), 21);
}

// Uncropped, the 10 x 10 layer at (35, 25) draws all 100 pixels, up to (44, 34), inside the 60 x
// 50 control. Cropped, only the 5 x 5 part over the 40 x 30 image remains.
TEST(XGR32_ExtLayers, CroppedLayerStaysOverTheImage)
{
    TView v;   // the image is 40 x 30 in a 60 x 50 control
    TExtBitmapLayer* layer = v.AddLayer(10, 10, clRed32);
    layer->SetPosition(35, 25);
    EXPECT_EQ(CountColor(v.Paint(), clRed32), 100);
    layer->SetCropped(true);
    EXPECT_EQ(CountColor(v.Paint(), clRed32), 25);
    // Flattening into a target draws the whole layer.
    TBitmap32 flat;
    flat.SetSize(60, 50, clWhite32);
    v.View.PaintTo(flat, QRect(0, 0, 60, 50));
    EXPECT_EQ(CountColor(flat, clRed32), 100);
}

// DrawTransformedTo uses the layer's own values and not the view's zoom of 3. The 2 x 2 layer at
// (4, 1), drawn at offset (-3, 2), lands on x 1..2 and y 3..4 of dest at its natural size.
TEST(XGR32_ExtLayers, DrawTransformedToLeavesTheViewOut)
{
    TView v;
    v.View.SetScaleMode(TScaleMode::smScale);
    v.View.SetScale(3);
    TExtBitmapLayer* layer = v.AddLayer(2, 2, clRed32);
    layer->SetScaled(true);
    layer->SetPosition(4, 1);
    TBitmap32 dest;
    dest.SetSize(10, 10, clWhite32);
    layer->DrawTransformedTo(dest, -3, 2);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(dest.Pixel(x, y), (x == 1 || x == 2) && (y == 3 || y == 4) ? clRed32 : clWhite32) << x << "," << y;
}

// Position (2, 3) and scale (2, 0.5) on a 10 x 4 bitmap give a right edge of (10 + 2) x 2 = 24 and
// a bottom of (4 + 3) x 0.5 = 3.5. The left and top stay at the unscaled position.
TEST(XGR32_ExtLayers, LayerRectOfTheValues)
{
    TView v;
    TExtBitmapLayer* layer = v.AddLayer(10, 4, clRed32);
    layer->SetPosition(2, 3);
    layer->SetScaling(2, 0.5f);
    // ((w + x) sx, (h + y) sy): the position is scaled with the size.
    EXPECT_EQ(layer->GetLayerRect(), (TFloatRect{2, 3, 24, 3.5f}));
}

TEST(XGR32_ExtLayers, CopyHoldsTheWholeTurnedLayerWithinTheImageLimits)
{
    // The copy is as large as the turned, scaled and skewed layer, wherever the layer lies; a
    // layer beyond the image limits is refused before anything is allocated (a 2 x 2 layer
    // scaled 16000 times once asked for 4 GiB), and one that shows nothing copies nothing.
    struct Case {
        const char* What;
        QSize Bitmap;
        TLayerTransformValues Values;
        TLayerCopy Result;
        QSize Size;
    };
    // Turned 90 degrees, 40 x 20 becomes 20 x 40. Scaling 2.5 x 2 makes 4 x 3 into 10 x 6. SkewX 1
    // widens 10 x 10 to 20 x 10, because this size, unlike GetTransformedSize, counts skew.
    const Case cases[] = {
        {"as it is, away from the origin", {40, 20}, {.PositionX = 100, .PositionY = 7}, TLayerCopy::Copied, {40, 20}},
        {"turned a quarter about its centre", {40, 20}, {.Angle = 90, .PositionX = 100, .PositionY = 100, .PivotX = 20, .PivotY = 10},
         TLayerCopy::Copied, {20, 40}},
        {"scaled", {4, 3}, {.ScaleX = 2.5f, .ScaleY = 2}, TLayerCopy::Copied, {10, 6}},
        {"skewed", {10, 10}, {.SkewX = 1}, TLayerCopy::Copied, {20, 10}},
        {"scaled 16000 times", {2, 2}, {.ScaleX = 16000, .ScaleY = 16000}, TLayerCopy::BeyondLimits, {}},
        {"at 3e9", {1, 1}, {.PositionX = 3e9f}, TLayerCopy::BeyondLimits, {}},
        {"scaled to no number", {2, 2}, {.ScaleX = 3e38f, .ScaleY = 3e38f}, TLayerCopy::BeyondLimits, {}},
        {"scaled to nothing", {2, 2}, {.ScaleX = 0}, TLayerCopy::Nothing, {}},
        {"without pixels", {0, 0}, {}, TLayerCopy::Nothing, {}},
    };
    for (const Case& c : cases) {
        // The layer belongs to no view: CopyTransformedLayer needs only the layer and the target.
        TExtBitmapLayer layer(nullptr);
        layer.Bitmap().SetSize(c.Bitmap.width(), c.Bitmap.height(), clRed32);
        layer.AssignTransformValues(c.Values);
        // The target starts as 3 x 3 blue, so a refused or empty copy shows up as an unchanged
        // width.
        TBitmap32 copy(3, 3);
        copy.Clear(clBlue32);
        EXPECT_EQ(CopyTransformedLayer(layer, copy), c.Result) << c.What;
        if (c.Result != TLayerCopy::Copied) {
            EXPECT_EQ(copy.Width(), 3) << c.What << ": left as it was";
            continue;
        }
        EXPECT_EQ(QSize(copy.Width(), copy.Height()), c.Size) << c.What;
        // A red middle pixel shows that the bitmap was drawn into the copy, not just that the size
        // was set.
        EXPECT_EQ(copy.Pixel(c.Size.width() / 2, c.Size.height() / 2), clRed32) << c.What;
    }
    TExtBitmapLayer far(nullptr);
    far.SetLayerName(QStringLiteral("far"));
    // The refusal text quotes the layer's name.
    EXPECT_EQ(LayerBeyondLimitsText(far), QStringLiteral("Layer \"far\" is scaled, turned or placed beyond the image limits"));
}

// TransformedSize gives (0, 0) when a scale or the angle is NaN. A scale that overflows is capped
// at 1000000000 per side.
TEST(XGR32_ExtLayers, TransformedSizeOfNoNumberIsNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(TransformedSize(2, 2, {.ScaleX = nan}), QSize(0, 0));
    EXPECT_EQ(TransformedSize(2, 2, {.Angle = nan}), QSize(0, 0));
    EXPECT_EQ(TransformedSize(2, 2, {.ScaleX = 3e38f, .ScaleY = 3e38f}), QSize(1000000000, 1000000000));
}

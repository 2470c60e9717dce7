/*
 * Checks the rubber-band frame bound to a child bitmap layer. It covers which zone a point falls
 * in under different handle sizes, options, zooms, scales, turns and flips, and the cursor
 * direction and number each zone shows. It also covers how drags with Shift, Alt and Ctrl change
 * the child, angle wrapping, undo, grid snapping, binding and unbinding, painting, frames with no
 * area, and the cursor set. TFrameView builds the view, and Drag feeds the view the same hover,
 * press, move and release a pointer would. After changing the child directly, a test calls Rebind
 * so that the frame takes the child's present values.
 */
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"

#include "imaging/layers/XGR32_GridLayer.h"
#include "imaging/layers/XGR32_LayerCursors.h"
#include "platform/widgets/ImageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A 300 x 300 control showing a 200 x 200 image 1:1 at its top-left, a grid at the bottom,
// a child layer of 100 x 50 at (50, 50) and the frame on top, bound to it.
struct TFrameView {
    // Scale mode smScale with top-left alignment makes each control position the image position
    // times the zoom. At zoom 1 the child's rectangle therefore spans control (50, 50) to (150,
    // 100). The child is scaled so it follows the zoom. The frame is bound last, after the child's
    // position is set, so it starts from (50, 50).
    explicit TFrameView(int w = 100, int h = 50, float zoom = 1)
    {
        View.SetScaleMode(TScaleMode::smScale);
        View.SetScale(zoom);
        View.SetBitmapAlign(TBitmapAlign::baTopLeft);
        View.SetSize(300, 300);
        View.Bitmap().SetSize(200, 200, clWhite32);
        Grid = View.Layers().Add<TGridLayer>();
        Child = View.Layers().Add<TExtBitmapLayer>();
        Child->Bitmap().SetSize(w, h, clRed32);
        Child->SetScaled(true);
        Child->SetPosition(50, 50);
        Frame = View.Layers().Add<TExtRubberBandLayer>();
        Frame->SetChildLayer(Child);
        Frame->SetSnapGrid(Grid);
    }
    void Rebind() { Frame->SetChildLayer(Child); }
    // Asks the frame directly, with no mouse event. x and y are control pixels, and the shift
    // state decides between side zones and skew zones.
    TFrameZone Zone(int x, int y, TShiftState shift = 0) { return Frame->GetZoneAt(x, y, shift); }
    // Hover, press, move, release, as the mouse does.
    void Drag(QPoint from, QPoint to, TShiftState shift = 0)
    {
        View.MouseMove(shift, from.x(), from.y());
        View.MouseDown(TMouseButton::mbLeft, shift | ssLeft, from.x(), from.y());
        View.MouseMove(shift | ssLeft, to.x(), to.y());
        View.MouseUp(TMouseButton::mbLeft, shift, to.x(), to.y());
    }
    // Returns the view's cursor after a hover. That is the frame's cursor for the zone under the
    // point, or the view's own cursor where the frame has no zone.
    TCursor CursorAt(int x, int y, TShiftState shift = 0)
    {
        View.MouseMove(shift, x, y);
        return View.CurrentCursor();
    }
    TCustomImage32 View;
    TGridLayer* Grid = nullptr;
    TExtBitmapLayer* Child = nullptr;
    TExtRubberBandLayer* Frame = nullptr;
};

} // namespace

// The child's sides are at x 50 and 150 and y 50 and 100, with the pivot at control (80, 70). Side
// and corner grips reach 8 pixels beyond the edges, and corners win over sides near them. The
// rotation ring reaches 8 + size + 3 past the right side: 16, 21 or 31 pixels for sizes 5, 10 and
// 20. That puts x 168 and x 175 on different sides of the ring's edge.
TEST(XGR32_ExtRubberBandLayer, ZonesAtThreeHandleSizes)
{
    TFrameView v;
    v.Child->SetPivot(30, 20);   // view (80, 70)
    v.Rebind();
    struct Case {
        int X, Y;
        TShiftState Shift;
        TFrameZone Zone5, Zone10, Zone20;
    };
    // Threshold 8; the rotation ring reaches 8 + handle size + 3 pixels beyond the sides.
    const Case cases[] = {
        {120, 80, 0, fzMove, fzMove, fzMove},
        {80, 70, 0, fzPivot, fzPivot, fzPivot},
        {84, 63, 0, fzPivot, fzPivot, fzPivot},
        {155, 75, 0, fzRight, fzRight, fzRight},       // 5 outside the right side
        {160, 75, 0, fzRotate, fzRotate, fzRotate},    // 10 outside
        {168, 75, 0, fzNone, fzRotate, fzRotate},      // 18 outside
        {175, 75, 0, fzNone, fzNone, fzRotate},        // 25 outside
        {185, 75, 0, fzNone, fzNone, fzNone},
        {100, 45, 0, fzTop, fzTop, fzTop},
        {100, 105, 0, fzBottom, fzBottom, fzBottom},
        {45, 75, 0, fzLeft, fzLeft, fzLeft},
        {148, 52, 0, fzTopRight, fzTopRight, fzTopRight},
        {52, 52, 0, fzTopLeft, fzTopLeft, fzTopLeft},
        {148, 98, 0, fzBottomRight, fzBottomRight, fzBottomRight},
        {52, 98, 0, fzBottomLeft, fzBottomLeft, fzBottomLeft},
        {160, 110, 0, fzRotate, fzRotate, fzRotate},
        {100, 45, ssCtrl, fzSkewTop, fzSkewTop, fzSkewTop},
        {155, 75, ssCtrl, fzSkewRight, fzSkewRight, fzSkewRight},
        {100, 105, ssCtrl, fzSkewBottom, fzSkewBottom, fzSkewBottom},
        {45, 75, ssCtrl, fzSkewLeft, fzSkewLeft, fzSkewLeft},
        {148, 52, ssCtrl, fzTopRight, fzTopRight, fzTopRight},   // corners stay corners
        {120, 80, ssCtrl | ssShift, fzMove, fzMove, fzMove},
    };
    // With Ctrl the side grips turn into skew grips, while the corners and the inside stay as they
    // are. The same points are checked for each handle size on one view.
    for (const int size : {5, 10, 20}) {
        v.Frame->SetHandleSize(size);
        for (const Case& c : cases) {
            const TFrameZone expected = size == 5 ? c.Zone5 : size == 10 ? c.Zone10 : c.Zone20;
            EXPECT_EQ(v.Zone(c.X, c.Y, c.Shift), expected) << "size " << size << " at " << c.X << "," << c.Y;
        }
    }
}

// Each option bit removes its grips, and the point falls to whatever grip is next. Without
// corners, (148, 52) grips the top side; without sides as well, it is inside and moves. Even 5
// pixels above the top, with no sides, counts as a move. Without rotation the ring is empty, and
// without the pivot option the pivot point moves the layer.
TEST(XGR32_ExtRubberBandLayer, OptionsTakeZonesAway)
{
    TFrameView v;
    v.Child->SetPivot(30, 20);
    v.Rebind();
    struct Case {
        uint8_t Options;
        int X, Y;
        TFrameZone Zone;
    };
    const Case cases[] = {
        {255 & ~foCorners, 148, 52, fzTop},
        {255 & ~(foCorners | foSides), 148, 52, fzMove},
        {255 & ~foSides, 100, 45, fzMove},
        {255 & ~foRotation, 160, 75, fzNone},
        {255 & ~foMovePivot, 80, 70, fzMove},
    };
    // SetOptions replaces the whole set each time, so the cases do not depend on each other.
    for (const Case& c : cases) {
        v.Frame->SetOptions(c.Options);
        EXPECT_EQ(v.Zone(c.X, c.Y), c.Zone) << int(c.Options);
    }
}

TEST(XGR32_ExtRubberBandLayer, ZonesFollowTheZoomTheScaleAndTheTurn)
{
    {
        // Zoom 2: the threshold stays 8 view pixels (4 image pixels); the ring is measured in
        // the child's pixels (4 + 3 + 3 = 10 image pixels).
        TFrameView v(100, 50, 2);
        // The right side is at 150 x 2 = 300 control pixels. The ring ends 10 image pixels, or 20
        // control pixels, beyond it, so 322 is outside.
        EXPECT_EQ(v.Zone(305, 150), fzRight);
        EXPECT_EQ(v.Zone(310, 150), fzRotate);
        EXPECT_EQ(v.Zone(322, 150), fzNone);
    }
    {
        // A child scaled by 2: 4 of its pixels are 8 on screen.
        TFrameView v;
        v.Child->SetScaling(2, 2);
        v.Rebind();
        // The scaled child's right side is at 50 + 100 x 2 = 250. So 256 is 6 pixels outside,
        // within the 8-pixel threshold, and 261 is 11 pixels outside, in the ring.
        EXPECT_EQ(v.Zone(256, 100), fzRight);
        EXPECT_EQ(v.Zone(261, 100), fzRotate);
    }
    {
        // Turned by 90 degrees about its centre: the top side faces left.
        TFrameView v;
        v.Child->SetPivotAnchor(0);   // (50, 25): the centre lands at (100, 75)
        v.Child->SetAngle(90);
        v.Rebind();
        // Turned 90 degrees, the 50-pixel height runs along x, so the top side is at 100 - 25 = 75
        // and the bottom at 125. The 100-pixel width runs upwards from the centre, putting the
        // right side at 75 - 50 = 25.
        EXPECT_EQ(v.Zone(73, 75), fzTop);
        EXPECT_EQ(v.Zone(127, 75), fzBottom);
        EXPECT_EQ(v.Zone(100, 23), fzRight);
        EXPECT_EQ(v.Zone(100, 75), fzPivot);
    }
    {
        // Flipped (a negative scale) the frame grips as unflipped.
        TFrameView v;
        v.Child->SetScaling(-1, 1);
        v.Child->SetPosition(150, 50);   // covers 50..150 again, mirrored
        v.Rebind();
        // With scale -1 the bitmap's right side lies at x 50 and its left side at 150, and the
        // zones follow the bitmap's own sides.
        EXPECT_EQ(v.Zone(45, 75), fzRight);
        EXPECT_EQ(v.Zone(155, 75), fzLeft);
        EXPECT_EQ(v.Zone(100, 75), fzMove);
    }
}

// At angle 0 the indices read 1 for up, 2 up-right, 3 right, 4 down-right and 8 up-left, going
// clockwise in 45-degree steps. A positive angle turns the top towards 7, and move and pivot give
// 0. The angle is set on the frame itself. Between 15 and 16 degrees the top's index changes from
// 1 to 8.
TEST(XGR32_ExtRubberBandLayer, CursorDirectionOfSidesAndCorners)
{
    TFrameView v;
    struct Case {
        TFloat Angle;
        TFrameZone Zone;
        int D;
    };
    const Case cases[] = {
        {0, fzTop, 1},        {0, fzRight, 3},      {0, fzTopRight, 2},  {0, fzBottomRight, 4},
        {0, fzTopLeft, 8},    {15, fzTop, 1},       {16, fzTop, 8},      {30, fzTop, 8},
        {90, fzTop, 7},       {-90, fzTop, 3},      {-30, fzTop, 2},     {170, fzTop, 1},
        {200, fzTop, 8},      {-135, fzRight, 6},   {0, fzSkewTop, 1},   {45, fzSkewRight, 3},
        {0, fzSkewBottom, 5}, {0, fzSkewLeft, 7},   {0, fzMove, 0},      {0, fzPivot, 0},
    };
    for (const Case& c : cases) {
        v.Frame->SetAngle(c.Angle);
        EXPECT_EQ(v.Frame->GetCursorIndex(0, 0, c.Zone), c.D) << c.Angle << " zone " << int(c.Zone);
    }
}

// For the rotate zone, the index comes from the direction of the point as seen from the pivot (80,
// 70), with y growing downwards, so (0, -50) is up and gives 1. The change from 3 to 4 falls
// between (50, 12), 13.5 degrees below the right, and (50, 14), 15.6 degrees below it.
TEST(XGR32_ExtRubberBandLayer, CursorDirectionAroundThePivot)
{
    TFrameView v;
    v.Child->SetPivot(30, 20);   // view (80, 70)
    v.Rebind();
    struct Case {
        int Dx, Dy, D;
    };
    const Case cases[] = {
        {50, 0, 3},  {-50, 0, 7},  {0, -50, 1}, {0, 50, 5},   {30, 30, 4},  {-30, -30, 8}, {30, -30, 2},
        {-30, 30, 6}, {50, 12, 3}, {50, 14, 4}, {-50, 1, 7},
        {-200, 1, 7},   // 179.7 degrees rounds to 180: still left
    };
    for (const Case& c : cases)
        EXPECT_EQ(v.Frame->GetCursorIndex(80 + c.Dx, 70 + c.Dy, fzRotate), c.D) << c.Dx << "," << c.Dy;
}

// Move and pivot zones show named cursors, while side, corner, skew and rotation zones show
// numbered ones by direction. (80, 38) lies 12 above the top side, in the rotation ring. Outside
// the frame the view's own crCross comes back.
TEST(XGR32_ExtRubberBandLayer, EachZoneShowsItsCursor)
{
    TFrameView v;
    v.Child->SetPivot(30, 20);
    v.Rebind();
    v.View.SetCursor(crCross);
    struct Case {
        int X, Y;
        TShiftState Shift;
        TCursor Cursor;
    };
    const Case cases[] = {
        {120, 80, 0, crFrameMove},   {80, 70, 0, crFramePivot}, {155, 75, 0, 382},       {100, 45, 0, 381},
        {148, 52, 0, 384},           {148, 98, 0, 383},         {160, 75, 0, 391},       {80, 38, 0, 397},
        {100, 45, ssCtrl, 386},      {155, 75, ssCtrl, 385},    {250, 250, 0, crCross},
    };
    for (const Case& c : cases)
        EXPECT_EQ(v.CursorAt(c.X, c.Y, c.Shift), c.Cursor) << c.X << "," << c.Y;
}

// Plain side and corner drags scale by the drag over the size, keeping the opposite side still: 10
// / 100 = 0.1 for the right side and 10 / 50 = 0.2 for the top. With the pivot at the centre,
// keeping the left side at 50 needs position 50 + 50 x 0.1 = 55, since the pivot lands at position
// plus pivot.
TEST(XGR32_ExtRubberBandLayer, DragTable)
{
    struct Case {
        const char* Name;
        // Set on the child before binding, in bitmap pixels.
        TFloatPoint Pivot;
        QPoint From, To;
        // With Ctrl the side drags skew. Moving the top to the right gives a negative SkewX, and
        // with a centre pivot it also shifts the position by 5.
        TShiftState Shift;
        // Alt scales about the pivot: the right side, 50 from a centre pivot, moving by 10 gives
        // 60 / 50 = 1.2 with the position unchanged. For the Shift top-left case, (-20, 0)
        // projected onto the diagonal (-100, -50) gives 2000 / 12500 = 0.16. Keeping the
        // bottom-right corner at (150, 100) then gives position 150 - 50 - 50 x 1.16 = 42 and 100
        // - 25 - 25 x 1.16 = 46.
        TLayerTransformValues Expected;
    };
    // The child is 100 x 50 at (50, 50); values: angle, position, scale, pivot, skew.
    const Case cases[] = {
        {"move", {30, 20}, {120, 80}, {130, 95}, 0, {0, 60, 65, 1, 1, 30, 20, 0, 0}},
        {"pivot", {30, 20}, {80, 70}, {85, 73}, 0, {0, 50, 50, 1, 1, 35, 23, 0, 0}},
        {"right side, pivot at the corner", {0, 0}, {155, 75}, {165, 79}, 0, {0, 50, 50, 1.1f, 1, 0, 0, 0, 0}},
        {"right side, pivot at the centre", {50, 25}, {155, 75}, {165, 75}, 0, {0, 55, 50, 1.1f, 1, 50, 25, 0, 0}},
        {"left side", {0, 0}, {45, 80}, {35, 80}, 0, {0, 40, 50, 1.1f, 1, 0, 0, 0, 0}},
        {"top side", {0, 0}, {100, 45}, {100, 35}, 0, {0, 50, 40, 1, 1.2f, 0, 0, 0, 0}},
        {"bottom-right corner", {0, 0}, {148, 98}, {168, 102}, 0, {0, 50, 50, 1.2f, 1.08f, 0, 0, 0, 0}},
        // Shift: both factors by the drag projected onto the diagonal, k = 2200 / 12500.
        {"bottom-right corner, Shift", {0, 0}, {148, 98}, {168, 102}, ssShift, {0, 50, 50, 1.176f, 1.176f, 0, 0, 0, 0}},
        {"top-left corner, Shift", {50, 25}, {52, 52}, {32, 52}, ssShift, {0, 42, 46, 1.16f, 1.16f, 50, 25, 0, 0}},
        // Alt: about the pivot, the position stays.
        {"right side, Alt", {50, 25}, {155, 75}, {165, 75}, ssAlt, {0, 50, 50, 1.2f, 1, 50, 25, 0, 0}},
        {"bottom side, Alt", {50, 0}, {100, 105}, {100, 115}, ssAlt, {0, 50, 50, 1, 1.2f, 50, 0, 0, 0}},
        // Ctrl: skews.
        {"top side, Ctrl", {0, 0}, {100, 45}, {110, 45}, ssCtrl, {0, 50, 50, 1, 1, 0, 0, -0.1f, 0}},
        {"top side, Ctrl, pivot at the centre", {50, 25}, {100, 45}, {110, 45}, ssCtrl, {0, 55, 50, 1, 1, 50, 25, -0.1f, 0}},
        {"right side, Ctrl", {0, 0}, {155, 75}, {155, 85}, ssCtrl, {0, 50, 50, 1, 1, 0, 0, 0, 0.2f}},
        {"left side, Ctrl, Alt", {0, 10}, {45, 75}, {45, 65}, ssCtrl | ssAlt, {0, 50, 50, 1, 1, 0, 10, 0, 0.2f}},
    };
    // Each case gets a fresh view, so no drag starts from another case's result.
    for (const Case& c : cases) {
        TFrameView v;
        v.Child->SetPivot(c.Pivot.X, c.Pivot.Y);
        v.Rebind();
        v.Drag(c.From, c.To, c.Shift);
        const TLayerTransformValues& got = v.Child->TransformValues();
        const TLayerTransformValues& e = c.Expected;
        const TFloat tol = 1e-4f;
        EXPECT_NEAR(got.Angle, e.Angle, tol) << c.Name;
        EXPECT_NEAR(got.PositionX, e.PositionX, tol) << c.Name;
        EXPECT_NEAR(got.PositionY, e.PositionY, tol) << c.Name;
        EXPECT_NEAR(got.ScaleX, e.ScaleX, tol) << c.Name;
        EXPECT_NEAR(got.ScaleY, e.ScaleY, tol) << c.Name;
        EXPECT_NEAR(got.PivotX, e.PivotX, tol) << c.Name;
        EXPECT_NEAR(got.PivotY, e.PivotY, tol) << c.Name;
        EXPECT_NEAR(got.SkewX, e.SkewX, tol) << c.Name;
        EXPECT_NEAR(got.SkewY, e.SkewY, tol) << c.Name;
        // After the release the frame holds the same values as the child and is no longer
        // dragging.
        EXPECT_EQ(v.Frame->TransformValues(), got) << c.Name;
        EXPECT_FALSE(v.Frame->Dragging()) << c.Name;
    }
}

// Dragging in the ring from (130, 100), right of the centre, to (100, 70), above it, adds +90
// degrees, so a counter-clockwise turn on screen is positive. Results wrap into [-180, 180): 100 +
// 90 = 190 becomes -170, and 90 + 90 = 180 becomes -180. Moving to (129, 110) turns by atan(10 /
// 29) = 19.03 degrees clockwise, and with Shift that goes to the nearest multiple of 15.
TEST(XGR32_ExtRubberBandLayer, RotationWrapsIntoHalfOpenRange)
{
    struct Case {
        TFloat Start;
        QPoint From, To;   // around the centre (100, 100)
        TShiftState Shift;
        TFloat Expected;
    };
    const Case cases[] = {
        {0, {130, 100}, {100, 70}, 0, 90},       // a quarter turn counter-clockwise
        {0, {130, 100}, {100, 130}, 0, -90},
        {100, {130, 100}, {100, 70}, 0, -170},   // 190
        {-100, {100, 70}, {130, 100}, 0, 170},   // -190
        {90, {130, 100}, {100, 70}, 0, -180},    // 180
        {-90, {100, 70}, {130, 100}, 0, -180},   // -180
        {0, {130, 100}, {129, 110}, ssShift, -15},   // -19.03 to a multiple of 15
        {0, {130, 100}, {129, 110}, 0, -19.0256f},
    };
    for (const Case& c : cases) {
        // A 40 x 40 child with anchor 0, at (20, 20), placed at position (80, 80) puts the centre
        // at (100, 100). The point (130, 100) is then 10 pixels right of the right side at 120, in
        // the ring.
        TFrameView v(40, 40);
        v.Child->SetPivotAnchor(0);
        v.Child->SetPosition(80, 80);   // the centre at (100, 100)
        v.Child->SetAngle(c.Start);
        v.Rebind();
        // The hover is checked first, so a start point that missed the ring fails here rather than
        // as a wrong angle.
        v.View.MouseMove(0, c.From.x(), c.From.y());
        ASSERT_EQ(v.Frame->CurrentZone(), fzRotate) << c.Start;
        v.Drag(c.From, c.To, c.Shift);
        EXPECT_NEAR(v.Child->Angle(), c.Expected, 1e-3) << c.Start << " to " << c.To.x() << "," << c.To.y();
        EXPECT_GE(v.Child->Angle(), -180);
        EXPECT_LT(v.Child->Angle(), 180);
    }
}

// Undo puts back the values the child had at mouse-down. Moving the frame afterwards and handing
// that over with TransformChanged does not change what a second Undo restores. The two undos, the
// SetPosition and the TransformChanged fire four frame OnChange calls in all.
TEST(XGR32_ExtRubberBandLayer, UndoRestoresTheMouseDownValuesEveryTime)
{
    TFrameView v;
    v.Child->SetPivot(10, 10);
    v.Child->SetAngle(5);
    v.Rebind();
    const TLayerTransformValues before = v.Child->TransformValues();
    v.Drag({120, 80}, {140, 90});
    EXPECT_NE(v.Child->TransformValues(), before);
    int changes = 0;
    v.Frame->OnChange = [&](TTransformationLayer*) { ++changes; };
    v.Frame->Undo();
    EXPECT_EQ(v.Child->TransformValues(), before);
    v.Frame->SetPosition(0, 0);
    v.Frame->TransformChanged();
    v.Frame->Undo();
    EXPECT_EQ(v.Child->TransformValues(), before);
    EXPECT_EQ(v.Frame->TransformValues(), before);
    EXPECT_EQ(changes, 4);
}

TEST(XGR32_ExtRubberBandLayer, UndoTakesBackOnlyADragOfTheBoundChild)
{
    // The frame's undo step belongs to the child it was dragged on: a child that was never
    // dragged keeps its values (it used to get scale 0 and vanish), and another child never
    // goes to the first one's old place.
    struct Case {
        const char* What;
        std::function<void(TFrameView&, TExtBitmapLayer* other)> Steps;
        bool ChildMovesBack;
    };
    const Case cases[] = {
        {"never dragged", [](TFrameView&, TExtBitmapLayer*) {}, false},
        {"never dragged, after a typed angle",
         [](TFrameView& v, TExtBitmapLayer*) {
             v.Frame->SetAngle(30);
             v.Frame->TransformChanged();
         },
         false},
        {"dragged, then another child bound",
         [](TFrameView& v, TExtBitmapLayer* other) {
             // A drag from the child's centre that moves it by (30, 20).
             v.Drag({100, 75}, {130, 95});
             v.Frame->SetChildLayer(other);
         },
         false},
        {"dragged, another child bound and the first bound again",
         [](TFrameView& v, TExtBitmapLayer* other) {
             v.Drag({100, 75}, {130, 95});
             v.Frame->SetChildLayer(other);
             v.Rebind();
         },
         false},
        {"dragged, then bound again (the list selects it again)",
         [](TFrameView& v, TExtBitmapLayer*) {
             v.Drag({100, 75}, {130, 95});
             v.Rebind();
         },
         true},
        {"dragged, then unbound", [](TFrameView& v, TExtBitmapLayer*) {
             v.Drag({100, 75}, {130, 95});
             v.Frame->SetChildLayer(nullptr);
         },
         false},
    };
    // Each case gets a fresh view and a second child at (150, 150), scaled 2 x 1.5, whose values
    // must come through every case unchanged.
    for (const Case& c : cases) {
        TFrameView v;
        TExtBitmapLayer* other = v.View.Layers().InsertNew<TExtBitmapLayer>(2);
        other->Bitmap().SetSize(20, 20, clBlue32);
        other->SetPosition(150, 150);
        other->SetScaling(2, 1.5f);
        const TLayerTransformValues childBefore = v.Child->TransformValues();
        const TLayerTransformValues otherBefore = other->TransformValues();
        c.Steps(v, other);
        // The values after the steps are kept so that cases where Undo must do nothing can check
        // both the child and the frame against them.
        const TLayerTransformValues childAfterSteps = v.Child->TransformValues();
        const TLayerTransformValues frameAfterSteps = v.Frame->TransformValues();
        v.Frame->Undo();
        EXPECT_EQ(other->TransformValues(), otherBefore) << c.What;
        // Only binding the same dragged child again keeps its undo step; binding another child or
        // none in between drops it.
        if (c.ChildMovesBack) {
            EXPECT_EQ(v.Child->TransformValues(), childBefore) << c.What;
        } else {
            EXPECT_EQ(v.Child->TransformValues(), childAfterSteps) << c.What;
            EXPECT_EQ(v.Frame->TransformValues(), frameAfterSteps) << c.What;
        }
        EXPECT_FALSE(v.Frame->Dragging()) << c.What;
    }
}

TEST(XGR32_ExtRubberBandLayer, MoveSnapsTheChildToTheGrid)
{
    // A 30 x 30 child moved to (13, 29): its centre (28, 44) snaps to (30, 45).
    TFrameView v(30, 30);
    // Grid size 15 and threshold 3 give lines at multiples of 15 that pull a point lying at most 3
    // away.
    v.Child->SetPosition(0, 0);
    v.Rebind();
    v.Grid->SetSnapFlags(gsGrid);
    v.Grid->SetGridSize(15);
    v.Grid->SetSnapThreshold(3);
    v.View.MouseMove(0, 20, 20);
    v.View.MouseDown(TMouseButton::mbLeft, ssLeft, 20, 20);
    // There is no release yet, so the snapped position and cursor are read in the middle of the
    // drag. Both the frame's Cursor and the view's current cursor switch to the snapped variant.
    v.View.MouseMove(ssLeft, 33, 49);
    EXPECT_EQ(v.Child->PositionX(), 15);
    EXPECT_EQ(v.Child->PositionY(), 30);
    EXPECT_EQ(v.Frame->Cursor(), crFrameMoveSnapped);
    EXPECT_EQ(v.View.CurrentCursor(), crFrameMoveSnapped);
    // Far from any line the move does not snap.
    v.View.MouseMove(ssLeft, 27, 26);   // position (7, 6): centre (22, 21)
    EXPECT_EQ(v.Child->PositionX(), 7);
    EXPECT_EQ(v.Child->PositionY(), 6);
    EXPECT_EQ(v.Frame->Cursor(), crFrameMove);
    v.View.MouseUp(TMouseButton::mbLeft, 0, 27, 26);
}

// SnapChildToGrid works on the frame's own position, with no drag, and reports whether it moved
// anything. A 30 x 30 frame at (13, 29) snaps to (15, 30), as in the drag above, while with no
// grid it reports false.
TEST(XGR32_ExtRubberBandLayer, SnapChildToGridMovesEveryPointInTurn)
{
    TFrameView v(30, 30);
    v.Grid->SetSnapFlags(gsGrid);
    v.Grid->SetGridSize(15);
    v.Grid->SetSnapThreshold(3);
    v.Frame->SetPosition(13, 29);
    EXPECT_TRUE(v.Frame->SnapChildToGrid());
    EXPECT_EQ(v.Frame->PositionX(), 15);
    EXPECT_EQ(v.Frame->PositionY(), 30);
    v.Frame->SetPosition(5, 5);   // centre (20, 20): nothing within 3 of a line
    EXPECT_FALSE(v.Frame->SnapChildToGrid());
    v.Frame->SetSnapGrid(nullptr);
    v.Frame->SetPosition(13, 29);
    EXPECT_FALSE(v.Frame->SnapChildToGrid());
}

// Binding copies the child's values, its scaled flag and its native size into the frame, and sets
// LOB_NO_UPDATE so that a change to the frame alone repaints nothing. ApplyToChildLayer hands the
// values to the child, which repaints without calling the child's OnChange.
TEST(XGR32_ExtRubberBandLayer, BindingCopiesTheChildAndSilencesTheFrame)
{
    TFrameView v;
    v.Child->SetAngle(12);
    v.Child->SetSkew(0.5f, 0);
    v.Rebind();
    EXPECT_EQ(v.Frame->TransformValues(), v.Child->TransformValues());
    EXPECT_TRUE(v.Frame->Scaled());
    EXPECT_EQ(v.Frame->GetNativeSize(), QSize(100, 50));
    EXPECT_NE(v.Frame->LayerOptions() & LOB_NO_UPDATE, 0u);
    int repaints = 0;
    v.View.OnChange = [&](TCustomImage32&) { ++repaints; };
    v.Frame->SetPosition(1, 1);   // the frame's own change: no repaint
    EXPECT_EQ(repaints, 0);
    int childChanges = 0;
    v.Child->OnChange = [&](TTransformationLayer*) { ++childChanges; };
    v.Frame->ApplyToChildLayer();   // the child's: a repaint, but not the child's OnChange
    EXPECT_GT(repaints, 0);
    EXPECT_EQ(childChanges, 0);
    EXPECT_EQ(v.Child->PositionX(), 1);
    v.Frame->SetHandleSize(7);   // always repaints
    // There are two repaints so far: one from ApplyToChildLayer and one from the first
    // SetHandleSize.
    EXPECT_EQ(repaints, 2);
    v.Frame->SetHandleSize(7);
    v.Frame->SetHandleSize(0);
    // A handle size of 0 is raised to 1.
    EXPECT_EQ(v.Frame->HandleSize(), 1);
    // Unbinding resets the frame to the default values, an unscaled native size of 1 x 1, and
    // clears LOB_NO_UPDATE.
    v.Frame->SetChildLayer(nullptr);
    EXPECT_EQ(v.Frame->ChildLayer(), nullptr);
    EXPECT_EQ(v.Frame->TransformValues(), TLayerTransformValues{});
    EXPECT_FALSE(v.Frame->Scaled());
    EXPECT_EQ(v.Frame->GetNativeSize(), QSize(1, 1));
    EXPECT_EQ(v.Frame->LayerOptions() & LOB_NO_UPDATE, 0u);
}

// Freeing the bound child drops the link but keeps the frame's last values, here the 30 degrees,
// and TransformChanged without a child must not throw. Freeing the grid clears the frame's snap
// grid.
TEST(XGR32_ExtRubberBandLayer, FreeingTheChildUnbindsTheFrame)
{
    TFrameView v;
    v.Child->SetAngle(30);
    v.Rebind();
    v.Child->Free();
    EXPECT_EQ(v.Frame->ChildLayer(), nullptr);
    EXPECT_EQ(v.Frame->Angle(), 30);
    EXPECT_NO_THROW(v.Frame->TransformChanged());
    v.Grid->Free();
    EXPECT_EQ(v.Frame->SnapGrid(), nullptr);
}

// Anchor 5 is the bottom-right corner, (100, 50) on the 100 x 50 child. It reaches the child only
// when TransformChanged hands the values over, whereas ResetTransformation reaches the child at
// once.
TEST(XGR32_ExtRubberBandLayer, ResetAndAnchorsReachTheChild)
{
    TFrameView v;
    v.Child->SetAngle(30);
    v.Rebind();
    v.Frame->SetPivotAnchor(5);
    EXPECT_EQ(QPointF(v.Frame->PivotX(), v.Frame->PivotY()), QPointF(100, 50));
    EXPECT_EQ(v.Child->PivotX(), 0);   // until the next hand-over
    v.Frame->TransformChanged();
    EXPECT_EQ(v.Child->PivotX(), 100);
    EXPECT_EQ(v.Frame->GetTransformedSize(), v.Child->GetTransformedSize());
    v.Frame->ResetTransformation();
    EXPECT_EQ(v.Child->TransformValues(), TLayerTransformValues{});
}

TEST(XGR32_ExtRubberBandLayer, PaintsOutlineHandlesAndPivot)
{
    TFrameView v;
    v.Child->SetPivot(30, 20);
    v.Rebind();
    v.Frame->SetHandleFill(clGreen32);
    v.Frame->SetHandleFrame(clBlue32);
    v.View.Invalidate();
    // Each handle spans c - 3 to c + 2 on each axis, with the frame colour on its border and the
    // fill inside; at c + 3 there is none of the frame colour.
    const TBitmap32& b = v.View.PaintBuffer();
    // Handles: squares of side 2 x 3 centred on the corners and the side middles.
    for (const QPoint c : {QPoint(50, 50), QPoint(150, 50), QPoint(150, 100), QPoint(50, 100), QPoint(100, 50),
                           QPoint(150, 75), QPoint(100, 100), QPoint(50, 75)}) {
        EXPECT_EQ(b.Pixel(c.x(), c.y()), clGreen32) << c.x() << "," << c.y();
        EXPECT_EQ(b.Pixel(c.x() - 3, c.y() - 3), clBlue32) << c.x() << "," << c.y();
        EXPECT_EQ(b.Pixel(c.x() + 2, c.y() + 2), clBlue32) << c.x() << "," << c.y();
        EXPECT_NE(b.Pixel(c.x() + 3, c.y() + 3), clBlue32) << c.x() << "," << c.y();
    }
    // The outline between the handles: white and black dashes.
    int white = 0, black = 0;
    // Between the handles at x 50 and x 100 on the top edge, every pixel from x 60 to 89 is a
    // white or a black dash, with more than 10 of each.
    for (int x = 60; x < 90; ++x) {
        white += b.Pixel(x, 50) == clWhite32;
        black += b.Pixel(x, 50) == clBlack32;
    }
    EXPECT_EQ(white + black, 30);
    EXPECT_GT(white, 10);
    EXPECT_GT(black, 10);
    // The pivot mark (option 128): its white cross over the red child.
    EXPECT_EQ(b.Pixel(80, 70), clWhite32);
    EXPECT_EQ(b.Pixel(76, 70), clWhite32);
    // With only the outline option, the pivot mark and the handles go. The pivot point then shows
    // the red child, and the left-side middle (50, 75) shows an outline dash instead of a handle.
    v.Frame->SetOptions(foOutline);
    v.View.Invalidate();
    const TBitmap32& plain = v.View.PaintBuffer();
    EXPECT_EQ(plain.Pixel(80, 70), clRed32);
    EXPECT_EQ(plain.Pixel(50, 75) == clWhite32 || plain.Pixel(50, 75) == clBlack32, true);
    EXPECT_EQ(plain.Pixel(100, 75), clRed32);
}

// Without foAlwaysPivot, the pivot mark shows only while the pointer is over the pivot (80, 70) or
// while a drag is under way, here a move begun inside the child.
TEST(XGR32_ExtRubberBandLayer, PivotShowsWhileOverItOrDragging)
{
    TFrameView v;
    v.Child->SetPivot(30, 20);
    v.Rebind();
    v.Frame->SetOptions(255 & ~foAlwaysPivot);
    v.View.MouseMove(0, 120, 80);
    EXPECT_FALSE(v.Frame->PivotShown());
    v.View.MouseMove(0, 80, 70);
    EXPECT_TRUE(v.Frame->PivotShown());
    v.View.MouseMove(0, 120, 80);
    EXPECT_FALSE(v.Frame->PivotShown());
    v.View.MouseDown(TMouseButton::mbLeft, ssLeft, 120, 80);
    v.View.MouseMove(ssLeft, 121, 80);
    EXPECT_TRUE(v.Frame->PivotShown());
    v.View.MouseUp(TMouseButton::mbLeft, 0, 121, 80);
}

TEST(XGR32_ExtRubberBandLayer, AFrameWithoutAreaTakesNothing)
{
    struct Case {
        const char* Name;
        QSize Size;
        TFloatPoint Scale;
    };
    const Case cases[] = {
        {"width 0", {0, 50}, {1, 1}},
        {"height 0", {100, 0}, {1, 1}},
        {"scale x 0", {100, 50}, {0, 1}},
        {"scale y 0", {100, 50}, {1, 0}},
    };
    // A drag is begun inside the child, then the child loses its area and the frame is bound
    // again. The frame must then grip nothing, hit nothing and paint nothing. Finishing the drag
    // must leave every value of the child finite.
    for (const Case& c : cases) {
        TFrameView v;
        // A drag that has begun when the child collapses (the editor binds the frame again
        // after a resize).
        v.View.MouseMove(0, 120, 80);
        v.View.MouseDown(TMouseButton::mbLeft, ssLeft, 120, 80);
        ASSERT_TRUE(v.Frame->Dragging());
        v.Child->Bitmap().SetSize(c.Size.width(), c.Size.height());
        v.Child->SetScaling(c.Scale.X, c.Scale.Y);
        v.Rebind();
        for (const QPoint p : {QPoint(50, 50), QPoint(100, 75), QPoint(150, 100), QPoint(160, 75)}) {
            EXPECT_EQ(v.Zone(p.x(), p.y()), fzNone) << c.Name;
            EXPECT_FALSE(v.Frame->HitTest(p.x(), p.y())) << c.Name;
        }
        TBitmap32 buffer;
        buffer.SetSize(300, 300, clWhite32);
        v.Frame->DoPaint(buffer);
        // All 300 x 300 pixels must stay white, and the ASSERT stops at the first one that does
        // not.
        for (int i = 0; i < 300 * 300; ++i)
            ASSERT_EQ(buffer.Bits()[i], clWhite32) << c.Name;
        v.View.MouseMove(ssLeft, 130, 90);
        v.View.MouseUp(TMouseButton::mbLeft, 0, 130, 90);
        const TLayerTransformValues& got = v.Child->TransformValues();
        for (const TFloat f : {got.Angle, got.PositionX, got.PositionY, got.ScaleX, got.ScaleY, got.PivotX, got.PivotY,
                               got.SkewX, got.SkewY})
            EXPECT_TRUE(std::isfinite(f)) << c.Name;
        EXPECT_FALSE(v.Frame->HitTest(130, 90)) << c.Name;
    }
}

// The cursor set is 124 sorted numbers from 250 to 398, with gaps at the listed numbers. Only the
// cursors the frame can show have a picture: 32 pixels wide, with the hot spot at (16, 16) and a
// clear top-left corner. The pivot mark is 17 wide, with white at its centre (8, 8). Directions
// outside 1..8 give crDefault, and so does FrameSkewCursor for direction 2, so skew cursors are
// collected only where one exists.
TEST(XGR32_ExtRubberBandLayer, CursorSet)
{
    const std::span<const TCursor> numbers = CursorSetNumbers();
    EXPECT_EQ(numbers.front(), 250);
    EXPECT_EQ(numbers.back(), 398);
    EXPECT_EQ(numbers.size(), 124u);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    for (const TCursor missing : {257, 267, 289, 300, 311, 312, 314, 331, 332, 336, 340, 347, 359, 366, 370, 372, 373,
                                  375, 379, 388})
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), missing), 0) << missing;
    // Every cursor the frame shows has a picture; the others of the set have none.
    std::vector<TCursor> shown{crFrameMove, crFrameMoveSnapped, crFramePivot, crFramePivotMark};
    for (int d = 1; d <= 8; ++d) {
        shown.push_back(FrameResizeCursor(d));
        shown.push_back(FrameRotateCursor(d));
        if (FrameSkewCursor(d) != crDefault)
            shown.push_back(FrameSkewCursor(d));
    }
    for (const TCursor n : numbers) {
        const bool hasPicture = std::count(shown.begin(), shown.end(), n) > 0;
        QPoint hot;
        const TBitmap32* image = LayerCursorImage(n, &hot);
        EXPECT_EQ(image != nullptr, hasPicture) << n;
        if (image && n != crFramePivotMark) {
            EXPECT_EQ(image->Width(), 32) << n;
            EXPECT_EQ(hot, QPoint(16, 16)) << n;
            EXPECT_EQ(AlphaComponent(image->Pixel(0, 0)), 0) << n;
        }
    }
    const TBitmap32* mark = LayerCursorImage(crFramePivotMark);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Width(), 17);
    EXPECT_EQ(mark->Pixel(8, 8), clWhite32);
    EXPECT_EQ(FrameSkewCursor(2), crDefault);
    EXPECT_EQ(FrameResizeCursor(0), crDefault);
    EXPECT_EQ(FrameRotateCursor(9), crDefault);
}

/*
 * Tests the rubber-band layer, which draws a frame with handles over a bound child layer: how
 * points on and near the frame map to drag states, how moves and resizes change the frame and
 * child while keeping the minimum size, when the resizing and user-change callbacks run, and which
 * cursor is shown. Further tests cover unbinding when the child is freed, a subclass that
 * overrides the drag state and the location, and dragging through a view scaled by 2. The fixture
 * adds a child and a band to one layer collection and binds them. Its Drag helper sends a press,
 * one move and a release through the collection, so hit testing and mouse routing take part in
 * every drag.
 */
#include "platform/widgets/RubberBandLayer.h"

#include "platform/widgets/ImageView.h"

#include <gtest/gtest.h>

namespace {

using enum TRBDragState;

// A frame at (10, 10)-(50, 40) in control pixels (no view: no mapping), bound to a child.
class RubberBandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Child = Layers.Add<TPositionedLayer>();
        Child->SetLocation({10, 10, 50, 40});
        Band = Layers.Add<TRubberbandLayer>();
        Band->SetChildLayer(Child);
    }
    // Sends one left-button drag: a press at from, a single move to to, then a release with ssLeft
    // cleared from the shift state because the button is no longer down.
    void Drag(QPoint from, QPoint to, TShiftState shift = ssLeft)
    {
        Layers.MouseDown(TMouseButton::mbLeft, shift, from.x(), from.y());
        Layers.MouseMove(shift, to.x(), to.y());
        Layers.MouseUp(TMouseButton::mbLeft, shift & ~ssLeft, to.x(), to.y());
    }
    TLayerCollection Layers;
    TPositionedLayer* Child = nullptr;
    TRubberbandLayer* Band = nullptr;
};

} // namespace

TEST_F(RubberBandTest, DragStateTable)
{
    // Handles on the frame's pixels: columns 10 and 49, rows 10 and 39, centres 29 and 24; the
    // grip reaches HandleSize + 1 = 4 pixels.
    const std::pair<QPoint, TRBDragState> cases[] = {
        {{10, 10}, dsSizeTL}, {{49, 10}, dsSizeTR}, {{10, 39}, dsSizeBL}, {{49, 39}, dsSizeBR},
        {{29, 10}, dsSizeT},  {{29, 39}, dsSizeB},  {{10, 24}, dsSizeL},  {{49, 24}, dsSizeR},
        {{30, 25}, dsMove},   {{20, 10}, dsMove},   {{6, 24}, dsSizeL},   {{5, 24}, dsNone},
        {{53, 43}, dsSizeBR}, {{54, 39}, dsNone},   {{25, 33}, dsMove},   {{29, 6}, dsSizeT},
    };
    // (6, 24) is 4 pixels left of column 10 and still sizes, while (5, 24) is 5 pixels away and
    // misses; in the same way (53, 43) is 4 beyond the corner pixel (49, 39) and (54, 39) is 5
    // beyond it. (20, 10) lies on the top edge but away from its centre handle, so it only moves
    // the frame.
    for (const auto& [p, state] : cases)
        EXPECT_EQ(Band->GetDragState(p.x(), p.y()), state) << p.x() << "," << p.y();
    // Without rhCorners the corner pixel (10, 10) has no handle and falls back to moving, while
    // the right side still sizes.
    Band->SetHandles(rhSides | rhFrame);
    EXPECT_EQ(Band->GetDragState(10, 10), dsMove);
    EXPECT_EQ(Band->GetDragState(49, 24), dsSizeR);
    // rhNotRightSide takes away only the right side's handle, so its centre pixel now just moves
    // the frame.
    Band->SetHandles(rhSides | rhCorners | rhNotRightSide);
    EXPECT_EQ(Band->GetDragState(49, 24), dsMove);
}

TEST_F(RubberBandTest, MoveDragMovesFrameAndChild)
{
    int userChanges = 0;
    Band->OnUserChange = [&](TRubberbandLayer*) { ++userChanges; };
    // A drag by (+5, -5) shifts every edge by that amount and the bound child follows; the drag
    // reports exactly one user change and is over once the button is released.
    Drag({30, 25}, {35, 20});
    EXPECT_EQ(Band->Location(), (TFloatRect{15, 5, 55, 35}));
    EXPECT_EQ(Child->Location(), (TFloatRect{15, 5, 55, 35}));
    EXPECT_EQ(userChanges, 1);
    EXPECT_FALSE(Band->IsDragging());
}

TEST_F(RubberBandTest, SizingKeepsTheMinimumSize)
{
    struct Case {
        QPoint From, To;
        TFloat MinWidth, MinHeight;
        TFloatRect Expected;
    };
    // Each dragged edge is the old edge plus the mouse delta, then clamped to keep MinWidth and
    // MinHeight: the right side dragged to x 0 has a delta of -49, which gives Right 1, lifted to
    // Left + 10 = 20. A left side dragged past the right is clamped to Right - 10 = 40, and the
    // bottom-right case ends at Left + 4 and Top + 6.
    const Case cases[] = {
        {{49, 24}, {60, 24}, 10, 10, {10, 10, 61, 40}},   // right side out by 11
        {{49, 24}, {0, 24}, 10, 10, {10, 10, 20, 40}},    // right side past the left: 10 wide
        {{49, 24}, {0, 24}, 1, 1, {10, 10, 11, 40}},
        {{10, 24}, {80, 24}, 10, 10, {40, 10, 50, 40}},   // left side past the right
        {{29, 39}, {29, 11}, 5, 5, {10, 10, 50, 15}},     // bottom side up
        {{10, 10}, {0, 5}, 10, 10, {0, 5, 50, 40}},       // top-left corner
        {{49, 39}, {9, 9}, 4, 6, {10, 10, 14, 16}},       // bottom-right corner past both
    };
    for (const Case& c : cases) {
        // Unbinding, resetting the child and binding again gives every case the same starting
        // frame and child.
        Band->SetChildLayer(nullptr);
        Child->SetLocation({10, 10, 50, 40});
        Band->SetChildLayer(Child);
        Band->MinWidth = c.MinWidth;
        Band->MinHeight = c.MinHeight;
        Drag(c.From, c.To);
        EXPECT_EQ(Child->Location(), c.Expected) << c.From.x() << "," << c.From.y() << " -> " << c.To.x() << "," << c.To.y();
    }
}

TEST_F(RubberBandTest, ResizingCallbackRunsBeforeTheNewRectangleIsApplied)
{
    std::vector<QString> order;
    // The callback receives the old rectangle, a proposed one it may edit, the drag state and the
    // shift state held during the move; moving the right handle from 49 to 59 proposes Right 60.
    Band->OnResizing = [&](TRubberbandLayer* sender, const TFloatRect& old, TFloatRect& next, TRBDragState state, TShiftState shift) {
        order.push_back(QStringLiteral("resizing"));
        EXPECT_EQ(old, (TFloatRect{10, 10, 50, 40}));
        EXPECT_EQ(sender->Location(), old);   // not applied yet
        EXPECT_EQ(state, dsSizeR);
        EXPECT_TRUE(shift & ssCtrl);
        EXPECT_EQ(next, (TFloatRect{10, 10, 60, 40}));
        next.Left = 0;   // the callback may change the rectangle
    };
    Band->OnUserChange = [&](TRubberbandLayer*) { order.push_back(QStringLiteral("user change")); };
    Drag({49, 24}, {59, 24}, ssLeft | ssCtrl);
    // The child ends with the edited Left 0, so the rectangle is applied only after OnResizing
    // returns, and OnUserChange follows it.
    EXPECT_EQ(Child->Location(), (TFloatRect{0, 10, 60, 40}));
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("resizing"), QStringLiteral("user change")}));
}

TEST_F(RubberBandTest, NoChangeNoUserChange)
{
    int userChanges = 0;
    Band->OnUserChange = [&](TRubberbandLayer*) { ++userChanges; };
    // A press and release at the same point leave the rectangle as it was, and no user change is
    // reported.
    Drag({30, 25}, {30, 25});
    EXPECT_EQ(userChanges, 0);
}

TEST_F(RubberBandTest, CursorFollowsTheDragState)
{
    const std::pair<QPoint, TCursor> cases[] = {{{49, 24}, crSizeWE}, {{29, 10}, crSizeNS}, {{10, 10}, crSizeNWSE},
                                                {{49, 10}, crSizeNESW}, {{30, 25}, crSizeAll}};
    for (const auto& [p, cursor] : cases) {
        // A move with no button held only hovers; sides give one-axis size cursors, corners give
        // diagonal ones, and the inside gives crSizeAll.
        Layers.MouseMove(0, p.x(), p.y());
        EXPECT_EQ(Band->Cursor(), cursor) << p.x() << "," << p.y();
    }
}

TEST_F(RubberBandTest, ChildFreedWhileBoundUnbindsTheFrame)
{
    // Freeing the child clears the band's binding; a drag by (+5, +5) afterwards moves only the
    // frame.
    Child->Free();
    EXPECT_EQ(Band->ChildLayer(), nullptr);
    Drag({30, 25}, {35, 30});   // moves the frame alone
    EXPECT_EQ(Band->Location(), (TFloatRect{15, 15, 55, 45}));
}

TEST_F(RubberBandTest, FrameIsHitOnlyWhereItCanBeDragged)
{
    // (30, 25) is inside the frame, so the band answers there; (70, 70) lies beyond both the frame
    // and its 4-pixel grip.
    EXPECT_EQ(Layers.FindLayerAtPos(30, 25, LOB_MOUSE_EVENTS), Band);
    EXPECT_EQ(Layers.FindLayerAtPos(70, 70, LOB_MOUSE_EVENTS), nullptr);
    Band->SetVisible(false);
    EXPECT_FALSE(Band->HitTest(30, 25));
}

namespace {

// The hooks a page-object frame overrides: no move, and a full-width location.
class TFullWidthBand : public TRubberbandLayer {
public:
    using TRubberbandLayer::TRubberbandLayer;
    // Turning dsMove and dsSizeL into dsNone leaves the inside and the left side without a drag
    // state, so the layer is not hit there.
    TRBDragState GetDragState(int x, int y) override
    {
        const TRBDragState s = TRubberbandLayer::GetDragState(x, y);
        return s == dsMove || s == dsSizeL ? dsNone : s;
    }

protected:
    // Every location, including the one taken from the child when it is bound, is forced to span x
    // 0 to 208 before the base class applies it.
    void DoSetLocation(const TFloatRect& location) override
    {
        TFloatRect r = location;
        r.Left = 0;
        r.Right = 208;
        TRubberbandLayer::DoSetLocation(r);
    }
};

} // namespace

TEST(RubberBandHooks, OverriddenDragStateAndLocation)
{
    TLayerCollection layers;
    TPositionedLayer* child = layers.Add<TPositionedLayer>();
    child->SetLocation({10, 10, 50, 40});
    TFullWidthBand* band = layers.Add<TFullWidthBand>();
    band->SetChildLayer(child);
    // Binding already went through DoSetLocation, so the child has the forced width.
    EXPECT_EQ(child->Location(), (TFloatRect{0, 10, 208, 40}));
    // No move: the inside is not even hit, so nothing is dragged.
    layers.MouseDown(TMouseButton::mbLeft, ssLeft, 100, 25);
    layers.MouseMove(ssLeft, 120, 30);
    layers.MouseUp(TMouseButton::mbLeft, 0, 120, 30);
    EXPECT_EQ(child->Location(), (TFloatRect{0, 10, 208, 40}));
    // The bottom side still sizes.
    layers.MouseDown(TMouseButton::mbLeft, ssLeft, 103, 39);
    // The press at (103, 39) grabs the bottom side's handle; moving 20 pixels down puts Bottom at
    // 60, while Left and Right stay forced.
    layers.MouseMove(ssLeft, 103, 59);
    layers.MouseUp(TMouseButton::mbLeft, 0, 103, 59);
    EXPECT_EQ(child->Location(), (TFloatRect{0, 10, 208, 60}));
}

TEST(RubberBandScaled, DragsInBitmapPixelsThroughTheViewMapping)
{
    TCustomImage32 view;
    view.Bitmap().SetSize(100, 100, clWhite32);
    view.SetSize(200, 200);
    view.SetScaleMode(TScaleMode::smScale);
    view.SetScale(2.0f);
    view.SetBitmapAlign(TBitmapAlign::baTopLeft);
    // With scale 2 and the bitmap aligned top left, bitmap pixel (x, y) is drawn at control pixel
    // (2x, 2y).
    TBitmapLayer* child = view.Layers().Add<TBitmapLayer>();
    child->SetScaled(true);
    child->Bitmap().SetSize(20, 20, clRed32);
    child->SetLocation({10, 10, 30, 30});
    TRubberbandLayer* band = view.Layers().Add<TRubberbandLayer>();
    band->SetChildLayer(child);
    // Once bound to a scaled child, the band reports Scaled as well, so its location is kept in
    // bitmap pixels.
    EXPECT_TRUE(band->Scaled());
    // The frame is shown at (20, 20)-(60, 60); a drag of 10 control pixels is 5 bitmap pixels.
    view.MouseDown(TMouseButton::mbLeft, ssLeft, 40, 40);
    // The move of (10, 6) control pixels becomes (5, 3) bitmap pixels, taking the child from (10,
    // 10, 30, 30) to (15, 13, 35, 33).
    view.MouseMove(ssLeft, 50, 46);
    view.MouseUp(TMouseButton::mbLeft, 0, 50, 46);
    EXPECT_EQ(child->Location(), (TFloatRect{15, 13, 35, 33}));
    // Painted: the frame's corner handle in the handle colours over the child.
    band->SetHandleFill(clBlue32);
    // The handle's centre (30, 26) is the moved corner (15, 13) multiplied by the scale of 2.
    const TBitmap32& b = view.PaintBuffer();
    // The top-left handle is centred on the frame's corner (30, 26) and reaches 3 pixels out.
    EXPECT_EQ(b.Pixel(27, 23), clBlack32);
    EXPECT_EQ(b.Pixel(30, 26), clBlue32);
    // One pixel beyond the handle, (26, 22) is also outside the drawn child, so the view's white
    // bitmap shows through.
    EXPECT_EQ(b.Pixel(26, 22), clWhite32);
}

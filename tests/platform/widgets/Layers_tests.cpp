/*
 * Checks layers and their collection: z-order moves, hit testing from the top layer down, mouse
 * capture from press to release, freeing layers or the whole collection from inside their own
 * handlers, free notifications between layers, and bitmap layers' placement, cropping, alpha hit
 * testing and repaints. TProbeLayer logs each mouse event under its name and records the layers it
 * is told were freed. The LayersTest fixture owns a bare collection and the shared Log, adds
 * probes with a location, and reads their order back through Names; tests that need mapping or
 * painting use a TCustomImage32's own layers.
 */
#include "platform/widgets/Layers.h"

#include "platform/core/Exceptions.h"
#include "platform/widgets/ImageView.h"

#include "support/ViewFixtures.h"

#include <gtest/gtest.h>

namespace {

// A positioned layer in control pixels that records what reaches it.
class TProbeLayer : public TPositionedLayer {
public:
    TProbeLayer(TLayerCollection* c, QString name, std::vector<QString>* log) : TPositionedLayer(c), Name(std::move(name)), Log(log)
    {
        // Visible and mouse-taking from the start, so hit tests asking for LOB_MOUSE_EVENTS find
        // the probe.
        SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    }
    QString Name;
    std::vector<QString>* Log;
    std::vector<TCustomLayer*> Freed;

protected:
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override
    {
        Log->push_back(Name + QStringLiteral(" down"));
        // The base call keeps the layer's normal handling running after the log entry.
        TPositionedLayer::MouseDown(b, s, x, y);
    }
    void MouseMove(TShiftState s, int x, int y) override
    {
        Log->push_back(Name + QStringLiteral(" move"));
        TPositionedLayer::MouseMove(s, x, y);
    }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override
    {
        Log->push_back(Name + QStringLiteral(" up"));
        TPositionedLayer::MouseUp(b, s, x, y);
    }
    // Records the freed layer rather than passing it on to the base.
    void Notification(TCustomLayer* freed) override { Freed.push_back(freed); }
};

class LayersTest : public ::testing::Test {
protected:
    TProbeLayer* Add(const char* name, TFloatRect r)
    {
        // Add forwards the name and log to the probe's constructor after the collection.
        TProbeLayer* l = Layers.Add<TProbeLayer>(QString::fromLatin1(name), &Log);
        l->SetLocation(r);
        return l;
    }
    std::vector<QString> Names() const
    {
        std::vector<QString> names;
        for (int i = 0; i < Layers.Count(); ++i)
            names.push_back(static_cast<TProbeLayer*>(Layers.Items(i))->Name);
        return names;
    }
    TLayerCollection Layers;
    std::vector<QString> Log;
};

using NameList = std::vector<QString>;

} // namespace

TEST_F(LayersTest, ZOrderChanges)
{
    TProbeLayer* a = Add("A", {});
    TProbeLayer* b = Add("B", {});
    TProbeLayer* c = Add("C", {});
    EXPECT_EQ(Names(), (NameList{"A", "B", "C"}));
    // Index 0 is the bottom: BringToFront moves to the end, SendToBack to index 0, and SetIndex
    // shifts the others.
    a->BringToFront();
    EXPECT_EQ(Names(), (NameList{"B", "C", "A"}));
    c->SendToBack();
    EXPECT_EQ(Names(), (NameList{"C", "B", "A"}));
    a->SetIndex(1);
    EXPECT_EQ(Names(), (NameList{"C", "A", "B"}));
    EXPECT_EQ(b->Index(), 2);
    Layers.InsertNew<TProbeLayer>(0, QStringLiteral("D"), &Log);
    EXPECT_EQ(Names(), (NameList{"D", "C", "A", "B"}));
    try {
        // Index 4 is one past the last of four layers, so this must throw EListError naming the
        // index.
        Layers.Items(4);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (4)"));
    }
}

TEST_F(LayersTest, HitTestingFromTheTop)
{
    Add("A", {0, 0, 10, 10});
    TProbeLayer* b = Add("B", {5, 5, 15, 15});
    TProbeLayer* c = Add("C", {8, 8, 20, 20});
    c->SetMouseEvents(false);
    struct Case {
        QPoint P;
        const char* Expected;
    };
    // (9, 9) lies in all three, but C takes no mouse events, so B answers; (18, 18) is only in C,
    // giving none; (10, 1) misses A because right edges are exclusive, while (5, 5) hits B's
    // inclusive top-left.
    const Case cases[] = {{{1, 1}, "A"}, {{9, 9}, "B"}, {{12, 12}, "B"}, {{18, 18}, nullptr}, {{10, 1}, nullptr}, {{5, 5}, "B"}};
    for (const Case& k : cases) {
        TCustomLayer* hit = Layers.FindLayerAtPos(k.P.x(), k.P.y(), LOB_MOUSE_EVENTS);
        EXPECT_EQ(hit ? static_cast<TProbeLayer*>(hit)->Name : QString(), QString::fromLatin1(k.Expected)) << k.P.x();
    }
    // By the visible bit instead, the top layer answers.
    EXPECT_EQ(Layers.FindLayerAtPos(12, 12, LOB_VISIBLE), c);
    b->SetVisible(false);
    // B is hidden, C takes no mouse events and A is not under (12, 12), so no probe is reached.
    Layers.MouseDown(TMouseButton::mbLeft, ssLeft, 12, 12);
    EXPECT_TRUE(Log.empty());   // a hidden layer takes no mouse events
}

TEST_F(LayersTest, MouseDownCapturesUntilMouseUp)
{
    TProbeLayer* a = Add("A", {0, 0, 10, 10});
    TProbeLayer* b = Add("B", {20, 0, 30, 10});
    EXPECT_EQ(Layers.MouseDown(TMouseButton::mbLeft, ssLeft, 25, 5), b);
    EXPECT_EQ(Layers.MouseListener(), b);
    // Once B has captured the mouse, moves over A still go to B.
    EXPECT_EQ(Layers.MouseMove(ssLeft, 5, 5), b);   // over A, still B
    EXPECT_EQ(Layers.MouseUp(TMouseButton::mbLeft, 0, 5, 5), b);
    EXPECT_EQ(Layers.MouseListener(), nullptr);
    EXPECT_EQ(Layers.MouseMove(0, 5, 5), a);
    // After the release capture ends and the same move reaches A.
    EXPECT_EQ(Log, (NameList{"B down", "B move", "B up", "A move"}));

    b->SetLayerOptions(b->LayerOptions() | LOB_NO_CAPTURE);
    Layers.MouseDown(TMouseButton::mbLeft, ssLeft, 25, 5);
    // With LOB_NO_CAPTURE the press does not leave B as the listener.
    EXPECT_EQ(Layers.MouseListener(), nullptr);
}

TEST_F(LayersTest, LayerFreedInsideItsOwnMouseUpHandler)
{
    TCustomImage32 view;
    TPositionedLayer* menu = view.Layers().Add<TPositionedLayer>();
    menu->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    menu->SetLocation({0, 0, 10, 10});
    // The reference turns false once the layer it points at is freed.
    TLayerRef<TPositionedLayer> ref(menu);
    menu->OnMouseUp = [](TCustomLayer* sender, TMouseButton, TShiftState, int, int) { sender->Free(); };
    // A non-null start value shows whether the view's handler ran and was given null.
    TCustomLayer* seenByView = reinterpret_cast<TCustomLayer*>(1);
    view.OnMouseUp = [&](TCustomImage32&, TMouseButton, TShiftState, int, int, TCustomLayer* layer) { seenByView = layer; };
    view.MouseDown(TMouseButton::mbLeft, ssLeft, 5, 5);
    view.MouseUp(TMouseButton::mbLeft, 0, 5, 5);
    EXPECT_FALSE(ref);
    // The layer freed itself inside its own MouseUp, so the view is handed null rather than the
    // freed pointer.
    EXPECT_EQ(seenByView, nullptr);
    EXPECT_EQ(view.Layers().Count(), 0);
    // With nothing captured and no layers left, this move must touch no freed layer.
    view.MouseMove(0, 5, 5);   // nothing captured, nothing left
}

TEST_F(LayersTest, WholeCollectionClearedInsideAMouseDownHandler)
{
    TCustomImage32 view;
    for (int i = 0; i < 3; ++i) {
        TPositionedLayer* l = view.Layers().Add<TPositionedLayer>();
        l->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
        l->SetLocation({0, 0, 10, 10});
        // Every layer clears the whole collection, so whichever is hit first frees the rest along
        // with itself.
        l->OnMouseDown = [&view](TCustomLayer*, TMouseButton, TShiftState, int, int) { view.Layers().Clear(); };
    }
    TCustomLayer* seen = reinterpret_cast<TCustomLayer*>(1);
    view.OnMouseDown = [&](TCustomImage32&, TMouseButton, TShiftState, int, int, TCustomLayer* layer) { seen = layer; };
    view.MouseDown(TMouseButton::mbLeft, ssLeft, 1, 1);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(view.Layers().Count(), 0);
    EXPECT_EQ(view.Layers().MouseListener(), nullptr);
    view.MouseUp(TMouseButton::mbLeft, 0, 1, 1);
}

TEST_F(LayersTest, FreeNotificationReachesListenersOnce)
{
    TProbeLayer* grid = Add("Grid", {});
    TProbeLayer* frame = Add("Frame", {});
    TProbeLayer* other = Add("Other", {});
    grid->AddNotification(frame);
    // The repeated link is ignored, so Frame hears of the free only once.
    grid->AddNotification(frame);   // a second link is not added
    grid->AddNotification(other);
    int destroyed = 0;
    grid->OnDestroy = [&](TCustomLayer* l) {
        ++destroyed;
        // OnDestroy runs before removal: Grid was added first, so it is still at index 0.
        EXPECT_EQ(l->Index(), 0);   // still whole and in the collection
    };
    TLayerRef<TProbeLayer> ref(grid);
    grid->Free();
    EXPECT_FALSE(ref);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(frame->Freed, (std::vector<TCustomLayer*>{grid}));
    EXPECT_EQ(other->Freed.size(), 1u);
    EXPECT_EQ(Names(), (NameList{"Frame", "Other"}));
}

TEST_F(LayersTest, ListenerFreedFirstIsForgotten)
{
    TProbeLayer* child = Add("Child", {});
    TProbeLayer* frame = Add("Frame", {});
    child->AddNotification(frame);
    frame->Free();
    // Freeing Frame must drop Child's link to it, or Child's free would notify freed memory.
    child->Free();   // must not reach the freed frame
    EXPECT_EQ(Layers.Count(), 0);
}

TEST_F(LayersTest, NotificationMayFreeFurtherLayers)
{
    TProbeLayer* a = Add("A", {});
    TProbeLayer* b = Add("B", {});
    TProbeLayer* c = Add("C", {});
    a->AddNotification(b);
    a->AddNotification(c);
    b->OnDestroy = nullptr;
    // B frees C while A is going; A must then skip C.
    a->OnDestroy = [&](TCustomLayer*) { c->Free(); };
    a->Free();
    EXPECT_EQ(Names(), (NameList{"B"}));
    EXPECT_EQ(b->Freed.size(), 1u);
}

TEST(BitmapLayer, FollowsTheViewMappingWhenScaled)
{
    TCustomImage32 view;
    ShowAtZoom(view, 10, 10, 40, 40, 2.0f);
    TBitmapLayer* layer = view.Layers().Add<TBitmapLayer>();
    layer->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    layer->Bitmap().SetSize(2, 2, clRed32);
    layer->SetLocation({1.5f, 2, 3.5f, 4});
    // Unscaled, the location is in control pixels and comes back unchanged.
    EXPECT_EQ(layer->GetAdjustedLocation(), (TFloatRect{1.5f, 2, 3.5f, 4}));
    layer->SetScaled(true);
    // Scaled, the location is in bitmap pixels and doubles at zoom 2: (1.5, 2, 3.5, 4) becomes (3,
    // 4, 7, 8).
    EXPECT_EQ(layer->GetAdjustedLocation(), (TFloatRect{3, 4, 7, 8}));
    EXPECT_TRUE(layer->HitTest(3, 4));
    // The right edge at 7 is exclusive.
    EXPECT_FALSE(layer->HitTest(7, 4));
    const TFloatPoint p = layer->ControlToLayer(5, 6);
    // Control (5, 6) maps back to bitmap coordinates, half of each at zoom 2.
    EXPECT_FLOAT_EQ(p.X, 2.5f);
    EXPECT_FLOAT_EQ(p.Y, 3.0f);
    const TBitmap32& b = view.PaintBuffer();
    EXPECT_EQ(b.Pixel(3, 4), clRed32);
    EXPECT_EQ(b.Pixel(6, 7), clRed32);
    // Column 7 is past the layer's exclusive right edge and shows the white base bitmap.
    EXPECT_EQ(b.Pixel(7, 7), clWhite32);
}

TEST(BitmapLayer, CroppedDrawsOnlyOverTheBitmap)
{
    TCustomImage32 view;
    view.SetColor(clBlack);
    view.Bitmap().SetSize(4, 4, clWhite32);
    view.SetSize(8, 4);
    view.SetBitmapAlign(TBitmapAlign::baTopLeft);
    TBitmapLayer* layer = view.Layers().Add<TBitmapLayer>();
    layer->Bitmap().SetSize(4, 1, clRed32);
    layer->SetScaled(true);
    layer->SetLocation({2, 0, 6, 1});
    // Uncropped, the 4-wide layer at bitmap x 2 reaches column 5, past the 4-wide bitmap.
    EXPECT_EQ(view.PaintBuffer().Pixel(5, 0), clRed32);
    layer->SetCropped(true);
    const TBitmap32& b = view.PaintBuffer();
    EXPECT_EQ(b.Pixel(3, 0), clRed32);
    // Cropped, column 4 lies outside the bitmap and shows the black background.
    EXPECT_EQ(b.Pixel(4, 0), clBlack32);
}

TEST(BitmapLayer, AlphaHitTakesOnlyVisiblePixels)
{
    TLayerCollection layers;
    TBitmapLayer* layer = layers.Add<TBitmapLayer>();
    layer->Bitmap().SetSize(2, 1, clRed32);
    layer->Bitmap().SetPixel(1, 0, clTransparentWhite32);
    layer->SetLocation({0, 0, 4, 2});
    // The 2 x 1 bitmap is stretched over 4 x 2, so control (3, 1) shows transparent pixel 1 yet
    // still hits while alpha hit testing is off.
    EXPECT_TRUE(layer->HitTest(3, 1));
    layer->SetAlphaHit(true);
    EXPECT_TRUE(layer->HitTest(1, 1));
    EXPECT_FALSE(layer->HitTest(3, 1));
}

TEST(BitmapLayer, AlphaHitAtFractionalZoomTakesThePixelsThatAreShown)
{
    // A scaled layer of alternating opaque and transparent pixels at zooms where its edges and
    // pixels fall between control pixels: the mouse hits exactly where an opaque pixel shows.
    for (float zoom : {0.5f, 1.5f, 1.04f, 1.0816f, 1.2653f, 2.6658f}) {
        TCustomImage32 view;
        ShowAtZoom(view, 20, 16, 60, 50, zoom);
        TBitmapLayer* layer = view.Layers().Add<TBitmapLayer>();
        layer->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
        layer->SetAlphaHit(true);
        layer->SetScaled(true);
        TBitmap32& b = layer->Bitmap();
        b.SetSize(7, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                b.SetPixel(x, y, (x + y) % 2 ? clTransparent32 : clRed32);
        b.SetDrawMode(TDrawMode::dmBlend);
        layer->SetLocation({2.0f, 3.0f, 9.0f, 8.0f});
        const TBitmap32& buffer = view.PaintBuffer();
        for (int y = 0; y < buffer.Height(); ++y)
            for (int x = 0; x < buffer.Width(); ++x)
                ASSERT_EQ(layer->HitTest(x, y), buffer.Pixel(x, y) == clRed32) << "zoom " << zoom << " at " << x << "," << y;
    }
}

TEST(BitmapLayer, BitmapChangesRepaint)
{
    TCustomImage32 view;
    TBitmapLayer* layer = view.Layers().Add<TBitmapLayer>();
    int changes = 0;
    view.OnChange = [&](TCustomImage32&) { ++changes; };
    layer->Bitmap().SetSize(3, 3, clRed32);
    EXPECT_EQ(changes, 1);
    TBitmap32 other;
    other.SetSize(2, 2, clBlue32);
    layer->SetBitmap(other);
    // SetBitmap counts as a change, and the layer's bitmap then has the other's 2 x 2 size.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(layer->Bitmap().Width(), 2);
}

// Repainting only what changed: a layer that moves or is drawn on repaints the areas it covered
// and covers, and the buffer is byte for byte what a whole repaint gives.
#include "platform/widgets/ImageView.h"
#include "platform/widgets/RubberBandLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

// A page with layers of soft-edged pictures on it, some cropped, one bound to a selection frame.
struct TPage {
    TImgView32 View;
    // The six bitmap layers in the order they were added, for the steps to pick by index.
    std::vector<TBitmapLayer*> Layers;
    TRubberbandLayer* Frame = nullptr;

    // The background is 60 x 50 random opaque pixels; seeding mt19937 with 3 makes every run paint
    // the same bytes.
    TPage(float zoom, TStretchFilter filter, QSize control = QSize(150, 130))
    {
        View.SetSize(control.width(), control.height());
        View.SetScale(zoom);
        View.Bitmap().SetSize(60, 50);
        std::mt19937 random(3);
        for (int i = 0; i < 60 * 50; ++i)
            View.Bitmap().Bits()[i] = random() | 0xFF000000u;
        View.Bitmap().SetStretchFilter(filter);
        for (int i = 0; i < 6; ++i) {
            TBitmapLayer* layer = View.Layers().Add<TBitmapLayer>();
            TBitmap32& b = layer->Bitmap();
            // Layer i is 7 + 3i by 5 + 2i pixels at (5i - 4, 7i - 3), so layer 0 at (-4, -3)
            // sticks out past the page's top-left corner; odd layers merge, even ones blend, and
            // layers 0 and 3 are cropped.
            b.SetSize(7 + 3 * i, 5 + 2 * i);
            for (int k = 0; k < b.Width() * b.Height(); ++k)
                b.Bits()[k] = random();
            b.SetDrawMode(TDrawMode::dmBlend);
            b.SetCombineMode(i % 2 ? TCombineMode::cmMerge : TCombineMode::cmBlend);
            b.SetStretchFilter(filter);
            layer->SetScaled(true);
            layer->SetCropped(i % 3 == 0);
            const float x = float(5 * i - 4), y = float(7 * i - 3);
            layer->SetLocation({x, y, x + float(b.Width()), y + float(b.Height())});
            Layers.push_back(layer);
        }
        Frame = View.Layers().Add<TRubberbandLayer>();
        // The frame is bound to layer 2, so moving the frame moves that layer.
        Frame->SetChildLayer(Layers[2]);
        // A first paint, so later PaintBuffer calls repaint only what has changed since.
        View.PaintBuffer();
    }

    // The buffer as a whole repaint paints it now.
    std::vector<TColor32> Whole()
    {
        // Invalidate marks everything, so this paint is the whole repaint to compare against.
        View.Invalidate();
        const TBitmap32& b = View.PaintBuffer();
        return std::vector<TColor32>(b.Bits(), b.Bits() + b.Width() * b.Height());
    }
    std::vector<TColor32> Repainted()
    {
        const TBitmap32& b = View.PaintBuffer();
        return std::vector<TColor32>(b.Bits(), b.Bits() + b.Width() * b.Height());
    }
    // The repaint of what changed, then a whole one: the same bytes.
    bool RepaintIsWhole()
    {
        // The changed-area repaint has to run first; Whole then invalidates everything.
        const std::vector<TColor32> repainted = Repainted();
        return repainted == Whole();
    }
};

void Move(TPositionedLayer* layer, float dx, float dy)
{
    TFloatRect r = layer->Location();
    // Every edge moves by the same amount, so the size is kept and fractional offsets are allowed.
    layer->SetLocation({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
}

} // namespace

TEST(ImageViewAreas, RepaintingChangedAreasGivesTheBytesOfAWholeRepaint)
{
    struct TStep {
        const char* Name;
        std::function<void(TPage&)> Change;
    };
    const TStep steps[] = {
        {"a small move", [](TPage& p) { Move(p.Layers[4], 1, 0); }},
        {"a move by a fraction", [](TPage& p) { Move(p.Layers[1], 0.4f, -0.7f); }},
        {"the framed layer moved through its frame", [](TPage& p) { Move(p.Frame, -2, 3); }},
        {"a cropped layer pushed past the page's edge", [](TPage& p) { Move(p.Layers[0], -9, 0); }},
        {"a layer moved off the control", [](TPage& p) { Move(p.Layers[5], 400, 0); }},
        {"pixels drawn on a layer", [](TPage& p) { p.Layers[3]->Bitmap().FillRect(1, 1, 4, 3, 0x80FF00FFu); }},
        {"a layer resized", [](TPage& p) {
             TFloatRect r = p.Layers[2]->Location();
             p.Layers[2]->SetLocation({r.Left, r.Top, r.Right + 5, r.Bottom + 1});
         }},
        {"two layers moved", [](TPage& p) {
             Move(p.Layers[1], 3, 3);
             Move(p.Layers[4], -20, 10);
         }},
    };
    // Zooms above, at and below 1 with both filters, so layer edges fall on fractions of a pixel
    // and linear filtering spreads them.
    for (float zoom : {1.0f, 3.0f, 1.5f, 0.75f})
        for (TStretchFilter filter : {TStretchFilter::sfNearest, TStretchFilter::sfLinear}) {
            TPage page(zoom, filter);
            // A scroll offset, so the page does not start at the control's corner.
            page.View.SetScrollPos(7, 5);
            page.View.PaintBuffer();
            for (const TStep& step : steps) {
                step.Change(page);
                // Steps run one after another on the same page, each starting from the state the
                // previous one left; ASSERT stops at the first mismatch.
                ASSERT_TRUE(page.RepaintIsWhole()) << step.Name << " at zoom " << zoom << " filter " << int(filter);
            }
        }
}

TEST(ImageViewAreas, AMoveRepaintsOnlyWhereTheLayerWasAndIs)
{
    TPage page(2.0f, TStretchFilter::sfNearest, QSize(200, 160));
    TBitmap32& buffer = page.View.Buffer();
    const QPoint far(195, 2);
    // The marked pixel is first shown to lie outside where layer 4 was painted, so a repaint of
    // only its old and new areas must leave it alone.
    ASSERT_FALSE(page.Layers[4]->PaintedArea()->contains(far));
    // Writing straight into the buffer marks a pixel that only a repaint would overwrite.
    buffer.SetPixel(far.x(), far.y(), 0x12345678u);
    Move(page.Layers[4], 1, 1);
    page.View.PaintBuffer();
    EXPECT_EQ(buffer.Pixel(far.x(), far.y()), 0x12345678u);

    // Also with the selection frame, a painter that does not keep to the clip, moving.
    Move(page.Frame, 1, 0);
    page.View.PaintBuffer();
    EXPECT_EQ(buffer.Pixel(far.x(), far.y()), 0x12345678u);
}

namespace {

// Being a class of its own, it is treated by the view as a layer that may paint anywhere, as the
// next test expects.
class TOwnLayer : public TBitmapLayer {
public:
    using TBitmapLayer::TBitmapLayer;
};

TPositionedLayer* AddOwnLayer(TPage& p)
{
    TOwnLayer* own = p.View.Layers().Add<TOwnLayer>();
    own->Bitmap().SetSize(2, 2, clRed32);
    own->SetLocation({1, 1, 3, 3});
    return own;
}

// A pixel far from every layer, marked in the buffer: repainted only by a whole repaint.
constexpr QPoint FarAway(195, 2);
constexpr TColor32 Mark = 0x12345678u;

} // namespace

TEST(ImageViewAreas, ALayerThatMayPaintAnywhereRepaintsEverythingWhenItChanges)
{
    struct TCase {
        const char* Name;
        std::function<TPositionedLayer*(TPage&)> Setup;   // answers the layer to move
    };
    const TCase cases[] = {
        {"a layer with a paint handler", [](TPage& p) {
             // An empty handler still counts, because the view cannot know what a handler draws.
             p.Layers[1]->OnPaint = [](TCustomLayer*, TBitmap32&) {};
             return p.Layers[1];
         }},
        {"a layer of a class of its own", [](TPage& p) { return AddOwnLayer(p); }},
    };
    for (const TCase& c : cases) {
        TPage page(2.0f, TStretchFilter::sfNearest, QSize(200, 160));
        TPositionedLayer* layer = c.Setup(page);
        page.View.PaintBuffer();
        page.View.Buffer().SetPixel(FarAway.x(), FarAway.y(), Mark);
        Move(layer, 1, 1);
        page.View.PaintBuffer();
        // The mark is gone, so the whole buffer was repainted.
        EXPECT_NE(page.View.Buffer().Pixel(FarAway.x(), FarAway.y()), Mark) << c.Name;
        EXPECT_TRUE(page.RepaintIsWhole()) << c.Name;
    }
}

TEST(ImageViewAreas, PaintersThatMayPaintAnywhereAreKeptToTheChangedArea)
{
    struct TCase {
        const char* Name;
        std::function<void(TPage&)> Setup;
    };
    const TCase cases[] = {
        {"a custom paint stage", [](TPage& p) {
             // Stage 0 becomes a custom stage that clears the whole bitmap it is given, so only
             // the view's clip can keep it off the mark.
             p.View.PaintStages().Items(0).Stage = PST_CUSTOM;
             p.View.OnPaintStage = [](TCustomImage32&, TBitmap32& b, int) { b.Clear(clGray32); };
         }},
        {"a layer of a class of its own", [](TPage& p) { AddOwnLayer(p); }},
        {"the bitmap's frame", [](TPage& p) { p.View.PaintStages().Items(4).RunTime = true; }},
    };
    for (const TCase& c : cases) {
        TPage page(2.0f, TStretchFilter::sfNearest, QSize(200, 160));
        c.Setup(page);
        page.View.PaintBuffer();
        page.View.Buffer().SetPixel(FarAway.x(), FarAway.y(), Mark);
        Move(page.Layers[4], 1, 1);
        page.View.PaintBuffer();
        // Here the mark survives: with these painters the repaint is still kept to the changed
        // area, unlike a changed layer that may paint anywhere.
        EXPECT_EQ(page.View.Buffer().Pixel(FarAway.x(), FarAway.y()), Mark) << c.Name;
        page.Whole();   // takes the mark away
        Move(page.Layers[4], -3, 2);
        EXPECT_TRUE(page.RepaintIsWhole()) << c.Name;
    }
}

TEST(ImageViewAreas, AChangeThatAsksForNoRepaintShowsAtTheNext)
{
    TPage page(1.0f, TStretchFilter::sfNearest);
    // LOB_NO_UPDATE is or-ed into the current options, so the other options stay as they are.
    page.Layers[0]->SetLayerOptions(page.Layers[0]->LayerOptions() | LOB_NO_UPDATE);
    int invalidations = 0;
    page.View.OnInvalidate = [&](TCustomImage32&) { ++invalidations; };
    Move(page.Layers[0], 10, 10);
    EXPECT_EQ(invalidations, 0);
    Move(page.Layers[5], 1, 0);
    EXPECT_GT(invalidations, 0);
    // The later repaint must also show layer 0 at its new place, although that move raised no
    // invalidation.
    EXPECT_TRUE(page.RepaintIsWhole());
}

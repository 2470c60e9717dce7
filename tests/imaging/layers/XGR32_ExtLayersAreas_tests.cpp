// The picture layers of the image editor repaint only what changed: a turned layer that moves,
// is resized or is drawn on repaints the areas it covered and covers, and the buffer is byte for
// byte what a whole repaint gives.
#include "imaging/layers/XGR32_ExtLayers.h"

#include "imaging/files/XGR32_Procedures.h"
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "platform/widgets/ImageView.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

struct TEditorPicture {
    TImgView32 View;
    std::vector<TExtBitmapLayer*> Layers;

    explicit TEditorPicture(float zoom, TStretchFilter filter)
    {
        View.SetSize(160, 140);
        View.SetScale(zoom);
        View.Bitmap().SetSize(70, 60);
        std::mt19937 random(5);
        for (int i = 0; i < 70 * 60; ++i)
            View.Bitmap().Bits()[i] = random() | 0xFF000000u;
        for (int i = 0; i < 4; ++i) {
            auto* layer = View.Layers().Add<TExtBitmapLayer>();
            TBitmap32& b = layer->Bitmap();
            b.SetSize(9 + 4 * i, 7 + 3 * i);
            for (int k = 0; k < b.Width() * b.Height(); ++k)
                b.Bits()[k] = random();
            b.SetDrawMode(TDrawMode::dmBlend);
            b.SetStretchFilter(filter);
            layer->SetScaled(true);
            layer->SetCropped(i == 1);
            layer->SetPivotAnchor(0);
            layer->SetPosition(TFloat(8 * i - 3), TFloat(9 * i - 2));
            layer->SetAngle(TFloat(25 * i));
            Layers.push_back(layer);
        }
        View.PaintBuffer();
    }
    std::vector<TColor32> Buffer()
    {
        const TBitmap32& b = View.PaintBuffer();
        return std::vector<TColor32>(b.Bits(), b.Bits() + b.Width() * b.Height());
    }
    std::vector<TColor32> Whole()
    {
        View.Invalidate();
        return Buffer();
    }
};

} // namespace

TEST(XGR32_ExtLayersAreas, APictureLayerPaintsWithinItsTurnedBounds)
{
    TCustomImage32 view;
    view.SetScaleMode(TScaleMode::smScale);
    view.SetBitmapAlign(TBitmapAlign::baTopLeft);
    view.SetSize(200, 200);
    view.Bitmap().SetSize(100, 100, clWhite32);
    auto* layer = view.Layers().Add<TExtBitmapLayer>();
    EXPECT_EQ(layer->PaintedArea(), QRect()) << "an empty bitmap paints nothing";
    layer->Bitmap().SetSize(40, 30, clRed32);
    layer->SetScaled(true);
    layer->SetPosition(10, 20);
    // Pixel positions 0..39 and 0..29 land on 10..49 and 20..49; half a pixel more each way,
    // rounded to even.
    EXPECT_EQ(layer->PaintedArea(), QRect(QPoint(10, 20), QPoint(50, 50)));
    view.SetScale(2);
    EXPECT_EQ(layer->PaintedArea(), QRect(QPoint(20, 40), QPoint(98, 98)));
    layer->SetVisible(false);
    EXPECT_EQ(layer->PaintedArea(), QRect());
}

TEST(XGR32_ExtLayersAreas, ChangesRepaintTheSameBytesAsAWholeRepaint)
{
    struct Change {
        const char* What;
        std::function<void(TEditorPicture&)> Do;
    };
    const Change changes[] = {
        {"moved", [](TEditorPicture& p) { p.Layers[2]->SetPosition(30, 5); }},
        {"turned", [](TEditorPicture& p) { p.Layers[1]->SetAngle(-60); }},
        {"scaled", [](TEditorPicture& p) { p.Layers[0]->SetScaling(2.5f, 0.5f); }},
        {"skewed", [](TEditorPicture& p) { p.Layers[3]->SetSkew(0.4f, 0); }},
        {"shrunk", [](TEditorPicture& p) { p.Layers[3]->Bitmap().SetSize(5, 4, clBlue32); }},
        {"grown", [](TEditorPicture& p) { p.Layers[0]->Bitmap().SetSize(30, 30, 0x80FF00FFu); }},
        {"hidden", [](TEditorPicture& p) { p.Layers[2]->SetVisible(false); }},
        {"drawn on", [](TEditorPicture& p) { p.Layers[2]->Bitmap().FillRect(2, 2, 6, 5, clRed32); }},
        {"uncropped", [](TEditorPicture& p) { p.Layers[1]->SetCropped(false); }},
        {"freed", [](TEditorPicture& p) { p.Layers[3]->Free(); }},
    };
    for (const float zoom : {1.0f, 2.0f, 1.5f})
        for (const TStretchFilter filter : {TStretchFilter::sfNearest, TStretchFilter::sfLinear})
            for (const Change& c : changes) {
                TEditorPicture p(zoom, filter);
                c.Do(p);
                const std::vector<TColor32> repainted = p.Buffer();
                EXPECT_EQ(repainted, p.Whole()) << c.What << " at zoom " << zoom << " filter " << int(filter);
            }
}

TEST(XGR32_ExtLayersAreas, TheSelectionFrameKeepsToTheAreaBeingRepainted)
{
    // Areas across the frame's outline, a corner handle, the pivot mark and none of them: a
    // repaint of one area leaves the buffer as a whole repaint paints it, the frame included.
    for (const float zoom : {1.0f, 1.5f}) {
        TEditorPicture p(zoom, TStretchFilter::sfLinear);
        auto* frame = p.View.Layers().Add<TExtRubberBandLayer>();
        frame->SetHandleSize(4);
        frame->SetHandleFill(clWhite32);
        frame->SetHandleFrame(clBlack32);
        frame->SetChildLayer(p.Layers[2]);
        p.Whole();
        const QRect areas[] = {QRect(20, 10, 12, 9), QRect(0, 0, 160, 5), QRect(35, 35, 30, 30), QRect(70, 20, 3, 40),
                               QRect(120, 100, 20, 20)};
        for (const QRect& area : areas) {
            // The area is painted afresh from the background up; the frame must show there again.
            p.View.InvalidateArea(area);
            const std::vector<TColor32> repainted = p.Buffer();
            EXPECT_EQ(repainted, p.Whole()) << area.x() << "," << area.y() << " at zoom " << zoom;
        }
    }
}

TEST(XGR32_ExtLayersAreas, AFrameDragRepaintsTheSameBytesAsAWholeRepaint)
{
    TEditorPicture p(1.5f, TStretchFilter::sfLinear);
    auto* frame = p.View.Layers().Add<TExtRubberBandLayer>();
    frame->SetChildLayer(p.Layers[2]);
    p.View.PaintBuffer();
    frame->SetPosition(12, 30);
    frame->TransformChanged();
    const std::vector<TColor32> repainted = p.Buffer();
    EXPECT_EQ(repainted, p.Whole());
}

TEST(XGR32_ExtLayersAreas, TheCheckerboardStageKeepsToTheAreaBeingRepainted)
{
    // The image editor's background: a custom stage that only paints the checkerboard, marked
    // as keeping to the clip; moves of a layer over it repaint the same bytes as a whole repaint.
    TEditorPicture p(1.5f, TStretchFilter::sfNearest);
    EnableCustomBackgroundStage(&p.View);
    p.View.PaintStages().Items(0).KeepsToClip = true;
    p.View.OnPaintStage = [](TCustomImage32& view, TBitmap32& buffer, int stage) {
        PaintCheckerboardStage(&view, buffer, stage, 3);
    };
    p.View.SetScrollPos(0, 0);
    p.Whole();
    for (const TFloat x : {-20.0f, 40.0f, 90.0f}) {
        p.Layers[3]->SetPosition(x, 50);
        const std::vector<TColor32> repainted = p.Buffer();
        EXPECT_EQ(repainted, p.Whole()) << x;
    }
    // Clipped, the checkerboard is the whole one inside the clip and nothing outside.
    TBitmap32 whole(40, 30), clipped(40, 30);
    clipped.Clear(clBlack32);
    PaintCheckerboard(whole, QPoint(5, 6), QPoint(30, 20), 2);
    const QRect clip(3, 4, 20, 10);
    PaintCheckerboard(clipped, QPoint(5, 6), QPoint(30, 20), 2, clip);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(clipped.Pixel(x, y), clip.contains(x, y) ? whole.Pixel(x, y) : clBlack32) << x << "," << y;
}

// Redraw of an image editor's view at zoom 1: a 2048 x 2048 image with the grid, 10 picture
// layers of 512 x 512 (varying alpha, blended; every other one turned and scaled) and the
// selection frame, in redraws per second. The aim is at least 60. The yardstick of the same
// run: the same view with the platform's unturned bitmap layers and neither grid nor frame.
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/widgets/ImageView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int ViewSize = 2048;
constexpr int LayerSize = 512;
constexpr int LayerCount = 10;

// Each value is cast to uint8_t, so channels wrap every 256 steps. The fourth one therefore cycles
// across each layer, and the blended layers show through in changing amounts.
void FillPicture(TBitmap32& b, int w, int h, int seed)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x + seed * 40), uint8_t(y * 3 + seed), uint8_t((x ^ y) + seed * 7),
                                     uint8_t(x * 2 + y + seed * 31)));
}

void SetUpView(TCustomImage32& view)
{
    view.SetBitmapAlign(TBitmapAlign::baTopLeft);
    view.SetSize(ViewSize, ViewSize);
    FillPicture(view.Bitmap(), ViewSize, ViewSize, 0);
    // OR-ing 0xFF000000 sets the top byte of each of the ViewSize * ViewSize pixels, which
    // overrides FillPicture's varying values there so the background is opaque. The loop relies on
    // SetSize having made Bits() exactly that many pixels.
    for (int i = 0; i < ViewSize * ViewSize; ++i)
        view.Bitmap().Bits()[i] |= 0xFF000000u;
}

// Spreads the layers using modulo 1536 (ViewSize - LayerSize), so each unturned 512 x 512 layer
// fits inside the view. For i = 5 this gives x = 1985 % 1536 = 449 and y = 1055. Both benchmarks
// use it, so the yardstick draws at the same places.
TFloatPoint LayerPosition(int i) { return {TFloat((i * 397) % (ViewSize - LayerSize)), TFloat((i * 211) % (ViewSize - LayerSize))}; }

void EditorView(benchmark::State& state)
{
    TCustomImage32 view;
    SetUpView(view);
    TGridLayer* grid = view.Layers().Add<TGridLayer>();
    grid->SetScaled(true);
    grid->SetVisible(true);
    TExtBitmapLayer* last = nullptr;
    for (int i = 0; i < LayerCount; ++i) {
        TExtBitmapLayer* layer = view.Layers().Add<TExtBitmapLayer>();
        FillPicture(layer->Bitmap(), LayerSize, LayerSize, i + 1);
        layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
        // Layers 1, 5 and 9 use the linear filter. With the odd-index rule below they are also
        // turned, while turned layers 3 and 7 stay nearest.
        layer->Bitmap().SetStretchFilter(i % 4 == 1 ? TStretchFilter::sfLinear : TStretchFilter::sfNearest);
        layer->SetScaled(true);
        const TFloatPoint p = LayerPosition(i);
        layer->SetPosition(p.X, p.Y);
        // Odd layers turn by 15 * i degrees (15, 45, 75, 105, 135) and scale by 1.2 x 0.9 about
        // pivot anchor 0.
        if (i % 2 == 1) {
            layer->SetPivotAnchor(0);
            layer->SetAngle(TFloat(15 * i));
            layer->SetScaling(1.2f, 0.9f);
        }
        last = layer;
    }
    // The frame snaps to the grid and is tied to the last picture layer (i = 9), the one held in
    // last.
    TExtRubberBandLayer* frame = view.Layers().Add<TExtRubberBandLayer>();
    frame->SetHandleFill(clWhite32);
    frame->SetHandleFrame(clBlack32);
    frame->SetSnapGrid(grid);
    frame->SetChildLayer(last);
    for (auto _ : state) {
        view.Invalidate();
        benchmark::DoNotOptimize(view.PaintBuffer().Bits());
    }
    state.counters["redraws/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void PlatformLayersOnly(benchmark::State& state)
{
    TCustomImage32 view;
    SetUpView(view);
    for (int i = 0; i < LayerCount; ++i) {
        TBitmapLayer* layer = view.Layers().Add<TBitmapLayer>();
        FillPicture(layer->Bitmap(), LayerSize, LayerSize, i + 1);
        layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
        layer->SetScaled(true);
        const TFloatPoint p = LayerPosition(i);
        // The rectangle is left, top, right, bottom, so each plain layer covers exactly 512 x 512
        // at its LayerPosition, with no turn or scale.
        layer->SetLocation({p.X, p.Y, p.X + LayerSize, p.Y + LayerSize});
    }
    for (auto _ : state) {
        view.Invalidate();
        benchmark::DoNotOptimize(view.PaintBuffer().Bits());
    }
    state.counters["redraws/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(EditorView)->Unit(benchmark::kMillisecond);
BENCHMARK(PlatformLayersOnly)->Unit(benchmark::kMillisecond);

// Redraw of a 208 x 320 page of 40 bitmap layers (mixed sizes, half of them with alpha) at
// zoom 1 and zoom 3, in frames per second. The aim at zoom 1 is at least 500 frames per second.
#include "platform/widgets/ImageView.h"

#include <benchmark/benchmark.h>

namespace {

void PageRedraw(benchmark::State& state)
{
    const float zoom = float(state.range(0));
    TCustomImage32 view;
    view.SetScaleMode(TScaleMode::smScale);
    view.SetScale(zoom);
    view.SetSize(int(208 * zoom), int(320 * zoom));
    view.Bitmap().SetSize(208, 320, Gray32(200));
    for (int i = 0; i < 40; ++i) {
        TBitmapLayer* layer = view.Layers().Add<TBitmapLayer>();
        const int w = 10 + (i * 37) % 150;
        const int h = 10 + (i * 53) % 120;
        const bool alpha = i % 2 == 1;
        layer->Bitmap().SetSize(w, h, alpha ? 0x80FF8000u : 0xFF2060A0u);
        layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
        layer->Bitmap().SetStretchFilter(i % 4 == 0 ? TStretchFilter::sfLinear : TStretchFilter::sfNearest);
        layer->SetScaled(true);
        layer->SetCropped(true);
        const float x = float((i * 29) % (208 - 10));
        const float y = float((i * 41) % (320 - 10));
        layer->SetLocation({x, y, x + float(w), y + float(h)});
    }
    for (auto _ : state) {
        view.Invalidate();
        benchmark::DoNotOptimize(view.PaintBuffer().Bits());
    }
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(PageRedraw)->ArgName("zoom")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

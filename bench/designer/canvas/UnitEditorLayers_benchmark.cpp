// Redraw of a page of 40 objects of every kind on the 208 x 320 screen, as the page editor
// shows it, at zoom 1 and zoom 3, in redraws per second ("fps"). Aims: at least 2000 at zoom 1
// and 250 at zoom 3. The yardsticks in the same run: QPainter compositing the same 40 layer
// bitmaps over the screen picture, non-premultiplied (as our pixels are) and premultiplied.

#include "common/BenchApplication.h"
#include "designer/BenchPage.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "platform/widgets/ImageView.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

/** The page editor's view: the screen picture at the zoom, one layer per object on a normal
 *  page (offset 25). */
struct TPageView {
    explicit TPageView(float zoom)
    {
        BenchPage::FillPage(Page);
        View.SetScale(zoom);
        View.SetSize(int(208 * zoom), int(320 * zoom));
        View.Bitmap().SetSize(208, 320, Gray32(230));
        for (int i = 0; i < Page.Count(); ++i)
            TPageObjectLayer::Create(View.Layers(), Page.Items(i), {}, 0, 25);
    }
    TPageObjectsList Page;
    TImgView32 View;
};

void PageRedraw(benchmark::State& state)
{
    TBenchApplication application;
    TSkinModule module;
    TPageView page(float(state.range(0)));
    for (auto _ : state) {
        page.View.Invalidate();
        benchmark::DoNotOptimize(page.View.PaintBuffer().Bits());
    }
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// The same layer bitmaps at the same places drawn by QPainter; linear layers smoothly.
void QPainterRedraw(benchmark::State& state, QImage::Format format)
{
    TBenchApplication application;
    TSkinModule module;
    const float zoom = float(state.range(0));
    TPageView page(zoom);
    const QImage screen = page.View.Bitmap().AsQImage().convertToFormat(format);
    struct TDraw {
        QImage Image;
        QRectF Rect;
        bool Smooth;
    };
    std::vector<TDraw> draws;
    for (int i = 0; i < page.View.Layers().Count(); ++i) {
        auto* layer = static_cast<TPageObjectLayer*>(page.View.Layers().Items(i));
        const TFloatRect r = layer->Location();
        draws.push_back({layer->Bitmap().AsQImage().convertToFormat(format),
                         QRectF(r.Left * zoom, r.Top * zoom, r.Width() * zoom, r.Height() * zoom),
                         layer->Bitmap().StretchFilter() != TStretchFilter::sfNearest});
    }
    QImage target(int(208 * zoom), int(320 * zoom), format);
    for (auto _ : state) {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(target.rect(), screen);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const TDraw& d : draws) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, d.Smooth);
            p.drawImage(d.Rect, d.Image);
        }
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void QPainterStraightAlpha(benchmark::State& state) { QPainterRedraw(state, QImage::Format_ARGB32); }
void QPainterPremultiplied(benchmark::State& state) { QPainterRedraw(state, QImage::Format_ARGB32_Premultiplied); }

} // namespace

BENCHMARK(PageRedraw)->ArgName("zoom")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(QPainterStraightAlpha)->ArgName("zoom")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(QPainterPremultiplied)->ArgName("zoom")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Redraw of a skin page in the image view, as the page editor shows it: a 208 x 320 page picture
// with 40 bitmap layers of various sizes on it, each a picture with varying alpha (soft edges,
// see-through parts, cut-outs), at zoom 1 and at zoom 3 with nearest and with linear
// resampling; in redraws per second of processor time ("redraws", all threads counted, so that
// a painter that hands work to helper threads is measured by all it spends). The yardstick in
// the same run is QPainter drawing the same page from premultiplied images.
//
// Aims: zoom 1 at least 2000 redraws per second; zoom 3 at least 250 (nearest) and 120 (linear).
// BM_PageDrag: one object dragged across the page by its selection frame, a pixel per move, as
// the page editor drags; the view repaints only where the object and its frame were and are
// ("moves" per second; the page editor aims at 1000).
// Run with GLIBC_TUNABLES=glibc.malloc.hugetlb=1.
#include "platform/widgets/ImageView.h"
#include "platform/widgets/RubberBandLayer.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int PageWidth = 208, PageHeight = 320, LayerCount = 40;

// The page background: an opaque picture with a vertical gradient and a soft pattern.
void PaintPage(TBitmap32& page)
{
    page.SetSize(PageWidth, PageHeight);
    for (int y = 0; y < PageHeight; ++y)
        for (int x = 0; x < PageWidth; ++x)
            page.SetPixel(x, y, Color32(uint8_t(40 + y / 3), uint8_t(60 + (x ^ y) % 64), uint8_t(200 - y / 2)));
}

// Layer i: a picture of its own size with colour ramps and alpha that is opaque in the middle,
// fading at a soft rounded edge, with see-through holes in some and a tinted glass in others.
void PaintLayer(TBitmap32& b, int i, int w, int h)
{
    b.SetSize(w, h);
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - cx) / (cx + 0.5), dy = (y - cy) / (cy + 0.5);
            const double edge = 1.0 - std::sqrt(dx * dx + dy * dy) * 0.9;
            double a = std::clamp(edge * 6.0, 0.0, 1.0) * 255.0;
            if (i % 3 == 1 && ((x / 6 + y / 6) % 4 == 0))
                a = 0;   // holes
            if (i % 3 == 2)
                a *= 0.55;   // glass
            b.SetPixel(x, y, Color32(uint8_t(x * 255 / w), uint8_t(i * 6), uint8_t(y * 255 / h), uint8_t(a)));
        }
}

struct TLayerPlace {
    int X, Y, W, H;
};

std::vector<TLayerPlace> Places()
{
    std::vector<TLayerPlace> places;
    for (int i = 0; i < LayerCount; ++i) {
        const int w = 10 + (i * 37) % 150;
        const int h = 10 + (i * 53) % 120;
        places.push_back({(i * 29) % (PageWidth - 10), (i * 41) % (PageHeight - 10), w, h});
    }
    return places;
}

// The page built through the platform's view and layers, as the editors build it.
struct TPageView {
    TCustomImage32 View;

    TPageView(int zoom, TStretchFilter filter)
    {
        View.SetScaleMode(TScaleMode::smScale);
        View.SetScale(float(zoom));
        View.SetSize(PageWidth * zoom, PageHeight * zoom);
        PaintPage(View.Bitmap());
        View.Bitmap().SetStretchFilter(filter);
        const std::vector<TLayerPlace> places = Places();
        for (int i = 0; i < LayerCount; ++i) {
            const TLayerPlace& p = places[size_t(i)];
            TBitmapLayer* layer = View.Layers().Add<TBitmapLayer>();
            PaintLayer(layer->Bitmap(), i, p.W, p.H);
            layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
            layer->Bitmap().SetStretchFilter(filter);
            layer->SetScaled(true);
            layer->SetCropped(true);
            layer->SetLocation({float(p.X), float(p.Y), float(p.X + p.W), float(p.Y + p.H)});
        }
        View.PaintBuffer();
    }
};

void Redraw(benchmark::State& state, int zoom, TStretchFilter filter)
{
    TPageView page(zoom, filter);
    for (auto _ : state) {
        page.View.Invalidate();
        benchmark::DoNotOptimize(page.View.PaintBuffer().Bits());
        benchmark::ClobberMemory();
    }
    state.counters["redraws"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Drag(benchmark::State& state, int zoom, TStretchFilter filter)
{
    TPageView page(zoom, filter);
    TBitmapLayer* dragged = static_cast<TBitmapLayer*>(page.View.Layers().Items(LayerCount / 2));
    TRubberbandLayer* frame = page.View.Layers().Add<TRubberbandLayer>();
    frame->SetChildLayer(dragged);
    page.View.PaintBuffer();
    int step = 0;
    for (auto _ : state) {
        // Back and forth across 40 pixels.
        const float dx = (step++ / 40) % 2 ? -1.0f : 1.0f;
        const TFloatRect r = frame->Location();
        frame->SetLocation({r.Left + dx, r.Top, r.Right + dx, r.Bottom});
        benchmark::DoNotOptimize(page.View.PaintBuffer().Bits());
        benchmark::ClobberMemory();
    }
    state.counters["moves"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PageDrag_Zoom1(benchmark::State& state) { Drag(state, 1, TStretchFilter::sfNearest); }
void BM_PageDrag_Zoom3Linear(benchmark::State& state) { Drag(state, 3, TStretchFilter::sfLinear); }

void BM_PageRedraw_Zoom1(benchmark::State& state) { Redraw(state, 1, TStretchFilter::sfNearest); }
void BM_PageRedraw_Zoom3Nearest(benchmark::State& state) { Redraw(state, 3, TStretchFilter::sfNearest); }
void BM_PageRedraw_Zoom3Linear(benchmark::State& state) { Redraw(state, 3, TStretchFilter::sfLinear); }

// The yardstick: QPainter composing the same page from premultiplied images.
QImage Premultiplied(const TBitmap32& b)
{
    return b.AsQImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void PainterRedraw(benchmark::State& state, int zoom, bool smooth)
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    TBitmap32 pageBitmap;
    PaintPage(pageBitmap);
    const QImage page = Premultiplied(pageBitmap);
    const std::vector<TLayerPlace> places = Places();
    std::vector<QImage> layers;
    for (int i = 0; i < LayerCount; ++i) {
        TBitmap32 b;
        PaintLayer(b, i, places[size_t(i)].W, places[size_t(i)].H);
        layers.push_back(Premultiplied(b));
    }
    QImage buffer(PageWidth * zoom, PageHeight * zoom, QImage::Format_ARGB32_Premultiplied);
    const QRect pageRect(0, 0, PageWidth * zoom, PageHeight * zoom);
    for (auto _ : state) {
        QPainter painter(&buffer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.setClipRect(pageRect);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(pageRect, page);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (int i = 0; i < LayerCount; ++i) {
            const TLayerPlace& p = places[size_t(i)];
            painter.drawImage(QRect(p.X * zoom, p.Y * zoom, p.W * zoom, p.H * zoom), layers[size_t(i)]);
        }
        painter.end();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.counters["redraws"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_QPainterReference_Zoom1(benchmark::State& state) { PainterRedraw(state, 1, false); }
void BM_QPainterReference_Zoom3Nearest(benchmark::State& state) { PainterRedraw(state, 3, false); }
void BM_QPainterReference_Zoom3Linear(benchmark::State& state) { PainterRedraw(state, 3, true); }

} // namespace

BENCHMARK(BM_QPainterReference_Zoom1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PageRedraw_Zoom1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_QPainterReference_Zoom3Nearest)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PageRedraw_Zoom3Nearest)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_QPainterReference_Zoom3Linear)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PageRedraw_Zoom3Linear)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PageDrag_Zoom1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PageDrag_Zoom3Linear)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

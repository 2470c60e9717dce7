// The image editor at work on a large picture:
// - opening the editor on a handed-in 2048 x 2048 bitmap (reset, the copy into the background);
// - redrawing its view at zoom 1 with the checkerboard, the grid, 10 picture layers of
//   1024 x 1024 (varying alpha, blended; every other one turned and scaled) and the selection
//   frame on the selected one, in a control of 2048 x 1536 and of 1280 x 960 (a large window's
//   view), on every core and on one thread (threads:0, threads:1), beside the background alone
//   in the same control; aims: at least 60 redraws per second of wall time on every core and at
//   least 2 x the yardstick, and on one thread at least the yardstick; the yardstick
//   (QPainterTenLayers) is QPainter drawing the same background and layers, turned and scaled
//   alike, from premultiplied images on one thread;
// - the redraw while a stroke is drawn on the selected layer or the layer is dragged, with the
//   top one or the fourth from the top selected (the view keeps the picture of what lies below
//   the selected layer);
// - the program's processor time over the second after one such redraw on every core (ms of
//   processor time of all its threads; the aim is none: the drawing threads sleep once the
//   drawing ends), beside the redraw's own processor time;
// - flattening those layers onto a copy of the background (Export, Copy), in megapixels of
//   layer pixels per second, beside the yardstick of the same run: a plain loop of the cmBlend
//   formula over as many pixels (the loop of the blend benchmark).
#include "imageeditor/ImageEditorDocument.h"

#include "../../tests/imageeditor/support/FakeImageEditorHost.h"

#include "common/ProcessorSeconds.h"
#include "platform/gfx/DrawThreads.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int ImageSize = 2048;
constexpr int LayerSize = 1024;
constexpr int LayerCount = 10;
constexpr double LayerPixels = double(LayerCount) * LayerSize * LayerSize;

void FillPicture(TBitmap32& b, int w, int h, int seed, bool opaque)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t a = opaque ? 255 : uint8_t(std::clamp(((x + 2 * y + seed * 90) % 700) - 200, 0, 255));
            b.SetPixel(x, y, Color32(uint8_t(x / 4 + seed * 40), uint8_t(y / 4 + seed), uint8_t((x ^ y) / 8 + seed * 7), a));
        }
}

struct TEditor {
    TImgView32 View;
    TFakeImageEditorHost Host;
    TImgDataModule Settings;
    TImageEditorDocument Doc{View, Host, Settings};
    TBitmap32 Target;

    TEditor()
    {
        Host.Doc = &Doc;
        Host.Visible = true;   // already open: no modal loop in a benchmark
        View.OnPaintStage = [this](TCustomImage32&, TBitmap32& buffer, int stage) { Doc.ImgViewPaintStage(buffer, stage); };
        View.SetSize(ImageSize, ImageSize);
        FillPicture(Target, ImageSize, ImageSize, 0, true);
    }

    void Open() { Doc.ExecuteFor(&Target); }

    void AddLayers()
    {
        for (int i = 0; i < LayerCount; ++i) {
            Doc.Execute(TImgAction::NewEmptyLayer);
            TExtBitmapLayer* layer = Doc.SelectedLayer();
            FillPicture(layer->Bitmap(), LayerSize, LayerSize, i + 1, false);
            layer->SetPivotAnchor(0);
            layer->SetPosition(TFloat((i * 97) % (ImageSize - LayerSize)), TFloat((i * 61) % (ImageSize - LayerSize)));
            if (i % 2) {
                layer->SetAngle(TFloat(15 + 7 * i));
                layer->SetScaling(0.9, 1.1);
            }
        }
        Doc.LayerListSelectItem(3);
    }
};

void BM_OpenForBitmap(benchmark::State& state)
{
    TEditor editor;
    for (auto _ : state) {
        editor.Open();
        benchmark::DoNotOptimize(editor.View.Bitmap().Bits());
    }
    state.counters["opens/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// state.range(0): the control's width and height (the whole image, or a large window's viewport
// centred on it); state.range(1): with the 10 layers, or the background alone as a yardstick;
// state.range(2): the drawing threads (0 every core).
void BM_RedrawTenLayers(benchmark::State& state)
{
    const int threads = DrawThreads();
    SetDrawThreads(int(state.range(2)));
    TEditor editor;
    editor.View.SetSize(int(state.range(0)), int(state.range(0) * 3 / 4));
    editor.Open();
    if (state.range(1))
        editor.AddLayers();
    for (auto _ : state) {
        editor.View.Invalidate();
        benchmark::DoNotOptimize(editor.View.PaintBuffer().Bits());
    }
    SetDrawThreads(threads);
    state.counters["redraws/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// A redraw on every core, then a second in which the program draws nothing: what its threads
// cost the machine then.
void BM_ProcessorTimeAfterRedraw(benchmark::State& state)
{
    const int threads = DrawThreads();
    SetDrawThreads(0);
    TEditor editor;
    editor.View.SetSize(ImageSize, ImageSize * 3 / 4);
    editor.Open();
    editor.AddLayers();
    double redraw = 0, after = 0;
    for (auto _ : state) {
        const double start = ProcessorSeconds();
        editor.View.Invalidate();
        benchmark::DoNotOptimize(editor.View.PaintBuffer().Bits());
        const double drawn = ProcessorSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        redraw += drawn - start;
        after += ProcessorSeconds() - drawn;
    }
    SetDrawThreads(threads);
    const double runs = double(state.iterations());
    state.counters["cpuMsRedraw"] = benchmark::Counter(redraw * 1e3 / runs);
    state.counters["cpuMsSecondAfter"] = benchmark::Counter(after * 1e3 / runs);
}

// The yardstick of the redraw: QPainter on one thread drawing the background and the 10 layers
// of AddLayers at the same places, turned and scaled as they are (nearest, as their bitmaps
// draw), from premultiplied images, into an image of the control's size.
void QPainterTenLayers(benchmark::State& state)
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    TBitmap32 background;
    FillPicture(background, ImageSize, ImageSize, 0, true);
    const QImage back = background.AsQImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<QImage> layers;
    std::vector<QTransform> places;
    for (int i = 0; i < LayerCount; ++i) {
        TBitmap32 b;
        FillPicture(b, LayerSize, LayerSize, i + 1, false);
        layers.push_back(b.AsQImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // As the layer's matrix: about its centre, scaled, then turned (counter-clockwise for a
        // positive angle), then placed.
        const double pivot = LayerSize / 2;
        QTransform t;
        t.translate((i * 97) % (ImageSize - LayerSize) + pivot, (i * 61) % (ImageSize - LayerSize) + pivot);
        if (i % 2) {
            t.rotate(-(15 + 7 * i));
            t.scale(0.9, 1.1);
        }
        t.translate(-pivot, -pivot);
        places.push_back(t);
    }
    QImage buffer(ImageSize, ImageSize * 3 / 4, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&buffer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, back);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (int i = 0; i < LayerCount; ++i) {
            painter.setTransform(places[size_t(i)]);
            painter.drawImage(0, 0, layers[size_t(i)]);
        }
        painter.end();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    state.counters["redraws/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FlattenTenLayers(benchmark::State& state)
{
    TEditor editor;
    editor.Open();
    editor.AddLayers();
    TBitmap32 result;
    for (auto _ : state) {
        editor.Doc.FlattenedImage(result);
        benchmark::DoNotOptimize(result.Bits());
    }
    state.counters["MPixels"] = benchmark::Counter(LayerPixels / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

enum TEditing { Stroke, Drag };

// state.range(0): the control's width; state.range(1): a stroke or a drag; state.range(2): the
// selected layer's row in the layer list (0 the top one).
void BM_RedrawWhileEditing(benchmark::State& state)
{
    TEditor editor;
    editor.View.SetSize(int(state.range(0)), int(state.range(0) * 3 / 4));
    editor.Open();
    editor.AddLayers();
    editor.Doc.LayerListSelectItem(int(state.range(2)));
    TExtBitmapLayer* layer = editor.Doc.SelectedLayer();
    editor.View.PaintBuffer();
    const TFloat x = layer->PositionX(), y = layer->PositionY();
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (state.range(1) == Stroke)
            layer->Bitmap().FillRect(step % 900, 300, step % 900 + 3, 303, 0xFF2040C0u);
        else
            layer->SetPosition(x + TFloat(step % 2), y);
        benchmark::DoNotOptimize(editor.View.PaintBuffer().Bits());
    }
    state.counters["redraws/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The yardstick: the cmBlend formula as a plain loop over as many pixels.
void BM_ReferenceBlendLoop(benchmark::State& state)
{
    TBitmap32 src, dst;
    FillPicture(src, LayerSize, LayerSize, 1, false);
    FillPicture(dst, LayerSize, LayerSize, 0, true);
    const size_t count = size_t(LayerSize) * LayerSize;
    for (auto _ : state) {
        for (int layer = 0; layer < LayerCount; ++layer) {
            const TColor32* s = src.Bits();
            TColor32* d = dst.Bits();
            for (size_t i = 0; i < count; ++i) {
                const TColor32 f = s[i], b = d[i];
                const uint32_t a = f >> 24;
                const uint32_t ba = b >> 24;
                const uint32_t r = (((f >> 16) & 255) * a + ((b >> 16) & 255) * (255 - a) + 127) / 255;
                const uint32_t g = (((f >> 8) & 255) * a + ((b >> 8) & 255) * (255 - a) + 127) / 255;
                const uint32_t bl = ((f & 255) * a + (b & 255) * (255 - a) + 127) / 255;
                const uint32_t al = ba + ((255 - ba) * a + 127) / 255;
                d[i] = (al << 24) | (r << 16) | (g << 8) | bl;
            }
        }
        benchmark::DoNotOptimize(dst.Bits());
        benchmark::ClobberMemory();
    }
    state.counters["MPixels"] = benchmark::Counter(LayerPixels / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_OpenForBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawTenLayers)
    ->ArgNames({"view", "layers", "threads"})
    ->Args({ImageSize, 1, 0})
    ->Args({ImageSize, 1, 1})
    ->Args({ImageSize, 0, 0})
    ->Args({1280, 1, 0})
    ->Args({1280, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ProcessorTimeAfterRedraw)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(QPainterTenLayers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RedrawWhileEditing)
    ->ArgNames({"view", "drag", "row"})
    ->ArgsProduct({{ImageSize, 1280}, {Stroke, Drag}, {0, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FlattenTenLayers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReferenceBlendLoop)->Unit(benchmark::kMillisecond);

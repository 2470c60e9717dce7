// A freehand stroke of the paint tools' soft brush as the image editor paints it: 1000 mouse
// moves with a brush of radius 16 (32 x 32, opacity 60, a stamp at every pixel) over a
// 2048 x 2048 picture layer, each move followed by the view's repaint of only the area it
// changed, in moves per second; the aim is 1000. Beside it in the same run: the same stroke
// with the whole view repainted after every move, and the bare stamping of the same lines with
// no view at all (the drawing library's own cost).
#include "common/BenchApplication.h"
#include "imageeditor/xImgFrameForTools.h"
#include "imaging/files/XGR32_Procedures.h"
#include "imaging/layers/XGR32_DrawProcedures.h"
#include "imaging/layers/XGR32_ExtLayers.h"
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/widgets/ImageView.h"

#include <QSlider>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int PictureSize = 2048;
constexpr int BrushSize = 32;
constexpr int Moves = 1000;

// Something like a photograph: colours and alpha that change from pixel to pixel.
void FillPicture(TBitmap32& b, bool withAlpha)
{
    b.SetSize(PictureSize, PictureSize);
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), uint8_t(x ^ y), withAlpha ? uint8_t((x + 2 * y) | 0x40) : 0xFF));
}

// A looping stroke over the part of the picture the view shows, 2 to 5 pixels a move.
std::vector<QPoint> StrokePoints()
{
    std::vector<QPoint> points;
    for (int i = 0; i <= Moves; ++i) {
        const double t = 2 * std::numbers::pi * i / Moves;
        points.emplace_back(int(1024 + 400 * std::cos(t)), int(1024 + 300 * std::sin(2 * t)));
    }
    return points;
}

// The editor's view of a 2048 x 2048 background and one layer of the same size selected for
// painting, 1024 x 768 on screen at zoom 1, centred. As the editor shows it: the checkerboard
// background stage, the hidden grid at the bottom and the selection frame on the layer.
struct TPaintedView {
    explicit TPaintedView(bool asTheEditor = false)
    {
        View.SetSize(1024, 768);
        if (asTheEditor) {
            EnableCustomBackgroundStage(&View);
            View.PaintStages().Items(0).KeepsToClip = true;
            View.OnPaintStage = [](TCustomImage32& view, TBitmap32& buffer, int stage) {
                PaintCheckerboardStage(&view, buffer, stage, 3);
            };
            View.Layers().Add<TGridLayer>();
        }
        FillPicture(View.Bitmap(), false);
        View.Bitmap().SetDrawMode(TDrawMode::dmBlend);
        Layer = View.Layers().Add<TExtBitmapLayer>();
        FillPicture(Layer->Bitmap(), true);
        Layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
        Layer->SetScaled(true);
        if (asTheEditor) {
            auto* frame = View.Layers().Add<TExtRubberBandLayer>();
            frame->SetChildLayer(Layer);
            frame->SetMouseEvents(false);
        }
        View.ScrollToCenter(PictureSize / 2.0f, PictureSize / 2.0f);
        Tools = std::make_unique<TFrameForImageTools>();
        Tools->SetToolLayer(Layer);
        Tools->SetTool(ptBrush);
        Tools->CToolSize->setValue(BrushSize);
        Tools->cToolOpacity->setValue(60);
        Tools->SetToolColor(0xFF3060C0u);
        View.PaintBuffer();
    }

    TImgView32 View;
    TExtBitmapLayer* Layer = nullptr;
    std::unique_ptr<TFrameForImageTools> Tools;
};

void Stroke(TPaintedView& v, const std::vector<QPoint>& points, int moves)
{
    v.Tools->ToolMouseDown(TMouseButton::mbLeft, ssLeft, points[0].x(), points[0].y());
    v.View.PaintBuffer();
    for (int i = 1; i <= moves; ++i) {
        v.Tools->ToolMouseMove(ssLeft, points[size_t(i)].x(), points[size_t(i)].y());
        benchmark::DoNotOptimize(v.View.PaintBuffer().Bits());
    }
}

void BrushStroke(benchmark::State& state)
{
    TBenchApplication app;
    TPaintedView v(state.range(0) != 0);
    v.Tools->OnToolPainted = [&v](const QRect& area) { v.View.InvalidateArea(ViewAreaOfBitmapArea(v.View, v.Layer, area)); };
    const std::vector<QPoint> points = StrokePoints();
    for (auto _ : state)
        Stroke(v, points, Moves);
    state.counters["moves/s"] = benchmark::Counter(double(Moves), benchmark::Counter::kIsIterationInvariantRate);
}

void BrushStrokeFullRepaint(benchmark::State& state)
{
    TBenchApplication app;
    TPaintedView v;
    // Without a handler the layer's bitmap reports its change: the whole view is repainted.
    const std::vector<QPoint> points = StrokePoints();
    constexpr int moves = 100;
    for (auto _ : state)
        Stroke(v, points, moves);
    state.counters["moves/s"] = benchmark::Counter(double(moves), benchmark::Counter::kIsIterationInvariantRate);
}

void BareStampLines(benchmark::State& state)
{
    TBitmap32 picture;
    FillPicture(picture, true);
    TBitmap32& stamp = GetStampBitmap();
    stamp.SetSize(BrushSize, BrushSize, 0xFF3060C0u);
    MakeSoftBrush32(stamp, 101 - 60);
    const std::vector<QPoint> points = StrokePoints();
    for (auto _ : state) {
        for (int i = 1; i <= Moves; ++i)
            StampLine32(picture, points[size_t(i - 1)].x(), points[size_t(i - 1)].y(), points[size_t(i)].x(),
                        points[size_t(i)].y(), BrushSize, 1);
        benchmark::DoNotOptimize(picture.Bits());
    }
    state.counters["moves/s"] = benchmark::Counter(double(Moves), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// 0: the view with the two pictures alone; 1: as the editor shows it.
BENCHMARK(BrushStroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BrushStrokeFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BareStampLines)->Unit(benchmark::kMillisecond);

// The page editor's view of a page of 40 objects of every kind on a normal page (both status
// bars), through the page editor's canvas itself.
//
// PageEditorRedraw: the whole view redrawn, in redraws per second ("fps"), with the view's
// "Interpolate" on (the default) and off. Aims: at least 2000 at zoom 1 and 250 at zoom 3.
// PageEditorDrag: a picture dragged by its selection frame back and forth across the page, a
// pixel a mouse move, 200 moves an iteration, the view's buffer brought up to date after every
// move, as the view does before it shows it ("moves" per second); the picture is the topmost
// one that no other object covers at its centre, where the drag grabs it, and a drag whose
// end (10 pixels left of its start) the picture does not reach fails the benchmark. Aim: at least 1000. The
// yardstick in the same run, PageEditorDragFullRedraw, redraws the whole view after each move
// instead of the areas the object and its frame were and are.

#include "common/BenchApplication.h"
#include "designer/BenchPage.h"
#include "designer/app/ProgramModule.h"
#include "designer/canvas/ObjectsListController.h"
#include "designer/canvas/PageEditorController.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "document/XSkin.h"
#include "document/XSkinPage.h"
#include "document/XSkinPageObjects.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/RubberBandLayer.h"

#include <QPoint>
#include <benchmark/benchmark.h>

namespace {

struct TEditedPage {
    explicit TEditedPage(int zoom)
    {
        RegisterPageObjectClasses();
        Page = Skin.SkinPagesList().Add();
        BenchPage::FillPage(Page->Objects());
        View.SetSize(208 * zoom, 320 * zoom);
        Canvas.ShowPage(Page);
        // Showing a page sets the zoom to 1.
        View.SetScale(float(zoom));
    }
    TBenchApplication Application;
    TSkinModule Module;
    TSkinComponent Skin;
    TSkinPage* Page = nullptr;
    TImgView32 View;
    TObjectsListController List;
    TPageEditorController Canvas{View, List};
};

void PageEditorRedraw(benchmark::State& state)
{
    TEditedPage edited(int(state.range(0)));
    // The view's "Interpolate" (on by default) stretches the screen picture linearly.
    if (state.range(1) == 0)
        edited.Canvas.ImageInterpolateClicked();
    for (auto _ : state) {
        edited.View.Invalidate();
        benchmark::DoNotOptimize(edited.View.PaintBuffer().Bits());
    }
    state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

constexpr int MovesPerDrag = 200;

// The topmost object layer under a point of the view, as a click finds it.
const TPageObjectLayer* TopmostObjectLayerAt(TImgView32& view, int x, int y)
{
    for (int i = view.Layers().Count() - 1; i >= 0; --i) {
        auto* layer = dynamic_cast<TPageObjectLayer*>(view.Layers().Items(i));
        if (layer && layer->Visible() && layer->MouseEvents() && layer->HitTest(x, y))
            return layer;
    }
    return nullptr;
}

// The centre of a layer on the view, where the mouse grabs it.
QPoint Centre(const TPageObjectLayer& layer)
{
    const TFloatRect r = layer.GetAdjustedLocation();
    return QPoint(int((r.Left + r.Right) / 2), int((r.Top + r.Bottom) / 2));
}

// A picture of the page that is topmost at its own centre, the highest such: a click there
// selects it and its frame takes the drag. Null when there is none.
TPageObjectLayer* TopmostPicture(TImgView32& view)
{
    for (int i = view.Layers().Count() - 1; i >= 0; --i) {
        auto* layer = dynamic_cast<TPageObjectLayer*>(view.Layers().Items(i));
        if (!layer || !layer->Obj() || !layer->Obj()->InheritsFrom(TPagePicture::StaticClass())
            || layer->Obj()->InheritsFrom(TPageBackGround::StaticClass()))
            continue;
        const QPoint c = Centre(*layer);
        if (TopmostObjectLayerAt(view, c.x(), c.y()) == layer)
            return layer;
    }
    return nullptr;
}

void Drag(benchmark::State& state, bool fullRedraw)
{
    TEditedPage edited(1);
    TPageObjectLayer* layer = TopmostPicture(edited.View);
    if (!layer) {
        state.SkipWithError("no picture of the page lies on top at its centre");
        return;
    }
    edited.Canvas.SelectLayer(layer);
    const auto left = layer->Location().Left;
    const int y = Centre(*layer).y(), startX = Centre(*layer).x();
    int x = startX;
    edited.View.PaintBuffer();
    edited.View.MouseDown(TMouseButton::mbLeft, ssLeft, x, y);
    int direction = 1;
    for (auto _ : state) {
        for (int i = 0; i < MovesPerDrag; ++i) {
            if (i % 40 == 0)
                direction = -direction;
            x += direction;
            edited.View.MouseMove(ssLeft, x, y);
            if (fullRedraw)
                edited.View.Invalidate();
            benchmark::DoNotOptimize(edited.View.PaintBuffer().Bits());
        }
    }
    // The runs of moves may end where they began: the drag ends 10 pixels left of its start,
    // where the picture must follow. (The editor stores a moved layer into its object as it
    // goes, so the layer's Modified says nothing here.)
    const int endX = startX - 10;
    edited.View.MouseMove(ssLeft, endX, y);
    edited.View.MouseUp(TMouseButton::mbLeft, 0, endX, y);
    if (layer->Location().Left != left - 10)
        state.SkipWithError("the drag did not move the object's layer");
    state.counters["moves"] =
        benchmark::Counter(double(MovesPerDrag), benchmark::Counter::kIsIterationInvariantRate);
}

void PageEditorDrag(benchmark::State& state) { Drag(state, false); }
void PageEditorDragFullRedraw(benchmark::State& state) { Drag(state, true); }

} // namespace

BENCHMARK(PageEditorRedraw)
    ->ArgNames({"zoom", "interpolate"})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Args({3, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PageEditorDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(PageEditorDragFullRedraw)->Unit(benchmark::kMillisecond);

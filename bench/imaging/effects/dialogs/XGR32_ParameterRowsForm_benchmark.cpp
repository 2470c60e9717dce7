// One preview of each of the colour, contrast and shadow dialogs on a 2048 x 2048 picture: the
// picture put back from the restore copy and the dialog's operation run on it with the rows'
// values, as a move of a slider does (the view's repaint not counted), on all the drawing
// threads. Aim: at most 100 ms each. Yardstick of the same run: the restore alone (the floor of
// every preview), and the shadow worked out step by step, as the pixel order writes it.
#include "imaging/effects/dialogs/XGR32_DlgColorAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgContrastAdj.h"
#include "imaging/effects/dialogs/XGR32_DlgMakeShadow.h"
#include "imaging/files/XGR32_Procedures.h"

#include "common/BenchApplication.h"
#include "imaging/SkinPicture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Size = 2048;

template <class TForm>
void Preview(benchmark::State& state, const std::function<void(TForm&)>& setRows = {})
{
    const TBenchApplication app;
    TForm form;
    if (setRows)
        setRows(form);
    TBitmap32 picture;
    FillSkinPicture(picture, Size);
    form.Protocol().Begin(&picture);
    for (auto _ : state) {
        form.RunPreview();
        benchmark::DoNotOptimize(picture.Bits());
        benchmark::ClobberMemory();
    }
    form.Protocol().Close(false);
    state.counters["MP/s"] = benchmark::Counter(double(Size) * Size / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PreviewRGB(benchmark::State& state)
{
    Preview<TColorCtrlFormRGB>(state, [](TColorCtrlFormRGB& f) {
        f.Row(1).SetValue(40);
        f.Row(2).SetValue(-30);
        f.Row(3).SetValue(20);
    });
}
void BM_PreviewHSL(benchmark::State& state)
{
    Preview<TColorCtrlFormHSL>(state, [](TColorCtrlFormHSL& f) {
        f.Row(1).SetValue(40);
        f.Row(2).SetValue(30);
        f.Row(3).SetValue(-20);
    });
}
void BM_PreviewCMYK(benchmark::State& state)
{
    Preview<TColorCtrlFormCMYK>(state, [](TColorCtrlFormCMYK& f) {
        f.Row(1).SetValue(30);
        f.Row(4).SetValue(15);
    });
}
void BM_PreviewContrast(benchmark::State& state)
{
    Preview<TContrastCTRLForm>(state, [](TContrastCTRLForm& f) {
        f.Row(1).SetValue(300);
        f.Row(2).SetValue(-100);
        f.Row(3).SetValue(1.8);
    });
}
// The shadow at its start values (weight 10) and at the largest weight, 100.
void BM_PreviewShadow(benchmark::State& state)
{
    const int weight = int(state.range(0));
    Preview<TMakeShadowCtrlForm>(state, [weight](TMakeShadowCtrlForm& f) {
        f.Row(2).SetValue(4);
        f.Row(3).SetValue(4);
        f.Row(4).SetValue(weight);
    });
}

void BM_PreviewYardstickRestoreOnly(benchmark::State& state)
{
    TBitmap32 picture, copy;
    FillSkinPicture(picture, Size);
    copy.Assign(picture);
    for (auto _ : state) {
        picture.Assign(copy);
        benchmark::DoNotOptimize(picture.Bits());
        benchmark::ClobberMemory();
    }
}
void BM_PreviewYardstickShadowStepByStep(benchmark::State& state)
{
    TBitmap32 picture, copy;
    FillSkinPicture(picture, Size);
    copy.Assign(picture);
    for (auto _ : state) {
        picture.Assign(copy);
        MakeShadowStepByStep(&picture, 4, 4, int(state.range(0)), 135.0f, 0xFF000000u, 255);
        benchmark::DoNotOptimize(picture.Bits());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_PreviewRGB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewHSL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewCMYK)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewContrast)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewShadow)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewYardstickRestoreOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewYardstickShadowStepByStep)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The colour-model shifts and the contrast dialog's chain on a 4096 x 4096 picture, in
// megapixels per second, on one thread (/1) and on all the drawing threads (/0). Aims on all
// cores: RGB, CMYK and the contrast chain at least 500 MP/s. Yardsticks of the same run: a plain
// per-pixel loop of the same arithmetic (`Plain*`, as one would write it, compiled -O3 here),
// on the same threads; for the chain also the three adjustments called one after the other.
#include "imaging/effects/XGR32_ColorShifts.h"
#include "imaging/effects/XGR32_Basic.h"
#include "imaging/effects/XGR32_ContrastChain.h"
#include "platform/gfx/DrawThreads.h"
#include "imaging/SkinPicture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr int Size = 4096;

const TBitmap32& Picture()
{
    static TBitmap32 picture;
    if (picture.Empty())
        FillSkinPicture(picture, Size);
    return picture;
}

void Rate(benchmark::State& state)
{
    state.counters["MP/s"] =
        benchmark::Counter(double(Size) * Size / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Runs work on a fresh copy of the picture each iteration (the copy is not timed), on the
// number of threads of the benchmark's argument.
void Measure(benchmark::State& state, const std::function<void(TBitmap32&)>& work)
{
    const int threads = DrawThreads();
    SetDrawThreads(int(state.range(0)));
    TBitmap32 target;
    target.Assign(Picture());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(target.Bits(), Picture().Bits(), size_t(Size) * Size * sizeof(TColor32));
        state.ResumeTiming();
        work(target);
        benchmark::DoNotOptimize(target.Bits());
        benchmark::ClobberMemory();
    }
    SetDrawThreads(threads);
    state.SetLabel(ActiveColorShiftKernels().Name);
    Rate(state);
}

// A plain loop over the rows, in the same bands as the shifts.
void PlainRows(TBitmap32& b, const std::function<void(TColor32*, int)>& row)
{
    const int bands = DrawBandCount(int64_t(Size) * Size, Size, true);
    ForEachDrawBand(0, Size, bands, [&](int, int first, int end) {
        for (int y = first; y < end; ++y)
            row(b.ScanLine(y), Size);
    });
}

int Clamp(int v) { return std::clamp(v, 0, 255); }

void PlainRGB(TColor32* p, int n, int dR, int dG, int dB)
{
    for (int i = 0; i < n; ++i) {
        const TColor32 c = p[i];
        p[i] = (c & 0xFF000000u) | uint32_t(Clamp(int(c >> 16 & 255) + dR)) << 16 |
               uint32_t(Clamp(int(c >> 8 & 255) + dG)) << 8 | uint32_t(Clamp(int(c & 255) + dB));
    }
}

void PlainCMYK(TColor32* p, int n, int dC, int dM, int dY, int dK)
{
    for (int i = 0; i < n; ++i) {
        const TColor32 px = p[i];
        int c = 255 - int(px >> 16 & 255), m = 255 - int(px >> 8 & 255), y = 255 - int(px & 255);
        const int k = std::min({c, m, y});
        c = Clamp(c - k + dC), m = Clamp(m - k + dM), y = Clamp(y - k + dY);
        const int k2 = Clamp(k + dK);
        const int r = c + k2 < 255 ? 255 - c - k2 : 0, g = m + k2 < 255 ? 255 - m - k2 : 0,
                  b = y + k2 < 255 ? 255 - y - k2 : 0;
        p[i] = (px & 0xFF000000u) | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
}

void PlainHSL(TColor32* p, int n, int dH, int dS, int dL)
{
    for (int i = 0; i < n; ++i) {
        uint8_t h, s, l;
        RGBToHSLBytes(p[i], h, s, l);
        const TColor32 c = HSLBytesToRGB((h + dH) & 255, Clamp(s + dS), Clamp(l + dL));
        p[i] = (p[i] & 0xFF000000u) | (c & 0x00FFFFFFu);
    }
}

void BM_AdjustRGBChannels(benchmark::State& state)
{
    Measure(state, [](TBitmap32& b) { AdjustRGBChannels(b, 40, -30, 20); });
}
void BM_PlainRGBLoop(benchmark::State& state)
{
    Measure(state, [](TBitmap32& b) { PlainRows(b, [](TColor32* p, int n) { PlainRGB(p, n, 40, -30, 20); }); });
}
void BM_AdjustCMYKChannels(benchmark::State& state)
{
    Measure(state, [](TBitmap32& b) { AdjustCMYKChannels(b, 30, -20, 10, 15); });
}
void BM_PlainCMYKLoop(benchmark::State& state)
{
    Measure(state, [](TBitmap32& b) { PlainRows(b, [](TColor32* p, int n) { PlainCMYK(p, n, 30, -20, 10, 15); }); });
}
void BM_AdjustHSLChannels(benchmark::State& state)
{
    Measure(state, [](TBitmap32& b) { AdjustHSLChannels(b, 40, 30, -20); });
}
void BM_PlainHSLLoop(benchmark::State& state)
{
    Measure(state, [](TBitmap32& b) { PlainRows(b, [](TColor32* p, int n) { PlainHSL(p, n, 40, 30, -20); }); });
}

void BM_ContrastChain(benchmark::State& state)
{
    Measure(state, [](TBitmap32& b) { ApplyContrastChain(b, 0.3, -0.1, 1.8); });
}
void BM_ContrastThreeCalls(benchmark::State& state)
{
    Measure(state, [](TBitmap32& b) {
        ApplyContrast(b, 0.3);
        ApplyBrightness(b, -0.1);
        ApplyGammaCurve(b, 1.8);
    });
}
void BM_PlainContrastLoop(benchmark::State& state)
{
    Measure(state, [](TBitmap32& b) {
        const TLookupTable c = ContrastTable(0.3), br = BrightnessTable(-0.1), g = GammaTable(1.8);
        TLookupTable t;
        for (size_t i = 0; i < 256; ++i)
            t[i] = g[br[c[i]]];
        PlainRows(b, [&t](TColor32* p, int n) {
            for (int i = 0; i < n; ++i) {
                const TColor32 px = p[i];
                p[i] = (px & 0xFF000000u) | uint32_t(t[px >> 16 & 255]) << 16 | uint32_t(t[px >> 8 & 255]) << 8 |
                       uint32_t(t[px & 255]);
            }
        });
    });
}

// Threads: 1, then 0 for all the drawing threads.
#define VELMORAN_SHIFT_BENCH(name) BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
VELMORAN_SHIFT_BENCH(BM_AdjustRGBChannels);
VELMORAN_SHIFT_BENCH(BM_PlainRGBLoop);
VELMORAN_SHIFT_BENCH(BM_AdjustCMYKChannels);
VELMORAN_SHIFT_BENCH(BM_PlainCMYKLoop);
VELMORAN_SHIFT_BENCH(BM_AdjustHSLChannels);
VELMORAN_SHIFT_BENCH(BM_PlainHSLLoop);
VELMORAN_SHIFT_BENCH(BM_ContrastChain);
VELMORAN_SHIFT_BENCH(BM_ContrastThreeCalls);
VELMORAN_SHIFT_BENCH(BM_PlainContrastLoop);

} // namespace

// Layer compositing at its largest: a 4096 x 4096 picture with varying alpha drawn onto another,
// in megapixels per second ("MPixels"). Each figure reads against the yardstick in the same run:
// a plain loop of the same cmBlend formula, compiled -O3 for the vectoriser (once for baseline
// x86-64, once for each wider instruction set the processor has).
//
// Aims: cmBlend at master alpha 128 at least 0.8 x the fastest reference loop; cmMerge at least
// 0.5 x the cmBlend figure (BM_DrawMergeNoiseAlpha shows its worst case, every alpha of both
// layers partial). Run with GLIBC_TUNABLES=glibc.malloc.hugetlb=1, one thread.
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/BlendSpans.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int Size = 4096;
constexpr size_t Pixels = size_t(Size) * Size;

// A picture-like source: smooth colour ramps with a ripple, alpha sweeping 0..255 in bands
// (fully transparent and fully opaque runs included, as cut-outs have).
TColor32 SourcePixel(int x, int y)
{
    const uint8_t a = uint8_t(std::clamp(((x + 2 * y) % 700) - 200, 0, 255));
    return Color32(uint8_t(x / 16 + (y & 15)), uint8_t(y / 16), uint8_t((x ^ y) / 32), a);
}

// A target layer for cmMerge: other ramps, its own alpha bands from transparent to opaque.
TColor32 LayerPixel(int x, int y)
{
    return Color32(uint8_t(255 - x / 16), uint8_t(x / 32 + y / 32), uint8_t(y / 16), uint8_t((3 * x + y) / 32));
}

// The worst case for cmMerge: every alpha of both layers partial and different (noise).
uint8_t NoiseAlpha(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return uint8_t(1 + (state >> 24) % 254);
}

struct TPicture {
    TBitmap32 Src, Dst;
    std::vector<TColor32> Start;

    explicit TPicture(bool opaqueTarget, bool noiseAlpha = false) : Src(Size, Size), Dst(Size, Size), Start(Pixels)
    {
        uint32_t noise = 12345;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                TColor32 f = SourcePixel(x, y);
                TColor32 b = opaqueTarget ? Color32(uint8_t(x / 16), 0x66, uint8_t(y / 16)) : LayerPixel(x, y);
                if (noiseAlpha) {
                    f = SetAlpha(f, NoiseAlpha(noise));
                    b = SetAlpha(b, NoiseAlpha(noise));
                }
                Src.SetPixel(x, y, f);
                Start[size_t(y) * Size + x] = b;
            }
        Restore();
    }
    // Every run starts from the same target, outside the timing.
    void Restore() { std::memcpy(Dst.Bits(), Start.data(), Pixels * sizeof(TColor32)); }
};

void Report(benchmark::State& state)
{
    state.counters["MPixels"] =
        benchmark::Counter(double(Pixels) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

template <class F>
void Measure(benchmark::State& state, TPicture& picture, F&& draw)
{
    for (auto _ : state) {
        state.PauseTiming();
        picture.Restore();
        state.ResumeTiming();
        draw();
        benchmark::DoNotOptimize(picture.Dst.Bits());
        benchmark::ClobberMemory();
    }
    Report(state);
}

// The reference: the definition's formula as a plain loop, nothing else.
#define VELMORAN_REFERENCE_LOOP(name, target)                                                       \
    target void name(const TColor32* src, TColor32* dst, size_t count, uint32_t master)             \
    {                                                                                               \
        for (size_t i = 0; i < count; ++i) {                                                        \
            const TColor32 f = src[i], b = dst[i];                                                  \
            const uint32_t a = ((f >> 24) * master + 127) / 255;                                    \
            const uint32_t ba = b >> 24;                                                            \
            const uint32_t r = (((f >> 16) & 255) * a + ((b >> 16) & 255) * (255 - a) + 127) / 255; \
            const uint32_t g = (((f >> 8) & 255) * a + ((b >> 8) & 255) * (255 - a) + 127) / 255;   \
            const uint32_t bl = ((f & 255) * a + (b & 255) * (255 - a) + 127) / 255;                \
            const uint32_t al = ba + ((255 - ba) * a + 127) / 255;                                  \
            dst[i] = (al << 24) | (r << 16) | (g << 8) | bl;                                        \
        }                                                                                           \
    }

VELMORAN_REFERENCE_LOOP(ReferenceBaseline, )
VELMORAN_REFERENCE_LOOP(ReferenceAvx2, __attribute__((target("avx2"))))
VELMORAN_REFERENCE_LOOP(ReferenceAvx512, __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))))

void ReferenceLoop(benchmark::State& state, void (*loop)(const TColor32*, TColor32*, size_t, uint32_t), bool supported)
{
    if (!supported) {
        state.SkipWithError("instruction set not available");
        return;
    }
    TPicture picture(true);
    Measure(state, picture, [&] { loop(picture.Src.Bits(), picture.Dst.Bits(), Pixels, 128); });
}

void BM_ReferenceLoop_x86_64(benchmark::State& state) { ReferenceLoop(state, &ReferenceBaseline, true); }
void BM_ReferenceLoop_avx2(benchmark::State& state)
{
    ReferenceLoop(state, &ReferenceAvx2, __builtin_cpu_supports("avx2"));
}
void BM_ReferenceLoop_avx512(benchmark::State& state)
{
    ReferenceLoop(state, &ReferenceAvx512, __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                                               __builtin_cpu_supports("avx512dq"));
}

// What the program does: TBitmap32::DrawTo with the bitmap's draw properties.
void DrawLayer(benchmark::State& state, TCombineMode mode, uint8_t master, bool noiseAlpha = false)
{
    TPicture picture(mode == TCombineMode::cmBlend, noiseAlpha);
    picture.Src.SetDrawMode(TDrawMode::dmBlend);
    picture.Src.SetCombineMode(mode);
    picture.Src.SetMasterAlpha(master);
    Measure(state, picture, [&] { picture.Src.DrawTo(picture.Dst, 0, 0); });
}

void BM_DrawBlendMasterAlpha(benchmark::State& state) { DrawLayer(state, TCombineMode::cmBlend, 128); }
void BM_DrawMerge(benchmark::State& state) { DrawLayer(state, TCombineMode::cmMerge, 255); }
void BM_DrawMergeMasterAlpha(benchmark::State& state) { DrawLayer(state, TCombineMode::cmMerge, 128); }
void BM_DrawMergeNoiseAlpha(benchmark::State& state) { DrawLayer(state, TCombineMode::cmMerge, 255, true); }

// Each instruction set's span routines on their own (range(0) indexes SupportedSpanKernels).
void BM_SpanSet(benchmark::State& state)
{
    const auto sets = SupportedSpanKernels();
    if (size_t(state.range(0)) >= sets.size()) {
        state.SkipWithError("instruction set not available");
        return;
    }
    const TSpanKernels& set = sets[size_t(state.range(0))];
    const bool merge = state.range(1) != 0;
    state.SetLabel(std::string(set.Name) + (merge ? " cmMerge" : " cmBlend at 128"));
    TPicture picture(!merge);
    const TSpanBlender blend = merge ? set.Merge : set.Blend;
    Measure(state, picture, [&] {
        for (int y = 0; y < Size; ++y)
            blend(picture.Src.ScanLine(y), picture.Dst.ScanLine(y), Size, merge ? 255 : 128);
    });
}

} // namespace

BENCHMARK(BM_ReferenceLoop_x86_64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceLoop_avx2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceLoop_avx512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBlendMasterAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMergeMasterAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMergeNoiseAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpanSet)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

#pragma once
// The picture the effects' benchmarks work on: soft gradients with noise and varying alpha, as
// a photograph in a skin looks, so that no operation meets flat runs it could skip.

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/DrawThreads.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

inline void FillEffectsPicture(TBitmap32& b, int width, int height)
{
    b.SetSize(width, height);
    std::mt19937 random(4096);
    for (int y = 0; y < height; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t noise = random();
            row[x] = Color32(uint8_t((x * 255 / width + (noise & 15)) & 255), uint8_t((y * 255 / height + ((noise >> 4) & 31)) & 255),
                             uint8_t(((x + y) / 16 + ((noise >> 9) & 7)) & 255), uint8_t(128 + (noise >> 24) / 2));
        }
    }
}

/** Megapixels per second of wall time, the unit the peer figures are given in. */
inline void CountMegapixels(benchmark::State& state, int64_t pixels)
{
    state.counters["MP/s"] = benchmark::Counter(double(pixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

/** Threads for one benchmark run: its argument (0: every core), put back afterwards. */
class TBenchThreads {
public:
    explicit TBenchThreads(int threads) : FThreads(DrawThreads()) { SetDrawThreads(threads); }
    ~TBenchThreads() { SetDrawThreads(FThreads); }

private:
    int FThreads;
};

// The lookup-table adjustments on a 4096 x 4096 picture, in megapixels per second of wall time,
// on one thread and on every core (argument: threads, 0 for all): ApplyContrast (table built,
// put through the picture in place, properties set) and ApplyLookupTable into a second bitmap.
// Yardstick of the same run: PlainTableLoop, the three lookups of every pixel in a plain loop
// compiled -O3, on one thread; the peer is libvips' maplut with a 256-entry table
// (/work/shared/bench-anchors/vips_anchor.c, same size, same session).
#include "imaging/effects/XGR32_Basic.h"

#include "imaging/EffectsBench.h"
#include "imaging/SkinPicture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Side = 4096;

void Contrast(benchmark::State& state)
{
    TBenchThreads threads(int(state.range(0)));
    TBitmap32 b;
    FillSkinPicture(b, Side);
    double amount = 0.25;
    for (auto _ : state) {
        ApplyContrast(b, amount);
        amount = -amount; // so the picture does not run into a flat one
        benchmark::DoNotOptimize(b.Bits());
    }
    CountMegapixels(state, int64_t(Side) * Side);
}

void LookupTableIntoDest(benchmark::State& state)
{
    TBenchThreads threads(int(state.range(0)));
    TBitmap32 source, dest(Side, Side);
    FillSkinPicture(source, Side);
    TLookupTable table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = uint8_t(255 - i);
    // A new bitmap's memory is not filled, so the first write into it touches it first; that
    // is a cost of the bitmap (on a virtual machine hundreds of ms for these 64 MB), not of
    // the table: it is paid before the timing.
    ApplyLookupTable(dest, source, table);
    for (auto _ : state) {
        ApplyLookupTable(dest, source, table);
        benchmark::DoNotOptimize(dest.Bits());
    }
    CountMegapixels(state, int64_t(Side) * Side);
}

void PlainTableLoop(benchmark::State& state)
{
    TBitmap32 b;
    FillSkinPicture(b, Side);
    const TLookupTable table = ContrastTable(0.25);
    for (auto _ : state) {
        TColor32* p = b.Bits();
        const uint8_t* t = table.data();
        for (int64_t i = 0; i < int64_t(Side) * Side; ++i) {
            const TColor32 c = p[i];
            p[i] = (c & 0xFF000000u) | (uint32_t(t[(c >> 16) & 255]) << 16) | (uint32_t(t[(c >> 8) & 255]) << 8) | t[c & 255];
        }
        benchmark::DoNotOptimize(b.Bits());
    }
    CountMegapixels(state, int64_t(Side) * Side);
}

} // namespace

BENCHMARK(Contrast)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LookupTableIntoDest)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlainTableLoop)->UseRealTime()->Unit(benchmark::kMillisecond);

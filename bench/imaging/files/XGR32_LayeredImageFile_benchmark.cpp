// Saving and opening a multi-layer image of a 2048 x 2048 background and 8 layers of 1024 x
// 1024, in memory (the file is assembled and read whole; the disk write is left out, it is the
// platform's atomic write). Aims: save at most 1.2 x the time of zlib level 9 on the same raw
// pixels (RawDeflateLevel9), open at most 1.5 x the time of inflating them (RawInflate).
#include "imaging/files/XGR32_LayeredImageFile.h"
#include "platform/widgets/ImageView.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int BackgroundSize = 2048;
constexpr int LayerSize = 1024;
constexpr int LayerCount = 8;

// Like a skin's pictures: smooth shading with some grain, and alpha that varies across each
// layer (opaque middles, soft edges), so neither side of the ratio meets a flat-colour fast path.
void FillPicture(TBitmap32& b, int size, int seed)
{
    b.SetSize(size, size);
    uint32_t noise = 2463534242u + uint32_t(seed);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise & 7);
            const int edge = std::min(std::min(x, size - 1 - x), std::min(y, size - 1 - y));
            const uint8_t alpha = uint8_t(std::min(255, edge * 2 + grain));
            b.SetPixel(x, y, Color32(uint8_t((x * 255) / size + grain), uint8_t((y * 255) / size + seed * 20),
                                     uint8_t(((x + y) * 127) / size + grain), seed == 0 ? 255 : alpha));
        }
}

struct TLayeredPicture {
    TLayeredPicture()
    {
        FillPicture(View.Bitmap(), BackgroundSize, 0);
        for (int i = 0; i < LayerCount; ++i) {
            TExtBitmapLayer* layer = View.Layers().Add<TExtBitmapLayer>();
            FillPicture(layer->Bitmap(), LayerSize, i + 1);
            layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
            layer->SetPosition(float(i * 100), float(i * 50));
            layer->SetAngle(float(i * 10));
        }
    }
    std::vector<const TBitmap32*> Bitmaps() const
    {
        std::vector<const TBitmap32*> out{&View.Bitmap()};
        for (int i = 0; i < View.Layers().Count(); ++i)
            out.push_back(&static_cast<TExtBitmapLayer*>(View.Layers().Items(i))->Bitmap());
        return out;
    }
    TCustomImage32 View;
};

TLayeredPicture& Picture()
{
    static TLayeredPicture picture;
    return picture;
}

int64_t RawBytes()
{
    int64_t bytes = 0;
    for (const TBitmap32* b : Picture().Bitmaps())
        bytes += int64_t(b->Width()) * b->Height() * 4;
    return bytes;
}

void SaveLayeredImage(benchmark::State& state)
{
    for (auto _ : state) {
        TMemoryStream stream;
        WriteLayeredImage(&Picture().View, &stream);
        benchmark::DoNotOptimize(stream.Data().constData());
    }
    state.SetBytesProcessed(state.iterations() * RawBytes());
}

void RawDeflateLevel9(benchmark::State& state)
{
    const std::vector<const TBitmap32*> bitmaps = Picture().Bitmaps();
    for (auto _ : state) {
        for (const TBitmap32* b : bitmaps) {
            const uLong size = uLong(b->Width()) * uLong(b->Height()) * 4;
            uLongf packedSize = compressBound(size);
            std::unique_ptr<Bytef[]> packed(new Bytef[packedSize]);
            compress2(packed.get(), &packedSize, reinterpret_cast<const Bytef*>(b->Bits()), size, Z_BEST_COMPRESSION);
            benchmark::DoNotOptimize(packed.get());
        }
    }
    state.SetBytesProcessed(state.iterations() * RawBytes());
}

void OpenLayeredImage(benchmark::State& state)
{
    TMemoryStream file;
    WriteLayeredImage(&Picture().View, &file);
    for (auto _ : state) {
        TCustomImage32 view;
        file.SetPosition(0);
        ReadLayeredImage(&view, &file);
        benchmark::DoNotOptimize(view.Layers().Count());
        state.PauseTiming(); // freeing the view is not part of opening
        view.Layers().Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * RawBytes());
}

void RawInflate(benchmark::State& state)
{
    struct TPacked {
        std::vector<Bytef> Bytes;
        uLong Size;
    };
    std::vector<TPacked> packed;
    for (const TBitmap32* b : Picture().Bitmaps()) {
        const uLong size = uLong(b->Width()) * uLong(b->Height()) * 4;
        uLongf packedSize = compressBound(size);
        std::vector<Bytef> bytes(packedSize);
        compress2(bytes.data(), &packedSize, reinterpret_cast<const Bytef*>(b->Bits()), size, Z_BEST_COMPRESSION);
        bytes.resize(packedSize);
        packed.push_back({std::move(bytes), size});
    }
    for (auto _ : state) {
        for (const TPacked& p : packed) {
            std::unique_ptr<Bytef[]> out(new Bytef[p.Size]);
            uLongf size = p.Size;
            uncompress(out.get(), &size, p.Bytes.data(), uLong(p.Bytes.size()));
            benchmark::DoNotOptimize(out.get());
        }
    }
    state.SetBytesProcessed(state.iterations() * RawBytes());
}

} // namespace

BENCHMARK(SaveLayeredImage)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(RawDeflateLevel9)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(OpenLayeredImage)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(RawInflate)->Unit(benchmark::kMillisecond)->MinTime(2);

// The compiler on two skins, each against reading and decoding the same bitmap files alone (the
// yardstick; aim: the compiler at most 3 x it):
// - BM_CompileFiftyPageSkin: 50 pages of 20 pictures (1000 bitmap files of 40 x 40 at 24 bits);
// - BM_CompileArtworkSkin: 40 pages of 25 pictures of 200 x 150 at 24 bits painted like artwork
//   (colour gradients in steps, a little noise; common/ArtworkPixels.h), as the designer's
//   builder writes them.
// Wall time ("Time") and the processor time of all the program's threads ("CPU"): the compiler
// packs its pictures on several threads.
#include "brixel/BrixelBmp.h"
#include "brixel/BrixelCompiler.h"
#include "platform/core/Paths.h"
#include "brixel/support/BuildFolder.h"
#include "common/ArtworkPixels.h"

#include <QDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {
constexpr int Pages = 50;
constexpr int ObjectsPerPage = 20;

// Writes a skin's index source, named title, and its pages' sources: each page's pictures placed
// step by step down and to the right, their bitmap files written by writePicture(name, seed).
void WriteSkin(const TBuildFolder& folder, const QString& title, int pages, int perPage, int dx, int dy,
               const std::function<void(const QString& name, int seed)>& writePicture)
{
    QStringList index = SourceHeader(TSourceHeader::Skin) + QStringList{QStringLiteral("TITLE=\"%1\"").arg(title)};
    for (int page = 1; page <= pages; ++page) {
        index << QStringLiteral("PAGE=%1,\"P%1\",\"Page %1\"").arg(page);
        QStringList lines = SourceHeader(TSourceHeader::Page) + QStringList{QStringLiteral("FULLSCREEN=0")};
        for (int n = 0; n < perPage; ++n) {
            const QString name = QStringLiteral("p%1_%2").arg(page).arg(n);
            writePicture(name, page * perPage + n);
            lines << QStringLiteral("PICTURE=%1,%2,\"Bitmaps\\%3.bmp\"").arg(n * dx).arg(n * dy).arg(name);
        }
        folder.WriteSource(QStringLiteral("P%1").arg(page), lines);
    }
    folder.WriteSource(title, index);
}

const TBuildFolder& BigSkin()
{
    static const TBuildFolder folder = [] {
        TBuildFolder f;
        WriteSkin(f, QStringLiteral("Big"), Pages, ObjectsPerPage, 10, 12,
                  [&f](const QString& name, int seed) { f.WriteBitmap(name, 40, 40, uint8_t(seed)); });
        return f;
    }();
    return folder;
}

constexpr int ArtworkPages = 40;
constexpr int ArtworkPerPage = 25;
constexpr int ArtworkWidth = 200;
constexpr int ArtworkHeight = 150;

/** A 24-bit bottom-up bitmap file of an artwork picture (its alpha is left out, as the
 *  designer's builder leaves it out at 24 bits). */
QByteArray ArtworkBmp(int seed)
{
    const int stride = (ArtworkWidth * 3 + 3) / 4 * 4;
    QByteArray file = BmpFileHeaders(ArtworkWidth, ArtworkHeight, 24);
    TArtworkPixels pixels(ArtworkWidth, ArtworkHeight, seed);
    std::vector<QByteArray> rows(ArtworkHeight);
    for (int y = 0; y < ArtworkHeight; ++y) {
        QByteArray& line = rows[size_t(y)];
        for (int x = 0; x < ArtworkWidth; ++x) {
            const uint32_t p = pixels.Next(x, y);
            line += char(p & 0xFF);
            line += char((p >> 8) & 0xFF);
            line += char((p >> 16) & 0xFF);
        }
        line.append(stride - line.size(), '\0');
    }
    for (int y = ArtworkHeight - 1; y >= 0; --y) // bottom-up
        file += rows[size_t(y)];
    return file;
}

const TBuildFolder& ArtworkSkin()
{
    static const TBuildFolder folder = [] {
        TBuildFolder f;
        QDir().mkpath(f.File(QStringLiteral("Bitmaps")));
        WriteSkin(f, QStringLiteral("Art"), ArtworkPages, ArtworkPerPage, 4, 6, [&f](const QString& name, int seed) {
            f.WriteRaw(QStringLiteral("Bitmaps/%1.bmp").arg(name), ArtworkBmp(seed));
        });
        return f;
    }();
    return folder;
}

void Compile(benchmark::State& state, const TBuildFolder& folder, const QString& index)
{
    const QString file = folder.File(index);
    int64_t bytes = 0;
    for (auto _ : state) {
        const TBrixelResult result = CompileSkinSources(file);
        if (!result.Ok())
            state.SkipWithError("the skin did not compile");
        bytes = EncodeKvn(result.Skin).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["fileMB"] = benchmark::Counter(double(bytes) / 1e6);
}

void DecodeAlone(benchmark::State& state, const TBuildFolder& folder)
{
    const QDir bitmaps(folder.File(QStringLiteral("Bitmaps")));
    const QStringList names = bitmaps.entryList(QDir::Files);
    for (auto _ : state)
        for (const QString& name : names)
            benchmark::DoNotOptimize(DecodeBrixelBmp(ReadWholeFile(bitmaps.filePath(name), qint64(1) << 20)));
}

void BM_CompileFiftyPageSkin(benchmark::State& state) { Compile(state, BigSkin(), QStringLiteral("Big")); }
void BM_DecodeTheBitmapsAlone(benchmark::State& state) { DecodeAlone(state, BigSkin()); }
void BM_CompileArtworkSkin(benchmark::State& state) { Compile(state, ArtworkSkin(), QStringLiteral("Art")); }
void BM_DecodeArtworkBitmapsAlone(benchmark::State& state) { DecodeAlone(state, ArtworkSkin()); }

BENCHMARK(BM_CompileFiftyPageSkin)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_DecodeTheBitmapsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CompileArtworkSkin)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_DecodeArtworkBitmapsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

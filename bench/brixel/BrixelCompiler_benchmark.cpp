// Compiling a 50-page skin with 20 pictures per page (1000 bitmap files of 40 x 40 at 24 bits),
// against reading and decoding the same bitmap files alone.
#include "brixel/BrixelBmp.h"
#include "brixel/BrixelCompiler.h"
#include "platform/core/Paths.h"
#include "brixel/support/BuildFolder.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int Pages = 50;
constexpr int ObjectsPerPage = 20;

const TBuildFolder& BigSkin()
{
    static const TBuildFolder folder = [] {
        TBuildFolder f;
        QStringList index = SourceHeader(TSourceHeader::Skin) + QStringList{QStringLiteral("TITLE=\"Big\"")};
        for (int page = 1; page <= Pages; ++page) {
            index << QStringLiteral("PAGE=%1,\"P%1\",\"Page %1\"").arg(page);
            QStringList lines = SourceHeader(TSourceHeader::Page) + QStringList{QStringLiteral("FULLSCREEN=0")};
            for (int n = 0; n < ObjectsPerPage; ++n) {
                const QString name = QStringLiteral("p%1_%2").arg(page).arg(n);
                f.WriteBitmap(name, 40, 40, uint8_t(page * 20 + n));
                lines << QStringLiteral("PICTURE=%1,%2,\"Bitmaps\\%3.bmp\"").arg(n * 10).arg(n * 12).arg(name);
            }
            f.WriteSource(QStringLiteral("P%1").arg(page), lines);
        }
        f.WriteSource(QStringLiteral("Big"), index);
        return f;
    }();
    return folder;
}

void BM_CompileFiftyPageSkin(benchmark::State& state)
{
    const QString index = BigSkin().File(QStringLiteral("Big"));
    for (auto _ : state) {
        const TBrixelResult result = CompileSkinSources(index);
        benchmark::DoNotOptimize(EncodeKvn(result.Skin));
    }
}
BENCHMARK(BM_CompileFiftyPageSkin)->Unit(benchmark::kMillisecond);

void BM_DecodeTheBitmapsAlone(benchmark::State& state)
{
    const QDir bitmaps(BigSkin().File(QStringLiteral("Bitmaps")));
    const QStringList names = bitmaps.entryList(QDir::Files);
    for (auto _ : state)
        for (const QString& name : names)
            benchmark::DoNotOptimize(DecodeBrixelBmp(ReadWholeFile(bitmaps.filePath(name), qint64(1) << 20)));
}
BENCHMARK(BM_DecodeTheBitmapsAlone)->Unit(benchmark::kMillisecond);
}

// Importing a large page source: 300,000 LABEL lines (about 18 MB would be a full screen of
// them many times over; the aim is a 10 MB source in under 5 s). The yardstick in the same run
// is reading the same file and cutting it into lines, the least any reader does.

#include "designer/sources/UnitTextFileToSkinAPI.h"
#include "document/XSkinPage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QByteArray kHeader = "; This is Zentrel \"Skin Page\" File\r\n; Build with Velmoran Project\r\n; Version: 2.350\r\n"
                          "; www.example.com\r\n; \r\nFULLSCREEN=0\r\n";

QString WriteSource(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

/** A page source of LABEL lines of about targetBytes. */
QString WriteLabelSource(const QTemporaryDir& dir, int64_t targetBytes, int64_t& lines)
{
    QByteArray text = kHeader;
    lines = 0;
    while (text.size() < targetBytes) {
        text += QStringLiteral("LABEL=%1,%2,60,14,\"SwissA\",10,\"1A2B3C\",%3,0,1,\"Label number %4\"\r\n")
                    .arg(lines % 208)
                    .arg(lines % 320)
                    .arg(1 + lines % 3)
                    .arg(lines)
                    .toLatin1();
        ++lines;
    }
    return WriteSource(dir, QStringLiteral("Labels%1").arg(targetBytes), text);
}

void BM_ImportPageSource(benchmark::State& state)
{
    QTemporaryDir dir;
    int64_t lines = 0;
    const QString source = WriteLabelSource(dir, state.range(0), lines);
    for (auto _ : state) {
        TSkinPage page;
        if (!ReadPageTextFile(&page, source) || page.Objects().Count() != lines)
            state.SkipWithError("not read whole");
    }
    state.counters["lines"] = double(lines);
    state.counters["MB"] = double(state.range(0)) / 1e6;
}

/** 300,000 LABEL lines without arguments (2.1 MB): each still makes a label. */
void BM_ImportBareLabels(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString source = WriteSource(dir, QStringLiteral("Bare"), kHeader + QByteArray("LABEL\r\n").repeated(int(state.range(0))));
    for (auto _ : state) {
        TSkinPage page;
        if (!ReadPageTextFile(&page, source) || page.Objects().Count() != state.range(0))
            state.SkipWithError("not read whole");
    }
    state.counters["lines"] = double(state.range(0));
}

void BM_ReadAndCutIntoLines(benchmark::State& state)
{
    QTemporaryDir dir;
    int64_t lines = 0;
    const QString source = WriteLabelSource(dir, state.range(0), lines);
    for (auto _ : state) {
        const QStringList cut = QString::fromLatin1(ReadWholeFile(source)).split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(cut.size());
    }
    state.counters["lines"] = double(lines);
}

} // namespace

BENCHMARK(BM_ReadAndCutIntoLines)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBareLabels)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportPageSource)->Arg(2100 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reading an image-editor settings file that holds 40,000 empty sections before its own one
// (389 KB, kept with the hostile fixtures): the settings page reads such a file whole, so the
// reader has to stay linear in the file's size. Reported as sections read per second.
#include "platform/core/IniFiles.h"

#include <benchmark/benchmark.h>

#include <QFile>

namespace {

QString FixturePath() { return QStringLiteral(VELMORAN_FIXTURES_DIR "/hostile/cie_settings/ini_many_sections.CIE"); }

void BM_ReadManySectionsFile(benchmark::State& state)
{
    if (!QFile::exists(FixturePath())) {
        state.SkipWithError("missing fixture ini_many_sections.CIE");
        return;
    }
    qsizetype sections = 0;
    for (auto _ : state) {
        TMemIniFile ini;
        ini.LoadFromFile(FixturePath());
        sections = ini.ReadSections().size();
        benchmark::DoNotOptimize(ini.ReadInteger(QStringLiteral("ImageEditor"), QStringLiteral("Width"), 0));
    }
    state.counters["sections"] =
        benchmark::Counter(double(sections) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadManySectionsFile)->Unit(benchmark::kMillisecond);

} // namespace

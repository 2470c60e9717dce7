// A whole build of a 200-page skin (sources, bitmaps, the tool written out and run over them,
// the result moved), with option 3 (the sources deleted afterwards) and option 2 (the sources
// kept), against writing the same bytes alone with plain writes: what the builder adds to the
// files it writes. The counter "syncs" is the build's waits for the disk, per build.

#include "common/BenchApplication.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/build/GenDlgSkinBuildDlg.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/gfx/BmpCodec.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

namespace {

constexpr int kPages = 200;
constexpr int kObjectsPerPage = 20;
constexpr int kPictureSide = 48;

std::atomic<long> gSyncs{0};

} // namespace

// Every wait of this program for the disk passes here.
extern "C" int fdatasync(int fd)
{
    ++gSyncs;
    using TSync = int (*)(int);
    static const auto real = reinterpret_cast<TSync>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

namespace {

// 200 pages of 20 pictures, each with a picture of its own whose alpha and colours vary.
void FillSkin(TSkinComponent& skin)
{
    skin.SetTITLE(QStringLiteral("Large"));
    for (int p = 0; p < kPages; ++p) {
        TSkinPage* page = skin.SkinPagesList().Add();
        page->SetFILENAME(QStringLiteral("Page%1").arg(p + 1));
        page->SetNAME(QStringLiteral("Page %1").arg(p + 1));
        for (int o = 0; o < kObjectsPerPage; ++o) {
            auto* picture = static_cast<TPagePicture*>(page->Objects().Add(TPagePicture::StaticClass()));
            picture->SetImageName(QStringLiteral("p%1_%2").arg(p).arg(o));
            picture->SetX(o * 8);
            picture->SetY(o * 12);
            picture->Bitmap.SetSize(kPictureSide, kPictureSide, 0);
            for (int y = 0; y < kPictureSide; ++y)
                for (int x = 0; x < kPictureSide; ++x)
                    picture->Bitmap.SetPixel(x, y, TColor32((uint32_t((x * 5 + y * 3) & 0xFF) << 24)
                                                            | (uint32_t(p * 4099 + o * 97 + x * 131 + y * 7) & 0xFFFFFF)));
        }
    }
}

void BM_BuildLargeSkin(benchmark::State& state)
{
    TBenchApplication application;
    SetProgramSettings(TProgramSettings::Create());
    FillSkin(*GetProgramSettings()->Skin);
    QTemporaryDir out;
    TSkinBuild build;
    build.Edit1->setText(out.path());
    (state.range(0) == 3 ? build.cBuild3 : build.cBuild2)->setChecked(true);
    gSyncs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&build, &TSkinBuild::BuildFinished, &loop, &QEventLoop::quit);
        build.ActionBuildExecute();
        if (build.Building())
            loop.exec();
        if (!QFileInfo(out.path() + QStringLiteral("/Large.kvn")).isFile())
            state.SkipWithError("the build made no skin file");
    }
    state.counters["syncs"] = benchmark::Counter(double(gSyncs), benchmark::Counter::kAvgIterations);
    SetProgramSettings(nullptr);
}
BENCHMARK(BM_BuildLargeSkin)->ArgName("option")->Arg(3)->Arg(2)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

void WriteBare(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The yardstick: the sources' and bitmaps' bytes made and written with plain writes, no
// temporary files, no syncs, no tool.
void BM_WriteSameFilesBare(benchmark::State& state)
{
    TBenchApplication application;
    TSkinComponent skin;
    FillSkin(skin);
    QTemporaryDir out;
    QDir().mkpath(out.path() + QStringLiteral("/Bitmaps"));
    for (auto _ : state) {
        WriteBare(out.path() + QStringLiteral("/Large"), SkinTextLines(skin).Bytes());
        for (int p = 0; p < skin.SkinPagesList().Count(); ++p) {
            const TSkinPage& page = *skin.SkinPagesList().Items(p);
            WriteBare(out.path() + QLatin1Char('/') + page.FILENAME(), PageTextLines(page).Bytes());
            const TPageObjectsList& objects = page.Objects();
            for (int o = 0; o < objects.Count(); ++o) {
                auto* picture = static_cast<const TPagePicture*>(objects.Items(o));
                WriteBare(out.path() + QStringLiteral("/Bitmaps/") + picture->ImageName() + QStringLiteral(".bmp"),
                          EncodeBmp(picture->Bitmap, TPixelFormat::pf24bit));
            }
        }
    }
}
BENCHMARK(BM_WriteSameFilesBare)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

} // namespace

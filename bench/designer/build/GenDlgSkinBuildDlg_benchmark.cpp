// A whole build of a large skin (sources, bitmaps, the tool written out and run over them, the
// result moved), with option 3 (the sources deleted afterwards), option 2 (the sources kept) and
// option 1 (the sources and bitmaps only, no tool), against writing the same bytes alone with
// plain writes: what the builder adds to the files it writes. Two skins: 200 pages of 20
// pictures of 48 x 48 (pages:200), and 40 pages of 25 pictures of 200 x 150 painted like
// artwork (pages:40). Aim: option 1 at most option 3's time on the same skin. The counter
// "syncs" is the build's waits for the disk, per build.

#include "common/ArtworkBitmap.h"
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

std::atomic<long> gSyncs{0};

} // namespace

// Every wait of this program for the disk passes here: one file's, or a whole file system's.
extern "C" int fdatasync(int fd)
{
    ++gSyncs;
    using TSync = int (*)(int);
    static const auto real = reinterpret_cast<TSync>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

extern "C" int syncfs(int fd)
{
    ++gSyncs;
    using TSync = int (*)(int);
    static const auto real = reinterpret_cast<TSync>(dlsym(RTLD_NEXT, "syncfs"));
    return real(fd);
}

namespace {

struct TSkinShape {
    int Pages;
    int PicturesPerPage;
    int Width;
    int Height;
    bool Artwork;
};

TSkinShape Shape(int pages)
{
    return pages == 40 ? TSkinShape{40, 25, 200, 150, true} : TSkinShape{200, 20, 48, 48, false};
}

// Pages of pictures, each with a picture of its own whose alpha and colours vary.
void FillSkin(TSkinComponent& skin, const TSkinShape& shape)
{
    skin.SetTITLE(QStringLiteral("Large"));
    for (int p = 0; p < shape.Pages; ++p) {
        TSkinPage* page = skin.SkinPagesList().Add();
        page->SetFILENAME(QStringLiteral("Page%1").arg(p + 1));
        page->SetNAME(QStringLiteral("Page %1").arg(p + 1));
        for (int o = 0; o < shape.PicturesPerPage; ++o) {
            auto* picture = static_cast<TPagePicture*>(page->Objects().Add(TPagePicture::StaticClass()));
            picture->SetImageName(QStringLiteral("p%1_%2").arg(p).arg(o));
            picture->SetX(o * 8);
            picture->SetY(o * 12);
            if (shape.Artwork) {
                PaintArtwork(picture->Bitmap, shape.Width, shape.Height, p * shape.PicturesPerPage + o);
                continue;
            }
            picture->Bitmap.SetSize(shape.Width, shape.Height, 0);
            for (int y = 0; y < shape.Height; ++y)
                for (int x = 0; x < shape.Width; ++x)
                    picture->Bitmap.SetPixel(x, y, TColor32((uint32_t((x * 5 + y * 3) & 0xFF) << 24)
                                                            | (uint32_t(p * 4099 + o * 97 + x * 131 + y * 7) & 0xFFFFFF)));
        }
    }
}

void BM_BuildLargeSkin(benchmark::State& state)
{
    TBenchApplication application;
    SetProgramSettings(TProgramSettings::Create());
    FillSkin(*GetProgramSettings()->Skin, Shape(int(state.range(1))));
    QTemporaryDir out;
    TSkinBuild build;
    build.Edit1->setText(out.path() + QLatin1Char('/'));
    const int option = int(state.range(0));
    (option == 3 ? build.cBuild3 : option == 2 ? build.cBuild2 : build.cBuild1)->setChecked(true);
    // What the build leaves: the skin file, or with option 1 the sources' folder.
    const QString result = out.path() + (option == 1 ? QStringLiteral("/Large/Large") : QStringLiteral("/Large.kvn"));
    gSyncs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&build, &TSkinBuild::BuildFinished, &loop, &QEventLoop::quit);
        build.ActionBuildExecute();
        if (build.Building())
            loop.exec();
        if (!QFileInfo(result).isFile() || !build.LogLines().contains(QStringLiteral("Skin building finish OK.")))
            state.SkipWithError("the build did not end well");
    }
    state.counters["syncs"] = benchmark::Counter(double(gSyncs), benchmark::Counter::kAvgIterations);
    SetProgramSettings(nullptr);
}
BENCHMARK(BM_BuildLargeSkin)
    ->ArgNames({"option", "pages"})
    ->ArgsProduct({{3, 2, 1}, {200, 40}})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(3);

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
    FillSkin(skin, Shape(int(state.range(0))));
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
BENCHMARK(BM_WriteSameFilesBare)->ArgName("pages")->Arg(200)->Arg(40)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

} // namespace

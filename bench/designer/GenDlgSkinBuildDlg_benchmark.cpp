// A whole build of a large skin (sources, bitmaps, the tool written out and run, the result
// moved) against writing the same bitmaps alone: what the builder adds to the bitmap files.

#include "common/BenchApplication.h"
#include "designer/FVelmoranProgramVars.h"
#include "designer/GenDlgSkinBuildDlg.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "imaging/XGR32_Procedures.h"
#include "platform/core/Paths.h"
#include "platform/gfx/BmpCodec.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// 50 pages of 20 objects make 1000 pictures, each 48 x 48 pixels.
constexpr int kPages = 50;
constexpr int kObjectsPerPage = 20;
constexpr int kPictureSide = 48;

// 50 pages of 20 pictures, each with a picture of its own.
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
            // Each picture is one opaque flat colour whose low 24 bits are p * 4099 + o * 97. For
            // example, p = 1 and o = 2 gives 4293, so the colour is 0xFF0010C5. Even the largest
            // value, 49 * 4099 + 19 * 97 = 202694, stays below 2^24, so the sum never reaches the
            // alpha byte.
            picture->Bitmap.SetSize(kPictureSide, kPictureSide, TColor32(0xFF000000u | uint32_t(p * 4099 + o * 97)));
        }
    }
}

void BM_BuildLargeSkin(benchmark::State& state)
{
    TBenchApplication application;
    // FillSkin fills the skin of the program settings created here; the settings are cleared again
    // after the loop.
    SetProgramSettings(TProgramSettings::Create());
    FillSkin(*GetProgramSettings()->Skin);
    QTemporaryDir out;
    TSkinBuild build;
    build.Edit1->setText(out.path());
    build.cBuild3->setChecked(true);
    for (auto _ : state) {
        QEventLoop loop;
        // The loop is connected before the build starts, so a BuildFinished signal sent during
        // ActionBuildExecute still reaches it.
        QObject::connect(&build, &TSkinBuild::BuildFinished, &loop, &QEventLoop::quit);
        build.ActionBuildExecute();
        // A build that has already finished is not waited on, since no signal would come to end
        // the loop.
        if (build.Building())
            loop.exec();
        if (!QFileInfo(out.path() + QStringLiteral("/Large.kvn")).isFile())
            state.SkipWithError("the build made no skin file");
    }
    SetProgramSettings(nullptr);
}
// Three builds, timed by the wall clock in seconds.
BENCHMARK(BM_BuildLargeSkin)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

// The yardstick writes the same 1000 pictures as 24-bit bitmap files directly, with no build
// around them.
void BM_WriteSameBitmapsAlone(benchmark::State& state)
{
    TBenchApplication application;
    TSkinComponent skin;
    FillSkin(skin);
    QTemporaryDir out;
    for (auto _ : state) {
        for (int p = 0; p < skin.SkinPagesList().Count(); ++p) {
            const TPageObjectsList& objects = skin.SkinPagesList().Items(p)->Objects();
            for (int o = 0; o < objects.Count(); ++o) {
                // The cast holds because FillSkin adds only TPagePicture objects.
                auto* picture = static_cast<const TPagePicture*>(objects.Items(o));
                // Every iteration rewrites the same file names in the same folder.
                SaveBitmapWithPixelFormat(&picture->Bitmap, out.path() + QLatin1Char('/') + picture->ImageName()
                    + QStringLiteral(".bmp"), TPixelFormat::pf24bit);
            }
        }
    }
}
BENCHMARK(BM_WriteSameBitmapsAlone)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

} // namespace

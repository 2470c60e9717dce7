// Opening and saving large skin projects beside their yardsticks in the same run: the open
// (the file's bytes to the skin's objects) beside libdeflate inflating the same compressed bytes
// into one buffer of the stream's size, the open in the program (File, Open until the explorer
// shows the project) beside the library's open of the same file, and the save (the objects to
// the file's bytes) beside libdeflate compressing the same component stream at the files' level
// (9) on one thread. The skins are made here: 40 and 160 pages of 25 pictures of 200 x 150, and
// 40 pages of 400 x 300 (160 pages of those hold 480 Mi pixels, twice a load's budget: no file
// opens them), each picture painted like artwork (colour ramps in steps, a soft round alpha,
// a sprinkle of noise).
//
// Counters: MBps of inflated stream (wall time); for the open peakAddedOverStream, the peak
// memory above what the opened skin keeps, over the stream's size; for the save
// peakAddedOverStream, the peak above the memory before it, and fileOverLibdeflate, the file's
// size over libdeflate's whole-buffer zlib stream of the same bytes at level 9.

#include "common/ArtworkBitmap.h"
#include "common/BenchApplication.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "designer/app/ProgramModule.h"
#include "designer/app/SkinProjectFile.h"
#include "designer/app/VelmoranMainWin.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "kernel/IDEFormRegistry.h"
#include "platform/core/Paths.h"
#include "platform/gfx/DrawThreads.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>

namespace {

struct TShape {
    int Pages;
    int Width;
    int Height;
};
constexpr int kPicturesPerPage = 25;
constexpr std::array<TShape, 3> kShapes = {{{40, 200, 150}, {160, 200, 150}, {40, 400, 300}}};

struct TLargeProject {
    TProjectHeader Header{};
    TSkinComponent Skin;
    QByteArray Stream;  // the component stream, uncompressed
    QByteArray File;    // the whole project file as the program saves it
    QString FileName;   // the same bytes on disk, for the opens from a file
    size_t LibdeflateBytes = 0;

    TLargeProject(const TShape& shape, const QString& folder)
    {
        RegisterPageObjectClasses();
        InitProjectHeader(Header);
        Skin.SetTITLE(QStringLiteral("Large"));
        for (int p = 0; p < shape.Pages; ++p) {
            TSkinPage* page = Skin.SkinPagesList().Add();
            page->SetNAME(QStringLiteral("Page %1").arg(p + 1));
            page->SetFILENAME(QStringLiteral("Page%1").arg(p + 1));
            for (int o = 0; o < kPicturesPerPage; ++o) {
                auto* picture = static_cast<TPagePicture*>(page->Objects().Add(TPagePicture::StaticClass()));
                picture->SetImageName(QStringLiteral("p%1_%2").arg(p).arg(o));
                picture->SetX(o % 5 * 40);
                picture->SetY(o / 5 * 60);
                PaintArtwork(picture->Bitmap, shape.Width, shape.Height, p * kPicturesPerPage + o);
            }
        }
        Stream = WriteSkinComponentStream(Skin);
        File = BuildProjectFile(Header, Skin);
        FileName = folder + QStringLiteral("/Large%1x%2x%3.Qvx").arg(shape.Pages).arg(shape.Width).arg(shape.Height);
        WriteFileAtomically(FileName, File, TFileSync::NotSynced);
        libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
        const size_t bound = libdeflate_zlib_compress_bound(compressor, size_t(Stream.size()));
        std::unique_ptr<char[]> out(new char[bound]);
        LibdeflateBytes = libdeflate_zlib_compress(compressor, Stream.constData(), size_t(Stream.size()), out.get(), bound);
        libdeflate_free_compressor(compressor);
    }
};

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

TLargeProject& Project(int64_t index)
{
    static std::array<std::unique_ptr<TLargeProject>, kShapes.size()> projects;
    auto& project = projects[size_t(index)];
    if (!project)
        project = std::make_unique<TLargeProject>(kShapes[size_t(index)], Folder().path());
    return *project;
}

int64_t StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size())) * 1024;
    return 0;
}
/** Sets the peak back to the memory in use now. */
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void ShapeArgs(benchmark::internal::Benchmark* b)
{
    b->ArgName("shape");
    for (size_t i = 0; i < kShapes.size(); ++i)
        b->Arg(int64_t(i));
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

std::string ShapeLabel(int64_t index)
{
    const TShape& s = kShapes[size_t(index)];
    return std::to_string(s.Pages) + " pages of " + std::to_string(kPicturesPerPage) + " x " + std::to_string(s.Width) + "x" +
           std::to_string(s.Height);
}

/** The counters every benchmark here shows, and the shape's label. */
void SetCounters(benchmark::State& state, const TLargeProject& project)
{
    state.SetLabel(ShapeLabel(state.range(0)));
    state.counters["MBps"] = benchmark::Counter(double(project.Stream.size()) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.counters["streamMB"] = double(project.Stream.size()) / 1e6;
    state.counters["fileMB"] = double(project.File.size()) / 1e6;
}

// --- open -----------------------------------------------------------------------------------

/** The yardstick of the open: libdeflate inflating the file's compressed bytes into one buffer of
 *  the stream's size, fresh each time (the kernel's first touches of it included). */
void BM_OpenYardstickLibdeflateInflate(benchmark::State& state)
{
    TLargeProject& project = Project(state.range(0));
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    const char* in = project.File.constData() + SkinProjectFile::HeaderSize;
    const size_t inSize = size_t(project.File.size() - SkinProjectFile::HeaderSize);
    for (auto _ : state) {
        std::unique_ptr<char[]> out(new char[size_t(project.Stream.size())]);
        size_t size = 0;
        if (libdeflate_zlib_decompress(decompressor, in, inSize, out.get(), size_t(project.Stream.size()), &size)
                != LIBDEFLATE_SUCCESS
            || size != size_t(project.Stream.size()))
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.get());
        state.PauseTiming();
        out.reset();
        state.ResumeTiming();
    }
    libdeflate_free_decompressor(decompressor);
    SetCounters(state, project);
}

/** The same inflate into a buffer that is in memory already: the inflate alone, without the
 *  first touches of fresh memory (which the open's pictures may pay or find done). */
void BM_OpenYardstickLibdeflateInflateWarm(benchmark::State& state)
{
    TLargeProject& project = Project(state.range(0));
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    const char* in = project.File.constData() + SkinProjectFile::HeaderSize;
    const size_t inSize = size_t(project.File.size() - SkinProjectFile::HeaderSize);
    QByteArray out(project.Stream.size(), '\0');
    for (auto _ : state) {
        size_t size = 0;
        if (libdeflate_zlib_decompress(decompressor, in, inSize, out.data(), size_t(out.size()), &size) != LIBDEFLATE_SUCCESS
            || size != size_t(project.Stream.size()))
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(decompressor);
    SetCounters(state, project);
}

/** The open: the file's bytes (in memory) to the skin's objects. */
void BM_Open(benchmark::State& state)
{
    TLargeProject& project = Project(state.range(0));
    double peakAdded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        state.ResumeTiming();
        TProjectImage image = ReadProjectFile(project.File);
        benchmark::DoNotOptimize(image.Skin.get());
        state.PauseTiming();
        peakAdded = std::max(peakAdded, double(StatusBytes("VmHWM") - StatusBytes("VmRSS")) / double(project.Stream.size()));
        image.Skin.reset();
        state.ResumeTiming();
    }
    SetCounters(state, project);
    state.counters["peakAddedOverStream"] = peakAdded;
}

/** The library's open of the file on disk: the yardstick of the open in the program. */
void BM_OpenFromFile(benchmark::State& state)
{
    TLargeProject& project = Project(state.range(0));
    for (auto _ : state) {
        TProjectImage image = ReadProjectFromFile(project.FileName);
        benchmark::DoNotOptimize(image.Skin.get());
        state.PauseTiming();
        image.Skin.reset();
        state.ResumeTiming();
    }
    SetCounters(state, project);
}

/** The open in the program: the main window's File, Open of the file until the explorer shows
 *  the project (its events handled); a New between the rounds frees it. */
void BM_OpenInProgram(benchmark::State& state)
{
    TLargeProject& project = Project(state.range(0));
    TBenchApplication application;
    QTemporaryDir config;
    SetUserConfigFolder(config.path());
    SetUserWorkingFolder(config.path());
    CreateIDEGlobals();
    {
        TSkinModule module;
        TVLMMainWindow window(QStringList{QStringLiteral("velmoran")});
        window.show();
        QCoreApplication::processEvents();
        for (auto _ : state) {
            if (!window.OpenProjectFile(project.FileName))
                state.SkipWithError("the open failed");
            QCoreApplication::processEvents();
            state.PauseTiming();
            window.ActionNew->trigger();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    SetProgramSettings(nullptr);
    FreeIDEGlobals();
    SetCounters(state, project);
}

// --- save -----------------------------------------------------------------------------------

/** The yardstick of the save: libdeflate at level 9 compressing the component stream on one
 *  thread into a fresh buffer. */
void BM_SaveYardstickLibdeflateDeflate(benchmark::State& state)
{
    TLargeProject& project = Project(state.range(0));
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
    for (auto _ : state) {
        const size_t bound = libdeflate_zlib_compress_bound(compressor, size_t(project.Stream.size()));
        std::unique_ptr<char[]> out(new char[bound]);
        benchmark::DoNotOptimize(
            libdeflate_zlib_compress(compressor, project.Stream.constData(), size_t(project.Stream.size()), out.get(), bound));
    }
    libdeflate_free_compressor(compressor);
    SetCounters(state, project);
}

/** The save: the skin's objects to the file's bytes (compressed as they are written, on the
 *  drawing threads), handed to an output that only counts them. */
void BM_Save(benchmark::State& state)
{
    TLargeProject& project = Project(state.range(0));
    double peakAdded = 0;
    int64_t size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        const int64_t before = StatusBytes("VmRSS");
        state.ResumeTiming();
        size = 0;
        WriteProjectFile(project.Header, project.Skin, [&size](const char*, int64_t n) { size += n; });
        state.PauseTiming();
        peakAdded = std::max(peakAdded, double(StatusBytes("VmHWM") - before) / double(project.Stream.size()));
        state.ResumeTiming();
    }
    SetCounters(state, project);
    state.counters["peakAddedOverStream"] = peakAdded;
    state.counters["fileOverLibdeflate"] = double(size) / double(project.LibdeflateBytes + SkinProjectFile::HeaderSize);
    state.counters["threads"] = DrawThreadCount();
}

} // namespace

BENCHMARK(BM_OpenYardstickLibdeflateInflate)->Apply(ShapeArgs);
BENCHMARK(BM_OpenYardstickLibdeflateInflateWarm)->Apply(ShapeArgs);
BENCHMARK(BM_Open)->Apply(ShapeArgs);
BENCHMARK(BM_OpenFromFile)->Apply(ShapeArgs);
BENCHMARK(BM_OpenInProgram)->Apply(ShapeArgs);
BENCHMARK(BM_SaveYardstickLibdeflateDeflate)->Apply(ShapeArgs);
BENCHMARK(BM_Save)->Apply(ShapeArgs);

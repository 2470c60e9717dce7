// Opening and saving a large skin project against the bare zlib calls on the same bytes, in
// the same run: the open against inflating its stream into a buffer of the stream's size, the
// save against compressing its component stream at level 9 (and libdeflate at level 12, a
// faster compressor of the same format). The skin is 51 pages of 20 full-screen pictures with
// gradients, varying alpha and a little noise, like painted artwork: about 266 MB of stream.
//
// Counters: MBps of raw stream, and for the open the peak memory it adds, over the stream size.

#include "designer/app/SkinProjectFile.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "platform/core/Streams.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kPages = 51;
constexpr int kPicturesPerPage = 20;
constexpr int kWidth = 208;
constexpr int kHeight = 320;

/** A picture like artwork: colour gradients in steps, a soft round alpha edge, a sprinkle of
 *  noise. About ten to one under deflate, as the skins of the designer's users are. */
void PaintPicture(TBitmap32& bitmap, int seed)
{
    bitmap.SetSize(kWidth, kHeight);
    uint32_t noise = 0x9E3779B9u * uint32_t(seed + 1);
    const double cx = kWidth * (0.3 + 0.4 * ((seed * 37) % 100) / 100.0);
    const double cy = kHeight * (0.3 + 0.4 * ((seed * 61) % 100) / 100.0);
    const double radius = 60 + seed % 90;
    for (int y = 0; y < kHeight; ++y) {
        TColor32* row = bitmap.ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int jitter = (noise >> 24) == 0 ? int((noise >> 16) & 7) - 3 : 0;
            const double d = std::hypot(x - cx, y - cy);
            const int alpha = std::clamp(int(255 * (radius - d) / 24.0) + 128, 0, 255);
            const int r = std::clamp((x / 16 * 16 * 255) / kWidth + (seed * 7) % 64 + jitter, 0, 255);
            const int g = std::clamp((y / 8 * 8 * 255) / kHeight + jitter, 0, 255);
            const int b = std::clamp(int(128 + 100 * std::sin((y / 8 + seed) * 0.4)) + jitter, 0, 255);
            row[x] = (uint32_t(alpha) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
        }
    }
}

struct TLargeProject {
    TProjectHeader Header{};
    TSkinComponent Skin;
    QByteArray Stream; // the component stream, uncompressed
    QByteArray File;   // the whole project file

    TLargeProject()
    {
        InitProjectHeader(Header);
        Skin.SetTITLE(QStringLiteral("Large"));
        for (int p = 0; p < kPages; ++p) {
            TSkinPage* page = Skin.SkinPagesList().Add();
            page->SetNAME(QStringLiteral("Page %1").arg(p + 1));
            page->SetFILENAME(QStringLiteral("Page%1").arg(p + 1));
            for (int o = 0; o < kPicturesPerPage; ++o) {
                auto* picture = static_cast<TPagePicture*>(page->Objects().Add(TPagePicture::StaticClass()));
                picture->SetImageName(QStringLiteral("p%1_%2").arg(p).arg(o));
                PaintPicture(picture->Bitmap, p * kPicturesPerPage + o);
            }
        }
        Stream = WriteSkinComponentStream(Skin);
        File = BuildProjectFile(Header, Skin);
    }
};

TLargeProject& Project()
{
    static TLargeProject project;
    return project;
}

int64_t PeakResident()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void SetThroughput(benchmark::State& state, int64_t bytes)
{
    state.counters["MBps"] = benchmark::Counter(double(bytes) * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.counters["streamMB"] = double(bytes) / 1e6;
}

void BM_ProjectOpen(benchmark::State& state)
{
    TLargeProject& project = Project();
    double peakOverStream = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        const int64_t before = PeakResident();
        state.ResumeTiming();
        TProjectImage image = ReadProjectFile(project.File);
        benchmark::DoNotOptimize(image.Skin.get());
        state.PauseTiming();
        peakOverStream = std::max(peakOverStream, double(PeakResident() - before) / double(project.Stream.size()));
        image.Skin.reset();
        state.ResumeTiming();
    }
    SetThroughput(state, project.Stream.size());
    state.counters["peakOverStream"] = peakOverStream;
    state.counters["fileMB"] = double(project.File.size()) / 1e6;
}

void BM_BareInflate(benchmark::State& state)
{
    TLargeProject& project = Project();
    const QByteArray compressed = project.File.mid(SkinProjectFile::HeaderSize);
    for (auto _ : state) {
        std::unique_ptr<Bytef[]> out(new Bytef[size_t(project.Stream.size())]);
        uLongf size = uLongf(project.Stream.size());
        const int rc = uncompress(out.get(), &size, reinterpret_cast<const Bytef*>(compressed.constData()),
                                  uLong(compressed.size()));
        if (rc != Z_OK || size != uLongf(project.Stream.size()))
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.get());
        state.PauseTiming();
        out.reset();
        state.ResumeTiming();
    }
    SetThroughput(state, project.Stream.size());
}

/** Bare inflate and open, one after the other in each iteration, so that a busy machine slows
 *  both alike: the counter "openOverInflate" is the open's speed as a share of the inflate's. */
void BM_OpenBesideInflate(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    TLargeProject& project = Project();
    const QByteArray compressed = project.File.mid(SkinProjectFile::HeaderSize);
    double inflateSeconds = 0, openSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            std::unique_ptr<Bytef[]> out(new Bytef[size_t(project.Stream.size())]);
            uLongf size = uLongf(project.Stream.size());
            uncompress(out.get(), &size, reinterpret_cast<const Bytef*>(compressed.constData()), uLong(compressed.size()));
            benchmark::DoNotOptimize(out.get());
            inflateSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        const auto t1 = Clock::now();
        TProjectImage image = ReadProjectFile(project.File);
        openSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
        state.PauseTiming();
        image.Skin.reset();
        state.ResumeTiming();
    }
    state.counters["openOverInflate"] = inflateSeconds / openSeconds;
}

void BM_ProjectSave(benchmark::State& state)
{
    TLargeProject& project = Project();
    int64_t size = 0;
    for (auto _ : state) {
        const QByteArray file = BuildProjectFile(project.Header, project.Skin);
        size = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    SetThroughput(state, project.Stream.size());
    state.counters["fileMB"] = double(size) / 1e6;
}

void BM_BareDeflateLevel9(benchmark::State& state)
{
    TLargeProject& project = Project();
    const QByteArray& stream = project.Stream;
    uLongf size = 0;
    for (auto _ : state) {
        uLongf bound = compressBound(uLong(stream.size()));
        std::unique_ptr<Bytef[]> out(new Bytef[bound]);
        size = bound;
        compress2(out.get(), &size, reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size()), 9);
        benchmark::DoNotOptimize(out.get());
    }
    SetThroughput(state, stream.size());
    state.counters["fileMB"] = double(size + SkinProjectFile::HeaderSize) / 1e6;
}

void BM_LibdeflateLevel(benchmark::State& state)
{
    TLargeProject& project = Project();
    const QByteArray& stream = project.Stream;
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(int(state.range(0)));
    size_t size = 0;
    for (auto _ : state) {
        const size_t bound = libdeflate_zlib_compress_bound(compressor, size_t(stream.size()));
        std::unique_ptr<char[]> out(new char[bound]);
        size = libdeflate_zlib_compress(compressor, stream.constData(), size_t(stream.size()), out.get(), bound);
        benchmark::DoNotOptimize(out.get());
    }
    libdeflate_free_compressor(compressor);
    SetThroughput(state, stream.size());
    state.counters["fileMB"] = double(size + SkinProjectFile::HeaderSize) / 1e6;
}

} // namespace

BENCHMARK(BM_BareInflate)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenBesideInflate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareDeflateLevel9)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LibdeflateLevel)->Arg(9)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(2);

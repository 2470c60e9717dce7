#include "platform/gfx/DrawThreads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace {

constexpr int RowsPerBandAtLeast = 32;
constexpr int MostBands = 64;
std::atomic<int> ThreadSetting{0};
std::atomic<int64_t> PixelsForThreads{int64_t(1) << 18};

} // namespace

void SetDrawThreads(int threads) { ThreadSetting.store(std::max(threads, 0)); }
int DrawThreads() { return ThreadSetting.load(); }
void SetDrawThreadsFrom(int64_t pixels) { PixelsForThreads.store(std::max<int64_t>(pixels, 1)); }
int64_t DrawThreadsFrom() { return PixelsForThreads.load(); }

int DrawBandCount(int64_t pixels, int rows, bool anyThread)
{
    if (!anyThread || pixels < PixelsForThreads.load())
        return 1;
    int threads = ThreadSetting.load();
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(std::min(threads, rows / RowsPerBandAtLeast), 1, MostBands);
}

void ForEachDrawBand(int first, int end, int bands, const std::function<void(int index, int first, int end)>& band)
{
    bands = std::clamp(bands, 1, std::max(1, end - first));
    if (bands == 1) {
        band(0, first, end);
        return;
    }
    auto bandStart = [&](int b) { return first + int(int64_t(end - first) * b / bands); };
    std::vector<std::exception_ptr> errors(static_cast<size_t>(bands));
    auto run = [&](int b) {
        try {
            band(b, bandStart(b), bandStart(b + 1));
        } catch (...) {
            errors[size_t(b)] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    int started = 1;
    try {
        workers.reserve(size_t(bands - 1));
        for (; started < bands; ++started)
            workers.emplace_back(run, started);
    } catch (...) {
        // No more threads to be had: the calling thread draws the bands left over.
    }
    run(0);
    for (int b = started; b < bands; ++b)
        run(b);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

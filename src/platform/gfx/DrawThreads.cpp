#include "platform/gfx/DrawThreads.h"

#include "platform/core/UsableProcessors.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int RowsPerBandAtLeast = 32;
constexpr int BandsPerThread = 3;
constexpr int MostBands = 96;
std::atomic<int> ThreadSetting{0};
// Set while the thread runs a band of a drawing: the bands a band asks for run on its own
// thread, the drawing it is part of keeping the others busy.
thread_local bool InBand = false;
std::atomic<int64_t> PixelsForThreads{int64_t(1) << 18};

// Counted once: the pool is sized by it at its start, and every drawing asks.
int ProcessorThreads()
{
    static const int processors = UsableProcessors();
    return processors;
}

} // namespace

// A drawing under way: it lives on its caller's stack, and the caller leaves only when no pool
// thread holds it any more.
struct TDrawJob {
    const std::function<void(int)>& Band;
    const int Bands;
    std::atomic<int> Next{1}; // band 0 is the caller's
    int Helpers;              // pool threads that may still join; under the pool's mutex
    int Active = 0;           // pool threads in it now; under the pool's mutex
    std::condition_variable Left;
    std::mutex ErrorMutex;
    int FailedBand = INT_MAX;
    std::exception_ptr Error;

    TDrawJob(const std::function<void(int)>& band, int bands, int helpers) : Band(band), Bands(bands), Helpers(helpers) {}

    bool HasBandsLeft() const { return Next.load(std::memory_order_relaxed) < Bands; }

    void RunBand(int b)
    {
        const bool outer = InBand;
        InBand = true;
        try {
            Band(b);
            InBand = outer;
        } catch (...) {
            InBand = outer;
            const std::lock_guard<std::mutex> lock(ErrorMutex);
            if (b < FailedBand) {
                FailedBand = b;
                Error = std::current_exception();
            }
        }
    }
};

struct TDrawPool::TState {
    std::mutex Mutex;
    std::condition_variable Wake;
    std::vector<TDrawJob*> Queue;     // under Mutex
    int Sleeping = 0;                 // under Mutex
    std::atomic<bool> Stopping{false};
    std::vector<std::thread> Threads;
    std::mutex JoinMutex;             // one Stop joins at a time

    TDrawJob* JobToHelp() const
    {
        for (TDrawJob* job : Queue)
            if (job->Helpers > 0 && job->HasBandsLeft())
                return job;
        return nullptr;
    }

    // A thread with no bands to run sleeps at once: a thread that looked on for the next drawing
    // would cost the user's processor time after the last one, for no drawing at all.
    void Work()
    {
        std::unique_lock<std::mutex> lock(Mutex);
        for (;;) {
            TDrawJob* job = nullptr;
            ++Sleeping;
            Wake.wait(lock, [&] { return Stopping.load() || (job = JobToHelp()) != nullptr; });
            --Sleeping;
            if (Stopping.load())
                return;
            --job->Helpers;
            ++job->Active;
            lock.unlock();
            for (int b; !Stopping.load(std::memory_order_relaxed) && (b = job->Next.fetch_add(1)) < job->Bands;)
                job->RunBand(b);
            lock.lock();
            if (--job->Active == 0)
                job->Left.notify_all();
        }
    }
};

TDrawPool::TDrawPool(int workers) : FState(std::make_unique<TState>())
{
    try {
        for (int i = 0; i < workers; ++i)
            FState->Threads.emplace_back([state = FState.get()] { state->Work(); });
    } catch (...) {
        // No more threads to be had: the ones started share the bands with the callers.
    }
}

TDrawPool::~TDrawPool() { Stop(); }

int TDrawPool::Workers() const { return int(FState->Threads.size()); }

void TDrawPool::RequestStop()
{
    {
        const std::lock_guard<std::mutex> lock(FState->Mutex);
        FState->Stopping.store(true);
    }
    FState->Wake.notify_all();
}

void TDrawPool::Stop()
{
    RequestStop();
    const std::lock_guard<std::mutex> lock(FState->JoinMutex);
    for (std::thread& thread : FState->Threads)
        if (thread.joinable())
            thread.join();
}

void TDrawPool::Run(int bands, int helpers, const std::function<void(int band)>& band)
{
    if (bands <= 0)
        return;
    TState& s = *FState;
    TDrawJob job(band, bands, std::clamp(std::min(helpers, bands - 1), 0, Workers()));
    bool queued = false;
    if (job.Helpers > 0) {
        int wake = 0;
        {
            const std::lock_guard<std::mutex> lock(s.Mutex);
            if (!s.Stopping.load()) {
                s.Queue.push_back(&job);
                queued = true;
                wake = std::min(s.Sleeping, job.Helpers);
            }
        }
        for (int i = 0; i < wake; ++i)
            s.Wake.notify_one();
    }
    job.RunBand(0);
    for (int b; (b = job.Next.fetch_add(1)) < bands;)
        job.RunBand(b);
    if (queued) {
        std::unique_lock<std::mutex> lock(s.Mutex);
        s.Queue.erase(std::find(s.Queue.begin(), s.Queue.end(), &job));
        job.Left.wait(lock, [&] { return job.Active == 0; });
    }
    if (job.Error)
        std::rethrow_exception(job.Error);
}

int DrawPoolThreads() { return std::max(ProcessorThreads() - 1, 1); }

TDrawPool& DrawPool()
{
    static TDrawPool* const pool = [] {
        auto* p = new TDrawPool(DrawPoolThreads());
        std::atexit([] { DrawPool().Stop(); });
        return p;
    }();
    return *pool;
}

void SetDrawThreads(int threads) { ThreadSetting.store(std::max(threads, 0)); }
int DrawThreads() { return ThreadSetting.load(); }
void SetDrawThreadsFrom(int64_t pixels) { PixelsForThreads.store(std::max<int64_t>(pixels, 1)); }
int64_t DrawThreadsFrom() { return PixelsForThreads.load(); }

namespace {

int ThreadsToUse()
{
    const int threads = ThreadSetting.load();
    return threads <= 0 ? ProcessorThreads() : threads;
}

} // namespace

int DrawThreadCount() { return ThreadsToUse(); }

int DrawBandCount(int64_t pixels, int rows, bool anyThread)
{
    if (!anyThread || pixels < PixelsForThreads.load())
        return 1;
    const int threads = ThreadsToUse();
    if (threads <= 1)
        return 1;
    return std::clamp(std::min(threads * BandsPerThread, rows / RowsPerBandAtLeast), 1, MostBands);
}

void ForEachDrawBand(int first, int end, int bands, const std::function<void(int index, int first, int end)>& band)
{
    bands = std::clamp(bands, 1, std::max(1, end - first));
    if (bands == 1) {
        band(0, first, end);
        return;
    }
    auto bandStart = [&](int b) { return first + int(int64_t(end - first) * b / bands); };
    const int helpers = ThreadsToUse() - 1;
    if (InBand || helpers <= 0) {
        const bool outer = InBand;
        InBand = true;
        std::exception_ptr error;
        for (int b = 0; b < bands; ++b) {
            try {
                band(b, bandStart(b), bandStart(b + 1));
            } catch (...) {
                if (!error)
                    error = std::current_exception();
            }
        }
        InBand = outer;
        if (error)
            std::rethrow_exception(error);
        return;
    }
    DrawPool().Run(bands, helpers, [&](int b) { band(b, bandStart(b), bandStart(b + 1)); });
}

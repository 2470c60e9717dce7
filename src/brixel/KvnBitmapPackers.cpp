#include "brixel/KvnBitmapPackers.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

/** Pictures waiting per packing thread, at most: enough that no thread waits for the reader,
 *  few enough that the unpacked pixels in hand stay small. */
constexpr size_t WaitingPerThread = 4;

struct TPictureJob {
    uint32_t Index;
    QString Name;
    uint16_t SourceBits;
    int32_t Width;
    int32_t Height;
    QByteArray Pixels;
};

} // namespace

struct TKvnBitmapPackers::TState {
    std::mutex Mutex;
    std::condition_variable Work;     // a picture waits, or the threads are to end
    std::condition_variable Done;     // a picture was packed
    std::deque<TPictureJob> Waiting;  // under Mutex
    std::vector<TKvnBitmap> Packed;   // by index; under Mutex
    std::vector<TFailure> Failures;   // under Mutex
    uint32_t Added = 0;               // under Mutex
    uint32_t Finished = 0;            // under Mutex
    uint32_t FirstError = UINT32_MAX; // the index of the first picture whose packing raised an error not the toolkit's
    std::exception_ptr Error;         // under Mutex
    bool Ending = false;              // under Mutex
    std::vector<std::thread> Threads;
    TKvnBitmapPacker OwnPacker;       // the calling thread's

    /** Packs one picture with packer and files the result. */
    void Pack(TKvnBitmapPacker& packer, TPictureJob& job)
    {
        TKvnBitmap bitmap;
        QString failure;
        std::exception_ptr error;
        try {
            bitmap = packer.Pack(job.Name, job.SourceBits, job.Width, job.Height, job.Pixels);
        } catch (const Exception& e) {
            failure = e.Message();
        } catch (...) {
            error = std::current_exception();
        }
        job.Pixels = QByteArray();
        const std::lock_guard<std::mutex> lock(Mutex);
        if (failure.isEmpty() && !error) {
            Packed[job.Index] = std::move(bitmap);
        } else {
            Packed[job.Index].Name = job.Name;
            Packed[job.Index].SourceBits = job.SourceBits;
            Packed[job.Index].Width = job.Width;
            Packed[job.Index].Height = job.Height;
            if (error && job.Index < FirstError) {
                FirstError = job.Index;
                Error = error;
            } else if (!error) {
                Failures.push_back({job.Index, failure});
            }
        }
        ++Finished;
        Done.notify_all();
    }

    void Run()
    {
        TKvnBitmapPacker packer;
        std::unique_lock<std::mutex> lock(Mutex);
        for (;;) {
            Work.wait(lock, [&] { return Ending || !Waiting.empty(); });
            if (Waiting.empty())
                return;
            TPictureJob job = std::move(Waiting.front());
            Waiting.pop_front();
            lock.unlock();
            Pack(packer, job);
            lock.lock();
        }
    }

    /** The oldest waiting picture, taken off the queue; false when none waits. */
    bool TakeWaiting(TPictureJob& job)
    {
        const std::lock_guard<std::mutex> lock(Mutex);
        if (Waiting.empty())
            return false;
        job = std::move(Waiting.front());
        Waiting.pop_front();
        return true;
    }
};

TKvnBitmapPackers::TKvnBitmapPackers(int threads) : FState(std::make_unique<TState>())
{
    try {
        for (int i = 0; i < threads; ++i)
            FState->Threads.emplace_back([state = FState.get()] { state->Run(); });
    } catch (...) {
        // No more threads to be had: the ones started and the calling thread pack them all.
    }
}

TKvnBitmapPackers::~TKvnBitmapPackers()
{
    {
        const std::lock_guard<std::mutex> lock(FState->Mutex);
        FState->Ending = true;
    }
    FState->Work.notify_all();
    for (std::thread& thread : FState->Threads)
        thread.join();
}

int TKvnBitmapPackers::Threads() const { return int(FState->Threads.size()); }

uint32_t TKvnBitmapPackers::Add(const QString& name, uint16_t sourceBits, int32_t width, int32_t height,
                                QByteArray pixels)
{
    TState& s = *FState;
    TPictureJob job{0, name, sourceBits, width, height, std::move(pixels)};
    bool packHere = s.Threads.empty();
    uint32_t index = 0;
    {
        const std::lock_guard<std::mutex> lock(s.Mutex);
        job.Index = index = s.Added++;
        s.Packed.emplace_back();
        if (!packHere) {
            s.Waiting.push_back(std::move(job));
            // Too many wait: the oldest is packed here, the reader goes on after it.
            packHere = s.Waiting.size() > WaitingPerThread * s.Threads.size();
            if (packHere) {
                job = std::move(s.Waiting.front());
                s.Waiting.pop_front();
            }
        }
    }
    if (!s.Threads.empty())
        s.Work.notify_one();
    if (packHere)
        s.Pack(s.OwnPacker, job);
    return index;
}

std::vector<TKvnBitmap> TKvnBitmapPackers::Finish(std::vector<TFailure>& failures)
{
    TState& s = *FState;
    // The calling thread packs what still waits, beside the threads.
    for (TPictureJob job; s.TakeWaiting(job);)
        s.Pack(s.OwnPacker, job);
    std::unique_lock<std::mutex> lock(s.Mutex);
    s.Done.wait(lock, [&] { return s.Finished == s.Added; });
    if (s.Error)
        std::rethrow_exception(s.Error);
    failures = std::move(s.Failures);
    std::sort(failures.begin(), failures.end(), [](const TFailure& a, const TFailure& b) { return a.Index < b.Index; });
    return std::move(s.Packed);
}

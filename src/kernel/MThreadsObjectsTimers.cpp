#include "kernel/MThreadsObjectsTimers.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PublishedProperties.h"
#include "platform/widgets/UiBoundary.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace PP = PublishedProperties;

// ---------------------------------------------------------------------------------------------
// TMainThreadWorker: one worker thread at a time, whose calls run on the main thread.

/** Runs a worker that sleeps and hands a call to the main thread, once or again and again.
 *  Each run has a state of its own, shared with the calls it queued: a call of a stopped run
 *  finds its run stopped and does nothing, so Stop() ends the calls at once. The call is made
 *  through the UI boundary; onError runs after a call that raised. */
class TMainThreadWorker {
public:
    TMainThreadWorker(std::function<void()> call, std::function<void()> onError)
        : FCall(std::move(call))
        , FOnError(std::move(onError))
        , FContext(std::make_unique<QObject>())
        , FLife(std::make_shared<TLife>())
    {
        // Queued calls run in the thread of their context object: the event loop's thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            FContext->moveToThread(app->thread());
    }

    ~TMainThreadWorker()
    {
        FLife->Alive = false;
        Stop();
        // Destroyed by its own handler: Qt is still delivering the call to the context.
        if (FLife->CallDepth > 0)
            FContext.release()->deleteLater();
    }

    /** Stops a previous run, then starts one: sleep delayMs (when repeat, before every call),
     *  hand over the call, wait for it to return. */
    void Start(int delayMs, bool repeat)
    {
        Stop();
        FRun = std::make_shared<TRun>();
        FRun->DelayMs = delayMs;
        FThread = std::thread(&TMainThreadWorker::Work, this, FRun, repeat);
    }

    /** No call follows; the worker is woken and joined. */
    void Stop()
    {
        if (FRun) {
            {
                std::lock_guard lock(FRun->Mutex);
                FRun->Stopped = true;
            }
            FRun->Wake.notify_all();
        }
        if (FThread.joinable())
            FThread.join();
        FRun.reset();
    }

    void SetDelay(int delayMs)
    {
        if (!FRun)
            return;
        std::lock_guard lock(FRun->Mutex);
        FRun->DelayMs = delayMs;
    }

private:
    struct TRun {
        std::mutex Mutex;
        std::condition_variable Wake;
        bool Stopped = false;
        bool CallPending = false;
        int DelayMs = 0;
    };
    // Main thread only: whether the worker object still exists once a handler returns.
    struct TLife {
        bool Alive = true;
        int CallDepth = 0;
    };

    // The worker thread: it touches only its run and the context object, which outlives the
    // worker (Stop joins before the context goes).
    void Work(std::shared_ptr<TRun> run, bool repeat)
    {
        std::unique_lock lock(run->Mutex);
        for (;;) {
            if (repeat) {
                const auto delay = std::chrono::milliseconds(std::max(0, run->DelayMs));
                if (run->Wake.wait_for(lock, delay, [&] { return run->Stopped; }))
                    return;
            }
            if (run->Stopped)
                return;
            run->CallPending = true;
            QMetaObject::invokeMethod(
                FContext.get(), [self = this, life = FLife, run] { RunCall(self, life, run); }, Qt::QueuedConnection);
            run->Wake.wait(lock, [&] { return run->Stopped || !run->CallPending; });
            if (!repeat || run->Stopped)
                return;
        }
    }

    // On the main thread. The handler may stop, restart or destroy the worker; after it
    // returns only the shared run and life are touched until life says the worker is there.
    static void RunCall(TMainThreadWorker* self, const std::shared_ptr<TLife>& life, const std::shared_ptr<TRun>& run)
    {
        {
            std::lock_guard lock(run->Mutex);
            if (run->Stopped || !life->Alive)
                return;
        }
        ++life->CallDepth;
        const bool ok = RunGuarded(self->FCall);
        --life->CallDepth;
        {
            std::lock_guard lock(run->Mutex);
            run->CallPending = false;
        }
        run->Wake.notify_all();
        if (!ok && life->Alive && self->FOnError)
            self->FOnError();
    }

    std::function<void()> FCall;
    std::function<void()> FOnError;
    std::unique_ptr<QObject> FContext;
    std::shared_ptr<TLife> FLife;
    std::shared_ptr<TRun> FRun;
    std::thread FThread;
};

// ---------------------------------------------------------------------------------------------
// TTickTimer

const TClassRef& TTickTimer::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TTickTimer"), &TPersistent::StaticClass(), {},
                               {PP::Boolean<TTickTimer>(QStringLiteral("Active"), &TTickTimer::Active, &TTickTimer::SetActive),
                                PP::Integer<TTickTimer>(QStringLiteral("Delay"), &TTickTimer::Delay, &TTickTimer::SetDelay)});
    return ref;
}

void TTickTimer::SetActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    ActiveChanged();
}

void TTickTimer::SetDelay(int value)
{
    FDelay = value;
    DelayChanged();
}

void TTickTimer::Fire()
{
    if (FOnTimer)
        FOnTimer(this);
}

// ---------------------------------------------------------------------------------------------
// TCDEThreadTimer

const TClassRef& TCDEThreadTimer::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TCDEThreadTimer"), &TTickTimer::StaticClass(),
                               [] { return std::make_unique<TCDEThreadTimer>(); });
    return ref;
}

TCDEThreadTimer::TCDEThreadTimer()
    // A handler's error is shown once and the ticks end, rather than the same error every
    // Delay ms.
    : FWorker(std::make_unique<TMainThreadWorker>([this] { Fire(); }, [this] { SetActive(false); }))
{
}

TCDEThreadTimer::~TCDEThreadTimer() { FWorker.reset(); }

void TCDEThreadTimer::ActiveChanged()
{
    if (Active())
        FWorker->Start(Delay(), true);
    else
        FWorker->Stop();
}

void TCDEThreadTimer::DelayChanged() { FWorker->SetDelay(Delay()); }

// ---------------------------------------------------------------------------------------------
// TCDEThread

const TClassRef& TCDEThread::StaticClass()
{
    static const TClassRef ref(QStringLiteral("TCDEThread"), &TPersistent::StaticClass(),
                               [] { return std::make_unique<TCDEThread>(); },
                               {PP::Boolean<TCDEThread>(QStringLiteral("Active"), &TCDEThread::Active, &TCDEThread::SetActive)});
    return ref;
}

TCDEThread::TCDEThread()
    : FWorker(std::make_unique<TMainThreadWorker>(
        [this] {
            if (FOnExecute)
                FOnExecute(this);
        },
        nullptr))
{
}

TCDEThread::~TCDEThread() { FWorker.reset(); }

void TCDEThread::SetActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    if (FActive)
        FWorker->Start(0, false);
    else
        FWorker->Stop();
}

// ---------------------------------------------------------------------------------------------

void InitThreadsObjectsTimersUnit()
{
    RegisterClass(TCDEThreadTimer::StaticClass());
    RegisterClass(TCDEThread::StaticClass());
}

void DoneThreadsObjectsTimersUnit()
{
    UnRegisterClass(TCDEThread::StaticClass());
    UnRegisterClass(TCDEThreadTimer::StaticClass());
}

#pragma once
// Components that move the waiting off the user-interface thread while their handlers still
// run on it: the thread timer, whose worker sleeps Delay milliseconds and then has the main
// thread call OnTimer (again and again while it is active), and the thread, whose worker has
// the main thread call OnExecute once. The period is Delay plus the time the main thread needs
// to reach and run the call; nothing catches up lost time.

#include "platform/core/ClassRef.h"

#include <memory>

class TMainThreadWorker;

/** What a timeline needs of its timer: Active, Delay and OnTimer. The thread timer is the
 *  program's; tests drive the timeline with a manual one. */
class TTickTimer : public TPersistent {
    DECLARE_CLASSREF()
public:
    TTickTimer() = default;
    TTickTimer(const TTickTimer&) = delete;
    TTickTimer& operator=(const TTickTimer&) = delete;

    bool Active() const { return FActive; }
    /** Nothing when value equals Active; otherwise the ticks start or stop at once. */
    void SetActive(bool value);
    /** Milliseconds between the end of one call and the start of the next sleep's end. */
    int Delay() const { return FDelay; }
    /** Takes effect from the next sleep. */
    void SetDelay(int value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent handler) { FOnTimer = std::move(handler); }

protected:
    virtual void ActiveChanged() = 0;
    virtual void DelayChanged() {}
    /** One tick: OnTimer with this timer as sender, when assigned. */
    void Fire();

private:
    bool FActive = false;
    int FDelay = 100;
    TNotifyEvent FOnTimer;
};

/** The thread timer: a worker thread sleeps Delay ms, then the main thread (the one that
 *  runs the Qt event loop) calls OnTimer while the worker waits for it to return. An
 *  exception from the handler is shown in an error box and ends the ticks. Deactivating or
 *  destroying the timer stops and joins the worker; no call follows either. */
class TCDEThreadTimer : public TTickTimer {
    DECLARE_CLASSREF()
public:
    TCDEThreadTimer();
    ~TCDEThreadTimer() override;

protected:
    void ActiveChanged() override;
    void DelayChanged() override;

private:
    std::unique_ptr<TMainThreadWorker> FWorker;
};

/** The thread: activating it has the main thread call OnExecute once; deactivating it before
 *  the call drops the call, and activating it again makes another one. */
class TCDEThread : public TPersistent {
    DECLARE_CLASSREF()
public:
    TCDEThread();
    ~TCDEThread() override;
    TCDEThread(const TCDEThread&) = delete;
    TCDEThread& operator=(const TCDEThread&) = delete;

    bool Active() const { return FActive; }
    void SetActive(bool value);
    const TNotifyEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TNotifyEvent handler) { FOnExecute = std::move(handler); }

private:
    bool FActive = false;
    TNotifyEvent FOnExecute;
    std::unique_ptr<TMainThreadWorker> FWorker;
};

/** The unit's start-up and shutdown: both components with the class registry. */
void InitThreadsObjectsTimersUnit();
void DoneThreadsObjectsTimersUnit();

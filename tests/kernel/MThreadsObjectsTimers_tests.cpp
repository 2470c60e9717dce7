/*
 * Tests the timer and the one-shot thread component using real worker threads. Their handlers must
 * run on the main thread, so each test turns the Qt event loop until a condition holds. The tests
 * check the default state. They check that deactivation, destruction or a handler error stops
 * further calls, including calls already queued. They also check that a handler may destroy its
 * own timer.
 */
#include "kernel/MThreadsObjectsTimers.h"

#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The real worker threads: the event loop runs until the condition holds, under a generous
// limit that only a broken timer reaches. Nothing here measures time.
bool RunEventLoopUntil(const std::function<bool()>& done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 10000)
            return false;
        // Waits at most 50 ms per round, so the ten-second limit is checked often even when no
        // event arrives.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

TEST(ThreadTimer, NewTimerIsInactiveWithDelay100)
{
    TCDEThreadTimer timer;
    EXPECT_FALSE(timer.Active());
    EXPECT_EQ(timer.Delay(), 100);
    // A new timer has no handler set.
    EXPECT_FALSE(timer.OnTimer());
}

TEST(ThreadTimer, HandlersRunOnTheMainThreadAndStopWhenDeactivated)
{
    TCDEThreadTimer timer;
    timer.SetDelay(10);
    int calls = 0;
    bool allOnMainThread = true;
    TPersistent* sender = nullptr;
    timer.SetOnTimer([&](TPersistent* s) {
        sender = s;
        // Stays false once any call has come from another thread.
        allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        if (++calls == 3)
            timer.SetActive(false); // the running call finishes; no further one comes
    });
    timer.SetActive(true);
    timer.SetActive(true); // already active: still one worker
    ASSERT_TRUE(RunEventLoopUntil([&] { return calls >= 3; }));
    EXPECT_TRUE(allOnMainThread);
    EXPECT_EQ(sender, &timer);
    EXPECT_FALSE(timer.Active());
    // The worker is joined: whatever it had queued is dropped.
    QCoreApplication::processEvents();
    // A second round, so that a call queued during the first round would also get its chance.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 3);

    // Activated again, it ticks again.
    timer.SetActive(true);
    ASSERT_TRUE(RunEventLoopUntil([&] { return calls >= 4; }));
    timer.SetActive(false);
    const int stopped = calls;
    QCoreApplication::processEvents();
    // Deactivated outside a handler, the timer makes no further call either.
    EXPECT_EQ(calls, stopped);
}

TEST(ThreadTimer, DestroyingAnActiveTimerMakesNoFurtherCall)
{
    int calls = 0;
    auto timer = std::make_unique<TCDEThreadTimer>();
    timer->SetDelay(10);
    timer->SetOnTimer([&](TPersistent*) { ++calls; });
    timer->SetActive(true);
    ASSERT_TRUE(RunEventLoopUntil([&] { return calls >= 1; }));
    // Destroys the timer while its worker is still running.
    timer.reset();
    const int before = calls;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, before);
}

TEST(ThreadTimer, AHandlerMayDestroyItsOwnTimer)
{
    auto timer = std::make_unique<TCDEThreadTimer>();
    int calls = 0;
    timer->SetDelay(10);
    timer->SetOnTimer([&](TPersistent*) {
        ++calls;
        // The timer is freed while its own handler is still running.
        timer.reset();
    });
    timer->SetActive(true);
    ASSERT_TRUE(RunEventLoopUntil([&] { return calls >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer);
}

TEST(ThreadTimer, AHandlerErrorIsShownOnceAndEndsTheTicks)
{
    TScriptedDialogsGuard dialogs;
    TCDEThreadTimer timer;
    timer.SetDelay(10);
    int calls = 0;
    timer.SetOnTimer([&](TPersistent*) {
        ++calls;
        throw Exception(QStringLiteral("Assertion failure"));
    });
    timer.SetActive(true);
    // The error deactivates the timer, which ends the wait.
    ASSERT_TRUE(RunEventLoopUntil([&] { return !timer.Active(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    // The exception text is shown in a dialog exactly once.
    EXPECT_EQ(dialogs->Texts(), QStringList{QStringLiteral("Assertion failure")});
}

TEST(ThreadComponent, ActivatingRunsTheHandlerOnceOnTheMainThread)
{
    TCDEThread thread;
    int calls = 0;
    bool onMainThread = false;
    thread.SetOnExecute([&](TPersistent* sender) {
        ++calls;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread() && sender == &thread;
    });
    thread.SetActive(true);
    ASSERT_TRUE(RunEventLoopUntil([&] { return calls >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMainThread);
    // Unlike the timer, the component stays active after its single call.
    EXPECT_TRUE(thread.Active());

    // Deactivated before its call runs, the call is dropped; activated again, one more call.
    thread.SetActive(false);
    thread.SetActive(true);
    thread.SetActive(false);
    QCoreApplication::processEvents();
    thread.SetActive(true);
    ASSERT_TRUE(RunEventLoopUntil([&] { return calls >= 2; }));
    // At least the call from the last activation arrives. The upper bound allows one more call
    // from the brief activation just before it.
    EXPECT_LE(calls, 3);
}

} // namespace

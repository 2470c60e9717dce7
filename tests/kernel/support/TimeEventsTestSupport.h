#pragma once
// Shared helpers of the time-events tests: a timer the test ticks by hand, the clock the
// engine reaches after a number of ticks, and a recorder of the kernel's two hooks.

#include "kernel/MBaseKernelMessages.h"
#include "kernel/MBaseTimeEventsEngine.h"
#include "kernel/MThreadsObjectsTimers.h"

#include <QString>
#include <memory>
#include <vector>

/** A timer that ticks only when the test says so, and only while it is active. */
class TManualTickTimer : public TTickTimer {
public:
    /** Up to count ticks; stops early when the timer is deactivated. Answers the ticks made. */
    int Ticks(int count);

protected:
    void ActiveChanged() override {}
};

/** An engine driven by a manual timer. */
struct TManualEngine {
    TManualEngine();
    TBaseTimeEventsEngine Engine;
    TManualTickTimer& Timer;
};

/** The clock after ticks steps of 0.01 from 0, summed the way the engine sums them. */
double ClockAfter(int ticks);

/** Records every kernel message and engine change while it lives. */
class THookRecorder {
public:
    struct TMessage {
        TPersistent* Sender;
        QString Text;
        int Kind;
    };
    THookRecorder();
    ~THookRecorder();
    THookRecorder(const THookRecorder&) = delete;
    THookRecorder& operator=(const THookRecorder&) = delete;

    std::vector<TMessage> Messages;
    std::vector<int> Changes;
};

/** A plain event of the engine's list whose handler records the clock at each firing. */
TProjectTimeEvent& AddRecordingEvent(TBaseTimeEventsEngine& engine, std::vector<double>& firings,
                                     TProjectTimeEventType type, double start, double end, double period = 0);

/*
 * Implements the time-events test helpers. A manual timer fires only when the test ticks it, an
 * engine is built around that timer, a clock value is summed step by step the way the engine sums
 * it, and a recorder captures the global kernel hooks. AddRecordingEvent adds an event to an
 * engine's list and logs the engine clock each time the event fires.
 */
#include "kernel/support/TimeEventsTestSupport.h"

int TManualTickTimer::Ticks(int count)
{
    int made = 0;
    // Active is checked before each Fire, so a handler that deactivates the timer ends the loop
    // early, and the returned count is smaller than requested.
    for (; made < count && Active(); ++made)
        Fire();
    return made;
}

namespace {
std::unique_ptr<TTickTimer> NewManualTimer() { return std::make_unique<TManualTickTimer>(); }
}

TManualEngine::TManualEngine()
    : Engine(NewManualTimer())
    , Timer(static_cast<TManualTickTimer&>(Engine.Timer()))
{
}

double ClockAfter(int ticks)
{
    double clock = 0;
    for (int i = 0; i < ticks; ++i)
        clock = double(static_cast<long double>(clock) + 0.01L);
    return clock;
}

THookRecorder::THookRecorder()
{
    // The hooks are global. The lambdas capture this, which is why the destructor clears them and
    // copying is deleted.
    KernelMessageHook() = [this](TPersistent* sender, const QString& text, int kind) {
        Messages.push_back({sender, text, kind});
    };
    EngineChangeHook() = [this](TPersistent*, int code) { Changes.push_back(code); };
}

THookRecorder::~THookRecorder()
{
    KernelMessageHook() = nullptr;
    EngineChangeHook() = nullptr;
}

TProjectTimeEvent& AddRecordingEvent(TBaseTimeEventsEngine& engine, std::vector<double>& firings,
                                     TProjectTimeEventType type, double start, double end, double period)
{
    auto& event = static_cast<TProjectTimeEvent&>(*engine.TimeEvents().Add(TProjectTimeEvent::StaticClass()));
    event.SetEventType(type);
    event.SetStartTime(start);
    event.SetEndTime(end);
    event.SetPeriod(period);
    // The handler holds firings and engine by reference, so both must outlive the event.
    event.SetOnEvent([&firings, &engine](TProjectTimeEvent&) { firings.push_back(engine.Clock()); });
    return event;
}

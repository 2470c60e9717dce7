#pragma once
// The engine-control time-event kinds: start, pause, rewind and jump the timeline, and delete,
// enable, disable or toggle another event of the same list by its name. Each answers 0 when it
// acted and −1 when it could not (no engine, no such event).

#include "kernel/MBaseTimeEventsEngine.h"

/** An event that names another event of the same list (published as TimeEventName). */
class TTETimeEventWithTimeEvent : public TTimeEventWithString {
    DECLARE_TIMEEVENTCLASS()
public:
    const QString& TimeEventName() const { return Text(); }
    void SetTimeEventName(const QString& value) { SetText(value); }

protected:
    /** The named event of the engine's list, or null. */
    TProjectTimeEvent* TargetEvent() const;
    /** change on the named event: 0, or −1 when there is none. */
    int ChangeTarget(const std::function<void(TProjectTimeEvent&)>& change) const;
};

/** The engine's Enabled := True. */
class TTETimeEngineStart : public TProjectTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    int Execute() override;
};

/** The engine's Enabled := False. */
class TTETimeEnginePause : public TProjectTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    int Execute() override;
};

/** A jump to 0 at the next tick (every fire count is reset by it). */
class TTETimeEngineGotoBegin : public TProjectTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    int Execute() override;
};

/** A jump to GotoTime at the next tick. */
class TTETimeEngineGotoTime : public TTimeEventWithSingle {
    DECLARE_TIMEEVENTCLASS()
public:
    float GotoTime() const { return Value(); }
    void SetGotoTime(float value) { SetValue(value); }
    int Execute() override;
};

/** Runs the named event's action at once and jumps to its EndTime at the next tick; −1 when
 *  the jump would come back to an event whose action is running. */
class TTETimeEventGoToTimeEvent : public TTETimeEventWithTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    int Execute() override;
};

/** Deletes the named event (which may be this one). */
class TTETimeEventDelete : public TTETimeEventWithTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    int Execute() override;
};

/** The named event's Enabled := False. */
class TTETimeEventDisableable : public TTETimeEventWithTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    int Execute() override;
};

/** The named event's Enabled := True. */
class TTETimeEventEnable : public TTETimeEventWithTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    int Execute() override;
};

/** Inverts the named event's Enabled. */
class TTETimeEventEnableorDisableable : public TTETimeEventWithTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    int Execute() override;
};

/** The unit's start-up: registers the nine kinds in their order (after the scenario kinds). */
void InitTEForTimeEventEngineUnit();

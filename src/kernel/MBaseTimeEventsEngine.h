#pragma once
// The timeline: an engine whose clock a timer advances by 0.01 every 10 ms while it is
// enabled, and its list of named time events that fire once, continuously or periodically as
// the clock passes their start time. Each firing is announced through the kernel's message
// hook and calls the event's handler, by default the event's own action (its kind). The clock
// can be started, paused, rewound and made to jump; at the horizon HMaxTime it stops or loops.
// The events travel with the engine's owner in the binary property "xTimeEvents".

#include "kernel/MTimeEventsCollection.h"

#include "platform/core/Colors.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBaseScenarioEngine;
class TBaseTimeEventsEngine;
class TMemoryStream;
class TProjectTimeEvent;
class TStreamClasses;
class TTickTimer;

enum class TProjectTimeEventType : int32_t { etOneShot, etContinuous, etPeriodic };
enum class TBaseTimeEventsEngineRunMode { TRMOneTime, TRMLoop };

using TProjectTimeEventProc = std::function<void(TProjectTimeEvent& event)>;

/** A time event: when it fires and what it does. Its kind (a descendant) answers Execute. */
class TProjectTimeEvent : public TTimeEventsCollectionItem {
    DECLARE_TIMEEVENTCLASS()
public:
    double StartTime() const { return FStartTime; }
    void SetStartTime(double value) { FStartTime = value; }
    double EndTime() const { return FEndTime; }
    void SetEndTime(double value) { FEndTime = value; }
    double Period() const { return FPeriod; }
    void SetPeriod(double value) { FPeriod = value; }
    TProjectTimeEventType EventType() const { return FEventType; }
    void SetEventType(TProjectTimeEventType value) { FEventType = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    /** Stored and copied with the event; the engine does not use them. */
    double AuxTime1() const { return FAuxTime1; }
    void SetAuxTime1(double value) { FAuxTime1 = value; }
    double AuxTime2() const { return FAuxTime2; }
    void SetAuxTime2(double value) { FAuxTime2 = value; }
    /** Clock − StartTime at the last firing. */
    double LastFireOffset() const { return FLastFireOffset; }
    /** Firings since the last rewind. */
    int FireCount() const { return FFireCount; }
    void SetFireCount(int value) { FFireCount = value; }

    /** The engine the event belongs to; null for an event of no engine's list. */
    TBaseTimeEventsEngine* Engine() const { return FEngine; }
    void SetEngine(TBaseTimeEventsEngine* engine) { FEngine = engine; }

    /** Whether the event has a handler: its own action (the default) or one a host set. */
    bool HasOnEvent() const { return FOwnHandler || bool(FOnEvent); }
    /** A host's handler; an empty one leaves the event without a handler. */
    void SetOnEvent(TProjectTimeEventProc handler);
    /** The default handler again: the event's own DoExecute. */
    void SetOnEventToDoExecute();
    /** True while the handler is the event's own DoExecute. */
    bool OnEventIsDoExecute() const { return FOwnHandler; }
    /** Calls the handler, when there is one. */
    void CallOnEvent();

    /** The default handler: Execute, its answer dropped. */
    void DoExecute() { Execute(); }
    /** The kind's action: 0 done, −1 not possible; −1 here. */
    virtual int Execute() { return -1; }

    /** Accepted only when not empty and no event of the list (this one included) has exactly
     *  that name; otherwise the old name stays, silently. */
    void SetName(const QString& value) override;
    /** From another event: Name, StartTime, EndTime, Period, EventType, Enabled, AuxTime1,
     *  AuxTime2 and the kinds' values (not the counters). The copy belongs to its own list's
     *  engine, and a source whose handler is its own DoExecute gives the copy its own. */
    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    /** Ends with Engine := the list's engine. */
    void ReadData(TReader& reader) override;

protected:
    /** The event is named "Event <index>" (in a list) and belongs to its list's engine. */
    void AfterConstruction() override;

private:
    friend class TBaseTimeEventsEngine;
    /** The engine of the list the event stands in, or null. */
    TBaseTimeEventsEngine* ListEngine() const;

    double FStartTime = 0;
    double FEndTime = 20.0;
    double FPeriod = 0;
    TProjectTimeEventType FEventType = TProjectTimeEventType::etOneShot;
    bool FEnabled = true;
    double FAuxTime1 = 0;
    double FAuxTime2 = 20.0;
    double FLastFireOffset = 0;
    int FFireCount = 0;
    TBaseTimeEventsEngine* FEngine = nullptr;
    bool FOwnHandler = true;
    TProjectTimeEventProc FOnEvent;
    uint64_t FPass = 0; // the engine's pass that last processed the event
};

/** An event with one Single value (the goto-time kind's GotoTime). */
class TTimeEventWithSingle : public TProjectTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    float Value() const { return FValue; }
    void SetValue(float value) { FValue = value; }
    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;

private:
    float FValue = 0;
};

/** An event with one text (an event's name, a scenario, a scenario event), streamed as a
 *  wide text. */
class TTimeEventWithString : public TProjectTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    const QString& Text() const { return FText; }
    void SetText(const QString& value) { FText = value; }
    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    void ReadData(TReader& reader) override;

private:
    QString FText;
};

/** An event with one toolkit colour, streamed as its colour text ("clRed", "$00123456"). */
class TTimeEventWithColor : public TProjectTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    void Assign(const TPersistent* source) override;
    void WriteData(TWriter& writer) const override;
    /** A colour text that is neither a colour name nor a number raises the conversion error. */
    void ReadData(TReader& reader) override;

private:
    TColor FColor = clBlack;
};

/** The engine's list of events. */
class TProjectTimeEvents : public TTimeEventsCollection {
    DECLARE_CLASSREF()
public:
    using TTimeEventsCollection::TTimeEventsCollection;
    const TItemClassRef& ItemClass() const override;
    /** The owner when it is an engine, else null. */
    TBaseTimeEventsEngine* GetEngine() const;
    TProjectTimeEvent* Events(int index) const { return static_cast<TProjectTimeEvent*>(Items(index)); }
    /** The first event whose name equals name exactly (letter case counts), or null. Every
     *  lookup of an event by name (jump, delete, enable, disable, toggle) goes through here. */
    TProjectTimeEvent* FindByName(const QString& name) const;
};

/** The timeline. */
class TBaseTimeEventsEngine : public TPersistent {
    DECLARE_CLASSREF()
public:
    static constexpr double NoPendingTime = -9999.0;
    static constexpr int TickMilliseconds = 10;

    /** timer: the timer that drives the clock (the thread timer when none is given); the engine
     *  owns it and sets its Delay to 10 ms and its OnTimer to the engine's Tick. */
    explicit TBaseTimeEventsEngine(std::unique_ptr<TTickTimer> timer = nullptr);
    ~TBaseTimeEventsEngine() override;
    TBaseTimeEventsEngine(const TBaseTimeEventsEngine&) = delete;
    TBaseTimeEventsEngine& operator=(const TBaseTimeEventsEngine&) = delete;

    /** The component name, which heads the list's name path. */
    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    QString GetNamePath() const override { return FName; }

    bool Enabled() const { return FEnabled; }
    /** True starts, False pauses. */
    void SetEnabled(bool value);
    TProjectTimeEvents& TimeEvents() { return FTimeEvents; }
    const TProjectTimeEvents& TimeEvents() const { return FTimeEvents; }
    /** ClearEvents, then copies of value's events, every one attached and enabled. */
    void SetTimeEvents(const TProjectTimeEvents* value);
    double VMaxTime() const { return FVMaxTime; }
    void SetVMaxTime(double value);
    /** The horizon: a clock that reaches it rewinds (and, run once, pauses). */
    double HMaxTime() const { return FHMaxTime; }
    void SetHMaxTime(double value);
    TBaseTimeEventsEngineRunMode RunMode() const { return FRunMode; }
    void SetRunMode(TBaseTimeEventsEngineRunMode value);

    double Clock() const { return FClock; }
    /** A jump waiting for the next tick; NoPendingTime when none. */
    double PendingTime() const { return FPendingTime; }
    TTickTimer& Timer() { return *FTimer; }

    /** The scenario engine the scenario kinds work through; not owned, null unless a host sets
     *  it (and clears it before the scenario engine goes). */
    TBaseScenarioEngine* ScenarioEngine() const { return FScenarioEngine; }
    void SetScenarioEngine(TBaseScenarioEngine* engine) { FScenarioEngine = engine; }

    TNotifyEvent OnProgress;
    TNotifyEvent OnStart;
    TNotifyEvent OnGotoBegin;
    TNotifyEvent OnPause;

    /** Enabled, the timer on, change 1, OnStart. */
    void Start();
    /** Disabled, the timer off, change 0, OnPause. */
    void Pause();
    /** Every fire count 0, the clock 0, no jump pending, change −1, OnProgress, OnGotoBegin. */
    void GotoBegin();
    /** A jump to t at the next tick (when t ≥ 0). */
    void SetPendingTime(double t) { FPendingTime = t; }
    /** The named event's action, then a jump to its EndTime. An event already on the way of
     *  the jump that leads here (a jump to itself, or a chain of jumps that comes back) is not
     *  run again: the hook reports the loop and the answer is false. */
    bool GotoTimeEvent(const QString& name);
    /** Disabled, every event freed, GotoBegin. */
    void ClearEvents();
    /** Every event belongs to this engine and is enabled. */
    void AttachEvents();
    void ResetFireCounts();
    /** Takes the event out of the list at once; it is freed once no pass or action of the
     *  engine is running, so an event may delete itself. False when it is not in the list. */
    bool DeleteEvent(TProjectTimeEvent* event);

    /** The timer's handler: nothing when disabled; a pending jump, the clock + 0.01, then
     *  ProcessTime. An error pauses the timeline before it goes on to the caller. */
    virtual void Tick();
    /** One pass over the events at clock t. */
    void ProcessTime(double t);
    /** Calls the engine change hook. */
    void NotifyChange(int code);

    /** The list's class-tagged stream. */
    void WriteTimeEvents(TMemoryStream& stream) const;
    /** Replaces the events by the stream's; each keeps its stored Enabled. A damaged stream
     *  raises the value stream's error and leaves the events as they were. */
    void ReadTimeEvents(TMemoryStream& stream);

private:
    class TBusy;
    void FireEvent(TProjectTimeEvent& event);
    void AttachEvents(bool enable);
    bool OnActionChain(const TProjectTimeEvent* event) const;
    void FreeDeletedEvents();

    QString FName;
    bool FEnabled = false;
    TProjectTimeEvents FTimeEvents;
    double FVMaxTime = 10.0;
    double FHMaxTime = 10.0;
    TBaseTimeEventsEngineRunMode FRunMode = TBaseTimeEventsEngineRunMode::TRMOneTime;
    double FClock = 0;
    double FPendingTime = NoPendingTime;
    std::unique_ptr<TTickTimer> FTimer;
    TBaseScenarioEngine* FScenarioEngine = nullptr;

    int FBusy = 0;        // passes and actions running now
    uint64_t FPass = 0;   // the number of the current (or last) pass
    std::vector<const TProjectTimeEvent*> FActionChain; // events whose action is running, outermost first
    std::vector<std::unique_ptr<TTimeEventsCollectionItem>> FDeletedEvents;
};

/** The message of a firing: "Execute Time Event with name :<Name> " <kind's display name> "". */
QString TimeEventFiringText(const TProjectTimeEvent& event);

/** Registers the engine's binary property "xTimeEvents" (written only when the list holds an
 *  event) with the classes of a component stream. */
void DefineTimeEventsEngineProperties(TStreamClasses& classes);

/** Reads stored "xTimeEvents" bytes into a fresh engine and answers its number of events;
 *  raises the value stream's errors for damaged bytes. The fuzz entry point of the reader. */
int ReadStoredTimeEvents(const QByteArray& bytes);

/** The unit's start-up and shutdown: the engine's classes with the class registry (not as kinds). */
void InitBaseTimeEventsEngineUnit();
void DoneBaseTimeEventsEngineUnit();

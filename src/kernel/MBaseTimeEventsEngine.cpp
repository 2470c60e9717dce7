/*
 * Builds the timeline's time events and the engine that fires them, and registers each class and
 * its published properties. The engine's timer calls Tick, which applies any pending jump,
 * advances the clock and runs ProcessTime; each pass tests every event once and hands due ones to
 * FireEvent, which counts the firing and calls the event's handler. An action may jump with
 * GotoTimeEvent or remove events with DeleteEvent; FActionChain stops jump loops, and the TBusy
 * counter holds removed events until no pass or action is running. Events stream field by field
 * through WriteData and ReadData, and the engine carries its list as the binary property
 * "xTimeEvents".
 */
#include "kernel/MBaseTimeEventsEngine.h"

#include "kernel/MBaseKernelMessages.h"
#include "kernel/MThreadsObjectsTimers.h"
#include "kernel/TimeEventClassRefs.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PublishedProperties.h"
#include "platform/core/ValueStream.h"

#include <algorithm>

namespace PP = PublishedProperties;

namespace {
using TimeEventClassRefs::FactoryOf;

// Listed in the same order as the members of TProjectTimeEventType.
const QStringList EventTypeNames = {QStringLiteral("etOneShot"), QStringLiteral("etContinuous"),
                                    QStringLiteral("etPeriodic")};
const QStringList RunModeNames = {QStringLiteral("TRMOneTime"), QStringLiteral("TRMLoop")};
}

// ---------------------------------------------------------------------------------------------
// TProjectTimeEvent

const TItemClassRef& TProjectTimeEvent::StaticClass()
{
    using E = TProjectTimeEvent;
    return TimeEventClassRefs::Of<E>(
        QStringLiteral("TProjectTimeEvent"), TTimeEventsCollectionItem::StaticClass(),
        {PP::String<E>(QStringLiteral("Name"), &E::Name, &E::SetName),
         PP::Float<E>(QStringLiteral("StartTime"), &E::StartTime, &E::SetStartTime),
         PP::Float<E>(QStringLiteral("EndTime"), &E::EndTime, &E::SetEndTime),
         PP::Float<E>(QStringLiteral("Period"), &E::Period, &E::SetPeriod),
         PP::Enumeration<E>(QStringLiteral("EventType"), QStringLiteral("TProjectTimeEventType"), EventTypeNames,
                            &E::EventType, &E::SetEventType),
         PP::Boolean<E>(QStringLiteral("Enabled"), &E::Enabled, &E::SetEnabled)},
        {QStringLiteral("TProjectTimeEvent"), QStringLiteral("Time Event"), {}});
}

TBaseTimeEventsEngine* TProjectTimeEvent::ListEngine() const
{
    // A null when the owner is missing or is not a TProjectTimeEvents, so an event outside an
    // engine's list has no engine.
    const auto* list = ClassCast<TProjectTimeEvents>(Owner());
    return list ? list->GetEngine() : nullptr;
}

void TProjectTimeEvent::AfterConstruction()
{
    TTimeEventsCollectionItem::AfterConstruction();
    FEngine = nullptr;
    // An event standing alone (or being read) keeps its class's description as its name.
    if (const int index = GetIndex(); index >= 0)
        SetName(QStringLiteral("Event %1").arg(index));
    FEngine = ListEngine();
}

void TProjectTimeEvent::SetOnEvent(TProjectTimeEventProc handler)
{
    FOwnHandler = false;
    FOnEvent = std::move(handler);
}

void TProjectTimeEvent::SetOnEventToDoExecute()
{
    FOwnHandler = true;
    FOnEvent = nullptr;
}

void TProjectTimeEvent::CallOnEvent()
{
    // The two setters keep FOnEvent empty whenever FOwnHandler is true, so at most one of the two
    // paths runs.
    if (FOwnHandler)
        DoExecute();
    else if (FOnEvent)
        FOnEvent(*this);
}

void TProjectTimeEvent::SetName(const QString& value)
{
    if (value.isEmpty())
        return;
    // IndexOfName includes this event, so renaming to its own name or to a sibling's is dropped;
    // with "Event 1" taken, renaming "Event 0" to "Event 1" leaves "Event 0".
    if (const TTimeEventsCollection* list = Owner(); list && list->IndexOfName(value) >= 0)
        return;
    TTimeEventsCollectionItem::SetName(value);
}

void TProjectTimeEvent::Assign(const TPersistent* source)
{
    const auto* event = ClassCast<TProjectTimeEvent>(source);
    if (!event) {
        TTimeEventsCollectionItem::Assign(source);
        return;
    }
    TTimeEventsCollectionItem::Assign(source);
    // FFireCount, FLastFireOffset and FPass are not copied, so a copy starts with no firings.
    FStartTime = event->FStartTime;
    FEndTime = event->FEndTime;
    FPeriod = event->FPeriod;
    FEventType = event->FEventType;
    FEnabled = event->FEnabled;
    FAuxTime1 = event->FAuxTime1;
    FAuxTime2 = event->FAuxTime2;
    // The source's own DoExecute, or its engine, would be bound to an object that may go
    // before the copy does: the copy takes its own action and its own list's engine.
    FEngine = ListEngine();
    FOwnHandler = event->FOwnHandler;
    FOnEvent = event->FOwnHandler ? TProjectTimeEventProc() : event->FOnEvent;
}

void TProjectTimeEvent::WriteData(TWriter& writer) const
{
    TTimeEventsCollectionItem::WriteData(writer);
    // This field order is the stream format: ReadData reads it back in exactly this sequence, and
    // each kind appends its own value after it.
    writer.WriteFloat(FStartTime);
    writer.WriteFloat(FEndTime);
    writer.WriteFloat(FPeriod);
    writer.WriteBoolean(FEnabled);
    writer.WriteFloat(FAuxTime1);
    writer.WriteFloat(FAuxTime2);
    writer.WriteInteger(int32_t(FEventType)); // a variant holding an integer
}

void TProjectTimeEvent::ReadData(TReader& reader)
{
    TTimeEventsCollectionItem::ReadData(reader);
    FStartTime = double(reader.ReadFloat());
    FEndTime = double(reader.ReadFloat());
    FPeriod = double(reader.ReadFloat());
    FEnabled = reader.ReadBoolean();
    FAuxTime1 = double(reader.ReadFloat());
    FAuxTime2 = double(reader.ReadFloat());
    // Any integer is taken; a type outside the three fails when the event is processed.
    FEventType = TProjectTimeEventType(reader.ReadVariantInteger());
    // The list being read into decides the engine, as in AfterConstruction.
    FEngine = ListEngine();
}

// ---------------------------------------------------------------------------------------------
// Events with one value

const TItemClassRef& TTimeEventWithSingle::StaticClass()
{
    return TimeEventClassRefs::Of<TTimeEventWithSingle>(QStringLiteral("TTimeEventWithSingle"), TProjectTimeEvent::StaticClass());
}

void TTimeEventWithSingle::Assign(const TPersistent* source)
{
    TProjectTimeEvent::Assign(source);
    // A source of another kind copies only the shared fields; FValue keeps its old value.
    if (const auto* event = ClassCast<TTimeEventWithSingle>(source))
        FValue = event->FValue;
}

void TTimeEventWithSingle::WriteData(TWriter& writer) const
{
    TProjectTimeEvent::WriteData(writer);
    // Written after the base fields, matching the order in ReadData.
    writer.WriteSingle(FValue);
}

void TTimeEventWithSingle::ReadData(TReader& reader)
{
    TProjectTimeEvent::ReadData(reader);
    FValue = reader.ReadSingle();
}

const TItemClassRef& TTimeEventWithString::StaticClass()
{
    return TimeEventClassRefs::Of<TTimeEventWithString>(QStringLiteral("TTimeEventWithString"), TProjectTimeEvent::StaticClass());
}

void TTimeEventWithString::Assign(const TPersistent* source)
{
    TProjectTimeEvent::Assign(source);
    if (const auto* event = ClassCast<TTimeEventWithString>(source))
        FText = event->FText;
}

void TTimeEventWithString::WriteData(TWriter& writer) const
{
    TProjectTimeEvent::WriteData(writer);
    writer.WriteWideString(FText);
}

void TTimeEventWithString::ReadData(TReader& reader)
{
    TProjectTimeEvent::ReadData(reader);
    FText = reader.ReadWideString();
}

const TItemClassRef& TTimeEventWithColor::StaticClass()
{
    return TimeEventClassRefs::Of<TTimeEventWithColor>(QStringLiteral("TTimeEventWithColor"), TProjectTimeEvent::StaticClass());
}

void TTimeEventWithColor::Assign(const TPersistent* source)
{
    TProjectTimeEvent::Assign(source);
    if (const auto* event = ClassCast<TTimeEventWithColor>(source))
        FColor = event->FColor;
}

void TTimeEventWithColor::WriteData(TWriter& writer) const
{
    TProjectTimeEvent::WriteData(writer);
    // Stored as colour text rather than a number, so ReadData must parse it with StringToColor.
    writer.WriteWideString(ColorToString(FColor));
}

void TTimeEventWithColor::ReadData(TReader& reader)
{
    TProjectTimeEvent::ReadData(reader);
    FColor = StringToColor(reader.ReadWideString());
}

// ---------------------------------------------------------------------------------------------
// TProjectTimeEvents

const TClassRef& TProjectTimeEvents::StaticClass()
{
    // Built on first use and kept for the program's life, like the other class refs here.
    static const TClassRef ref(QStringLiteral("TProjectTimeEvents"), &TTimeEventsCollection::StaticClass(),
                               FactoryOf<TProjectTimeEvents>());
    return ref;
}

const TItemClassRef& TProjectTimeEvents::ItemClass() const { return TProjectTimeEvent::StaticClass(); }

TBaseTimeEventsEngine* TProjectTimeEvents::GetEngine() const
{
    return ClassCast<TBaseTimeEventsEngine>(Owner());
}

TProjectTimeEvent* TProjectTimeEvents::FindByName(const QString& name) const
{
    const int index = IndexOfName(name);
    return index >= 0 ? Events(index) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TBaseTimeEventsEngine

/** Marks a pass or an action of the engine; events deleted meanwhile are freed when the
 *  outermost one ends. */
class TBaseTimeEventsEngine::TBusy {
public:
    // Guards nest: a jump started by an action inside a pass raises FBusy to 2, and only the
    // outermost exit frees removed events.
    explicit TBusy(TBaseTimeEventsEngine& engine) : FEngine(engine) { ++FEngine.FBusy; }
    ~TBusy()
    {
        if (--FEngine.FBusy == 0)
            FEngine.FreeDeletedEvents();
    }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TBaseTimeEventsEngine& FEngine;
};

const TClassRef& TBaseTimeEventsEngine::StaticClass()
{
    static TClassRef ref(QStringLiteral("TBaseTimeEventsEngine"), &TPersistent::StaticClass(),
                         FactoryOf<TBaseTimeEventsEngine>());
    // The lambda runs once, on the first call, because it initialises a function-local static;
    // later calls return the finished ref.
    static const bool published = [] {
        using G = TBaseTimeEventsEngine;
        // Enabled is published but never stored, so a streamed engine keeps its default paused
        // state until something calls Start.
        ref.AddProperty(PP::WithStored(PP::Boolean<G>(QStringLiteral("Enabled"), &G::Enabled, &G::SetEnabled),
                                       PP::NeverStored()));
        TPropInfo events;
        events.Name = QStringLiteral("TimeEvents");
        events.TypeName = QStringLiteral("TProjectTimeEvents");
        events.Kind = TTypeKind::tkClass;
        // No setter is given: the property hands out the engine's own list object for in-place
        // use.
        events.GetObject = [](TPersistent& engine) -> TPersistent* { return &static_cast<G&>(engine).TimeEvents(); };
        ref.AddProperty(std::move(events));
        ref.AddProperty(PP::Float<G>(QStringLiteral("VMaxTime"), &G::VMaxTime, &G::SetVMaxTime));
        ref.AddProperty(PP::Float<G>(QStringLiteral("HMaxTime"), &G::HMaxTime, &G::SetHMaxTime));
        ref.AddProperty(PP::Enumeration<G>(QStringLiteral("RunMode"), QStringLiteral("TBaseTimeEventsEngineRunMode"),
                                           RunModeNames, &G::RunMode, &G::SetRunMode));
        return true;
    }();
    (void)published;
    return ref;
}

TBaseTimeEventsEngine::TBaseTimeEventsEngine(std::unique_ptr<TTickTimer> timer)
    : FTimeEvents(this)
    , FTimer(timer ? std::move(timer) : std::make_unique<TCDEThreadTimer>())
{
    // The timer stays off until Start; its handler captures this, and the engine owns the timer
    // through FTimer.
    FTimer->SetActive(false);
    FTimer->SetDelay(TickMilliseconds);
    FTimer->SetOnTimer([this](TPersistent*) { Tick(); });
}

TBaseTimeEventsEngine::~TBaseTimeEventsEngine()
{
    // Pausing first turns the timer off before the events are freed.
    SetEnabled(false);
    ClearEvents();
    FScenarioEngine = nullptr;
    FTimer.reset();
    FDeletedEvents.clear();
}

void TBaseTimeEventsEngine::SetEnabled(bool value)
{
    FEnabled = value;
    if (value)
        Start();
    else
        Pause();
}

void TBaseTimeEventsEngine::SetTimeEvents(const TProjectTimeEvents* value)
{
    // AttachEvents afterwards binds every copy to this engine and sets it enabled, whatever the
    // source's Enabled was.
    ClearEvents();
    FTimeEvents.Assign(value);
    AttachEvents();
}

void TBaseTimeEventsEngine::SetVMaxTime(double value)
{
    FVMaxTime = value;
    NotifyChange(ecVMaxTimeSet);
}

void TBaseTimeEventsEngine::SetHMaxTime(double value)
{
    FHMaxTime = value;
    NotifyChange(ecHMaxTimeSet);
}

void TBaseTimeEventsEngine::SetRunMode(TBaseTimeEventsEngineRunMode value)
{
    FRunMode = value;
    NotifyChange(ecRunModeSet);
}

void TBaseTimeEventsEngine::Start()
{
    FEnabled = true;
    FTimer->SetActive(true);
    NotifyChange(ecStarted);
    if (OnStart)
        OnStart(this);
}

void TBaseTimeEventsEngine::Pause()
{
    FEnabled = false;
    FTimer->SetActive(false);
    NotifyChange(ecPaused);
    if (OnPause)
        OnPause(this);
}

void TBaseTimeEventsEngine::GotoBegin()
{
    ResetFireCounts();
    FClock = 0;
    // A rewind cancels any jump still waiting for the next tick.
    FPendingTime = NoPendingTime;
    NotifyChange(ecClockMoved);
    if (OnProgress)
        OnProgress(this);
    if (OnGotoBegin)
        OnGotoBegin(this);
}

bool TBaseTimeEventsEngine::OnActionChain(const TProjectTimeEvent* event) const
{
    return std::find(FActionChain.begin(), FActionChain.end(), event) != FActionChain.end();
}

bool TBaseTimeEventsEngine::GotoTimeEvent(const QString& name)
{
    // An empty or unknown name is a silent no-op that still answers true.
    if (name.isEmpty())
        return true;
    TProjectTimeEvent* event = FTimeEvents.FindByName(name);
    if (!event)
        return true;
    // A jump loop: A fires, its action jumps to B, and B's action jumps back to A; A is already on
    // the chain, so the loop ends here with false.
    if (OnActionChain(event)) {
        KernelMessage(this, QStringLiteral("Time Event jump loop stopped at the event with name :%1").arg(name), kmError);
        return false;
    }
    const TBusy busy(*this); // the action may delete the event; it stays readable until we are done
    FActionChain.push_back(event);
    try {
        event->Execute();
    } catch (...) {
        // Popped before rethrowing so the chain stays balanced for later jumps.
        FActionChain.pop_back();
        throw;
    }
    FActionChain.pop_back();
    // The jump lands at the next tick, and the answer is true whatever Execute returned.
    SetPendingTime(event->EndTime());
    return true;
}

void TBaseTimeEventsEngine::ClearEvents()
{
    SetEnabled(false);
    if (FBusy > 0) {
        // A pass is walking the events: they go at its end.
        while (FTimeEvents.Count() > 0)
            FDeletedEvents.push_back(FTimeEvents.Extract(FTimeEvents.Items(0)));
    } else {
        // With no pass running, nothing points into the events and they are freed at once.
        FTimeEvents.Clear();
    }
    GotoBegin();
}

void TBaseTimeEventsEngine::AttachEvents() { AttachEvents(true); }

void TBaseTimeEventsEngine::AttachEvents(bool enable)
{
    for (int i = 0; i < FTimeEvents.Count(); ++i) {
        TProjectTimeEvent* event = FTimeEvents.Events(i);
        event->SetEngine(this);
        // Passing false keeps each event's own Enabled, as ReadTimeEvents needs for events read
        // from a stream.
        if (enable)
            event->SetEnabled(true);
    }
}

void TBaseTimeEventsEngine::ResetFireCounts()
{
    for (int i = 0; i < FTimeEvents.Count(); ++i)
        FTimeEvents.Events(i)->SetFireCount(0);
}

bool TBaseTimeEventsEngine::DeleteEvent(TProjectTimeEvent* event)
{
    // Extract gives null for an event that is not in the list, which makes the answer false.
    std::unique_ptr<TTimeEventsCollectionItem> removed = FTimeEvents.Extract(event);
    if (!removed)
        return false;
    // The deleting action may be the event's own, still running: it is freed after the
    // outermost pass or action, or at the next tick when it was called from outside.
    FDeletedEvents.push_back(std::move(removed));
    return true;
}

void TBaseTimeEventsEngine::FreeDeletedEvents()
{
    std::vector<std::unique_ptr<TTimeEventsCollectionItem>> deleted;
    // The member is emptied before any event is destroyed, so anything a destructor deletes lands
    // in a fresh vector rather than the one being freed.
    deleted.swap(FDeletedEvents);
}

void TBaseTimeEventsEngine::Tick()
{
    // While disabled, a pending jump also waits.
    if (!FEnabled)
        return;
    // Frees events that DeleteEvent removed when it was called outside a pass.
    if (FBusy == 0)
        FreeDeletedEvents();
    try {
        // NoPendingTime is negative, so this also ignores any jump to a negative time.
        if (FPendingTime >= 0) {
            // A jump backwards resets the counts so one-shots fire again; for example, from clock
            // 5 a jump to 2 resets them, then the clock becomes 2.01.
            if (FClock > FPendingTime)
                ResetFireCounts(); // a jump backwards
            FClock = FPendingTime;
            FPendingTime = NoPendingTime;
        }
        // The step is added in extended precision and stored as a double: the clock is an
        // accumulated sum, not exactly ticks × 0.01.
        FClock = double(static_cast<long double>(FClock) + 0.01L);
        ProcessTime(FClock);
    } catch (...) {
        // The check avoids a second pause notice when the action itself already paused.
        if (FEnabled)
            Pause();
        throw;
    }
}

void TBaseTimeEventsEngine::ProcessTime(double t)
{
    if (t < 0)
        t = 0;
    // The tick that reaches the horizon processes no events: it rewinds to 0, and in loop mode the
    // timer keeps running, so the next tick processes 0.01.
    if (t >= FHMaxTime) {
        GotoBegin();
        if (FRunMode == TBaseTimeEventsEngineRunMode::TRMOneTime)
            Pause();
        return;
    }

    const TBusy busy(*this);
    // Each pass gets a fresh number, so an event is marked as seen without clearing older marks.
    const uint64_t pass = ++FPass;
    int i = 0;
    while (i < FTimeEvents.Count()) {
        TProjectTimeEvent* event = FTimeEvents.Events(i);
        if (event->FPass == pass) {
            ++i;
            continue;
        }
        event->FPass = pass;
        if (event->Enabled() && event->HasOnEvent()) {
            bool fire = false;
            // An EndTime of 0 or less means the event has no end.
            const bool beforeEnd = t <= event->EndTime() || event->EndTime() <= 0;
            switch (event->EventType()) {
            case TProjectTimeEventType::etOneShot: fire = t >= event->StartTime() && event->FireCount() == 0; break;
            case TProjectTimeEventType::etContinuous: fire = t >= event->StartTime() && beforeEnd; break;
            case TProjectTimeEventType::etPeriodic:
                // The next due time is StartTime + FireCount × Period; with StartTime 1 and Period
                // 0.5 it fires at 1, 1.5, 2 and so on. An event behind schedule catches up by one
                // firing per pass.
                fire = event->StartTime() + event->FireCount() * event->Period() <= t && beforeEnd;
                break;
            default: RaiseAssertion();
            }
            if (fire)
                FireEvent(*event);
        }
        // Sent for every event visited, enabled or not, rather than once per pass.
        NotifyChange(ecClockMoved);
        if (OnProgress)
            OnProgress(this);
        // An action may have deleted events before or at this one: the events behind it moved
        // forward, so the pass resumes at the first one it has not seen.
        i = std::min(i + 1, FTimeEvents.Count());
        // For the list A, B, C, if B's action deletes A the list becomes B, C; i becomes 2, then
        // steps back to 1 because C is unseen, so the pass resumes at C.
        while (i > 0 && FTimeEvents.Events(i - 1)->FPass != pass)
            --i;
    }
}

void TBaseTimeEventsEngine::FireEvent(TProjectTimeEvent& event)
{
    // Continuous events fire on every tick inside their window, so counting them would serve no
    // purpose.
    if (event.EventType() != TProjectTimeEventType::etContinuous)
        event.SetFireCount(event.FireCount() + 1);
    // Measured from the engine clock FClock, even when ProcessTime was called with a different t.
    event.FLastFireOffset = FClock - event.StartTime();
    KernelMessage(this, TimeEventFiringText(event), kmTimeEvent);
    // Putting the firing event on the chain lets GotoTimeEvent refuse a jump that leads back to
    // it.
    FActionChain.push_back(&event);
    try {
        event.CallOnEvent();
    } catch (...) {
        FActionChain.pop_back();
        throw;
    }
    FActionChain.pop_back();
}

// Each change code reaches the engine change hook with this engine as sender.
void TBaseTimeEventsEngine::NotifyChange(int code) { EngineChange(this, code); }

void TBaseTimeEventsEngine::WriteTimeEvents(TMemoryStream& stream) const
{
    TWriter writer(stream);
    FTimeEvents.WriteItems(writer);
}

void TBaseTimeEventsEngine::ReadTimeEvents(TMemoryStream& stream)
{
    TReader reader(stream);
    FTimeEvents.ReadItems(reader);
    // Bound to this engine, but each event keeps the Enabled value it was stored with.
    AttachEvents(false);
}

// ---------------------------------------------------------------------------------------------

QString TimeEventFiringText(const TProjectTimeEvent& event)
{
    return QStringLiteral("Execute Time Event with name :%1 \" %2 \"")
        .arg(event.Name(), GetTimeEventKindName(event.ClassName()));
}

void DefineTimeEventsEngineProperties(TStreamClasses& classes)
{
    // Stored only when the list holds an event; reading replaces the list through ReadTimeEvents.
    classes.RegisterBinaryProperty(
        TBaseTimeEventsEngine::StaticClass(),
        {QStringLiteral("xTimeEvents"),
         [](const TPersistent& engine) { return static_cast<const TBaseTimeEventsEngine&>(engine).TimeEvents().Count() > 0; },
         [](const TPersistent& engine, TMemoryStream& stream) {
             static_cast<const TBaseTimeEventsEngine&>(engine).WriteTimeEvents(stream);
         },
         [](TPersistent& engine, TMemoryStream& stream) { static_cast<TBaseTimeEventsEngine&>(engine).ReadTimeEvents(stream); }});
}

int ReadStoredTimeEvents(const QByteArray& bytes)
{
    // A throwaway engine whose timer is never started; its destructor frees whatever was read.
    TBaseTimeEventsEngine engine;
    TMemoryStream stream(bytes);
    engine.ReadTimeEvents(stream);
    return engine.TimeEvents().Count();
}

void InitBaseTimeEventsEngineUnit()
{
    RegisterClass(TProjectTimeEvent::StaticClass());
    RegisterClass(TProjectTimeEvents::StaticClass());
    RegisterClass(TBaseTimeEventsEngine::StaticClass());
    RegisterClass(TTimeEventWithSingle::StaticClass());
    RegisterClass(TTimeEventWithString::StaticClass());
    RegisterClass(TTimeEventWithColor::StaticClass());
}

void DoneBaseTimeEventsEngineUnit()
{
    // Unregistered in the reverse order of InitBaseTimeEventsEngineUnit, kinds first.
    UnRegisterClass(TTimeEventWithColor::StaticClass());
    UnRegisterClass(TTimeEventWithString::StaticClass());
    UnRegisterClass(TTimeEventWithSingle::StaticClass());
    UnRegisterClass(TBaseTimeEventsEngine::StaticClass());
    UnRegisterClass(TProjectTimeEvents::StaticClass());
    UnRegisterClass(TProjectTimeEvent::StaticClass());
}

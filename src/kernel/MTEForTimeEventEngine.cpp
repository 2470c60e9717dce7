/*
 * Implements the engine-control time-event kinds. The four that act on the timeline call the
 * event's own engine directly. The five that act on another event derive from
 * TTETimeEventWithTimeEvent, which looks the target up by name in the engine's list, and three of
 * them pass a small change to ChangeTarget. Jumps set the engine's pending time rather than moving
 * the current time at once. InitTEForTimeEventEngineUnit registers all nine kinds under one
 * category.
 */
#include "kernel/MTEForTimeEventEngine.h"

#include "kernel/TimeEventClassRefs.h"
#include "platform/core/PublishedProperties.h"

namespace PP = PublishedProperties;
using TimeEventClassRefs::Of;

// ---------------------------------------------------------------------------------------------
// Class references

const TItemClassRef& TTETimeEventWithTimeEvent::StaticClass()
{
    using T = TTETimeEventWithTimeEvent;
    // The base kind publishes TimeEventName over the inherited Text; the five kinds below that
    // name it as their base share this one property.
    return Of<T>(QStringLiteral("TTETimeEventWithTimeEvent"), TTimeEventWithString::StaticClass(),
                 {PP::String<T>(QStringLiteral("TimeEventName"), &T::TimeEventName, &T::SetTimeEventName)});
}

const TItemClassRef& TTETimeEngineStart::StaticClass()
{
    return Of<TTETimeEngineStart>(QStringLiteral("TTETimeEngineStart"), TProjectTimeEvent::StaticClass());
}

const TItemClassRef& TTETimeEnginePause::StaticClass()
{
    return Of<TTETimeEnginePause>(QStringLiteral("TTETimeEnginePause"), TProjectTimeEvent::StaticClass());
}

const TItemClassRef& TTETimeEngineGotoBegin::StaticClass()
{
    return Of<TTETimeEngineGotoBegin>(QStringLiteral("TTETimeEngineGotoBegin"), TProjectTimeEvent::StaticClass());
}

const TItemClassRef& TTETimeEngineGotoTime::StaticClass()
{
    using T = TTETimeEngineGotoTime;
    // GotoTime is published as a float whose type name is Single, stored in the inherited Value.
    return Of<T>(QStringLiteral("TTETimeEngineGotoTime"), TTimeEventWithSingle::StaticClass(),
                 {PP::Float<T>(QStringLiteral("GotoTime"), &T::GotoTime, &T::SetGotoTime, QStringLiteral("Single"))});
}

const TItemClassRef& TTETimeEventGoToTimeEvent::StaticClass()
{
    return Of<TTETimeEventGoToTimeEvent>(QStringLiteral("TTETimeEventGoToTimeEvent"),
                                         TTETimeEventWithTimeEvent::StaticClass());
}

const TItemClassRef& TTETimeEventDelete::StaticClass()
{
    return Of<TTETimeEventDelete>(QStringLiteral("TTETimeEventDelete"), TTETimeEventWithTimeEvent::StaticClass());
}

const TItemClassRef& TTETimeEventDisableable::StaticClass()
{
    return Of<TTETimeEventDisableable>(QStringLiteral("TTETimeEventDisableable"),
                                       TTETimeEventWithTimeEvent::StaticClass());
}

const TItemClassRef& TTETimeEventEnable::StaticClass()
{
    return Of<TTETimeEventEnable>(QStringLiteral("TTETimeEventEnable"), TTETimeEventWithTimeEvent::StaticClass());
}

const TItemClassRef& TTETimeEventEnableorDisableable::StaticClass()
{
    return Of<TTETimeEventEnableorDisableable>(QStringLiteral("TTETimeEventEnableorDisableable"),
                                               TTETimeEventWithTimeEvent::StaticClass());
}

// ---------------------------------------------------------------------------------------------
// Actions

TProjectTimeEvent* TTETimeEventWithTimeEvent::TargetEvent() const
{
    // Null both without an engine and when no event in the list has that name.
    return Engine() ? Engine()->TimeEvents().FindByName(TimeEventName()) : nullptr;
}

int TTETimeEventWithTimeEvent::ChangeTarget(const std::function<void(TProjectTimeEvent&)>& change) const
{
    TProjectTimeEvent* target = TargetEvent();
    if (!target)
        return -1;
    // The change runs only on a found target; a missing one answers −1 and changes nothing.
    change(*target);
    return 0;
}

int TTETimeEngineStart::Execute()
{
    if (!Engine())
        return -1;
    Engine()->SetEnabled(true);
    return 0;
}

int TTETimeEnginePause::Execute()
{
    if (!Engine())
        return -1;
    Engine()->SetEnabled(false);
    return 0;
}

int TTETimeEngineGotoBegin::Execute()
{
    if (!Engine())
        return -1;
    // Sets a pending time of 0 instead of moving the timeline itself.
    Engine()->SetPendingTime(0);
    return 0;
}

int TTETimeEngineGotoTime::Execute()
{
    if (!Engine())
        return -1;
    // The jump target is GotoTime as it stands when the event runs; for example, 12.5 gives a
    // pending time of 12.5.
    Engine()->SetPendingTime(GotoTime());
    return 0;
}

int TTETimeEventGoToTimeEvent::Execute()
{
    if (!Engine())
        return -1;
    // Here the engine looks the name up itself; its false answer becomes −1.
    return Engine()->GotoTimeEvent(TimeEventName()) ? 0 : -1;
}

int TTETimeEventDelete::Execute()
{
    // The target may be this event: nothing of it is used once it is deleted.
    TProjectTimeEvent* target = TargetEvent();
    // Engine() needs no null check here: TargetEvent answers null without an engine, and the &&
    // stops before Engine() is called.
    return target && Engine()->DeleteEvent(target) ? 0 : -1;
}

int TTETimeEventDisableable::Execute()
{
    // Disables the target even when it is already disabled; the answer is still 0.
    return ChangeTarget([](TProjectTimeEvent& target) { target.SetEnabled(false); });
}

int TTETimeEventEnable::Execute()
{
    return ChangeTarget([](TProjectTimeEvent& target) { target.SetEnabled(true); });
}

int TTETimeEventEnableorDisableable::Execute()
{
    // Reads the target's current Enabled and writes its negation, so two runs in a row restore the
    // first state.
    return ChangeTarget([](TProjectTimeEvent& target) { target.SetEnabled(!target.Enabled()); });
}

// ---------------------------------------------------------------------------------------------

void InitTEForTimeEventEngineUnit()
{
    // The nine kinds share this category and are registered in this order.
    const QString category = QStringLiteral("Time Event Engine");
    RegisterTimeEventKind(QStringLiteral("Time Engine Start"), category, {}, TTETimeEngineStart::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Time Engine Pause"), category, {}, TTETimeEnginePause::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Time Engine Goto Begin"), category, {}, TTETimeEngineGotoBegin::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Time Engine Goto Time"), category, {}, TTETimeEngineGotoTime::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Time Engine Goto \"TimeEvent\""), category, {},
                          TTETimeEventGoToTimeEvent::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Delete a TimeEvent"), category, {}, TTETimeEventDelete::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Set a TimeEvent Disableable"), category, {},
                          TTETimeEventDisableable::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Set a TimeEvent Enable"), category, {}, TTETimeEventEnable::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Set a TimeEventEnable or Disableable"), category, {},
                          TTETimeEventEnableorDisableable::StaticClass());
}

/*
 * Tests the kernel's own time-event kinds: their registration, and what each kind does to the
 * engine or to another event when it runs. The fixture links a time-events engine to a manual
 * timer, so the clock moves only on Ticks, by 0.01 per tick in the cases traced below. Kinds that
 * act on another event find it by exact, case-sensitive name in the engine's list. A kind with no
 * engine answers -1.
 */
#include "kernel/MTEForTimeEventEngine.h"

#include "kernel/MTEForScenario.h"
#include "kernel/TimeEventsKernel.h"
#include "kernel/support/TimeEventsTestSupport.h"
#include "platform/core/ClassRegistry.h"

#include <gtest/gtest.h>

namespace {

class TimeEventKindsTest : public ::testing::Test {
protected:
    // Registration repeats before each test; a second call changes nothing, as the registration
    // test shows.
    void SetUp() override { RegisterTimeEventsKernel(); }

    template <typename T>
    T& AddKind(const QString& name = {})
    {
        // The engine's list owns the new item. A name is set only when one is given; otherwise the
        // kind keeps its default name.
        auto& event = static_cast<T&>(*Engine.TimeEvents().Add(T::StaticClass()));
        if (!name.isEmpty())
            event.SetName(name);
        return event;
    }

    TManualEngine Manual;
    TBaseTimeEventsEngine& Engine = Manual.Engine;
    // Ticks moves the engine clock. The timer is active only while the engine is enabled.
    TManualTickTimer& Timer = Manual.Timer;
};

// One expected registration: the class name, display name and category.
struct TKindRow {
    const char* className;
    const char* displayName;
    const char* category;
};

// Order matters: the registered kinds must come back in exactly this order, one row per kind.
const TKindRow KernelKinds[] = {
    {"TTERunScenario", "Run Scenario", "Scenario Engine"},
    {"TTEScenarioStop", "Stop Scenario", "Scenario Engine"},
    {"TTEScenarioEngineEventsDeleteAll", "Delete All Scenario Events", "Scenario Engine"},
    {"TTEScenarioEngineEventDelete", "Delete Scenario Event", "Scenario Engine"},
    {"TTETimeEngineStart", "Time Engine Start", "Time Event Engine"},
    {"TTETimeEnginePause", "Time Engine Pause", "Time Event Engine"},
    {"TTETimeEngineGotoBegin", "Time Engine Goto Begin", "Time Event Engine"},
    {"TTETimeEngineGotoTime", "Time Engine Goto Time", "Time Event Engine"},
    {"TTETimeEventGoToTimeEvent", "Time Engine Goto \"TimeEvent\"", "Time Event Engine"},
    {"TTETimeEventDelete", "Delete a TimeEvent", "Time Event Engine"},
    {"TTETimeEventDisableable", "Set a TimeEvent Disableable", "Time Event Engine"},
    {"TTETimeEventEnable", "Set a TimeEvent Enable", "Time Event Engine"},
    {"TTETimeEventEnableorDisableable", "Set a TimeEventEnable or Disableable", "Time Event Engine"},
};

TEST_F(TimeEventKindsTest, StartUpRegistersTheKindsInOrderAndShutdownRemovesThem)
{
    // Starts from nothing: neither the kinds nor the engine's own classes stay registered.
    UnregisterTimeEventsKernel();
    EXPECT_TRUE(TimeEventKinds().empty());
    EXPECT_EQ(GetClass(QStringLiteral("TTERunScenario")), nullptr);
    EXPECT_EQ(GetClass(QStringLiteral("TBaseTimeEventsEngine")), nullptr);

    RegisterTimeEventsKernel();
    // Registering a second time must not duplicate any kind.
    RegisterTimeEventsKernel(); // again: nothing changes
    const std::vector<TProjectTimeEventRec> kinds = TimeEventKinds();
    ASSERT_EQ(kinds.size(), std::size(KernelKinds));
    for (size_t i = 0; i < kinds.size(); ++i) {
        const TKindRow& row = KernelKinds[i];
        EXPECT_EQ(kinds[i].KindClass->ClassName(), QLatin1String(row.className));
        EXPECT_EQ(kinds[i].DisplayName, QString::fromUtf8(row.displayName)) << row.className;
        EXPECT_EQ(kinds[i].Category, QLatin1String(row.category)) << row.className;
        // Kernel kinds carry no extra text and all share the hint "Time Event".
        EXPECT_TRUE(kinds[i].ExtraText.isEmpty());
        EXPECT_EQ(GetTimeEventKindName(QLatin1String(row.className)), QString::fromUtf8(row.displayName));
        EXPECT_EQ(GetClass(QLatin1String(row.className)), kinds[i].KindClass);
        EXPECT_TRUE(kinds[i].KindClass->InheritsFrom(TProjectTimeEvent::StaticClass()));
        EXPECT_EQ(kinds[i].KindClass->Hint(), QStringLiteral("Time Event"));
    }
    // The engine's own classes are known to the class registry, but are no kinds.
    for (const char* name : {"TProjectTimeEvent", "TProjectTimeEvents", "TBaseTimeEventsEngine", "TTimeEventWithSingle",
                             "TTimeEventWithString", "TTimeEventWithColor", "TCDEThreadTimer", "TCDEThread",
                             "TTimeEventsCollection", "TTimeEventsCollectionItem"}) {
        EXPECT_NE(GetClass(QLatin1String(name)), nullptr) << name;
        // These are known as classes but not as kinds, so they never appear in the kind list.
        EXPECT_EQ(FindTimeEventKind(QLatin1String(name)), nullptr) << name;
    }
}

TEST_F(TimeEventKindsTest, EveryKindWithoutAnEngineAnswersMinusOne)
{
    for (const TKindRow& row : KernelKinds) {
        // Created alone, outside any list, so the event has no engine.
        auto event = TTimeEventsCollectionItem::Create(*FindTimeEventKind(QLatin1String(row.className)));
        auto& timeEvent = static_cast<TProjectTimeEvent&>(*event);
        // Kinds that take a text get a name here, so that only the missing engine can make them
        // fail.
        if (auto* withName = ClassCast<TTimeEventWithString>(&timeEvent))
            withName->SetText(QStringLiteral("Event 0"));
        EXPECT_EQ(timeEvent.Engine(), nullptr);
        EXPECT_EQ(timeEvent.Execute(), -1) << row.className;
    }
}

TEST_F(TimeEventKindsTest, StartAndPauseSwitchTheEngine)
{
    auto& start = AddKind<TTETimeEngineStart>();
    auto& pause = AddKind<TTETimeEnginePause>();
    EXPECT_EQ(start.Execute(), 0);
    EXPECT_TRUE(Engine.Enabled());
    // Starting the engine also activates its timer; pausing stops both.
    EXPECT_TRUE(Timer.Active());
    EXPECT_EQ(pause.Execute(), 0);
    EXPECT_FALSE(Engine.Enabled());
    EXPECT_FALSE(Timer.Active());
}

TEST_F(TimeEventKindsTest, GotoBeginRestartsFromZeroAtTheNextTickWithFireCountsReset)
{
    auto& once = AddKind<TTETimeEventEnable>(QStringLiteral("Once")); // fires at 0.01, names nothing
    Engine.SetEnabled(true);
    Timer.Ticks(50);
    ASSERT_EQ(once.FireCount(), 1);
    auto& rewind = AddKind<TTETimeEngineGotoBegin>();
    // Disabled so the clock never fires it by itself; only the direct Execute call below runs it.
    rewind.SetEnabled(false);
    EXPECT_EQ(rewind.Execute(), 0);
    // Execute only sets the pending time; the clock stays where 50 ticks left it until the next
    // tick.
    EXPECT_EQ(Engine.Clock(), ClockAfter(50)); // not yet
    EXPECT_EQ(Engine.PendingTime(), 0.0);
    Timer.Ticks(1);
    // The next tick applies pending time 0 and then adds one tick: 0 + 0.01.
    EXPECT_EQ(Engine.Clock(), 0.01);
    EXPECT_EQ(once.FireCount(), 1); // reset by the backward jump, then fired again at 0.01
}

TEST_F(TimeEventKindsTest, GotoTimeJumpsAtTheNextTick)
{
    auto& jump = AddKind<TTETimeEngineGotoTime>();
    // Sets the pending time to 3.25. After enabling, one tick gives 3.25 + 0.01 = 3.26.
    jump.SetGotoTime(3.25f);
    EXPECT_EQ(jump.Execute(), 0);
    Engine.SetEnabled(true);
    Timer.Ticks(1);
    EXPECT_DOUBLE_EQ(Engine.Clock(), 3.26);
}

TEST_F(TimeEventKindsTest, GotoTimeEventRunsTheTargetAtOnceAndMovesTheClockToItsEnd)
{
    auto& target = AddKind<TTETimeEnginePause>(QStringLiteral("Target"));
    target.SetEndTime(5);
    // With a start time of 100, the clock never reaches this event in the test.
    target.SetStartTime(100); // never fires by itself
    auto& go = AddKind<TTETimeEventGoToTimeEvent>();
    go.SetTimeEventName(QStringLiteral("Target"));
    // This start time is also out of reach, so only the direct Execute call runs the jump.
    go.SetStartTime(100);
    Engine.SetEnabled(true);
    EXPECT_EQ(go.Execute(), 0);
    EXPECT_FALSE(Engine.Enabled()); // the target's action ran at once
    // The jump target is the target's end time, 5, applied on the next tick: 5 + 0.01 = 5.01.
    EXPECT_EQ(Engine.PendingTime(), 5.0);
    Engine.SetEnabled(true);
    Timer.Ticks(1);
    EXPECT_DOUBLE_EQ(Engine.Clock(), 5.01);

    go.SetTimeEventName(QStringLiteral("Nobody"));
    // Resets the pending time to the sentinel, so an unchanged value can be seen afterwards.
    Engine.SetPendingTime(TBaseTimeEventsEngine::NoPendingTime);
    // An unknown target still answers 0 but leaves the pending time at -9999.
    EXPECT_EQ(go.Execute(), 0);
    EXPECT_EQ(Engine.PendingTime(), -9999.0);
}

TEST_F(TimeEventKindsTest, DeleteFreesTheNamedEventOrAnswersMinusOne)
{
    AddKind<TTETimeEngineStart>(QStringLiteral("Doomed"));
    auto& del = AddKind<TTETimeEventDelete>(QStringLiteral("Deleter"));
    del.SetTimeEventName(QStringLiteral("Doomed"));
    EXPECT_EQ(del.Execute(), 0);
    // Only the deleter remains in the list.
    EXPECT_EQ(Engine.TimeEvents().Count(), 1);
    EXPECT_EQ(del.Execute(), -1); // gone already
    del.SetTimeEventName(QStringLiteral("Deleter"));
    EXPECT_EQ(del.Execute(), 0); // itself: nothing of it is used afterwards
    // Removing itself leaves the list empty.
    EXPECT_EQ(Engine.TimeEvents().Count(), 0);
}

TEST_F(TimeEventKindsTest, EnableDisableAndToggleActOnTheNamedEventAnywhereInTheList)
{
    struct Case {
        const TItemClassRef* kind;
        bool before;
        bool after;
    };
    // Each row gives the kind, the target's state before, and the expected state after. Disable
    // always ends false, enable always ends true, and the toggle flips the state. Setting a state
    // the target already has is no error.
    const Case cases[] = {
        {&TTETimeEventDisableable::StaticClass(), true, false},
        {&TTETimeEventDisableable::StaticClass(), false, false},
        {&TTETimeEventEnable::StaticClass(), false, true},
        {&TTETimeEventEnable::StaticClass(), true, true},
        {&TTETimeEventEnableorDisableable::StaticClass(), true, false},
        {&TTETimeEventEnableorDisableable::StaticClass(), false, true},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty list, with the target first and the actor after it.
        Engine.ClearEvents();
        TProjectTimeEvent& first = AddKind<TTETimeEngineStart>(QStringLiteral("First"));
        auto& actor = static_cast<TTETimeEventWithTimeEvent&>(*Engine.TimeEvents().Add(*c.kind));
        first.SetEnabled(c.before);
        actor.SetTimeEventName(QStringLiteral("First"));
        EXPECT_EQ(actor.Execute(), 0) << c.kind->ClassName().toStdString();
        EXPECT_EQ(first.Enabled(), c.after) << c.kind->ClassName().toStdString();
        actor.SetTimeEventName(QStringLiteral("first")); // letter case counts
        // A name that differs only in case is not found: the kind answers -1 and the state does
        // not change.
        EXPECT_EQ(actor.Execute(), -1);
        EXPECT_EQ(first.Enabled(), c.after);
    }
}

TEST_F(TimeEventKindsTest, EveryKindFindsItsTargetByTheSameNameRule)
{
    // A name longer than 255 characters is found alike by jump, delete, enable and disable.
    const QString longName(300, QLatin1Char('n'));
    for (const TItemClassRef* kind : {&TTETimeEventDisableable::StaticClass(), &TTETimeEventEnable::StaticClass(),
                                      &TTETimeEventGoToTimeEvent::StaticClass(), &TTETimeEventDelete::StaticClass()}) {
        Engine.ClearEvents();
        // The target is a GotoTime event; its end time of 4 gives the jump kind somewhere to move
        // the clock.
        AddKind<TTETimeEngineGotoTime>(longName).SetEndTime(4);
        auto& actor = static_cast<TTETimeEventWithTimeEvent&>(*Engine.TimeEvents().Add(*kind));
        actor.SetTimeEventName(longName);
        EXPECT_EQ(actor.Execute(), 0) << kind->ClassName().toStdString();
        // Only the delete kind removes the target; the other kinds leave it in the list.
        EXPECT_EQ(Engine.TimeEvents().FindByName(longName) != nullptr, kind != &TTETimeEventDelete::StaticClass());
    }
    // An empty name matches nothing, even while events are in the list.
    EXPECT_EQ(Engine.TimeEvents().FindByName(QString()), nullptr);
}

TEST_F(TimeEventKindsTest, KindsStreamTheirValuesUnderTheirPublishedNames)
{
    EXPECT_NE(TTETimeEngineGotoTime::StaticClass().FindProperty(QStringLiteral("GotoTime")), nullptr);
    EXPECT_NE(TTETimeEventDelete::StaticClass().FindProperty(QStringLiteral("TimeEventName")), nullptr);
    EXPECT_NE(TTERunScenario::StaticClass().FindProperty(QStringLiteral("Scenario")), nullptr);
    EXPECT_NE(TTEScenarioEngineEventDelete::StaticClass().FindProperty(QStringLiteral("Event")), nullptr);
    // StartTime is common to every kind; GotoTime belongs only to the goto-time kind.
    EXPECT_NE(TTETimeEngineStart::StaticClass().FindProperty(QStringLiteral("StartTime")), nullptr);
    EXPECT_EQ(TTETimeEngineStart::StaticClass().FindProperty(QStringLiteral("GotoTime")), nullptr);
}

} // namespace

/*
 * Exercises the time events engine: enabling drives its timer, each tick advances the clock and
 * fires one-shot, periodic and continuous events, and jumps, horizons, run modes, deletion during
 * a tick and copied lists each behave in set ways. Most tests use a TManualEngine whose timer is
 * ticked by hand. Recording events log the clock value at each firing, and these values are
 * compared with ClockAfter. The second half checks the event list's stored binary form against
 * hand-built bytes. It also checks that damaged input fails without touching the current list, and
 * that the list travels inside a component stream as the xTimeEvents property.
 */
#include "kernel/MBaseTimeEventsEngine.h"

#include "common/TestBytes.h"
#include "kernel/MTEForTimeEventEngine.h"
#include "kernel/TimeEventsKernel.h"
#include "kernel/support/TimeEventsTestSupport.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ValueStream.h"

#include <gtest/gtest.h>

namespace {

using ET = TProjectTimeEventType;

/** The fuzz entry point's error text for bytes, empty when they read. */
QString ReadStoredTimeEventsOrMessage(const QByteArray& bytes)
{
    try {
        ReadStoredTimeEvents(bytes);
        return {};
    } catch (const Exception& e) {
        return e.Message();
    }
}

class TimeEventsEngine : public ::testing::Test {
protected:
    // Registers the kernel's event kinds before each test, so that Add and stream reading can
    // create events by class.
    void SetUp() override { RegisterTimeEventsKernel(); }

    template <typename T>
    T& AddKind()
    {
        // Add returns a base event, and the cast holds only because the class passed in is T's own
        // class.
        return static_cast<T&>(*Engine.TimeEvents().Add(T::StaticClass()));
    }
    void StartAndTick(int ticks)
    {
        // Enabling has to come first, because ticks of an inactive timer are not delivered.
        Engine.SetEnabled(true);
        Timer.Ticks(ticks);
    }

    TManualEngine Manual;
    // These references bind into Manual, which is declared just above, so they refer to an already
    // built member.
    TBaseTimeEventsEngine& Engine = Manual.Engine;
    TManualTickTimer& Timer = Manual.Timer;
    // Filled by recording events with the clock value at each firing, in firing order.
    std::vector<double> Firings;
};

TEST_F(TimeEventsEngine, NewEngineIsPausedAtZeroWithItsTimerAtTenMilliseconds)
{
    EXPECT_FALSE(Engine.Enabled());
    EXPECT_EQ(Engine.Clock(), 0.0);
    // -9999 is what PendingTime reports when no jump is waiting; the jump test shows it returning
    // to this value once a tick has used the jump.
    EXPECT_EQ(Engine.PendingTime(), -9999.0);
    EXPECT_EQ(Engine.VMaxTime(), 10.0);
    EXPECT_EQ(Engine.HMaxTime(), 10.0);
    EXPECT_EQ(Engine.RunMode(), TBaseTimeEventsEngineRunMode::TRMOneTime);
    EXPECT_EQ(Engine.Timer().Delay(), 10);
    EXPECT_FALSE(Engine.Timer().Active());
    EXPECT_EQ(Engine.TimeEvents().GetEngine(), &Engine);
    EXPECT_EQ(Engine.ScenarioEngine(), nullptr);
    // The program's engine has the thread timer.
    TBaseTimeEventsEngine real;
    EXPECT_TRUE(real.Timer().InheritsFrom(TCDEThreadTimer::StaticClass()));
}

TEST_F(TimeEventsEngine, StartAndPauseDriveTheTimerAndAreAnnounced)
{
    THookRecorder hooks;
    int starts = 0, pauses = 0;
    Engine.OnStart = [&](TPersistent* sender) { starts += sender == &Engine; };
    Engine.OnPause = [&](TPersistent* sender) { pauses += sender == &Engine; };
    Engine.SetEnabled(true);
    EXPECT_TRUE(Timer.Active());
    // Ticks returns how many ticks the timer actually delivered: three while active, zero once
    // paused.
    EXPECT_EQ(Timer.Ticks(3), 3);
    EXPECT_EQ(Engine.Clock(), ClockAfter(3));
    Engine.SetEnabled(false);
    EXPECT_FALSE(Timer.Active());
    EXPECT_EQ(Timer.Ticks(3), 0);
    // Calling Tick on the engine directly bypasses the timer and shows that the engine itself
    // ignores ticks while disabled.
    Engine.Tick(); // a late tick of a paused engine changes nothing
    EXPECT_EQ(Engine.Clock(), ClockAfter(3));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(pauses, 1);
    // The hook records one change code for the start and one for the pause. Each setter below adds
    // its own code, in call order.
    EXPECT_EQ(hooks.Changes, (std::vector<int>{1, 0}));

    hooks.Changes.clear();
    Engine.SetVMaxTime(3);
    Engine.SetHMaxTime(4);
    Engine.SetRunMode(TBaseTimeEventsEngineRunMode::TRMLoop);
    EXPECT_EQ(hooks.Changes, (std::vector<int>{15, 16, 5}));
}

TEST_F(TimeEventsEngine, OneShotFiresAtTheFirstTickFromItsStartAndAgainOnlyAfterARewind)
{
    // With start 0 and end 20, the one-shot fires at the first tick, whose clock is 0.01, and not
    // again within five ticks.
    TProjectTimeEvent& event = AddRecordingEvent(Engine, Firings, ET::etOneShot, 0, 20);
    StartAndTick(5);
    ASSERT_EQ(Firings, (std::vector<double>{0.01}));
    EXPECT_EQ(event.FireCount(), 1);
    EXPECT_DOUBLE_EQ(event.LastFireOffset(), 0.01);
    // Rewinding resets fire counts, so the next tick fires the one-shot a second time.
    Engine.GotoBegin();
    EXPECT_EQ(event.FireCount(), 0);
    Timer.Ticks(1);
    EXPECT_EQ(Firings.size(), 2u);
}

TEST_F(TimeEventsEngine, EventsFireAroundTheirStartAndEndTimes)
{
    struct Case {
        const char* what;
        ET type;
        double start, end, period;
        int ticks;
        std::vector<double> firstAtOrAfter; // each firing: the first tick whose clock reaches this
    };
    // A one-shot whose end lies before its start still fires once at its start. A periodic event
    // drops firings past its end, so with end 1.7 the firing near 2 is lost. An end of 0 means the
    // event has no end.
    const Case cases[] = {
        {"one-shot later", ET::etOneShot, 0.5, 20, 0, 100, {0.5}},
        {"one-shot whose end passed", ET::etOneShot, 0.5, 0.1, 0, 100, {0.5}},
        {"periodic every 0.5", ET::etPeriodic, 1, 0, 0.5, 240, {1, 1.5, 2}},
        {"periodic stops after its end", ET::etPeriodic, 1, 1.7, 0.5, 240, {1, 1.5}},
        {"periodic not yet started", ET::etPeriodic, 3, 0, 0.5, 240, {}},
    };
    // Each case gets a fresh engine so that firings and fire counts cannot leak from one case into
    // the next.
    for (const Case& c : cases) {
        TManualEngine manual;
        std::vector<double> firings;
        AddRecordingEvent(manual.Engine, firings, c.type, c.start, c.end, c.period);
        manual.Engine.SetEnabled(true);
        manual.Timer.Ticks(c.ticks);
        ASSERT_EQ(firings.size(), c.firstAtOrAfter.size()) << c.what;
        for (size_t i = 0; i < firings.size(); ++i) {
            EXPECT_GE(firings[i], c.firstAtOrAfter[i]) << c.what;
            // Taking one tick's 0.01 off the firing clock must land below the target, so the
            // firing came at the first tick that reached it. The 1e-12 allows for rounding as
            // clock values build up.
            EXPECT_LT(firings[i] - 0.01, c.firstAtOrAfter[i] - 1e-12) << c.what << ": not the first tick reaching it";
        }
    }
}

TEST_F(TimeEventsEngine, ContinuousAndZeroPeriodEventsFireAtEveryTickOfTheirSpan)
{
    struct Case {
        const char* what;
        ET type;
        double start, end, period;
    };
    // A periodic event with period 0 is expected to fire like a continuous one.
    const Case cases[] = {
        {"continuous 1 to 2", ET::etContinuous, 1, 2, 0},
        {"continuous without end", ET::etContinuous, 1, 0, 0},
        {"periodic with period 0", ET::etPeriodic, 1, 0, 0},
        {"periodic with period 0 and end", ET::etPeriodic, 1, 1.5, 0},
    };
    const int ticks = 250;
    for (const Case& c : cases) {
        TManualEngine manual;
        std::vector<double> firings;
        AddRecordingEvent(manual.Engine, firings, c.type, c.start, c.end, c.period);
        manual.Engine.SetEnabled(true);
        manual.Timer.Ticks(ticks);
        std::vector<double> expected;
        for (int k = 1; k <= ticks; ++k) {
            const double clock = ClockAfter(k);
            // This is the span rule the engine must follow: from the start, up to and including
            // the end, with an end of 0 or less meaning the span is open.
            if (clock >= c.start && (clock <= c.end || c.end <= 0))
                expected.push_back(clock);
        }
        EXPECT_EQ(firings, expected) << c.what;
    }
}

TEST_F(TimeEventsEngine, EachTickAnnouncesEachEventAndNamesTheFiredOnes)
{
    THookRecorder hooks;
    int progress = 0;
    Engine.OnProgress = [&](TPersistent*) { ++progress; };
    auto& start = AddKind<TTETimeEngineStart>();
    start.SetName(QStringLiteral("Go"));
    AddRecordingEvent(Engine, Firings, ET::etOneShot, 5, 20);
    StartAndTick(1);
    // Progress is announced once per event per tick, so two events and one tick give two calls.
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(hooks.Changes, (std::vector<int>{1, 1, -1, -1})); // the start kind starts again
    ASSERT_EQ(hooks.Messages.size(), 1u);
    // Only fired events produce a message. It has kind 2, the engine as sender, and text that
    // holds the event name and its kind's description.
    EXPECT_EQ(hooks.Messages[0].Text, QStringLiteral("Execute Time Event with name :Go \" Time Engine Start \""));
    EXPECT_EQ(hooks.Messages[0].Kind, 2);
    EXPECT_EQ(hooks.Messages[0].Sender, &Engine);
    // An event of a class that is no kind is announced with "No Name?".
    EXPECT_EQ(TimeEventFiringText(*Engine.TimeEvents().Events(1)),
              QStringLiteral("Execute Time Event with name :Event 1 \" No Name? \""));
}

TEST_F(TimeEventsEngine, DisabledEventsAndEventsWithoutHandlerDoNotFire)
{
    TProjectTimeEvent& disabled = AddRecordingEvent(Engine, Firings, ET::etContinuous, 0, 0);
    disabled.SetEnabled(false);
    TProjectTimeEvent& silent = AddRecordingEvent(Engine, Firings, ET::etContinuous, 0, 0);
    // Clearing the handler counts as having none, so the event is skipped and its fire count stays
    // at zero.
    silent.SetOnEvent(nullptr);
    EXPECT_FALSE(silent.HasOnEvent());
    StartAndTick(3);
    EXPECT_TRUE(Firings.empty());
    EXPECT_EQ(silent.FireCount(), 0);
}

TEST_F(TimeEventsEngine, PauseKeepsTheClockAndRewindResetsIt)
{
    int rewinds = 0;
    Engine.OnGotoBegin = [&](TPersistent*) { ++rewinds; };
    StartAndTick(4);
    // Pause followed by Start resumes from the kept clock, so five ticks in all give
    // ClockAfter(5).
    Engine.Pause();
    Engine.Start();
    Timer.Ticks(1);
    EXPECT_EQ(Engine.Clock(), ClockAfter(5));
    Engine.GotoBegin();
    EXPECT_EQ(Engine.Clock(), 0.0);
    EXPECT_EQ(rewinds, 1);
    // Rewinding does not change whether the engine is running.
    EXPECT_TRUE(Engine.Enabled());
}

TEST_F(TimeEventsEngine, JumpsTakeEffectAtTheNextTickAndOnlyBackwardJumpsResetFireCounts)
{
    TProjectTimeEvent& once = AddRecordingEvent(Engine, Firings, ET::etOneShot, 0, 20);
    StartAndTick(10);
    ASSERT_EQ(Firings.size(), 1u);

    // The jump is only stored as pending, and the clock keeps ClockAfter(10). The next tick sets
    // the clock to 5 and advances one tick, giving 5.01.
    Engine.SetPendingTime(5);
    EXPECT_EQ(Engine.Clock(), ClockAfter(10));
    Timer.Ticks(1);
    EXPECT_DOUBLE_EQ(Engine.Clock(), 5.01);
    EXPECT_EQ(Engine.PendingTime(), -9999.0);
    // A forward jump leaves fire counts alone, so the one-shot does not fire again.
    EXPECT_EQ(once.FireCount(), 1); // forwards: still fired
    EXPECT_EQ(Firings.size(), 1u);

    Engine.SetPendingTime(2);
    Timer.Ticks(1);
    EXPECT_DOUBLE_EQ(Engine.Clock(), 2.01);
    // A backward jump resets fire counts. The one-shot lies inside its span again, so it fires and
    // its count goes back to 1.
    EXPECT_EQ(Firings.size(), 2u); // backwards: fire counts reset, so it fires again
    EXPECT_EQ(once.FireCount(), 1);

    Engine.SetPendingTime(-1); // a negative time is no jump
    Timer.Ticks(1);
    // No jump was taken, so the clock just advances one tick from 2.01.
    EXPECT_DOUBLE_EQ(Engine.Clock(), 2.02);
}

TEST_F(TimeEventsEngine, TheHorizonRewindsAndPausesWhenRunOnce)
{
    // The fifth tick reaches this horizon. In one-time mode the engine then rewinds to 0 and
    // disables itself, so later ticks are never delivered.
    Engine.SetHMaxTime(ClockAfter(5));
    TProjectTimeEvent& always = AddRecordingEvent(Engine, Firings, ET::etContinuous, 0, 0);
    TProjectTimeEvent& once = AddRecordingEvent(Engine, Firings, ET::etOneShot, 0, 0);
    StartAndTick(10);
    EXPECT_EQ(Timer.Ticks(1), 0);
    EXPECT_FALSE(Engine.Enabled());
    EXPECT_EQ(Engine.Clock(), 0.0);
    // Ticks 1..4 fire (the one-shot once); the tick that reaches the horizon processes nothing.
    EXPECT_EQ(Firings.size(), 5u);
    // Rewinding at the horizon also reset every fire count to zero.
    EXPECT_EQ(always.FireCount(), 0);
    EXPECT_EQ(once.FireCount(), 0);
}

TEST_F(TimeEventsEngine, TheHorizonRewindsAndRunsOnInLoopMode)
{
    Engine.SetHMaxTime(ClockAfter(5));
    Engine.SetRunMode(TBaseTimeEventsEngineRunMode::TRMLoop);
    AddRecordingEvent(Engine, Firings, ET::etOneShot, 0, 0);
    // In loop mode the fifth tick rewinds but the engine keeps running. The rewind re-arms the
    // one-shot, which fires again at 0.01 on the next tick.
    StartAndTick(5);
    EXPECT_TRUE(Engine.Enabled());
    EXPECT_EQ(Engine.Clock(), 0.0);
    EXPECT_EQ(Firings, (std::vector<double>{0.01}));
    Timer.Ticks(1);
    EXPECT_EQ(Firings, (std::vector<double>{0.01, 0.01}));
    // VMaxTime plays no part.
    Engine.SetVMaxTime(0.001);
    Timer.Ticks(2);
    // The clock counts from the rewind: the tick after it plus two more give ClockAfter(3).
    EXPECT_EQ(Engine.Clock(), ClockAfter(3));
}

TEST_F(TimeEventsEngine, EventsAreNamedByIndexAndNamesStayUnique)
{
    TProjectTimeEvent& first = AddRecordingEvent(Engine, Firings, ET::etOneShot, 0, 0);
    TProjectTimeEvent& second = AddRecordingEvent(Engine, Firings, ET::etOneShot, 0, 0);
    // Default names are "Event " followed by the index in the list.
    EXPECT_EQ(first.Name(), QStringLiteral("Event 0"));
    EXPECT_EQ(second.Name(), QStringLiteral("Event 1"));
    // A name already in use, and an empty name, are both refused and the old name is kept.
    second.SetName(QStringLiteral("Event 0"));
    EXPECT_EQ(second.Name(), QStringLiteral("Event 1"));
    second.SetName(QString());
    EXPECT_EQ(second.Name(), QStringLiteral("Event 1"));
    second.SetName(QStringLiteral("event 0")); // letter case counts
    EXPECT_EQ(second.Name(), QStringLiteral("event 0"));
    EXPECT_EQ(first.Engine(), &Engine);
    EXPECT_EQ(first.Hint(), QStringLiteral("Time Event"));
    EXPECT_EQ(first.Description(), QStringLiteral("TProjectTimeEvent"));
    // The base event has no action, so Execute reports -1.
    EXPECT_EQ(first.Execute(), -1);
}

TEST_F(TimeEventsEngine, DeletingAnEventDuringATickDoesNotMakeTheNextOneSkipIt)
{
    // [deletes itself, recorder]: the recorder moves into the deleted one's place and still
    // fires in the same tick.
    auto& self = AddKind<TTETimeEventDelete>();
    // The event names itself as the one to delete, so its action removes it while the tick is
    // still walking the list.
    self.SetTimeEventName(self.Name());
    self.SetEventType(ET::etContinuous);
    AddRecordingEvent(Engine, Firings, ET::etContinuous, 0, 0);
    StartAndTick(1);
    EXPECT_EQ(Firings.size(), 1u);
    EXPECT_EQ(Engine.TimeEvents().Count(), 1);

    // [victim, deletes the victim, recorder]: an earlier event goes; the recorder still fires.
    TManualEngine manual;
    std::vector<double> firings;
    AddRecordingEvent(manual.Engine, firings, ET::etContinuous, 0, 0).SetName(QStringLiteral("victim"));
    auto& killer = static_cast<TTETimeEventDelete&>(*manual.Engine.TimeEvents().Add(TTETimeEventDelete::StaticClass()));
    killer.SetTimeEventName(QStringLiteral("victim"));
    std::vector<double> late;
    AddRecordingEvent(manual.Engine, late, ET::etContinuous, 0, 0);
    manual.Engine.SetEnabled(true);
    manual.Timer.Ticks(1);
    EXPECT_EQ(firings.size(), 1u);
    EXPECT_EQ(late.size(), 1u);

    // A deleted later event is not processed in that pass.
    TManualEngine third;
    // The deleter at index 0 removes "Event 1", the recorder's default name, before the tick
    // reaches it. So the recorder never fires in two ticks, and one event remains.
    auto& ahead = static_cast<TTETimeEventDelete&>(*third.Engine.TimeEvents().Add(TTETimeEventDelete::StaticClass()));
    ahead.SetTimeEventName(QStringLiteral("Event 1"));
    std::vector<double> never;
    AddRecordingEvent(third.Engine, never, ET::etContinuous, 0, 0);
    third.Engine.SetEnabled(true);
    third.Timer.Ticks(2);
    EXPECT_TRUE(never.empty());
    EXPECT_EQ(third.Engine.TimeEvents().Count(), 1);
}

TEST_F(TimeEventsEngine, AnEventTypeOutsideTheThreeFailsAndPausesTheTimeline)
{
    // The tick throws EAssertionFailed, and the throw passes out through the timer's Ticks call.
    AddRecordingEvent(Engine, Firings, ET(7), 0, 0);
    Engine.SetEnabled(true);
    try {
        Timer.Ticks(1);
        FAIL() << "no error";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Assertion failure"));
    }
    // After the failure the engine is paused and its timer stopped, so the error is not repeated
    // on later ticks.
    EXPECT_FALSE(Engine.Enabled());
    EXPECT_FALSE(Timer.Active());
}

TEST_F(TimeEventsEngine, CopiesOfEventsBelongToTheirOwnEngineAndAction)
{
    auto source = std::make_unique<TManualEngine>();
    auto& pause = static_cast<TTETimeEnginePause&>(*source->Engine.TimeEvents().Add(TTETimeEnginePause::StaticClass()));
    pause.SetName(QStringLiteral("Stop"));
    pause.SetStartTime(0.02);
    pause.SetAuxTime1(3);
    auto& jump = static_cast<TTETimeEngineGotoTime&>(*source->Engine.TimeEvents().Add(TTETimeEngineGotoTime::StaticClass()));
    jump.SetGotoTime(4.5f);
    jump.SetEnabled(false);
    int hostCalls = 0;
    jump.SetOnEvent([&hostCalls](TProjectTimeEvent&) { ++hostCalls; });

    // SetTimeEvents copies the list. The source is destroyed right after, to show that the copies
    // do not depend on it.
    Engine.SetTimeEvents(&source->Engine.TimeEvents());
    source.reset(); // the source engine and its events go

    ASSERT_EQ(Engine.TimeEvents().Count(), 2);
    auto& copy = static_cast<TTETimeEnginePause&>(*Engine.TimeEvents().Events(0));
    auto& jumpCopy = static_cast<TTETimeEngineGotoTime&>(*Engine.TimeEvents().Events(1));
    EXPECT_EQ(copy.Name(), QStringLiteral("Stop"));
    EXPECT_EQ(copy.Engine(), &Engine);
    // Built-in kinds get their action rebound to the new engine. The jump's host-set handler stays
    // as it was, which is why hostCalls counts its firing.
    EXPECT_TRUE(copy.OnEventIsDoExecute());
    EXPECT_EQ(copy.AuxTime1(), 3.0);
    EXPECT_EQ(jumpCopy.GotoTime(), 4.5f);
    EXPECT_TRUE(jumpCopy.Enabled()); // SetTimeEvents enables every event
    EXPECT_FALSE(jumpCopy.OnEventIsDoExecute()); // a host's handler is the host's to keep

    StartAndTick(5);
    // The copied pause kind fires at 0.02, the second of the five ticks asked for, and pauses this
    // engine. The clock therefore stays at ClockAfter(2).
    EXPECT_FALSE(Engine.Enabled()); // the copy paused this engine at 0.02
    EXPECT_EQ(Engine.Clock(), ClockAfter(2));
    EXPECT_EQ(hostCalls, 1);

    // A copy in a list of no engine belongs to no engine.
    TProjectTimeEvents loose;
    // Assigning into a list with no engine leaves the copies unbound, so their Execute returns -1.
    loose.Assign(&Engine.TimeEvents());
    EXPECT_EQ(loose.Events(0)->Engine(), nullptr);
    EXPECT_EQ(loose.Events(0)->Execute(), -1);
}

TEST_F(TimeEventsEngine, AJumpThatComesBackToARunningEventIsStoppedWithAnError)
{
    THookRecorder hooks;
    auto& self = AddKind<TTETimeEventGoToTimeEvent>();
    self.SetName(QStringLiteral("Self"));
    self.SetTimeEventName(QStringLiteral("Self"));
    // GotoTimeEvent returns true even when it has to stop a loop. The stop is reported as a kind-1
    // message naming the event where the loop closed.
    EXPECT_EQ(Engine.GotoTimeEvent(QStringLiteral("Self")), true);
    ASSERT_EQ(hooks.Messages.size(), 1u);
    EXPECT_EQ(hooks.Messages[0].Kind, 1);
    EXPECT_EQ(hooks.Messages[0].Text, QStringLiteral("Time Event jump loop stopped at the event with name :Self"));
    // Run from outside, the event's own jump is its one round.
    EXPECT_EQ(self.Execute(), 0);
    EXPECT_EQ(hooks.Messages.size(), 2u);

    // A -> B -> A: each action runs once, then the loop is reported.
    hooks.Messages.clear();
    // A and B name each other. Only A stays enabled, so the cycle starts from A's firing at 0.01.
    Engine.GotoBegin();
    auto& a = AddKind<TTETimeEventGoToTimeEvent>();
    a.SetName(QStringLiteral("A"));
    a.SetTimeEventName(QStringLiteral("B"));
    a.SetEndTime(3);
    auto& b = AddKind<TTETimeEventGoToTimeEvent>();
    b.SetName(QStringLiteral("B"));
    b.SetTimeEventName(QStringLiteral("A"));
    b.SetEndTime(7);
    a.SetStartTime(0.01);
    self.SetEnabled(false);
    b.SetEnabled(false);
    StartAndTick(1);
    ASSERT_EQ(hooks.Messages.size(), 2u);
    EXPECT_EQ(hooks.Messages[0].Kind, 2); // A fires
    EXPECT_EQ(hooks.Messages[1].Text, QStringLiteral("Time Event jump loop stopped at the event with name :A"));
    EXPECT_EQ(Engine.PendingTime(), 7.0); // B's jump stands
    Timer.Ticks(1);
    // The pending jump takes effect on the next tick, giving 7.01.
    EXPECT_DOUBLE_EQ(Engine.Clock(), 7.01);
}

TEST_F(TimeEventsEngine, ClearEventsPausesEmptiesAndRewinds)
{
    AddRecordingEvent(Engine, Firings, ET::etContinuous, 0, 0);
    StartAndTick(3);
    // Clearing a running engine pauses it, removes every event and rewinds the clock.
    Engine.ClearEvents();
    EXPECT_FALSE(Engine.Enabled());
    EXPECT_EQ(Engine.TimeEvents().Count(), 0);
    EXPECT_EQ(Engine.Clock(), 0.0);
}

// ---------------------------------------------------------------------------------------------
// The stored list

// 10-byte extended numbers, written by hand: mantissa with its integer bit, exponent + 16383.
const QByteArray Ext0 = Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
const QByteArray Ext05 = Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F});
const QByteArray Ext1 = Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});
const QByteArray Ext20 = Bytes({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x03, 0x40});
const QByteArray Float = Bytes({0x05});

QByteArray StoredList()
{
    // Must match byte for byte what WriteTimeEvents writes for FillStoredList's events, and must
    // be accepted by ReadTimeEvents.
    return Bytes({0x02, 0x03})
        // TTETimeEngineGotoTime "Jump": start 1, end 20, period 0, enabled, aux 0 and 20, one-shot, GotoTime 5
        + Bytes({0x06, 21}) + QByteArray("TTETimeEngineGotoTime") + Bytes({0x02, 0x00, 0x06, 4}) + QByteArray("Jump")
        + Float + Ext1 + Float + Ext20 + Float + Ext0 + Bytes({0x09}) + Float + Ext0 + Float + Ext20
        + Bytes({0x02, 0x00}) + Bytes({0x0F, 0x00, 0x00, 0xA0, 0x40})
        // TTETimeEventEnable "On": start 0.5, end 0, period 0.5, disabled, periodic, names "Jump"
        + Bytes({0x06, 18}) + QByteArray("TTETimeEventEnable") + Bytes({0x02, 0x00, 0x06, 2}) + QByteArray("On")
        + Float + Ext05 + Float + Ext0 + Float + Ext05 + Bytes({0x08}) + Float + Ext0 + Float + Ext20
        + Bytes({0x02, 0x02}) + Bytes({0x06, 4}) + QByteArray("Jump")
        // a second TTETimeEngineGotoTime, by its class index 0: "Back", the defaults, GotoTime 0
        + Bytes({0x02, 0x00}) + Bytes({0x02, 0x00, 0x06, 4}) + QByteArray("Back") + Float + Ext0 + Float + Ext20
        + Float + Ext0 + Bytes({0x09}) + Float + Ext0 + Float + Ext20 + Bytes({0x02, 0x00})
        + Bytes({0x0F, 0x00, 0x00, 0x00, 0x00});
}

// Builds in code the same three events that StoredList holds; every field not set here keeps its
// default.
void FillStoredList(TBaseTimeEventsEngine& engine)
{
    auto& jump = static_cast<TTETimeEngineGotoTime&>(*engine.TimeEvents().Add(TTETimeEngineGotoTime::StaticClass()));
    jump.SetName(QStringLiteral("Jump"));
    jump.SetStartTime(1);
    jump.SetGotoTime(5);
    auto& on = static_cast<TTETimeEventEnable&>(*engine.TimeEvents().Add(TTETimeEventEnable::StaticClass()));
    on.SetName(QStringLiteral("On"));
    on.SetStartTime(0.5);
    on.SetEndTime(0);
    on.SetPeriod(0.5);
    on.SetEnabled(false);
    on.SetEventType(ET::etPeriodic);
    on.SetTimeEventName(QStringLiteral("Jump"));
    // The third event gets only a name, so each of its other fields stays at the default that the
    // stored bytes expect.
    engine.TimeEvents().Add(TTETimeEngineGotoTime::StaticClass())->SetName(QStringLiteral("Back"));
}

TEST_F(TimeEventsEngine, StoredListMatchesTheHandWrittenBytes)
{
    FillStoredList(Engine);
    TMemoryStream stream;
    Engine.WriteTimeEvents(stream);
    // Comparing space-separated hex makes a failure show exactly which byte differs.
    EXPECT_EQ(stream.Data().toHex(' '), StoredList().toHex(' '));
}

TEST_F(TimeEventsEngine, ReadingTheStoredListKeepsEachStoredEnabled)
{
    TMemoryStream stream(StoredList());
    // Reading replaces the engine's list and binds each event to this engine.
    Engine.ReadTimeEvents(stream);
    ASSERT_EQ(Engine.TimeEvents().Count(), 3);
    const auto& jump = static_cast<const TTETimeEngineGotoTime&>(*Engine.TimeEvents().Events(0));
    const auto& on = static_cast<const TTETimeEventEnable&>(*Engine.TimeEvents().Events(1));
    EXPECT_EQ(jump.Name(), QStringLiteral("Jump"));
    EXPECT_EQ(jump.StartTime(), 1.0);
    EXPECT_EQ(jump.GotoTime(), 5.0f);
    EXPECT_EQ(jump.Engine(), &Engine);
    EXPECT_TRUE(jump.Enabled());
    EXPECT_FALSE(on.Enabled()); // stored disabled, read disabled
    EXPECT_EQ(on.EventType(), ET::etPeriodic);
    EXPECT_EQ(on.Period(), 0.5);
    EXPECT_EQ(on.TimeEventName(), QStringLiteral("Jump"));
    EXPECT_EQ(on.AuxTime2(), 20.0);
    EXPECT_EQ(Engine.TimeEvents().Events(2)->Name(), QStringLiteral("Back"));
    // The third event, stored by class index, is created as the same class as the first.
    EXPECT_EQ(&Engine.TimeEvents().Events(2)->ClassType(), &TTETimeEngineGotoTime::StaticClass());
}

TEST_F(TimeEventsEngine, DamagedStoredListsFailAndLeaveTheEventsAsTheyWere)
{
    FillStoredList(Engine);
    const QByteArray whole = StoredList();
    // The base class is refused like an unknown name, because only registered kinds can be created
    // from a stream.
    const QByteArray baseEvent = Bytes({0x02, 0x01, 0x06, 17}) + QByteArray("TProjectTimeEvent");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"unknown kind", Bytes({0x02, 0x01, 0x06, 4}) + QByteArray("TFoo"),
         QStringLiteral("Class TFoo unknown. Add the relevant unit to your \"uses\".")},
        {"the base class, which is no kind", baseEvent,
         QStringLiteral("Class TProjectTimeEvent unknown. Add the relevant unit to your \"uses\".")},
        {"truncated in the last single", whole.left(whole.size() - 1), QStringLiteral("Stream read error")},
        {"truncated in an extended number", whole.left(40), QStringLiteral("Stream read error")},
        {"truncated after the count", whole.left(2), QStringLiteral("Stream read error")},
        {"version 1", Bytes({0x02, 0x01, 0x06, 18}) + QByteArray("TTETimeEngineStart") + Bytes({0x02, 0x01}),
         QStringLiteral("Assertion failure")},
        {"a text where StartTime stands",
         Bytes({0x02, 0x01, 0x06, 18}) + QByteArray("TTETimeEngineStart") + Bytes({0x02, 0x00, 0x06, 1, 'x', 0x06, 0}),
         QStringLiteral("Invalid property value")},
    };
    for (const Case& c : cases) {
        TMemoryStream stream(c.bytes);
        try {
            Engine.ReadTimeEvents(stream);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
        // Every failure must leave the three events from FillStoredList exactly in place.
        ASSERT_EQ(Engine.TimeEvents().Count(), 3) << c.what;
        EXPECT_EQ(Engine.TimeEvents().Events(1)->Name(), QStringLiteral("On")) << c.what;
        // The standalone reader used for fuzzing must fail with the same message.
        EXPECT_EQ(ReadStoredTimeEventsOrMessage(c.bytes), c.message) << c.what;
    }
}

TEST_F(TimeEventsEngine, AColourEventStoresItsColourText)
{
    struct Case {
        TColor color;
        QByteArray text;
    };
    const Case cases[] = {
        {clRed, QByteArray("clRed")},
        {TColor(0x00123456), QByteArray("$00123456")},
        {clBtnFace, QByteArray("clBtnFace")},
    };
    for (const Case& c : cases) {
        // The event is created by class through the item factory, in the same way the stream
        // reader does it.
        auto event = TTimeEventsCollectionItem::Create(TTimeEventWithColor::StaticClass());
        auto& colour = static_cast<TTimeEventWithColor&>(*event);
        colour.SetColor(c.color);
        TMemoryStream stream;
        TWriter writer(stream);
        colour.WriteData(writer);
        // Standing alone the event is named after its class's description.
        const QByteArray expected = Bytes({0x02, 0x00, 0x06, 17}) + QByteArray("TProjectTimeEvent") + Float + Ext0 + Float
            + Ext20 + Float + Ext0 + Bytes({0x09}) + Float + Ext0 + Float + Ext20 + Bytes({0x02, 0x00})
            + Bytes({0x06, int(c.text.size())}) + c.text;
        EXPECT_EQ(stream.Data().toHex(' '), expected.toHex(' ')) << c.text.constData();

        TTimeEventWithColor back;
        stream.SetPosition(0);
        TReader reader(stream);
        // Reading the same bytes back from the start must give the original colour.
        back.ReadData(reader);
        EXPECT_EQ(back.Color(), c.color);
    }
    // A colour text that is no colour raises the conversion error.
    TMemoryStream bad(Bytes({0x02, 0x00, 0x06, 1, 'x'}) + Float + Ext0 + Float + Ext0 + Float + Ext0 + Bytes({0x09}) + Float
                      + Ext0 + Float + Ext0 + Bytes({0x02, 0x00, 0x06, 4}) + QByteArray("pink"));
    TReader reader(bad);
    TTimeEventWithColor colour;
    // "pink" is not a colour, so ReadData throws EConvertError and does not keep a default.
    EXPECT_THROW(colour.ReadData(reader), EConvertError);
}

TEST_F(TimeEventsEngine, EventsTravelAsTheBinaryPropertyXTimeEvents)
{
    TStreamClasses classes;
    DefineTimeEventsEngineProperties(classes);

    TMemoryStream empty;
    TWriter emptyWriter(empty);
    WriteComponentStream(emptyWriter, Engine, QStringLiteral("Engine1"), classes);
    // An empty list writes no xTimeEvents property at all.
    EXPECT_FALSE(empty.Data().contains("xTimeEvents"));

    FillStoredList(Engine);
    Engine.SetHMaxTime(20);
    TMemoryStream stream;
    TWriter writer(stream);
    WriteComponentStream(writer, Engine, QStringLiteral("Engine1"), classes);
    const QByteArray stored = StoredList();
    QByteArray block = Bytes({11}) + QByteArray("xTimeEvents") + Bytes({0x0A});
    // The length is written low byte first from stored.size(), and the whole block must come at
    // the very end of the stream.
    block += Bytes({int(stored.size() & 0xFF), int(stored.size() >> 8), 0, 0}) + stored + Bytes({0x00, 0x00});
    EXPECT_TRUE(stream.Data().endsWith(block));
    // Enabled is never stored; the horizons and the run mode are.
    EXPECT_FALSE(stream.Data().contains("Enabled"));
    EXPECT_TRUE(stream.Data().contains(Bytes({8}) + QByteArray("HMaxTime")));
    EXPECT_TRUE(stream.Data().contains(Bytes({7}) + QByteArray("RunMode") + Bytes({0x07, 10}) + QByteArray("TRMOneTime")));

    TManualEngine copy;
    stream.SetPosition(0);
    TReader reader(stream);
    // Reading into a fresh engine restores the three events, HMaxTime, and the second event's
    // stored disabled state.
    ReadComponentStream(reader, copy.Engine, classes);
    EXPECT_EQ(copy.Engine.TimeEvents().Count(), 3);
    EXPECT_EQ(copy.Engine.HMaxTime(), 20.0);
    EXPECT_FALSE(copy.Engine.TimeEvents().Events(1)->Enabled());
}

} // namespace

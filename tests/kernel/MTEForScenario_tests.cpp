/*
 * Tests the time-event kinds that drive a scenario engine, and the run cycle of the base scenario
 * engine itself. A fake engine overrides each script hook: it records the call in Calls and
 * answers from fields the test sets. This lets the tests check which hooks the base class calls
 * and in what order. They also check how the base class turns the hooks' answers into a state,
 * dialogs and kernel messages. The fixture links a manual-tick time-events engine to the fake, and
 * scripts the dialogs so that shown messages can be read back.
 */
#include "kernel/MTEForScenario.h"

#include "kernel/MBaseScenarioEngine.h"
#include "kernel/TimeEventsKernel.h"
#include "kernel/support/TimeEventsTestSupport.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

/** A script component played by the test: it records what it is asked and answers as told. */
class TFakeScenarioEngine : public TBaseScenarioEngine {
public:
    // What the next compile and run do.
    bool CompileFails = false;
    QString RunError; // reported through the error handler during the run
    bool RunThrows = false;
    // When true, the run counts as stopped or failed even though the run hook returns normally.
    bool StoppedOrFailed = false;
    // Reports a script that is still running; the run-scenario kind then refuses to start.
    bool Busy = false;
    // The bindings the base class sees. Freeing one erases it from this vector, so the count
    // shrinks with each free.
    std::vector<TScenarioEventBinding> Bindings;

    // The hook calls in the order they came, for example "source", "compile", "run", "free X".
    QStringList Calls;
    QString Source;
    // -1 means no error, and the text and position hooks then answer empty and 0. A compile
    // failure sets 3 and a run error sets 7.
    int ErrorCodeValue = -1;
    // Whether the last ReportError call was taken by a handler. It is read after the run.
    bool LastReportHandled = false;

protected:
    void ScriptSetSource(const QString& text) override
    {
        Calls << QStringLiteral("source");
        Source = text;
    }
    bool ScriptCompile() override
    {
        Calls << QStringLiteral("compile");
        ErrorCodeValue = CompileFails ? 3 : -1;
        return !CompileFails;
    }
    void ScriptRunMain() override
    {
        Calls << QStringLiteral("run");
        if (!RunError.isEmpty()) {
            ErrorCodeValue = 7;
            LastReportHandled = ReportError(RunError, 12, 4);
        }
        // The throw comes after any report, so one case can combine both.
        if (RunThrows)
            throw Exception(QStringLiteral("script broke"));
    }
    bool ScriptStoppedOrFailed() const override { return StoppedOrFailed; }
    void ScriptStop() override { Calls << QStringLiteral("stop"); }
    bool ScriptRunning() const override { return Busy; }
    int ScriptErrorCode() const override { return ErrorCodeValue; }
    QString ScriptErrorText() const override { return ErrorCodeValue == -1 ? QString() : QStringLiteral("boom"); }
    int ScriptErrorPos() const override { return ErrorCodeValue == -1 ? 0 : 4; }
    void ScriptResetHandlerTable() override { Calls << QStringLiteral("reset"); }
    int ScriptBindingCount() const override { return int(Bindings.size()); }
    TScenarioEventBinding ScriptBinding(int index) const override { return Bindings[size_t(index)]; }
    void ScriptFreeBinding(int index) override
    {
        Calls << QStringLiteral("free %1").arg(Bindings[size_t(index)].RoutineName);
        // Erasing shifts later entries down by one, so an index past the erased one then names a
        // different binding.
        Bindings.erase(Bindings.begin() + index);
    }
    void ScriptRemoveBinding(const QString& name) override { Calls << QStringLiteral("remove ") + name; }
};

class ScenarioKinds : public ::testing::Test {
protected:
    // Registers the kernel's kinds before each test, so AddKind can create their classes.
    void SetUp() override { RegisterTimeEventsKernel(); }

    template <typename T>
    T& AddKind()
    {
        // Adds a new item of class T to the engine's list, which owns it, and casts it back to T.
        return static_cast<T&>(*Engine.TimeEvents().Add(T::StaticClass()));
    }

    TScriptedDialogsGuard Dialogs;
    TFakeScenarioEngine Scenarios; // outlives the engine that links to it
    // Supplies the engine and a timer that ticks only when the test asks.
    TManualEngine Manual;
    TBaseTimeEventsEngine& Engine = Manual.Engine;
};

TEST_F(ScenarioKinds, WithoutAScenarioEngineEveryScenarioKindAnswersMinusOneAndShowsNothing)
{
    auto& run = AddKind<TTERunScenario>();
    run.SetScenario(QStringLiteral("begin end."));
    // No scenario engine is linked, so even a non-empty scenario answers -1.
    EXPECT_EQ(run.Execute(), -1);
    EXPECT_EQ(AddKind<TTEScenarioStop>().Execute(), -1);
    EXPECT_EQ(AddKind<TTEScenarioEngineEventsDeleteAll>().Execute(), -1);
    EXPECT_EQ(AddKind<TTEScenarioEngineEventDelete>().Execute(), -1);
    EXPECT_TRUE(Dialogs->Calls().empty());
}

TEST_F(ScenarioKinds, RunScenarioRunsTheScriptThroughTheScenarioEngine)
{
    Engine.SetScenarioEngine(&Scenarios);
    int before = 0, after = 0;
    Scenarios.OnBeforeRun = [&](TPersistent*) { ++before; };
    // Counts only the runs that end with error code -1, that is, runs without an error.
    Scenarios.OnAfterRun = [&](TPersistent*, int code, const QString&, int) { after += code == -1; };
    auto& run = AddKind<TTERunScenario>();
    run.SetScenario(QStringLiteral("begin end."));
    EXPECT_EQ(run.Execute(), 0);
    // The source is set first, then compiled, then run.
    EXPECT_EQ(Scenarios.Calls, (QStringList{QStringLiteral("source"), QStringLiteral("compile"), QStringLiteral("run")}));
    EXPECT_EQ(Scenarios.Source, QStringLiteral("begin end."));
    EXPECT_EQ(Scenarios.State(), TScenarioState::ssRan);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Dialogs->Calls().empty());

    // Nothing to run, or a script still busy: −1 and no call.
    Scenarios.Calls.clear();
    run.SetScenario(QString());
    // An empty scenario answers -1 before any hook is called.
    EXPECT_EQ(run.Execute(), -1);
    run.SetScenario(QStringLiteral("x"));
    Scenarios.Busy = true;
    // A busy engine also gives -1, and again no hook is called.
    EXPECT_EQ(run.Execute(), -1);
    EXPECT_TRUE(Scenarios.Calls.isEmpty());
}

TEST_F(ScenarioKinds, AScenarioErrorStopsAndRewindsTheTimelineAndNamesTheEvent)
{
    Engine.SetScenarioEngine(&Scenarios);
    auto& run = AddKind<TTERunScenario>();
    run.SetName(QStringLiteral("Intro"));
    run.SetScenario(QStringLiteral("begin x end."));
    Engine.SetEnabled(true);
    // Advances the clock by three ticks, so the later rewind to 0 can be seen.
    Manual.Timer.Ticks(3);
    Scenarios.RunError = QStringLiteral("Unknown identifier 'x'");
    Engine.SetEnabled(true);
    // The run hook reports the error through ReportError, and the event handles it while its run
    // lasts.
    EXPECT_EQ(run.Execute(), -1);
    EXPECT_TRUE(Scenarios.LastReportHandled);
    EXPECT_FALSE(Engine.Enabled());
    // The timeline is rewound to the beginning as well as stopped.
    EXPECT_EQ(Engine.Clock(), 0.0);
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    EXPECT_EQ(Dialogs->Calls()[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(Dialogs->Calls()[0].Buttons, TMsgDlgButtons(mbOK));
    // The event name, the error text and the line and position from the report are filled into
    // fixed text, with \r\n line breaks.
    EXPECT_EQ(Dialogs->Calls()[0].Text,
              QStringLiteral("TimeEvent \"Run Scenario\" Problem!\r\n\r\n"
                             "During the execution of TimeEvent with name: Intro\r\n"
                             "the Scenario Engine Reports\r\n"
                             "an Error: Unknown identifier 'x'\r\n"
                             "At Line:12 Pos:4\r\n"
                             "Please Edit this TimeEvent \"Scenario\" property\r\n"
                             "to correct this error."));
}

TEST_F(ScenarioKinds, TheErrorHandlerIsBoundToTheEventOnlyDuringItsRun)
{
    Engine.SetScenarioEngine(&Scenarios);
    {
        auto& run = AddKind<TTERunScenario>();
        run.SetScenario(QStringLiteral("begin end."));
        EXPECT_EQ(run.Execute(), 0);
        // Clearing frees the event while the fake stays linked to the engine.
        Engine.ClearEvents(); // the event goes; the scenario engine stays
    }
    // A later error of the scenario engine reaches no freed event.
    Scenarios.RunError = QStringLiteral("late");
    Scenarios.SetScript(QStringLiteral("again"));
    // Runs again without the event: this error report must find no handler bound.
    Scenarios.Run();
    EXPECT_FALSE(Scenarios.LastReportHandled);
    EXPECT_TRUE(Dialogs->Calls().empty());
}

TEST_F(ScenarioKinds, StopAndDeleteKindsCallTheScenarioEngineAndReportToTheKernel)
{
    THookRecorder hooks;
    Engine.SetScenarioEngine(&Scenarios);
    // Each binding holds an object, an event and a routine name; the "free" calls show the routine
    // name.
    Scenarios.Bindings = {{QStringLiteral("Button1"), QStringLiteral("OnClick"), QStringLiteral("Click")},
                          {QStringLiteral("Form"), QStringLiteral("OnShow"), QStringLiteral("Show")}};
    int stops = 0;
    Scenarios.OnStop = [&](TPersistent*) { ++stops; };
    EXPECT_EQ(AddKind<TTEScenarioStop>().Execute(), 0);
    EXPECT_EQ(stops, 1);
    auto& deleteOne = AddKind<TTEScenarioEngineEventDelete>();
    // Names the routine to remove; the engine receives "remove Click".
    deleteOne.SetEvent(QStringLiteral("Click"));
    EXPECT_EQ(deleteOne.Execute(), 0);
    EXPECT_EQ(AddKind<TTEScenarioEngineEventsDeleteAll>().Execute(), 0);
    // Stop comes first, then the single remove. Delete-all resets the handler table and then frees
    // the bindings from the last to the first.
    EXPECT_EQ(Scenarios.Calls, (QStringList{QStringLiteral("stop"), QStringLiteral("remove Click"), QStringLiteral("reset"),
                                            QStringLiteral("free Show"), QStringLiteral("free Click")}));
    ASSERT_EQ(hooks.Messages.size(), 2u);
    // Each delete kind sends one message to the kernel hooks; the stop kind sends none.
    EXPECT_EQ(hooks.Messages[0].Text, QStringLiteral("Delete Object Event : Click"));
    EXPECT_EQ(hooks.Messages[1].Text, QStringLiteral("Delete All Objects Events"));
    EXPECT_EQ(hooks.Messages[1].Kind, 0);
    // The delete-all message has kind 0 and names the scenario engine as its sender.
    EXPECT_EQ(hooks.Messages[1].Sender, &Scenarios);
}

TEST(ScenarioEngine, StateFollowsScriptCompileAndRun)
{
    struct Case {
        const char* what;
        QString script;
        bool compileFails, runThrows, stoppedOrFailed;
        TScenarioState after;
        QStringList calls;
    };
    const QString s = QStringLiteral("source"), c = QStringLiteral("compile"), r = QStringLiteral("run");
    // An empty script only sets the source: there is no compile and no run, and the state stays
    // ssEmpty. A failed compile skips the run. An exception during the run, or a script reported
    // as stopped or failed after it, both end in ssFailed.
    const Case cases[] = {
        {"empty script", QString(), false, false, false, TScenarioState::ssEmpty, {s}},
        {"runs", QStringLiteral("x"), false, false, false, TScenarioState::ssRan, {s, c, r}},
        {"does not compile", QStringLiteral("x"), true, false, false, TScenarioState::ssFailed, {s, c}},
        {"raises while running", QStringLiteral("x"), false, true, false, TScenarioState::ssFailed, {s, c, r}},
        {"stopped while running", QStringLiteral("x"), false, false, true, TScenarioState::ssFailed, {s, c, r}},
    };
    for (const Case& k : cases) {
        TFakeScenarioEngine engine;
        engine.CompileFails = k.compileFails;
        engine.RunThrows = k.runThrows;
        engine.StoppedOrFailed = k.stoppedOrFailed;
        engine.SetScript(k.script);
        // Setting the script alone gives ssEmpty or ssLoaded before any run.
        EXPECT_EQ(engine.State(), k.script.isEmpty() ? TScenarioState::ssEmpty : TScenarioState::ssLoaded) << k.what;
        engine.Run();
        EXPECT_EQ(engine.State(), k.after) << k.what;
        EXPECT_EQ(engine.Calls, k.calls) << k.what;
    }
}

TEST(ScenarioEngine, RunFreesIncompleteBindingsFirst)
{
    TFakeScenarioEngine engine;
    // Only "Whole" has an object, an event and a routine; each of the others lacks one of the
    // three.
    engine.Bindings = {{QStringLiteral("A"), QStringLiteral("OnClick"), QStringLiteral("Whole")},
                       {QStringLiteral("B"), QString(), QStringLiteral("NoEvent")},
                       {QString(), QStringLiteral("OnShow"), QStringLiteral("NoObject")},
                       {QStringLiteral("C"), QStringLiteral("OnHide"), QString()}};
    engine.SetScript(QStringLiteral("x"));
    engine.Run();
    ASSERT_EQ(engine.Bindings.size(), 1u);
    EXPECT_EQ(engine.Bindings[0].RoutineName, QStringLiteral("Whole"));
    // The frees come right after "source" and before "compile", going from the last binding back.
    // The binding without a routine name gives "free ".
    EXPECT_EQ(engine.Calls.mid(1, 3), (QStringList{QStringLiteral("free "), QStringLiteral("free NoObject"),
                                                   QStringLiteral("free NoEvent")}));
}

} // namespace

/*
 * Implements the scenario time-event kinds, each reaching the scenario engine through its own
 * event's engine. Running a scenario loads the event's text as the script. For that run only, the
 * engine's error reports go to ReportScenarioError, which halts and rewinds the timeline and shows
 * the text built by ScenarioErrorText. The other three kinds wrap a single scenario-engine call in
 * WithScenarioEngine, and InitTEForScenarioUnit registers all four under one category.
 */
#include "kernel/MTEForScenario.h"

#include "kernel/MBaseScenarioEngine.h"
#include "kernel/TimeEventClassRefs.h"
#include "platform/core/Dialogs.h"
#include "platform/core/PublishedProperties.h"

namespace PP = PublishedProperties;
using TimeEventClassRefs::Of;

namespace {
/** The scenario engine of the event's engine, or null. */
TBaseScenarioEngine* ScenarioEngineOf(const TProjectTimeEvent& event)
{
    // Null both when the event has no engine and when the engine has no scenario engine.
    return event.Engine() ? event.Engine()->ScenarioEngine() : nullptr;
}

/** action on the event's scenario engine: 0, or −1 without engine or scenario engine. */
int WithScenarioEngine(const TProjectTimeEvent& event, const std::function<void(TBaseScenarioEngine&)>& action)
{
    TBaseScenarioEngine* scenarios = ScenarioEngineOf(event);
    if (!scenarios)
        return -1;
    action(*scenarios);
    return 0;
}
}

// ---------------------------------------------------------------------------------------------
// Class references

const TItemClassRef& TTERunScenario::StaticClass()
{
    using T = TTERunScenario;
    // The published Scenario property reads and writes the inherited string Text, so the script is
    // stored in the base class.
    return Of<T>(QStringLiteral("TTERunScenario"), TTimeEventWithString::StaticClass(),
                 {PP::String<T>(QStringLiteral("Scenario"), &T::Scenario, &T::SetScenario)});
}

const TItemClassRef& TTEScenarioStop::StaticClass()
{
    return Of<TTEScenarioStop>(QStringLiteral("TTEScenarioStop"), TProjectTimeEvent::StaticClass());
}

const TItemClassRef& TTEScenarioEngineEventsDeleteAll::StaticClass()
{
    return Of<TTEScenarioEngineEventsDeleteAll>(QStringLiteral("TTEScenarioEngineEventsDeleteAll"),
                                                TProjectTimeEvent::StaticClass());
}

const TItemClassRef& TTEScenarioEngineEventDelete::StaticClass()
{
    using T = TTEScenarioEngineEventDelete;
    return Of<T>(QStringLiteral("TTEScenarioEngineEventDelete"), TTimeEventWithString::StaticClass(),
                 {PP::String<T>(QStringLiteral("Event"), &T::Event, &T::SetEvent)});
}

// ---------------------------------------------------------------------------------------------
// Actions

int TTERunScenario::Execute()
{
    TBaseScenarioEngine* scenarios = ScenarioEngineOf(*this);
    // Answers −1 without touching the scenario engine when the script is empty, there is no
    // scenario engine, or a scenario is already running, so a second run never starts over one in
    // progress.
    if (Scenario().isEmpty() || !scenarios || scenarios->Running())
        return -1;
    // The handler is bound to this event only for the run: the scenario engine outlives the
    // events that use it.
    scenarios->SetErrorHandler(
        [this](const QString& text, int line, int pos, bool& handled) { ReportScenarioError(text, line, pos, handled); });
    scenarios->SetScript(Scenario());
    // The handler is removed on both the exception path and the normal path, so the scenario
    // engine never keeps a callback into this event after Run returns.
    try {
        scenarios->Run();
    } catch (...) {
        scenarios->SetErrorHandler(nullptr);
        throw;
    }
    scenarios->SetErrorHandler(nullptr);
    // An ErrorCode of −1 maps to success 0; any other code, such as 5, maps to −1.
    return scenarios->ErrorCode() == -1 ? 0 : -1;
}

void TTERunScenario::ReportScenarioError(const QString& text, int line, int pos, bool& handled)
{
    // Without an engine the timeline is left as it is, but handled is still set and the box is
    // still shown.
    if (TBaseTimeEventsEngine* engine = Engine()) {
        engine->SetEnabled(false);
        engine->GotoBegin();
    }
    handled = true;
    MessageDlg(ScenarioErrorText(Name(), text, line, pos), TMsgDlgType::mtError, mbOK);
}

int TTEScenarioStop::Execute()
{
    return WithScenarioEngine(*this, [](TBaseScenarioEngine& scenarios) { scenarios.Stop(); });
}

int TTEScenarioEngineEventsDeleteAll::Execute()
{
    return WithScenarioEngine(*this, [](TBaseScenarioEngine& scenarios) { scenarios.DeleteAllEvents(); });
}

int TTEScenarioEngineEventDelete::Execute()
{
    return WithScenarioEngine(*this, [this](TBaseScenarioEngine& scenarios) { scenarios.DeleteEvent(Event()); });
}

// ---------------------------------------------------------------------------------------------

QString ScenarioErrorText(const QString& eventName, const QString& error, int line, int pos)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("TimeEvent \"Run Scenario\" Problem!") + crlf + crlf
        + QStringLiteral("During the execution of TimeEvent with name: ") + eventName + crlf
        + QStringLiteral("the Scenario Engine Reports") + crlf + QStringLiteral("an Error: ") + error + crlf
        + QStringLiteral("At Line:") + QString::number(line) + QStringLiteral(" Pos:") + QString::number(pos) + crlf
        + QStringLiteral("Please Edit this TimeEvent \"Scenario\" property") + crlf
        + QStringLiteral("to correct this error.");
}

void InitTEForScenarioUnit()
{
    // All four kinds share this category and are registered in the order listed below.
    const QString category = QStringLiteral("Scenario Engine");
    RegisterTimeEventKind(QStringLiteral("Run Scenario"), category, {}, TTERunScenario::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Stop Scenario"), category, {}, TTEScenarioStop::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Delete All Scenario Events"), category, {},
                          TTEScenarioEngineEventsDeleteAll::StaticClass());
    RegisterTimeEventKind(QStringLiteral("Delete Scenario Event"), category, {},
                          TTEScenarioEngineEventDelete::StaticClass());
}

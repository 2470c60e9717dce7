#pragma once
// The scenario time-event kinds: run a scenario (a script) through the engine's scenario
// engine, stop it, and delete its event bindings. Without an engine or a scenario engine they
// answer −1 and do nothing.

#include "kernel/MBaseTimeEventsEngine.h"

/** Runs the script text Scenario; 0 when it ran without error. */
class TTERunScenario : public TTimeEventWithString {
    DECLARE_TIMEEVENTCLASS()
public:
    const QString& Scenario() const { return Text(); }
    void SetScenario(const QString& value) { SetText(value); }
    int Execute() override;
    /** The script's error: the timeline stops and rewinds, and an error box names this event. */
    void ReportScenarioError(const QString& text, int line, int pos, bool& handled);
};

class TTEScenarioStop : public TProjectTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    int Execute() override;
};

class TTEScenarioEngineEventsDeleteAll : public TProjectTimeEvent {
    DECLARE_TIMEEVENTCLASS()
public:
    int Execute() override;
};

/** Deletes the scenario's event binding named Event. */
class TTEScenarioEngineEventDelete : public TTimeEventWithString {
    DECLARE_TIMEEVENTCLASS()
public:
    const QString& Event() const { return Text(); }
    void SetEvent(const QString& value) { SetText(value); }
    int Execute() override;
};

/** The text of the error box of a scenario that failed in the event named eventName. */
QString ScenarioErrorText(const QString& eventName, const QString& error, int line, int pos);

/** The unit's start-up: registers the four kinds in their order (before the engine kinds). */
void InitTEForScenarioUnit();

#pragma once
// The scenario engine that the scenario time events work through: a wrapper around a script
// component that keeps the scenario's state, runs its main program and looks after the
// script's event bindings (script routines bound to object events). The script component
// itself belongs to a script engine that this program does not link: a host that has one
// derives from TBaseScenarioEngine and answers the protected script hooks.

#include "platform/core/ClassRef.h"

#include <QString>
#include <functional>

enum class TScenarioState { ssEmpty, ssLoaded, ssFailed, ssRan };

/** One binding of a script routine to an object's event; an empty part means it is lacking. */
struct TScenarioEventBinding {
    QString ObjectName;
    QString EventName;
    QString RoutineName;
};

/** The script's error report during a run: text, line and position; the handler sets
 *  handled to keep the script engine from raising it. */
using TScenarioErrorHandler = std::function<void(const QString& text, int line, int pos, bool& handled)>;
/** After a run and after a compile: the script's error code (−1 none), text and position. */
using TScenarioResultEvent = std::function<void(TPersistent* sender, int code, const QString& text, int pos)>;

class TBaseScenarioEngine : public TPersistent {
    DECLARE_CLASSREF()
public:
    TBaseScenarioEngine() = default;
    TBaseScenarioEngine(const TBaseScenarioEngine&) = delete;
    TBaseScenarioEngine& operator=(const TBaseScenarioEngine&) = delete;

    TScenarioState State() const { return FState; }
    /** The state becomes loaded for a text, empty for none; the script's source := text. */
    void SetScript(const QString& text);
    /** Before-run handler, PurgeEvents, ExecuteScript (the script's main program), after-run
     *  handler with the script's error. */
    void Run();
    /** Nothing while empty; a loaded script is compiled first; a script without error then
     *  runs (state ran); an exception during the run, or a script that says afterwards that
     *  it was stopped or failed, makes the state failed. */
    void ExecuteScript();
    /** Failure makes the state failed, success leaves it loaded; then the compile handler. */
    void Compile();
    /** The script is told to stop, then the stop handler. */
    void Stop();
    /** The handler table reset, every binding freed (last first), then the kernel message
     *  "Delete All Objects Events". */
    void DeleteAllEvents();
    /** The binding of that name removed, then the kernel message "Delete Object Event : <name>". */
    void DeleteEvent(const QString& name);
    /** Frees every binding that lacks its object, its event or its routine (last first). */
    void PurgeEvents();

    /** True while the script is running. */
    bool Running() const { return ScriptRunning(); }
    int ErrorCode() const { return ScriptErrorCode(); }
    QString ErrorText() const { return ScriptErrorText(); }
    int ErrorPos() const { return ScriptErrorPos(); }

    /** The script component's error handler. */
    void SetErrorHandler(TScenarioErrorHandler handler) { FErrorHandler = std::move(handler); }

    TNotifyEvent OnBeforeRun;
    TScenarioResultEvent OnAfterRun;
    TScenarioResultEvent OnCompile;
    TNotifyEvent OnStop;

protected:
    // The script component.
    virtual void ScriptSetSource(const QString& text) = 0;
    /** Answers false when the source does not compile (the error is then reported by the
     *  error code, text and position). */
    virtual bool ScriptCompile() = 0;
    virtual void ScriptRunMain() = 0;
    /** After a run: whether the script was stopped or failed. */
    virtual bool ScriptStoppedOrFailed() const = 0;
    virtual void ScriptStop() = 0;
    virtual bool ScriptRunning() const = 0;
    virtual int ScriptErrorCode() const = 0;
    virtual QString ScriptErrorText() const = 0;
    virtual int ScriptErrorPos() const = 0;
    virtual void ScriptResetHandlerTable() = 0;
    virtual int ScriptBindingCount() const = 0;
    virtual TScenarioEventBinding ScriptBinding(int index) const = 0;
    virtual void ScriptFreeBinding(int index) = 0;
    virtual void ScriptRemoveBinding(const QString& name) = 0;

    /** For the script component: an error during a run, handed to the error handler. Answers
     *  whether the handler took it. */
    bool ReportError(const QString& text, int line, int pos);

private:
    TScenarioState FState = TScenarioState::ssEmpty;
    TScenarioErrorHandler FErrorHandler;
};

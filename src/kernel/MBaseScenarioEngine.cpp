/*
 * Drives a script through abstract hooks and tracks its state: SetScript makes it empty or loaded,
 * and ExecuteScript compiles a loaded script and runs it, ending in ran or failed. Run wraps
 * ExecuteScript with its handlers after dropping incomplete bindings.
 */
#include "kernel/MBaseScenarioEngine.h"

#include "kernel/MBaseKernelMessages.h"

#include <exception>

const TClassRef& TBaseScenarioEngine::StaticClass()
{
    // Abstract: the script hooks come from a host's script engine.
    static const TClassRef ref(QStringLiteral("TBaseScenarioEngine"), &TPersistent::StaticClass());
    return ref;
}

void TBaseScenarioEngine::SetScript(const QString& text)
{
    // Any new text resets the state, so a failed script becomes loaded again and is compiled on
    // the next run.
    FState = text.isEmpty() ? TScenarioState::ssEmpty : TScenarioState::ssLoaded;
    ScriptSetSource(text);
}

void TBaseScenarioEngine::Run()
{
    if (OnBeforeRun)
        OnBeforeRun(this);
    PurgeEvents();
    ExecuteScript();
    if (OnAfterRun)
        OnAfterRun(this, ScriptErrorCode(), ScriptErrorText(), ScriptErrorPos());
}

void TBaseScenarioEngine::ExecuteScript()
{
    if (FState == TScenarioState::ssEmpty)
        return;
    if (FState == TScenarioState::ssLoaded)
        Compile();
    // A failed script is not retried, and error code -1 means none: a compile that succeeds but
    // leaves an error code still stops the run. A script in state ran runs again without
    // compiling.
    if (FState == TScenarioState::ssFailed || ScriptErrorCode() != -1)
        return;
    FState = TScenarioState::ssRan;
    try {
        ScriptRunMain();
    } catch (const std::exception&) {
        // The script engine has reported the error through the error handler already.
        FState = TScenarioState::ssFailed;
        return;
    }
    if (ScriptStoppedOrFailed())
        FState = TScenarioState::ssFailed;
}

void TBaseScenarioEngine::Compile()
{
    if (!ScriptCompile())
        FState = TScenarioState::ssFailed;
    if (OnCompile)
        OnCompile(this, ScriptErrorCode(), ScriptErrorText(), ScriptErrorPos());
}

void TBaseScenarioEngine::Stop()
{
    ScriptStop();
    if (OnStop)
        OnStop(this);
}

void TBaseScenarioEngine::DeleteAllEvents()
{
    ScriptResetHandlerTable();
    // Last first, so a removal that shifts later entries down leaves the indices still to visit
    // unchanged.
    for (int i = ScriptBindingCount() - 1; i >= 0; --i)
        ScriptFreeBinding(i);
    KernelMessage(this, QStringLiteral("Delete All Objects Events"), kmScenario);
}

void TBaseScenarioEngine::DeleteEvent(const QString& name)
{
    ScriptRemoveBinding(name);
    KernelMessage(this, QStringLiteral("Delete Object Event : ") + name, kmScenario);
}

void TBaseScenarioEngine::PurgeEvents()
{
    for (int i = ScriptBindingCount() - 1; i >= 0; --i) {
        const TScenarioEventBinding binding = ScriptBinding(i);
        if (binding.ObjectName.isEmpty() || binding.EventName.isEmpty() || binding.RoutineName.isEmpty())
            ScriptFreeBinding(i);
    }
}

bool TBaseScenarioEngine::ReportError(const QString& text, int line, int pos)
{
    // False when no handler is set, so the error counts as not taken.
    bool handled = false;
    if (FErrorHandler)
        FErrorHandler(text, line, pos, handled);
    return handled;
}

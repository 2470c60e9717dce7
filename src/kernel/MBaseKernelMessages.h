#pragma once
// The time-events kernel's two notification hooks. A host that shows what the kernel does
// assigns them; unassigned, the kernel's messages go nowhere.

#include <QString>
#include <functional>

class TPersistent;

/** Kinds of kernel message. */
enum TKernelMessageKind : int {
    kmScenario = 0, // from the scenario engine
    kmError = 1,    // a time event that could not do its work
    kmTimeEvent = 2 // a time event fired
};

/** Codes of EngineChangeHook. */
enum TEngineChangeCode : int {
    ecClockMoved = -1, // the clock moved or an event was processed
    ecPaused = 0,
    ecStarted = 1,
    ecRunModeSet = 5,
    ecVMaxTimeSet = 15,
    ecHMaxTimeSet = 16
};

using TKernelMessageHook = std::function<void(TPersistent* sender, const QString& text, int kind)>;
using TEngineChangeHook = std::function<void(TPersistent* sender, int code)>;

/** The hooks; empty unless a host assigns them. */
TKernelMessageHook& KernelMessageHook();
TEngineChangeHook& EngineChangeHook();

/** Calls KernelMessageHook when assigned. */
void KernelMessage(TPersistent* sender, const QString& text, int kind);
/** Calls EngineChangeHook when assigned. */
void EngineChange(TPersistent* sender, int code);

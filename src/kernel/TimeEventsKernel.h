#pragma once
// The time-events kernel's start-up and shutdown, unit by unit in the order the program's
// start-up runs them: the list and its kind registry, the thread timer, the engine, then the
// scenario kinds before the engine-control kinds.

/** Registers the kernel's classes and every time-event kind; registering again changes nothing. */
void RegisterTimeEventsKernel();
/** Frees the kind registry and unregisters the classes, in the reverse order. */
void UnregisterTimeEventsKernel();

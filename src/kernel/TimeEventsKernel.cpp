/*
 * Runs the kernel units' start-up calls in a fixed order, collection first and the two kind units
 * last, then shuts down engine, thread timer and collection in the reverse of their start.
 */
#include "kernel/TimeEventsKernel.h"

#include "kernel/MBaseTimeEventsEngine.h"
#include "kernel/MTEForScenario.h"
#include "kernel/MTEForTimeEventEngine.h"
#include "kernel/MThreadsObjectsTimers.h"
#include "kernel/MTimeEventsCollection.h"

void RegisterTimeEventsKernel()
{
    InitTimeEventsCollectionUnit();
    InitThreadsObjectsTimersUnit();
    InitBaseTimeEventsEngineUnit();
    InitTEForScenarioUnit();
    InitTEForTimeEventEngineUnit();
}

void UnregisterTimeEventsKernel()
{
    DoneBaseTimeEventsEngineUnit();
    DoneThreadsObjectsTimersUnit();
    DoneTimeEventsCollectionUnit();
}

// Fuzz harness of the stored time-event list (the engine's "xTimeEvents" bytes).
#include "fuzz/FuzzHarness.h"
#include "kernel/MBaseTimeEventsEngine.h"
#include "kernel/TimeEventsKernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The kinds must be known, or every stored list stops at its first class name.
    static const bool registered = [] {
        RegisterTimeEventsKernel();
        return true;
    }();
    (void)registered;
    return RunFuzzInput(data, size, [](const QByteArray& bytes) { ReadStoredTimeEvents(bytes); });
}

// Fuzz harness of the settings file ("VelmoranSettings.log"): INI text read into the program
// settings, every key with the current value as its default.
#include "fuzz/FuzzHarness.h"
#include "designer/app/FVelmoranProgramVars.h"
#include "kernel/MBaseSuperMemINI.h"
#include "platform/core/Win1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzInput(data, size, [](const QByteArray& bytes) {
        TSuperMemINI ini;
        ini.SetText(FromAnsi(bytes));
        const std::unique_ptr<TProgramSettings> settings = TProgramSettings::Create();
        settings->LoadFromIni(&ini);
    });
}

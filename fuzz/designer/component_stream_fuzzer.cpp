// Fuzz harness of the skin's component stream (the inflated body of a project file).
#include "fuzz/FuzzHarness.h"
#include "fuzz/document/DocumentFuzzing.h"
#include "designer/app/SkinProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UseFuzzingBudget();
    return RunFuzzInput(data, size, [](const QByteArray& bytes) { LoadSkinComponentStreamFromBytes(bytes); });
}

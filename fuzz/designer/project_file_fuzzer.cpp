// Fuzz harness of the skin project file (*.Qvx): header, zlib stream, component stream.
#include "fuzz/FuzzHarness.h"
#include "fuzz/document/DocumentFuzzing.h"
#include "designer/app/SkinProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UseFuzzingBudget();
    return RunFuzzInput(data, size, [](const QByteArray& bytes) { LoadProjectFileFromBytes(bytes); });
}

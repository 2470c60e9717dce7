// Fuzz harness of the compiler tool's own bitmap reader.
#include "brixel/BrixelBmp.h"
#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzInput(data, size, [](const QByteArray& bytes) { DecodeBrixelBmp(bytes); });
}

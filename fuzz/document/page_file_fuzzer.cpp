// Fuzz harness of the page and popup file reader (*.Spf, *.Suf): header, zlib stream, payload.
#include "fuzz/FuzzHarness.h"
#include "fuzz/document/DocumentFuzzing.h"
#include "document/XSkinPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UseFuzzingBudget();
    return RunFuzzInput(data, size, [](const QByteArray& bytes) { LoadPageFileFromBytes(bytes); });
}

// Fuzz harness of the inflated body of a page or popup file: object list, picture block and
// trailer, read as a page's and as a popup's.
#include "fuzz/FuzzHarness.h"
#include "fuzz/document/DocumentFuzzing.h"
#include "document/XSkinPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UseFuzzingBudget();
    return RunFuzzInput(data, size, [](const QByteArray& bytes) { LoadPayloadFromBytes(bytes); });
}

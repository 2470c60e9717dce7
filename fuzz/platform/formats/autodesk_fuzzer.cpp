// Fuzz harness of the Autodesk decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/AutodeskCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeAutodesk)

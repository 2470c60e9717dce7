// Fuzz harness of the Sgi decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/SgiCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeSgi)

// Fuzz harness of the Pcx decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/PcxCodec.h"

VELMORAN_IMAGE_FUZZER(DecodePcx)

// Fuzz harness of the Mng decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/MngCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeMng)

// Fuzz harness of the Pnm decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/PnmCodec.h"

VELMORAN_IMAGE_FUZZER(DecodePnm)

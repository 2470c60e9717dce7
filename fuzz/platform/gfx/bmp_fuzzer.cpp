// Fuzz harness of the bitmap file decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/gfx/BmpCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeBmp)

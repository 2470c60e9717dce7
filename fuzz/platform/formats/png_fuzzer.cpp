// Fuzz harness of the Png decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/PngCodec.h"

VELMORAN_IMAGE_FUZZER(DecodePng)

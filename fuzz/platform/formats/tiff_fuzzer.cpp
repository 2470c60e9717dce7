// Fuzz harness of the Tiff decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/TiffCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeTiff)

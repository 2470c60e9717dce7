// Fuzz harness of the Psd decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/PsdCodec.h"

VELMORAN_IMAGE_FUZZER(DecodePsd)

// Fuzz harness of the Psp decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/PspCodec.h"

VELMORAN_IMAGE_FUZZER(DecodePsp)

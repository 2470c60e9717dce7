// Fuzz harness of the Jng decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/JngCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeJng)

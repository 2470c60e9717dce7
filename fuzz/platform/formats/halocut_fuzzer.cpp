// Fuzz harness of the HaloCut decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/HaloCutCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeHaloCut)

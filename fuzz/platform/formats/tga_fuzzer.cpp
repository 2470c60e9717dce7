// Fuzz harness of the Tga decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/TgaCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeTga)

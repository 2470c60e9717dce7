// Fuzz harness of the Dds decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/DdsCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeDds)

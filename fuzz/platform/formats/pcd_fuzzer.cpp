// Fuzz harness of the Pcd decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/PcdCodec.h"

VELMORAN_IMAGE_FUZZER(DecodePcd)

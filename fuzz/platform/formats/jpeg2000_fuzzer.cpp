// Fuzz harness of the Jpeg2000 decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/Jpeg2000Codec.h"

VELMORAN_IMAGE_FUZZER(DecodeJpeg2000)

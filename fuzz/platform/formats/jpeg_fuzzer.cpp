// Fuzz harness of the Jpeg decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/JpegCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeJpeg)

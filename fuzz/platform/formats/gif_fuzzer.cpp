// Fuzz harness of the Gif decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/formats/GifCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeGif)

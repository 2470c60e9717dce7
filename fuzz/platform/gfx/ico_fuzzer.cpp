// Fuzz harness of the icon file decoder.
#include "fuzz/FuzzHarness.h"
#include "platform/gfx/IcoCodec.h"

VELMORAN_IMAGE_FUZZER(DecodeIco)

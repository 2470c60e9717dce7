#include "platform/gfx/BmpCodec.h"

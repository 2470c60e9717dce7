#include "platform/gfx/Bitmap32.h"

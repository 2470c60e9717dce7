#include "platform/gfx/Blend.h"

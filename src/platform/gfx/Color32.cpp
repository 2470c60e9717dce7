#include "platform/gfx/Color32.h"

// The instruction sets this run's pixel paths take (see common/PathsInUse.h).
#include "common/PathsInUse.h"

VELMORAN_PATHS_IN_USE(GfxPathsInUse());

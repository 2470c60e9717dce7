// The instruction sets this run's pixel paths take (see common/PathsInUse.h).
#include "common/ImagingPathsInUse.h"

VELMORAN_PATHS_IN_USE(ImagingPathsInUse());

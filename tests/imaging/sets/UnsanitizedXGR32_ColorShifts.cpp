// XGR32_ColorShifts.cpp as the release build compiles it (vectorised, without the sanitizers), in a
// namespace of its own beside the sanitized library; see ../CMakeLists.txt. The file's own includes
// come first, so that inside the namespace they add nothing.
#include "imaging/effects/XGR32_ColorShifts.h"
#include "platform/gfx/DrawThreads.h"
#include "platform/gfx/VectorTargets.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

namespace Unsanitized {
#include "imaging/effects/XGR32_ColorShifts.cpp"
} // namespace Unsanitized

// XGR32_EffectSpans.cpp as the release build compiles it (vectorised, without the sanitizers), in a
// namespace of its own beside the sanitized library; see ../CMakeLists.txt. The file's own includes
// come first, so that inside the namespace they add nothing.
#include "imaging/effects/XGR32_EffectSpans.h"
#include "platform/core/Rounding.h"
#include "platform/gfx/VectorTargets.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>
#include <vector>

namespace Unsanitized {
#include "imaging/effects/XGR32_EffectSpans.cpp"
} // namespace Unsanitized

// BlendSpans.cpp as the release build compiles it (vectorised, without the sanitizers), in a
// namespace of its own beside the sanitized library; see ../CMakeLists.txt. The file's own includes
// come first, so that inside the namespace they add nothing.
#include "platform/gfx/BlendSpans.h"
#include "platform/gfx/BlendPixel.h"
#include "platform/gfx/VectorTargets.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace Unsanitized {
#include "platform/gfx/BlendSpans.cpp"
} // namespace Unsanitized

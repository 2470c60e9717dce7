#pragma once
// The span routines of the blend definition, one set per instruction set. The widest set the
// processor runs is chosen once; the others stay reachable so that tests can hold every set to
// the pixel definition.

#include "platform/gfx/Blend.h"

#include <span>

struct TSpanKernels {
    const char* Name;
    TSpanBlender Blend;   // cmBlend
    TSpanBlender Merge;   // cmMerge
};

/** Every set this processor runs: the pixel-by-pixel definition first, the widest last.
 *  A span's source and target are either the same pixels or do not overlap. */
std::span<const TSpanKernels> SupportedSpanKernels();
/** The widest of them, chosen on first use. */
const TSpanKernels& BestSpanKernels();

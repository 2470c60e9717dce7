#pragma once
// The pixel loops of resampling, one set per instruction set (see VectorTargets.h): the widest
// set the processor runs is chosen once; the others stay reachable so that tests can hold every
// set to the plain loops of the first.

#include "platform/gfx/Color32.h"

#include <span>

/** Resampling weights carry 14 fractional bits; the taps of one position sum to this. */
constexpr int ResampleWeightOne = 1 << 14;

struct TResampleKernels {
    const char* Name;
    /** out[i] = src[index[i]]. */
    void (*Gather)(const TColor32* src, const int* index, TColor32* out, int count);
    /** Each channel of out[x] = clamp((sum of weight[k][x] * that channel of src[index[k][x]]
     *  + One / 2) >> 14, 0, 255) over k < taps, where [k][x] is k * count + x. */
    void (*Horizontal)(const TColor32* src, const int* index, const int* weight, int taps, TColor32* out, int count);
    /** The same down a column: the sum of weight[k] * rows[k][x] over k < taps. out is none of
     *  the rows. */
    void (*Vertical)(const TColor32* const* rows, const int* weight, int taps, TColor32* out, int count);
};

/** Every set this processor runs: the plain loops first, the widest last. */
std::span<const TResampleKernels> SupportedResampleKernels();
/** The widest of them, chosen on first use. */
const TResampleKernels& BestResampleKernels();

#pragma once
// The inner loops of Transform: runs of destination pixels whose source positions are known to
// lie inside the source, sampled without checks. The linear kernel has a scalar form and an
// SSE2 form (two pixels at once) that gives the same bytes; the widest the build has is used.

#include "platform/gfx/Color32.h"

#include <cstdint>

/** A run of count destination pixels; pixel i reads the source at the unshifted sums
 *  (Vx + i A, Vy + i D). Bits and Width are the source's. */
struct TSampleRun {
    const TColor32* Bits;
    int Width;
    int64_t Vx, Vy;
    int64_t A, D;
    int Count;
};

/** Nearest: pixel ((Vy + i D) >> 12, (Vx + i A) >> 12). Linear: the bilinear mix (GET_T256's
 *  weights) at ((Vx + i A) >> 4, (Vy + i D) >> 4) in 8-bit fractions, all four neighbours
 *  inside. */
struct TSampleKernels {
    void (*Nearest)(const TSampleRun& run, TColor32* out);
    void (*Linear)(const TSampleRun& run, TColor32* out);
};

const TSampleKernels& ScalarSampleKernels();
/** The SSE2 kernels where the build targets SSE2 (every x86-64), else the scalar ones. */
const TSampleKernels& WidestSampleKernels();

/** The kernels Transform runs: the widest, unless the scalar ones were asked for (the tests
 *  run both and compare). */
const TSampleKernels& ActiveSampleKernels();
void UseScalarSampleKernels(bool scalar);

#pragma once
// The inner loops of Transform: runs of destination pixels whose source positions are known to
// lie inside the source, sampled without checks. The linear kernel comes as a scalar twin, an
// SSE2 form (two pixels at once) and an AVX2 form (four at once), all giving the same bytes;
// the widest the processor has is picked once.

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
    /** Where the same pixels of a row further down read, as a change of (Vx, Vy): the nearest
     *  kernel asks for those source lines early. 0, 0: along the row itself. */
    int64_t AheadX = 0, AheadY = 0;
};

/** Nearest: pixel ((Vy + i D) >> 12, (Vx + i A) >> 12). Linear: the bilinear mix (GET_T256's
 *  weights) at ((Vx + i A) >> 4, (Vy + i D) >> 4) in 8-bit fractions, all four neighbours
 *  inside. */
struct TSampleKernels {
    void (*Nearest)(const TSampleRun& run, TColor32* out);
    void (*Linear)(const TSampleRun& run, TColor32* out);
};

/** The widest set first. A set the build or the processor lacks falls back to the next. */
enum class TSampleKernelSet { ksAvx2, ksSse2, ksScalar };

const TSampleKernels& SampleKernels(TSampleKernelSet set);
/** The kernels Transform runs: the widest, unless a test asked for another set. */
const TSampleKernels& ActiveSampleKernels();
void UseSampleKernels(TSampleKernelSet set);

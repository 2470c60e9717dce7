#pragma once
// The fast paths of the table, convolution, Kuwahara and dither operations beside their plain
// scalar twins. The twins are the definitions written out pixel by pixel (on a whole copy of
// the picture where the definition reads the picture as it was); the tests hold every fast
// path to them, byte for byte, and the benchmarks use them as yardsticks. Internal to the
// imaging library.

#include "imaging/effects/XGR32_Basic.h"
#include "imaging/effects/XGR32_Convolution.h"
#include "imaging/effects/XGR32_EffectKernels.h"

#include <cstdint>

/** Puts the table through `pixels` pixels of `rows` rows (src may be dst), in bands of rows on
 *  the drawing threads, with the given kernels (by default the widest). */
void RunLookupTable(const TColor32* src, TColor32* dst, int64_t pixels, int rows, const TLookupTable& table,
                    const TEffectKernels& kernels = BestEffectKernels());
/** ApplyConvolution's work (no change signal) with the given kernels. */
void ConvolveWith(const TEffectKernels& kernels, TBitmap32& Bitmap, const TKernelRecord& Kernel, int Size);
/** KuwaharaFilter's work (no change signal) with the given kernels. */
void KuwaharaWith(const TEffectKernels& kernels, TBitmap32& Bitmap);

/** How a kernel's sums are formed and divided: the lanes wide enough for every partial sum
 *  (16, 32 or 64 bits), the weights with the divisor's sign moved onto them, and the exact
 *  reciprocal of the (then positive) divisor for the sums that can occur. */
struct TConvolutionPlan {
    int LaneBits = 32;
    std::array<int64_t, 49> Weights{};
    /** Whether every weight fits in 16 bits (two of them a multiply on 32-bit sums). */
    bool WeightsFit16 = true;
    int64_t Divisor = 1;
    /** The largest sum that can occur, and at most 256 x Divisor - 1 (whose quotient is 255). */
    int64_t Limit = 0;
    /** floor (n / Divisor) = (n x Multiplier) >> Shift for every 0 <= n <= Limit. */
    uint64_t Multiplier = 1;
    int Shift = 0;
    /** Whether Limit x Multiplier needs more than 32 bits (or Shift is 32 or more). */
    bool Wide = false;
};
TConvolutionPlan PlanConvolution(const TKernelRecord& Kernel, int Size);

namespace ScalarPath {

/** Source's pixels through the table into Dest (same size), one pixel at a time. */
void ApplyLookupTable(TBitmap32& Dest, const TBitmap32& Source, const TLookupTable& Table);
/** The convolution with 64-bit sums and a plain division, from a whole copy. */
void ApplyConvolution(TBitmap32& Bitmap, const TKernelRecord& Kernel, int Size);
/** The Kuwahara filter group by group from a whole copy. */
void KuwaharaFilter(TBitmap32& Bitmap);
/** The black-and-white dither with every share added into the pixels where they lie. */
void DitherBlackWhite(TBitmap32& Bitmap);

} // namespace ScalarPath

#pragma once
// The fast paths of the table, convolution and Kuwahara operations beside their plain scalar
// twins. The twins are the definitions written out pixel by pixel on a whole copy of the
// picture; the tests hold every fast path to them, byte for byte, and the benchmarks use them
// as yardsticks. Internal to the imaging library.

#include "imaging/XGR32_Basic.h"
#include "imaging/XGR32_Convolution.h"

#include <cstdint>

/** Puts the table through `pixels` pixels of `rows` rows (src may be dst), in bands of rows on
 *  the drawing threads. */
void RunLookupTable(const TColor32* src, TColor32* dst, int64_t pixels, int rows, const TLookupTable& table);

namespace ScalarPath {

/** Source's pixels through the table into Dest (same size), one pixel at a time. */
void ApplyLookupTable(TBitmap32& Dest, const TBitmap32& Source, const TLookupTable& Table);
/** The convolution with 64-bit sums and a plain division, from a whole copy. */
void ApplyConvolution(TBitmap32& Bitmap, const TKernelRecord& Kernel, int Size);
/** The Kuwahara filter group by group from a whole copy. */
void KuwaharaFilter(TBitmap32& Bitmap);

} // namespace ScalarPath

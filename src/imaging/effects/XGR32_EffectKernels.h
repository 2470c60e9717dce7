#pragma once
// The row loops of the table, convolution and Kuwahara operations, one set per instruction set
// (see platform/gfx/VectorTargets.h): the widest the processor runs is chosen once; the others
// stay reachable so that tests hold every set to the plain definitions. Internal to the imaging
// library.
//
// Rows are worked on as planes: red, green and blue of a row one after the other, each channel
// in a lane of its own (16-bit lanes where every sum of a kernel fits in 16 bits, else 32-bit),
// Stride lanes apart.

#include "platform/gfx/Color32.h"

#include <cstdint>
#include <span>

/** One output row of a convolution. Window holds the planes of the n rows around the output
 *  row, top first; the row's pixels x = h .. h + Count - 1 are written: each channel the sum of
 *  weight x channel over the window, clamped to 0..Limit, times Multiplier, shifted right by
 *  Shift (the truncating division by the divisor, exact on 0..Limit); alpha stays. */
struct TConvolutionRow {
    const void* const* Window = nullptr;
    TColor32* Out = nullptr;
    int Count = 0;
    int Stride = 0;
    const int32_t* Weights = nullptr; // n x n, row by row
    int32_t Limit = 0;
    uint64_t Multiplier = 1;
    int Shift = 0;
};
using TConvolutionRowKernel = void (*)(const TConvolutionRow& row);

/** One output row of the Kuwahara filter: Window holds the planes (values, then squares) of the
 *  five rows around it; Scratch room for 9 x Stride 32-bit lanes. The row's pixels x = 2 ..
 *  Count + 1 are written; alpha stays. */
struct TKuwaharaRow {
    const int32_t* const* Window = nullptr;
    TColor32* Out = nullptr;
    int32_t* Scratch = nullptr;
    int Count = 0;
    int Stride = 0;
};
using TKuwaharaRowKernel = void (*)(const TKuwaharaRow& row);

/** The convolution kernels of one lane width, by size (3, 5, 7) and division (32-bit product
 *  when Limit x Multiplier stays below 2^32, else 64-bit). */
struct TConvolutionKernels {
    TConvolutionRowKernel Row[3][2];
};

struct TEffectKernels {
    const char* Name;
    /** Pixels through a 256-entry table, alpha kept (src may be dst). */
    void (*LookupSpan)(const TColor32* src, TColor32* dst, int64_t count, const uint8_t* table);
    /** A row into three planes of 16-bit or 32-bit lanes. */
    void (*Planes16)(const TColor32* src, uint16_t* planes, int width, int stride);
    void (*Planes32)(const TColor32* src, int32_t* planes, int width, int stride);
    TConvolutionKernels Convolve16;
    TConvolutionKernels Convolve32;
    /** Where the set has them (else null): 32-bit sums of 16-bit weights, two weights a
     *  multiply, on planes of neighbouring pairs (lane x of a plane holds channel x in its low
     *  and channel x + 1 in its high 16 bits; the last lane's high half is 0). */
    void (*Pairs)(const TColor32* src, uint32_t* planes, int width, int stride);
    TConvolutionKernels ConvolvePairs;
    /** A row into its three planes of values and three of squares, 32-bit lanes. */
    void (*KuwaharaPlanes)(const TColor32* src, int32_t* planes, int width, int stride);
    TKuwaharaRowKernel KuwaharaRow;
};

/** Every set this processor runs: baseline x86-64 first, the widest last. (The plain scalar
 *  twins of whole operations, in XGR32_PixelPaths.h, are what they are held to.) */
std::span<const TEffectKernels> SupportedEffectKernels();
/** The widest of them, chosen on first use. */
const TEffectKernels& BestEffectKernels();

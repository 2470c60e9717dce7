#pragma once
// The row loops of the standard effects that vectorise: each written once as plain code for
// the vectoriser and compiled for baseline x86-64, AVX2 and AVX-512; the widest set the
// processor runs is chosen once. Every set keeps alpha where the effect keeps it, and tests
// hold each one to the effects' plain per-pixel forms. Internal to the effects.

#include "platform/gfx/Color32.h"

#include <cstdint>
#include <span>

struct TEffectSpans {
    const char* Name;
    /** out[i] = the red, green and blue of (a[i - d] + a[i + d] + b[i - d] + b[i + d]) >> 2
     *  with out[i]'s alpha; out overlaps neither a nor b. */
    void (*FourCornerMean)(const TColor32* a, const TColor32* b, TColor32* out, int count, int d);
    /** out[i] = the 1 2 1 / 2 4 2 / 1 2 1 sum of the rows' columns i - 1..i + 1 divided by 16,
     *  rounded half to even, with mid[i]'s alpha. */
    void (*Average3x3)(const TColor32* up, const TColor32* mid, const TColor32* down, TColor32* out, int count);
    /** row[i] = (row[i] + 255 - below[i]) >> 1 per colour channel, alpha kept. */
    void (*Emboss)(TColor32* row, const TColor32* below, int count);
    /** out[i] = per channel the 13th of the 25 values of rows[0..4] at columns i - 2..i + 2,
     *  with rows[2][i]'s alpha. */
    void (*Median5x5)(const TColor32* const* rows, TColor32* out, int count);
    /** out[i] = the smallest (Max: largest) of a[i], b[i], c[i]. */
    void (*Min3)(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int count);
    void (*Max3)(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* out, int count);
};

/** Every set this processor runs: the plain one first, the widest last. */
std::span<const TEffectSpans> SupportedEffectSpans();
/** The widest of them, chosen on first use; a test may choose another. */
const TEffectSpans& ActiveEffectSpans();
void UseEffectSpans(const TEffectSpans* spans); // null: the widest again

/** The comparators that leave the median of 25 inputs in input 12 (Batcher's odd-even merge
 *  sort of 32 inputs with the top 7 at +infinity, cut down to what reaches input 12). Keep
 *  says which outputs matter: both, only the smaller (written to I) or only the larger (J). */
enum class TExchangeKeep : uint8_t { ekBoth, ekMin, ekMax };
struct TExchange {
    uint8_t I, J;
    TExchangeKeep Keep;
};
extern const std::span<const TExchange> Median25Network;

#pragma once
// What the standard effects' units share: the makers of every effect, the band runner, the
// drawing properties of a new bitmap and channel helpers. Internal to the effects.

#include "imaging/effects/XGR32_Effects.h"

#include "platform/gfx/Color32.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace StandardEffects {

constexpr TColor32 AlphaMask = 0xFF000000u;
constexpr TColor32 ColourMask = 0x00FFFFFFu;

/** The colour channels of c with the alpha of alphaFrom. */
constexpr TColor32 WithAlphaOf(TColor32 c, TColor32 alphaFrom) { return (c & ColourMask) | (alphaFrom & AlphaMask); }

/** Runs band(first, end) over the rows [0, rows) of a picture of this many pixels, in bands on
 *  the drawing threads when it is large (each band writes its own rows only). */
void ForRowBands(int rows, int64_t pixels, const std::function<void(int first, int end)>& band);

/** Gives the bitmap the drawing properties TBitmap32 has after construction (draw mode opaque,
 *  combine mode blend, master alpha 255, outer colour 0, ...): the effects that make a new
 *  bitmap for their result hand over these. */
void TakeNewBitmapProperties(TBitmap32& bitmap);

/** An effect whose fast and plain forms are one routine with a switch. */
class TTwoPathEffect : public TStandardEffect {
public:
    bool Apply(TBitmap32& bitmap) const final { return Run(bitmap, true); }
    bool ApplyScalar(TBitmap32& bitmap) const final { return Run(bitmap, false); }

protected:
    virtual bool Run(TBitmap32& bitmap, bool fast) const = 0;
};

/** Fixes the seed of a noise effect (tests and benchmarks); any other effect ignores it. */
void SetNoiseSeed(TStandardEffect& noise, uint64_t seed);

// The makers, one per effect, by unit.
std::unique_ptr<TStandardEffect> MakeAddMonoNoise();
std::unique_ptr<TStandardEffect> MakeAddColorNoise();
std::unique_ptr<TStandardEffect> MakePosterize();
std::unique_ptr<TStandardEffect> MakeSolarize();
std::unique_ptr<TStandardEffect> MakeGradient();

std::unique_ptr<TStandardEffect> MakeGaussianBlur();
std::unique_ptr<TStandardEffect> MakeSplitBlur();
std::unique_ptr<TStandardEffect> MakeEmboss();
std::unique_ptr<TStandardEffect> MakeAverage();
std::unique_ptr<TStandardEffect> MakeMedian();

std::unique_ptr<TStandardEffect> MakeMosaic();
std::unique_ptr<TStandardEffect> MakeAddBorder();
std::unique_ptr<TStandardEffect> MakeScroll();
std::unique_ptr<TStandardEffect> MakeTile();

std::unique_ptr<TStandardEffect> MakeTwist();
std::unique_ptr<TStandardEffect> MakeFishEye();
std::unique_ptr<TStandardEffect> MakeWaveHorizontal();
std::unique_ptr<TStandardEffect> MakeWaveVertical();
std::unique_ptr<TStandardEffect> MakeWave2();

std::unique_ptr<TStandardEffect> MakeDitherBW();
std::unique_ptr<TStandardEffect> MakeKuwahara();

std::unique_ptr<TStandardEffect> MakeGreyErosion();
std::unique_ptr<TStandardEffect> MakeGreyDilation();
std::unique_ptr<TStandardEffect> MakeGreyOpening();
std::unique_ptr<TStandardEffect> MakeGreyClosing();
std::unique_ptr<TStandardEffect> MakeItAndMiss();
std::unique_ptr<TStandardEffect> MakeOutline();

} // namespace StandardEffects

/*
 * Public entry points to the blend definition: single pixels go through the BlendPixel reference
 * formulas, and whole spans through the fastest kernel set this CPU runs.
 */
#include "platform/gfx/Blend.h"

#include "platform/gfx/BlendPixel.h"
#include "platform/gfx/BlendSpans.h"

using namespace BlendPixel;

uint8_t ApplyMasterAlpha(uint8_t alpha, uint8_t master) { return uint8_t(MasterAlpha(alpha, master)); }

TColor32 BlendReg(TColor32 F, TColor32 B) { return BlendWithAlpha(F, B, AlphaComponent(F)); }

TColor32 MergeReg(TColor32 F, TColor32 B) { return MergeWithAlpha(F, B, AlphaComponent(F)); }

TColor32 CombinePixel(TColor32 F, TColor32 B, TCombineMode mode, uint8_t masterAlpha)
{
    // Master alpha scales the source alpha first, e.g. Fa = 128 with master 255 gives (32640 +
    // 127) / 255 = 128.
    const uint32_t fa = MasterAlpha(AlphaComponent(F), masterAlpha);
    return mode == TCombineMode::cmMerge ? MergeWithAlpha(F, B, fa) : BlendWithAlpha(F, B, fa);
}

TSpanBlender SpanBlenderFor(TCombineMode mode)
{
    const TSpanKernels& best = BestSpanKernels();
    // Any mode other than cmMerge gets the blend kernel.
    return mode == TCombineMode::cmMerge ? best.Merge : best.Blend;
}

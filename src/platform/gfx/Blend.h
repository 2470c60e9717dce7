#pragma once
// The one blend definition that every layer, dialog and effect uses.

#include "platform/gfx/Color32.h"

#include <functional>

enum class TDrawMode { dmOpaque, dmBlend, dmCustom, dmTransparent };
enum class TCombineMode { cmBlend, cmMerge };

/** Per-pixel callback of dmCustom: F is the source, B the destination (changed in place),
 *  M the master alpha. */
using TPixelCombineEvent = std::function<void(TColor32 F, TColor32& B, uint8_t M)>;

/** Fa' = Fa * M / 255, rounded. */
uint8_t ApplyMasterAlpha(uint8_t alpha, uint8_t master);
/** cmBlend (assumes an opaque background): RGB = B + (F - B) * Fa / 255 rounded to nearest;
 *  alpha = Ba + (255 - Ba) * Fa / 255. Fa = 0 leaves B, Fa = 255 gives F. */
TColor32 BlendReg(TColor32 F, TColor32 B);
/** cmMerge: F over B with both alphas (Porter-Duff over), not premultiplied. */
TColor32 MergeReg(TColor32 F, TColor32 B);
/** F with master alpha applied, combined onto B by the mode. */
TColor32 CombinePixel(TColor32 F, TColor32 B, TCombineMode mode, uint8_t masterAlpha);

/** One row routine picked once for a draw/combine mode, used for whole spans. */
using TSpanBlender = void (*)(const TColor32* src, TColor32* dst, int count, uint8_t masterAlpha);
TSpanBlender SpanBlenderFor(TCombineMode mode);

#pragma once
// Writing a row of source pixels onto a row of the destination by a draw mode: the routine is
// picked once per draw call, outside the pixel loops.

#include "platform/gfx/Bitmap32.h"

class TSpanTransfer {
public:
    TSpanTransfer(TDrawMode drawMode, TCombineMode combineMode, uint8_t masterAlpha,
                  const TPixelCombineEvent* onPixelCombine = nullptr, TColor32 outerColor = 0);
    /** With the source bitmap's own draw mode, combine mode, master alpha, callback and outer colour. */
    static TSpanTransfer For(const TBitmap32& source);

    /** dmOpaque copies; dmBlend combines with the combine mode and master alpha; dmCustom calls
     *  the pixel-combine callback (without one it copies); dmTransparent copies every pixel that
     *  is not the outer colour. */
    void operator()(const TColor32* src, TColor32* dst, int count) const;

    /** True when nothing would change (blending with master alpha 0). */
    bool DrawsNothing() const;
    /** False for a pixel-combine callback, which runs on the thread that draws. */
    bool RunsOnAnyThread() const { return FMode != TDrawMode::dmCustom; }

private:
    TDrawMode FMode;
    uint8_t FMasterAlpha;
    TSpanBlender FBlender;
    const TPixelCombineEvent* FOnPixelCombine;
    TColor32 FOuterColor;
};

/*
 * Wraps a draw mode with its combine mode, master alpha, callback and outer colour, so a draw call
 * chooses its row routine once and then calls operator() for each row; For reads all of these from
 * a source bitmap.
 */
#include "platform/gfx/SpanTransfer.h"

#include <cstring>

TSpanTransfer::TSpanTransfer(TDrawMode drawMode, TCombineMode combineMode, uint8_t masterAlpha,
                             const TPixelCombineEvent* onPixelCombine, TColor32 outerColor)
    : FMode(drawMode)
    , FMasterAlpha(masterAlpha)
    , FBlender(SpanBlenderFor(combineMode))
    , FOnPixelCombine(onPixelCombine && *onPixelCombine ? onPixelCombine : nullptr)
    , FOuterColor(outerColor)
{
    // dmCustom with no callable callback copies like dmOpaque, and RunsOnAnyThread then answers
    // true.
    if (FMode == TDrawMode::dmCustom && !FOnPixelCombine)
        FMode = TDrawMode::dmOpaque;
}

TSpanTransfer TSpanTransfer::For(const TBitmap32& source)
{
    return TSpanTransfer(source.DrawMode(), source.CombineMode(), source.MasterAlpha(), &source.OnPixelCombine,
                         source.OuterColor());
}

bool TSpanTransfer::DrawsNothing() const { return FMode == TDrawMode::dmBlend && FMasterAlpha == 0; }

void TSpanTransfer::operator()(const TColor32* src, TColor32* dst, int count) const
{
    if (count <= 0)
        return;
    switch (FMode) {
    case TDrawMode::dmOpaque:
        // memmove tolerates source and destination ranges that overlap in one buffer.
        std::memmove(dst, src, size_t(count) * sizeof(TColor32));
        break;
    case TDrawMode::dmBlend:
        FBlender(src, dst, count, FMasterAlpha);
        break;
    case TDrawMode::dmCustom:
        for (int i = 0; i < count; ++i)
            (*FOnPixelCombine)(src[i], dst[i], FMasterAlpha);
        break;
    case TDrawMode::dmTransparent:
        for (int i = 0; i < count; ++i)
            if (src[i] != FOuterColor)
                dst[i] = src[i];
        break;
    }
}

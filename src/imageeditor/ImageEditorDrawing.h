#pragma once
// How the image editor draws a bitmap, a layer's or the background's: everything of it but its
// size and pixels.

#include "platform/gfx/Bitmap32.h"

struct TDrawingProperties {
    TDrawMode DrawMode;
    TCombineMode CombineMode;
    uint8_t MasterAlpha;
    TColor32 OuterColor;
    TWrapMode WrapMode;
    TStretchFilter StretchFilter;

    static TDrawingProperties Of(const TBitmap32& b)
    {
        return {b.DrawMode(), b.CombineMode(), b.MasterAlpha(), b.OuterColor(), b.WrapMode(), b.StretchFilter()};
    }
    bool In(const TBitmap32& b) const
    {
        const TDrawingProperties now = Of(b);
        return now.DrawMode == DrawMode && now.CombineMode == CombineMode && now.MasterAlpha == MasterAlpha &&
               now.OuterColor == OuterColor && now.WrapMode == WrapMode && now.StretchFilter == StretchFilter;
    }
    void PutInto(TBitmap32& b) const
    {
        b.SetDrawMode(DrawMode);
        b.SetCombineMode(CombineMode);
        b.SetMasterAlpha(MasterAlpha);
        b.SetOuterColor(OuterColor);
        b.SetWrapMode(WrapMode);
        b.SetStretchFilter(StretchFilter);
    }
};

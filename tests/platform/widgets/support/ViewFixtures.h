#pragma once
// A view showing a white bitmap from the top-left corner of the control at a zoom.

#include "platform/widgets/ImageView.h"

inline void ShowAtZoom(TCustomImage32& view, int bitmapWidth, int bitmapHeight, int controlWidth, int controlHeight,
                       float zoom)
{
    view.Bitmap().SetSize(bitmapWidth, bitmapHeight, clWhite32);
    view.SetSize(controlWidth, controlHeight);
    view.SetScaleMode(TScaleMode::smScale);
    view.SetScale(zoom);
    view.SetBitmapAlign(TBitmapAlign::baTopLeft);
}

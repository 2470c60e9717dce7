#pragma once
// A view showing a white bitmap from the top-left corner of the control at a zoom; a layer
// moved by an offset.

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

inline void Move(TPositionedLayer* layer, float dx, float dy)
{
    const TFloatRect r = layer->Location();
    layer->SetLocation({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
}

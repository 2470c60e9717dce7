#pragma once
// A 300 x 300 control showing a 200 x 200 white image 1:1 at its top-left, a 40 x 30 red
// bitmap layer "Layer1" at (50, 50) and the selection frame bound to it.

#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "platform/widgets/ImageView.h"

#include <QPoint>

struct TLayerScene {
    TLayerScene()
    {
        View.SetScaleMode(TScaleMode::smScale);
        View.SetBitmapAlign(TBitmapAlign::baTopLeft);
        View.SetSize(300, 300);
        View.Bitmap().SetSize(200, 200, clWhite32);
        Layer = View.Layers().Add<TExtBitmapLayer>();
        Layer->Bitmap().SetSize(40, 30, clRed32);
        Layer->SetLayerName(QStringLiteral("Layer1"));
        Layer->SetScaled(true);
        Layer->SetPosition(50, 50);
        Frame = View.Layers().Add<TExtRubberBandLayer>();
        Frame->SetChildLayer(Layer);
    }
    /** Hover, press, move, release, as the mouse does (view pixels). */
    void Drag(QPoint from, QPoint to)
    {
        View.MouseMove(0, from.x(), from.y());
        View.MouseDown(TMouseButton::mbLeft, ssLeft, from.x(), from.y());
        View.MouseMove(ssLeft, to.x(), to.y());
        View.MouseUp(TMouseButton::mbLeft, 0, to.x(), to.y());
    }

    TCustomImage32 View;
    TExtBitmapLayer* Layer = nullptr;
    TExtRubberBandLayer* Frame = nullptr;
};

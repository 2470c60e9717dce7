#pragma once
// A stand-in of the page editor for the layer and image-editor tests: a 208 x 320 screen with
// one layer per object, serving the editor hooks as the page editor does.

#include "designer/app/FVelmoranProgramVars.h"
#include "designer/canvas/UnitEditorLayers.h"
#include "document/XSkinPage.h"
#include "platform/gfx/Color32.h"
#include "platform/widgets/ImageView.h"

namespace DesignerTest {

/** A stand-in of the page editor: a 208 x 320 screen with one layer per object, which serves
 *  the editor hooks as the page editor does (store the modified layers; store and rebuild). */
class TPageCanvasStandIn {
public:
    explicit TPageCanvasStandIn(TPageObjectsList& objects, int offsetY = 25) : FObjects(objects), FOffsetY(offsetY)
    {
        View.SetSize(208, 320);
        View.SetBitmapAlign(TBitmapAlign::baTopLeft);
        View.Bitmap().SetSize(208, 320, Gray32(200));
        Build();
        PageEditorStoreHook = [this](int) { Store(); };
        PageEditorRefreshHook = [this](int) {
            Store();
            Build();
            ++Rebuilds;
        };
    }
    ~TPageCanvasStandIn()
    {
        PageEditorStoreHook = nullptr;
        PageEditorRefreshHook = nullptr;
        View.Layers().Clear();
    }
    void Build()
    {
        View.Layers().Clear();
        for (int i = 0; i < FObjects.Count(); ++i)
            TPageObjectLayer::Create(View.Layers(), FObjects.Items(i), {}, 0, FOffsetY);
    }
    void Store()
    {
        for (int i = 0; i < View.Layers().Count(); ++i)
            if (auto* layer = dynamic_cast<TPageObjectLayer*>(View.Layers().Items(i)); layer && layer->Modified()) {
                layer->StoreToObject();
                layer->SetModified(false);
            }
    }
    TPageObjectLayer* Layer(int index) { return static_cast<TPageObjectLayer*>(View.Layers().Items(index)); }
    /** A selection frame on top around the layer. */
    TPageObjectRubberLayer* Select(int index)
    {
        auto* frame = View.Layers().Add<TPageObjectRubberLayer>();
        frame->SetChildLayer(Layer(index));
        return frame;
    }
    /** The left button pressed at one control point, moved to another and released there. */
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        View.MouseDown(TMouseButton::mbLeft, ssLeft, fromX, fromY);
        View.MouseMove(ssLeft, toX, toY);
        View.MouseUp(TMouseButton::mbLeft, 0, toX, toY);
    }
    TColor32 Screen(int x, int y) { return View.PaintBuffer().Pixel(x, y); }

    TCustomImage32 View;
    int Rebuilds = 0;

private:
    TPageObjectsList& FObjects;
    int FOffsetY;
};

} // namespace DesignerTest

// Fuzz harness of the multi-layer image file (*.NVIx): read into an image editor's view (grid
// below, selection frame on top), then what was read is drawn into a small buffer, so that the
// values a file hands the layers are drawn as well as parsed. Then, as the image editor does
// with each layer, the layer is selected (the frame bound to it and drawn), copied on its own
// ("Copy to Clipboard") and the whole view flattened ("Copy").
#include "fuzz/FuzzHarness.h"
#include "imaging/files/XGR32_LayeredImageFile.h"
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/widgets/ImageView.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzInput(data, size, [](const QByteArray& bytes) {
        TCustomImage32 view;
        view.SetSize(48, 32);
        view.Layers().Add<TGridLayer>();
        auto* frame = view.Layers().Add<TExtRubberBandLayer>();
        TMemoryStream stream(bytes);
        ReadLayeredImage(&view, &stream);
        view.PaintBuffer();

        std::vector<TExtBitmapLayer*> layers;
        for (int i = 0; i < view.Layers().Count(); ++i)
            if (auto* layer = dynamic_cast<TExtBitmapLayer*>(view.Layers().Items(i)))
                layers.push_back(layer);
        for (TExtBitmapLayer* layer : layers) {
            layer->SetScaled(true);
            frame->SetChildLayer(layer);
            view.Invalidate();
            view.PaintBuffer();
            TBitmap32 copy;
            CopyTransformedLayer(*layer, copy);
        }
        frame->SetChildLayer(nullptr);
        TBitmap32 flattened;
        flattened.Assign(view.Bitmap());
        view.PaintTo(flattened, QRect(0, 0, view.Bitmap().Width(), view.Bitmap().Height()));
    });
}

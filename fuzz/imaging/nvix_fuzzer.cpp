// Fuzz harness of the multi-layer image file (*.NVIx): read into an image editor's view (grid
// below, selection frame on top), then what was read is drawn into a small buffer, so that the
// values a file hands the layers are drawn as well as parsed.
#include "fuzz/FuzzHarness.h"
#include "imaging/XGR32_ExtRubberBandLayer.h"
#include "imaging/XGR32_GridLayer.h"
#include "imaging/XGR32_LayeredImageFile.h"
#include "platform/widgets/ImageView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzInput(data, size, [](const QByteArray& bytes) {
        TCustomImage32 view;
        view.SetSize(48, 32);
        view.Layers().Add<TGridLayer>();
        view.Layers().Add<TExtRubberBandLayer>();
        TMemoryStream stream(bytes);
        ReadLayeredImage(&view, &stream);
        view.PaintBuffer();
    });
}

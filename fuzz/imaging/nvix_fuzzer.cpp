// Fuzz harness of the multi-layer image file (*.NVIx): read into an image editor's view (grid
// below, selection frame on top), then what was read is drawn into a small buffer, so that the
// values a file hands the layers are drawn as well as parsed. Then, as the image editor does
// with each layer, the layer is selected (the frame bound to it and drawn), copied on its own
// ("Copy to Clipboard"), given every action of the "Effects" menu at the values its dialog
// opens with (each on the layer's picture as read, then drawn), and the whole view flattened
// ("Copy").
#include "fuzz/FuzzHarness.h"
#include "imaging/effects/XGR32_ColorShifts.h"
#include "imaging/effects/XGR32_ContrastChain.h"
#include "imaging/effects/XGR32_Convolution.h"
#include "imaging/effects/XGR32_Curves.h"
#include "imaging/effects/XGR32_Effects.h"
#include "imaging/effects/XGR32_Gradient.h"
#include "imaging/files/XGR32_LayeredImageFile.h"
#include "imaging/files/XGR32_Procedures.h"
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/widgets/ImageView.h"

#include <functional>
#include <vector>

namespace {

// The pictures a file can hand in go up to the image limits; the effects are run on layers up
// to this many pixels, which holds every shape that matters (empty, one row, one column) and
// keeps an input within the fuzzer's time.
constexpr int64_t kEffectPixels = 64 * 64;

using TEffect = std::function<void(TBitmap32&)>;

// Every action of the "Effects" menu with its dialog's first values: the seven dialogs, then
// the entries of "Standard Effects" and of "Custom Matrix Effects".
std::vector<TEffect> EffectsMenu()
{
    std::vector<TEffect> effects = {
        [](TBitmap32& b) { AdjustRGBChannels(b, 0, 0, 0); },
        [](TBitmap32& b) { AdjustHSLChannels(b, 0, 0, 0); },
        [](TBitmap32& b) { AdjustCMYKChannels(b, 0, 0, 0, 0); },
        [](TBitmap32& b) { ApplyContrastChain(b, 0, 0, 1); },
        [](TBitmap32& b) {
            TGimpCurvesTool32 curves(b);
            curves.ApplyCurves(b);
        },
        [](TBitmap32& b) {
            TGradient32 gradient(&b);
            gradient.SetBorderWidth(1);
            gradient.SetStyle(TGradient32Style::gsRadialC);
        },
        [](TBitmap32& b) { MakeShadow(&b, 0, 0, 10, 135.0f, 0xFF000000u, 255); },
    };
    for (int effect = 0; effect < StandardEffectCount; ++effect)
        effects.push_back([effect](TBitmap32& b) {
            const auto rows = StandardEffectRows(effect, b.Width(), b.Height());
            ApplyStandardEffect(b, effect, rows[0].Value, rows[1].Value, rows[2].Value);
        });
    for (int preset = 0; preset < 28; ++preset)
        effects.push_back([preset](TBitmap32& b) {
            const TSizedKernel kernel = MatrixPreset(preset);
            ApplyConvolution(b, kernel.Kernel, kernel.Size);
        });
    return effects;
}

void RunEffectsMenu(TCustomImage32& view, TExtRubberBandLayer& frame, TExtBitmapLayer& layer)
{
    static const std::vector<TEffect> effects = EffectsMenu();
    TBitmap32 read;
    read.Assign(layer.Bitmap());
    if (int64_t(read.Width()) * read.Height() > kEffectPixels)
        return;
    for (const TEffect& effect : effects) {
        layer.Bitmap().Assign(read);
        effect(layer.Bitmap());
        // The frame follows a picture that changed its size, as in the editor.
        frame.SetChildLayer(&layer);
        view.Invalidate();
        view.PaintBuffer();
    }
    layer.Bitmap().Assign(read);
    frame.SetChildLayer(&layer);
}

} // namespace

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
            RunEffectsMenu(view, *frame, *layer);
        }
        frame->SetChildLayer(nullptr);
        TBitmap32 flattened;
        flattened.Assign(view.Bitmap());
        view.PaintTo(flattened, QRect(0, 0, view.Bitmap().Width(), view.Bitmap().Height()));
    });
}

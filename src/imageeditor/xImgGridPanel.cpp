#include "imageeditor/xImgGridPanel.h"

#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/widgets/ImageView.h"

namespace {

uint8_t WithFlag(uint8_t flags, uint8_t flag, bool on) { return on ? uint8_t(flags | flag) : uint8_t(flags & ~flag); }

} // namespace

void ApplyGridSettings(TGridLayer& Grid, const TGridPanelSettings& Settings)
{
    Grid.SetVisible(Settings.Visible);
    Grid.SetGridSize(Settings.GridSize);
    Grid.SetSnapThreshold(Settings.SnapThreshold);

    Grid.SetColor(gcLines, Settings.LinesColor);
    Grid.SetColor(gcGuides, Settings.GuidesColor);
    Grid.SetColor(gcHalfTicks, Settings.HalfTicksColor);
    Grid.SetColor(gcQuarterTicks, Settings.QuarterTicksColor);

    uint8_t options = Grid.Options();
    options = WithFlag(options, goLines, Settings.Lines);
    options = WithFlag(options, goGuides, Settings.Guides);
    options = WithFlag(options, goHalfTicks, Settings.HalfTicks);
    options = WithFlag(options, goQuarterTicks, Settings.QuarterTicks);
    Grid.SetOptions(options);

    uint8_t snap = Grid.SnapFlags();
    snap = WithFlag(snap, gsGrid, Settings.SnapGrid);
    snap = WithFlag(snap, gsGuides, Settings.SnapGuides);
    snap = WithFlag(snap, gsBorders, Settings.SnapBorders);
    Grid.SetSnapFlags(snap);

    if (TLayerCollection* layers = Grid.LayerCollection())
        if (TCustomImage32* view = layers->Owner())
            view->Changed();
}

TGridLayer* CreateGridLayer(TCustomImage32* View, const TGridPanelSettings& Settings)
{
    if (!View)
        return nullptr;
    TGridLayer* grid = View->Layers().Add<TGridLayer>();
    try {
        const TFloatPoint centre = View->ControlToBitmap(TFloatPoint{TFloat(View->Width() / 2), TFloat(View->Height() / 2)});
        grid->SetPosition(centre.X - TFloat(View->Bitmap().Width()) / 2, centre.Y - TFloat(View->Bitmap().Height()) / 2);
        grid->SetScaled(true);
        grid->SetIndex(0);
        ApplyGridSettings(*grid, Settings);
    } catch (...) {
        grid->Free();
        throw;
    }
    return grid;
}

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
        // The grid's origin is the image's: its lines lie at the multiples of the grid size in
        // image pixels, where Snap puts a point. Taken from the view's visible area, the place
        // would be the origin only while the image is centred there, and the grid is often made
        // when it is not: before the window is laid out (its first opening), zoomed in and
        // scrolled (a flatten), or for an image larger than the view.
        grid->SetPosition(0, 0);
        grid->SetScaled(true);
        grid->SetIndex(0);
        ApplyGridSettings(*grid, Settings);
    } catch (...) {
        grid->Free();
        throw;
    }
    return grid;
}

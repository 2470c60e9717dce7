#pragma once
// What the grid panel sets on the editor's grid layer, without any widget: the panel
// (xImgFrameForGridLayer.h) reads its controls into a TGridPanelSettings and applies it; the
// settings stay with the panel, so a grid made again after "Delete all Layers" takes them.

#include "platform/gfx/Color32.h"

class TCustomImage32;
class TGridLayer;

struct TGridPanelSettings {
    bool Visible = false;        // "Grid is visible;"
    int GridSize = 15;           // 0..100 image pixels
    int SnapThreshold = 8;       // 0..100 (the grid takes 0 as 1)
    bool SnapGrid = false;
    bool SnapGuides = false;
    bool SnapBorders = false;
    bool Lines = true;
    bool Guides = true;
    bool HalfTicks = true;
    bool QuarterTicks = true;
    TColor32 LinesColor = 0xFF7F0000u;
    TColor32 GuidesColor = 0xFF0000FFu;
    TColor32 HalfTicksColor = 0xFFFFFFFFu;
    TColor32 QuarterTicksColor = 0xFFFFFFFFu;
    friend bool operator==(const TGridPanelSettings&, const TGridPanelSettings&) = default;
};

/** Visibility, size and threshold, the four colours, the display flags and the snap flags
 *  (each set when ticked, cleared otherwise, other bits kept), then the view repaints. */
void ApplyGridSettings(TGridLayer& Grid, const TGridPanelSettings& Settings);
/** A grid layer added to the view: at the image's origin ((0, 0), where a view that centres
 *  the image puts it, however the view is laid out, zoomed or scrolled), Scaled (so it
 *  follows the zoom, the scrolling and the window's size), moved to index 0, with the
 *  settings applied. nullptr without a view; an error on the way frees the layer and is
 *  passed on. */
TGridLayer* CreateGridLayer(TCustomImage32* View, const TGridPanelSettings& Settings);

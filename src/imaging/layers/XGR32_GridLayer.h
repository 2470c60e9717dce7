#pragma once
// The grid layer: grid lines, half-cell and quarter-cell tick marks and guides drawn over the
// image of a view, and the snapping of points to the image borders, the guides and the grid.
// All grid values are in image pixels; a Scaled grid draws at the view's zoom and scroll.

#include "imaging/layers/XGR32_ExtLayers.h"

#include <vector>

/** Display flags (Options). */
enum TGridOption : uint8_t {
    goLines = 1,
    goHalfTicks = 2,
    goGuides = 4,
    goQuarterTicks = 8,
};

/** Snapping flags (SnapFlags). */
enum TGridSnap : uint8_t {
    gsBorders = 1,
    gsGuides = 2,
    gsGrid = 4,
};

/** Colour indexes. */
enum TGridColor : int {
    gcLines = 0,
    gcHalfTicks = 1,
    gcQuarterTicks = 2,
    gcGuides = 3,
};

class TGridLayer : public TTransformationLayer {
public:
    /** With the defaults, hidden. */
    explicit TGridLayer(TLayerCollection* collection);

    /** Grid 15, all four display flags, lines $FF7F0000, both ticks white, guides $FF0000FF,
     *  no snapping, threshold 8, no guides; the layer becomes invisible (the grid panel shows
     *  it). No notification but the hiding. */
    void SetDefaults();

    int GridSize() const { return FGridSize; }
    /** Nothing when equal; otherwise Changing, set, Changed, DoChange. 0 (or less) draws only
     *  the guides and leaves grid snapping out. */
    void SetGridSize(int N);
    uint8_t Options() const { return FOptions; }
    void SetOptions(uint8_t Flags);
    /** Colour 0..3 (TGridColor); another index answers 0. */
    TColor32 Color(int Index) const;
    /** Changing, set (another index changes nothing), Changed; no DoChange. */
    void SetColor(int Index, TColor32 Color);
    /** Written directly by the grid panel: no notification. */
    uint8_t SnapFlags() const { return FSnapFlags; }
    void SetSnapFlags(uint8_t Flags) { FSnapFlags = Flags; }
    int SnapThreshold() const { return FSnapThreshold; }
    /** Values <= 0 become 1; no notification. */
    void SetSnapThreshold(int N);

    /** y of each horizontal guide / x of each vertical guide, image pixels, in the order they
     *  were added. */
    const std::vector<int>& HorzGuides() const { return FHorzGuides; }
    const std::vector<int>& VertGuides() const { return FVertGuides; }
    /** Guides are made by the grid's users (a ruler drag, a menu command): each of these is
     *  Changing, the change, Changed, DoChange. A bad index raises the list error. */
    void AddHorzGuide(int Y);
    void AddVertGuide(int X);
    void MoveHorzGuide(int Index, int Y);
    void MoveVertGuide(int Index, int X);
    void DeleteHorzGuide(int Index);
    void DeleteVertGuide(int Index);
    void ClearGuides();
    /** The index of the first guide within Tolerance image pixels of the coordinate, or -1
     *  (to pick a guide up with the mouse). */
    int HorzGuideAt(TFloat Y, TFloat Tolerance) const;
    int VertGuideAt(TFloat X, TFloat Tolerance) const;

    /** Moves P (image pixels) onto the nearest snap target per axis: the borders, then the
     *  guides (which may override a border), then the grid lines for an axis still free (the
     *  upper line when both are within reach, on whole pixels rounded, floored below 0).
     *  Answers whether either axis snapped. */
    bool Snap(TFloatPoint& P);

    /** The size of the view's image; (1, 1) outside a view. */
    QSize GetNativeSize() override;

protected:
    /** The grid never takes the mouse. */
    bool DoHitTest(int X, int Y) override;
    void Paint(TBitmap32& Buffer) override;
    /** The grid draws from its settings, guides and the view's mapping alone. */
    bool PaintsFromOwnState() const override;

private:
    int FGridSize = 15;
    uint8_t FOptions = 15;
    TColor32 FColors[4] = {0xFF7F0000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF0000FFu};
    uint8_t FSnapFlags = 0;
    int FSnapThreshold = 8;
    std::vector<int> FHorzGuides;
    std::vector<int> FVertGuides;
};

#pragma once
// What the layer panel shows and edits, without any widget: the transformation of the layer
// bound to the selection frame and, for a bitmap layer, its opacity, visibility, filter,
// cropping, size and name. The panel (xImgFrameForExtraRubberLayer.h) fills its controls
// from Values() whenever OnRefresh is raised and hands every edit to one of the operations;
// tests drive this class directly.
//
// The selection frame and its child are held by reference counts that go empty when they are
// freed; the panel is then told (OnRefresh) and shows nothing, so deleting a layer, deleting
// all layers or "New Image" never leaves it pointing at a freed layer.

#include "imaging/layers/XGR32_ExtLayers.h"

#include <QString>
#include <functional>
#include <memory>

class TExtRubberBandLayer;

/** What is bound to the frame (LayerKind). */
enum TLayerKind : int {
    lkNothing = 0,
    lkTransformation = 1, // a transformation layer of another kind
    lkNamed = 2,          // a TPropertyLayer
    lkBitmap = 10,        // a TExtBitmapLayer
};

/** The values the panel shows. */
struct TLayerPanelValues {
    /** The selection frame's nine values; all 0 (scaling too) when nothing is bound. */
    TLayerTransformValues Transform{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // For a bitmap layer; the defaults otherwise.
    int Opacity = 255;          // the bitmap's master alpha
    bool Interpolate = false;   // stretch filter linear (else nearest)
    bool Cropped = false;
    bool Visible = false;
    int Width = 1;
    int Height = 1;
    QString Name;
};

/** The nine "Move Pivot to ..." items by tag (the anchor numbers of SetPivotAnchor). */
extern const char* const PivotMenuCaptions[9];

class TLayerPanel {
public:
    TLayerPanel();
    /** Gives the selection frame's change event back. */
    ~TLayerPanel();
    TLayerPanel(const TLayerPanel&) = delete;
    TLayerPanel& operator=(const TLayerPanel&) = delete;

    /** Binds the panel to a selection frame (or none): its change event becomes the panel's
     *  refresh, LayerKind follows what is bound to it, then OnRefresh. Called after every
     *  selection change. */
    void BindSelectionFrame(TExtRubberBandLayer* Frame);
    /** The bound frame; nullptr once it was freed. */
    TExtRubberBandLayer* SelectionFrame() const;
    int LayerKind() const { return FLayerKind; }
    /** The layer the frame edits, while it lives; nullptr with LayerKind 0. */
    TTransformationLayer* BoundLayer() const;
    /** The bound layer as a bitmap layer (LayerKind 10), else nullptr. */
    TExtBitmapLayer* BitmapLayer() const;

    /** What ShowValues shows (see TLayerPanelValues). */
    TLayerPanelValues Values() const;
    /** Raises OnRefresh: the panel fills its controls again. */
    void RefreshValues();

    // Edits of the transformation: each sets the frame's value, then the layer follows, the
    // view repaints and the panel refreshes (TransformChanged). Nothing without a bound layer.
    void SetAngle(TFloat A);
    void SetPosition(TFloat X, TFloat Y);
    void SetScaling(TFloat X, TFloat Y);
    void SetSkew(TFloat X, TFloat Y);
    void SetPivot(TFloat X, TFloat Y);

    // Edits of a bitmap layer (nothing for another kind).
    void SetOpacity(int Opacity);
    void SetVisible(bool Visible);
    void SetInterpolate(bool Interpolate);
    void SetCropped(bool Cropped);
    /** A confirmed new size of the layer's bitmap: ResizeBitmap32 with anchor 0 (the picture
     *  stays at the top-left corner), then the frame takes the new size. Nothing when the size
     *  is the bitmap's already or a side is below 1, but for a side of 0 that the bitmap has. */
    void ResizeLayer(int Width, int Height);
    /** The resize dialog confirmed a new size of the layer's bitmap: the frame takes it. */
    void LayerResized();
    /** Renames the layer and raises OnLayerNameChanged; an empty text renames nothing and
     *  answers the layer's current name, which the name edit shows again. Answers the name
     *  the edit is to show. */
    QString SetName(const QString& Text);
    /** "Move Pivot to ...": the frame's pivot goes to anchor 0..8 of the layer and the layer
     *  takes it at once (another tag does nothing), then the panel is bound again. */
    void MovePivotTo(int Anchor);

    /** The controls are to show Values() again. */
    std::function<void()> OnRefresh;
    /** After the panel gave a layer a new name; the editor renames its row. */
    std::function<void(TPropertyLayer* Layer, const QString& Name)> OnLayerNameChanged;
    /** After every edit that changed the bound layer (its transformation, opacity, visibility,
     *  filter, cropping, size, pivot or name): the editor's image counts as changed. */
    std::function<void()> OnLayerEdited;

private:
    class TFreeWatcher;
    /** The frame with a child, or nullptr. */
    TExtRubberBandLayer* BoundFrame() const;
    /** The edit on the bound frame, then TransformChanged. */
    void EditTransform(const std::function<void(TExtRubberBandLayer& frame)>& edit);
    void Edited();
    void Unhook();
    void ChildOrFrameFreed(TCustomLayer* freed);

    TLayerRef<TExtRubberBandLayer> FFrame;
    TLayerRef<TTransformationLayer> FChild;
    int FLayerKind = lkNothing;
    std::unique_ptr<TFreeWatcher> FWatcher;
};

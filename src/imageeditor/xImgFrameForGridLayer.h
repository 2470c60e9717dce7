#pragma once
// The grid panel on the image editor's tab "Grid": makes the editor's grid layer and sets its
// display (visibility, size, the four elements with their colours) and its snapping. The
// settings live in the controls, so a grid made again after "Delete all Layers" takes them.
//
// For the image editor: CreateGridLayer (view) whenever it has no grid layer.

#include "imageeditor/xImgGridPanel.h"
#include "platform/widgets/Layers.h"

#include <QFrame>
#include <array>

class QCheckBox;
class QSpinBox;
class TG32ColorPickerPanelControl;

class TFrameForImageGridLayer : public QFrame {
public:
    explicit TFrameForImageGridLayer(QWidget* parent = nullptr);
    ~TFrameForImageGridLayer() override;

    /** A grid layer added to the view with the panel's settings (see xImgGridPanel.h);
     *  nullptr without a view. */
    TGridLayer* CreateGridLayer(TCustomImage32* View);
    /** The grid the panel made, while it lives. */
    TGridLayer* GridLayer() const { return FGridLayer.get(); }
    /** The view of that grid. */
    TCustomImage32* View() const;

    /** The settings the controls show. */
    TGridPanelSettings Settings() const;
    /** Pushes every control's value into the grid layer (nothing without one). */
    void ApplyGridSettings();

    // Handlers: every check box and both spin edits, and the four swatches.
    void cGridVisibleClick();
    void cPickerPanel1Change();

    QCheckBox* cGridVisible = nullptr;
    QSpinBox* cGridSize = nullptr;
    QSpinBox* cSnapThreshold = nullptr;
    QCheckBox* cGridSnapGrid = nullptr;
    QCheckBox* cGridSnapGuides = nullptr;
    QCheckBox* cGridSnapBorders = nullptr;
    QCheckBox* cGridLines = nullptr;
    QCheckBox* cGridGuides = nullptr;
    QCheckBox* cGridHalfTicks = nullptr;
    QCheckBox* cGridQuarterTicks = nullptr;
    /** Lines, guides, half ticks, quarter ticks. */
    std::array<TG32ColorPickerPanelControl*, 4> cPickerPanel{};

private:
    TLayerRef<TGridLayer> FGridLayer;
};

#pragma once
// The parts the image editor window holds besides its view: the paint tools frame, the grid
// frame, the layer panel, and the new-image, resize and colour-and-alpha dialogs. The window
// reaches them only through this class.

#include "imageeditor/ImageEditorDocument.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

class TImageEditorFrames {
public:
    /** The frames are made as children of their tabs' pages. */
    TImageEditorFrames(QWidget* toolPage, QWidget* gridPage, QWidget* selectionPanel);
    ~TImageEditorFrames();
    TImageEditorFrames(const TImageEditorFrames&) = delete;
    TImageEditorFrames& operator=(const TImageEditorFrames&) = delete;

    QWidget* ToolsFrame() const;
    QWidget* GridFrame() const;
    QWidget* LayerPanel() const;

    void SetToolBitmap(TBitmap32* Bitmap);
    void SetToolLayer(TExtBitmapLayer* Layer);
    TBitmap32* ToolBitmap() const;
    void SetTool(int Tool);
    TColor32 ToolColor() const;
    void SetToolColor(TColor32 Color);
    void ToolMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void ToolMouseMove(TShiftState Shift, int X, int Y);
    TGridLayer* CreateGridLayer(TCustomImage32& View);
    void BindSelectionFrame(TExtRubberBandLayer* Frame);
    /** The layer panel renamed a layer. */
    std::function<void(TPropertyLayer* Layer, const QString& Name)> OnLayerNameChanged;
    /** The layer panel changed a layer. */
    std::function<void()> OnLayerEdited;

    std::optional<TNewImageChoice> RunNewImageDialog(TCustomImage32& View, int Width, int Height, TColor32 Color);
    std::optional<QSize> RunResizeDialog(TBitmap32& Bitmap);
    bool RunAlphaLayerDialog(TBitmap32& Dest);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

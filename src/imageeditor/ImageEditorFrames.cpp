/*
 * Puts the paint tools frame, the grid frame and the layer panel into three given pages, and hands
 * out the editor's dialogs. The constructor fills each page with one frame and routes the layer
 * panel's signals through this class's own callbacks. A tool's paint steps are turned into view
 * repaints, but only once CreateGridLayer has told it which view to use. The dialogs are shared
 * instances fetched by their getters; each Run method executes one and returns its result only
 * when the user accepts.
 */
#include "imageeditor/ImageEditorFrames.h"

#include "imageeditor/XImgDlgNewImage.h"
#include "imageeditor/XImgDlgSetSize.h"
#include "imageeditor/xImgDlgRGBALoader.h"
#include "imageeditor/xImgFrameForExtraRubberLayer.h"
#include "imageeditor/xImgFrameForGridLayer.h"
#include "imageeditor/xImgFrameForTools.h"

#include <QVBoxLayout>

// QPointer fields turn null by themselves if Qt deletes a frame together with its page.
struct TImageEditorFrames::TImpl {
    QPointer<TFrameForImageTools> Tools;
    QPointer<TFrameForImageGridLayer> Grid;
    QPointer<TFrameForImageExtraRLayer> Panel;
    // Null until CreateGridLayer runs; the tool repaint handler checks it.
    TCustomImage32* View = nullptr;
};

namespace {
// Creates the frame as a child of the page and installs a zero-margin vertical layout with the
// frame stretched over it, so the page must not have a layout yet.
template <class T>
T* Fill(QWidget* page)
{
    auto* frame = new T(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame, 1);
    return frame;
}
} // namespace

TImageEditorFrames::TImageEditorFrames(QWidget* toolPage, QWidget* gridPage, QWidget* selectionPanel)
    : FImpl(std::make_unique<TImpl>())
{
    FImpl->Tools = Fill<TFrameForImageTools>(toolPage);
    FImpl->Grid = Fill<TFrameForImageGridLayer>(gridPage);
    FImpl->Panel = Fill<TFrameForImageExtraRLayer>(selectionPanel);
    // Each forwarder looks up the outer callback when it fires, so the window may set
    // OnLayerNameChanged and OnLayerEdited after construction, or leave them empty.
    FImpl->Panel->OnLayerNameChanged = [this](TPropertyLayer* layer, const QString& name) {
        if (OnLayerNameChanged)
            OnLayerNameChanged(layer, name);
    };
    FImpl->Panel->OnLayerEdited = [this] {
        if (OnLayerEdited)
            OnLayerEdited();
    };
    // A tool step repaints only what it painted.
    FImpl->Tools->OnToolPainted = [this](const QRect& area) {
        // The area comes in bitmap coordinates; it is mapped through the tool layer to view
        // coordinates so that only that part of the view is invalidated.
        if (FImpl->View)
            FImpl->View->InvalidateArea(ViewAreaOfBitmapArea(*FImpl->View, FImpl->Tools->Tools.ToolLayer(), area));
    };
}

TImageEditorFrames::~TImageEditorFrames() = default;

QWidget* TImageEditorFrames::ToolsFrame() const { return FImpl->Tools; }
QWidget* TImageEditorFrames::GridFrame() const { return FImpl->Grid; }
QWidget* TImageEditorFrames::LayerPanel() const { return FImpl->Panel; }

void TImageEditorFrames::SetToolBitmap(TBitmap32* Bitmap) { FImpl->Tools->SetToolBitmap(Bitmap); }
void TImageEditorFrames::SetToolLayer(TExtBitmapLayer* Layer) { FImpl->Tools->SetToolLayer(Layer); }
TBitmap32* TImageEditorFrames::ToolBitmap() const { return FImpl->Tools->ToolBitmap(); }
void TImageEditorFrames::SetTool(int Tool) { FImpl->Tools->SetTool(Tool); }
void TImageEditorFrames::SetToolColor(TColor32 Color) { FImpl->Tools->SetToolColor(Color); }
TColor32 TImageEditorFrames::ToolColor() const { return FImpl->Tools->ToolColor(); }

void TImageEditorFrames::ToolMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FImpl->Tools->ToolMouseDown(Button, Shift, X, Y);
}

void TImageEditorFrames::ToolMouseMove(TShiftState Shift, int X, int Y) { FImpl->Tools->ToolMouseMove(Shift, X, Y); }

TGridLayer* TImageEditorFrames::CreateGridLayer(TCustomImage32& View)
{
    // Also stores the view for tool repaints, which are dropped until this call.
    FImpl->View = &View;
    return FImpl->Grid->CreateGridLayer(&View);
}

void TImageEditorFrames::BindSelectionFrame(TExtRubberBandLayer* Frame) { FImpl->Panel->BindSelectionFrame(Frame); }

std::optional<TNewImageChoice> TImageEditorFrames::RunNewImageDialog(TCustomImage32& View, int Width, int Height,
                                                                     TColor32 Color)
{
    // The dialog is reused, so its NewWidth, NewHeight and Color are read right after Execute,
    // before any later run can overwrite them.
    TDlgNewImage& dialog = GetDlgNewImage();
    if (!dialog.Execute(&View, Width, Height, Color))
        return std::nullopt;
    return TNewImageChoice{dialog.NewWidth, dialog.NewHeight, dialog.Color};
}

std::optional<QSize> TImageEditorFrames::RunResizeDialog(TBitmap32& Bitmap)
{
    TDlgImageSetSize& dialog = GetDlgImageSetSize();
    if (!dialog.Execute(&Bitmap))
        return std::nullopt;
    return QSize(dialog.NewWidth, dialog.NewHeight);
}

bool TImageEditorFrames::RunAlphaLayerDialog(TBitmap32& Dest)
{
    TRGBALoaderDlg& dialog = GetRGBALoaderDlg();
    // The same loader serves every call; its views are emptied first so that no images from an
    // earlier run remain.
    dialog.EmptyViews();
    // Accepting with no colour image counts as a cancel, and Dest is then left untouched.
    if (!dialog.Execute() || dialog.RGBBitmap().Empty())
        return false;
    MakeLayerFromRGBAImages(dialog.RGBBitmap(), dialog.AlphaBitmap(), Dest);
    return true;
}

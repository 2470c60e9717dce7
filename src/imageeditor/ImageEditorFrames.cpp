#include "imageeditor/ImageEditorFrames.h"

#include "imageeditor/XImgDlgNewImage.h"
#include "imageeditor/XImgDlgSetSize.h"
#include "imageeditor/xImgDlgRGBALoader.h"

#include <QLabel>
#include <QVBoxLayout>

// Until the frames join the program: a bare pencil of one pixel, a default grid and
// placeholder pages.
struct TImageEditorFrames::TImpl {
    QPointer<QLabel> Tools;
    QPointer<QLabel> Grid;
    QPointer<QLabel> Panel;
    TBitmap32* Bitmap = nullptr;
    TLayerRef<TExtBitmapLayer> Layer;
    bool OnLayer = false;
    int Tool = 0;

    void Paint(int X, int Y)
    {
        TBitmap32* b = OnLayer ? (Layer ? &Layer->Bitmap() : nullptr) : Bitmap;
        if (Tool == 1 && b && X >= 0 && Y >= 0 && X < b->Width() && Y < b->Height()) {
            b->SetPixel(X, Y, 0xFF000000u);
            b->Changed();
        }
    }
};

namespace {
QLabel* Placeholder(QWidget* page, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addStretch();
    return label;
}
} // namespace

TImageEditorFrames::TImageEditorFrames(QWidget* toolPage, QWidget* gridPage, QWidget* selectionPanel)
    : FImpl(std::make_unique<TImpl>())
{
    FImpl->Tools = Placeholder(toolPage, "Paint tools");
    FImpl->Grid = Placeholder(gridPage, "Grid");
    FImpl->Panel = Placeholder(selectionPanel, "Layer");
}

TImageEditorFrames::~TImageEditorFrames() = default;

QWidget* TImageEditorFrames::ToolsFrame() const { return FImpl->Tools; }
QWidget* TImageEditorFrames::GridFrame() const { return FImpl->Grid; }
QWidget* TImageEditorFrames::LayerPanel() const { return FImpl->Panel; }

void TImageEditorFrames::SetToolBitmap(TBitmap32* Bitmap)
{
    FImpl->Bitmap = Bitmap;
    FImpl->OnLayer = false;
}

void TImageEditorFrames::SetToolLayer(TExtBitmapLayer* Layer)
{
    FImpl->Layer = Layer;
    FImpl->OnLayer = true;
}

TBitmap32* TImageEditorFrames::ToolBitmap() const
{
    if (FImpl->OnLayer)
        return FImpl->Layer ? &FImpl->Layer->Bitmap() : nullptr;
    return FImpl->Bitmap;
}

void TImageEditorFrames::SetTool(int Tool) { FImpl->Tool = Tool; }
TColor32 TImageEditorFrames::ToolColor() const { return 0xFF000000u; }
void TImageEditorFrames::ToolMouseDown(TMouseButton, TShiftState, int X, int Y) { FImpl->Paint(X, Y); }
void TImageEditorFrames::ToolMouseMove(TShiftState, int X, int Y) { FImpl->Paint(X, Y); }

TGridLayer* TImageEditorFrames::CreateGridLayer(TCustomImage32& View)
{
    auto* grid = View.Layers().Add<TGridLayer>();
    grid->SetScaled(true);
    return grid;
}

void TImageEditorFrames::BindSelectionFrame(TExtRubberBandLayer*) {}

std::optional<TNewImageChoice> TImageEditorFrames::RunNewImageDialog(TCustomImage32& View, int Width, int Height,
                                                                     TColor32 Color)
{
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
    dialog.EmptyViews();
    if (!dialog.Execute() || dialog.RGBBitmap().Empty())
        return false;
    MakeLayerFromRGBAImages(dialog.RGBBitmap(), dialog.AlphaBitmap(), Dest);
    return true;
}

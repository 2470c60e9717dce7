/*
 * Provides a grey conversion, a helper that merges colour and alpha bitmaps, and the loader
 * dialog. The dialog has two views of fixed size, each with a load button and zoom buttons. Each
 * click runs its handler inside RunGuarded. The alpha picture is turned grey right after it loads.
 * Execute only shows the dialog, so the views keep their bitmaps and scales from the last run
 * until EmptyViews clears them. The caller then combines RGBBitmap and AlphaBitmap with
 * MakeLayerFromRGBAImages.
 */
#include "imageeditor/xImgDlgRGBALoader.h"

#include "imaging/files/XGR32_Procedures.h"
#include "kernel/FCommonProgramVars.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/Resamplers.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/UiBoundary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// "+" multiplies the scale by this step and "-" divides by it: from 1, two "+" give 2.25, and one
// "-" then gives 1.5.
constexpr float kZoomStep = 1.5f;
// Side of each view in pixels. The two views plus a 12-pixel gap give the 350-pixel text width set
// below.
constexpr int kViewSide = 169;
}

void TurnIntoGray(TBitmap32& Bitmap)
{
    TColor32* bits = Bitmap.Bits();
    // The pixel count is computed in size_t, so width times height is not multiplied in int.
    const size_t n = size_t(Bitmap.Width()) * size_t(Bitmap.Height());
    for (size_t i = 0; i < n; ++i)
        bits[i] = Gray32(Intensity(bits[i]));
    // Notifies the bitmap's listeners once, after every pixel has been rewritten.
    Bitmap.Changed();
}

void MakeLayerFromRGBAImages(const TBitmap32& ColorImage, const TBitmap32& AlphaImage, TBitmap32& Dest)
{
    // The colour pixels are copied first. An empty alpha image therefore leaves Dest as a plain
    // copy, and an empty colour image leaves nothing to stretch.
    CopyBitmapPixels(ColorImage, Dest);
    if (AlphaImage.Empty() || Dest.Empty())
        return;
    TBitmap32 source;
    source.Assign(AlphaImage); // its own stretch filter
    // In opaque mode the stretch writes the alpha picture's pixels as they are, instead of
    // blending them into the target.
    source.SetDrawMode(TDrawMode::dmOpaque);
    // The target has Dest's size so that index i addresses the same pixel in both buffers. A
    // 100x50 alpha image over a 200x100 Dest covers each 2x2 block with one source pixel.
    TBitmap32 stretched(Dest.Width(), Dest.Height());
    StretchDraw(source, stretched, stretched.BoundsRect());
    TColor32* bits = Dest.Bits();
    const TColor32* alpha = stretched.Bits();
    const size_t n = size_t(Dest.Width()) * size_t(Dest.Height());
    for (size_t i = 0; i < n; ++i)
        bits[i] = SetAlpha(bits[i], Intensity(alpha[i]));
    Dest.Changed();
}

TRGBALoaderDlg::TRGBALoaderDlg(QWidget* parent) : TImgToolDialog(parent)
{
    setObjectName(u"RGBALoaderDlg"_s);
    setWindowTitle(u"New Bitmap Layer with Alpha Channel"_s);

    auto* intro = new QLabel(u"The RGB image gives the new layer its colour components (red, green and blue). "
                             "The alpha image is turned into grey and used as the layer's alpha channel: "
                             "white is opaque, black is transparent."_s,
                             this);
    intro->setWordWrap(true);

    // Builds one column: caption, a button row (load, "+", "-"), then the view. names gives the
    // object names in that order: view, load, plus, minus.
    const auto makeColumn = [this](const QString& caption, TImage32Widget*& view, QPushButton*& load,
                                   QPushButton*& plus, QPushButton*& minus, const char* names[4]) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(caption, this));
        auto* buttons = new QHBoxLayout;
        load = new QPushButton(u"Load..."_s, this);
        plus = new QPushButton(u"+"_s, this);
        minus = new QPushButton(u"-"_s, this);
        plus->setFixedWidth(28);
        minus->setFixedWidth(28);
        buttons->addWidget(load);
        buttons->addWidget(plus);
        buttons->addWidget(minus);
        buttons->addStretch(1);
        column->addLayout(buttons);
        view = new TImage32Widget(this);
        view->setFixedSize(kViewSide, kViewSide);
        view->setFrameShape(QFrame::Box);
        // Blended over the view, so that transparent parts of a picture show as such.
        view->ImgView()->Bitmap().SetDrawMode(TDrawMode::dmBlend);
        column->addWidget(view);
        view->setObjectName(QLatin1String(names[0]));
        load->setObjectName(QLatin1String(names[1]));
        plus->setObjectName(QLatin1String(names[2]));
        minus->setObjectName(QLatin1String(names[3]));
        return column;
    };
    const char* rgbNames[4] = {"ImgRGB", "Button1", "SpeedButton1", "SpeedButton2"};
    const char* alphaNames[4] = {"ImgAlpha", "Button2", "SpeedButton3", "SpeedButton4"};
    auto* views = new QHBoxLayout;
    views->addLayout(makeColumn(u"RGB Image:"_s, ImgRGB, Button1, SpeedButton1, SpeedButton2, rgbNames));
    views->addSpacing(12);
    views->addLayout(makeColumn(u"Alpha Image:"_s, ImgAlpha, Button2, SpeedButton3, SpeedButton4, alphaNames));

    auto* note = new QLabel(u"If the images have different sizes, the alpha image will be rescaled."_s, this);
    note->setWordWrap(true);
    Button5 = new QPushButton(u"Reset Scales"_s, this);
    Button5->setObjectName(u"Button5"_s);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(intro);
    outer->addLayout(views);
    outer->addWidget(note);
    outer->addWidget(ButtonRow(Button5));
    // With a fixed-size constraint the dialog keeps the size its contents need.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    // The text wraps within the two views' width instead of widening the dialog.
    intro->setFixedWidth(2 * kViewSide + 12);
    note->setFixedWidth(2 * kViewSide + 12);

    // Wraps a member handler so that each click calls it inside RunGuarded.
    const auto guarded = [this](void (TRGBALoaderDlg::*handler)()) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(Button1, &QPushButton::clicked, this, guarded(&TRGBALoaderDlg::Button1Click));
    connect(Button2, &QPushButton::clicked, this, guarded(&TRGBALoaderDlg::Button2Click));
    connect(SpeedButton1, &QPushButton::clicked, this, guarded(&TRGBALoaderDlg::SpeedButton1Click));
    connect(SpeedButton2, &QPushButton::clicked, this, guarded(&TRGBALoaderDlg::SpeedButton2Click));
    connect(SpeedButton3, &QPushButton::clicked, this, guarded(&TRGBALoaderDlg::SpeedButton3Click));
    connect(SpeedButton4, &QPushButton::clicked, this, guarded(&TRGBALoaderDlg::SpeedButton4Click));
    connect(Button5, &QPushButton::clicked, this, guarded(&TRGBALoaderDlg::Button5Click));
}

TImgView32& TRGBALoaderDlg::ImgRGBView()
{
    return *ImgRGB->ImgView();
}

TImgView32& TRGBALoaderDlg::ImgAlphaView()
{
    return *ImgAlpha->ImgView();
}

TBitmap32& TRGBALoaderDlg::RGBBitmap()
{
    return ImgRGBView().Bitmap();
}

TBitmap32& TRGBALoaderDlg::AlphaBitmap()
{
    return ImgAlphaView().Bitmap();
}

bool TRGBALoaderDlg::Execute()
{
    // No reset happens here; what the views show comes from the previous run unless EmptyViews was
    // called.
    return ShowAtSharedPosition();
}

void TRGBALoaderDlg::EmptyViews()
{
    for (TImgView32* view : {&ImgRGBView(), &ImgAlphaView()}) {
        // Delete empties the bitmap and Changed tells the view. The scale returns to 1 so that the
        // next picture starts unzoomed.
        view->Bitmap().Delete();
        view->Bitmap().Changed();
        view->SetScale(1);
    }
}

bool TRGBALoaderDlg::LoadPicture(TBitmap32& bitmap)
{
    // The filter is rebuilt on each load from the registered graphic formats.
    OpenPictureDialog1.Filter = TPicture::GraphicFilter(TGraphic::StaticClass());
    // The textures folder is used only while InitialDir is empty; once InitialDir holds a folder,
    // this code does not overwrite it.
    if (OpenPictureDialog1.InitialDir.isEmpty() && ProgramSettings())
        OpenPictureDialog1.InitialDir = ProgramSettings()->DirForTextures;
    const std::optional<QString> name = OpenFileName(OpenPictureDialog1);
    if (!name)
        return false;
    // A file that cannot be read raises before the bitmap is touched.
    LoadBitmap32FromFile(&bitmap, *name);
    return true;
}

void TRGBALoaderDlg::Button1Click()
{
    // The result is not needed: if nothing is chosen, the colour view keeps its picture.
    LoadPicture(RGBBitmap());
}

void TRGBALoaderDlg::Button2Click()
{
    // The grey conversion runs only after a file was loaded; cancelling leaves the previous alpha
    // picture untouched.
    if (LoadPicture(AlphaBitmap()))
        TurnIntoGray(AlphaBitmap());
}

void TRGBALoaderDlg::SpeedButton1Click()
{
    ImgRGBView().SetScale(ImgRGBView().Scale() * kZoomStep);
}

void TRGBALoaderDlg::SpeedButton2Click()
{
    ImgRGBView().SetScale(ImgRGBView().Scale() / kZoomStep);
}

void TRGBALoaderDlg::SpeedButton3Click()
{
    ImgAlphaView().SetScale(ImgAlphaView().Scale() * kZoomStep);
}

void TRGBALoaderDlg::SpeedButton4Click()
{
    ImgAlphaView().SetScale(ImgAlphaView().Scale() / kZoomStep);
}

void TRGBALoaderDlg::Button5Click()
{
    // Resets only the zoom of both views; their bitmaps stay loaded.
    ImgRGBView().SetScale(1);
    ImgAlphaView().SetScale(1);
}

TRGBALoaderDlg& GetRGBALoaderDlg()
{
    // The first call creates the instance.
    return SharedDialog<TRGBALoaderDlg>();
}

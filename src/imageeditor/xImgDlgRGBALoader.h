#pragma once
// The "New Bitmap Layer with Alpha Channel" dialog: a colour image and an alpha image, each
// loaded through the picture formats and shown in a zoomable view; the alpha image is turned
// into grey as it is loaded. The editor makes the layer from the two views' bitmaps with
// MakeLayerFromRGBAImages.
//
//     TRGBALoaderDlg& dialog = GetRGBALoaderDlg();
//     dialog.EmptyViews();
//     if (dialog.Execute() && !dialog.RGBBitmap().Empty())
//         MakeLayerFromRGBAImages(dialog.RGBBitmap(), dialog.AlphaBitmap(), layer->Bitmap());

#include "imageeditor/XImgDialogControls.h"
#include "platform/core/Dialogs.h"

class QLabel;
class QPushButton;
class TBitmap32;
class TImage32Widget;
class TImgView32;

/** Each pixel becomes its intensity in red, green and blue, with alpha 255. */
void TurnIntoGray(TBitmap32& Bitmap);
/** Dest takes the colour image's size and pixels (its own drawing properties stay); when the
 *  alpha image is not empty, it is stretched over Dest's size with its own stretch filter and
 *  each stretched pixel's intensity becomes the alpha of Dest's pixel. */
void MakeLayerFromRGBAImages(const TBitmap32& ColorImage, const TBitmap32& AlphaImage, TBitmap32& Dest);

class TRGBALoaderDlg : public TImgToolDialog {
public:
    explicit TRGBALoaderDlg(QWidget* parent = nullptr);

    /** Runs at the shared dialog position (unless visible already, which answers False);
     *  True when closed with OK. */
    bool Execute();
    /** What the editor does before Execute: both views emptied, their scales 1. */
    void EmptyViews();

    /** "Load..." of the colour image: a picture file into ImgRGB's bitmap. */
    void Button1Click();
    /** "Load..." of the alpha image: a picture file into ImgAlpha's bitmap, turned into grey. */
    void Button2Click();
    /** "+" and "-" of the colour image's view, then of the alpha image's: the scale times or
     *  divided by 1.5, up to the view's largest scale (TCustomImage32::MaxScale). */
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    /** "Reset Scales": both scales 1. */
    void Button5Click();

    TImgView32& ImgRGBView();
    TImgView32& ImgAlphaView();
    TBitmap32& RGBBitmap();
    TBitmap32& AlphaBitmap();

    TImage32Widget* ImgRGB = nullptr;
    TImage32Widget* ImgAlpha = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QPushButton* Button5 = nullptr;
    /** Any registered picture format; the filter is taken when the dialog opens. */
    TFileDialogOptions OpenPictureDialog1;

private:
    /** Asks for a picture file and loads it into bitmap; false when none was chosen. */
    bool LoadPicture(TBitmap32& bitmap);
};

/** The one loader dialog, made on first use and freed when the application ends. */
TRGBALoaderDlg& GetRGBALoaderDlg();

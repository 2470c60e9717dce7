#pragma once
// The "New Image Properties" dialog: the size and background colour of a new image. Confirmed,
// it frees every layer of the editor's view through the layer collection (whose holders hear
// of it by the free notification and the layer references), gives the view's bitmap the new
// size and clears it to the colour; the editor then makes its selection frame and grid anew.
//
//     TDlgNewImage& dialog = GetDlgNewImage();
//     if (dialog.Execute(&view, settings.Width, settings.Height, settings.BackgroundColor))
//         useNewImage(dialog.NewWidth, dialog.NewHeight, dialog.Color);

#include "imageeditor/XImgDialogControls.h"
#include "platform/gfx/Color32.h"

class QCheckBox;
class TCustomImage32;

class TDlgNewImage : public TImgSizeDialogBase {
public:
    explicit TDlgNewImage(QWidget* parent = nullptr);

    /** False, and nothing happens, without a view. Otherwise the fields, the edits and the
     *  swatch := the arguments, "Backround Trasparent" unticked, and the dialog runs at the
     *  shared dialog position (unless it is visible already, which answers False). True when
     *  it closed with OK; then NewWidth, NewHeight and Color are the new image's. */
    bool Execute(TCustomImage32* View, int Width, int Height, TColor32 Color);

    /** A colour picked in the swatch unticks "Backround Trasparent". */
    void cEditColorChange();

    /** The view of the running Execute; none between uses. */
    TCustomImage32* View = nullptr;
    /** The background colour; $00FFFFFF after OK with "Backround Trasparent" ticked. */
    TColor32 Color = 0;

    TG32ColorPickerPanelControl* cEditColor = nullptr;
    QCheckBox* cTrasparent = nullptr;

protected:
    /** The shared position is stored. With OK only: NewWidth, NewHeight, Color := the edits
     *  and the swatch; every layer of the view is freed; its bitmap gets the new size and is
     *  cleared to Color ($00FFFFFF when transparent). Cancel leaves the fields as Execute set
     *  them and the view untouched. */
    void FormClose(int modalResult) override;
};

/** The one new-image dialog, made on first use and freed when the application ends. */
TDlgNewImage& GetDlgNewImage();

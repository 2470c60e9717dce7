#pragma once
// The "Resize" dialog of the background and of a layer's bitmap: a new width and height, typed
// or picked from the presets, and either an anchor that places the old picture unscaled or
// "Fit To New Size", which stretches it.
//
//     TDlgImageSetSize& dialog = GetDlgImageSetSize();
//     if (dialog.Execute(&background))         // resized on OK
//         useSize(dialog.NewWidth, dialog.NewHeight);

#include "imageeditor/XImgDialogControls.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QToolButton;
class TBitmap32;

class TDlgImageSetSize : public TImgSizeDialogBase {
public:
    explicit TDlgImageSetSize(QWidget* parent = nullptr);

    /** False, and nothing happens, without a bitmap. Otherwise Anchor 0 with its button down,
     *  the edits and NewWidth, NewHeight := the bitmap's size, and the dialog runs at the
     *  shared dialog position (unless it is visible already, which answers False). True when
     *  it closed with OK: the bitmap then has the new size. */
    bool Execute(TBitmap32* Bitmap);

    /** An anchor button: Anchor := its tag (0..8, in rows from the top left); "Fit To New
     *  Size" is unticked. */
    void cWButton0Click(int tag);

    /** The bitmap of the running Execute; none between uses. */
    TBitmap32* Bitmap = nullptr;
    /** 0..8: where the old picture stays (see ResizeBitmap32). */
    int Anchor = 0;

    /** The anchor buttons by tag: cWButton[0] top left .. cWButton[8] bottom right. */
    std::array<QToolButton*, 9> cWButton{};
    QButtonGroup* AnchorGroup = nullptr;
    QCheckBox* cEditFit = nullptr;

protected:
    /** The shared position is stored; with OK NewWidth, NewHeight := the edits and the bitmap
     *  is resized: stretched with "Fit To New Size", else placed at Anchor. */
    void FormClose(int modalResult) override;
};

/** The one resize dialog, made on first use and freed when the application ends. */
TDlgImageSetSize& GetDlgImageSetSize();

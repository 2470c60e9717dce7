#pragma once
// The "Adjust Curves" dialog: tone curves for the value, red, green and blue of a picture,
// drawn with the mouse over the picture's histogram, with the gradient bars beside the graph.
// The curves and their arithmetic are the curves tool's (XGR32_Curves.h), made afresh at every
// showing from the picture as it was at execute; the dialog previews into the caller's bitmap
// each time a stroke ends or a reset button is pressed. OK keeps the picture, Cancel and the
// close box put it back.
//
//     TfrmGimpCurves& curves = ...;           // made once, kept
//     if (curves.Execute(&layerBitmap))      // modal; True on OK
//         ...

#include "imaging/effects/XGR32_Curves.h"
#include "imaging/effects/dialogs/XGR32_AdjustmentForm.h"

#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TImage32Control;

class TfrmGimpCurves : public TAdjustmentForm {
public:
    static constexpr int ClientWidth = 436;
    static constexpr int ClientHeight = 403;

    explicit TfrmGimpCurves(QWidget* parent = nullptr);
    ~TfrmGimpCurves() override;

    /** Works on Bitmap until closed: True when closed with OK (the bitmap keeps the curves),
     *  False otherwise (the bitmap as it was), for no bitmap and while already open. */
    bool Execute(TBitmap32* Bitmap);

    // Handlers of the controls (also called by tests).
    void ChangeCurvesChannel();
    void ChangeHistogramType(const QToolButton* Sender);
    void ChangneCurvesType(const QToolButton* Sender);
    void btnCurveChannelRestClick();
    void btnCurvesResetAllChannelsClick();
    /** Pointer positions in the graph control's pixels. */
    void img32GraphMouseDown(int X, int Y);
    void img32GraphMouseMove(int X, int Y);
    void img32GraphMouseUp(int X, int Y);

    /** The tool of the current showing; none between showings. */
    TGimpCurvesTool32* Tool() const { return FTool.get(); }
    bool Dragging() const { return FDragging; }
    /** The pictures the graph and the bars show. */
    TBitmap32& GraphPicture();
    TBitmap32& XRangePicture();
    TBitmap32& YRangePicture();

    QLabel* lblCurvesChannel = nullptr;
    QComboBox* cmbbxCurvesChannel = nullptr;
    QPushButton* btnCurveChannelRest = nullptr;
    QPushButton* btnCurvesResetAllChannels = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* lblXCoord = nullptr;
    QLabel* lblYCoord = nullptr;
    QGroupBox* grpbxHistogramType = nullptr;
    QToolButton* spdbtnLinearHistogram = nullptr;
    QToolButton* spdbtnLogHistogram = nullptr;
    QGroupBox* grpbxCurvesType = nullptr;
    QToolButton* spdbtnSmoothCurve = nullptr;
    QToolButton* spdbtnFreeCurve = nullptr;
    QFrame* Panel1 = nullptr;
    TImage32Control* img32Graph = nullptr;
    TImage32Control* img32YRange = nullptr;
    TImage32Control* img32XRange = nullptr;

protected:
    /** The tool's curves applied to the picture as it was at execute. */
    void ApplyOperation(TBitmap32& target) override;
    /** The shared closing steps (position, restore unless OK, copies emptied), then the tool
     *  is freed and the screen cursor put back. */
    void FormClose(int modalResult) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void DrawTool(int Flags);
    /** A reset of the tool, then the graph, the bar and the preview follow. */
    void Reset(void (TGimpCurvesTool32::*reset)());
    /** The cursor shown over every window of the program (the toolkit's screen cursor);
     *  crDefault lets each control show its own again. */
    void SetScreenCursor(TCursor Cursor);

    std::unique_ptr<TGimpCurvesTool32> FTool;
    bool FDragging = false;
    bool FScreenCursorSet = false;
};

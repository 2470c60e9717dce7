#pragma once
// The paint tools frame on the image editor's tab "Tool": the tool colour (a hue ring picker, a
// checkerboard swatch, the red, green, blue and alpha rows and "Get Win Color"), and the
// parameters of the tool in use on one of three pages. What the tools do on the bitmap is in
// xImgPaintTools.h; this frame shows the values and passes the presses and moves on.
//
// For the image editor:
// - SetToolBitmap (background) / SetToolLayer (layer) after every selection change;
// - SetTool (number) from its tool buttons;
// - ToolMouseDown / ToolMouseMove for the left button only, in the tool bitmap's pixels, and
//   only while ToolBitmap() is set;
// - OnToolPainted: the area of the tool bitmap that a press or move changed; the editor
//   repaints what of its view shows it. Without a handler the bitmap reports the change
//   itself (the view repaints the whole layer).

#include "imageeditor/xImgPaintTools.h"
#include "imaging/colour/xHSL_ColorChannelRows.h"

#include <QFrame>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TGR32PanelControl;
class TnvHSLRingPickerControl;

class TFrameForImageTools : public QFrame {
public:
    explicit TFrameForImageTools(QWidget* parent = nullptr);
    ~TFrameForImageTools() override;

    /** The tool number, its colour and parameters, and the actions. */
    TPaintTools Tools;

    uint8_t Tool() const { return Tools.Tool(); }
    TColor32 ToolColor() const { return Tools.ToolColor; }
    TBitmap32* ToolBitmap() const { return Tools.ToolBitmap(); }
    void SetToolBitmap(TBitmap32* bitmap) { Tools.SetToolBitmap(bitmap); }
    void SetToolLayer(TExtBitmapLayer* layer) { Tools.SetToolLayer(layer); }

    /** Chooses tool T: the rows and the page of its parameters, then the tool colour is taken
     *  again from the four number boxes. */
    void SetTool(int T);
    void ToolMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void ToolMouseMove(TShiftState Shift, int X, int Y);
    /** Makes C the tool colour in the swatch, the number boxes and the sliders (not the
     *  picker). */
    void SetToolColor(TColor32 C);
    /** The parameters the controls show. */
    TPaintToolOptions ToolOptions() const;

    /** The area of the tool bitmap a press or a move changed (never empty). */
    std::function<void(const QRect& area)> OnToolPainted;

    // Handlers.
    /** The picker changed: its colour becomes the tool colour when it differs. */
    void cColorPickerChange();
    /** Tags 1-4: the red, green, blue, alpha slider; 21-24: their number boxes; any other
     *  (SetTool's 0) copies nothing. The tool colour is then read from the number boxes. */
    void cColorRedChange(int Tag);
    /** The value texts of the four parameter sliders. */
    void CToolSizeChange();
    /** "Get Win Color": the settings' colour dialog, starting at the picker's colour. */
    void SpeedButton1Click();

    bool Updating = false;

    TnvHSLRingPickerControl* cColorPicker = nullptr;
    TGR32PanelControl* cFillColor2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    /** The red, green, blue and alpha rows: sliders csColor (tags 1-4), number boxes cColor
     *  (tags 21-24). */
    TColorChannelRows Channels;
    std::array<QSlider*, 4> csColor{};
    std::array<QSpinBox*, 4> cColor{};

    QStackedWidget* PageControl = nullptr;
    QWidget* PageNone = nullptr;
    QWidget* PageFill = nullptr;
    QWidget* PageGeneral = nullptr;
    QSlider* cTolerance = nullptr;
    QLabel* cToleranceText = nullptr;
    QCheckBox* cOnlyArea = nullptr;
    QSlider* CToolSize = nullptr;
    QLabel* CToolSizeText = nullptr;
    QCheckBox* cRound = nullptr;
    QCheckBox* cFilling = nullptr;
    QCheckBox* cAntialising = nullptr;
    QSlider* cToolSteps = nullptr;
    QLabel* cToolStepsText = nullptr;
    QSlider* cToolOpacity = nullptr;
    QLabel* cToolOpacityText = nullptr;

private:
    void BuildColorPanel();
    void BuildPages();
    /** Shows the colour in the swatch. */
    void ShowSwatch(TColor32 C);
    void ShowPainted(const QRect& area);

    // The rows of the General page that SetTool shows or hides (label, slider, text).
    std::array<QWidget*, 3> FSizeRow{};
    std::array<QWidget*, 3> FStepsRow{};
    std::array<QWidget*, 3> FOpacityRow{};
};

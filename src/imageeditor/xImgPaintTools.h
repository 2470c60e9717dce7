#pragma once
// The image editor's paint tools without any widget: the tool in use, its parameters and
// colour, and what a press and a move of the left button do on the tool bitmap (the selected
// layer's bitmap or the background). The paint tools frame (xImgFrameForTools.h) shows these
// values in its controls; tests drive this class directly.
//
//     TPaintTools tools;
//     tools.SetToolBitmap(&background);
//     tools.SetTool(ptPencil);
//     tools.ToolColor = 0xFFFF0000;
//     tools.ToolMouseDown(TMouseButton::mbLeft, ssLeft, 10, 10);   // answers the touched area
//     tools.ToolMouseMove(ssLeft, 30, 12);

#include "platform/gfx/Bitmap32.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/MouseInput.h"

#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>

class TCustomImage32;
class TExtBitmapLayer;
class TTransformationLayer;

/** Tool numbers: the editor's tool-button tags. 3 and 4 are reserved and do nothing. */
enum TPaintTool : uint8_t {
    ptNone = 0,
    ptPencil = 1,
    ptBrush = 2,
    ptEraser = 5,
    ptColorPicker = 6,
    ptReplaceColor = 7,
    ptClearColor = 8,
};

/** What the eraser and the clear colour tool leave: transparent white. */
constexpr TColor32 ErasedColor = 0x00FFFFFFu;

/** The tools' parameters, with the frame's initial values and ranges. */
struct TPaintToolOptions {
    int Size = 10;        // 1..100: pencil, brush and eraser
    int Steps = 1;        // 1..100: the brush is stamped every Steps pixels along a move
    int Opacity = 100;    // 0..100: the brush's strength
    int Tolerance = 0;    // 0..100: per channel, for the two fill tools
    bool Round = true;    // pencil: ellipse, else rectangle
    bool Fill = true;     // pencil: filled, else outlined
    bool Antialias = false;
    bool OnlyArea = false; // fill tools: only the connected region, else every matching pixel
};

/** The page of the frame's tool parameters a tool shows. */
enum class TToolPage { None, Fill, General };
/** Which rows of the "General" page a tool shows. */
struct TToolRows {
    TToolPage Page = TToolPage::None;
    bool Size = false;     // "Size:"
    bool Shape = false;    // "Round ?", "Fill ?", "Antialising ?"
    bool Brush = false;    // "Opacity:", "Steps:"
};
TToolRows ToolRowsFor(int tool);

/** The soft stamp's divisor for an opacity 0..100: 1 at 100 (the strongest), 101 at 0. */
int BrushDivisor(int opacity);

class TPaintTools {
public:
    uint8_t Tool() const { return FTool; }
    /** Chooses the tool (any number; only those of TPaintTool act). */
    void SetTool(int T) { FTool = uint8_t(T); }

    /** The bitmap the tools paint on, or nullptr. A layer's bitmap is held through the layer,
     *  so a freed layer leaves the tools without a bitmap instead of pointing into it. */
    TBitmap32* ToolBitmap() const;
    /** A bitmap that outlives the tools' use of it (the view's background). */
    void SetToolBitmap(TBitmap32* bitmap);
    /** The layer's bitmap, for as long as the layer lives; nullptr: no bitmap. */
    void SetToolLayer(TExtBitmapLayer* layer);
    /** The layer whose bitmap the tools paint on, or nullptr (none, or the background). */
    TExtBitmapLayer* ToolLayer() const;

    TColor32 ToolColor = 0xFFFFFFFFu;
    TPaintToolOptions Options;
    int LastX = 0;
    int LastY = 0;

    /** The press of the left button at a point of the tool bitmap: the tool's press action
     *  (for the brush, after preparing the stamp), then the point is recorded. Answers the
     *  area of the bitmap that changed (empty when none). Nothing without a bitmap. */
    QRect ToolMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    /** A move with the button held: the tool's move action (the brush stamps the line from the
     *  last point), then the point is recorded. Answers the changed area. */
    QRect ToolMouseMove(TShiftState Shift, int X, int Y);

    /** The colour picker tool read a pixel: the frame makes it the tool colour everywhere.
     *  Without a handler the colour becomes ToolColor. */
    std::function<void(TColor32 color)> OnPickColor;

    // The actions, each on the tool bitmap, answering the changed area of it.
    QRect PencilAt(int X, int Y);
    QRect StampAt(int X, int Y);
    QRect EraseAt(int X, int Y);
    /** The pixel's colour when (X, Y) lies in the bitmap (handed to OnPickColor). */
    std::optional<TColor32> PickColorAt(int X, int Y);
    QRect ReplaceColorAt(int X, int Y);
    QRect ClearColorAt(int X, int Y);
    /** The shared stamp bitmap: Size x Size, cleared to ToolColor, with the soft alpha of the
     *  opacity. Made once per press and laid along the whole stroke. */
    void PrepareStamp();

private:
    /** The tool's press or move action, then the point is recorded. */
    QRect Step(bool press, int X, int Y);
    QRect FillAt(int X, int Y, TColor32 color);
    QRect BrushLine(int X, int Y);

    uint8_t FTool = ptNone;
    TBitmap32* FBitmap = nullptr;
    TLayerRef<TExtBitmapLayer> FLayer;
    bool FOnLayer = false;
};

/** The control pixels of a view that show an area of a tool bitmap: the background's
 *  (layer nullptr) through the view's mapping, a layer's through its transformation, with a
 *  pixel of the bitmap and one of the view more on every side for the filtering, so that
 *  repainting it shows the change whatever the zoom and filter. */
QRect ViewAreaOfBitmapArea(TCustomImage32& View, TTransformationLayer* Layer, const QRect& Area);

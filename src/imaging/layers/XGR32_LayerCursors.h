#pragma once
// The program's own cursors of the layer frames: their numbers in the screen's cursor table,
// their pictures (drawn here, white with a black rim) and the start-up routine that registers
// them.

#include "platform/gfx/Bitmap32.h"
#include "platform/widgets/MouseInput.h"

#include <QPoint>
#include <span>

/** Numbers in the screen's cursor table. */
constexpr TCursor crFrameMove = 313;
/** The move cursor while the last step of the move snapped to the grid. */
constexpr TCursor crFrameMoveSnapped = 288;
/** Over the pivot: the pivot can be dragged. */
constexpr TCursor crFramePivot = 294;
/** Not shown as a cursor: its picture marks the pivot in the view. */
constexpr TCursor crFramePivotMark = 333;

/** Directions d: 1 up, 2 up-right, 3 right, 4 down-right, 5 down, 6 down-left, 7 left,
 *  8 up-left. Each answers crDefault for d = 0 (or a d outside 0..8). */
TCursor FrameResizeCursor(int d);
TCursor FrameRotateCursor(int d);
/** Only up/down (the top and bottom sides' skew) and left/right have one; others crDefault. */
TCursor FrameSkewCursor(int d);

/** Every number of the start-up cursor set, ascending. Only the frames' roles have pictures;
 *  the others stay unregistered, as a cursor whose picture is missing does. */
std::span<const TCursor> CursorSetNumbers();

/** A cursor's picture and hot spot, or nullptr for a number without a picture. The pictures
 *  are drawn on first use and live to the end of the run; no GUI is needed. */
const TBitmap32* LayerCursorImage(TCursor number, QPoint* hotSpot = nullptr);

/** Registers every cursor of the set that has a picture with the screen's cursor table
 *  (RegisterCursor); run at start-up once the GUI application exists. */
void LoadCursorSet();

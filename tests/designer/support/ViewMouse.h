#pragma once
// The mouse on an image view in screen pixels, as the editors' and the tester's tests drive it.

#include "platform/widgets/ImageView.h"

namespace DesignerTest {

inline void ClickView(TImgView32& view, int x, int y, TShiftState keys = 0)
{
    view.MouseDown(TMouseButton::mbLeft, keys | ssLeft, x, y);
    view.MouseUp(TMouseButton::mbLeft, keys, x, y);
}

/** Pressed at (x0, y0), moved through the half-way point to (x1, y1) and let go there. */
inline void DragView(TImgView32& view, int x0, int y0, int x1, int y1, TShiftState keys = 0)
{
    view.MouseDown(TMouseButton::mbLeft, keys | ssLeft, x0, y0);
    view.MouseMove(keys | ssLeft, (x0 + x1) / 2, (y0 + y1) / 2);
    view.MouseMove(keys | ssLeft, x1, y1);
    view.MouseUp(TMouseButton::mbLeft, keys, x1, y1);
}

/** A click where the press and the release are one point, else a drag between them. */
inline void ClickOrDragView(TImgView32& view, QPoint press, QPoint release, TShiftState keys = 0)
{
    if (press == release)
        ClickView(view, press.x(), press.y(), keys);
    else
        DragView(view, press.x(), press.y(), release.x(), release.y(), keys);
}

} // namespace DesignerTest

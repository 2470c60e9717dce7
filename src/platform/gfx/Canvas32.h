#pragma once
// The toolkit canvas on a 32-bit bitmap: pen and brush figures (rectangle, ellipse, rounded
// rectangle), filled rectangles and lines, clipped to a region, as the system's controls draw
// themselves. Qt rasterises each figure without antialiasing into a small mask only; the
// pixels are then written by our own code, so stored colours and alpha stay exact. Figures
// take their corners GDI-style: (x1, y1) inclusive, (x2, y2) exclusive.

#include "platform/core/Colors.h"
#include "platform/gfx/Bitmap32.h"

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <functional>
#include <optional>

class QPainter;

/** pmCopy writes the pen colour; pmNot inverts the red, green and blue under the pen (alpha
 *  stays), so a marker drawn twice in the same place leaves the pixels as they were. */
enum class TPenMode { pmCopy, pmNot };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen32 {
    TColor Color = clBlack;
    /** Widths below 1 draw one pixel wide, as the system does. */
    int Width = 1;
    TPenMode Mode = TPenMode::pmCopy;
    friend bool operator==(const TPen32&, const TPen32&) = default;
};

struct TBrush32 {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    friend bool operator==(const TBrush32&, const TBrush32&) = default;
};

class TCanvas32 {
public:
    explicit TCanvas32(TBitmap32& bitmap) : FBitmap(bitmap) {}

    TPen32 Pen;
    TBrush32 Brush;

    /** Drawing is limited to the region (in bitmap pixels) until ClearClipRegion. */
    void SetClipRegion(const QRegion& region) { FClip = region; }
    void ClearClipRegion() { FClip.reset(); }
    /** Takes a rectangle out of the current clip (the whole bitmap when none is set). */
    void ExcludeClipRect(const QRect& rect);

    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    /** Corners are quarter ellipses of ellipseWidth x ellipseHeight. */
    void RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight);
    /** The brush over the rectangle, right and bottom excluded; the pen is not used. */
    void FillRect(const QRect& rect);
    void MoveTo(int x, int y) { FPenPos = QPoint(x, y); }
    /** A pen line from the pen position; the end point is left out, as the system does. */
    void LineTo(int x, int y);

    /** The pen and brush colours as the canvas writes them (toolkit colours resolved). */
    static TColor32 Opaque(TColor color);

private:
    enum class TFigure { Rect, Ellipse, RoundRect };
    void DrawFigure(TFigure figure, const QRect& box, int ellipseWidth, int ellipseHeight);
    /** Runs paint on a coverage mask around the bounds, then writes brush and pen pixels. */
    void PaintThroughMask(const QRect& figureBounds, const std::function<void(QPainter&)>& paint);
    QRegion EffectiveClip() const;

    TBitmap32& FBitmap;
    std::optional<QRegion> FClip;
    QPoint FPenPos;
};

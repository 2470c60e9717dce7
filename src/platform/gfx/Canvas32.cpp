/*
 * Draws rectangles, ellipses, rounded rectangles and lines on a 32-bit bitmap by first rendering
 * each figure with QPainter into a grayscale mask, without antialiasing, at two levels.
 * PaintThroughMask then turns each mask level into an opaque pen or brush colour, or an inversion,
 * in the bitmap. Every drawing call is limited by EffectiveClip: the optional FClip region
 * intersected with the bitmap's bounds. FillRect skips the mask and fills the clip rectangles
 * directly.
 */
#include "platform/gfx/Canvas32.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>

namespace {

// Mask levels: what the brush covered, and what the pen covered over it.
constexpr uint8_t BrushLevel = 128;
// With antialiasing off, a mask pixel holds only 0, BrushLevel or PenLevel. The pen is painted
// after the brush, so where both cover a pixel the pen's level wins, and pixels left at 0 stay
// unchanged.
constexpr uint8_t PenLevel = 255;

// The mask pen carries only the pen level; the real colour is applied later. A width below 1 still
// draws one pixel.
QPen MaskPen(const TPen32& pen)
{
    QPen p(QColor(PenLevel, PenLevel, PenLevel));
    p.setWidth(std::max(pen.Width, 1));
    p.setJoinStyle(Qt::MiterJoin);
    p.setCapStyle(Qt::SquareCap);
    return p;
}

} // namespace

TColor32 TCanvas32::Opaque(TColor color) { return Color32(ColorToRGB(color) & 0xFFFFFF); }

// Because the clip never reaches outside the bitmap, the ScanLine indexing in PaintThroughMask
// stays in range.
QRegion TCanvas32::EffectiveClip() const
{
    const QRegion bounds(FBitmap.BoundsRect());
    return FClip ? FClip->intersected(bounds) : bounds;
}

// Starts from the effective clip, so the first exclusion on an unclipped canvas yields the bounds
// minus the rectangle.
void TCanvas32::ExcludeClipRect(const QRect& rect) { FClip = EffectiveClip().subtracted(QRegion(rect)); }

void TCanvas32::PaintThroughMask(const QRect& figureBounds, const std::function<void(QPainter&)>& paint)
{
    // The mask covers only the figure (grown by the pen), clipped to the bitmap.
    const int grow = std::max(Pen.Width, 1) + 1;
    const QRegion clip = EffectiveClip();
    // The margin covers the pen's reach outside the figure: a pen of width 3 grows the area by 4
    // pixels on each side.
    const QRect area = figureBounds.adjusted(-grow, -grow, grow, grow).intersected(clip.boundingRect());
    if (area.isEmpty())
        return;
    QImage mask(area.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-area.topLeft());
        p.setClipRegion(clip);
        paint(p);
    }
    const TColor32 brush = Opaque(Brush.Color);
    const TColor32 pen = Opaque(Pen.Color);
    const bool invert = Pen.Mode == TPenMode::pmNot;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* m = mask.constScanLine(y);
        TColor32* row = FBitmap.ScanLine(area.top() + y) + area.left();
        for (int x = 0; x < mask.width(); ++x) {
            // pmNot flips the low 24 bits and keeps the top byte.
            if (m[x] == PenLevel)
                row[x] = invert ? row[x] ^ 0x00FFFFFFu : pen;
            else if (m[x] == BrushLevel)
                row[x] = brush;
        }
    }
    FBitmap.Changed();
}

void TCanvas32::DrawFigure(TFigure figure, const QRect& box, int ellipseWidth, int ellipseHeight)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    PaintThroughMask(box, [&](QPainter& p) {
        p.setPen(MaskPen(Pen));
        p.setBrush(Brush.Style == TBrushStyle::bsSolid ? QBrush(QColor(BrushLevel, BrushLevel, BrushLevel))
                                                       : QBrush(Qt::NoBrush));
        // A one-pixel outline of QRect(x, y, w - 1, h - 1) covers columns x .. x + w - 1, the
        // system's exclusive right and bottom edges.
        const QRect r(box.left(), box.top(), box.width() - 1, box.height() - 1);
        switch (figure) {
        case TFigure::Rect: p.drawRect(r); break;
        case TFigure::Ellipse: p.drawEllipse(r); break;
        case TFigure::RoundRect: p.drawRoundedRect(r, ellipseWidth / 2.0, ellipseHeight / 2.0); break;
        }
    });
}

// x2 and y2 are exclusive, so Rectangle(0, 0, 10, 5) gives a 10 x 5 box.
void TCanvas32::Rectangle(int x1, int y1, int x2, int y2) { DrawFigure(TFigure::Rect, QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), 0, 0); }

void TCanvas32::Ellipse(int x1, int y1, int x2, int y2)
{
    DrawFigure(TFigure::Ellipse, QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), 0, 0);
}

void TCanvas32::RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight)
{
    DrawFigure(TFigure::RoundRect, QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), ellipseWidth, ellipseHeight);
}

void TCanvas32::FillRect(const QRect& rect)
{
    if (Brush.Style == TBrushStyle::bsClear)
        return;
    const TColor32 c = Opaque(Brush.Color);
    // QRect's right() and bottom() are inclusive, so one past each is passed.
    for (const QRect& r : EffectiveClip().intersected(QRegion(rect)))
        FBitmap.FillRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, c);
}

void TCanvas32::LineTo(int x, int y)
{
    const QPoint from = FPenPos;
    FPenPos = QPoint(x, y);
    // The pen position moves even when nothing is drawn.
    if (from == FPenPos)
        return;
    PaintThroughMask(QRect(from, FPenPos).normalized(), [&](QPainter& p) {
        QPen pen = MaskPen(Pen);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(from, FPenPos);
    });
}

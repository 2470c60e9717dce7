#include "platform/widgets/Canvas.h"

#include "platform/gfx/Color32.h"

#include <QFontMetrics>
#include <QPainter>

QColor ToQColor(TColor color) { return QColor::fromRgb(Color32(color)); }

TCanvas::TCanvas(QPainter& painter)
    : FPainter(painter)
    , FFont(painter.font())
{
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    FPainter.save();
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), ToQColor(FBrushColor));
    FPainter.setPen(QPen(ToQColor(FPenColor), 0));
    FPainter.setBrush(Qt::NoBrush);
    // A cosmetic pen outlines a QRect on its last column and row as well, so the width and
    // height given are one less than the pixels covered.
    FPainter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    FPainter.restore();
}

void TCanvas::FillRect(const QRect& rect) { FPainter.fillRect(rect, ToQColor(FBrushColor)); }

void TCanvas::TextRect(const QRect& clip, int x, int y, const QString& text)
{
    if (clip.isEmpty())
        return;
    FPainter.save();
    FPainter.setClipRect(clip, Qt::IntersectClip);
    FPainter.fillRect(clip, ToQColor(FBrushColor));
    FPainter.setFont(FFont);
    FPainter.setPen(ToQColor(FFontColor));
    FPainter.drawText(QPoint(x, y + QFontMetrics(FFont).ascent()), text);
    FPainter.restore();
}

int TCanvas::TextWidth(const QString& text) const { return QFontMetrics(FFont).horizontalAdvance(text); }

int TCanvas::TextHeight(const QString&) const { return QFontMetrics(FFont).height(); }

#include "platform/widgets/Canvas.h"

#include "platform/gfx/Color32.h"

#include <QPainter>

QColor ToQColor(TColor color) { return QColor::fromRgb(Color32(color)); }

const QStaticText& TTextLayoutCache::Layout(const QString& text, const QFont& font)
{
    if (!(font == FFont) || FTexts.size() >= MaxTexts) {
        FTexts.clear();
        FFont = font;
    }
    auto found = FTexts.find(text);
    if (found == FTexts.end()) {
        QStaticText layout(text);
        layout.setTextFormat(Qt::PlainText);
        layout.prepare(QTransform(), font);
        found = FTexts.insert(text, layout);
    }
    return *found;
}

TCanvas::TCanvas(QPainter& painter)
    : FPainter(painter)
    , FFont(painter.font())
    , FMetrics(FFont)
{
}

void TCanvas::SetFont(const QFont& font)
{
    FFont = font;
    FMetrics = QFontMetrics(font);
    FFontApplied = false;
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
    FFilled = QRect();
}

void TCanvas::FillRect(const QRect& rect)
{
    FPainter.fillRect(rect, ToQColor(FBrushColor));
    FFilled = rect;
    FFilledColor = FBrushColor;
}

QPainter& TCanvas::Painter()
{
    // What is drawn through the painter is not known here: nothing counts as filled after it.
    FFilled = QRect();
    FFontApplied = false;
    return FPainter;
}

void TCanvas::TextRect(const QRect& clip, int x, int y, const QString& text)
{
    if (clip.isEmpty())
        return;
    // A cell that FillRect has just filled in this colour is not filled again (a refresh
    // paints every cell, and filling costs about as much as the text).
    if (!(FFilledColor == FBrushColor && FFilled.contains(clip)))
        FPainter.fillRect(clip, ToQColor(FBrushColor));
    FFilled = QRect();
    if (!FFontApplied) {
        FPainter.setFont(FFont);
        FFontApplied = true;
    }
    FPainter.setPen(ToQColor(FFontColor));
    if (FTextCache) {
        const QStaticText& layout = FTextCache->Layout(text, FFont);
        const QSizeF size = layout.size();
        if (x >= clip.left() && y >= clip.top() && x + size.width() <= clip.right() + 1
            && y + size.height() <= clip.bottom() + 1) {
            FPainter.drawStaticText(QPoint(x, y), layout);
            return;
        }
        FPainter.save();
        FPainter.setClipRect(clip, Qt::IntersectClip);
        FPainter.drawStaticText(QPoint(x, y), layout);
        FPainter.restore();
        return;
    }
    FPainter.save();
    FPainter.setClipRect(clip, Qt::IntersectClip);
    FPainter.drawText(QPoint(x, y + FMetrics.ascent()), text);
    FPainter.restore();
}

int TCanvas::TextWidth(const QString& text) const { return FMetrics.horizontalAdvance(text); }

int TCanvas::TextHeight(const QString&) const { return FMetrics.height(); }

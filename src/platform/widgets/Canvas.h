#pragma once
// A drawing surface in the toolkit's terms over a QPainter: a pen colour for outlines, a brush
// colour for fills and a font with its colour, in toolkit colours. Property editors that draw
// their own cells and list rows are written against it, so their rectangles keep the toolkit's
// rule: the right and bottom edges are not part of a shape.

#include "platform/core/Colors.h"

#include <QFont>
#include <QRect>
#include <QString>

class QColor;
class QPainter;

/** The screen colour of a toolkit colour (system colours through the fixed table). */
QColor ToQColor(TColor color);

class TCanvas {
public:
    /** The canvas starts with a black pen, a white brush and the painter's font in black. */
    explicit TCanvas(QPainter& painter);

    QPainter& Painter() { return FPainter; }

    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor color) { FPenColor = color; }
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor color) { FBrushColor = color; }
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& font) { FFont = font; }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color) { FFontColor = color; }

    /** A one-pixel outline in the pen colour on the pixels left..right-1, top..bottom-1, the
     *  inside filled with the brush colour. Nothing when the rectangle is empty. */
    void Rectangle(int left, int top, int right, int bottom);
    /** The rectangle filled with the brush colour. */
    void FillRect(const QRect& rect);
    /** Fills clip with the brush colour, then writes text with its top-left corner at (x, y),
     *  clipped to clip. */
    void TextRect(const QRect& clip, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

private:
    QPainter& FPainter;
    TColor FPenColor = clBlack;
    TColor FBrushColor = clWhite;
    QFont FFont;
    TColor FFontColor = clBlack;
};

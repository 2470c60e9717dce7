#pragma once
// A drawing surface in the toolkit's terms over a QPainter: a pen colour for outlines, a brush
// colour for fills and a font with its colour, in toolkit colours. Property editors that draw
// their own cells and list rows are written against it, so their rectangles keep the toolkit's
// rule: the right and bottom edges are not part of a shape. The canvas sets the painter's pen,
// font and clip as each operation needs them.

#include "platform/core/Colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <QString>

class QColor;
class QPainter;

/** The screen colour of a toolkit colour (system colours through the fixed table). */
QColor ToQColor(TColor color);

/** Laid-out texts of one font, kept between paints: laying out a text costs more than drawing
 *  it, and a view repaints the same texts again and again. */
class TTextLayoutCache {
public:
    /** The text laid out in the font; the cache starts again for another font. */
    const QStaticText& Layout(const QString& text, const QFont& font);

private:
    static constexpr int MaxTexts = 1024;
    QFont FFont;
    QHash<QString, QStaticText> FTexts;
};

class TCanvas {
public:
    /** The canvas starts with a black pen, a white brush and the painter's font in black. */
    explicit TCanvas(QPainter& painter);

    /** The painter itself, for drawing the canvas does not offer. */
    QPainter& Painter();

    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor color) { FPenColor = color; }
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor color) { FBrushColor = color; }
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& font);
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

    /** Texts are laid out through cache from now on (null: each time anew). */
    void SetTextCache(TTextLayoutCache* cache) { FTextCache = cache; }

private:
    QPainter& FPainter;
    TColor FPenColor = clBlack;
    TColor FBrushColor = clWhite;
    QFont FFont;
    QFontMetrics FMetrics;
    TColor FFontColor = clBlack;
    TTextLayoutCache* FTextCache = nullptr;
    /** The rectangle FillRect filled last and its colour, until something else is drawn. */
    QRect FFilled;
    TColor FFilledColor = clBlack;
    bool FFontApplied = false;
};

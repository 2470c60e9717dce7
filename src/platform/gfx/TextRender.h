#pragma once
// Text on 32-bit bitmaps. Qt rasterises the glyphs into a coverage mask only; the colour is
// applied by our own blend. Measuring goes through a replaceable measurer, so label layout can
// be tested without real fonts. Drawing and the Qt measurer need a QGuiApplication.

#include "platform/gfx/Bitmap32.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <memory>

/** A bitmap font: Size in points at 96 pixels per inch (the toolkit's convention), so the
 *  em height in pixels is MulDiv(Size, 96, 72) on every screen. */
struct TFont32 {
    QString Name = QStringLiteral("DejaVu Sans");
    int Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    /** Width in percent of the face's normal width (QFont's stretch): a narrower cut where
     *  the face has one, else the glyphs drawn narrower. */
    int Stretch = 100;
    friend bool operator==(const TFont32&, const TFont32&) = default;
};

/** The Qt font of a TFont32 (pixel size fixed as above, hinting off for stable metrics). */
QFont QFontOf(const TFont32& font, int scale = 1);

/** Answers the size of a text's cell: width of the advance, height of the font's line. */
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual QSize TextExtent(const TFont32& font, const QString& text) = 0;
};

/** QFontMetrics on QFontOf. */
class TQtTextMeasurer : public ITextMeasurer {
public:
    QSize TextExtent(const TFont32& font, const QString& text) override;
};

/** The installed measurer (TQtTextMeasurer until another is set). */
ITextMeasurer& TextMeasurer();
/** Installs a measurer and answers the previous one; nullptr restores the Qt one. */
std::unique_ptr<ITextMeasurer> SetTextMeasurer(std::unique_ptr<ITextMeasurer> measurer);

QSize TextExtent(const TFont32& font, const QString& text);
int TextWidth(const TFont32& font, const QString& text);
int TextHeight(const TFont32& font, const QString& text);

/** Draws text with the top-left corner of its cell at (x, y) in color, blended with the
 *  bitmap's combine mode and master alpha and clipped. aaLevel 0 (or below) draws without
 *  antialiasing (coverage 0 or 255); level n of 1..4 renders at 2^n times the size without
 *  antialiasing and averages each 2^n x 2^n block. Raises the bitmap's change once. */
void RenderText(TBitmap32& bitmap, int x, int y, const QString& text, int aaLevel, TColor32 color,
                const TFont32& font);

/** The coverage mask RenderText would apply, Format_Grayscale8, of the text's cell size. */
QImage TextCoverage(const QString& text, int aaLevel, const TFont32& font);

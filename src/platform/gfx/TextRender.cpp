/*
 * Turns a TFont32 into a Qt font and uses it both to measure text and to rasterise it into a
 * grayscale coverage mask. Measuring goes through one installed measurer, held in a function-local
 * slot that SetTextMeasurer can swap. RenderText builds the mask with TextCoverage and blends the
 * colour through it pixel by pixel, clipped to the bitmap.
 */
#include "platform/gfx/TextRender.h"

#include "platform/core/Rounding.h"
#include "platform/gfx/LineWalk.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

std::unique_ptr<ITextMeasurer>& MeasurerSlot()
{
    // The Qt measurer is created on first use, and the slot owns whichever measurer is installed.
    static std::unique_ptr<ITextMeasurer> slot = std::make_unique<TQtTextMeasurer>();
    return slot;
}

} // namespace

QFont QFontOf(const TFont32& font, int scale)
{
    QFont f(font.Name);
    // The size is clamped to at least 1 and the result is multiplied by the supersampling scale.
    // For example, Size 9 gives MulDiv(9, 96, 72) = 12 pixels, or 48 at scale 4.
    f.setPixelSize(std::max(1, MulDiv(std::max(font.Size, 1), 96, 72)) * std::max(scale, 1));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    // The default 100 is left untouched. Other values are held to 1..4000 before they reach QFont.
    if (font.Stretch != 100)
        f.setStretch(std::clamp(font.Stretch, 1, 4000));
    f.setHintingPreference(QFont::PreferNoHinting);
    // With no hinting and no antialiasing, the big mask holds only 0 or 255, and the grey levels
    // come from the block averaging alone.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    return f;
}

QSize TQtTextMeasurer::TextExtent(const TFont32& font, const QString& text)
{
    const QFontMetrics m(QFontOf(font));
    return QSize(m.horizontalAdvance(text), m.height());
}

ITextMeasurer& TextMeasurer() { return *MeasurerSlot(); }

std::unique_ptr<ITextMeasurer> SetTextMeasurer(std::unique_ptr<ITextMeasurer> measurer)
{
    // The old measurer is moved out before the slot is reassigned, and the caller then owns it.
    std::unique_ptr<ITextMeasurer> previous = std::move(MeasurerSlot());
    MeasurerSlot() = measurer ? std::move(measurer) : std::make_unique<TQtTextMeasurer>();
    return previous;
}

QSize TextExtent(const TFont32& font, const QString& text) { return TextMeasurer().TextExtent(font, text); }
int TextWidth(const TFont32& font, const QString& text) { return TextExtent(font, text).width(); }
int TextHeight(const TFont32& font, const QString& text) { return TextExtent(font, text).height(); }

QImage TextCoverage(const QString& text, int aaLevel, const TFont32& font)
{
    // The scale is 2^aaLevel, with the level held to 0..4; for example, aaLevel 2 gives scale 4.
    const int scale = 1 << std::clamp(aaLevel, 0, 4);
    const QFont big = QFontOf(font, scale);
    const QFontMetrics m(big);
    // The cell is measured on the real font here (not the replaceable measurer): the mask must
    // hold the glyphs actually drawn. Italic overhang gets a little room.
    const int w = (m.horizontalAdvance(text) + scale - 1) / scale + (font.Italic ? m.height() / scale / 3 : 0);
    const int h = (m.height() + scale - 1) / scale;
    if (text.isEmpty() || w <= 0 || h <= 0)
        return QImage();
    // The mask is an exact multiple of the scale, so every block below is complete.
    QImage mask(w * scale, h * scale, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(big);
        p.setPen(QColor(255, 255, 255));
        // The pen is placed at the ascent, so the cell's top edge lies at row 0.
        p.drawText(0, m.ascent(), text);
    }
    if (scale == 1)
        return mask;
    QImage out(w, h, QImage::Format_Grayscale8);
    const int total = scale * scale;
    for (int y = 0; y < h; ++y) {
        uchar* o = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int j = 0; j < scale; ++j) {
                const uchar* s = mask.constScanLine(y * scale + j) + x * scale;
                for (int i = 0; i < scale; ++i)
                    sum += s[i];
            }
            // This takes the rounded mean of the block. For example, at scale 4, 8 of 16 subpixels
            // at 255 give (2040 + 8) / 16 = 128.
            o[x] = uchar((sum + total / 2) / total);
        }
    }
    return out;
}

void RenderText(TBitmap32& bitmap, int x, int y, const QString& text, int aaLevel, TColor32 color,
                const TFont32& font)
{
    const QImage mask = TextCoverage(text, aaLevel, font);
    // A null mask for empty text has no rows, so only the change is raised.
    for (int j = 0; j < mask.height(); ++j) {
        const int ty = y + j;
        if (ty < 0 || ty >= bitmap.Height())
            continue;
        const uchar* m = mask.constScanLine(j);
        for (int i = 0; i < mask.width(); ++i) {
            const int tx = x + i;
            if (tx >= 0 && tx < bitmap.Width())
                BlendCoverageAt(bitmap, tx, ty, color, m[i]);
        }
    }
    bitmap.Changed();
}

#pragma once
// The phone's label fonts: the sizes the phone offers and the face and size that draw each
// on the PC. Filled once at start-up; read-only afterwards.

#include <QString>
#include <array>
#include <span>

constexpr int MaxLabelFontSizes = 11;
constexpr int MaxLabelFonts = 10;

struct TFontsRec {
    QString Name; // empty marks a free slot
    int SizeCount = 0;
    std::array<int, MaxLabelFontSizes> Sizes{};
    QString FaceName;
    std::array<int, MaxLabelFontSizes> DrawSizes{};
};

/** The ten slots; the defaults are registered on first use. */
const std::array<TFontsRec, MaxLabelFonts>& LabelFonts();

/** Fills the first free slot; nothing for an empty name, a name already listed (without regard
 *  to case) or a full table. Sizes and drawSizes give SizeCount entries (at most 11). */
void RegisterLabelFont(const QString& name, std::span<const int> sizes, const QString& faceName,
                       std::span<const int> drawSizes);
/** The seven phone fonts, "SwissA" first. */
void RegisterDefaultLabelFonts();

/** The slot of the font (without regard to case; the last when several match); -1 when none. */
int IndexOfLabelFont(const QString& name);
/** -1 for an unknown font; size when the font offers it; otherwise the font's first size. */
int ValidLabelFontSize(const QString& name, int size);
/** The face that draws the font; the name itself for an unknown font. */
QString GetLabelFontFaceName(const QString& name);
/** The PC size that draws size: that of the size itself, else of the last listed size below
 *  it; size unchanged for an unknown font or when no listed size is below it. */
int GetLabelFontDrawSize(const QString& name, int size);

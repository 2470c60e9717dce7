#pragma once
// The installed faces that draw the phone's label fonts here. The phone's faces ("SwissA",
// "Calc", "Digital", ...) do not exist on Linux: one table maps each to a face of the
// fonts-dejavu-core and fonts-dseg packages. Measuring goes through the replaceable text
// measurer (TextRender.h), so layout tests do not depend on the machine's fonts.

#include "platform/gfx/TextRender.h"

#include <QString>

/** The installed face for a label font's face name (without regard to case); a face the
 *  table does not know is taken as it is. */
QString InstalledLabelFace(const QString& faceName);

/** The largest PC size a label is drawn at. */
constexpr int MaxLabelDrawSize = 512;

/** The bitmap font that draws a label font at one of its phone sizes: the font's face
 *  (GetLabelFontFaceName) substituted as above (the Swiss face narrowed to 87 percent, as the
 *  phone's is narrow), its PC size (GetLabelFontDrawSize, within
 *  1..MaxLabelDrawSize), bold when asked, else plain. */
TFont32 LabelFont32(const QString& fontName, int fontSize, bool bold);

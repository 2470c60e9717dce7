#pragma once
// The phone shell's own pictures at their sizes: the status bars, the TODAY list's top and
// bottom parts, the menus with their masks, and the designer's About picture.

#include "Glyphs.h"

#include <QImage>
#include <vector>

QImage ScreenUp();           // 208 x 25
QImage ScreenDown();         // 208 x 19
QImage TodayUp();            // 208 x 71, transparent where the list's texts go
QImage TodayDown();          // 208 x 94
/** The shell version 4.xx menu preview (208 x 320) or its mask. */
QImage MenuZn4xx(bool mask);
/** The page behind the skin properties' menu preview (208 x 320) and dialog preview
 *  (208 x 160). */
QImage PreviewMenuBackdrop();
QImage PreviewDialogBackdrop();
/** The tester's menus 0 (main), 1 (Tasks), 2 (Uni), 3 (New), 4 (Favourites), or their masks. */
QImage TesterMenu(int menu, bool mask);
QImage AboutPicture();       // 320 x 150
/** One row of icons of size x size; background Qt::transparent or a colour. */
QImage GlyphStrip(const std::vector<Glyph>& glyphs, int size, QColor background);

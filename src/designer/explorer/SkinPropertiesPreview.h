#pragma once
// The skin properties' live previews: the phone shell's menu (as shell 3.xx or 4.xx lays it
// out) and its "About current skin" dialog, drawn in the skin's six menu colours onto layers
// of 208 x 320 and 208 x 160 pixels. Headless: the frame shows the layers over its views.
//
// Coordinates are the phone's screen pixels. Every rectangle is filled including both corners
// given and every line includes both end points; what lies outside the layer is clipped.

#include "platform/gfx/Color32.h"

#include <QString>

class TBitmap32;
class TSkinComponent;

/** The six menu colours as the previews draw them: opaque, system colours resolved, and a
 *  colour that is none shown as the shell's own default for it. */
struct TMenuPreviewColors {
    TColor32 Background;        // B: the menu body
    TColor32 Foreground;        // F: the menu texts
    TColor32 Highlight;         // H: the selected row and the dialog's title bar
    TColor32 HighlightText;     // HT: the selected row's text
    TColor32 DialogBackground;
    TColor32 ButtonFace;
};

/** The texts the dialog preview shows. */
struct TDialogPreviewTexts {
    QString TITLE;
    QString AUTHOR;
    QString COMMENT;
};

namespace SkinPreview {
inline constexpr int MenuWidth = 208;
inline constexpr int MenuHeight = 320;
inline constexpr int DialogWidth = 208;
inline constexpr int DialogHeight = 160;
/** The frames and separators. */
inline constexpr TColor32 Grey = 0xFF7F7F7Fu;
/** The line under the menus that names the shell version. */
inline constexpr TColor32 VersionTextColor = 0xFFFF0000u;
/** The shell's defaults for a colour that is none: the toolkit's $EACA8E for the backgrounds
 *  and the button face, $B37204 for the highlight. */
inline constexpr TColor32 DefaultBackground = 0xFF8ECAEAu;
inline constexpr TColor32 DefaultHighlight = 0xFF0472B3u;
/** The label font every preview text is drawn in. */
inline const QString FontName = QStringLiteral("SwissA");
}

/** The skin's colours as the previews take them. */
TMenuPreviewColors MenuPreviewColors(const TSkinComponent& skin);
TDialogPreviewTexts DialogPreviewTexts(const TSkinComponent& skin);

/** The 3.xx menu with its "New" submenu open, on the layer (made 208 x 320) cleared to
 *  transparent white. */
void DrawMenu3Preview(TBitmap32& layer, const TMenuPreviewColors& colors);
/** The 4.xx menu likewise; then the menu artwork drawn over the whole layer with its mask
 *  (mask brightness = opacity), when both are given. */
void DrawMenu4Preview(TBitmap32& layer, const TMenuPreviewColors& colors, const TBitmap32* artwork,
                      const TBitmap32* artworkMask);
/** The dialog on the layer (made 208 x 160) cleared to transparent white. */
void DrawDialogPreview(TBitmap32& layer, const TMenuPreviewColors& colors, const TDialogPreviewTexts& texts);

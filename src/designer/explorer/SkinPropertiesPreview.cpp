/*
 * Draws the explorer's three skin previews from plain values. MenuPreviewColors turns the skin's
 * six colours into 32-bit colours, putting a shell default in place of clNone, and
 * DialogPreviewTexts copies the three texts the dialog shows; the draw functions read no skin,
 * only these values. Each draw function works inside BeginUpdate/EndUpdate. It resizes and clears
 * the layer, then paints in layers: bodies, highlight bands, then the texts from fixed row tables.
 * It calls Changed once at the end. Later fills cover earlier ones, so the order of steps sets
 * what shows where rectangles overlap.
 */
#include "designer/explorer/SkinPropertiesPreview.h"

#include "designer/canvas/UnitEditorLayers.h"
#include "document/XSkin.h"
#include "imaging/files/XGR32_Procedures.h"
#include "platform/gfx/Bitmap32.h"

#include <span>

namespace {

using namespace SkinPreview;

// The label sizes of the previews (the SwissA font draws them at 10 and 8 points).
constexpr int MenuTextSize = 13;
constexpr int DialogTextSize = 10;

// One menu row's text; the highlighted row is drawn in the highlight text colour.
struct TMenuText {
    // X and Y are the label's position as handed to DrawLabelText; Highlighted defaults to false,
    // so only the selected row needs a fourth initializer.
    const char* Text;
    int X;
    int Y;
    bool Highlighted = false;
};

// The shell's menus as the previews show them: the main menu with "New" selected and its
// submenu open with "SMS" selected.
const TMenuText Menu3Texts[] = {
    {"Desktop", 12, 60}, {"Select page", 13, 84}, {"New", 12, 109, true}, {"Run", 12, 129},
    {"Connection", 12, 148}, {"Skin", 12, 171}, {"Settings", 12, 191}, {"About", 12, 215},
    {"Reg. info", 12, 235}, {"Exit", 12, 260},
};
// The y of each grey separator line across the 3.xx main menu body, each lying between two text
// rows: 79 falls between "Desktop" at 60 and "Select page" at 84.
const int Menu3SeparatorYs[] = {79, 104, 167, 211, 255};
// The submenu rows start at x 85, inside the submenu body that DrawMenu3Preview fills from x 78;
// the "SMS" row at y 132 lies in the highlight band from 132 to 150.
const TMenuText Menu3SubTexts[] = {
    {"Call", 85, 112}, {"SMS", 85, 132, true}, {"Contact", 85, 151}, {"Calendar entry", 85, 170},
    {"Todo", 85, 189}, {"MMS", 85, 207}, {"Email", 85, 226}, {"Voice note", 85, 245},
};
// The 4.xx tables have no separator list; only fills and the artwork drawn over them make up that
// menu.
const TMenuText Menu4Texts[] = {
    {"Desktop", 28, 26}, {"Select page", 28, 51}, {"New", 28, 76, true}, {"Run", 28, 95},
    {"Favourites", 28, 115}, {"Tasks", 28, 134}, {"Connection", 28, 152}, {"Skin", 28, 177},
    {"Customaze keys", 28, 202}, {"Settings", 28, 222}, {"More", 28, 246},
};
const TMenuText Menu4SubTexts[] = {
    {"Call", 85, 80}, {"SMS", 85, 99, true}, {"Contact", 85, 118}, {"Calendar entry", 85, 137},
    {"Todo", 85, 156}, {"MMS", 85, 174}, {"Email", 85, 194}, {"Voice note", 86, 213},
};

// FillRect takes its right and bottom as exclusive, so one is added: (4, 55, 111, 283) fills 108 ×
// 229 pixels.
void FillInclusive(TBitmap32& layer, int x1, int y1, int x2, int y2, TColor32 color)
{
    layer.FillRect(x1, y1, x2 + 1, y2 + 1, color);
}

// Every label goes through here, so all previews use the one face in SkinPreview::FontName.
void DrawText(TBitmap32& layer, const QString& text, int x, int y, int size, TColor32 color, bool bold)
{
    DrawLabelText(layer, text, x, y, FontName, size, color, bold);
}

// All menu rows are bold at the menu size; a highlighted row takes HighlightText so it stays
// readable on the Highlight band drawn beneath it beforehand.
void DrawMenuTexts(TBitmap32& layer, std::span<const TMenuText> texts, const TMenuPreviewColors& colors)
{
    for (const TMenuText& t : texts)
        DrawText(layer, QString::fromLatin1(t.Text), t.X, t.Y, MenuTextSize,
                 t.Highlighted ? colors.HighlightText : colors.Foreground, true);
}

// The layer is resized before clearing, so the whole new area starts transparent white and
// unpainted pixels let the frame's view show through.
void ClearLayer(TBitmap32& layer, int width, int height)
{
    layer.SetSize(width, height);
    layer.Clear(clTransparentWhite32);
}

// clNone picks the fallback; every other colour goes through Color32.
TColor32 OrDefault(TColor color, TColor32 fallback)
{
    return color == clNone ? fallback : Color32(color);
}

} // namespace

TMenuPreviewColors MenuPreviewColors(const TSkinComponent& skin)
{
    // The initializer order must follow TMenuPreviewColors' fields; without a colour, the
    // foreground becomes black and the highlight text white.
    return {
        OrDefault(skin.ColorForBackground(), DefaultBackground),
        OrDefault(skin.ColorForForeground(), clBlack32),
        OrDefault(skin.ColorForHighlight(), DefaultHighlight),
        OrDefault(skin.ColorForHighlightText(), clWhite32),
        OrDefault(skin.ColorForDialogBackground(), DefaultBackground),
        OrDefault(skin.ColorForButtonFace(), DefaultBackground),
    };
}

TDialogPreviewTexts DialogPreviewTexts(const TSkinComponent& skin)
{
    return {skin.TITLE(), skin.AUTHOR(), skin.COMMENT()};
}

void DrawMenu3Preview(TBitmap32& layer, const TMenuPreviewColors& colors)
{
    layer.BeginUpdate();
    ClearLayer(layer, MenuWidth, MenuHeight);
    // The grey frame from x 4 to 111, then the body one pixel inside it, leaves a one-pixel grey
    // border.
    FillInclusive(layer, 4, 55, 111, 283, Grey);
    FillInclusive(layer, 5, 56, 110, 282, colors.Background);
    // The band from y 106 to 126 lies under the "New" row at y 109.
    FillInclusive(layer, 6, 106, 110, 126, colors.Highlight);
    DrawMenuTexts(layer, Menu3Texts, colors);
    for (int y : Menu3SeparatorYs)
        layer.HorzLineS(5, y, 110, Grey);
    // The submenu is drawn after the main menu, so its frame and body cover the main menu where
    // both span x 77 to 111.
    FillInclusive(layer, 77, 109, 203, 269, Grey);
    FillInclusive(layer, 78, 110, 202, 268, colors.Background);
    FillInclusive(layer, 79, 132, 201, 150, colors.Highlight);
    DrawMenuTexts(layer, Menu3SubTexts, colors);
    DrawText(layer, QStringLiteral("For Zentrel 3.xx"), 50, 283, MenuTextSize, VersionTextColor, true);
    layer.EndUpdate();
    layer.Changed();
}

void DrawMenu4Preview(TBitmap32& layer, const TMenuPreviewColors& colors, const TBitmap32* artwork,
                      const TBitmap32* artworkMask)
{
    layer.BeginUpdate();
    ClearLayer(layer, MenuWidth, MenuHeight);
    // The 4.xx menu has no grey frame; the artwork drawn last supplies the frames.
    FillInclusive(layer, 1, 22, 147, 268, colors.Background);
    FillInclusive(layer, 1, 73, 147, 92, colors.Highlight);
    DrawMenuTexts(layer, Menu4Texts, colors);
    // The submenu body, drawn after the main menu, covers it from x 58 to 147; its band from y 96
    // to 115 lies under "SMS" at y 99.
    FillInclusive(layer, 58, 76, 201, 234, colors.Background);
    FillInclusive(layer, 58, 96, 201, 115, colors.Highlight);
    DrawMenuTexts(layer, Menu4SubTexts, colors);
    DrawText(layer, QStringLiteral("For Zentrel 4.xx"), 50, 283, MenuTextSize, VersionTextColor, true);
    // The artwork brings the frames, icons and the top bar; its mask keeps the bodies open.
    DrawMaskedBitmap32(artwork, &layer, artworkMask);
    layer.EndUpdate();
    layer.Changed();
}

void DrawDialogPreview(TBitmap32& layer, const TMenuPreviewColors& colors, const TDialogPreviewTexts& texts)
{
    layer.BeginUpdate();
    ClearLayer(layer, DialogWidth, DialogHeight);
    // The dialog spans the phone's full width: its right edge (x = 208) lies outside the layer.
    FillInclusive(layer, 0, 37, 208, 141, colors.DialogBackground);
    // The title bar covers the top 23 rows of the dialog band (y 37 to 59), and the black line is
    // drawn after it so it stays on the bar's top edge.
    FillInclusive(layer, 0, 37, 208, 59, colors.Highlight);
    layer.HorzLineS(0, 37, 208, clBlack32);
    DrawText(layer, QStringLiteral("About current skin:"), 10, 39, MenuTextSize, colors.HighlightText, true);
    // The three text lines step down 15 pixels (62, 77, 92); COMMENT is drawn without a label.
    DrawText(layer, QStringLiteral("Name: ") + texts.TITLE, 10, 62, DialogTextSize, colors.Foreground, false);
    DrawText(layer, QStringLiteral("Author: ") + texts.AUTHOR, 10, 77, DialogTextSize, colors.Foreground, false);
    DrawText(layer, texts.COMMENT, 10, 92, DialogTextSize, colors.Foreground, false);
    // The black rectangle is one pixel larger than the button face on the left and top, and two on
    // the right and bottom; the white lines along the face's top and left give it a raised edge.
    FillInclusive(layer, 127, 112, 201, 136, clBlack32);
    FillInclusive(layer, 128, 113, 199, 134, colors.ButtonFace);
    layer.HorzLineS(128, 114, 200, clWhite32);
    layer.VertLineS(129, 113, 134, clWhite32);
    DrawText(layer, QStringLiteral("Continue"), 136, 116, MenuTextSize, colors.HighlightText, true);
    layer.EndUpdate();
    layer.Changed();
}

/*
 * Checks the skin-properties previews pixel by pixel. MenuPreviewColors turns a skin component's
 * six colour properties into opaque 32-bit colours. DrawMenu3Preview, DrawMenu4Preview and
 * DrawDialogPreview paint those colours into a layer bitmap, and each draw call sizes that layer
 * itself. The drawing tests pass the fixed kColors, so each expected pixel can be named by the
 * colour it must hold. They probe each rectangle's corners and the pixel just outside it, which
 * pins both edges exactly. Texts are checked by counting pixels of a colour in a box, so the exact
 * glyph shapes don't matter.
 */
#include "designer/explorer/SkinPropertiesPreview.h"

#include "designer/app/ProgramModule.h"
#include "document/XSkin.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Blend.h"

#include <gtest/gtest.h>

namespace {

using namespace SkinPreview;

// Six colours that differ from each other and from what the previews draw themselves.
const TMenuPreviewColors kColors{
    0xFF2040C0u, // B
    0xFF00A000u, // F
    0xFFC02080u, // H
    0xFFFFFF00u, // HT
    0xFF40C0C0u, // dialog background
    0xFFC0A040u, // button face
};
// Short names for the colours the pixel tables expect; Foreground and HighlightText appear only in
// text counts, so they are read through kColors instead.
const TColor32 B = kColors.Background, H = kColors.Highlight, DB = kColors.DialogBackground,
               Face = kColors.ButtonFace;
// The colour the tests expect wherever no shape is drawn, for example left of a frame or below a
// menu.
constexpr TColor32 TW = clTransparentWhite32;

// One probe: the pixel at X, Y must equal Expected, and What names the spot in a failure message.
struct TPixelCase {
    int X, Y;
    TColor32 Expected;
    const char* What;
};

// Each case uses EXPECT_EQ, so one run reports every wrong pixel rather than stopping at the
// first; std::hex comes after the coordinates, so they stay decimal and only the found colour
// prints in hex.
void ExpectPixels(const TBitmap32& layer, std::initializer_list<TPixelCase> cases)
{
    for (const TPixelCase& c : cases)
        EXPECT_EQ(layer.Pixel(c.X, c.Y), c.Expected) << c.What << " at " << c.X << "," << c.Y << std::hex
                                                     << " is " << layer.Pixel(c.X, c.Y);
}

// How many pixels of colour lie in the rectangle (right and bottom included).
int CountColor(const TBitmap32& layer, int x1, int y1, int x2, int y2, TColor32 color)
{
    int n = 0;
    // Both bounds are inclusive, so the box (12, 60, 76, 75) covers 65 by 16 pixels.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += layer.Pixel(x, y) == color;
    return n;
}

// A freshly made skin sets none of its colours, so every entry falls back to a default;
// background, dialog background and button face share one value.
TEST(SkinPropertiesPreview, AllSixColoursNoneDrawInTheShellsDefaults)
{
    TSkinComponent skin;
    const TMenuPreviewColors c = MenuPreviewColors(skin);
    EXPECT_EQ(c.Background, 0xFF8ECAEAu);
    EXPECT_EQ(c.Foreground, 0xFF000000u);
    EXPECT_EQ(c.Highlight, 0xFF0472B3u);
    EXPECT_EQ(c.HighlightText, 0xFFFFFFFFu);
    EXPECT_EQ(c.DialogBackground, 0xFF8ECAEAu);
    EXPECT_EQ(c.ButtonFace, 0xFF8ECAEAu);
}

// Each setter exercises one conversion: TColor's byte order reversed into 32-bit ARGB, a system
// colour resolved, black kept as a real colour, and a stray high byte dropped in favour of full
// alpha.
TEST(SkinPropertiesPreview, SetColoursAreTakenOpaqueWithSystemColoursResolved)
{
    TSkinComponent skin;
    skin.SetColorForBackground(clRed);
    // 0x00563412 holds red 0x12, green 0x34 and blue 0x56, so the 32-bit result reads 0xFF123456.
    skin.SetColorForForeground(0x00563412);                 // $00BBGGRR
    skin.SetColorForHighlight(clBtnFace);                   // a system colour
    skin.SetColorForHighlightText(clBlack);                 // black is a colour, not none
    // The 0x7F top byte is discarded: the expected result is 0xFF00FF00, the same green at full
    // alpha.
    skin.SetColorForDialogBackground(TColor(0x7F00FF00));   // a high byte carries no colour
    skin.SetColorForButtonFace(clWhite);
    const TMenuPreviewColors c = MenuPreviewColors(skin);
    EXPECT_EQ(c.Background, 0xFFFF0000u);
    EXPECT_EQ(c.Foreground, 0xFF123456u);
    // The system colour is compared with its ColorToRGB value, must have alpha 0xFF, and must
    // differ from the highlight default, which shows it was really taken.
    EXPECT_EQ(c.Highlight, Color32(ColorToRGB(clBtnFace)));
    EXPECT_EQ(c.Highlight >> 24, 0xFFu);
    EXPECT_NE(c.Highlight, 0xFF0472B3u);
    EXPECT_EQ(c.HighlightText, 0xFF000000u);
    EXPECT_EQ(c.DialogBackground, 0xFF00FF00u);
    EXPECT_EQ(c.ButtonFace, 0xFFFFFFFFu);
}

// Menu3 draws a grey-framed menu with separators and a highlighted row, with an open submenu
// overlapping it on the right; each rectangle's corners and its outside neighbours are probed, so
// an off-by-one at either inclusive edge fails.
TEST(SkinPropertiesPreview, Menu3FillsItsRectanglesIncludingBothCorners)
{
    TBitmap32 layer;
    DrawMenu3Preview(layer, kColors);
    // DrawMenu3Preview sizes the empty layer to 208 by 320 itself, and every probe coordinate
    // below assumes that size.
    ASSERT_EQ(layer.Width(), 208);
    ASSERT_EQ(layer.Height(), 320);
    // The frame is one pixel wide: columns 4 and 111 are grey and columns 5 to 110 are body, so
    // the body spans 106 columns.
    ExpectPixels(layer, {
        {4, 55, Grey, "frame, top-left"}, {111, 55, Grey, "frame, top-right"},
        {4, 283, Grey, "frame, bottom-left"}, {111, 283, Grey, "frame, bottom-right"},
        {3, 55, TW, "left of the frame"}, {112, 100, TW, "right of the frame"},
        {4, 54, TW, "above the frame"}, {4, 284, TW, "below the frame"},
        {5, 56, B, "body, top-left"}, {110, 282, B, "body, bottom-right"}, {5, 282, B, "body, bottom-left"},
        {6, 106, H, "highlight, top-left"}, {110, 106, H, "highlight, top-right"}, {6, 126, H, "highlight, bottom-left"},
        // the open submenu covers the highlight's right end from its row 109 on
        {76, 126, H, "highlight, last row beside the submenu"}, {77, 126, Grey, "the submenu's frame over it"},
        {5, 106, B, "left of the highlight"}, {6, 105, B, "above the highlight"}, {6, 127, B, "below the highlight"},
        {5, 79, Grey, "separator, first pixel"}, {110, 79, Grey, "separator, last pixel"},
        {5, 80, B, "below a separator"}, {5, 255, Grey, "last separator"},
        {77, 109, Grey, "submenu frame, top-left"}, {203, 109, Grey, "submenu frame, top-right"},
        {77, 269, Grey, "submenu frame, bottom-left"}, {203, 269, Grey, "submenu frame, bottom-right"},
        {204, 150, TW, "right of the submenu"}, {203, 270, TW, "below the submenu"},
        {78, 110, B, "submenu body, top-left"}, {202, 268, B, "submenu body, bottom-right"},
        {79, 132, H, "submenu highlight, top-left"}, {201, 150, H, "submenu highlight, bottom-right"},
        {78, 132, B, "left of the submenu highlight"}, {202, 150, B, "right of the submenu highlight"},
        {79, 151, B, "below the submenu highlight"},
    });
}

// Counts text pixels in a box around each label: the unselected label may use only Foreground and
// the selected ones only HighlightText; Menu4 is then drawn into the same layer and checked the
// same way.
TEST(SkinPropertiesPreview, MenuTextsTakeTheForegroundAndTheSelectedRowsTheHighlightText)
{
    TBitmap32 layer;
    DrawMenu3Preview(layer, kColors);
    // "Desktop" (Y 60) in F on the body; "New" (Y 109) in HT on the highlight; "SMS" in HT on
    // the submenu's highlight; the version line in red below the menu.
    EXPECT_GT(CountColor(layer, 12, 60, 76, 75, kColors.Foreground), 20);
    // No HighlightText pixels in the unselected row shows that the two text colours are not
    // swapped.
    EXPECT_EQ(CountColor(layer, 12, 60, 76, 75, kColors.HighlightText), 0);
    EXPECT_GT(CountColor(layer, 12, 109, 40, 124, kColors.HighlightText), 10);
    EXPECT_EQ(CountColor(layer, 12, 109, 40, 124, kColors.Foreground), 0);
    EXPECT_GT(CountColor(layer, 85, 132, 120, 148, kColors.HighlightText), 10);
    // The version line lies below the frame's bottom row 283 and uses the fixed VersionTextColor,
    // not a skin colour.
    EXPECT_GT(CountColor(layer, 50, 284, 160, 300, VersionTextColor), 30);

    // With both bitmap pointers null, the counts see only what the preview itself paints.
    DrawMenu4Preview(layer, kColors, nullptr, nullptr);
    EXPECT_GT(CountColor(layer, 28, 26, 90, 40, kColors.Foreground), 20);
    EXPECT_GT(CountColor(layer, 28, 76, 56, 90, kColors.HighlightText), 10);
    EXPECT_GT(CountColor(layer, 85, 99, 120, 113, kColors.HighlightText), 10);
    EXPECT_GT(CountColor(layer, 50, 284, 160, 300, VersionTextColor), 30);
}

// Menu4 has no frame: its body starts at x 1, y 22, and the submenu's body runs on from column
// 148, right past the main body's last column 147.
TEST(SkinPropertiesPreview, Menu4FillsItsRectanglesIncludingBothCorners)
{
    TBitmap32 layer;
    DrawMenu4Preview(layer, kColors, nullptr, nullptr);
    ASSERT_EQ(layer.Width(), 208);
    ASSERT_EQ(layer.Height(), 320);
    // Column 148 is transparent at y 268 but body colour at y 76, because the submenu, spanning y
    // 76 to 234, fills it there.
    ExpectPixels(layer, {
        {1, 22, B, "body, top-left"}, {147, 268, B, "body, bottom-right"}, {1, 268, B, "body, bottom-left"},
        {0, 22, TW, "left of the body"}, {148, 268, TW, "right of the body"},
        {1, 21, TW, "above the body"}, {1, 269, TW, "below the body"},
        {1, 73, H, "highlight, top-left"}, {147, 74, H, "highlight, right end"}, {1, 92, H, "highlight, bottom-left"},
        {1, 72, B, "above the highlight"}, {1, 93, B, "below the highlight"},
        {58, 76, B, "submenu, top-left"}, {201, 234, B, "submenu, bottom-right"},
        {148, 76, B, "submenu beside the body"}, {148, 75, TW, "above the submenu"},
        {202, 234, TW, "right of the submenu"}, {201, 235, TW, "below the submenu"},
        {58, 96, H, "submenu highlight, top-left"}, {201, 115, H, "submenu highlight, bottom-right"},
        {201, 95, B, "above the submenu highlight"}, {201, 116, B, "below the submenu highlight"},
        {202, 115, TW, "right of the submenu highlight"},
    });
}

// A mask the size of the layer decides, pixel by pixel, how much of the artwork covers everything
// below it: white shows the artwork, black leaves the preview or the cleared layer, and grey
// blends.
TEST(SkinPropertiesPreview, Menu4ArtworkIsDrawnThroughItsMaskOverTheWholeLayer)
{
    TBitmap32 artwork(208, 320), mask(208, 320);
    artwork.Clear(0xFF00FF00u);
    mask.Clear(clBlack32);
    mask.FillRect(0, 0, 208, 20, clWhite32);     // a top bar
    mask.SetPixel(180, 200, 0xFF808080u);        // half opaque over the submenu body
    mask.SetPixel(5, 300, clWhite32);            // outside the menus
    TBitmap32 layer;
    DrawMenu4Preview(layer, kColors, &artwork, &mask);
    ExpectPixels(layer, {
        {0, 0, 0xFF00FF00u, "the artwork where the mask is white"},
        {207, 19, 0xFF00FF00u, "the artwork's last masked pixel"},
        {1, 22, B, "the body where the mask is black"},
        {5, 300, 0xFF00FF00u, "the artwork over the cleared layer"},
        {6, 300, TW, "the cleared layer where the mask is black"},
    });
    // mask brightness is the artwork's opacity
    EXPECT_EQ(layer.Pixel(180, 200), CombinePixel(SetAlpha(0xFF00FF00u, 0x80), B, TCombineMode::cmBlend, 255));
}

// Uses the real menu artwork and mask from the data module's image store, and checks that the mask
// leaves the bodies and highlights uncovered, so they keep the skin's colours.
TEST(SkinPropertiesPreview, Menu4WithTheDataModulesArtworkKeepsTheBodiesInTheSkinsColours)
{
    TSkinModule module;
    TBitmap32 artwork, mask;
    // LoadStoreBitmap fills the passed bitmap from the store entry named by the index.
    module.LoadStoreBitmap(ImageStoreIndex::MenuZn4xx, artwork);
    module.LoadStoreBitmap(ImageStoreIndex::MenuZn4xxMasked, mask);
    TBitmap32 layer;
    DrawMenu4Preview(layer, kColors, &artwork, &mask);
    ExpectPixels(layer, {
        {140, 60, B, "the main menu's body"},
        {100, 74, H, "the main menu's highlight"},
        {180, 200, B, "the submenu's body"},
        {180, 100, H, "the submenu's highlight"},
    });
    // the top bar is the artwork's own
    EXPECT_EQ(layer.Pixel(100, 5), artwork.Pixel(100, 5));
}

// The dialog's lines reach x 208 on a 208-wide layer; the probes at x 207 and at x 0 of the
// following rows show the drawing stops at the edge rather than spilling into the next row.
TEST(SkinPropertiesPreview, DialogIsClippedAtTheLayersRightEdgeAndFillsItsCorners)
{
    TBitmap32 layer;
    // The third field is the comment; an empty QString leaves its row blank, as the next test
    // checks.
    DrawDialogPreview(layer, kColors, {QStringLiteral("Demo"), QStringLiteral("Ann"), QString()});
    ASSERT_EQ(layer.Width(), 208);
    // The dialog fills rows 37 to 141 of a 160-row layer: a black top line at 37, the title bar
    // from 38 to 59, then the body down to 141.
    ASSERT_EQ(layer.Height(), 160);
    // The button is a black outline from x 127 to 201 and y 112 to 136; its face ends at x 199 and
    // y 134, so the dark edge is two pixels wide on the right and bottom, while white lines run
    // along row 114 and column 129.
    ExpectPixels(layer, {
        {0, 36, TW, "above the dialog"}, {207, 36, TW, "above the dialog, right"},
        {0, 37, clBlack32, "the top line, left"}, {207, 37, clBlack32, "the top line at the clipped x = 208"},
        // x = 208 of rows 37 and 141 would land at x = 0 of the next row if it were not clipped
        {0, 38, H, "the title bar below the line"}, {207, 59, H, "the title bar, bottom-right"},
        {0, 60, DB, "the body below the title bar"}, {207, 141, DB, "the body, bottom-right"},
        {0, 141, DB, "the body, bottom-left"}, {0, 142, TW, "below the dialog"}, {207, 142, TW, "below, right"},
        {127, 112, clBlack32, "the button's edge, top-left"}, {201, 112, clBlack32, "the edge, top-right"},
        {127, 136, clBlack32, "the edge, bottom-left"}, {201, 136, clBlack32, "the edge, bottom-right"},
        {126, 112, DB, "left of the button"}, {202, 137, DB, "right of and below the button"},
        {128, 113, Face, "the face, top-left"}, {199, 134, Face, "the face, bottom-right"},
        {130, 113, Face, "the face right of the light line"}, {200, 113, clBlack32, "right of the face"},
        {200, 135, clBlack32, "below the face"},
        {128, 114, clWhite32, "the light line's first pixel"}, {200, 114, clWhite32, "its last pixel"},
        {129, 113, clWhite32, "the upright light line's top"}, {129, 134, clWhite32, "its bottom"},
        {129, 135, clBlack32, "below the upright line"},
    });
}

// Counts text pixels row by row: the caption in the title bar, then three 15-pixel rows in the
// body, then the button label on the face.
TEST(SkinPropertiesPreview, DialogTextsStandOnTheirRowsInTheirColours)
{
    TBitmap32 withComment, without;
    DrawDialogPreview(without, kColors, {QStringLiteral("Demo"), QStringLiteral("Ann"), QString()});
    DrawDialogPreview(withComment, kColors, {QStringLiteral("Demo"), QStringLiteral("Ann"), QStringLiteral("Blue")});
    // the title bar's caption in HT, the three rows in F
    EXPECT_GT(CountColor(without, 10, 39, 150, 58, kColors.HighlightText), 30);
    EXPECT_GT(CountColor(without, 10, 62, 120, 76, kColors.Foreground), 20);
    EXPECT_GT(CountColor(without, 10, 77, 120, 91, kColors.Foreground), 20);
    // an empty comment draws nothing on its row; a comment does
    EXPECT_EQ(CountColor(without, 10, 92, 120, 106, kColors.Foreground), 0);
    EXPECT_GT(CountColor(withComment, 10, 92, 120, 106, kColors.Foreground), 10);
    // The button label is drawn in HighlightText on the button face.
    EXPECT_GT(CountColor(without, 136, 116, 198, 133, kColors.HighlightText), 10);

    // the name row follows the title
    TBitmap32 other;
    DrawDialogPreview(other, kColors, {QStringLiteral("Other"), QStringLiteral("Ann"), QString()});
    // Only the first field differs, so the count on rows 62 to 76 changes while the count on rows
    // 77 to 91 stays equal; counting out to x 207 takes in the whole row.
    EXPECT_NE(CountColor(other, 10, 62, 207, 76, kColors.Foreground),
              CountColor(without, 10, 62, 207, 76, kColors.Foreground));
    EXPECT_EQ(CountColor(other, 10, 77, 207, 91, kColors.Foreground),
              CountColor(without, 10, 77, 207, 91, kColors.Foreground));
}

} // namespace

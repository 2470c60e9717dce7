/*
 * Unit tests for the swatch model TG32ColorPickerPanel without any widget. Bitmap() holds the
 * selected colour as set inside a one-pixel frame. PaintBuffer() shows it over a checkerboard. The
 * tests cover the defaults, how the frame colour is chosen against the selected colour, that only
 * ColorChangedInPicker raises OnChange, and that SetSize redraws at the new size.
 */
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"

#include "imaging/files/XGR32_Procedures.h"

#include <gtest/gtest.h>

namespace {

TEST(TG32ColorPickerPanel, Defaults)
{
    TG32ColorPickerPanel swatch;
    EXPECT_EQ(swatch.Width(), 21);
    EXPECT_EQ(swatch.Height(), 21);
    EXPECT_EQ(swatch.SelectedColor(), 0xFFFF0000u);
    EXPECT_EQ(swatch.OutLineColor(), 0xFF000000u);
    EXPECT_EQ(swatch.DialogColor(), clBtnFace);
    EXPECT_EQ(swatch.Bitmap().DrawMode(), TDrawMode::dmBlend);
    EXPECT_EQ(swatch.PaintStages().Items(0).Stage, PST_CUSTOM);
}

TEST(TG32ColorPickerPanel, FrameShowsAgainstTheColour)
{
    // The frame is white when outline and colour are both opaque black, black when they are equal
    // otherwise, and the outline colour when they differ.
    const struct {
        TColor32 outline, selected, frame;
    } cases[] = {
        {0xFF000000u, 0xFF000000u, 0xFFFFFFFFu}, // black on black: white
        {0xFF00FF00u, 0xFF00FF00u, 0xFF000000u}, // the same colours otherwise: black
        {0xFF0000FFu, 0x80FF0000u, 0xFF0000FFu}, // different: the outline colour
    };
    for (const auto& c : cases) {
        TG32ColorPickerPanel swatch;
        swatch.SetOutLineColor(c.outline);
        swatch.SetSelectedColor(c.selected);
        EXPECT_EQ(swatch.FrameColor(), c.frame);
        const TBitmap32& b = swatch.Bitmap();
        // Corners and mid-edge points of the 21 x 21 default swatch, all on the one-pixel frame.
        for (QPoint p : {QPoint(0, 0), QPoint(20, 0), QPoint(0, 20), QPoint(20, 20), QPoint(10, 0), QPoint(20, 10)})
            EXPECT_EQ(b.Pixel(p.x(), p.y()), c.frame);
        EXPECT_EQ(b.Pixel(10, 10), c.selected);
    }
}

TEST(TG32ColorPickerPanel, CheckerboardOfFourPixelCellsUnderTheColour)
{
    TG32ColorPickerPanel swatch;
    // With alpha 0 the buffer shows the checkerboard unchanged. (1, 1) and (5, 5) fall in
    // same-parity 4-pixel cells, and (5, 1) in the other.
    swatch.SetSelectedColor(0x00000000u); // fully transparent: the checkerboard alone
    const TBitmap32& buffer = swatch.PaintBuffer();
    EXPECT_EQ(buffer.Pixel(1, 1), CheckerboardColors[1]); // top-left cell grey
    EXPECT_EQ(buffer.Pixel(5, 1), CheckerboardColors[0]);
    EXPECT_EQ(buffer.Pixel(5, 5), CheckerboardColors[1]);
    EXPECT_EQ(buffer.Pixel(0, 0), clBlack32); // the frame
}

TEST(TG32ColorPickerPanel, OnlyThePickerRaisesOnChange)
{
    TG32ColorPickerPanel swatch;
    int changes = 0;
    swatch.OnChange = [&] { ++changes; };
    // Setters called from code redraw but don't raise OnChange.
    swatch.SetSelectedColor(0xFF00FF00u);
    swatch.SetOutLineColor(0xFF0000FFu);
    EXPECT_EQ(changes, 0);
    swatch.ColorChangedInPicker(0x80123456u);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(swatch.SelectedColor(), 0x80123456u);
    EXPECT_EQ(swatch.Bitmap().Pixel(5, 5), 0x80123456u);
}

TEST(TG32ColorPickerPanel, ResizingRedrawsAtTheNewSize)
{
    TG32ColorPickerPanel swatch;
    // The frame moves to the new last column and row (39, 29). The inside keeps the default red.
    swatch.SetSize(40, 30);
    EXPECT_EQ(swatch.Bitmap().Width(), 40);
    EXPECT_EQ(swatch.Bitmap().Pixel(39, 29), clBlack32);
    EXPECT_EQ(swatch.Bitmap().Pixel(20, 15), 0xFFFF0000u);
}

} // namespace

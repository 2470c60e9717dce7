/*
 * Tests the paint tools, which draw on the bitmap given to them, either directly or through a
 * bitmap layer. ToolMouseDown and ToolMouseMove paint with the current tool, Options and
 * ToolColor, record LastX and LastY, and return the bitmap rectangle they changed. TToolBench sets
 * up a plain bitmap and finds every pixel that differs from its background. ViewAreaOfBitmapArea
 * turns such a rectangle into the view area to repaint. The last test checks that repainting only
 * those areas gives the same buffer as a full repaint.
 */
#include "imageeditor/xImgPaintTools.h"

#include "imaging/layers/XGR32_DrawProcedures.h"
#include "imaging/layers/XGR32_ExtLayers.h"
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "platform/widgets/ImageView.h"

#include "common/PixelSets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct TToolBench {
    // The bitmap is in blend mode so the brush's soft stamp blends over the background; the pencil
    // test shows it still writes its colour unblended.
    explicit TToolBench(int w = 20, int h = 20, TColor32 background = clWhite32) : Background(background)
    {
        Bitmap.SetSize(w, h, background);
        Bitmap.SetDrawMode(TDrawMode::dmBlend);
        Tools.SetToolBitmap(&Bitmap);
    }
    // GetStampBitmap is a global accessor, so the brush stamp is emptied to keep it from reaching
    // the next bench.
    ~TToolBench() { GetStampBitmap().SetSize(0, 0); }
    QRect Press(int x, int y) { return Tools.ToolMouseDown(TMouseButton::mbLeft, ssLeft, x, y); }
    QRect Move(int x, int y) { return Tools.ToolMouseMove(ssLeft, x, y); }
    // Returns the set of pixels that no longer equal the background colour.
    TPixels Inked() const { return PixelsUnlike(Bitmap, Background); }

    TColor32 Background;
    TBitmap32 Bitmap;
    TPaintTools Tools;
};

} // namespace

TEST(xImgPaintTools, PencilOfSizeOneSetsOnePixelWithoutBlending)
{
    TToolBench b(5, 5);
    b.Tools.SetTool(ptPencil);
    b.Tools.Options.Size = 1;
    b.Tools.ToolColor = 0x80FF0000u;
    // The returned area is the single pixel, and its half-transparent colour is stored as it is.
    EXPECT_EQ(b.Press(2, 3), QRect(2, 3, 1, 1));
    EXPECT_EQ(b.Inked(), (TPixels{{2, 3}}));
    EXPECT_EQ(b.Bitmap.Pixel(2, 3), 0x80FF0000u) << "taken as it is, not blended over white";
    EXPECT_EQ(b.Tools.LastX, 2);
    EXPECT_EQ(b.Tools.LastY, 3);
    // Outside the bitmap nothing is written.
    EXPECT_TRUE(b.Move(-1, 2).isEmpty());
    EXPECT_TRUE(b.Move(5, 0).isEmpty());
    EXPECT_EQ(b.Inked(), (TPixels{{2, 3}}));
    EXPECT_EQ(b.Tools.LastX, 5);
}

TEST(xImgPaintTools, PencilRectangleCoversTheSquareAroundThePoint)
{
    // Size 10, h = 5: the rectangle (5, 5)-(15, 15), far edges outside.
    TToolBench filled;
    filled.Tools.SetTool(ptPencil);
    filled.Tools.Options.Round = false;
    filled.Tools.ToolColor = clRed32;
    filled.Press(10, 10);
    // Block takes inclusive corners, so 5..14 is the 10 x 10 square. The far edges, 15, lie
    // outside it.
    EXPECT_EQ(filled.Inked(), Block(5, 5, 14, 14));
    EXPECT_EQ(filled.Bitmap.Pixel(5, 5), clRed32);

    TToolBench framed;
    framed.Tools.SetTool(ptPencil);
    framed.Tools.Options.Round = false;
    framed.Tools.Options.Fill = false;
    framed.Tools.ToolColor = clRed32;
    framed.Press(10, 10);
    TPixels edges = Block(5, 5, 14, 14);
    for (const auto& p : Block(6, 6, 13, 13))
        edges.erase(p);
    EXPECT_EQ(framed.Inked(), edges);

    // Sizes 2 and 3 both have h = 1: a 2 x 2 block from (X - 1, Y - 1).
    for (const int size : {2, 3}) {
        TToolBench small;
        small.Tools.SetTool(ptPencil);
        small.Tools.Options.Round = false;
        small.Tools.Options.Size = size;
        small.Tools.ToolColor = clRed32;
        small.Press(4, 4);
        EXPECT_EQ(small.Inked(), Block(3, 3, 4, 4)) << size;
    }
}

TEST(xImgPaintTools, PencilEllipseReachesItsExtremePoints)
{
    // The circle inscribed in (5, 5)-(15, 15): pixels whose centre lies inside are filled.
    TToolBench b;
    b.Tools.SetTool(ptPencil);
    b.Tools.ToolColor = clBlack32;
    const QRect area = b.Press(10, 10);
    struct Probe {
        int X, Y;
        bool Inked;
    };
    const Probe probes[] = {
        {5, 10, true},  {5, 9, true},   {14, 10, true}, {10, 5, true},  {10, 14, true}, {10, 10, true},
        {4, 10, false}, {15, 10, false}, {10, 4, false}, {10, 15, false}, {5, 5, false}, {14, 14, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(b.Bitmap.Pixel(p.X, p.Y), p.Inked ? clBlack32 : clWhite32) << p.X << "," << p.Y;
    // Every inked pixel must lie in the area the press returned, or a partial repaint would miss
    // it.
    for (const auto& [x, y] : b.Inked())
        EXPECT_TRUE(area.contains(x, y)) << x << "," << y << " outside the reported area";
}

TEST(xImgPaintTools, PencilMovesDrawOnlyAtTheReportedPoints)
{
    TToolBench b;
    b.Tools.SetTool(ptPencil);
    b.Tools.Options.Size = 1;
    b.Tools.ToolColor = clBlack32;
    b.Press(2, 5);
    b.Move(12, 5);
    // Moves are not joined up, so only the press point and the move point are set.
    EXPECT_EQ(b.Inked(), (TPixels{{2, 5}, {12, 5}})) << "a fast move leaves a gap";
}

TEST(xImgPaintTools, BrushPressStampsTheSoftStampCentredOnThePoint)
{
    // Size 9: r = 4, alpha 223 at the centre, 181 one pixel beside it, 0 at the radius; the
    // top-left corner is the point minus round (4.5) = 4. Red over white: green and blue
    // 255 - alpha (the blend is exact for a difference of 255).
    TToolBench b;
    b.Tools.SetTool(ptBrush);
    b.Tools.Options.Size = 9;
    b.Tools.ToolColor = clRed32;
    EXPECT_EQ(b.Press(10, 10), QRect(6, 6, 9, 9));
    // The centre alpha of 223 leaves green and blue at 255 - 223 = 32 (0x20). One pixel right,
    // alpha 181 gives 74 (0x4A).
    EXPECT_EQ(b.Bitmap.Pixel(10, 10), 0xFFFF2020u);
    EXPECT_EQ(b.Bitmap.Pixel(11, 10), 0xFFFF4A4Au);
    EXPECT_EQ(b.Bitmap.Pixel(10, 6), clWhite32);
    EXPECT_EQ(b.Bitmap.Pixel(5, 10), clWhite32);
    EXPECT_EQ(int(AlphaComponent(GetStampBitmap().Pixel(4, 4))), 223);

    // Opacity 0 divides by 101: round (223.125 / 101) = 2.
    TToolBench faint;
    faint.Tools.SetTool(ptBrush);
    faint.Tools.Options.Size = 9;
    faint.Tools.Options.Opacity = 0;
    faint.Tools.ToolColor = clRed32;
    faint.Press(10, 10);
    EXPECT_EQ(faint.Bitmap.Pixel(10, 10), 0xFFFFFDFDu);
    EXPECT_EQ(BrushDivisor(100), 1);
    // The divisor is 101 - Opacity: 100 gives 1, 0 gives 101, and 37 gives 64. At opacity 0 the
    // centre alpha is 2, which leaves 253 (0xFD).
    EXPECT_EQ(BrushDivisor(0), 101);
    EXPECT_EQ(BrushDivisor(37), 64);
}

TEST(xImgPaintTools, BrushMoveStampsTheLineFromTheLastPoint)
{
    // Size 3 is too small for the soft alpha: a solid 3 x 3 stamp, top-left at the point minus 2.
    TToolBench b(16, 10);
    b.Tools.SetTool(ptBrush);
    b.Tools.Options.Size = 3;
    b.Tools.Options.Steps = 4;
    b.Tools.ToolColor = clBlue32;
    b.Press(0, 5);
    const QRect area = b.Move(10, 5);
    // The press at x 0 (columns -2..0), then a stamp every 4 walked pixels: at x 4 and x 8.
    TPixels expected = Block(0, 3, 0, 5);
    expected.merge(Block(2, 3, 4, 5));
    expected.merge(Block(6, 3, 8, 5));
    // The press stamp at columns -2..0 is clipped to column 0, and columns 1 and 5 are skipped
    // between stamps.
    EXPECT_EQ(b.Inked(), expected);
    EXPECT_EQ(b.Bitmap.Pixel(7, 4), clBlue32);
    // The area runs from the clipped left edge to the end point x 10, even though the last stamp
    // ends at x 8.
    EXPECT_EQ(area, QRect(QPoint(0, 3), QPoint(10, 5)));
    EXPECT_EQ(b.Tools.LastX, 10);
}

TEST(xImgPaintTools, EraserClearsTheBlockToTransparentWhite)
{
    TToolBench b(10, 10, clRed32);
    b.Tools.SetTool(ptEraser);
    b.Tools.Options.Size = 4;
    // Size 4 gives a top-left of 5 - 2 = 3 and a 4 x 4 block, (3, 3)..(6, 6).
    EXPECT_EQ(b.Press(5, 5), QRect(3, 3, 4, 4));
    EXPECT_EQ(b.Inked(), Block(3, 3, 6, 6));
    EXPECT_EQ(b.Bitmap.Pixel(3, 3), ErasedColor);
    EXPECT_EQ(b.Bitmap.Pixel(6, 6), ErasedColor);
    // Clipped at the edge; Size 1 erases one pixel.
    b.Move(0, 0);
    EXPECT_EQ(b.Bitmap.Pixel(0, 0), ErasedColor);
    EXPECT_EQ(b.Bitmap.Pixel(2, 2), clRed32);
    b.Tools.Options.Size = 1;
    b.Move(9, 9);
    EXPECT_EQ(b.Bitmap.Pixel(9, 9), ErasedColor);
    EXPECT_EQ(b.Bitmap.Pixel(8, 9), clRed32);
}

TEST(xImgPaintTools, FillsStopAtABorderOnlyWhenConnected)
{
    // White, with a black column at x 3: the connected fill from (1, 1) stays left of it.
    const auto bench = [] {
        auto b = std::make_unique<TToolBench>(8, 6);
        for (int y = 0; y < 6; ++y)
            b->Bitmap.SetPixel(3, y, clBlack32);
        return b;
    };
    auto connected = bench();
    connected->Tools.SetTool(ptReplaceColor);
    // OnlyArea limits the fill to pixels connected to the pressed one. Without it, every matching
    // pixel is replaced, even across the black column.
    connected->Tools.Options.OnlyArea = true;
    connected->Tools.ToolColor = clBlue32;
    connected->Press(1, 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(connected->Bitmap.Pixel(x, y), x < 3 ? clBlue32 : x == 3 ? clBlack32 : clWhite32) << x << "," << y;

    auto everywhere = bench();
    everywhere->Tools.SetTool(ptReplaceColor);
    everywhere->Tools.ToolColor = clBlue32;
    everywhere->Press(1, 1);
    EXPECT_EQ(everywhere->Bitmap.Pixel(6, 2), clBlue32) << "every matching pixel";
    EXPECT_EQ(everywhere->Bitmap.Pixel(3, 2), clBlack32);

    auto cleared = bench();
    cleared->Tools.SetTool(ptClearColor);
    cleared->Tools.Options.OnlyArea = true;
    // Clearing from (5, 5) reaches (7, 0) on the right of the column but not (0, 0) on the left.
    cleared->Press(5, 5);
    EXPECT_EQ(cleared->Bitmap.Pixel(7, 0), ErasedColor);
    EXPECT_EQ(cleared->Bitmap.Pixel(0, 0), clWhite32);

    // A press outside the bitmap fills nothing.
    auto outside = bench();
    outside->Tools.SetTool(ptReplaceColor);
    EXPECT_TRUE(outside->Press(8, 0).isEmpty());
    EXPECT_TRUE(outside->Press(-1, 0).isEmpty());
    // The six remaining inked pixels are the black column itself, so neither press filled
    // anything.
    EXPECT_EQ(outside->Inked().size(), 6u);
}

TEST(xImgPaintTools, FillToleranceTakesNearColours)
{
    TToolBench b(4, 1);
    b.Bitmap.SetPixel(1, 0, 0xFFF5F5F5u); // 10 below white in each colour
    b.Bitmap.SetPixel(2, 0, 0xFFF4F4F4u); // 11 below
    b.Tools.SetTool(ptReplaceColor);
    // Tolerance 10 is inclusive per channel: 0xF5 is 10 below white and is taken, 0xF4 is 11 below
    // and is not. Pixel 3 is still filled past the untouched pixel because OnlyArea is off.
    b.Tools.Options.Tolerance = 10;
    b.Tools.ToolColor = clRed32;
    b.Press(0, 0);
    EXPECT_EQ(b.Bitmap.Pixel(1, 0), clRed32);
    EXPECT_EQ(b.Bitmap.Pixel(2, 0), 0xFFF4F4F4u);
    EXPECT_EQ(b.Bitmap.Pixel(3, 0), clRed32);
}

TEST(xImgPaintTools, ColourPickerReadsThePixelUnderTheMouse)
{
    TToolBench b(4, 4);
    b.Bitmap.SetPixel(1, 2, 0x80FF0000u);
    b.Tools.SetTool(ptColorPicker);
    // A press sets ToolColor directly and changes no pixel. Later moves report through OnPickColor
    // only when the point is inside the bitmap.
    EXPECT_TRUE(b.Press(1, 2).isEmpty());
    EXPECT_EQ(b.Tools.ToolColor, 0x80FF0000u);
    std::vector<TColor32> picked;
    b.Tools.OnPickColor = [&](TColor32 c) { picked.push_back(c); };
    b.Move(0, 0);
    b.Move(4, 0); // outside: nothing
    b.Move(0, -1);
    EXPECT_EQ(picked, std::vector<TColor32>{clWhite32});
    // The one inked pixel is the half-red pixel set by the test itself.
    EXPECT_EQ(b.Inked().size(), 1u) << "the picker paints nothing";
}

TEST(xImgPaintTools, NoToolAndReservedNumbersOnlyRecordThePoint)
{
    // 0 is no tool, and 3, 4 and 9 are numbers with no tool behind them. All of them only record
    // the point.
    for (const int tool : {0, 3, 4, 9}) {
        TToolBench b(4, 4);
        b.Tools.SetTool(tool);
        EXPECT_TRUE(b.Press(1, 1).isEmpty());
        EXPECT_TRUE(b.Move(2, 3).isEmpty());
        EXPECT_TRUE(b.Inked().empty());
        EXPECT_EQ(b.Tools.LastX, 2);
        EXPECT_EQ(b.Tools.LastY, 3);
    }
}

TEST(xImgPaintTools, PagesAndRowsOfEachTool)
{
    struct Case {
        int Tool;
        TToolPage Page;
        bool Size, Shape, Brush;
    };
    const Case cases[] = {
        {ptNone, TToolPage::None, false, false, false},     {ptPencil, TToolPage::General, true, true, false},
        {ptBrush, TToolPage::General, true, false, true},   {ptEraser, TToolPage::General, true, false, false},
        {ptColorPicker, TToolPage::None, false, false, false}, {ptReplaceColor, TToolPage::Fill, false, false, false},
        {ptClearColor, TToolPage::Fill, false, false, false},
    };
    for (const Case& c : cases) {
        const TToolRows rows = ToolRowsFor(c.Tool);
        EXPECT_EQ(rows.Page, c.Page) << c.Tool;
        EXPECT_EQ(rows.Size, c.Size) << c.Tool;
        EXPECT_EQ(rows.Shape, c.Shape) << c.Tool;
        EXPECT_EQ(rows.Brush, c.Brush) << c.Tool;
    }
}

// A tool layer supplies its bitmap, and freeing the layer clears both the layer and the bitmap
// from the tools. After that a press paints nothing. A plain bitmap set later has no layer.
TEST(xImgPaintTools, AFreedLayerLeavesTheToolsWithoutABitmap)
{
    TLayerCollection layers;
    auto* layer = layers.Add<TExtBitmapLayer>();
    layer->Bitmap().SetSize(4, 4, clWhite32);
    TPaintTools tools;
    tools.SetToolLayer(layer);
    EXPECT_EQ(tools.ToolBitmap(), &layer->Bitmap());
    EXPECT_EQ(tools.ToolLayer(), layer);
    tools.SetTool(ptPencil);
    tools.Options.Size = 1;
    tools.ToolColor = clBlack32;
    tools.ToolMouseDown(TMouseButton::mbLeft, ssLeft, 1, 1);
    EXPECT_EQ(layer->Bitmap().Pixel(1, 1), clBlack32);
    layer->Free();
    EXPECT_EQ(tools.ToolBitmap(), nullptr);
    EXPECT_EQ(tools.ToolLayer(), nullptr);
    EXPECT_TRUE(tools.ToolMouseDown(TMouseButton::mbLeft, ssLeft, 1, 1).isEmpty());
    TBitmap32 background(2, 2);
    tools.SetToolBitmap(&background);
    EXPECT_EQ(tools.ToolBitmap(), &background);
    EXPECT_EQ(tools.ToolLayer(), nullptr);
}

TEST(xImgPaintTools, ViewAreaOfAPaintedArea)
{
    // A 50 x 50 background centred in a 100 x 100 view at scale 2 (the image at 0..100).
    TCustomImage32 view;
    view.SetSize(100, 100);
    view.SetScaleMode(TScaleMode::smScale);
    view.SetScale(2);
    view.Bitmap().SetSize(50, 50, clWhite32);
    // Pixels 9..15 (one more around 10..14) show at 18..31; one more control pixel each way.
    EXPECT_EQ(ViewAreaOfBitmapArea(view, nullptr, QRect(10, 10, 5, 5)), QRect(QPoint(17, 17), QPoint(32, 32)));
    EXPECT_TRUE(ViewAreaOfBitmapArea(view, nullptr, QRect()).isEmpty());
    // Kept inside the control.
    EXPECT_EQ(ViewAreaOfBitmapArea(view, nullptr, QRect(0, 0, 50, 50)), QRect(0, 0, 100, 100));

    // A scaled layer turned by 90 degrees about its origin at position (0, 20): its pixel
    // (x, y) lands at image point (y, 20 - x).
    auto* layer = view.Layers().Add<TExtBitmapLayer>();
    layer->Bitmap().SetSize(10, 10);
    layer->SetScaled(true);
    layer->SetPosition(0, 20);
    layer->SetAngle(90);
    // Layer pixels 2..3 of row 4, with one more around (corners x 1..5, y 3..6): image columns
    // 3..6, rows 15..19; at scale 2: 6..12 and 30..38.
    EXPECT_EQ(ViewAreaOfBitmapArea(view, layer, QRect(2, 4, 2, 1)), QRect(QPoint(5, 29), QPoint(12, 38)));
}

TEST(xImgPaintTools, RepaintingTheViewAreaOfAStrokeGivesTheWholeRepaintsBytes)
{
    // A brush stroke on a turned, zoomed, filtered layer and one on the background, each move
    // repainting only the view area of what it changed, as the editor paints; with and without
    // the selection frame on the layer, whose outline and handles the stroke crosses.
    for (const bool onLayer : {true, false})
        for (const TStretchFilter filter : {TStretchFilter::sfNearest, TStretchFilter::sfLinear})
            for (const bool framed : {false, true}) {
                TImgView32 view;
                view.SetSize(150, 120);
                view.SetScale(1.5f);
                view.Bitmap().SetSize(80, 60, clWhite32);
                view.Bitmap().SetStretchFilter(filter);
                auto* layer = view.Layers().Add<TExtBitmapLayer>();
                layer->Bitmap().SetSize(40, 30, 0x80204080u);
                layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
                layer->Bitmap().SetStretchFilter(filter);
                layer->SetScaled(true);
                layer->SetPivotAnchor(0);
                layer->SetPosition(15, 12);
                layer->SetAngle(30);
                layer->SetScaling(1.3f, 0.8f);
                if (framed) {
                    auto* frame = view.Layers().Add<TExtRubberBandLayer>();
                    frame->SetHandleSize(3);
                    frame->SetHandleFill(clWhite32);
                    frame->SetHandleFrame(clBlack32);
                    frame->SetChildLayer(layer);
                }
                view.PaintBuffer();

                TPaintTools tools;
                TBitmap32* target = onLayer ? &layer->Bitmap() : &view.Bitmap();
                if (onLayer)
                    tools.SetToolLayer(layer);
                else
                    tools.SetToolBitmap(target);
                tools.SetTool(ptBrush);
                tools.Options.Size = 7;
                tools.ToolColor = 0xFFE02010u;
                // Each stroke step is wrapped in BeginUpdate and EndUpdate. Only the view area of
                // its returned rectangle is invalidated, and the buffer is then repainted as the
                // editor does.
                const auto step = [&](const std::function<QRect()>& act) {
                    target->BeginUpdate();
                    const QRect area = act();
                    target->EndUpdate();
                    view.InvalidateArea(ViewAreaOfBitmapArea(view, onLayer ? layer : nullptr, area));
                    view.PaintBuffer();
                };
                step([&] { return tools.ToolMouseDown(TMouseButton::mbLeft, ssLeft, 5, 5); });
                for (const QPoint p : {QPoint(12, 9), QPoint(20, 22), QPoint(33, 25), QPoint(38, 3)})
                    step([&] { return tools.ToolMouseMove(ssLeft, p.x(), p.y()); });
                const TBitmap32& b = view.PaintBuffer();
                const std::vector<TColor32> repainted(b.Bits(), b.Bits() + b.Width() * b.Height());
                // After the partial repaints, a full invalidate and repaint must give identical
                // bytes. Any pixel the returned areas missed would show up as a difference.
                view.Invalidate();
                const TBitmap32& whole = view.PaintBuffer();
                EXPECT_EQ(repainted, std::vector<TColor32>(whole.Bits(), whole.Bits() + whole.Width() * whole.Height()))
                    << (onLayer ? "layer" : "background") << " filter " << int(filter) << (framed ? " framed" : "");
            }
}

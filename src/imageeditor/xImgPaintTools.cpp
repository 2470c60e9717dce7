/*
 * Carries out the paint tools' press and move actions on the bitmap the tools hold, which is
 * either a plain bitmap or the bitmap of a referenced layer. Each action reports the area it
 * changed, clipped to the bitmap's bounds. Step picks the action by tool number and then records
 * the point, so a brush move draws its line from the previous press or move. The brush builds one
 * shared stamp on the press and reuses it along the stroke, so a move relies on an earlier press.
 * ViewAreaOfBitmapArea turns a changed area into the view's control pixels to repaint.
 */
#include "imageeditor/xImgPaintTools.h"

#include "imaging/files/XGR32_Procedures.h"
#include "imaging/layers/XGR32_DrawProcedures.h"
#include "imaging/layers/XGR32_ExtLayers.h"
#include "platform/core/Rounding.h"
#include "platform/widgets/ImageView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/** The square of side 2h around a point, far edges outside (the pencil's and eraser's). */
QRect SquareAround(int X, int Y, int h) { return QRect(X - h, Y - h, 2 * h, 2 * h); }

/** The stamp's top-left offset from the point it is centred on: Size / 2, halves to even. */
int StampHalf(int size) { return int(Round(size / 2.0)); }

} // namespace

// Unlisted tool numbers get no page, and so do reserved numbers and the colour picker.
TToolRows ToolRowsFor(int tool)
{
    switch (tool) {
    case ptPencil: return {TToolPage::General, true, true, false};
    case ptBrush: return {TToolPage::General, true, false, true};
    case ptEraser: return {TToolPage::General, true, false, false};
    case ptReplaceColor:
    case ptClearColor: return {TToolPage::Fill, false, false, false};
    default: return {};
    }
}

// The opacity is clamped first, so 150 gives 1 and -5 gives 101.
int BrushDivisor(int opacity) { return 101 - std::clamp(opacity, 0, 100); }

TBitmap32* TPaintTools::ToolBitmap() const
{
    // A layer's bitmap is fetched through the layer reference on every call and is never cached.
    if (!FOnLayer)
        return FBitmap;
    TExtBitmapLayer* layer = FLayer.get();
    return layer ? &layer->Bitmap() : nullptr;
}

void TPaintTools::SetToolBitmap(TBitmap32* bitmap)
{
    // Each setter clears the other source, so at most one of FBitmap and FLayer is in use.
    FOnLayer = false;
    FLayer.reset();
    FBitmap = bitmap;
}

void TPaintTools::SetToolLayer(TExtBitmapLayer* layer)
{
    FOnLayer = true;
    FLayer = layer;
    FBitmap = nullptr;
}

TExtBitmapLayer* TPaintTools::ToolLayer() const { return FOnLayer ? FLayer.get() : nullptr; }

QRect TPaintTools::ToolMouseDown(TMouseButton /*Button*/, TShiftState /*Shift*/, int X, int Y) { return Step(true, X, Y); }

QRect TPaintTools::ToolMouseMove(TShiftState /*Shift*/, int X, int Y) { return Step(false, X, Y); }

QRect TPaintTools::Step(bool press, int X, int Y)
{
    QRect area;
    if (ToolBitmap()) {
        switch (FTool) {
        case ptPencil: area = PencilAt(X, Y); break;
        case ptBrush:
            // The stamp is rebuilt only on a press. Size, colour or opacity changes made during a
            // stroke take effect from the next press.
            if (press) {
                PrepareStamp();
                area = StampAt(X, Y);
            } else {
                area = BrushLine(X, Y);
            }
            break;
        case ptEraser: area = EraseAt(X, Y); break;
        case ptColorPicker: PickColorAt(X, Y); break;
        case ptReplaceColor: area = ReplaceColorAt(X, Y); break;
        case ptClearColor: area = ClearColorAt(X, Y); break;
        default: break;
        }
    }
    // The point is recorded even without a bitmap or for a tool that did nothing, so the next
    // brush move starts from here.
    LastX = X;
    LastY = Y;
    return area;
}

QRect TPaintTools::PencilAt(int X, int Y)
{
    TBitmap32* bitmap = ToolBitmap();
    if (!bitmap)
        return {};
    // Example: Size 1 gives h 0, which paints a single pixel. Size 10 gives h 5, a 10x10 square
    // covering X-5..X+4.
    const int h = std::clamp(Options.Size, 1, 100) / 2;
    if (h == 0) {
        // A single pixel takes the colour as it is, also a semi-transparent one.
        bitmap->SetPixelS(X, Y, ToolColor);
        return QRect(X, Y, 1, 1) & bitmap->BoundsRect();
    }
    const QRect shape = SquareAround(X, Y, h);
    if (Options.Round)
        DrawEllipse32(bitmap, shape, Options.Antialias, Options.Fill, ToolColor);
    else
        DrawRectangle32(bitmap, shape, Options.Antialias, Options.Fill, ToolColor);
    // An antialiased edge may reach the pixel beyond the far edges.
    return shape.adjusted(-1, -1, 1, 1) & bitmap->BoundsRect();
}

void TPaintTools::PrepareStamp()
{
    TBitmap32& stamp = GetStampBitmap();
    const int size = std::clamp(Options.Size, 1, 100);
    stamp.SetSize(size, size);
    stamp.Clear(ToolColor);
    MakeSoftBrush32(stamp, BrushDivisor(Options.Opacity));
}

QRect TPaintTools::StampAt(int X, int Y)
{
    TBitmap32* bitmap = ToolBitmap();
    if (!bitmap)
        return {};
    const TBitmap32& stamp = GetStampBitmap();
    // Example: a width of 10 gives s 5 and covers X-5..X+4. A width of 5 gives s 2, since 2.5
    // rounds to even, and covers X-2..X+2.
    const int s = StampHalf(stamp.Width());
    stamp.DrawTo(*bitmap, X - s, Y - s);
    return QRect(X - s, Y - s, stamp.Width(), stamp.Height()) & bitmap->BoundsRect();
}

QRect TPaintTools::BrushLine(int X, int Y)
{
    TBitmap32* bitmap = ToolBitmap();
    if (!bitmap)
        return {};
    const int size = GetStampBitmap().Width();
    // The stamp's current width is the brush size, not Options.Size, which may have changed since
    // the press.
    StampLine32(*bitmap, LastX, LastY, X, Y, size, std::clamp(Options.Steps, 1, 100));
    // Example: LastX 10, X 20 and size 10 give s 5, so the returned columns run from 5 to 24.
    const int s = StampHalf(size);
    const QRect ends = QRect(QPoint(std::min(LastX, X), std::min(LastY, Y)), QPoint(std::max(LastX, X), std::max(LastY, Y)));
    // A stamp covers the point - s .. the point - s + size - 1.
    return ends.adjusted(-s, -s, size - 1 - s, size - 1 - s) & bitmap->BoundsRect();
}

QRect TPaintTools::EraseAt(int X, int Y)
{
    TBitmap32* bitmap = ToolBitmap();
    if (!bitmap)
        return {};
    // The size rule is the same as the pencil's; a single pixel is set to ErasedColor as it is.
    const int h = std::clamp(Options.Size, 1, 100) / 2;
    if (h == 0) {
        bitmap->SetPixelS(X, Y, ErasedColor);
        return QRect(X, Y, 1, 1) & bitmap->BoundsRect();
    }
    const QRect block = SquareAround(X, Y, h);
    bitmap->FillRect(block.left(), block.top(), RectRight(block), RectBottom(block), ErasedColor);
    return block & bitmap->BoundsRect();
}

std::optional<TColor32> TPaintTools::PickColorAt(int X, int Y)
{
    TBitmap32* bitmap = ToolBitmap();
    // A point outside the bitmap changes nothing and reports no colour.
    if (!bitmap || !bitmap->BoundsRect().contains(X, Y))
        return std::nullopt;
    const TColor32 color = bitmap->Pixel(X, Y);
    // With a handler set, ToolColor is left for the handler to change.
    if (OnPickColor)
        OnPickColor(color);
    else
        ToolColor = color;
    return color;
}

QRect TPaintTools::FillAt(int X, int Y, TColor32 color)
{
    TBitmap32* bitmap = ToolBitmap();
    if (!bitmap || !bitmap->BoundsRect().contains(X, Y))
        return {};
    // The fill's extent is not tracked, so the whole bitmap is reported as changed.
    FloodFillBitmap32(bitmap, X, Y, Options.OnlyArea, color, std::clamp(Options.Tolerance, 0, 100));
    return bitmap->BoundsRect();
}

QRect TPaintTools::ReplaceColorAt(int X, int Y) { return FillAt(X, Y, ToolColor); }

QRect TPaintTools::ClearColorAt(int X, int Y) { return FillAt(X, Y, ErasedColor); }

QRect ViewAreaOfBitmapArea(TCustomImage32& View, TTransformationLayer* Layer, const QRect& Area)
{
    // An empty area needs no repaint.
    if (Area.isEmpty())
        return {};
    // A filtered picture shows a pixel in its neighbours' places too: one pixel more around
    // the area. The four corners of those pixels (the far edges one past the last pixel).
    const QRect reach = Area.adjusted(-1, -1, 1, 1);
    const std::array<TFloatPoint, 4> corners{
        TFloatPoint{TFloat(reach.left()), TFloat(reach.top())},
        TFloatPoint{TFloat(RectRight(reach)), TFloat(reach.top())},
        TFloatPoint{TFloat(RectRight(reach)), TFloat(RectBottom(reach))},
        TFloatPoint{TFloat(reach.left()), TFloat(RectBottom(reach))},
    };
    TFloat left = 0, top = 0, right = 0, bottom = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        TFloatPoint p;
        if (Layer) {
            // The layer's transformation is refreshed once, before the first corner, so all four
            // corners share one mapping.
            if (i == 0)
                Layer->UpdateTransformation();
            p = TransformFloatPoint(Layer->Transformation(), corners[i]);
        } else {
            p = View.BitmapToControl(corners[i]);
        }
        // A non-finite corner makes the whole control repaint.
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return QRect(0, 0, View.Width(), View.Height());
        // Rotation or skew can make any corner the extreme, so the box spans all four mapped
        // corners.
        left = i == 0 ? p.X : std::min(left, p.X);
        top = i == 0 ? p.Y : std::min(top, p.Y);
        right = i == 0 ? p.X : std::max(right, p.X);
        bottom = i == 0 ? p.Y : std::max(bottom, p.Y);
    }
    const QRect control(0, 0, View.Width(), View.Height());
    // Finite but huge values are clamped so the int conversion stays in range.
    const auto clampToInt = [](TFloat v) { return int(std::clamp<TFloat>(v, -1e9f, 1e9f)); };
    // One pixel more on every side (QRect's bottom-right corner is inclusive); a corner a
    // rounding error off a whole pixel counts as on it.
    constexpr TFloat slack = 1e-3f;
    // Example: a right edge of 21.0004 gives ceil(20.9994) = 21, not 22. A left edge of 12.0 gives
    // 12 - 1 = 11.
    const QRect shown(QPoint(clampToInt(std::floor(left + slack)) - 1, clampToInt(std::floor(top + slack)) - 1),
                      QPoint(clampToInt(std::ceil(right - slack)), clampToInt(std::ceil(bottom - slack))));
    // Clipped to the control, so the result never reaches past the view.
    return shown & control;
}

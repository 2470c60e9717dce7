/*
 * Paints colour-swatch figures and hosts them in a widget. TCustomShape keeps the brush, pen,
 * shadow and size, and each setter that changes a value calls Invalidate, which the owning
 * TShapeControl turns into a repaint. Paint loads the canvas with brush and pen, draws the shadow
 * first when it is on, then the face. The two round-rect classes add the figure after the base
 * colour setup, through DrawRounded and FigureBox. TShapeControl owns the shape, keeps its size
 * and enabled state in step with the widget, and passes mouse events to the shape's handlers.
 */
#include "imaging/colour/Shapes.h"

#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/UiBoundary.h"

#include "platform/core/ChangeField.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

struct TFigureBox {
    int A; // left and top
    int W;
    int H;
};

// The face and the shadow share the figure's size; the face takes the offset back when there
// is no shadow. A pen of width 0 still draws one pixel, so the figure loses that pixel.
TFigureBox FigureBox(int width, int height, int penWidth, int offset, bool shadow, bool forShadow)
{
    TFigureBox box;
    // Half the pen width keeps the stroke inside the control, and the shadow moves by the offset
    // on both axes.
    box.A = penWidth / 2 + (forShadow ? offset : 0);
    // For a 65 x 65 control with pen 1 and offset 2 the size is 65 - 2 - 1 + 1 = 63, so the face
    // spans 0..63 and the shadow 2..65.
    box.W = width - offset - penWidth + 1;
    box.H = height - offset - penWidth + 1;
    // In the 65 x 65 example, a face with no shadow is 63 + 2 = 65 wide.
    if (!shadow && !forShadow) {
        box.W += offset;
        box.H += offset;
    }
    // With pen 0 the example gives 65 - 2 - 0 + 1 - 1 = 63.
    if (penWidth == 0) {
        box.W -= 1;
        box.H -= 1;
    }
    return box;
}

// The square takes the shorter side; both round their corners by a quarter of it.
void DrawRounded(TCanvas32& canvas, const TCustomShape& shape, bool forShadow, bool square)
{
    const TFigureBox b =
        FigureBox(shape.Width(), shape.Height(), shape.Pen().Width, shape.ShadowOffset(), shape.Shadow(), forShadow);
    // side also sets the corner radius for the rectangle; in the 63 x 63 case both radii are 63 /
    // 4 = 15 by integer division.
    const int side = std::min(b.W, b.H);
    const int w = square ? side : b.W;
    const int h = square ? side : b.H;
    canvas.RoundRect(b.A, b.A, b.A + w, b.A + h, side / 4, side / 4);
}


} // namespace

// A new shape draws with a one-pixel pen, and FigureBox uses that width to inset the figure.
TCustomShape::TCustomShape() { FPen.Width = 1; }

// With no listener, as before a TShapeControl takes the shape, changes are only stored.
void TCustomShape::Invalidate()
{
    if (OnInvalidate)
        OnInvalidate(*this);
}

// Invalidates only when ChangeField reports a change, so setting the same brush again causes no
// repaint.
void TCustomShape::SetBrush(const TBrush32& brush)
{
    if (ChangeField(FBrush, brush))
        Invalidate();
}

// Copies the whole brush and goes through SetBrush, so a colour change takes the same
// compare-and-invalidate path.
void TCustomShape::SetBrushColor(TColor color)
{
    TBrush32 b = FBrush;
    b.Color = color;
    SetBrush(b);
}

void TCustomShape::SetPen(const TPen32& pen)
{
    if (ChangeField(FPen, pen))
        Invalidate();
}

void TCustomShape::SetPenColor(TColor color)
{
    TPen32 p = FPen;
    p.Color = color;
    SetPen(p);
}

void TCustomShape::SetShadow(bool shadow)
{
    if (ChangeField(FShadow, shadow))
        Invalidate();
}

void TCustomShape::SetShadowOffset(int offset)
{
    if (ChangeField(FShadowOffset, offset))
        Invalidate();
}

void TCustomShape::SetShadowColor(TColor color)
{
    if (ChangeField(FShadowColor, color))
        Invalidate();
}

// Negative sizes clamp to 0, and an unchanged size returns before Invalidate, so the widget's
// resizeEvent round trip adds no repaint.
void TCustomShape::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    Invalidate();
}

// The canvas starts with the full brush and pen, so DrawShadow and DrawShape only swap colours;
// the shadow goes first so the face covers it.
void TCustomShape::Paint(TBitmap32& canvasBitmap)
{
    TCanvas32 canvas(canvasBitmap);
    canvas.Brush = FBrush;
    canvas.Pen = FPen;
    if (FShadow)
        DrawShadow(canvas);
    DrawShape(canvas);
}

// The base versions only set colours, so a shape that does not override them draws nothing.
void TCustomShape::DrawShadow(TCanvas32& canvas)
{
    canvas.Brush.Color = FShadowColor;
    canvas.Pen.Color = FShadowColor;
}

void TCustomShape::DrawShape(TCanvas32& canvas)
{
    canvas.Brush.Color = FBrush.Color;
    canvas.Pen.Color = FPen.Color;
}

void TRoundRectShape::DrawShape(TCanvas32& canvas)
{
    // Calls the base first so the canvas holds the face colours before the figure is drawn.
    TCustomShape::DrawShape(canvas);
    DrawRounded(canvas, *this, false, false);
}

void TRoundRectShape::DrawShadow(TCanvas32& canvas)
{
    TCustomShape::DrawShadow(canvas);
    DrawRounded(canvas, *this, true, false);
}

void TRoundSquareShape::DrawShape(TCanvas32& canvas)
{
    TCustomShape::DrawShape(canvas);
    DrawRounded(canvas, *this, false, true);
}

void TRoundSquareShape::DrawShadow(TCanvas32& canvas)
{
    TCustomShape::DrawShadow(canvas);
    DrawRounded(canvas, *this, true, true);
}

// --- the widget ----------------------------------------------------------------------------

TShapeControl::TShapeControl(std::unique_ptr<TCustomShape> shape, QWidget* parent)
    : QWidget(parent)
    , FShape(std::move(shape))
{
    // The widget starts at the shape's size (65 x 65 for a new shape); later widget resizes flow
    // back into the shape through resizeEvent.
    resize(FShape->Width(), FShape->Height());
    // Each invalidation of the shape becomes an update() of this widget.
    FShape->OnInvalidate = [this](TCustomShape&) { update(); };
}

// Unhooks the callback, so the shape, destroyed with FShape after this body, holds no pointer into
// the widget being destroyed.
TShapeControl::~TShapeControl() { FShape->OnInvalidate = nullptr; }

void TShapeControl::paintEvent(QPaintEvent*)
{
    RunGuarded([this] {
        // A graphic control has no background of its own: what the figure leaves stays the
        // parent's.
        TBitmap32 picture(width(), height());
        // The bitmap starts transparent, so pixels outside the figure stay see-through when the
        // image is drawn.
        picture.Clear(clTransparent32);
        FShape->Paint(picture);
        QPainter painter(this);
        painter.drawImage(0, 0, picture.AsQImage());
    });
}

void TShapeControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FShape->SetSize(width(), height());
}

void TShapeControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Mirrors the widget's enabled state into the shape's Enabled flag.
    if (event->type() == QEvent::EnabledChange)
        FShape->SetEnabled(isEnabled());
}

void TShapeControl::mousePressEvent(QMouseEvent* event)
{
    // A button that MouseButtonOf cannot map gives an empty optional and is ignored, as is a press
    // with no handler or on a disabled widget.
    const std::optional<TMouseButton> button = MouseButtonOf(event->button());
    if (!FShape->OnMouseDown || !isEnabled() || !button)
        return;
    // The position is in widget coordinates, rounded to whole pixels.
    const QPoint p = event->position().toPoint();
    RunGuarded([&] { FShape->OnMouseDown(*FShape, *button, ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y()); });
}

void TShapeControl::mouseMoveEvent(QMouseEvent* event)
{
    // A move carries no single button; the shift state built from modifiers and buttons tells
    // which are held.
    if (!FShape->OnMouseMove || !isEnabled())
        return;
    const QPoint p = event->position().toPoint();
    RunGuarded([&] { FShape->OnMouseMove(*FShape, ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y()); });
}

void TShapeControl::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<TMouseButton> button = MouseButtonOf(event->button());
    if (!FShape->OnMouseUp || !isEnabled() || !button)
        return;
    const QPoint p = event->position().toPoint();
    RunGuarded([&] { FShape->OnMouseUp(*FShape, *button, ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y()); });
}

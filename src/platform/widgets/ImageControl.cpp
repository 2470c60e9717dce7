/*
 * Shows an image view model on a Qt widget. Resizes and paints push the widget's size into the
 * model. The model's invalidation callback schedules a widget update. A paint copies the dirty
 * rectangle of the model's painted buffer to the screen. Left and right presses and releases, and
 * every move, go to the model in widget coordinates, each call wrapped in RunGuarded.
 */
#include "platform/widgets/ImageControl.h"

#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/UiBoundary.h"

#include <QMouseEvent>
#include <QPainter>

// The delegating constructor wires everything to the referenced model before ownership is taken.
// The pointer it keeps stays valid because the unique_ptr then holds that same object.
TImage32Control::TImage32Control(std::unique_ptr<TCustomImage32> image, QWidget* parent)
    : TImage32Control(*image, parent)
{
    FOwned = std::move(image);
}

TImage32Control::TImage32Control(TCustomImage32& image, QWidget* parent)
    : QWidget(parent)
    , FImage(&image)
{
    // The picture covers the whole widget: no background erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A model of zero size still gives a widget of at least 1 by 1 pixel.
    resize(std::max(FImage->Width(), 1), std::max(FImage->Height(), 1));
    FImage->OnInvalidate = [this](TCustomImage32&) { update(); };
}

// The callback captures this, so it is cleared here; a model that outlives the widget then no
// longer calls update on a destroyed widget.
TImage32Control::~TImage32Control() { FImage->OnInvalidate = nullptr; }

const TBitmap32& TImage32Control::ScreenPicture() { return FImage->PaintBuffer(); }

void TImage32Control::paintEvent(QPaintEvent* event)
{
    RunGuarded([&] {
        // The size is pushed again before painting, so the buffer always has the widget's size;
        // SetSize returns at once when nothing changed.
        FImage->SetSize(width(), height());
        const TBitmap32& picture = ScreenPicture();
        QPainter painter(this);
        if (picture.Empty()) {
            painter.fillRect(rect(), palette().window());
            return;
        }
        // Screen output only: the pixels go to the screen as they are.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QRect dirty = event->rect();
        painter.drawImage(dirty.topLeft(), picture.AsQImage(), dirty);
    });
}

void TImage32Control::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RunGuarded([this] { FImage->SetSize(width(), height()); });
}

void TImage32Control::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    if (event->button() == Qt::LeftButton)
        RunGuarded([&] { FImage->MouseDown(TMouseButton::mbLeft, shift, p.x(), p.y()); });
    else if (event->button() == Qt::RightButton)
        RunGuarded([&] { FImage->MouseDown(TMouseButton::mbRight, shift, p.x(), p.y()); });
}

void TImage32Control::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    RunGuarded([&] { FImage->MouseMove(shift, p.x(), p.y()); });
}

void TImage32Control::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    if (event->button() == Qt::LeftButton)
        RunGuarded([&] { FImage->MouseUp(TMouseButton::mbLeft, shift, p.x(), p.y()); });
    else if (event->button() == Qt::RightButton)
        RunGuarded([&] { FImage->MouseUp(TMouseButton::mbRight, shift, p.x(), p.y()); });
}

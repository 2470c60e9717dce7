/*
 * Hosts an image model in a scroll area: the model draws into its own buffer sized to the
 * viewport, and the widget copies that buffer to the screen and forwards Qt mouse and wheel input
 * as the toolkit's button and shift-state values. The model reports back through three callbacks
 * set in Bind (repaint needed, cursor change, scroll). With a TImgView32 model, scroll bars and
 * the model's scroll position are kept equal in both directions, and FSyncing stops each side from
 * echoing the other. Every call into the model runs inside RunGuarded.
 */
#include "platform/widgets/ImageViewWidget.h"

#include "platform/widgets/Cursors.h"
#include "platform/widgets/UiBoundary.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <optional>

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button)
{
    // Other Qt buttons (back, forward, extra) map to none, and the press, double-click and release
    // handlers then drop the event.
    switch (button) {
    case Qt::LeftButton: return TMouseButton::mbLeft;
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return std::nullopt;
    }
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // Keys and held buttons merge into one set; for example Shift held while dragging with the
    // left button gives ssShift | ssLeft.
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

TImage32Widget::TImage32Widget(QWidget* parent) : TImage32Widget(std::make_unique<TImgView32>(), parent) {}

TImage32Widget::TImage32Widget(std::unique_ptr<TCustomImage32> image, QWidget* parent)
    : QAbstractScrollArea(parent)
    , FImage(image ? std::move(image) : std::make_unique<TImgView32>())
{
    viewport()->setMouseTracking(true);
    // The buffer covers the whole viewport: no background erase, no flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Only a TImgView32 reports a scroll range; any other model never shows scroll bars.
    const Qt::ScrollBarPolicy policy = ImgView() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    Bind();
}

TImage32Widget::~TImage32Widget()
{
    // The callbacks capture this and FImage outlives this body, so they are cleared before the
    // model can call into a widget that is being destroyed.
    FImage->OnInvalidate = nullptr;
    FImage->OnCursorChange = nullptr;
    if (TImgView32* view = ImgView())
        view->OnScroll = nullptr;
}

void TImage32Widget::Bind()
{
    FImage->OnInvalidate = [this](TCustomImage32&) {
        viewport()->update();
        SyncScrollBars();
    };
    FImage->OnCursorChange = [this](TCustomImage32&, TCursor cursor) { viewport()->setCursor(CursorOf(cursor)); };
    if (TImgView32* view = ImgView())
        view->OnScroll = [this](TImgView32&) { SyncScrollBars(); };
    // Sizes the buffer at once, before the first resize or paint event.
    FImage->SetSize(viewport()->width(), viewport()->height());
}

void TImage32Widget::SyncScrollBars()
{
    TImgView32* view = ImgView();
    // Setting the scroll bar values below makes Qt call scrollContentsBy, which would push the
    // same position back into the view; the flag stops that loop.
    if (!view || FSyncing)
        return;
    FSyncing = true;
    const QSize range = view->ScrollRange();
    horizontalScrollBar()->setRange(0, range.width());
    // A zero-sized viewport would give a page step of 0, so it is held at 1 or more.
    horizontalScrollBar()->setPageStep(std::max(1, view->Width()));
    horizontalScrollBar()->setSingleStep(16);
    horizontalScrollBar()->setValue(view->ScrollPosX());
    verticalScrollBar()->setRange(0, range.height());
    verticalScrollBar()->setPageStep(std::max(1, view->Height()));
    verticalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setValue(view->ScrollPosY());
    FSyncing = false;
}

void TImage32Widget::paintEvent(QPaintEvent*)
{
    // No exception leaves an event handler: RunGuarded shows it in the error box.
    RunGuarded([this] {
        // The size is set again on each paint so that the buffer always matches the viewport even
        // if no resize event came first.
        FImage->SetSize(viewport()->width(), viewport()->height());
        TBitmap32& buffer = FImage->PaintBuffer();
        QPainter painter(viewport());
        if (buffer.Empty()) {
            painter.fillRect(viewport()->rect(), palette().window());
            return;
        }
        // Screen output only: the buffer's pixels are copied to the screen as they are.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, buffer.AsQImage());
    });
}

void TImage32Widget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    RunGuarded([this] {
        FImage->SetSize(viewport()->width(), viewport()->height());
        SyncScrollBars();
    });
}

void TImage32Widget::mousePressEvent(QMouseEvent* event)
{
    const std::optional<TMouseButton> button = MouseButtonOf(event->button());
    if (!button)
        return;
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    RunGuarded([&] { FImage->MouseDown(*button, shift, p.x(), p.y()); });
}

void TImage32Widget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const std::optional<TMouseButton> button = MouseButtonOf(event->button());
    if (!button)
        return;
    const QPoint p = event->position().toPoint();
    // Qt sends this instead of a second press, so it reaches the model as a MouseDown carrying
    // ssDouble.
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons()) | ssDouble;
    RunGuarded([&] { FImage->MouseDown(*button, shift, p.x(), p.y()); });
}

void TImage32Widget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    RunGuarded([&] { FImage->MouseMove(shift, p.x(), p.y()); });
}

void TImage32Widget::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<TMouseButton> button = MouseButtonOf(event->button());
    if (!button)
        return;
    const QPoint p = event->position().toPoint();
    // Qt no longer lists the released button in buttons(), so the shift state holds only the
    // buttons that are still down.
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    RunGuarded([&] { FImage->MouseUp(*button, shift, p.x(), p.y()); });
}

void TImage32Widget::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // A purely horizontal wheel turn has a zero vertical delta; it is ignored so that a parent
    // widget may take it.
    if (delta == 0) {
        event->ignore();
        return;
    }
    bool handled = false;
    const QPoint p = event->position().toPoint();
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    RunGuarded([&] { handled = FImage->MouseWheel(shift, delta, p); });
    // A wheel step that the model does not use stays unaccepted and passes on to the parent.
    event->setAccepted(handled);
}

void TImage32Widget::scrollContentsBy(int, int)
{
    TImgView32* view = ImgView();
    if (!view || FSyncing)
        return;
    FSyncing = true;
    // The view's position follows the scroll bars dragged by the user; dx and dy are not needed
    // because both absolute values are read.
    RunGuarded([&] { view->SetScrollPos(horizontalScrollBar()->value(), verticalScrollBar()->value()); });
    FSyncing = false;
}

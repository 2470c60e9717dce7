/*
 * Qt widgets that show the headless ring, square and composite pickers. Each widget turns Qt mouse
 * and key events into toolkit buttons and shift states and passes them to its model inside
 * RunGuarded. The model calls back through OnInvalidate or OnInvalidateRect to repaint, and
 * through OnConfineCursor to hold or free the widget's cursor confinement. Tooltip requests ask
 * the model's HintShow. The composite owns a TnvHSLRingPicker, spreads a ring control over the
 * whole widget and places a square control at the picker's SLPickerRect.
 */
#include "imaging/colour/xHSL_RingPickerControls.h"

#include "platform/widgets/Cursors.h"
#include "platform/widgets/ImageViewWidget.h"
#include "platform/widgets/UiBoundary.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {


// The hint request: the picker's own text, none, or the widget's ordinary tooltip.
bool ShowPickerHint(QWidget& widget, QEvent* event, const TPickerHint& hint)
{
    // Show and Suppress both return true, so the caller skips QWidget::event. Show puts the
    // picker's text at the event's position for HideTimeoutMs. Suppress hides any tooltip and
    // ignores the event. Default returns false, which leaves the widget's ordinary tooltip to the
    // base class.
    switch (hint.Kind) {
    case TPickerHint::TKind::Show:
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint.Text, &widget, QRect(),
                           hint.HideTimeoutMs);
        return true;
    case TPickerHint::TKind::Suppress:
        QToolTip::hideText();
        event->ignore();
        return true;
    case TPickerHint::TKind::Default: break;
    }
    return false;
}

// While a picker hint is up it follows the mouse (the hint is shown again at once).
void FollowHint(QWidget& widget, const QPoint& globalPos, const TPickerHint& hint)
{
    // The hint is shown again only while a tooltip is already up and the model asks for its own
    // text. A plain move therefore never opens a hint, and a Default or Suppress hint leaves the
    // tooltip as it is.
    if (QToolTip::isVisible() && hint.Kind == TPickerHint::TKind::Show)
        QToolTip::showText(globalPos, hint.Text, &widget, QRect(), hint.HideTimeoutMs);
}

// Maps the model's OnConfineCursor argument onto the widget's confinement: a rectangle confines
// the cursor, nullopt releases it.
void ApplyConfinement(TCursorConfinement& confinement, const std::optional<QRect>& rect)
{
    if (rect)
        confinement.Confine(*rect);
    else
        confinement.Release();
}

// The ring and the square take the mouse and keys alike; only their models differ.
template <class TModel> void PickerPress(QWidget& widget, TModel& model, QMouseEvent* event)
{
    // A button with no toolkit equivalent is dropped whole: the model gets no MouseDown and the
    // widget takes no focus.
    const std::optional<TMouseButton> button = MouseButtonOf(event->button());
    if (!button)
        return;
    const QPoint p = event->position().toPoint();
    RunGuarded([&] { model.MouseDown(*button, ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y()); });
    // Focus is taken after the model has handled the press, so the arrow keys that follow reach
    // this picker.
    widget.setFocus(Qt::MouseFocusReason);
}

template <class TModel>
void PickerMove(QWidget& widget, TModel& model, const TCursorConfinement& confinement, QMouseEvent* event)
{
    // Move positions go through the confinement's Clamp before the model sees them.
    const QPoint p = confinement.Clamp(event->position().toPoint());
    RunGuarded([&] { model.MouseMove(ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y()); });
    // The hint is read after the model's MouseMove, so its text follows the position just passed
    // in.
    FollowHint(widget, event->globalPosition().toPoint(), model.HintShow());
}

template <class TModel> void PickerRelease(TModel& model, TCursorConfinement& confinement, QMouseEvent* event)
{
    const std::optional<TMouseButton> button = MouseButtonOf(event->button());
    const QPoint p = confinement.Clamp(event->position().toPoint());
    // An unmapped button skips MouseUp, but the release check below still runs.
    if (button)
        RunGuarded([&] { model.MouseUp(*button, ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y()); });
    // Confinement ends whenever the left button is no longer held, whether or not the model asked
    // for it.
    if (!(event->buttons() & Qt::LeftButton))
        confinement.Release();
}

template <class TModel> bool PickerKey(TModel& model, QKeyEvent* event)
{
    bool handled = false;
    // handled stays false unless the guarded KeyDown returns a value. Keys carry no mouse buttons.
    RunGuarded([&] { handled = model.KeyDown(event->key(), ShiftStateOf(event->modifiers(), Qt::NoButton)); });
    return handled;
}

} // namespace

// Packs red into the low byte, then green, then blue. For example, QColor(0x10, 0x20, 0x30) gives
// 0x302010.
TColor ToolkitColorOf(const QColor& color) { return TColor(color.red() | color.green() << 8 | color.blue() << 16); }

// --- ring ----------------------------------------------------------------------------------

TnvHRingPickerControl::TnvHRingPickerControl(QWidget* parent)
    : TnvHRingPickerControl(*new TnvHRingPicker, parent)
{
    // The delegating constructor bound the widget to a new ring. FOwned takes ownership of it, and
    // only an owned ring takes its parent's colour.
    FOwned.reset(FRing);
    TakeParentColor();
}

TnvHRingPickerControl::TnvHRingPickerControl(TnvHRingPicker& ring, QWidget* parent)
    : QWidget(parent)
    , FRing(&ring)
{
    // Opaque is correct because paintEvent covers every pixel with Source composition.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    resize(FRing->Width(), FRing->Height());
    Bind();
}

TnvHRingPickerControl::~TnvHRingPickerControl()
{
    // The callbacks capture this. Clearing them keeps a ring that outlives the widget, such as the
    // composite's, from calling into a destroyed widget.
    FRing->OnInvalidate = nullptr;
    FRing->OnConfineCursor = nullptr;
}

void TnvHRingPickerControl::Bind()
{
    FRing->OnInvalidate = [this] { update(); };
    FRing->OnConfineCursor = [this](std::optional<QRect> rect) { ApplyConfinement(FConfinement, rect); };
    // The cursor is read once, at bind time.
    setCursor(CursorOf(FRing->Cursor()));
}

bool TnvHRingPickerControl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && ShowPickerHint(*this, event, FRing->HintShow()))
        return true;
    return QWidget::event(event);
}

void TnvHRingPickerControl::paintEvent(QPaintEvent*)
{
    RunGuarded([this] {
        // The model is resized on every paint. The canvas is reallocated only when the widget's
        // size differs from it, and is reused otherwise.
        FRing->SetSize(width(), height());
        if (FCanvas.Width() != width() || FCanvas.Height() != height())
            FCanvas.SetSize(width(), height());
        FRing->Paint(FCanvas);
        QPainter painter(this);
        // Source copies the canvas pixels as they are, without blending them over what was painted
        // before.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, FCanvas.AsQImage());
    });
}

void TnvHRingPickerControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the model's size, and so its ring geometry, in step with the widget between paints.
    RunGuarded([this] { FRing->SetSize(width(), height()); });
}

void TnvHRingPickerControl::mousePressEvent(QMouseEvent* event) { PickerPress(*this, *FRing, event); }

void TnvHRingPickerControl::mouseMoveEvent(QMouseEvent* event) { PickerMove(*this, *FRing, FConfinement, event); }

void TnvHRingPickerControl::mouseReleaseEvent(QMouseEvent* event) { PickerRelease(*FRing, FConfinement, event); }

void TnvHRingPickerControl::keyPressEvent(QKeyEvent* event)
{
    if (!PickerKey(*FRing, event))
        QWidget::keyPressEvent(event);
}

void TnvHRingPickerControl::focusOutEvent(QFocusEvent* event)
{
    // Losing focus or being hidden frees the cursor, so it is never left confined to a control the
    // user cannot reach.
    FConfinement.Release();
    QWidget::focusOutEvent(event);
}

void TnvHRingPickerControl::hideEvent(QHideEvent* event)
{
    FConfinement.Release();
    QWidget::hideEvent(event);
}

void TnvHRingPickerControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new parent or palette may change the window colour the ring takes.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        TakeParentColor();
}

void TnvHRingPickerControl::TakeParentColor()
{
    // A ring inside the composite shows the composite's colour, which the composite sets.
    if (FOwned && FRing->ParentColor() && parentWidget())
        FRing->SetColor(ToolkitColorOf(parentWidget()->palette().color(QPalette::Window)));
}

void TnvHRingPickerControl::leaveEvent(QEvent* event)
{
    // The model resets its last mouse position to (0, 0).
    FRing->MouseLeave();
    QWidget::leaveEvent(event);
}

// --- square --------------------------------------------------------------------------------

TnvSLColorPicker32Control::TnvSLColorPicker32Control(QWidget* parent)
    : TImage32Control(std::make_unique<TnvSLColorPicker32>(), parent)
{
    Bind();
}

TnvSLColorPicker32Control::TnvSLColorPicker32Control(TnvSLColorPicker32& square, QWidget* parent)
    : TImage32Control(square, parent)
{
    Bind();
}

TnvSLColorPicker32Control::~TnvSLColorPicker32Control()
{
    Square().OnInvalidateRect = nullptr;
    Square().OnConfineCursor = nullptr;
}

void TnvSLColorPicker32Control::Bind()
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The square reports rectangles in client pixels, so only the marker's old and new areas are
    // repainted.
    Square().OnInvalidateRect = [this](const QRect& r) { update(r); };
    Square().OnConfineCursor = [this](std::optional<QRect> rect) { ApplyConfinement(FConfinement, rect); };
    setCursor(CursorOf(Square().Cursor()));
}

// Picture() redraws only the marker's parts when nothing else has changed since the last draw.
const TBitmap32& TnvSLColorPicker32Control::ScreenPicture() { return Square().Picture(); }

bool TnvSLColorPicker32Control::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && ShowPickerHint(*this, event, Square().HintShow()))
        return true;
    return TImage32Control::event(event);
}

void TnvSLColorPicker32Control::mousePressEvent(QMouseEvent* event) { PickerPress(*this, Square(), event); }

void TnvSLColorPicker32Control::mouseMoveEvent(QMouseEvent* event) { PickerMove(*this, Square(), FConfinement, event); }

void TnvSLColorPicker32Control::mouseReleaseEvent(QMouseEvent* event) { PickerRelease(Square(), FConfinement, event); }

void TnvSLColorPicker32Control::keyPressEvent(QKeyEvent* event)
{
    // Keys the square does not take go on to the image control.
    if (!PickerKey(Square(), event))
        TImage32Control::keyPressEvent(event);
}

void TnvSLColorPicker32Control::focusOutEvent(QFocusEvent* event)
{
    FConfinement.Release();
    TImage32Control::focusOutEvent(event);
}

void TnvSLColorPicker32Control::hideEvent(QHideEvent* event)
{
    FConfinement.Release();
    TImage32Control::hideEvent(event);
}

void TnvSLColorPicker32Control::leaveEvent(QEvent* event)
{
    Square().MouseLeave();
    TImage32Control::leaveEvent(event);
}

// --- composite -----------------------------------------------------------------------------

TnvHSLRingPickerControl::TnvHSLRingPickerControl(QWidget* parent)
    : QWidget(parent)
    , FPicker(std::make_unique<TnvHSLRingPicker>())
{
    // The ring paints the whole control; the square lies over its hole.
    FRingControl = new TnvHRingPickerControl(FPicker->RingPicker(), this);
    FSLControl = new TnvSLColorPicker32Control(FPicker->SLPicker(), this);
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the composite goes to the ring, whose arrow keys change the hue.
    setFocusProxy(FRingControl);
    setCursor(CursorOf(FPicker->Cursor()));
    resize(FPicker->Width(), FPicker->Height());
    Layout();
}

TnvHSLRingPickerControl::~TnvHSLRingPickerControl()
{
    // The children show the picker's parts: they go first.
    delete FSLControl;
    // The square control is deleted before the ring control.
    delete FRingControl;
}

void TnvHSLRingPickerControl::Layout()
{
    // SetSize computes the square's rectangle, so it must run before SLPickerRect is read.
    FPicker->SetSize(width(), height());
    FRingControl->setGeometry(0, 0, width(), height());
    FSLControl->setGeometry(FPicker->SLPickerRect());
}

void TnvHSLRingPickerControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RunGuarded([this] { Layout(); });
}

void TnvHSLRingPickerControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        TakeBackground();
}

void TnvHSLRingPickerControl::TakeBackground()
{
    // The window colour is taken only while ParentBackground is on and a parent exists. The colour
    // reaches the ring through the picker's SetColor.
    if (FPicker->ParentBackground() && parentWidget())
        FPicker->SetColor(ToolkitColorOf(parentWidget()->palette().color(QPalette::Window)));
}

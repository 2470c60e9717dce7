/*
 * Runs the program's single pop-up colour picker for ARGB swatches. Shared creates it lazily and
 * schedules its deletion at application shutdown; ShowFor binds it to a swatch, places it, loads
 * the swatch's colour and shows it. The hue ring and the four channel rows both edit
 * FSelectedColor. A change in one is written into the other while FUpdating is set, so the echoed
 * change signals return early, and RaiseColorChange then hands the colour to the bound swatch.
 * Losing activation, Escape and the close button each hide the window without resetting its
 * values.
 */
#include "imaging/colour/XGR32_G32ColorPickerForm.h"

#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "platform/widgets/UiBoundary.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Null until Shared first runs; the destructor clears it again if the shared form is deleted some
// other way.
TFormG32ColorPicker* SharedForm = nullptr;

// Registered as a post routine, so it runs during application teardown.
void FreeSharedForm()
{
    delete SharedForm;
    SharedForm = nullptr;
}

} // namespace

TFormG32ColorPicker& TFormG32ColorPicker::Shared()
{
    if (!SharedForm) {
        SharedForm = new TFormG32ColorPicker;
        // Owned by the application: freed as it ends, never before.
        qAddPostRoutine(FreeSharedForm);
    }
    return *SharedForm;
}

bool TFormG32ColorPicker::Exists() { return SharedForm != nullptr; }

// Borderless and kept on top, with a white background until ShowFor sets the swatch's DialogColor.
TFormG32ColorPicker::TFormG32ColorPicker() : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormG32ColorPicker"));
    setToolTip(QStringLiteral("Press Escape to close"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // At the fixed 214 x 327, the layout gives the ring whatever is left after the 24-pixel top
    // bar and the 93-pixel channel rows.
    setFixedSize(214, 327);
    Build();
}

TFormG32ColorPicker::~TFormG32ColorPicker()
{
    if (SharedForm == this)
        SharedForm = nullptr;
}

void TFormG32ColorPicker::Build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panelTotal = new QFrame(this);
    panelTotal->setObjectName(QStringLiteral("PanelTotal"));
    panelTotal->setFrameShape(QFrame::Box);
    panelTotal->setLineWidth(1);
    QPalette framePalette = panelTotal->palette();
    framePalette.setColor(QPalette::WindowText, Qt::black);
    panelTotal->setPalette(framePalette);
    outer->addWidget(panelTotal);
    auto* total = new QVBoxLayout(panelTotal);
    total->setContentsMargins(0, 0, 0, 0);
    total->setSpacing(0);

    auto* panelTop = new QWidget(panelTotal);
    panelTop->setObjectName(QStringLiteral("PanelTop"));
    panelTop->setFixedHeight(24);
    auto* top = new QHBoxLayout(panelTop);
    top->setContentsMargins(1, 1, 1, 1);
    top->addStretch();
    FCloseButton = new QToolButton(panelTop);
    FCloseButton->setObjectName(QStringLiteral("ToolButtonClose"));
    FCloseButton->setAutoRaise(true);
    FCloseButton->setFixedSize(22, 22);
    FCloseButton->setText(QStringLiteral("\u00D7"));
    FCloseButton->setToolTip(QStringLiteral("Click to Close"));
    // Keeps the button from taking keyboard focus.
    FCloseButton->setFocusPolicy(Qt::NoFocus);
    top->addWidget(FCloseButton);
    connect(FCloseButton, &QToolButton::clicked, this, [this] { ToolButtonCloseClick(); });
    total->addWidget(panelTop);

    auto* panelClient = new QWidget(panelTotal);
    panelClient->setObjectName(QStringLiteral("PanelClient"));
    auto* client = new QVBoxLayout(panelClient);
    client->setContentsMargins(0, 0, 0, 0);
    FRingPicker = new TnvHSLRingPickerControl(panelClient);
    FRingPicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    client->addWidget(FRingPicker);
    total->addWidget(panelClient, 1);
    // The ring's changes go through RingPickerChange, which ignores them while FUpdating is set.
    FRingPicker->Picker().OnChange = [this] { RingPickerChange(); };

    auto* panelBottom = new QWidget(panelTotal);
    panelBottom->setObjectName(QStringLiteral("Panelbottom"));
    panelBottom->setFixedHeight(93);
    // Sliders report tags 1-4 and number boxes tags 21-24 to cColorRedChange.
    FRows.Build(*panelBottom, [this](int tag) { cColorRedChange(tag); });
    total->addWidget(panelBottom);
}

void TFormG32ColorPicker::ShowFor(TG32ColorPickerPanelControl& swatch)
{
    QPalette pal = palette();
    const TColor rgb = ColorToRGB(swatch.Swatch().DialogColor());
    // ColorToRGB gives red in the low byte, green in the next and blue in the third; 0x00C0A080
    // becomes red 0x80, green 0xA0, blue 0xC0.
    pal.setColor(QPalette::Window, QColor(rgb & 0xFF, rgb >> 8 & 0xFF, rgb >> 16 & 0xFF));
    setPalette(pal);
    // Held as a QPointer, so the closure below sees null if the swatch is deleted while the pop-up
    // lives on.
    FSwatch = &swatch;
    OnColorChange = [this] {
        if (FSwatch)
            FSwatch->Swatch().ColorChangedInPicker(FSelectedColor);
    };
    PlaceNextTo(swatch);
    // SetColor only moves the ring. FormShow refreshes the rows: it is called directly when the
    // form is already visible, since no new showEvent will come, and otherwise it runs through
    // showEvent after show().
    SetColor(swatch.Swatch().SelectedColor());
    // A pop-up window holds the mouse while it is up, so the clicks made in it reach its
    // controls and a click elsewhere closes it.
    if (isVisible())
        FormShow();
    else
        show();
    raise();
    activateWindow();
}

void TFormG32ColorPicker::PlaceNextTo(const QWidget& swatch)
{
    const QPoint p = swatch.mapToGlobal(QPoint(0, 0));
    int left = p.x() + swatch.width() + 1;
    const QScreen* screen = swatch.screen();
    // With no screen known, a huge area keeps the right-hand placement.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // Swatch at x 900, width 21, screen right edge 1024: left is 922, and 922 + 214 passes 1024,
    // so left becomes 900 - 214 - 1 = 685.
    if (left + width() > area.x() + area.width())
        left = p.x() - width() - 1;
    move(left, p.y());
}

void TFormG32ColorPicker::SetColor(TColor32 c)
{
    FSelectedColor = c;
    TFlagScope updating(FUpdating);
    // If the ring reports the change back, FUpdating makes RingPickerChange return, so a colour
    // set from code raises no OnColorChange.
    FRingPicker->Picker().SetSelectedColor(c);
}

void TFormG32ColorPicker::UpdateControls() { FRows.Show(FSelectedColor); }

void TFormG32ColorPicker::FormShow()
{
    TFlagScope updating(FUpdating);
    // While FUpdating is set, the rows' valueChanged signals reach cColorRedChange and return at
    // once.
    UpdateControls();
}

void TFormG32ColorPicker::RaiseColorChange()
{
    if (OnColorChange)
        OnColorChange();
}

void TFormG32ColorPicker::RingPickerChange()
{
    // Skips echoes from SetColor and ring notifications that leave the colour unchanged.
    if (FUpdating || FRingPicker->Picker().SelectedColor() == FSelectedColor)
        return;
    {
        // The rows are set under the flag so their signals do not feed back; the change is raised
        // only after the scope closes.
        TFlagScope updating(FUpdating);
        FSelectedColor = FRingPicker->Picker().SelectedColor();
        UpdateControls();
    }
    RaiseColorChange();
}

void TFormG32ColorPicker::cColorRedChange(int tag)
{
    if (FUpdating)
        return;
    {
        // The edited control's value is copied into its partner under the flag, so the partner's
        // own signal is ignored.
        TFlagScope updating(FUpdating);
        FRows.Mirror(tag);
    }
    // Color reads the number boxes, which now agree with the sliders; SetColor then moves the ring
    // without a feedback loop.
    SetColor(FRows.Color());
    RaiseColorChange();
}

void TFormG32ColorPicker::FormDeactivate() { hide(); }

void TFormG32ColorPicker::ToolButtonCloseClick() { hide(); }

bool TFormG32ColorPicker::event(QEvent* event)
{
    // Only a visible pop-up reacts, so a deactivation after hiding does nothing more.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        RunGuarded([this] { FormDeactivate(); });
    return QWidget::event(event);
}

void TFormG32ColorPicker::keyPressEvent(QKeyEvent* event)
{
    // Escape closes without passing the key on; other keys go to QWidget.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormG32ColorPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each showing refreshes the rows from FSelectedColor.
    RunGuarded([this] { FormShow(); });
}

/*
 * Builds the layer panel's widgets over a TLayerPanel, which holds the bound selection frame and
 * makes every edit. Data goes both ways. User edits reach handlers that call Panel's setters, and
 * Panel's OnRefresh calls RefreshValues, which writes Panel.Values() back into the controls. The
 * Updating flag keeps the two apart. While the controls are filled it is set and every handler
 * returns at once. While a transformation edit runs it is set, so the refresh that edit causes
 * fills the edits without firing them again. Width and height reach the layer only through Enter
 * in the event filter or through the resize button.
 */
#include "imageeditor/xImgFrameForExtraRubberLayer.h"

#include "imageeditor/xImgFrameControls.h"
#include "imageeditor/XImgDlgSetSize.h"
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "platform/core/FlagScope.h"
#include "platform/widgets/UiBoundary.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Typed values take effect when they are entered (Enter, focus leaving, an arrow step), not
// at every key, so that the refresh an edit causes never rewrites a half-typed number.
QDoubleSpinBox* NewNumberEdit(QWidget* parent, const char* name, double step, double range)
{
    auto* edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDecimals(2);
    edit->setSingleStep(step);
    // The range is symmetric, so negative values can be typed; for example, angles run from -360
    // to 360.
    edit->setRange(-range, range);
    edit->setKeyboardTracking(false);
    edit->setAccelerated(true);
    return edit;
}

/** A side of the layer's bitmap as it is, 0 for a layer without width or height (which once read
 *  1, the least a user gives); what is typed or stepped to is at least 1. */
class TLayerSideEdit : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

    // A typed side below 1, such as 0, passes only as Intermediate, so the edit never takes it as
    // its value; a shown 0 for a sizeless layer comes only from setValue.
    QValidator::State validate(QString& input, int& pos) const override
    {
        const QValidator::State state = QSpinBox::validate(input, pos);
        return state == QValidator::Acceptable && valueFromText(input) < 1 ? QValidator::Intermediate : state;
    }
    void stepBy(int steps) override
    {
        // The floor is 1 unless the edit already shows 0. From 5, a step of -10 lands on the
        // range's 0 and is lifted to 1. From 0, a step of +1 gives 1, and the floor of 0 holds
        // nothing back.
        const int least = std::min(value(), 1);
        QSpinBox::stepBy(steps);
        if (value() < least)
            setValue(least);
    }

protected:
    StepEnabled stepEnabled() const override
    {
        StepEnabled enabled = QSpinBox::stepEnabled();
        // At 1 or below the down arrow is off, so a shown 0 or 1 can only be stepped up.
        if (value() <= 1)
            enabled &= ~StepDownEnabled;
        return enabled;
    }
};

QSpinBox* NewSizeEdit(QWidget* parent, const char* name)
{
    auto* edit = new TLayerSideEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The range starts at 0 only so that a layer without width or height can be shown;
    // TLayerSideEdit keeps what the user enters at 1 or more.
    edit->setRange(0, 10000);
    // With keyboard tracking off, typing does not change the value until the text is interpreted;
    // nothing listens to valueChanged, so a size reaches the layer only through the event filter.
    edit->setKeyboardTracking(false);
    return edit;
}

QToolButton* NewArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setFixedSize(22, 22);
    return button;
}

// The widest values the edits take: far beyond any image the editor holds, and narrow enough
// for two edits side by side.
constexpr double PositionRange = 30000;
constexpr double AngleRange = 360;
constexpr double FactorRange = 100;

} // namespace

TFrameForImageExtraRLayer::TFrameForImageExtraRLayer(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameForImageExtraRLayer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    // Panel1 is added to the layout before the transformation group, so it sits above it.
    BuildPanel1();
    BuildTransformations();
    layout->addStretch(1);
    // Every refresh Panel raises, from a drag of the frame or from an edit, refills the controls.
    Panel.OnRefresh = [this] { RefreshValues(); };
    // Binding nothing at the start hides both groups until the editor binds a frame.
    BindSelectionFrame(nullptr);
}

TFrameForImageExtraRLayer::~TFrameForImageExtraRLayer()
{
    // Panel is a member and is destroyed after this body runs, so clearing its callback first
    // keeps its teardown from calling RefreshValues on a frame that is being destroyed.
    Panel.OnRefresh = nullptr;
}

void TFrameForImageExtraRLayer::BuildPanel1()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    auto* boxes = new QHBoxLayout;
    cVisible = NewCheckBox(Panel1, QStringLiteral(" Visible"), "cVisible");
    cInterpolate = NewCheckBox(Panel1, QStringLiteral("Interpolate"), "cInterpolate");
    cCropped = NewCheckBox(Panel1, QStringLiteral("Cropped"), "cCropped");
    boxes->addWidget(cVisible);
    boxes->addWidget(cInterpolate);
    boxes->addWidget(cCropped);
    boxes->addStretch(1);
    grid->addLayout(boxes, 0, 0, 1, 5);

    // The scroll bar carries the opacity directly over 0..255, with its number shown beside it.
    cOpacity = new QScrollBar(Qt::Horizontal, Panel1);
    cOpacity->setObjectName(QStringLiteral("cOpacity"));
    cOpacity->setRange(0, 255);
    cOpacity->setToolTip(QStringLiteral("Set Selected Layer Opacity"));
    cOpacityText = new QLabel(QStringLiteral("255"), Panel1);
    cOpacityText->setObjectName(QStringLiteral("cOpacityText"));
    // Sized to a four-digit text, so the label keeps its width for every value up to 255.
    cOpacityText->setMinimumWidth(cOpacityText->fontMetrics().horizontalAdvance(QStringLiteral("2555")));
    grid->addWidget(new QLabel(QStringLiteral("Opacity:"), Panel1), 1, 0);
    grid->addWidget(cOpacity, 1, 1, 1, 3);
    grid->addWidget(cOpacityText, 1, 4);

    cName = new QLineEdit(Panel1);
    cName->setObjectName(QStringLiteral("cName"));
    grid->addWidget(new QLabel(QStringLiteral("Name:"), Panel1), 2, 0);
    grid->addWidget(cName, 2, 1, 1, 4);

    cWidth = NewSizeEdit(Panel1, "cWidth");
    cHeight = NewSizeEdit(Panel1, "cHeight");
    cButtonSize = NewArrowButton(Panel1, "cButtonSize", Qt::RightArrow);
    cButtonSize->setToolTip(QStringLiteral("Resize"));
    grid->addWidget(new QLabel(QStringLiteral("Width"), Panel1), 3, 0);
    grid->addWidget(cWidth, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Height"), Panel1), 3, 2);
    grid->addWidget(cHeight, 3, 3);
    grid->addWidget(cButtonSize, 3, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout()->addWidget(Panel1);

    // Check boxes use clicked, which only a user's click emits, so ShowValues' setChecked calls
    // never reach their handlers. The scroll bar and the name edit also emit on changes made in
    // code, so they rely on Updating instead.
    connect(cVisible, &QCheckBox::clicked, this, [this] { RunGuarded([this] { cVisibleClick(); }); });
    connect(cInterpolate, &QCheckBox::clicked, this, [this] { RunGuarded([this] { cInterpolateClick(); }); });
    connect(cCropped, &QCheckBox::clicked, this, [this] { RunGuarded([this] { cCroppedClick(); }); });
    connect(cOpacity, &QScrollBar::valueChanged, this, [this] { RunGuarded([this] { cOpacityChange(); }); });
    connect(cName, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { cNameChange(); }); });
    connect(cButtonSize, &QToolButton::clicked, this, [this] { RunGuarded([this] { cButtonSizeClick(); }); });
    // The size edits have no valueChanged connection; the event filter confirms them on Enter and
    // restores them when the focus leaves.
    cWidth->installEventFilter(this);
    cHeight->installEventFilter(this);
}

void TFrameForImageExtraRLayer::BuildTransformations()
{
    GroupBoxForTrans = new QGroupBox(QStringLiteral("Transformations"), this);
    GroupBoxForTrans->setObjectName(QStringLiteral("GroupBoxForTrans"));
    auto* grid = new QGridLayout(GroupBoxForTrans);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    // Angle, positions and pivots step by 1; scalings and skews step by 0.1.
    cAngle = NewNumberEdit(GroupBoxForTrans, "cAngle", 1, AngleRange);
    cPositionX = NewNumberEdit(GroupBoxForTrans, "cPositionX", 1, PositionRange);
    cPositionY = NewNumberEdit(GroupBoxForTrans, "cPositionY", 1, PositionRange);
    cPivotPointX = NewNumberEdit(GroupBoxForTrans, "cPivotPointX", 1, PositionRange);
    cPivotPointY = NewNumberEdit(GroupBoxForTrans, "cPivotPointY", 1, PositionRange);
    cScalingX = NewNumberEdit(GroupBoxForTrans, "cScalingX", 0.1, FactorRange);
    cScalingY = NewNumberEdit(GroupBoxForTrans, "cScalingY", 0.1, FactorRange);
    cSkewX = NewNumberEdit(GroupBoxForTrans, "cSkewX", 0.1, FactorRange);
    cSkewY = NewNumberEdit(GroupBoxForTrans, "cSkewY", 0.1, FactorRange);

    cMovePivotTo = NewArrowButton(GroupBoxForTrans, "cMovePivotTo", Qt::DownArrow);
    // InstantPopup opens the pivot menu on any click of the button, not only on a press of a
    // separate menu arrow.
    cMovePivotTo->setPopupMode(QToolButton::InstantPopup);
    // The arrow says it drops a menu; the second arrow of the menu indicator would crowd it.
    cMovePivotTo->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    cMenuForPivot = new QMenu(cMovePivotTo);
    cMenuForPivot->setObjectName(QStringLiteral("cMenuForPivot"));
    // Nine items, tags 0 to 8, each passed to MovePivottoCenter1Click; the tag is captured by
    // value, so each item keeps its own.
    for (int tag = 0; tag < 9; ++tag) {
        QAction* item = cMenuForPivot->addAction(QString::fromLatin1(PivotMenuCaptions[tag]));
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { RunGuarded([this, tag] { MovePivottoCenter1Click(tag); }); });
    }
    cMovePivotTo->setMenu(cMenuForPivot);

    // A row puts its caption in column 0 and the X edit in column 1. With a Y edit, its caption
    // and the edit go in columns 2 and 3, so Angle fills only the first two.
    const auto row = [&](int r, const char* caption, QWidget* x, QWidget* y, const char* yCaption) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), GroupBoxForTrans), r, 0);
        grid->addWidget(x, r, 1);
        if (y) {
            grid->addWidget(new QLabel(QString::fromLatin1(yCaption), GroupBoxForTrans), r, 2);
            grid->addWidget(y, r, 3);
        }
    };
    row(0, "Angle", cAngle, nullptr, nullptr);
    row(1, "Position X", cPositionX, cPositionY, "Y");
    row(2, "Pivot     X", cPivotPointX, cPivotPointY, "Y");
    // The pivot menu button sits in column 4 of the pivot row, beside the pivot edits.
    grid->addWidget(cMovePivotTo, 2, 4);
    row(3, "Scaling  X", cScalingX, cScalingY, "Y");
    row(4, "Skew    X", cSkewX, cSkewY, "Y");
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout()->addWidget(GroupBoxForTrans);

    // Takes the handler as a member pointer, so one connection shape serves every edit's
    // valueChanged through RunGuarded.
    const auto changed = [this](QDoubleSpinBox* edit, void (TFrameForImageExtraRLayer::*handler)()) {
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    changed(cAngle, &TFrameForImageExtraRLayer::cAngleChange);
    changed(cPositionX, &TFrameForImageExtraRLayer::cPositionXChange);
    // Each X and Y pair shares one handler that reads both edits and sets the pair together.
    changed(cPositionY, &TFrameForImageExtraRLayer::cPositionXChange);
    changed(cScalingX, &TFrameForImageExtraRLayer::cScalingXChange);
    changed(cScalingY, &TFrameForImageExtraRLayer::cScalingXChange);
    changed(cSkewX, &TFrameForImageExtraRLayer::cSkewXChange);
    changed(cSkewY, &TFrameForImageExtraRLayer::cSkewXChange);
    changed(cPivotPointX, &TFrameForImageExtraRLayer::cPivotPointXChange);
    changed(cPivotPointY, &TFrameForImageExtraRLayer::cPivotPointXChange);
}

void TFrameForImageExtraRLayer::BindSelectionFrame(TExtRubberBandLayer* Frame)
{
    {
        // Panel is rebound under Updating, so any refresh the binding raises fills the controls
        // while every handler returns early. The groups and values are then shown for whatever is
        // now bound.
        TFlagScope updating(Updating);
        Panel.BindSelectionFrame(Frame);
    }
    ShowGroups();
    RefreshValues();
}

void TFrameForImageExtraRLayer::ShowGroups()
{
    // The transformation group shows for every kind above lkNothing; the bitmap rows show only for
    // lkBitmap.
    GroupBoxForTrans->setVisible(Panel.LayerKind() > lkNothing);
    Panel1->setVisible(Panel.LayerKind() == lkBitmap);
}

void TFrameForImageExtraRLayer::RefreshValues()
{
    // Filling runs under Updating, so each setValue or setText that emits a signal reaches a
    // handler that returns at once.
    TFlagScope updating(Updating);
    ShowValues();
    // A layer freed while shown leaves nothing bound.
    if (Panel.LayerKind() == lkNothing)
        ShowGroups();
}

void TFrameForImageExtraRLayer::ShowValues()
{
    // A single snapshot of Panel's values feeds every control.
    const TLayerPanelValues values = Panel.Values();
    const TLayerTransformValues& t = values.Transform;
    cAngle->setValue(t.Angle);
    cPositionX->setValue(t.PositionX);
    cPositionY->setValue(t.PositionY);
    cScalingX->setValue(t.ScaleX);
    cScalingY->setValue(t.ScaleY);
    cSkewX->setValue(t.SkewX);
    cSkewY->setValue(t.SkewY);
    cPivotPointX->setValue(t.PivotX);
    cPivotPointY->setValue(t.PivotY);
    cOpacity->setValue(values.Opacity);
    cOpacityText->setText(QString::number(values.Opacity));
    cInterpolate->setChecked(values.Interpolate);
    cCropped->setChecked(values.Cropped);
    // Visibility and size are filled only for a bitmap layer; for other kinds Panel1 is hidden and
    // keeps its old values.
    if (Panel.LayerKind() == lkBitmap) {
        cVisible->setChecked(values.Visible);
        cWidth->setValue(values.Width);
        cHeight->setValue(values.Height);
    }
    // Comparing first leaves the line edit alone while the user types a name, so its cursor does
    // not jump when the edit's own change comes back as a refresh.
    if (cName->text() != values.Name)
        cName->setText(values.Name);
}

void TFrameForImageExtraRLayer::PushTransform(const std::function<void()>& edit)
{
    // Drops a change caused by ShowValues filling an edit.
    if (Updating)
        return;
    // The refresh the edit causes must not come back here.
    TFlagScope updating(Updating);
    edit();
}

void TFrameForImageExtraRLayer::cAngleChange()
{
    PushTransform([this] { Panel.SetAngle(TFloat(cAngle->value())); });
}

void TFrameForImageExtraRLayer::cPositionXChange()
{
    PushTransform([this] { Panel.SetPosition(TFloat(cPositionX->value()), TFloat(cPositionY->value())); });
}

void TFrameForImageExtraRLayer::cScalingXChange()
{
    PushTransform([this] { Panel.SetScaling(TFloat(cScalingX->value()), TFloat(cScalingY->value())); });
}

void TFrameForImageExtraRLayer::cSkewXChange()
{
    PushTransform([this] { Panel.SetSkew(TFloat(cSkewX->value()), TFloat(cSkewY->value())); });
}

void TFrameForImageExtraRLayer::cPivotPointXChange()
{
    PushTransform([this] { Panel.SetPivot(TFloat(cPivotPointX->value()), TFloat(cPivotPointY->value())); });
}

void TFrameForImageExtraRLayer::cOpacityChange()
{
    if (Updating)
        return;
    // Opacity goes straight to Panel, not through PushTransform; the number beside the bar changes
    // here only when a bitmap layer is bound.
    Panel.SetOpacity(cOpacity->value());
    if (Panel.BitmapLayer())
        cOpacityText->setText(QString::number(cOpacity->value()));
}

void TFrameForImageExtraRLayer::cVisibleClick()
{
    if (!Updating)
        Panel.SetVisible(cVisible->isChecked());
}

void TFrameForImageExtraRLayer::cInterpolateClick()
{
    if (!Updating)
        Panel.SetInterpolate(cInterpolate->isChecked());
}

void TFrameForImageExtraRLayer::cCroppedClick()
{
    if (!Updating)
        Panel.SetCropped(cCropped->isChecked());
}

void TFrameForImageExtraRLayer::cWidthChange()
{
    if (!Updating)
        Panel.ResizeLayer(cWidth->value(), cHeight->value());
}

void TFrameForImageExtraRLayer::cButtonSizeClick()
{
    if (Updating)
        return;
    // The dialog opens only when a frame is bound and its layer is a bitmap. It works on that
    // layer's bitmap, and Panel learns of the new size only when the dialog closes with OK.
    TExtBitmapLayer* layer = Panel.SelectionFrame() ? Panel.BitmapLayer() : nullptr;
    if (layer && GetDlgImageSetSize().Execute(&layer->Bitmap()))
        Panel.LayerResized();
}

void TFrameForImageExtraRLayer::cNameChange()
{
    if (Updating)
        return;
    const QString shown = Panel.SetName(cName->text());
    // An emptied name is given back; the edit's change comes through here again.
    if (shown != cName->text())
        cName->setText(shown);
}

void TFrameForImageExtraRLayer::MovePivottoCenter1Click(int Tag)
{
    if (!Updating)
        Panel.MovePivotTo(Tag);
}

bool TFrameForImageExtraRLayer::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two size edits are handled; every event except a confirming Enter still goes on to
    // QFrame's filter.
    auto* edit = qobject_cast<QSpinBox*>(watched);
    if (edit && (edit == cWidth || edit == cHeight)) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // interpretText makes the typed text the edit's value before cWidthChange reads
                // both edits. Typing 640 in Width and pressing Enter gives ResizeLayer(640,
                // current height). The key is then consumed so the spin box does not handle it as
                // well.
                edit->interpretText();
                RunGuarded([this] { cWidthChange(); });
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // An unconfirmed size goes back to the layer's once the focus has left both edits.
            QTimer::singleShot(0, this, [this] {
                // The check waits for the event loop so it sees where the focus went: moving from
                // Width to Height keeps the pending size, while leaving both refills the edits
                // from the layer.
                if (!cWidth->hasFocus() && !cHeight->hasFocus())
                    RefreshValues();
            });
        }
    }
    return QFrame::eventFilter(watched, event);
}

/*
 * Builds the base of the adjustment dialogs. TAdjustmentToolDialog supplies OK and Cancel, sends
 * every way of closing through FormClose, restores a shared position and runs the dialog modally.
 * TAdjustmentRow pairs a slider with an integer or decimal spin box, where the slider holds the
 * value times Factor. TAdjustmentForm builds the rows and turns control changes into one deferred
 * preview through FProtocol. It flushes a pending preview before Apply, before showing and on
 * close, so the bitmap matches the controls at those points.
 */
#include "imaging/effects/dialogs/XGR32_AdjustmentForm.h"

#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Rounding.h"
#include "platform/widgets/HourGlass.h"
#include "platform/widgets/FocusReturn.h"
#include "platform/widgets/ModalRunner.h"
#include "platform/widgets/UiBoundary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

// --- TAdjustmentToolDialog -------------------------------------------------------------------

TAdjustmentToolDialog::TAdjustmentToolDialog(QWidget* parent, Qt::WindowFlags flags)
    // A title and a close box only: the dialogs are fixed in size and never minimised alone.
    : QDialog(parent, flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    OKButton = new QPushButton(u"OK"_s, this);
    OKButton->setObjectName(u"OKButton"_s);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(u"Cancel"_s, this);
    CancelButton->setObjectName(u"CancelButton"_s);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TAdjustmentToolDialog::done(int result)
{
    // FormClose, which TAdjustmentForm overrides, runs while the dialog is still open, before
    // QDialog::done sets the result and hides it.
    RunGuarded([&] { FormClose(result); });
    QDialog::done(result);
}

void TAdjustmentToolDialog::reject()
{
    // Escape and the close box reach reject, so every way out of the dialog passes through done
    // and FormClose with the cancel result.
    done(mrCancel);
}

void TAdjustmentToolDialog::SetOwner(QWidget* owner)
{
    if (parentWidget() == owner || isVisible())
        return;
    // Passing the current flags keeps the dialog a window with its title-bar hints; setParent
    // without flags would reset them.
    setParent(owner, windowFlags());
}

void TAdjustmentToolDialog::FormClose(int)
{
    StoreDialogPosition(this);
}

bool TAdjustmentToolDialog::ShowAtSharedPosition()
{
    // The size the layout gives, before the first showing, so that centring uses it.
    if (layout())
        layout()->activate();
    RestoreDialogPosition(this);
    // If the dialog is already showing, there is no second modal run, and the answer is false.
    if (isVisible())
        return false;
    FocusAsAtFirstOpening();
    // The window the dialog works for is active again once it is gone.
    const TFocusReturn back(parentWidget() ? parentWidget()->window() : QApplication::activeWindow());
    return RunModal(*this) == mrOk;
}

void TAdjustmentToolDialog::FocusAsAtFirstOpening()
{
    // A button that had the focus when the dialog closed (Cancel) would have it again and be
    // the button Enter presses: every opening starts with OK as the default button and the
    // focus on the first control that is no button (a button with the focus would take Enter).
    OKButton->setDefault(true);
    // Walks the tab chain from the dialog until it comes back round; the w->window() == this test
    // skips widgets of other windows met on the way.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->window() == this && !qobject_cast<QAbstractButton*>(w) && w->isEnabled() && w->isVisibleTo(this) &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    OKButton->setFocus(Qt::TabFocusReason);
}

QWidget* TAdjustmentToolDialog::ButtonRow(QWidget* leading)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    if (leading)
        row->addWidget(leading);
    row->addStretch(1);
    // Adding the buttons reparents them into the box, so OK and Cancel sit at the right after the
    // stretch, and the optional leading widget sits at the left.
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    return box;
}

// --- TAdjustmentRow --------------------------------------------------------------------------

namespace {
// A slider's tag is its row number, counted from 1, and an edit's tag is that number plus 20;
// ChangeHandler can tell the two apart while a form has at most 20 rows.
constexpr int kEditTagBase = 20;
}

QAbstractSpinBox* TAdjustmentRow::Edit() const
{
    return IntEdit ? static_cast<QAbstractSpinBox*>(IntEdit) : static_cast<QAbstractSpinBox*>(FloatEdit);
}

double TAdjustmentRow::Value() const
{
    return IntEdit ? double(IntEdit->value()) : FloatEdit->value();
}

int TAdjustmentRow::IntValue() const
{
    return IntEdit ? IntEdit->value() : int(Round(FloatEdit->value()));
}

void TAdjustmentRow::SetValue(double value)
{
    // The spin box clamps the value to its range, so the slider is set from the value read back,
    // not from the argument. Example: Factor 10 and value 2.5 give slider position 25.
    if (IntEdit)
        IntEdit->setValue(int(Round(value)));
    else
        FloatEdit->setValue(value);
    // Also while the dialog is updating, when the change handler copies nothing.
    Slider->setValue(int(Round(Value() * Factor)));
}

void TAdjustmentRow::SetRange(double min, double max, double value)
{
    if (IntEdit) {
        IntEdit->setRange(int(Round(min)), int(Round(max)));
        IntEdit->setValue(int(Round(value)));
    } else {
        FloatEdit->setRange(min, max);
        FloatEdit->setValue(value);
    }
    // Only the slider is blocked, because its range change can clamp its value and that must not
    // run ChangeHandler; the edit's own signals still pass.
    const QSignalBlocker blocker(Slider);
    Slider->setRange(int(Round(min * Factor)), int(Round(max * Factor)));
    Slider->setValue(int(Round(Value() * Factor)));
    if (MinLabel)
        MinLabel->setText(u"Min: "_s + QString::number(int(Round(min))));
    if (MaxLabel)
        MaxLabel->setText(u"Max: "_s + QString::number(int(Round(max))));
}

void TAdjustmentRow::SetVisible(bool visible)
{
    for (QWidget* w : {static_cast<QWidget*>(Slider), static_cast<QWidget*>(Edit()),
                       static_cast<QWidget*>(MinLabel), static_cast<QWidget*>(MaxLabel)})
        if (w)
            w->setVisible(visible);
}

bool TAdjustmentRow::IsVisible() const
{
    // isHidden reports an explicit hide only, so a row counts as visible before the dialog is
    // first shown.
    return !Edit()->isHidden();
}

void TAdjustmentRow::CopyFrom(int tag)
{
    if (tag == Number) {
        // Example: Factor 100 and slider 150 give 1.5. SetValue then sets the edit and puts the
        // slider back from the edit's value, which may have been clamped.
        const double value = Slider->value() / Factor;
        SetValue(value);
    } else if (tag == kEditTagBase + Number) {
        Slider->setValue(int(Round(Value() * Factor)));
    }
}

// --- TAdjustmentForm -------------------------------------------------------------------------

TAdjustmentForm::TAdjustmentForm(QWidget* parent, TAdjustmentProtocol::TPreviewBase base,
                                 TAdjustmentProtocol::TCopies copies, Qt::WindowFlags flags)
    : TAdjustmentToolDialog(parent, flags), FProtocol(base, copies)
{
}

TAdjustmentRow& TAdjustmentForm::AddRow(QGridLayout& grid, const TAdjustmentRowSpec& spec, QAbstractSlider* slider)
{
    TAdjustmentRow& row = FRows.emplace_back();
    row.Number = int(FRows.size());
    row.Factor = spec.Factor;
    const int line = grid.rowCount();

    if (!spec.Caption.isEmpty()) {
        row.Caption = new QLabel(spec.Caption, this);
        grid.addWidget(row.Caption, line, 0);
    }
    if (!slider) {
        auto* bar = new QSlider(Qt::Horizontal, this);
        bar->setMinimumWidth(160);
        slider = bar;
    }
    slider->setParent(this);
    slider->setObjectName(u"s"_s + spec.Name);
    row.Slider = slider;
    grid.addWidget(slider, line, 1);

    if (spec.Decimals > 0) {
        row.FloatEdit = new QDoubleSpinBox(this);
        row.FloatEdit->setDecimals(spec.Decimals);
        row.FloatEdit->setSingleStep(std::pow(10.0, -spec.Decimals));
    } else {
        row.IntEdit = new QSpinBox(this);
    }
    QAbstractSpinBox* edit = row.Edit();
    edit->setObjectName(spec.Name);
    // Each keystroke changes the value and so asks for a preview; RequestPreview merges these
    // requests.
    edit->setKeyboardTracking(true);
    grid.addWidget(edit, line, 2);
    if (row.Caption)
        row.Caption->setBuddy(edit);

    if (spec.MinMaxLabels) {
        row.MinLabel = new QLabel(this);
        row.MaxLabel = new QLabel(this);
        grid.addWidget(row.MinLabel, line, 3);
        grid.addWidget(row.MaxLabel, line, 4);
    }
    row.SetRange(spec.Min, spec.Max, spec.Start);

    const int number = row.Number;
    connect(slider, &QAbstractSlider::valueChanged, this, [this, number] { ChangeHandler(number); });
    if (row.IntEdit)
        connect(row.IntEdit, &QSpinBox::valueChanged, this, [this, number] { ChangeHandler(kEditTagBase + number); });
    else
        connect(row.FloatEdit, &QDoubleSpinBox::valueChanged, this,
                [this, number] { ChangeHandler(kEditTagBase + number); });
    return row;
}

void TAdjustmentForm::ChangeHandler(int senderTag)
{
    if (Updating())
        return;
    {
        // The flag stays set while CopyFrom moves the value into the row's other control, so that
        // control's own change signal returns at once instead of copying back.
        const TFlagScope updating(FProtocol.UpdatingFlag());
        const int number = senderTag > kEditTagBase ? senderTag - kEditTagBase : senderTag;
        if (number >= 1 && number <= int(FRows.size()))
            FRows[size_t(number - 1)].CopyFrom(senderTag);
    }
    RequestPreview();
}

void TAdjustmentForm::RequestPreview()
{
    if (FPreviewPending)
        return;
    FPreviewPending = true;
    // Deferred to the event loop with this as context, so a burst of changes in one turn of the
    // loop gives one preview.
    QTimer::singleShot(0, this, [this] { FlushPreview(); });
}

void TAdjustmentForm::FlushPreview()
{
    // A flush that already ran leaves the flag false, so the timer queued earlier then does
    // nothing.
    if (!FPreviewPending)
        return;
    FPreviewPending = false;
    RunPreview();
}

void TAdjustmentForm::RunPreview()
{
    // Cleared here as well, so a direct call from ResetTo also cancels a preview still waiting on
    // the timer.
    FPreviewPending = false;
    FProtocol.Preview([this](TBitmap32& target) {
        if (HourGlassPreviews) {
            const THourGlass wait;
            ApplyOperation(target);
        } else {
            ApplyOperation(target);
        }
    });
}

void TAdjustmentForm::ApplyPreview()
{
    // The user applies what the dialog shows, even when its preview has not run yet.
    FlushPreview();
    FProtocol.Apply();
}

QPushButton* TAdjustmentForm::MakeApplyButton(const QString& objectName)
{
    auto* button = new QPushButton(u"Apply"_s, this);
    button->setObjectName(objectName);
    button->setToolTip(u"Apply Current Effect"_s);
    // Keeps OK as the button Enter presses, even while Apply has the focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { ApplyPreview(); });
    return button;
}

bool TAdjustmentForm::ExecuteOn(TBitmap32* bitmap, const std::function<void()>& firstPreview)
{
    if (!FProtocol.Begin(bitmap))
        return false;
    // A request left over from the previous opening is dropped. Only what firstPreview itself
    // requests is run, by the flush below, before the dialog appears.
    FPreviewPending = false;
    if (firstPreview)
        firstPreview();
    FlushPreview();
    return ShowAtSharedPosition();
}

void TAdjustmentForm::ResetTo(const std::function<void()>& setControls)
{
    // The bitmap is put back first. The controls then change under the updating flag, which
    // requests nothing, and the single preview below runs at once.
    FProtocol.RestoreTarget();
    {
        const TFlagScope updating(FProtocol.UpdatingFlag());
        if (setControls)
            setControls();
    }
    RunPreview();
}

void TAdjustmentForm::FormClose(int modalResult)
{
    TAdjustmentToolDialog::FormClose(modalResult);
    // What the user saw last is what OK keeps.
    FlushPreview();
    // Every result other than mrOk, including Escape and the close box, counts as not OK.
    FProtocol.Close(modalResult == mrOk);
}

/*
 * Builds the Standard Effects dialog: a list of effect names beside three parameter rows (slider,
 * number edit and Min/Max labels each) and an Apply button. Choosing an effect asks the effects
 * table for each row's bounds and start value, sets the rows through bar and then previews once
 * through the shared change handler. Each preview runs ApplyOperation, which passes the selected
 * index and the three row values to ApplyStandardEffect. bar works under the protocol's updating
 * flag, so setting ranges is not mistaken for the user's own moves.
 */
#include "imaging/effects/dialogs/XGR32_DlgEffectsAdj.h"

#include "imaging/effects/XGR32_Effects.h"
#include "imaging/effects/dialogs/XGR32_AdjustmentListBox.h"
#include "platform/core/FlagScope.h"

#include <QAbstractSlider>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The number of parameter rows. Parameters reads them 0-based through Rows(), while bar and the
// constructor reach them 1-based through Row(k + 1).
constexpr int RowCount = 3;
}

TEffectsCTRLForm::TEffectsCTRLForm(QWidget* parent)
    : TAdjustmentForm(parent, TAdjustmentProtocol::TPreviewBase::OwnCopy)
{
    setObjectName(u"EffectsCTRLForm"_s);
    setWindowTitle(u"Standard Effects"_s);
    // Effects can take a while, so their previews run under the hourglass cursor.
    HourGlassPreviews = true;

    ListBox1 = new TAdjustmentListBox(this);
    ListBox1->setObjectName(u"ListBox1"_s);
    for (const QString& name : StandardEffectNames)
        ListBox1->addItem(name);
    ListBox1->SetItemIndex(0);
    ListBox1->OnClick = [this] { ListBox1Click(); };
    ListBox1->setFixedWidth(170);
    ListBox1->SetVisibleRows(14);

    auto* rows = new QGridLayout;
    // Room for the bounds of "Scroll" on the widest picture, so the rows never move.
    const int labelWidth = fontMetrics().horizontalAdvance(u"Max: 000000"_s) + 4;
    for (int k = 0; k < RowCount; ++k) {
        const QString n = QString::number(k);
        // Each row starts with no caption and a 0..0 range with value 0; bar gives it real bounds
        // once an effect is chosen.
        TAdjustmentRow& row = AddRow(*rows, {QString(), u"effbar"_s + n, 0, 0, 0, 0, 1, true});
        row.Slider->setObjectName(u"effsbar"_s + n);
        row.MinLabel->setObjectName(u"cLMin"_s + n);
        row.MaxLabel->setObjectName(u"cLMax"_s + n);
        row.IntEdit->setMinimumWidth(80);
        for (QLabel* label : {row.MinLabel, row.MaxLabel})
            label->setMinimumWidth(labelWidth);
        // A hidden row keeps its place: choosing another effect does not make the window jump.
        for (QWidget* w : {static_cast<QWidget*>(row.Slider), static_cast<QWidget*>(row.IntEdit),
                           static_cast<QWidget*>(row.MinLabel), static_cast<QWidget*>(row.MaxLabel)}) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
    }
    rows->setColumnStretch(1, 1);
    rows->setVerticalSpacing(12);

    cApplyEffect = MakeApplyButton(u"cApplyEffect"_s);

    auto* right = new QVBoxLayout;
    right->addLayout(rows);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(ListBox1, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(right, 1);
    auto* form = new QVBoxLayout(this);
    form->addLayout(top, 1);
    form->addWidget(ButtonRow(cApplyEffect));
    form->setSizeConstraint(QLayout::SetFixedSize);

    // All zeros hide every row until an effect is chosen at execute.
    bar(0, 0, 0, 0, 0, 0, 0, 0, 0);
}

TEffectsCTRLForm::~TEffectsCTRLForm() = default;

bool TEffectsCTRLForm::Execute(TBitmap32* Bitmap, int EffectIndex)
{
    return ExecuteOn(Bitmap, [this, EffectIndex] {
        // An index outside 0..StandardEffectCount-1 falls back to entry 0. For example, -1 or 40
        // both select entry 0.
        ListBox1->SetItemIndex(EffectIndex < 0 || EffectIndex >= StandardEffectCount ? 0 : EffectIndex);
        // Runs inside ExecuteOn's setup, after the preview base exists, so "Scroll" gets the
        // picture's size.
        ListBox1Click();
    });
}

int TEffectsCTRLForm::ItemIndex() const { return ListBox1->ItemIndex(); }

std::array<int, 3> TEffectsCTRLForm::Parameters() const
{
    std::array<int, 3> values{};
    for (int k = 0; k < RowCount; ++k)
        values[size_t(k)] = Rows()[size_t(k)].IntValue();
    return values;
}

void TEffectsCTRLForm::bar(int Min0, int Max0, int Value0, int Min1, int Max1, int Value1, int Min2, int Max2,
                           int Value2)
{
    // Held for the whole loop, so the range and visibility changes of all three rows count as the
    // form's own.
    const TFlagScope updating(Protocol().UpdatingFlag());
    const int bounds[RowCount][3] = {{Min0, Max0, Value0}, {Min1, Max1, Value1}, {Min2, Max2, Value2}};
    for (int k = 0; k < RowCount; ++k) {
        const auto [min, max, value] = bounds[k];
        TAdjustmentRow& row = Row(k + 1);
        row.SetRange(min, max, value);
        // Only an all-zero triple hides a row. For example, bounds -5..5 with value 0 stay shown,
        // while 0, 0, 0 is hidden.
        row.SetVisible(min != 0 || max != 0 || value != 0);
    }
}

void TEffectsCTRLForm::ListBox1Click()
{
    const int index = ItemIndex();
    if (index < 0)
        return;
    // "Scroll" reaches to the picture's size at execute: the preview base's.
    const TBitmap32* base = Protocol().PreviewBase();
    const std::array<TEffectParameterRow, 3> rows =
        StandardEffectRows(index, base ? base->Width() : 0, base ? base->Height() : 0);
    const auto bounds = [&](int k, int part) {
        const TEffectParameterRow& r = rows[size_t(k)];
        // Part 0 is the minimum, part 1 the maximum and part 2 the value. A row the table marks as
        // not shown gives 0 for all three, so bar hides it.
        return !r.Shown ? 0 : part == 0 ? r.Min : part == 1 ? r.Max : r.Value;
    };
    bar(bounds(0, 0), bounds(0, 1), bounds(0, 2), bounds(1, 0), bounds(1, 1), bounds(1, 2), bounds(2, 0),
        bounds(2, 1), bounds(2, 2));
    // Tag 0 names the form itself, so no control is copied into another; this only asks for the
    // preview.
    effbar0Change(0);
}

void TEffectsCTRLForm::ApplyOperation(TBitmap32& target)
{
    const int index = ItemIndex();
    // ItemIndex is -1 while nothing is selected, and the target is then left untouched.
    if (index < 0)
        return;
    const std::array<int, 3> p = Parameters();
    ApplyStandardEffect(target, index, p[0], p[1], p[2]);
}

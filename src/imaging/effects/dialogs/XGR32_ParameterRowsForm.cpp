/*
 * Lays out the shared parameter dialog: the constructor stacks an empty grid, a stretch and the
 * button row holding Reset, and BuildRows fills that grid while recording each row's reset value
 * in the same order. Reset writes those values back, the first to Row(1), then runs the dialog's
 * own ResetOthers.
 */
#include "imaging/effects/dialogs/XGR32_ParameterRowsForm.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TParameterRowsForm::TParameterRowsForm(const QString& objectName, const QString& caption, QWidget* parent)
    : TAdjustmentForm(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    cResetButton = new QPushButton(u"Reset"_s, this);
    cResetButton->setObjectName(u"cResetButton"_s);
    // Keeps Reset from becoming the button that Return presses whenever it has focus.
    cResetButton->setAutoDefault(false);
    connect(cResetButton, &QPushButton::clicked, this, [this] { cResetButtonClick(); });
    auto* column = new QVBoxLayout(this);
    FGrid = new QGridLayout;
    FGrid->setColumnStretch(1, 1);
    column->addLayout(FGrid);
    // The stretch keeps the rows at the top and the buttons at the bottom when the dialog grows.
    column->addStretch(1);
    column->addSpacing(6);
    column->addWidget(ButtonRow(cResetButton));
}

void TParameterRowsForm::BuildRows(std::initializer_list<TParameterRowDef> rows)
{
    for (const TParameterRowDef& row : rows) {
        AddRow(*FGrid, row.Spec, row.Slider);
        FResetValues.push_back(row.ResetValue);
    }
}

bool TParameterRowsForm::Execute(TBitmap32* Bitmap)
{
    // Tag 0, the no-sender case, previews the rows' current values.
    return ExecuteOn(Bitmap, [this] { cEditInt1Change(0); });
}

void TParameterRowsForm::cResetButtonClick()
{
    ResetTo([this] {
        for (size_t i = 0; i < FResetValues.size(); ++i)
            Row(int(i) + 1).SetValue(FResetValues[i]);
        ResetOthers();
    });
}

/*
 * Builds the Make Shadow dialog on the shared parameter-rows form: five rows (angle on a rotary
 * knob, X and Y offset, weight, threshold) and a shadow colour swatch as the grid's last line.
 * Each preview calls MakeShadow on the target with the rows' values and the swatch's colour. Reset
 * returns the rows to their reset values and calls ResetOthers for the swatch.
 */
#include "imaging/effects/dialogs/XGR32_DlgMakeShadow.h"

#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/effects/dialogs/XGR32_RotaryKnob.h"
#include "imaging/files/XGR32_Procedures.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr TColor32 ResetShadowColor = 0xFF000000u;
}

TMakeShadowCtrlForm::TMakeShadowCtrlForm(QWidget* parent)
    : TParameterRowsForm(u"MakeShadowCtrlForm"_s, u"Make Shadow"_s, parent)
{
    csEditInt1 = new TRotaryKnob(this);
    BuildRows({
        // The knob in hundredths of a degree (two decimals), the edit with one decimal.
        {{u"Angle"_s, u"cEditInt1"_s, 0, 360, 135, 1, 100}, 135, csEditInt1},
        {{u"Offset X"_s, u"cEditInt2"_s, -100, 100, 0}, 1},
        {{u"Offset Y"_s, u"cEditInt3"_s, -100, 100, 0}, 1},
        {{u"Weight"_s, u"cEditInt4"_s, 0, 100, 10}, 2},
        {{u"Threshold"_s, u"cEditInt5"_s, 0, 255, 255}, 255},
    });
    csEditInt1->setObjectName(u"csEditInt1"_s);
    // In hundredths of a degree, one step is 1 degree and one page is 15 degrees.
    csEditInt1->setSingleStep(100);
    csEditInt1->setPageStep(1500);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFixedSize(44, 22);
    auto* fill = new QVBoxLayout(Panel1);
    fill->setContentsMargins(0, 0, 0, 0);
    ShadowColorPanel = new TG32ColorPickerPanelControl(Panel1);
    ShadowColorPanel->setObjectName(u"ShadowColor"_s);
    fill->addWidget(ShadowColorPanel);
    ShadowColorPanel->Swatch().SetSelectedColor(ResetShadowColor);
    // A pick in the swatch has no row tag.
    ShadowColorPanel->Swatch().OnChange = [this] { csEditInt1Change(0); };

    auto* caption = new QLabel(u"Shadow Color"_s, this);
    // rowCount is past the five rows, so the swatch gets a line of its own below them.
    const int line = Grid().rowCount();
    Grid().addWidget(caption, line, 0);
    Grid().addWidget(Panel1, line, 1, Qt::AlignLeft);
}

TColor32 TMakeShadowCtrlForm::ShadowColor() const
{
    return ShadowColorPanel->Swatch().SelectedColor();
}

void TMakeShadowCtrlForm::ApplyOperation(TBitmap32& target)
{
    // The angle comes from Value(), not IntValue(), so its decimal survives. The threshold row's
    // range 0..255 fits uint8_t.
    MakeShadow(&target, Row(2).IntValue(), Row(3).IntValue(), Row(4).IntValue(), float(Row(1).Value()),
               ShadowColor(), uint8_t(Row(5).IntValue()));
}

void TMakeShadowCtrlForm::ResetOthers()
{
    // Set in code the swatch raises no change; Reset previews after its controls all the same.
    ShadowColorPanel->Swatch().SetSelectedColor(ResetShadowColor);
}

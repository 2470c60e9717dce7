/*
 * Builds three dialogs of offset rows, one per colour model. At preview time each reads its rows'
 * integer values and passes them, in row order, to the matching channel-adjust function.
 */
#include "imaging/effects/dialogs/XGR32_DlgColorAdj.h"

#include "imaging/effects/XGR32_ColorShifts.h"

using namespace Qt::StringLiterals;

namespace {

// An offset row: -255..255, starting at 0 and reset to 0.
TParameterRowDef Offset(const QString& caption, int number)
{
    // Fills TAdjustmentRowSpec in order: caption, edit name (cEditInt1 for row 1), Min -255, Max
    // 255, Start 0. Decimals and Factor keep 0 and 1, so this is an integer edit with the slider
    // on the same scale.
    return {{caption, u"cEditInt"_s + QString::number(number), -255, 255, 0}, 0};
}

} // namespace

TColorCtrlFormRGB::TColorCtrlFormRGB(QWidget* parent)
    : TParameterRowsForm(u"ColorCtrlFormRGB"_s, u"Adjust RGB Color"_s, parent)
{
    // The numbers follow the list order, so each cEditIntk edit belongs to row k, the one
    // ApplyOperation reads as Row(k).
    BuildRows({Offset(u"Red"_s, 1), Offset(u"Green"_s, 2), Offset(u"Blue"_s, 3)});
}

void TColorCtrlFormRGB::ApplyOperation(TBitmap32& target)
{
    // Runs on the target that RunPreview has just restored from the base. Example: rows 20, 0, -30
    // shift red by 20 and blue by -30.
    AdjustRGBChannels(target, Row(1).IntValue(), Row(2).IntValue(), Row(3).IntValue());
}

TColorCtrlFormHSL::TColorCtrlFormHSL(QWidget* parent)
    : TParameterRowsForm(u"ColorCtrlFormHSL"_s, u"Adjust HSL Color"_s, parent)
{
    BuildRows({Offset(u"Hue"_s, 1), Offset(u"Saturation"_s, 2), Offset(u"Lightness"_s, 3)});
}

void TColorCtrlFormHSL::ApplyOperation(TBitmap32& target)
{
    AdjustHSLChannels(target, Row(1).IntValue(), Row(2).IntValue(), Row(3).IntValue());
}

TColorCtrlFormCMYK::TColorCtrlFormCMYK(QWidget* parent)
    : TParameterRowsForm(u"ColorCtrlFormCMYK"_s, u"Adjust CMYK Color"_s, parent)
{
    BuildRows({Offset(u"Cyan"_s, 1), Offset(u"Magenta"_s, 2), Offset(u"Yellow"_s, 3), Offset(u"Black"_s, 4)});
}

void TColorCtrlFormCMYK::ApplyOperation(TBitmap32& target)
{
    AdjustCMYKChannels(target, Row(1).IntValue(), Row(2).IntValue(), Row(3).IntValue(), Row(4).IntValue());
}

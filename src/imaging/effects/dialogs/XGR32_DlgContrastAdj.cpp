/*
 * Builds the contrast dialog's three rows and maps their values onto ApplyContrastChain.
 */
#include "imaging/effects/dialogs/XGR32_DlgContrastAdj.h"

#include "imaging/effects/XGR32_ContrastChain.h"

using namespace Qt::StringLiterals;

TContrastCTRLForm::TContrastCTRLForm(QWidget* parent)
    : TParameterRowsForm(u"ContrastCTRLForm"_s, u"Adjust Contrast"_s, parent)
{
    BuildRows({
        {{u"&Contrast:"_s, u"cEditInt1"_s, -1000, 1000, 0}, 0},
        {{u"&Brightness:"_s, u"cEditInt2"_s, -1000, 1000, 0}, 0},
        // Three decimals, step 0.001; the slider 0..5000 in thousandths.
        {{u"&Gamma:"_s, u"cEditInt3"_s, 0, 5, 1, 3, 1000}, 1},
    });
}

void TContrastCTRLForm::ApplyOperation(TBitmap32& target)
{
    // Contrast and brightness go in as fractions: 500 becomes 0.5 and -1000 becomes -1.0. Gamma is
    // read in edit units through Value(), so slider 1250 gives 1.25.
    ApplyContrastChain(target, Row(1).IntValue() / 1000.0, Row(2).IntValue() / 1000.0, Row(3).Value());
}

#pragma once
// "Adjust Contrast": contrast and brightness in thousandths (-1000..1000) and gamma (0..5, its
// slider in thousandths), applied in that order (XGR32_ContrastChain.h), previewed live.

#include "imaging/effects/dialogs/XGR32_ParameterRowsForm.h"

class TContrastCTRLForm : public TParameterRowsForm {
public:
    explicit TContrastCTRLForm(QWidget* parent = nullptr);

protected:
    void ApplyOperation(TBitmap32& target) override;
};

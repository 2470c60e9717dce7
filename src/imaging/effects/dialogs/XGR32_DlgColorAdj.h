#pragma once
// "Adjust RGB Color", "Adjust HSL Color" and "Adjust CMYK Color": every pixel's colour shifted
// by offsets of -255..255 in one colour model (XGR32_ColorShifts.h), previewed live.

#include "imaging/effects/dialogs/XGR32_ParameterRowsForm.h"

/** Red, Green, Blue: AdjustRGBChannels. */
class TColorCtrlFormRGB : public TParameterRowsForm {
public:
    explicit TColorCtrlFormRGB(QWidget* parent = nullptr);

protected:
    void ApplyOperation(TBitmap32& target) override;
};

/** Hue, Saturation, Lightness: AdjustHSLChannels (the hue wraps around). */
class TColorCtrlFormHSL : public TParameterRowsForm {
public:
    explicit TColorCtrlFormHSL(QWidget* parent = nullptr);

protected:
    void ApplyOperation(TBitmap32& target) override;
};

/** Cyan, Magenta, Yellow, Black: AdjustCMYKChannels. */
class TColorCtrlFormCMYK : public TParameterRowsForm {
public:
    explicit TColorCtrlFormCMYK(QWidget* parent = nullptr);

protected:
    void ApplyOperation(TBitmap32& target) override;
};

#pragma once
// The adjustment dialog components: small objects that a window holds, one per dialog (the
// colour component one per colour model), each opening its dialog on a bitmap the caller hands
// in. The dialog then works live on that bitmap (OK keeps the result, anything else puts the
// bitmap back, XGR32_AdjustmentProtocol.h); the execute answers True when it closed with OK.
//
// A component makes its dialog at its first execute with a bitmap and keeps it, so the dialog's
// controls hold the values of the last opening. The dialog belongs to the component's owner
// (the window the component is placed on), stays above it and goes with it; a dialog without
// an owner belongs to the application and goes when the application ends.
//
//     TCompContrastAdj contrast(editorWindow);
//     if (contrast.Execute(&layerBitmap))   // modal, previewed in the bitmap; True on OK
//         imageChanged();

#include <QPointer>
#include <QWidget>

class TBitmap32;
class TColorCtrlFormCMYK;
class TColorCtrlFormHSL;
class TColorCtrlFormRGB;
class TContrastCTRLForm;
class TEffectsCTRLForm;
class TGradientCtrlForm;
class TMakeShadowCtrlForm;
class TMatrixEffectsCTRLForm;
class TfrmGimpCurves;

/** What the components share: the window they are placed on, which their dialogs stay above. */
class TAdjustmentComponent {
public:
    explicit TAdjustmentComponent(QWidget* AOwner = nullptr);
    TAdjustmentComponent(const TAdjustmentComponent&) = delete;
    TAdjustmentComponent& operator=(const TAdjustmentComponent&) = delete;

    QWidget* Owner() const { return FOwner; }

protected:
    /** The dialog of slot, made on first use as a window of the owner (or of the application). */
    template <class TForm>
    TForm& Made(QPointer<TForm>& slot);

private:
    QPointer<QWidget> FOwner;
};

/** "Custom Matrix Effects" (TMatrixEffectsCTRLForm). */
class TCompMatrixEffectsAdj : public TAdjustmentComponent {
public:
    using TAdjustmentComponent::TAdjustmentComponent;
    /** False, and no dialog made, for no bitmap; otherwise the dialog's execute on the preset
     *  PresetIndex (one outside 0..27 opens on "No Filtering"). */
    bool Execute(TBitmap32* Bitmap, int PresetIndex);
    /** None before the first execute with a bitmap. */
    TMatrixEffectsCTRLForm* Form() const;

private:
    QPointer<TMatrixEffectsCTRLForm> FForm;
};

/** "Standard Effects" (TEffectsCTRLForm). */
class TCompEffectsAdj : public TAdjustmentComponent {
public:
    using TAdjustmentComponent::TAdjustmentComponent;
    /** As TCompMatrixEffectsAdj::Execute, on the effect EffectIndex. */
    bool Execute(TBitmap32* Bitmap, int EffectIndex);
    TEffectsCTRLForm* Form() const;

private:
    QPointer<TEffectsCTRLForm> FForm;
};

/** "Adjust RGB Color", "Adjust HSL Color" and "Adjust CMYK Color": a dialog of its own each. */
class TCompColorAdj : public TAdjustmentComponent {
public:
    using TAdjustmentComponent::TAdjustmentComponent;
    bool ExecuteRGB(TBitmap32* Bitmap);
    bool ExecuteHSL(TBitmap32* Bitmap);
    bool ExecuteCMYK(TBitmap32* Bitmap);
    TColorCtrlFormRGB* FormRGB() const;
    TColorCtrlFormHSL* FormHSL() const;
    TColorCtrlFormCMYK* FormCMYK() const;

private:
    QPointer<TColorCtrlFormRGB> FFormRGB;
    QPointer<TColorCtrlFormHSL> FFormHSL;
    QPointer<TColorCtrlFormCMYK> FFormCMYK;
};

/** "Adjust Contrast" (TContrastCTRLForm). */
class TCompContrastAdj : public TAdjustmentComponent {
public:
    using TAdjustmentComponent::TAdjustmentComponent;
    bool Execute(TBitmap32* Bitmap);
    TContrastCTRLForm* Form() const;

private:
    QPointer<TContrastCTRLForm> FForm;
};

/** "Adjust Curves" (TfrmGimpCurves). */
class TCompCurvesAdj : public TAdjustmentComponent {
public:
    using TAdjustmentComponent::TAdjustmentComponent;
    bool Execute(TBitmap32* Bitmap);
    TfrmGimpCurves* Form() const;

private:
    QPointer<TfrmGimpCurves> FForm;
};

/** "Make Shadow" (TMakeShadowCtrlForm). */
class TCompMakeShadow : public TAdjustmentComponent {
public:
    using TAdjustmentComponent::TAdjustmentComponent;
    bool Execute(TBitmap32* Bitmap);
    TMakeShadowCtrlForm* Form() const;

private:
    QPointer<TMakeShadowCtrlForm> FForm;
};

/** "Gradient" (TGradientCtrlForm). */
class TCompGradient : public TAdjustmentComponent {
public:
    using TAdjustmentComponent::TAdjustmentComponent;
    bool Execute(TBitmap32* Bitmap);
    TGradientCtrlForm* Form() const;

private:
    QPointer<TGradientCtrlForm> FForm;
};

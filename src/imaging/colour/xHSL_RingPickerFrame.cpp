/*
 * Builds a colour frame in which the ring picker fills the upper client panel and the channel rows
 * fill a fixed-height lower panel; both feed FSelectedColor. FUpdating stops echoes: while the
 * frame pushes a colour into the picker or the rows, their change handlers return at once, so only
 * user changes raise OnColorChange.
 */
#include "imaging/colour/xHSL_RingPickerFrame.h"

#include "imaging/colour/xHSL_RingPickerControls.h"

#include <QVBoxLayout>

TRingPickerFrame::TRingPickerFrame(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("RingPickerFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FPanelClient = new QWidget(this);
    FPanelClient->setObjectName(QStringLiteral("PanelClient"));
    auto* client = new QVBoxLayout(FPanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    FPicker = new TnvHSLRingPickerControl(FPanelClient);
    FPicker->setObjectName(QStringLiteral("Picker"));
    FPicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    client->addWidget(FPicker);
    layout->addWidget(FPanelClient, 1);
    FPicker->Picker().OnChange = [this] { PickerChange(); };

    auto* panelBottom = new QWidget(this);
    panelBottom->setObjectName(QStringLiteral("PanelBottom"));
    panelBottom->setFixedHeight(93);
    FRows.Build(*panelBottom, [this](int tag) { cColorRedChange(tag); });
    layout->addWidget(panelBottom);

    // Shows the initial all-255 colour in the picker and the rows, so all three agree before any
    // input.
    SetSelectedColor(FSelectedColor);
}

TRingPickerFrame::~TRingPickerFrame()
{
    // The picker's change may not reach a half-destroyed frame.
    FPicker->Picker().OnChange = nullptr;
}

void TRingPickerFrame::SetSelectedColor(TColor32 value)
{
    FSelectedColor = value;
    TFlagScope updating(FUpdating);
    FPicker->Picker().SetSelectedColor(value);
    UpdateControls();
}

void TRingPickerFrame::UpdateControls() { FRows.Show(FSelectedColor); }

void TRingPickerFrame::RaiseColorChange()
{
    if (OnColorChange)
        OnColorChange();
}

void TRingPickerFrame::PickerChange()
{
    // Returns when the frame itself is setting the picker, or when the picker reports the colour
    // already held, so a repeated change raises nothing.
    if (FUpdating || FPicker->Picker().SelectedColor() == FSelectedColor)
        return;
    {
        TFlagScope updating(FUpdating);
        FSelectedColor = FPicker->Picker().SelectedColor();
        UpdateControls();
    }
    // Raised only after FUpdating is cleared, so changes made by a handler take the usual paths.
    RaiseColorChange();
}

void TRingPickerFrame::cColorRedChange(int tag)
{
    if (FUpdating)
        return;
    {
        TFlagScope updating(FUpdating);
        // FUpdating is set around Mirror, so change events the rows fire while mirroring return at
        // once instead of re-entering.
        FRows.Mirror(tag);
    }
    // SetSelectedColor pushes the rows' colour into the picker without raising, leaving the single
    // raise below.
    SetSelectedColor(FRows.Color());
    RaiseColorChange();
}

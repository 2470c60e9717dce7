/*
 * Builds the paint tools panel: an HSL ring picker, a fill swatch, per-channel sliders and edits,
 * and a stack of option pages. It connects them to Tools, which holds the tool colour and does the
 * painting. The ring, the channels and a colour picked from the image each set Tools.ToolColor and
 * update the other two, under Updating so a control changed in code does not echo back into its
 * handler. SetTool chooses which page and rows a tool shows. Mouse events take a fresh snapshot of
 * the options before each paint step, then report the painted area to OnToolPainted or mark the
 * bitmap changed.
 */
#include "imageeditor/xImgFrameForTools.h"

#include "imageeditor/xImgFrameControls.h"
#include "imageeditor/xImgModule.h"
#include "imaging/colour/XGR32_Panel32.h"
#include "imaging/colour/xHSL_RingPickerControls.h"
#include "platform/core/FlagScope.h"
#include "platform/widgets/UiBoundary.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The width of a value text, so that the sliders keep their place while it changes.
int ValueTextWidth(const QLabel* label) { return label->fontMetrics().horizontalAdvance(QStringLiteral("100 Px")) + 4; }

// The captions' column is as wide in every group of rows, so that the sliders line up.
void AlignCaptions(QGridLayout* rows, const QWidget* owner)
{
    rows->setColumnMinimumWidth(0, owner->fontMetrics().horizontalAdvance(QStringLiteral("Tolerance:")) + 6);
}

} // namespace

TFrameForImageTools::TFrameForImageTools(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameForImageTools"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    BuildColorPanel();
    BuildPages();
    layout->addStretch(1);
    // A colour picked from the image becomes the tool colour and is set on the ring under
    // Updating, so the ring's change event does not feed it back.
    Tools.OnPickColor = [this](TColor32 color) {
        SetToolColor(color);
        TFlagScope updating(Updating);
        cColorPicker->Picker().SetSelectedColor(Tools.ToolColor);
        cColorPicker->update();
    };
    // Starting with ptNone shows the empty page and takes the first tool colour from the channel
    // controls through cColorRedChange.
    SetTool(ptNone);
}

TFrameForImageTools::~TFrameForImageTools() = default;

void TFrameForImageTools::BuildColorPanel()
{
    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("PanelColor"));
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(4);

    auto* pickerRow = new QHBoxLayout;
    pickerRow->setSpacing(8);
    cColorPicker = new TnvHSLRingPickerControl(upper);
    cColorPicker->setObjectName(QStringLiteral("cColorPicker"));
    cColorPicker->setFixedSize(150, 150);
    TnvHSLRingPicker& picker = cColorPicker->Picker();
    picker.SetRingPickerHintFormat(QStringLiteral("Hue: %h"));
    picker.SetSLPickerHintFormat(QStringLiteral("S: %s L: %l\rHex: %hex"));
    picker.SetShowHint(false);
    // The ring's corners take the frame's own background.
    picker.SetParentBackground(true);
    // The ring starts at the panel's window background colour.
    picker.SetColor(ToolkitColorOf(upper->palette().color(QPalette::Window)));
    // Every ring change goes to cColorPickerChange, which ignores it while Updating is set.
    picker.OnChange = [this] { cColorPickerChange(); };
    pickerRow->addWidget(cColorPicker);

    auto* swatchColumn = new QVBoxLayout;
    swatchColumn->setSpacing(4);
    swatchColumn->addWidget(NewLabel(upper, QStringLiteral("Fill Color")));
    cFillColor2 = new TGR32PanelControl(upper);
    cFillColor2->setObjectName(QStringLiteral("cFillColor2"));
    cFillColor2->setFixedSize(56, 40);
    // Framed in dark grey: the panel's red frame would read as a warning.
    cFillColor2->Panel().SetLineColor(0xFF404040u);
    swatchColumn->addWidget(cFillColor2);
    SpeedButton1 = new QToolButton(upper);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Get Win Color"));
    SpeedButton1->setToolTip(QStringLiteral("Get Windows Color"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { RunGuarded([this] { SpeedButton1Click(); }); });
    swatchColumn->addWidget(SpeedButton1);
    swatchColumn->addStretch(1);
    pickerRow->addLayout(swatchColumn);
    pickerRow->addStretch(1);
    upperLayout->addLayout(pickerRow);

    auto* channels = new QWidget(upper);
    channels->setObjectName(QStringLiteral("PanelChannels"));
    // Each channel control reports its tag to cColorRedChange; csColor and cColor keep the sliders
    // and number edits the builder made.
    Channels.Build(*channels, [this](int tag) { cColorRedChange(tag); });
    Channels.Layout->setContentsMargins(0, 0, 0, 0);
    Channels.Layout->setHorizontalSpacing(6);
    AlignCaptions(Channels.Layout, this);
    csColor = Channels.Sliders;
    cColor = Channels.Numbers;
    upperLayout->addWidget(channels);
    layout()->addWidget(upper);
}

void TFrameForImageTools::BuildPages()
{
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    PageNone = new QWidget(PageControl);
    PageNone->setObjectName(QStringLiteral("None"));
    PageControl->addWidget(PageNone);

    PageFill = new QWidget(PageControl);
    PageFill->setObjectName(QStringLiteral("Fill"));
    auto* fill = new QGridLayout(PageFill);
    fill->setContentsMargins(0, 0, 0, 0);
    // Tolerance runs from 0 to 100, starting at 0.
    cTolerance = NewSlider(PageFill, "cTolerance", 0, 100, 0);
    cToleranceText = NewLabel(PageFill, QStringLiteral("0"), "cToleranceText");
    cToleranceText->setMinimumWidth(ValueTextWidth(cToleranceText));
    cOnlyArea = NewCheckBox(PageFill, QStringLiteral("Only Nearest Pixels ?"), "cOnlyArea", false);
    fill->addWidget(NewLabel(PageFill, QStringLiteral("Tolerance:")), 0, 0);
    fill->addWidget(cTolerance, 0, 1);
    fill->addWidget(cToleranceText, 0, 2);
    fill->addWidget(cOnlyArea, 1, 0, 1, 3);
    fill->setColumnStretch(1, 1);
    AlignCaptions(fill, this);
    fill->setRowStretch(2, 1);
    PageControl->addWidget(PageFill);

    PageGeneral = new QWidget(PageControl);
    PageGeneral->setObjectName(QStringLiteral("General"));
    auto* general = new QGridLayout(PageGeneral);
    general->setContentsMargins(0, 0, 0, 0);
    general->setVerticalSpacing(4);
    // Size runs 1 to 100 px starting at 10, steps 1 to 100 starting at 1, and opacity 0 to 100
    // percent starting at 100.
    CToolSize = NewSlider(PageGeneral, "CToolSize", 1, 100, 10);
    CToolSizeText = NewLabel(PageGeneral, QStringLiteral("10 Px"), "CToolSizeText");
    cRound = NewCheckBox(PageGeneral, QStringLiteral("Round ?"), "cRound", true);
    cFilling = NewCheckBox(PageGeneral, QStringLiteral("Fill ?"), "cFilling", true);
    cAntialising = NewCheckBox(PageGeneral, QStringLiteral("Antialising ?"), "cAntialising", false);
    cToolSteps = NewSlider(PageGeneral, "cToolSteps", 1, 100, 1);
    cToolStepsText = NewLabel(PageGeneral, QStringLiteral("1Px"), "cToolStepsText");
    cToolOpacity = NewSlider(PageGeneral, "cToolOpacity", 0, 100, 100);
    cToolOpacityText = NewLabel(PageGeneral, QStringLiteral("100%"), "cToolOpacityText");
    for (QLabel* text : {CToolSizeText, cToolStepsText, cToolOpacityText})
        text->setMinimumWidth(ValueTextWidth(text));

    // Each row's caption, slider and text are kept together so SetTool can hide a whole row. Size
    // sits in row 0, the shape check boxes in rows 1 to 3, and steps and opacity in rows 4 and 5.
    FSizeRow = {NewLabel(PageGeneral, QStringLiteral("Size:")), CToolSize, CToolSizeText};
    FStepsRow = {NewLabel(PageGeneral, QStringLiteral("Steps:")), cToolSteps, cToolStepsText};
    FOpacityRow = {NewLabel(PageGeneral, QStringLiteral("Opacity:")), cToolOpacity, cToolOpacityText};
    for (int c = 0; c < 3; ++c) {
        general->addWidget(FSizeRow[size_t(c)], 0, c);
        general->addWidget(FStepsRow[size_t(c)], 4, c);
        general->addWidget(FOpacityRow[size_t(c)], 5, c);
    }
    general->addWidget(cRound, 1, 0, 1, 3);
    general->addWidget(cFilling, 2, 0, 1, 3);
    general->addWidget(cAntialising, 3, 0, 1, 3);
    general->setColumnStretch(1, 1);
    AlignCaptions(general, this);
    // Row 6 takes the spare height, so the rows stay at the top of the page.
    general->setRowStretch(6, 1);
    PageControl->addWidget(PageGeneral);

    // All four sliders share one handler, which rewrites all four value texts.
    for (QSlider* slider : {CToolSize, cToolSteps, cToolOpacity, cTolerance})
        connect(slider, &QSlider::valueChanged, this, [this] { CToolSizeChange(); });
    layout()->addWidget(PageControl);
}

void TFrameForImageTools::SetTool(int T)
{
    Tools.SetTool(T);
    // ToolRowsFor gives, for the tool, whether the size row, the shape boxes, and the steps and
    // opacity rows show, and which page is current.
    const TToolRows rows = ToolRowsFor(T);
    for (QWidget* w : FSizeRow)
        w->setVisible(rows.Size);
    for (QCheckBox* box : {cRound, cFilling, cAntialising})
        box->setVisible(rows.Shape);
    for (std::array<QWidget*, 3>* row : {&FStepsRow, &FOpacityRow})
        for (QWidget* w : *row)
            w->setVisible(rows.Brush);
    switch (rows.Page) {
    case TToolPage::None: PageControl->setCurrentWidget(PageNone); break;
    case TToolPage::Fill: PageControl->setCurrentWidget(PageFill); break;
    case TToolPage::General: PageControl->setCurrentWidget(PageGeneral); break;
    }
    // The tool colour is taken again from the channel controls after each tool change.
    cColorRedChange(0);
}

TPaintToolOptions TFrameForImageTools::ToolOptions() const
{
    TPaintToolOptions options;
    // A snapshot of every option control, read afresh at each mouse down and move, so a changed
    // option applies from the next paint step.
    options.Size = CToolSize->value();
    options.Steps = cToolSteps->value();
    options.Opacity = cToolOpacity->value();
    options.Tolerance = cTolerance->value();
    options.Round = cRound->isChecked();
    options.Fill = cFilling->isChecked();
    options.Antialias = cAntialising->isChecked();
    options.OnlyArea = cOnlyArea->isChecked();
    return options;
}

void TFrameForImageTools::ShowPainted(const QRect& area)
{
    TBitmap32* bitmap = Tools.ToolBitmap();
    // With no bitmap or an empty painted area, nothing is reported.
    if (!bitmap || area.isEmpty())
        return;
    // With OnToolPainted set, only the painted area is reported; without it, the bitmap raises its
    // own change notice for the whole bitmap.
    if (OnToolPainted)
        OnToolPainted(area);
    else
        bitmap->Changed();
}

void TFrameForImageTools::ToolMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    Tools.Options = ToolOptions();
    TBitmap32* bitmap = Tools.ToolBitmap();
    // The bitmap's own change notices are held back: the painted area is reported instead, so
    // that the view repaints only that.
    if (bitmap)
        bitmap->BeginUpdate();
    // The held-back notices cover only the paint step; EndUpdate comes before the area is
    // reported.
    const QRect area = Tools.ToolMouseDown(Button, Shift, X, Y);
    if (bitmap)
        bitmap->EndUpdate();
    ShowPainted(area);
}

void TFrameForImageTools::ToolMouseMove(TShiftState Shift, int X, int Y)
{
    Tools.Options = ToolOptions();
    TBitmap32* bitmap = Tools.ToolBitmap();
    // Held back as in ToolMouseDown, with the painted area reported instead.
    if (bitmap)
        bitmap->BeginUpdate();
    const QRect area = Tools.ToolMouseMove(Shift, X, Y);
    if (bitmap)
        bitmap->EndUpdate();
    ShowPainted(area);
}

void TFrameForImageTools::ShowSwatch(TColor32 C)
{
    cFillColor2->Panel().SetFillColor(C);
    cFillColor2->update();
}

void TFrameForImageTools::SetToolColor(TColor32 C)
{
    // The colour, swatch and channels are set under Updating so the channel changes do not call
    // cColorRedChange; setting the ring is left to the caller.
    TFlagScope updating(Updating);
    Tools.ToolColor = C;
    ShowSwatch(C);
    Channels.Show(C);
}

void TFrameForImageTools::cColorPickerChange()
{
    if (Updating)
        return;
    const TColor32 picked = cColorPicker->Picker().SelectedColor();
    // An unchanged colour, such as the ring echoing a colour just set on it, changes nothing.
    if (picked != Tools.ToolColor)
        SetToolColor(picked);
}

void TFrameForImageTools::cColorRedChange(int Tag)
{
    if (Updating)
        return;
    {
        // Mirror runs under Updating so the channel controls it changes do not call this handler
        // again.
        TFlagScope updating(Updating);
        Channels.Mirror(Tag);
    }
    // The tool colour is read from the channels only after mirroring, so it matches what they
    // show.
    const TColor32 c = Channels.Color();
    Tools.ToolColor = c;
    ShowSwatch(c);
    // The ring is set under Updating so its change event does not return to cColorPickerChange and
    // rewrite the channels.
    TFlagScope updating(Updating);
    cColorPicker->Picker().SetSelectedColor(c);
    cColorPicker->update();
}

void TFrameForImageTools::CToolSizeChange()
{
    if (Updating)
        return;
    // Any slider's change rewrites all four texts; for example, size 25 shows "25 Px" and opacity
    // 60 shows "60%".
    CToolSizeText->setText(QString::number(CToolSize->value()) + QStringLiteral(" Px"));
    cToolOpacityText->setText(QString::number(cToolOpacity->value()) + QStringLiteral("%"));
    cToolStepsText->setText(QString::number(cToolSteps->value()) + QStringLiteral(" Px"));
    cToleranceText->setText(QString::number(cTolerance->value()));
}

void TFrameForImageTools::SpeedButton1Click()
{
    if (Updating)
        return;
    // The data module's colour dialog starts at the ring's colour converted to a toolkit colour; a
    // cancel leaves everything as it was.
    TImgColorDialog& dialog = GetImgDataModule().ColorDialog1;
    dialog.Color = WinColor(cColorPicker->Picker().SelectedColor());
    if (!dialog.Execute())
        return;
    // Opaque, a system colour at its current value.
    cColorPicker->Picker().SetSelectedColor(Color32(dialog.Color));
    cColorPicker->update();
    // Called here so the tool colour, swatch and channels follow the new ring colour.
    cColorPickerChange();
}

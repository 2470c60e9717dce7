/*
 * Builds the Gradient dialog and turns its controls into a painted gradient. Every control feeds
 * the shared change handler with tag 0: the style list's selection, the three colour swatches,
 * both check boxes and the border width. The rotation and shift rows use their own tags. Each
 * preview runs ApplyOperation, which pushes every value into the painter and paints. The painter
 * is made in Execute's setup for the target bitmap and freed in FormClose, so between showings
 * ApplyOperation does nothing. Reset sets all controls inside ResetTo and previews only once.
 */
#include "imaging/effects/dialogs/XGR32_DlgGradient.h"

#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "platform/gfx/Color32.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The reset colours, also given to the swatches at construction: start and border black, end
// white.
constexpr TColor32 ResetStartColor = 0xFF000000u;
constexpr TColor32 ResetEndColor = 0xFFFFFFFFu;
constexpr TColor32 ResetBorderColor = 0xFF000000u;

} // namespace

TGradientCtrlForm::TGradientCtrlForm(QWidget* parent) : TAdjustmentForm(parent)
{
    setObjectName(u"GradientCtrlForm"_s);
    setWindowTitle(u"Gradient"_s);

    // Entry i of this list is style i + 1. ApplyOperation adds the 1 back when it reads the
    // selection.
    CxStyle = new QListWidget(this);
    CxStyle->setObjectName(u"CxStyle"_s);
    // The list names the styles from gsRadialC on: entry i is style i + 1.
    CxStyle->addItems(GradientStyleNames().mid(1));
    CxStyle->setFixedWidth(150);
    CxStyle->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection, not the current row, is the style: a list that takes the focus gets a
    // current row of its own without the user choosing one.
    connect(CxStyle, &QListWidget::itemSelectionChanged, this, [this] { cEditInt1Change(0); });
    auto* styleLabel = new QLabel(u"Gradient Style"_s, this);
    styleLabel->setBuddy(CxStyle);

    StartSwatch = AddSwatch(Panel1, "Panel1", "StartSwatch");
    EndSwatch = AddSwatch(Panel2, "Panel2", "EndSwatch");
    BorderSwatch = AddSwatch(Panel3, "Panel3", "BorderSwatch");
    // The swatches start at their reset colours; the controls keep whatever values they hold
    // between showings.
    StartSwatch->Swatch().SetSelectedColor(ResetStartColor);
    EndSwatch->Swatch().SetSelectedColor(ResetEndColor);
    BorderSwatch->Swatch().SetSelectedColor(ResetBorderColor);

    cxReverse = new QCheckBox(u"Reverse Colors"_s, this);
    cxReverse->setObjectName(u"cxReverse"_s);
    cxUseSysColors = new QCheckBox(u"Use System Colors"_s, this);
    cxUseSysColors->setObjectName(u"cxUseSysColors"_s);
    for (QCheckBox* box : {cxReverse, cxUseSysColors})
        connect(box, &QCheckBox::toggled, this, [this] { cEditInt1Change(0); });
    cxBorderWidth = new QSpinBox(this);
    cxBorderWidth->setObjectName(u"cxBorderWidth"_s);
    // Border width runs from 0 to 1000.
    cxBorderWidth->setRange(0, 1000);
    cxBorderWidth->setMinimumWidth(80);
    connect(cxBorderWidth, &QSpinBox::valueChanged, this, [this] { cEditInt1Change(0); });

    auto* colours = new QGridLayout;
    colours->setColumnStretch(2, 1);
    const auto caption = [&](const QString& text, QWidget* buddy, int line) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        colours->addWidget(label, line, 0);
    };
    caption(u"Start Color"_s, Panel1, 0);
    colours->addWidget(Panel1, 0, 1);
    caption(u"End Color"_s, Panel2, 1);
    colours->addWidget(Panel2, 1, 1);
    colours->addWidget(cxReverse, 2, 0, 1, 3);
    colours->addWidget(cxUseSysColors, 3, 0, 1, 3);
    caption(u"Border Color"_s, Panel3, 4);
    colours->addWidget(Panel3, 4, 1);
    caption(u"Border Width"_s, cxBorderWidth, 5);
    colours->addWidget(cxBorderWidth, 5, 1, 1, 2, Qt::AlignLeft);
    colours->setRowStretch(6, 1);

    auto* styles = new QVBoxLayout;
    styles->addWidget(styleLabel);
    styles->addWidget(CxStyle, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(styles);
    top->addSpacing(12);
    top->addLayout(colours, 1);

    auto* rows = new QGridLayout;
    // Rotation and shift each run from -100 to 100 and start at 0. They are Row(1) and Row(2) in
    // the order they are added.
    AddRow(*rows, {u"Rotation"_s, u"cEditInt1"_s, -100, 100, 0});
    AddRow(*rows, {u"Shift"_s, u"cEditInt2"_s, -100, 100, 0});
    Row(1).Slider->setObjectName(u"cSEditInt1"_s);
    Row(2).Slider->setObjectName(u"cSEditInt2"_s);
    rows->setColumnStretch(1, 1);

    ResetButton = new QPushButton(u"Reset"_s, this);
    ResetButton->setObjectName(u"ResetButton"_s);
    ResetButton->setAutoDefault(false);
    connect(ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });

    auto* form = new QVBoxLayout(this);
    form->addLayout(top, 1);
    form->addLayout(rows);
    form->addWidget(ButtonRow(ResetButton));
    setFixedSize(419, 358);
}

TGradientCtrlForm::~TGradientCtrlForm() = default;

TG32ColorPickerPanelControl* TGradientCtrlForm::AddSwatch(QFrame*& panel, const char* panelName,
                                                          const char* swatchName)
{
    // The frame goes back through panel, so Panel1..Panel3 point at it. The swatch fills it with
    // no margins.
    panel = new QFrame(this);
    panel->setObjectName(QLatin1String(panelName));
    panel->setFixedSize(64, 24);
    auto* swatch = new TG32ColorPickerPanelControl(panel);
    swatch->setObjectName(QLatin1String(swatchName));
    swatch->setCursor(Qt::PointingHandCursor);
    swatch->setToolTip(u"Click to set Color"_s);
    auto* fill = new QHBoxLayout(panel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(swatch);
    // A pick in a swatch carries no row tag, so it previews with tag 0.
    swatch->Swatch().OnChange = [this] { cEditInt1Change(0); };
    return swatch;
}

TColor32 TGradientCtrlForm::StartColor32() const { return StartSwatch->Swatch().SelectedColor(); }
TColor32 TGradientCtrlForm::EndColor32() const { return EndSwatch->Swatch().SelectedColor(); }
TColor32 TGradientCtrlForm::BorderColor32() const { return BorderSwatch->Swatch().SelectedColor(); }

bool TGradientCtrlForm::Execute(TBitmap32* Bitmap)
{
    return ExecuteOn(Bitmap, [this] {
        // Made only if none exists. FormClose frees it, so each showing gets a new painter bound
        // to the Protocol's target.
        if (!FGradient)
            FGradient = std::make_unique<TGradient32>(Protocol().Target());
        // Previews whatever values the controls still hold from the last showing.
        cEditInt1Change(0);
    });
}

void TGradientCtrlForm::ApplyOperation(TBitmap32&)
{
    // Between showings there is no painter, so there is nothing to paint.
    if (!FGradient)
        return;
    TGradient32& g = *FGradient;
    // The Part's order: a colour set here turns the system colours off, and the check box,
    // given after them, turns them on again.
    g.SetStartColor(WinColor(StartColor32()));
    g.SetEndColor(WinColor(EndColor32()));
    g.SetBorderColor(WinColor(BorderColor32()));
    // The border width, the Reverse box and the system-colour box come after the colours. The
    // order matters because of the rule stated above.
    g.SetBorderWidth(cxBorderWidth->value());
    g.SetReverse(cxReverse->isChecked());
    g.SetUseSysColors(cxUseSysColors->isChecked());
    g.SetRotation(Row(1).IntValue());
    g.SetShift(Row(2).IntValue());
    // Entry i becomes style i + 1, so entry 0 is gsRadialC. With nothing selected, -1 + 1 gives
    // style 0.
    g.SetStyle(TGradient32Style(SelectedStyleIndex() + 1));
    g.Paint();
}

int TGradientCtrlForm::SelectedStyleIndex() const
{
    const QList<QListWidgetItem*> selected = CxStyle->selectedItems();
    // The list allows a single selection only, so the first selected item is the selected one. Its
    // row is the index.
    return selected.isEmpty() ? -1 : CxStyle->row(selected.first());
}

void TGradientCtrlForm::ResetButtonClick()
{
    // Every control is set without a preview of its own, then one preview shows them all,
    // the style and the swatches included.
    ResetTo([this] {
        // Rows 1 and 2 are rotation and shift.
        Row(1).SetValue(0);
        Row(2).SetValue(0);
        cxBorderWidth->setValue(0);
        cxReverse->setChecked(false);
        cxUseSysColors->setChecked(false);
        StartSwatch->Swatch().SetSelectedColor(ResetStartColor);
        EndSwatch->Swatch().SetSelectedColor(ResetEndColor);
        BorderSwatch->Swatch().SetSelectedColor(ResetBorderColor);
        // In single-selection mode, making row 0 current also selects it. So the first style is
        // chosen, not only focused.
        CxStyle->setCurrentRow(0);
    });
}

void TGradientCtrlForm::FormClose(int modalResult)
{
    // The shared steps run first (position, restore unless OK, copies emptied). The painter is
    // freed afterwards, and the next Execute builds a new one.
    TAdjustmentForm::FormClose(modalResult);
    FGradient.reset();
}

/*
 * Builds the grid tab's controls from a default TGridPanelSettings and makes the editor's grid
 * layer from them. The controls are the only store of the settings. Settings() reads them all into
 * one value, and CreateGridLayer passes that value to the module's grid creation. Every check box,
 * spin edit and colour swatch calls ApplyGridSettings, which pushes the whole value into the grid
 * layer when one is held. The layer is kept through a TLayerRef, so a grid that no longer lives
 * reads as none and later changes do nothing.
 */
#include "imageeditor/xImgFrameForGridLayer.h"

#include "imageeditor/xImgFrameControls.h"
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/widgets/UiBoundary.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* NewPixelsEdit(QWidget* parent, const char* name, int value)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Both pixel edits take 0 to 100.
    edit->setRange(0, 100);
    edit->setValue(value);
    return edit;
}

// One row of the Elements group: the check box's caption and name, the swatch's name and the
// swatch's tooltip.
struct TGridElementRow {
    const char* Caption;
    const char* BoxName;
    const char* SwatchName;
    const char* Hint;
};

// In the order of cPickerPanel.
constexpr TGridElementRow Elements[4] = {
    {"Show Lines", "cGridLines", "cPickerPanel1", "Click to Select Lines Color"},
    {"Show Guides", "cGridGuides", "cPickerPanel2", "Click to Select Guides Color"},
    {"Show Half Ticks", "cGridHalfTicks", "cPickerPanel3", "Click to Select Half Ticks Color"},
    {"Show QuarterTicks", "cGridQuarterTicks", "cPickerPanel4", "Click to Select QuarterTicks Color"},
};

} // namespace

TFrameForImageGridLayer::TFrameForImageGridLayer(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameForImageGridLayer"));
    // A default settings value gives every control its starting state, so a grid made before any
    // change gets these defaults.
    const TGridPanelSettings initial;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);

    cGridVisible = NewCheckBox(this, QStringLiteral("Grid is visible;"), "cGridVisible", initial.Visible);
    layout->addWidget(cGridVisible);

    auto* sizes = new QGridLayout;
    sizes->setHorizontalSpacing(6);
    cGridSize = NewPixelsEdit(this, "cGridSize", initial.GridSize);
    cSnapThreshold = NewPixelsEdit(this, "cSnapThreshold", initial.SnapThreshold);
    sizes->addWidget(new QLabel(QStringLiteral("Grid Size:"), this), 0, 0);
    sizes->addWidget(cGridSize, 0, 1);
    sizes->addWidget(new QLabel(QStringLiteral("Pixels"), this), 0, 2);
    sizes->addWidget(new QLabel(QStringLiteral("Snap Threshold:"), this), 1, 0);
    sizes->addWidget(cSnapThreshold, 1, 1);
    sizes->addWidget(new QLabel(QStringLiteral("Pixels"), this), 1, 2);
    sizes->setColumnStretch(3, 1);
    layout->addLayout(sizes);

    auto* snap = new QGroupBox(QStringLiteral("Snap Options"), this);
    auto* snapLayout = new QVBoxLayout(snap);
    cGridSnapGrid = NewCheckBox(snap, QStringLiteral("Snap to Grid"), "cGridSnapGrid", initial.SnapGrid);
    cGridSnapGuides = NewCheckBox(snap, QStringLiteral("Snap to Guides"), "cGridSnapGuides", initial.SnapGuides);
    cGridSnapBorders = NewCheckBox(snap, QStringLiteral("Snap to Borders"), "cGridSnapBorders", initial.SnapBorders);
    for (QCheckBox* box : {cGridSnapGrid, cGridSnapGuides, cGridSnapBorders})
        snapLayout->addWidget(box);
    layout->addWidget(snap);

    auto* elements = new QGroupBox(QStringLiteral("Elements"), this);
    auto* elementsLayout = new QGridLayout(elements);
    // The colours and shown flags are listed in the Elements order, so index i matches row i and
    // cPickerPanel[i].
    const std::array<TColor32, 4> colours{initial.LinesColor, initial.GuidesColor, initial.HalfTicksColor,
                                          initial.QuarterTicksColor};
    const std::array<bool, 4> shown{initial.Lines, initial.Guides, initial.HalfTicks, initial.QuarterTicks};
    std::array<QCheckBox*, 4> boxes{};
    for (int i = 0; i < 4; ++i) {
        const TGridElementRow& row = Elements[i];
        boxes[size_t(i)] = NewCheckBox(elements, QString::fromLatin1(row.Caption), row.BoxName, shown[size_t(i)]);
        auto* swatch = new TG32ColorPickerPanelControl(elements);
        swatch->setObjectName(QString::fromLatin1(row.SwatchName));
        swatch->setFixedSize(36, 18);
        swatch->setToolTip(QString::fromLatin1(row.Hint));
        swatch->Swatch().SetSelectedColor(colours[size_t(i)]);
        // All four swatches call the same handler, which applies every setting at once.
        swatch->Swatch().OnChange = [this] { RunGuarded([this] { cPickerPanel1Change(); }); };
        cPickerPanel[size_t(i)] = swatch;
        elementsLayout->addWidget(boxes[size_t(i)], i, 0);
        elementsLayout->addWidget(swatch, i, 1);
    }
    elementsLayout->setColumnStretch(0, 1);
    cGridLines = boxes[0];
    cGridGuides = boxes[1];
    cGridHalfTicks = boxes[2];
    cGridQuarterTicks = boxes[3];
    layout->addWidget(elements);
    layout->addStretch(1);

    // Connected only after every control holds its starting value, so building the frame applies
    // nothing. Afterwards any toggle, including one made in code, re-applies the full settings.
    for (QCheckBox* box : {cGridVisible, cGridSnapGrid, cGridSnapGuides, cGridSnapBorders, cGridLines, cGridGuides,
                           cGridHalfTicks, cGridQuarterTicks})
        connect(box, &QCheckBox::toggled, this, [this] { RunGuarded([this] { cGridVisibleClick(); }); });
    for (QSpinBox* edit : {cGridSize, cSnapThreshold})
        connect(edit, &QSpinBox::valueChanged, this, [this] { RunGuarded([this] { cGridVisibleClick(); }); });
}

TFrameForImageGridLayer::~TFrameForImageGridLayer() = default;

TCustomImage32* TFrameForImageGridLayer::View() const
{
    TGridLayer* grid = FGridLayer.get();
    // nullptr when no grid is held or the grid is in no layer collection; otherwise that
    // collection's owner.
    return grid && grid->LayerCollection() ? grid->LayerCollection()->Owner() : nullptr;
}

TGridLayer* TFrameForImageGridLayer::CreateGridLayer(TCustomImage32* View)
{
    // The reference is replaced only on success; a failed creation keeps any earlier grid.
    TGridLayer* grid = ::CreateGridLayer(View, Settings());
    if (grid)
        FGridLayer = grid;
    return grid;
}

TGridPanelSettings TFrameForImageGridLayer::Settings() const
{
    TGridPanelSettings s;
    s.Visible = cGridVisible->isChecked();
    s.GridSize = cGridSize->value();
    s.SnapThreshold = cSnapThreshold->value();
    s.SnapGrid = cGridSnapGrid->isChecked();
    s.SnapGuides = cGridSnapGuides->isChecked();
    s.SnapBorders = cGridSnapBorders->isChecked();
    s.Lines = cGridLines->isChecked();
    s.Guides = cGridGuides->isChecked();
    s.HalfTicks = cGridHalfTicks->isChecked();
    s.QuarterTicks = cGridQuarterTicks->isChecked();
    // The swatches are read by index in Elements order: lines, guides, half ticks, quarter ticks.
    s.LinesColor = cPickerPanel[0]->Swatch().SelectedColor();
    s.GuidesColor = cPickerPanel[1]->Swatch().SelectedColor();
    s.HalfTicksColor = cPickerPanel[2]->Swatch().SelectedColor();
    s.QuarterTicksColor = cPickerPanel[3]->Swatch().SelectedColor();
    return s;
}

void TFrameForImageGridLayer::ApplyGridSettings()
{
    // Without a held grid nothing happens; the controls keep their values for the next
    // CreateGridLayer.
    if (TGridLayer* grid = FGridLayer.get())
        ::ApplyGridSettings(*grid, Settings());
}

void TFrameForImageGridLayer::cGridVisibleClick() { ApplyGridSettings(); }

void TFrameForImageGridLayer::cPickerPanel1Change() { ApplyGridSettings(); }

/*
 * Builds the settings page "Object Inspectors": a toolbar with load, save and default buttons, a
 * scrolling grid of colour swatches and flag boxes, and a fixed-width sample inspector beside it.
 * The swatches and boxes hold the page's own state. ShownLook gathers them into a TInspectorLook,
 * which ApplyPreview pushes to the sample and StoreSettings writes into a settings object.
 * ShowSettings goes the other way, from settings to controls to sample. The toolbar buttons change
 * the program's settings object directly and then call SettingsChanged, which refreshes every
 * frame inspector before the page shows the settings again.
 */
#include "designer/app/FrameInspectorsSettings.h"

#include "designer/inspector/FrameGenInspector.h"
#include "imageeditor/XImgDialogControls.h"
#include "imaging/colour/Shapes.h"
#include "kernel/FCommonProgramVars.h"
#include "platform/widgets/PropertyInspector.h"
#include "platform/widgets/UiBoundary.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Description and pattern separated by "|"; both file dialogs share it, with DefaultExt "COI".
const QString kFilter = u"Object Inspector Settings File (*.COI)|*.COI"_s;
// Appended to each toolbar tooltip.
const QString kAtOnce = u"\nTakes effect at once: Cancel of the Settings dialog does not undo it."_s;
// Room for the sample's names at the splitter and for their values beside them.
constexpr int kSampleWidth = 250;
} // namespace

const QString TInspectorsSettings::RestartNote = u"The object inspectors take these values with OK"_s;

TInspectorsSettings::TInspectorsSettings(QWidget* parent) : QFrame(parent)
{
    setObjectName(u"InspectorsSettings"_s);
    for (TFileDialogOptions* dialog : {&OpenDialog1, &SaveDialog1}) {
        dialog->DefaultExt = u"COI"_s;
        dialog->Filter = kFilter;
    }
    // Only the save dialog asks before overwriting an existing file.
    SaveDialog1.OverwritePrompt = true;
    Build();
}

TInspectorsSettings::~TInspectorsSettings() = default;

void TInspectorsSettings::Build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    const TSettingsToolBar bar = NewSettingsToolBar(this,
        {u"Load Inspector Settitng from File"_s + kAtOnce, [this] { ToolButtonLoadClick(); }},
        {u"Save Inspector Settings to File"_s + kAtOnce, [this] { ToolButtonSaveClick(); }},
        {u"Set Default Values to Object Inspector Settings"_s + kAtOnce, [this] { ToolButtonDefaultClick(); }});
    ToolBar1 = bar.Bar;
    ToolButtonLoad = bar.Load;
    ToolButtonSave = bar.Save;
    ToolButtonDefault = bar.Default;
    outer->addWidget(ToolBar1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(u"ScrollBox1"_s);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    auto* box = new QWidget(ScrollBox1);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (int i = 0; i < InspectorColorCount; ++i) {
        // Tags start at 1 for the names Shape1 to Shape11, and Shape1MouseDown maps back with tag
        // - 1: i = 0 gives tag 1 and Shapes[0].
        const int tag = i + 1;
        auto* swatch = new TShapeControl(std::make_unique<TRoundRectShape>(), box);
        swatch->setObjectName(u"Shape"_s + QString::number(tag));
        swatch->setFixedSize(46, 22);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setToolTip(u"Click to set Color"_s);
        // The handler ignores the button, shift state and position, so any click opens the colour
        // dialog.
        swatch->Shape().OnMouseDown = [this, tag](TCustomShape&, TMouseButton, TShiftState, int, int) {
            Shape1MouseDown(tag);
        };
        auto* label = new QLabel(QLatin1String(InspectorColorSlots()[size_t(i)].Caption), box);
        label->setBuddy(swatch);
        Shapes[size_t(i)] = swatch;
        ShapeLabels[size_t(i)] = label;
        grid->addWidget(swatch, row, 0);
        grid->addWidget(label, row, 1);
        ++row;
    }
    // Slot i's caption and name go to *boxes[i], so this order has to match InspectorFlagSlots and
    // Boxes(), or captions land on the wrong members.
    QCheckBox** boxes[] = {&cGridVisible, &cGutterVisible, &cShowCategories, &cExpandedCategories,
                           &cSelectionStyleFlat};
    for (int i = 0; i < InspectorFlagCount; ++i) {
        const TInspectorFlagSlot& slot = InspectorFlagSlots()[size_t(i)];
        auto* check = new QCheckBox(QLatin1String(slot.Caption), box);
        check->setObjectName(QLatin1String(slot.Name));
        // All boxes share one handler, which only refreshes the sample.
        connect(check, &QCheckBox::clicked, this, [this] { RunGuarded([this] { cShowCategoriesClick(); }); });
        *boxes[i] = check;
        grid->addWidget(check, row++, 0, 1, 2);
    }
    LabelRestart = new QLabel(RestartNote, box);
    LabelRestart->setObjectName(u"LabelRestart"_s);
    QPalette red = LabelRestart->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LabelRestart->setPalette(red);
    LabelRestart->setWordWrap(true);
    grid->addWidget(LabelRestart, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Stretch on the row after the note puts spare height below it, so the controls stay at the
    // top.
    grid->setRowStretch(row, 1);
    ScrollBox1->setWidget(box);
    // Wide enough for the longest caption, so the page never needs to scroll sideways.
    ScrollBox1->setMinimumWidth(box->sizeHint().width() + ScrollBox1->verticalScrollBar()->sizeHint().width());

    auto* sample = new TFrameInspector(this);
    sample->setObjectName(u"SampleInspector"_s);
    // The sample shows the page's swatches and boxes, not what the settings hold, and the
    // dialog's own properties, whose names fit the frame's first splitter place.
    sample->FollowsSettings = false;
    sample->Inspector1->SetSplitter(TFrameInspector::SplitterPosition);
    sample->setFixedWidth(kSampleWidth);
    Inspector1 = sample->Inspector1;

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 4, 4);
    // Stretch 1 gives all spare width to the scroll area, because the sample has a fixed width.
    body->addWidget(ScrollBox1, 1);
    body->addWidget(sample);
    outer->addLayout(body, 1);
}

QSize TInspectorsSettings::sizeHint() const
{
    const QSize base = QFrame::sizeHint();
    // Toolbar height plus the grid's full height, two outer spacings and the body's 4-pixel bottom
    // margin; with 30, 400 and spacing 6 that is 30 + 400 + 12 + 4 = 446, which wins over a
    // smaller base height.
    const int full =
        ToolBar1->sizeHint().height() + ScrollBox1->widget()->sizeHint().height() + 2 * layout()->spacing() + 4;
    return {base.width(), std::max(base.height(), full)};
}

std::array<QCheckBox*, InspectorFlagCount> TInspectorsSettings::Boxes() const
{
    // ShownLook and ShowSettings index flags by position, so this order has to match the boxes
    // array in Build.
    return {cGridVisible, cGutterVisible, cShowCategories, cExpandedCategories, cSelectionStyleFlat};
}

TInspectorLook TInspectorsSettings::ShownLook() const
{
    TInspectorLook look;
    // Colors[i] belongs to the swatch of tag i + 1.
    for (size_t i = 0; i < Shapes.size(); ++i)
        look.Colors[i] = Shapes[i]->Shape().Brush().Color;
    const auto boxes = Boxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        look.Flags[i] = boxes[i]->isChecked();
    return look;
}

void TInspectorsSettings::ShowSettings(const TCommonProgramSettings* settings)
{
    if (!settings)
        return;
    const TInspectorLook look = TInspectorLook::Of(*settings);
    for (size_t i = 0; i < Shapes.size(); ++i)
        Shapes[i]->Shape().SetBrushColor(look.Colors[i]);
    const auto boxes = Boxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(look.Flags[i]);
    // The sample follows the controls only after all of them are set.
    ApplyPreview();
}

void TInspectorsSettings::StoreSettings(TCommonProgramSettings* settings) const
{
    if (!settings)
        return;
    ShownLook().StoreInto(*settings);
    // Every frame inspector takes the stored values at once.
    TFrameInspector::ApplyInspectorSettingsToAll();
}

void TInspectorsSettings::ApplyPreview()
{
    ShownLook().ApplyTo(*Inspector1);
}

void TInspectorsSettings::Shape1MouseDown(int tag)
{
    // A tag outside 1 to InspectorColorCount would index past Shapes.
    if (tag < 1 || tag > InspectorColorCount)
        return;
    TCustomShape& shape = Shapes[size_t(tag - 1)]->Shape();
    ColorDialog1.Color = shape.Brush().Color;
    // Cancel leaves the swatch and the sample unchanged.
    if (!ColorDialog1.Execute())
        return;
    shape.SetBrushColor(ColorDialog1.Color);
    ApplyPreview();
}

void TInspectorsSettings::cShowCategoriesClick()
{
    ApplyPreview();
}

void TInspectorsSettings::ToolButtonLoadClick()
{
    TCommonProgramSettings* settings = ProgramSettings();
    if (!settings)
        return;
    // Set on each click, so a changed DirForLibraries is used next time.
    OpenDialog1.InitialDir = settings->DirForLibraries;
    const std::optional<QString> name = OpenFileName(OpenDialog1);
    if (!name)
        return;
    // A colour that does not read stops the import with the keys before it taken: the page
    // shows them all the same, then the error reaches the error box.
    try {
        settings->ImportInspectorSettings(*name);
    } catch (...) {
        // Shows the keys read before the failure, then rethrows so the error still reaches its
        // handler.
        SettingsChanged(settings);
        throw;
    }
    SettingsChanged(settings);
}

void TInspectorsSettings::ToolButtonSaveClick()
{
    TCommonProgramSettings* settings = ProgramSettings();
    if (!settings)
        return;
    SaveDialog1.InitialDir = settings->DirForLibraries;
    const std::optional<QString> name = SaveFileName(SaveDialog1);
    if (!name)
        return;
    // The page's values go into the settings object first, so the file holds what the page shows,
    // including changes not yet confirmed with OK.
    StoreSettings(settings);
    settings->ExportInspectorSettings(*name);
    SettingsChanged(settings);
}

void TInspectorsSettings::ToolButtonDefaultClick()
{
    TCommonProgramSettings* settings = ProgramSettings();
    if (!settings)
        return;
    settings->SetDefaultInspectorColors();
    SettingsChanged(settings);
}

void TInspectorsSettings::SettingsChanged(const TCommonProgramSettings* settings)
{
    // The inspectors take the settings first; ShowSettings then reloads the controls and the
    // sample.
    TFrameInspector::ApplyInspectorSettingsToAll();
    ShowSettings(settings);
}

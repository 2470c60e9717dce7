/*
 * Builds the shared widgets of the image dialogs: a load, save and reset tool bar, size spin
 * boxes, a colour swatch, and power-of-two size presets. TImgSizeDialogBase ties width and height
 * edits to a preset list. Picking a preset writes both edits, and typing in an edit clears the
 * preset selection. The Updating flag tells these two paths apart so they do not undo each other.
 * A derived dialog calls LayOut once to arrange the parts.
 */
#include "imageeditor/XImgDialogControls.h"

#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/UiBoundary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The three buttons get fixed object names and standard icons, and each runs its caller's Click
// through RunGuarded.
TSettingsToolBar NewSettingsToolBar(QWidget* page, TSettingsToolButton load, TSettingsToolButton save,
                                    TSettingsToolButton reset)
{
    TSettingsToolBar bar;
    bar.Bar = new QToolBar(page);
    bar.Bar->setObjectName(u"ToolBar1"_s);
    bar.Bar->setIconSize(QSize(16, 16));
    const auto addButton = [&](const char* name, QStyle::StandardPixmap icon, TSettingsToolButton& button) {
        auto* tool = new QToolButton(bar.Bar);
        tool->setObjectName(QLatin1String(name));
        tool->setIcon(page->style()->standardIcon(icon));
        tool->setToolTip(button.Hint);
        tool->setAutoRaise(true);
        // The lambda takes over the click handler. The page is the connection's context, so the
        // connection ends when the page is destroyed.
        QObject::connect(tool, &QToolButton::clicked, page, [click = std::move(button.Click)] { RunGuarded(click); });
        bar.Bar->addWidget(tool);
        return tool;
    };
    bar.Load = addButton("ToolButtonLoad", QStyle::SP_DialogOpenButton, load);
    bar.Save = addButton("ToolButtonSave", QStyle::SP_DialogSaveButton, save);
    bar.Default = addButton("ToolButtonDefault", QStyle::SP_DialogResetButton, reset);
    return bar;
}

QSpinBox* NewSizeSpinEdit(QWidget* parent, const char* name, int min, int max)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(min, max);
    spin->setMinimumWidth(80);
    return spin;
}

TG32ColorPickerPanelControl* NewColorSwatch(QWidget* parent, const char* name)
{
    auto* swatch = new TG32ColorPickerPanelControl(parent);
    swatch->setObjectName(QLatin1String(name));
    swatch->setToolTip(u"Click to set Color"_s);
    swatch->setFixedSize(41, 21);
    swatch->setCursor(Qt::PointingHandCursor);
    return swatch;
}

// The preset size is 2 to the power item + 2: item 0 gives 4, item 3 gives 32, item 6 gives 256.
int SizePreset(int item)
{
    return 1 << (item + 2);
}

// For example, item 3 gives "32x32 Pixel".
QString SizePresetCaption(int item)
{
    const int size = SizePreset(item);
    return u"%1x%2 Pixel"_s.arg(size).arg(size);
}

// --- TImgSizeDialogBase ---------------------------------------------------------------------

TImgSizeDialogBase::TImgSizeDialogBase(QWidget* parent) : TImgToolDialog(parent)
{
    // Sizes are limited to 1 through 10000 pixels.
    cEdit_Width = NewSizeSpinEdit(this, "cEdit_Width", 1, 10000);
    cEdit_Height = NewSizeSpinEdit(this, "cEdit_Height", 1, 10000);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(u"ListBox1"_s);
    for (int i = 0; i < SizePresetCount; ++i)
        ListBox1->addItem(SizePresetCaption(i));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setFixedWidth(140);

    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ListBox1Click(); });
    connect(cEdit_Width, &QSpinBox::valueChanged, this, [this] { cEdit_WidthChange(); });
    // Both edits share one handler, because a change to either one no longer matches a preset.
    connect(cEdit_Height, &QSpinBox::valueChanged, this, [this] { cEdit_WidthChange(); });
}

// Clearing the selection also fires this handler; the empty check stops it there.
void TImgSizeDialogBase::ListBox1Click()
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    // The row is the preset number, so the list order must match SizePreset.
    const int size = SizePreset(ListBox1->row(selected.front()));
    SetEdits(size, size);
}

// A change made by SetEdits keeps the preset selected; only a change typed by the user drops it.
void TImgSizeDialogBase::cEdit_WidthChange()
{
    if (!Updating)
        ListBox1->clearSelection();
}

// Updating stays set across both setValue calls, so the valueChanged signals they send do not
// clear the preset that caused them.
void TImgSizeDialogBase::SetEdits(int width, int height)
{
    Updating = true;
    cEdit_Width->setValue(width);
    cEdit_Height->setValue(height);
    Updating = false;
}

QWidget* TImgSizeDialogBase::EditsBox()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(u"Width:"_s, box), 0, 0);
    grid->addWidget(cEdit_Width, 0, 1);
    grid->addWidget(new QLabel(u"pixels"_s, box), 0, 2);
    grid->addWidget(new QLabel(u"Height:"_s, box), 1, 0);
    grid->addWidget(cEdit_Height, 1, 1);
    grid->addWidget(new QLabel(u"pixels"_s, box), 1, 2);
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget* TImgSizeDialogBase::PresetBox()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* heading = new QLabel(u"Default"_s, box);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    column->addWidget(ListBox1, 1);
    return box;
}


// Installs the dialog's only layout, so it is called once. The extras go under the size edits and
// the presets on the right. A fixed size constraint makes the dialog take exactly its content's
// size, and the list's fixed 200-pixel height sets how tall that is.
void TImgSizeDialogBase::LayOut(QLayout* extras)
{
    auto* left = new QVBoxLayout;
    left->addWidget(EditsBox());
    left->addLayout(extras);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(PresetBox());
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addWidget(ButtonRow());
    outer->setSizeConstraint(QLayout::SetFixedSize);
    ListBox1->setFixedHeight(200);
}

/*
 * Builds the Custom Matrix Effects dialog: a list of preset kernels, a 7×7 grid of weights, a
 * divisor, and Rotate, Load, Save and Apply buttons. FMatrix holds the 49 weights row by row, at
 * index 7·row + column. ReadGrid parses the cells into it and WriteGrid writes it back as text,
 * and presets, rotation and files all pass through it. Each preview reads the grid, builds a
 * kernel with the divisor and convolves the target. Any change by hand clears the list selection,
 * because the matrix then no longer matches a preset. Form-driven changes run under the updating
 * flag, so handlers that check Updating() skip them.
 */
#include "imaging/effects/dialogs/XGR32_DlgMatrixEffectsAdj.h"

#include "imaging/effects/XGR32_MatrixGrid.h"
#include "imaging/effects/dialogs/XGR32_AdjustmentListBox.h"
#include "imaging/effects/dialogs/XGR32_DialogsVariables.h"
#include "platform/core/FlagScope.h"
#include "platform/widgets/UiBoundary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Rows and columns of the grid, which makes 49 weights in FMatrix.
constexpr int GridSize = 7;
const QString Caption = u"Custom Matrix Effects"_s;
const QString MatrixFilter = u"Matrix Effect File (*.IMtx)|*.IMtx"_s;

// The grid's cell editor reports every new text as the user types it, as the toolkit's
// string grid did; the cell holds that text at once, so what the form puts into the cell
// instead ("0" for a text that is not a number) shows in the editor.
class TGridCellDelegate : public QStyledItemDelegate {
public:
    // With the form as its parent, the delegate is deleted together with the form.
    explicit TGridCellDelegate(TMatrixEffectsCTRLForm* form) : QStyledItemDelegate(form), FForm(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        TMatrixEffectsCTRLForm* form = FForm;
        const int col = index.column(), row = index.row();
        // textEdited fires only for the user's typing, not for setText. The editor is the
        // connection's context, so the connection ends when the editor closes.
        connect(edit, &QLineEdit::textEdited, edit,
                [form, col, row](const QString& text) { form->StringGrid1SetEditText(col, row, text); });
        return edit;
    }
    // Only a text the form changed goes into the editor: setting the text the user just typed
    // again would move the caret to the end.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        // For example, when the form stores "0" for a typed "x", the two texts differ and the
        // editor shows "0". A typed "12" stored as "12" leaves the editor and its caret alone.
        if (const QString text = index.data(Qt::EditRole).toString(); edit->text() != text)
            edit->setText(text);
    }

private:
    TMatrixEffectsCTRLForm* FForm;
};

// Asks through the dialog service, starting in LastMatrixFolder while the dialog has no folder
// of its own; the dialog keeps the name chosen, as the toolkit's file dialogs did.
std::optional<QString> ChooseMatrixFile(TFileDialogOptions& dialog,
                                        std::optional<QString> (*ask)(const TFileDialogOptions&))
{
    if (dialog.InitialDir.isEmpty())
        dialog.InitialDir = LastMatrixFolder;
    std::optional<QString> name = ask(dialog);
    // On cancel no name comes back, and the dialog keeps its earlier FileName.
    if (name)
        dialog.FileName = *name;
    return name;
}

} // namespace

TMatrixEffectsCTRLForm::TMatrixEffectsCTRLForm(QWidget* parent) : TAdjustmentForm(parent)
{
    setObjectName(u"MatrixEffectsCTRLForm"_s);
    setWindowTitle(Caption);
    // Convolution previews run under the hourglass cursor.
    HourGlassPreviews = true;

    ListBox1 = new TAdjustmentListBox(this);
    ListBox1->setObjectName(u"ListBox1"_s);
    for (const char* name : MatrixPresetNames)
        ListBox1->addItem(QString::fromLatin1(name));
    ListBox1->SetItemIndex(0);
    ListBox1->OnClick = [this] { ListBox1Click(); };

    StringGrid1 = new QTableWidget(GridSize, GridSize, this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing into a selected cell start editing at once.
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    StringGrid1->setItemDelegate(new TGridCellDelegate(this));
    // Wide enough for a five-digit negative weight; the whole grid shows without scrolling.
    const int cellWidth = std::max(44, fontMetrics().horizontalAdvance(u"-00000"_s) + 12);
    const int cellHeight = fontMetrics().height() + 10;
    StringGrid1->horizontalHeader()->setMinimumSectionSize(cellWidth);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(cellWidth);
    StringGrid1->verticalHeader()->setMinimumSectionSize(cellHeight);
    StringGrid1->verticalHeader()->setDefaultSectionSize(cellHeight);
    const int frame = 2 * StringGrid1->frameWidth();
    // Seven cells plus two frame widths in each direction. For example, cells of 44 with a frame
    // of 1 give 7·44 + 2 = 310.
    StringGrid1->setFixedSize(GridSize * cellWidth + frame, GridSize * cellHeight + frame);
    for (int r = 0; r < GridSize; ++r)
        for (int c = 0; c < GridSize; ++c) {
            // Every cell gets an item holding "0", so Cell and SetCell always find one.
            auto* item = new QTableWidgetItem(u"0"_s);
            item->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(r, c, item);
        }
    ListBox1->setFixedWidth(170);

    cDivisor = new QSpinBox(this);
    cDivisor->setObjectName(u"cDivisor"_s);
    // A range of 1..10000 keeps the divisor from ever being zero.
    cDivisor->setRange(1, 10000);
    cDivisor->setValue(1);
    cDivisor->setMinimumWidth(90);
    connect(cDivisor, &QSpinBox::valueChanged, this, [this] { cDivisorChange(); });
    cDivisorLabel = new QLabel(u"Divisor"_s, this);
    cDivisorLabel->setBuddy(cDivisor);

    const auto button = [this](const QString& name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    cRotate = button(u"cRotate"_s, u"Rotate"_s, QString());
    cFileLoad = button(u"cFileLoad"_s, u"Load"_s, u"Load Matrix from File"_s);
    cFileSave = button(u"cFileSave"_s, u"Save"_s, u"Save Matrix to File"_s);
    connect(cRotate, &QPushButton::clicked, this, [this] { cRotateClick(); });
    connect(cFileLoad, &QPushButton::clicked, this, [this] { cFileLoadClick(); });
    connect(cFileSave, &QPushButton::clicked, this, [this] { cFileSaveClick(); });
    cApplyEffect = MakeApplyButton(u"cApplyEffect"_s);
    // As tall as the grid with the divisor's row below it, in whole entries.
    ListBox1->SetVisibleRows((StringGrid1->height() + cRotate->sizeHint().height() + 6) / ListBox1->sizeHintForRow(0));

    OpenDialog1.Title = u"Load Matrix Effect from file"_s;
    OpenDialog1.Filter = MatrixFilter;
    OpenDialog1.DefaultExt = u"IMtx"_s;
    OpenDialog1.FileMustExist = true;
    SaveDialog1.Title = u"Save Matrix Effect to file"_s;
    SaveDialog1.Filter = MatrixFilter;
    SaveDialog1.DefaultExt = u"IMtx"_s;
    SaveDialog1.OverwritePrompt = true;

    auto* tools = new QHBoxLayout;
    tools->addWidget(cDivisorLabel);
    tools->addWidget(cDivisor);
    tools->addStretch(1);
    tools->addWidget(cRotate);
    tools->addWidget(cFileLoad);
    tools->addWidget(cFileSave);
    auto* right = new QVBoxLayout;
    right->addWidget(StringGrid1);
    right->addLayout(tools);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(ListBox1, 0, Qt::AlignTop);
    top->addLayout(right);
    auto* form = new QVBoxLayout(this);
    form->addLayout(top, 1);
    form->addWidget(ButtonRow(cApplyEffect));
    form->setSizeConstraint(QLayout::SetFixedSize);
}

TMatrixEffectsCTRLForm::~TMatrixEffectsCTRLForm() = default;

bool TMatrixEffectsCTRLForm::Execute(TBitmap32* Bitmap, int PresetIndex)
{
    return ExecuteOn(Bitmap, [this, PresetIndex] {
        {
            // Every cell is cleared to "0" under the flag, so no cell edit clears the selection or
            // previews.
            const TFlagScope updating(Protocol().UpdatingFlag());
            for (int r = 0; r < GridSize; ++r)
                for (int c = 0; c < GridSize; ++c)
                    SetCell(c, r, u"0"_s);
        }
        // An index outside 0..MatrixPresetCount-1 falls back to entry 0.
        ListBox1->SetItemIndex(PresetIndex < 0 || PresetIndex >= MatrixPresetCount ? 0 : PresetIndex);
        ListBox1Click();
    });
}

int TMatrixEffectsCTRLForm::ItemIndex() const { return ListBox1->ItemIndex(); }

QString TMatrixEffectsCTRLForm::Cell(int ACol, int ARow) const
{
    const QTableWidgetItem* item = StringGrid1->item(ARow, ACol);
    // A cell without an item reads as empty text.
    return item ? item->text() : QString();
}

void TMatrixEffectsCTRLForm::SetCell(int ACol, int ARow, const QString& text)
{
    // Only a different text is written. Writing the same text again would raise a needless change
    // and reset the editor.
    if (QTableWidgetItem* item = StringGrid1->item(ARow, ACol); item && item->text() != text)
        item->setText(text);
}

// -1 deselects every entry, which marks the matrix as no longer a preset.
void TMatrixEffectsCTRLForm::ClearSelection() { ListBox1->SetItemIndex(-1); }

void TMatrixEffectsCTRLForm::ReadGrid()
{
    const TFlagScope updating(Protocol().UpdatingFlag());
    for (int r = 0; r < GridSize; ++r)
        for (int c = 0; c < GridSize; ++c) {
            const QString text = Cell(c, r);
            // Row r, column c goes to index 7·r + c. For example, row 2, column 3 is weight 17.
            FMatrix[size_t(GridSize * r + c)] = CellWeight(text);
            // What counts as 0 shows as 0.
            if (text.isEmpty() || text == u"-"_s)
                SetCell(c, r, u"0"_s);
        }
}

void TMatrixEffectsCTRLForm::WriteGrid()
{
    const TFlagScope updating(Protocol().UpdatingFlag());
    for (int r = 0; r < GridSize; ++r)
        for (int c = 0; c < GridSize; ++c)
            SetCell(c, r, QString::number(FMatrix[size_t(GridSize * r + c)]));
}

void TMatrixEffectsCTRLForm::ApplyOperation(TBitmap32& target)
{
    ReadGrid();
    // The divisor joins the 49 weights in the kernel.
    const TSizedKernel sized = KernelFromMatrix(FMatrix, cDivisor->value());
    ApplyConvolution(target, sized.Kernel, sized.Size);
}

void TMatrixEffectsCTRLForm::ListBox1Click()
{
    const int index = ItemIndex();
    if (index < 0)
        return;
    // Entry 0 keeps the plain caption. Any other preset adds " -> << name >>" after it.
    setWindowTitle(index == 0 ? Caption
                              : Caption + u" -> << "_s + QString::fromLatin1(MatrixPresetNames[size_t(index)]) + u" >>"_s);
    const TKernelRecord& preset = MatrixPresets[size_t(index)];
    // Only the 49 weights are copied. The preset's divisor sits at KernelDivisorIndex and goes to
    // the spin box below.
    std::copy_n(preset.begin(), FMatrix.size(), FMatrix.begin());
    {
        const TFlagScope updating(Protocol().UpdatingFlag());
        // Under the flag, cDivisorChange returns at once. Otherwise it would clear the selection
        // that was just made.
        cDivisor->setValue(preset[KernelDivisorIndex]);
        WriteGrid();
    }
    // One preview for the divisor and the whole grid together.
    RequestPreview();
}

void TMatrixEffectsCTRLForm::StringGrid1SetEditText(int ACol, int ARow, const QString& Value)
{
    // The cell holds what was typed, also while the form fills the grid itself.
    SetCell(ACol, ARow, Value);
    // Cells the form writes itself end here, after being stored.
    if (Updating())
        return;
    switch (CellEditKind(Value)) {
    // The text is kept as it is and nothing is previewed yet.
    case TCellEdit::ceWait:
        return;
    case TCellEdit::cePreview:
        // A hand edit means the matrix is no longer the preset, so the selection is cleared before
        // previewing.
        ClearSelection();
        RequestPreview();
        return;
    case TCellEdit::ceZero:
        // The cell is put back to "0". The delegate then shows that in the open editor.
        SetCell(ACol, ARow, u"0"_s);
        return;
    }
}

void TMatrixEffectsCTRLForm::cDivisorChange()
{
    // Divisor values set by a preset, a file or the form are not hand edits.
    if (Updating())
        return;
    ClearSelection();
    RequestPreview();
}

void TMatrixEffectsCTRLForm::cRotateClick()
{
    if (Updating())
        return;
    {
        // The whole rotation runs under the flag. ReadGrid comes first, so typed weights that were
        // never previewed are rotated too.
        const TFlagScope updating(Protocol().UpdatingFlag());
        ClearSelection();
        ReadGrid();
        RotateMatrix45(FMatrix);
        WriteGrid();
    }
    RequestPreview();
}

void TMatrixEffectsCTRLForm::LoadMatrixFile(const QString& FileName)
{
    // The selection is cleared before the load, so even a failed load leaves no preset selected.
    ClearSelection();
    // Read whole or not at all: the matrix and the divisor keep their values on an error.
    const TMatrixEffect effect = LoadMatrixEffectFile(FileName);
    // Assigned only after the whole file was read, so a failure leaves both fields as they were.
    FDivisor = effect.Divisor;
    FMatrix = effect.Weights;
}

void TMatrixEffectsCTRLForm::SaveMatrixFile(const QString& FileName) const
{
    SaveMatrixEffectFile(FileName, TMatrixEffect{FDivisor, FMatrix});
}

void TMatrixEffectsCTRLForm::cFileLoadClick()
{
    // The file dialog opens above this window (it is its parent), so the form need not leave
    // its place above the editor meanwhile.
    const std::optional<QString> name = ChooseMatrixFile(OpenDialog1, &OpenFileName);
    if (!name)
        return;
    // On failure the divisor and grid are left alone and nothing is previewed.
    if (!RunGuarded([&] { LoadMatrixFile(*name); }))
        return;
    {
        const TFlagScope updating(Protocol().UpdatingFlag());
        // Under the flag the divisor change previews nothing by itself. A single preview then
        // follows for the divisor and the grid together.
        cDivisor->setValue(FDivisor);
        WriteGrid();
    }
    RequestPreview();
}

void TMatrixEffectsCTRLForm::cFileSaveClick()
{
    // The grid and divisor are read first, so the file holds what is shown, including typing that
    // was never previewed.
    ReadGrid();
    FDivisor = cDivisor->value();
    const std::optional<QString> name = ChooseMatrixFile(SaveDialog1, &SaveFileName);
    if (!name)
        return;
    // Saving changes nothing in the dialog, so no preview follows either way.
    RunGuarded([&] { SaveMatrixFile(*name); });
}

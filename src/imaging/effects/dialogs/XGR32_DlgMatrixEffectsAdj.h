#pragma once
// The "Custom Matrix Effects" dialog: the user picks one of the 28 named kernels or edits the
// weights on a 7 x 7 grid, turns the kernel by 45 degrees, sets the divisor and sees the
// convolution live on the caller's bitmap; Apply makes the result the base of the next
// previews (effects accumulate), OK keeps the result, any other close restores the picture.
// Kernels are loaded from and saved to matrix effect files (*.IMtx).
//
//     TMatrixEffectsCTRLForm form(editorWindow);   // made once and kept
//     if (form.Execute(&bitmap, presetIndex))
//         bitmapChanged();

#include "imaging/effects/XGR32_Convolution.h"
#include "imaging/effects/dialogs/XGR32_AdjustmentForm.h"
#include "platform/core/Dialogs.h"

class QLabel;
class QSpinBox;
class QTableWidget;
class TAdjustmentListBox;

class TMatrixEffectsCTRLForm : public TAdjustmentForm {
public:
    /** FormCreate: the 28 preset names with entry 0 selected, every cell "0", divisor 1. */
    explicit TMatrixEffectsCTRLForm(QWidget* parent = nullptr);
    ~TMatrixEffectsCTRLForm() override;

    /** False for no bitmap. Otherwise the restore copy is taken, the grid cleared, the preset
     *  PresetIndex selected and previewed (an index outside 0..27: "No Filtering"), and the
     *  dialog shown modally at the shared position; True when it closed with OK. */
    bool Execute(TBitmap32* Bitmap, int PresetIndex);

    /** The selected preset into the caption, the divisor and the grid, then a preview. */
    void ListBox1Click();
    /** A new text of a cell (typed into it): nothing while updating or for "" and "-" (a
     *  negative number on its way); an integer clears the list selection and previews; any
     *  other text makes the cell "0" without a preview. */
    void StringGrid1SetEditText(int ACol, int ARow, const QString& Value);
    /** A new divisor: the list selection cleared and a preview. */
    void cDivisorChange();
    /** The matrix turned by 45 degrees counter-clockwise, the list selection cleared, a
     *  preview. */
    void cRotateClick();
    /** The preview becomes what the next previews and Cancel start from. */
    void cApplyEffectClick() { ApplyPreview(); }
    /** Asks for a file ("Load Matrix Effect from file") and loads it; a file that cannot be
     *  read shows its error and changes nothing but the list selection. */
    void cFileLoadClick();
    /** Asks for a file ("Save Matrix Effect to file", overwriting asked first) and saves the
     *  grid's weights and the divisor into it. */
    void cFileSaveClick();

    /** Clears the list selection, then reads the file into the matrix and the stored divisor;
     *  raises the reader's error (naming the file) and keeps both when it is not a whole
     *  matrix effect file. */
    void LoadMatrixFile(const QString& FileName);
    /** Writes the matrix and the stored divisor into a 396-byte file in one piece. */
    void SaveMatrixFile(const QString& FileName) const;

    /** The kernel matrix (element 7r + c: grid row r, column c) as last read or written. */
    const TMatrixWeights& Matrix() const { return FMatrix; }
    /** The divisor last loaded from or saved to a file. */
    int32_t StoredDivisor() const { return FDivisor; }
    /** The selected preset; -1 while none is. */
    int ItemIndex() const;
    /** The text of grid cell (column, row). */
    QString Cell(int ACol, int ARow) const;

    TAdjustmentListBox* ListBox1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QSpinBox* cDivisor = nullptr;
    QLabel* cDivisorLabel = nullptr;
    QPushButton* cRotate = nullptr;
    QPushButton* cFileLoad = nullptr;
    QPushButton* cFileSave = nullptr;
    QPushButton* cApplyEffect = nullptr;
    /** The open and the save dialog's settings; their folder is LastMatrixFolder until set. */
    TFileDialogOptions OpenDialog1;
    TFileDialogOptions SaveDialog1;

protected:
    /** The grid read into the matrix (a cell "-" or empty shows "0"), the kernel of the ring
     *  rule with the divisor's value, the convolution on the target. */
    void ApplyOperation(TBitmap32& target) override;

private:
    void ReadGrid();
    void WriteGrid();
    void SetCell(int ACol, int ARow, const QString& text);
    void ClearSelection();

    TMatrixWeights FMatrix{};
    int32_t FDivisor = 1;
};

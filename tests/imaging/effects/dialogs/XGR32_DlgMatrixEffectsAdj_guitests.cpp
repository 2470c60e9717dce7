/*
 * Tests the custom matrix effects dialog on a 24 x 18 test picture. Run opens the dialog on a
 * preset index with steps given to OnModal, and the steps must close it. The expected picture
 * comes from Convolved, which builds the kernel from the same 7 x 7 weights and divisor and
 * convolves a copy. GridWeights reads the grid cells in row-major order, so they can be compared
 * with PresetWeights and with the dialog's Matrix(). The tests cover presets, cell editing rules,
 * Rotate, Apply, Cancel and OK, saving and loading files through scripted file dialogs, bursts of
 * changes and the wait cursor. The fixture's destructor clears the modal hook and the stored
 * matrix folder, which are shared by all tests.
 */
#include "imaging/effects/dialogs/XGR32_DlgMatrixEffectsAdj.h"

#include "common/DialogLayoutChecks.h"
#include "imaging/effects/XGR32_MatrixGrid.h"
#include "imaging/effects/dialogs/XGR32_AdjustmentListBox.h"
#include "imaging/files/XGR32_LayeredImageFile.h"
#include "platform/widgets/ImageView.h"
#include "imaging/support/AdjustmentDialogs.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TMatrixDialog : testing::Test {
    // Members are destroyed in reverse order, so the position scope is built before the form and
    // outlives it.
    TDialogPositionScope scope;
    TMatrixEffectsCTRLForm form;
    TBitmap32 picture;

    ~TMatrixDialog() override
    {
        SetModalHook({});
        LastMatrixFolder.clear();
    }
    // The fixed seed 101 makes the picture the same in every test.
    TMatrixDialog() { FillTestPicture(picture, 24, 18, 101); }

    // Executes on the bitmap; steps run while the dialog is shown and must close it.
    bool Run(int index, const std::function<void(TMatrixEffectsCTRLForm&)>& steps, TBitmap32* bitmap = nullptr)
    {
        OnModal(steps);
        return form.Execute(bitmap ? bitmap : &picture, index);
    }
    // What the dialog's preview must show: the convolution of the matrix by the ring rule.
    static std::unique_ptr<TBitmap32> Convolved(const TBitmap32& from, const TMatrixWeights& weights, int divisor)
    {
        // The convolution runs on a copy, so the source bitmap stays as it is for later
        // comparisons.
        auto expected = CopyOf(from);
        // KernelFromMatrix returns both the kernel and its size, and the size is what decides the
        // 3 x 3 against 7 x 7 behaviour tested below.
        const TSizedKernel sized = KernelFromMatrix(weights, divisor);
        ApplyConvolution(*expected, sized.Kernel, sized.Size);
        return expected;
    }
    static TMatrixWeights PresetWeights(int index)
    {
        TMatrixWeights m{};
        // The first 49 entries of the preset are copied into the weights.
        std::copy_n(MatrixPresets[size_t(index)].begin(), m.size(), m.begin());
        return m;
    }
    static TMatrixWeights GridWeights(const TMatrixEffectsCTRLForm& f)
    {
        TMatrixWeights m{};
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c)
                m[size_t(7 * r + c)] = f.Cell(c, r).toInt();
        return m;
    }
    // The user's ways of changing the controls.
    static void ClickPreset(TMatrixEffectsCTRLForm& f, int index)
    {
        QListWidgetItem* item = f.ListBox1->item(index);
        f.ListBox1->scrollToItem(item);
        QTest::mouseClick(f.ListBox1->viewport(), Qt::LeftButton, {}, f.ListBox1->visualItemRect(item).center());
    }
    // Opens the cell's editor (F2), clears it and types into it key by key, then (unless the
    // editor is to stay open) Enter.
    static void TypeIntoCell(TMatrixEffectsCTRLForm& f, int col, int row, const QString& keys, bool commit = true)
    {
        QTableWidget* grid = f.StringGrid1;
        // setCurrentCell takes the row first, the opposite order to Cell(c, r).
        grid->setCurrentCell(row, col);
        // F2 opens the cell's editor, which the dialog places as the cell widget, a QLineEdit.
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(grid->cellWidget(row, col));
        ASSERT_NE(editor, nullptr) << "no editor on the cell";
        // Select-all then Backspace empties the editor, so an empty keys string leaves the cell
        // empty.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, keys);
        if (commit) {
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents(); // the editor closes through the event loop
            // Return must not reach the default OK button while a cell is being edited.
            EXPECT_TRUE(f.isVisible()) << "Enter in a cell ends the edit, not the dialog";
        }
    }
    static void CommitCell(TMatrixEffectsCTRLForm& f, int col, int row)
    {
        // An editor left open by a call with commit set to false is closed with Return. If no
        // editor is open, events are still processed.
        if (QWidget* editor = f.StringGrid1->cellWidget(row, col))
            QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(TMatrixDialog, FormIsTheCustomMatrixEffectsToolWindow)
{
    EXPECT_EQ(form.windowTitle(), u"Custom Matrix Effects"_s);
    EXPECT_EQ(form.objectName(), u"MatrixEffectsCTRLForm"_s);
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    ASSERT_EQ(form.ListBox1->count(), 28);
    EXPECT_EQ(form.ListBox1->item(0)->text(), u"No Filtering"_s);
    EXPECT_EQ(form.ListBox1->item(21)->text(), u"Laplacian horz./vert."_s);
    EXPECT_EQ(form.ListBox1->item(27)->text(), u"Pattern"_s);
    EXPECT_EQ(form.ItemIndex(), 0);
    EXPECT_EQ(form.StringGrid1->rowCount(), 7);
    EXPECT_EQ(form.StringGrid1->columnCount(), 7);
    EXPECT_EQ(form.Cell(6, 6), u"0"_s);
    EXPECT_EQ(form.cDivisor->minimum(), 1);
    EXPECT_EQ(form.cDivisor->maximum(), 10000);
    EXPECT_EQ(form.cDivisor->value(), 1);
    EXPECT_EQ(form.cDivisorLabel->text(), u"Divisor"_s);
    // An empty Hint means the button has no tooltip.
    const struct {
        QPushButton* Button;
        const char* Name;
        const char* Text;
        const char* Hint;
    } buttons[] = {
        {form.cRotate, "cRotate", "Rotate", ""},
        {form.cFileLoad, "cFileLoad", "Load", "Load Matrix from File"},
        {form.cFileSave, "cFileSave", "Save", "Save Matrix to File"},
        {form.cApplyEffect, "cApplyEffect", "Apply", "Apply Current Effect"},
        {form.OKButton, "OKButton", "OK", ""},
        {form.CancelButton, "CancelButton", "Cancel", ""},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.Button->objectName(), QLatin1String(b.Name));
        EXPECT_EQ(b.Button->text(), QLatin1String(b.Text)) << b.Name;
        EXPECT_EQ(b.Button->toolTip(), QLatin1String(b.Hint)) << b.Name;
    }
    EXPECT_EQ(form.OpenDialog1.Title, u"Load Matrix Effect from file"_s);
    EXPECT_EQ(form.SaveDialog1.Title, u"Save Matrix Effect to file"_s);
    // Both file dialogs use the same filter and default extension.
    for (const TFileDialogOptions* o : {&form.OpenDialog1, &form.SaveDialog1}) {
        EXPECT_EQ(o->Filter, u"Matrix Effect File (*.IMtx)|*.IMtx"_s);
        EXPECT_EQ(o->DefaultExt, u"IMtx"_s);
    }
    EXPECT_TRUE(form.SaveDialog1.OverwritePrompt);
}

TEST_F(TMatrixDialog, AnIndexOutsideThePresetsOpensOnNoFiltering)
{
    // -1 and 28 lie just outside the 28 rows, 0 to 27.
    for (const int index : {-1, 28}) {
        const auto before = CopyOf(picture);
        Run(index, [&](TMatrixEffectsCTRLForm& f) {
            EXPECT_EQ(f.ItemIndex(), 0) << index;
            EXPECT_EQ(f.windowTitle(), u"Custom Matrix Effects"_s);
            EXPECT_EQ(GridWeights(f), PresetWeights(0));
            EXPECT_EQ(f.cDivisor->value(), 1);
            EXPECT_TRUE(SameBitmap(picture, *before)) << "the identity changes no pixel";
            f.OKButton->click();
        });
    }
}

TEST_F(TMatrixDialog, PresetsShowTheirKernelAndPreviewItsConvolution)
{
    const auto before = CopyOf(picture);
    Run(9, [&](TMatrixEffectsCTRLForm& f) {
        // The title carries the preset's name. Blur has 4 at the centre, 1 at (2, 2) and divisor
        // 16.
        EXPECT_EQ(f.windowTitle(), u"Custom Matrix Effects -> << Blur >>"_s);
        EXPECT_EQ(f.Cell(2, 2), u"1"_s);
        EXPECT_EQ(f.Cell(3, 3), u"4"_s);
        EXPECT_EQ(f.cDivisor->value(), 16);
        EXPECT_TRUE(SameBitmap(picture, *Convolved(*before, PresetWeights(9), 16)));
        // A 7 x 7 preset by the mouse.
        ClickPreset(f, 7);
        f.FlushPreview();
        EXPECT_EQ(f.windowTitle(), u"Custom Matrix Effects -> << Blur Gaussian >>"_s);
        EXPECT_EQ(f.Cell(3, 3), u"67"_s);
        EXPECT_EQ(f.cDivisor->value(), 999);
        EXPECT_TRUE(SameBitmap(picture, *Convolved(*before, PresetWeights(7), 999)));
        // Going back to preset 0 restores the plain title and the original picture, so every
        // preview starts from the picture as opened.
        ClickPreset(f, 0);
        f.FlushPreview();
        EXPECT_EQ(f.windowTitle(), u"Custom Matrix Effects"_s);
        EXPECT_TRUE(SameBitmap(picture, *before));
        f.CancelButton->click();
    });
}

TEST_F(TMatrixDialog, CancelAfterSeveralPreviewsLeavesTheBitmapIdenticalAndStoresThePosition)
{
    const auto before = CopyOf(picture);
    const bool ok = Run(5, [&](TMatrixEffectsCTRLForm& f) {
        // Preset 5 already changes the picture on opening, unlike preset 0.
        EXPECT_FALSE(SameBitmap(picture, *before));
        ClickPreset(f, 26);
        f.FlushPreview();
        TypeIntoCell(f, 0, 0, u"-7"_s);
        f.FlushPreview();
        f.cRotate->click();
        f.FlushPreview();
        EXPECT_FALSE(SameBitmap(picture, *before));
        f.move(160, 120);
        f.CancelButton->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(SameBitmap(picture, *before));
    EXPECT_EQ(form.Protocol().RestoreCopy(), nullptr) << "the restore copy is freed at close";
    EXPECT_EQ(LastFormsPosX, form.x());
    EXPECT_EQ(LastFormsPosY, form.y());
    // The next opening is where this one was closed.
    const QPoint closedAt = form.pos();
    // The second opening starts at index 0, which changes nothing, and checks that the dialog
    // reopens where it was closed.
    Run(0, [&](TMatrixEffectsCTRLForm& f) {
        EXPECT_EQ(f.pos(), closedAt);
        f.reject(); // the close box, Escape
    });
    EXPECT_TRUE(SameBitmap(picture, *before));
}

TEST_F(TMatrixDialog, ApplyAccumulatesAndCancelReturnsToTheAppliedState)
{
    const auto before = CopyOf(picture);
    // The expected result of preset 14 with divisor 8.
    const auto sharpened = Convolved(*before, PresetWeights(14), 8);
    Run(14, [&](TMatrixEffectsCTRLForm& f) {
        ASSERT_TRUE(SameBitmap(picture, *sharpened));
        // Apply makes the current preview the new base. The blur that follows convolves the
        // sharpened picture, and Cancel returns to it rather than to the original.
        f.cApplyEffect->click();
        ClickPreset(f, 9);
        f.FlushPreview();
        EXPECT_TRUE(SameBitmap(picture, *Convolved(*sharpened, PresetWeights(9), 16))) << "blur on top of sharpen";
        f.CancelButton->click();
    });
    EXPECT_TRUE(SameBitmap(picture, *sharpened));
}

TEST_F(TMatrixDialog, OkKeepsTheLastPreview)
{
    const auto before = CopyOf(picture);
    EXPECT_TRUE(Run(24, [&](TMatrixEffectsCTRLForm& f) {
        f.cRotate->click();
        f.OKButton->click();
    }));
    // One Rotate turns the preset 24 weights once, with divisor 1.
    TMatrixWeights turned = PresetWeights(24);
    RotateMatrix45(turned);
    EXPECT_TRUE(SameBitmap(picture, *Convolved(*before, turned, 1)));
}

TEST_F(TMatrixDialog, EditingTheGridFollowsTheCellRules)
{
    const auto before = CopyOf(picture);
    Run(9, [&](TMatrixEffectsCTRLForm& f) {
        const auto blurred = CopyOf(picture);
        // "-" waits for a number: no preview, the preset stays selected.
        TypeIntoCell(f, 3, 3, u"-"_s, false);
        EXPECT_FALSE(f.PreviewPending());
        EXPECT_EQ(f.ItemIndex(), 9);
        EXPECT_EQ(f.Cell(3, 3), u"-"_s);
        // A number clears the selection and previews.
        QTest::keyClicks(f.StringGrid1->cellWidget(3, 3), u"3"_s);
        EXPECT_EQ(f.ItemIndex(), -1);
        EXPECT_EQ(f.windowTitle(), u"Custom Matrix Effects -> << Blur >>"_s) << "the caption stays";
        CommitCell(f, 3, 3);
        f.FlushPreview();
        TMatrixWeights m = PresetWeights(9);
        // The centre cell is index 3 * 7 + 3 = 24.
        m[3 * 7 + 3] = -3;
        EXPECT_EQ(f.Matrix(), m);
        EXPECT_TRUE(SameBitmap(picture, *Convolved(*before, m, 16)));
        // A text that is not a number becomes "0" without a preview.
        ClickPreset(f, 9);
        f.FlushPreview();
        // An "x" is replaced by 0 at once, in the cell and in the open editor. The preset stays
        // selected and nothing is previewed.
        TypeIntoCell(f, 2, 2, u"x"_s, false);
        EXPECT_EQ(f.Cell(2, 2), u"0"_s);
        EXPECT_EQ(qobject_cast<QLineEdit*>(f.StringGrid1->cellWidget(2, 2))->text(), u"0"_s) << "the editor shows it";
        EXPECT_FALSE(f.PreviewPending());
        EXPECT_EQ(f.ItemIndex(), 9);
        EXPECT_TRUE(SameBitmap(picture, *blurred));
        CommitCell(f, 2, 2);
        EXPECT_EQ(f.Cell(2, 2), u"0"_s);
        f.CancelButton->click();
    });
}

// The cell left empty counts 0 and shows 0; it does not break the next preview.
TEST_F(TMatrixDialog, AnEmptyCellCountsAsZero)
{
    const auto before = CopyOf(picture);
    Run(9, [&](TMatrixEffectsCTRLForm& f) {
        // Typing nothing after the clearing Backspace leaves the cell empty. Committing it keeps
        // it empty, with no preview queued.
        TypeIntoCell(f, 3, 3, QString());
        EXPECT_EQ(f.Cell(3, 3), QString());
        EXPECT_FALSE(f.PreviewPending()) << "an empty cell waits";
        // The divisor change is what previews, and it shows the empty cell as 0.
        f.cDivisor->setValue(12);
        f.FlushPreview();
        TMatrixWeights m = PresetWeights(9);
        m[3 * 7 + 3] = 0;
        EXPECT_EQ(f.Matrix(), m);
        EXPECT_EQ(f.Cell(3, 3), u"0"_s);
        EXPECT_TRUE(SameBitmap(picture, *Convolved(*before, m, 12)));
        EXPECT_EQ(f.ItemIndex(), -1) << "the divisor clears the selection";
        f.OKButton->click();
    });
}

TEST_F(TMatrixDialog, TheKernelSizeFollowsTheOutermostRingInUse)
{
    // On a 5 x 5 picture a 3 x 3 kernel changes the inner 3 x 3 pixels, a 7 x 7 one nothing.
    TBitmap32 small;
    FillTestPicture(small, 5, 5, 102);
    const auto before = CopyOf(small);
    Run(0, [&](TMatrixEffectsCTRLForm& f) {
        // With the centre at 0 and only (2, 2) at 1, the outermost ring in use is the first one,
        // so the kernel is 3 x 3.
        TypeIntoCell(f, 3, 3, u"0"_s);
        TypeIntoCell(f, 2, 2, u"1"_s); // each pixel takes its upper-left neighbour's colour
        f.FlushPreview();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool inner = x >= 1 && x <= 3 && y >= 1 && y <= 3;
                const TColor32 was = before->Pixel(x, y);
                // An inner pixel keeps its own alpha and takes the red, green and blue of the
                // pixel at (x - 1, y - 1).
                const TColor32 want = inner ? (was & 0xFF000000u) | (before->Pixel(x - 1, y - 1) & 0x00FFFFFFu) : was;
                EXPECT_EQ(small.Pixel(x, y), want) << x << "," << y;
            }
        // Column 0, row 6 is a corner of the outermost ring, which makes the kernel 7 x 7.
        TypeIntoCell(f, 0, 6, u"1"_s);
        f.FlushPreview();
        EXPECT_TRUE(SameBitmap(small, *before)) << "the outer ring makes it 7 x 7, larger than the picture";
        f.CancelButton->click();
    }, &small);
}

TEST_F(TMatrixDialog, EightRotatesRestoreTheGridAndTwoTurnSobelPass)
{
    const auto before = CopyOf(picture);
    Run(24, [&](TMatrixEffectsCTRLForm& f) {
        const TMatrixWeights sobel = GridWeights(f);
        f.cRotate->click();
        // A Rotate clears the preset selection, as a grid edit does.
        EXPECT_EQ(f.ItemIndex(), -1);
        f.cRotate->click();
        f.FlushPreview();
        TMatrixWeights turned{};
        const int rows[3][3] = {{1, 0, -1}, {2, 0, -2}, {1, 0, -1}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                turned[size_t(7 * (r + 2) + c + 2)] = rows[r][c];
        EXPECT_EQ(GridWeights(f), turned);
        EXPECT_TRUE(SameBitmap(picture, *Convolved(*before, turned, 1)));
        // The two clicks above plus six more make eight, which brings the grid back to the preset.
        for (int i = 0; i < 6; ++i)
            f.cRotate->click();
        EXPECT_EQ(GridWeights(f), sobel);
        f.FlushPreview();
        EXPECT_TRUE(SameBitmap(picture, *Convolved(*before, sobel, 1)));
        f.CancelButton->click();
    });
}

TEST_F(TMatrixDialog, SaveThenLoadGivesTheSameWeightsAndDivisorInA396ByteFile)
{
    QTemporaryDir dir;
    // Both file dialogs are expected to open in this folder, as InitialDir shows at the end.
    LastMatrixFolder = dir.path();
    const QString file = dir.filePath(u"Mine.IMtx"_s);
    TScriptedDialogsGuard dialogs;
    // The same file name is queued twice: the first answers the save dialog, the second the load
    // dialog.
    dialogs->QueueFileName(file);
    dialogs->QueueFileName(file);
    const auto before = CopyOf(picture);
    TMatrixWeights saved{};
    Run(25, [&](TMatrixEffectsCTRLForm& f) {
        f.cRotate->click();
        // -123 goes into the outer ring at column 6, row 0, on top of the rotated preset 25.
        TypeIntoCell(f, 6, 0, u"-123"_s);
        f.cDivisor->setValue(77);
        saved = GridWeights(f);
        f.cFileSave->click();
        EXPECT_EQ(f.StoredDivisor(), 77);
        // A different preset overwrites the grid and divisor, so the load has to bring them back.
        ClickPreset(f, 3);
        f.FlushPreview();
        f.cFileLoad->click();
        f.FlushPreview();
        EXPECT_EQ(GridWeights(f), saved);
        EXPECT_EQ(f.Matrix(), saved);
        EXPECT_EQ(f.cDivisor->value(), 77);
        EXPECT_EQ(f.ItemIndex(), -1);
        EXPECT_TRUE(SameBitmap(picture, *Convolved(*before, saved, 77)));
        f.CancelButton->click();
    });
    // The saved file must be exactly 396 bytes.
    EXPECT_EQ(QFileInfo(file).size(), 396);
    const TMatrixEffect read = LoadMatrixEffectFile(file);
    EXPECT_EQ(read.Divisor, 77);
    EXPECT_EQ(read.Weights, saved);
    ASSERT_EQ(dialogs->Calls().size(), 2u);
    const auto& save = dialogs->Calls()[0];
    EXPECT_EQ(save.Kind, u"SaveFileName"_s);
    EXPECT_EQ(save.Options.Title, u"Save Matrix Effect to file"_s);
    EXPECT_EQ(save.Options.Filter, u"Matrix Effect File (*.IMtx)|*.IMtx"_s);
    EXPECT_EQ(save.Options.DefaultExt, u"IMtx"_s);
    EXPECT_TRUE(save.Options.OverwritePrompt);
    EXPECT_EQ(save.Options.InitialDir, dir.path());
    const auto& load = dialogs->Calls()[1];
    EXPECT_EQ(load.Kind, u"OpenFileName"_s);
    EXPECT_EQ(load.Options.Title, u"Load Matrix Effect from file"_s);
    EXPECT_EQ(load.Options.Filter, u"Matrix Effect File (*.IMtx)|*.IMtx"_s);
    EXPECT_EQ(load.Options.DefaultExt, u"IMtx"_s);
    EXPECT_EQ(load.Options.InitialDir, dir.path());
}

// A divisor the control cannot show is kept within 1..10000; the file's own value stays stored.
TEST_F(TMatrixDialog, ALoadedDivisorOutsideTheControlsRangeIsBroughtIntoIt)
{
    QTemporaryDir dir;
    const auto before = CopyOf(picture);
    // Divisors 0 and -4 are shown as 1 and 20000 as 10000. The dialog stores the file's own value,
    // and the preview uses the shown one.
    for (const auto& [divisor, shown] : {std::pair{0, 1}, std::pair{-4, 1}, std::pair{20000, 10000}}) {
        const QString file = dir.filePath(QStringLiteral("d%1.IMtx").arg(divisor));
        SaveMatrixEffectFile(file, TMatrixEffect{divisor, PresetWeights(8)});
        TScriptedDialogsGuard dialogs;
        dialogs->QueueFileName(file);
        // The structured bindings are copied into named captures because a lambda cannot capture
        // structured bindings directly before C++20.
        Run(0, [&, divisor = divisor, shown = shown](TMatrixEffectsCTRLForm& f) {
            f.cFileLoad->click();
            f.FlushPreview();
            EXPECT_EQ(f.StoredDivisor(), divisor);
            EXPECT_EQ(f.cDivisor->value(), shown) << divisor;
            EXPECT_TRUE(SameBitmap(picture, *Convolved(*before, PresetWeights(8), shown)));
            f.CancelButton->click();
        });
    }
}

// A multi-layer image file, a short file and a missing one: the reader's error naming the
// file, the grid, the divisor and the picture as they were, the list selection cleared.
TEST_F(TMatrixDialog, AFileThatIsNotAMatrixEffectShowsTheErrorAndChangesNothing)
{
    QTemporaryDir dir;
    const QString layered = dir.filePath(u"Picture.NVIx"_s);
    {
        TCustomImage32 view;
        FillTestPicture(view.Bitmap(), 8, 8, 103);
        SaveLayeredImageToFile(&view, layered);
    }
    const QString shortFile = dir.filePath(u"Short.IMtx"_s);
    {
        // The QFile is closed when this block ends, so the file is complete on disk before the
        // dialog reads it.
        QFile f(shortFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first 300 bytes of a valid file make a file that is too short.
        f.write(WriteMatrixEffect(TMatrixEffect{5, PresetWeights(9)}).left(300));
    }
    for (const QString& name : {layered, shortFile, dir.filePath(u"Missing.IMtx"_s)}) {
        TScriptedDialogsGuard dialogs;
        dialogs->QueueFileName(name);
        Run(9, [&](TMatrixEffectsCTRLForm& f) {
            // The preview is flushed first, so shown holds the settled preset 9 picture.
            f.FlushPreview();
            const auto shown = CopyOf(picture);
            f.cFileLoad->click();
            // A failed load queues no preview and leaves the weights and divisor of preset 9. Only
            // the list selection is cleared.
            EXPECT_FALSE(f.PreviewPending());
            EXPECT_EQ(GridWeights(f), PresetWeights(9)) << name.toStdString();
            EXPECT_EQ(f.Matrix(), PresetWeights(9));
            EXPECT_EQ(f.cDivisor->value(), 16);
            EXPECT_EQ(f.ItemIndex(), -1);
            EXPECT_TRUE(SameBitmap(picture, *shown));
            f.CancelButton->click();
        });
        const auto& calls = dialogs->Calls();
        // Two scripted calls are expected: the open-file dialog, then the error message naming the
        // file.
        ASSERT_EQ(calls.size(), 2u) << name.toStdString();
        EXPECT_EQ(calls[1].Kind, u"MessageDlg"_s);
        EXPECT_EQ(calls[1].Type, TMsgDlgType::mtError);
        EXPECT_TRUE(calls[1].Text.contains(name)) << calls[1].Text.toStdString();
    }
}

// A burst of divisor steps over a picture previews once, the latest value.
TEST_F(TMatrixDialog, ABurstOfChangesPreviewsOnlyTheLatestValue)
{
    TBitmap32 large;
    FillTestPicture(large, 300, 200, 104);
    const auto before = CopyOf(large);
    Run(8, [&](TMatrixEffectsCTRLForm& f) {
        int changes = 0;
        // OnChange counts every change the bitmap reports while the steps run.
        large.OnChange = [&](TBitmap32&) { ++changes; };
        f.cDivisor->setFocus();
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(f.cDivisor, Qt::Key_Up);
        QApplication::processEvents();
        // Twenty steps up ending at 29 mean the divisor opened at 9 on preset 8. The twenty
        // changes produce one preview.
        EXPECT_EQ(f.cDivisor->value(), 29);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(SameBitmap(large, *Convolved(*before, PresetWeights(8), 29)));
        // The handler is removed before the captured counter goes out of scope.
        large.OnChange = nullptr;
        f.OKButton->click();
    }, &large);
}

TEST_F(TMatrixDialog, PreviewsRunUnderTheHourglass)
{
    TCursorWatchedForm<TMatrixEffectsCTRLForm> watched;
    OnModal<TMatrixEffectsCTRLForm>([&](TMatrixEffectsCTRLForm& f) {
        f.cRotate->click();
        f.FlushPreview();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the default cursor once the preview is done";
        f.CancelButton->click();
    });
    watched.Execute(&picture, 3);
    // The run previews on opening on preset 3 and after the Rotate, and both previews must show
    // the wait cursor.
    EXPECT_EQ(watched.Cursors, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
}

TEST_F(TMatrixDialog, GrabOfTheDialog)
{
    Run(7, [&](TMatrixEffectsCTRLForm& f) {
        const QImage shot = f.grab().toImage();
        SaveGrab(shot, "matrix-effects-dialog.png");
        // The whole grid shows: no scroll bars, every cell inside the viewport.
        const QRect viewport = f.StringGrid1->viewport()->rect();
        // Both the first and the last cell must sit inside the viewport, so the grid shows without
        // scrolling.
        EXPECT_TRUE(viewport.contains(f.StringGrid1->visualItemRect(f.StringGrid1->item(6, 6))));
        EXPECT_TRUE(viewport.contains(f.StringGrid1->visualItemRect(f.StringGrid1->item(0, 0))));
        for (QWidget* w : f.findChildren<QWidget*>())
            if (w->isVisible() && w->parentWidget() == &f) {
                EXPECT_TRUE(f.rect().contains(w->geometry())) << w->objectName().toStdString();
            }
        EXPECT_TRUE(VelmoranTests::ControlsAreLaidOut(f));
        f.CancelButton->click();
    });
}

} // namespace

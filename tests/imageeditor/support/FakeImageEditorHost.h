/*
 * Stands in for the window around a TImageEditorDocument so that tests run without one. Each
 * paint-tool, dialog and window call is an override that records what it got and answers from
 * public fields the test sets beforehand. Tool presses and moves paint the bitmap picked by the
 * last SetToolBitmap or SetToolLayer call. ShowWindow models a modal run: it calls WhileModal,
 * during which EndModal may set the result, and then closes, which clears the document's editor
 * when Doc is set.
 */
#pragma once
// A window around the image editor's document for headless tests: the frames, dialogs and the
// window's showing answer from fields that the test sets, and every call is recorded.

#include "imageeditor/ImageEditorDocument.h"

#include <functional>
#include <optional>

class TFakeImageEditorHost : public TImageEditorHost {
public:
    // Close uses it to clear the document's editor and skips that while it is null. TDocumentTest
    // points it at its own document.
    TImageEditorDocument* Doc = nullptr;

    // Paint tools: a press or move sets the pixel under the point to ToolColorValue.
    TBitmap32* Bitmap = nullptr;
    TLayerRef<TExtBitmapLayer> Layer;
    // Picks whether ToolBitmap answers from Layer or from Bitmap; each SetTool... call sets it, so
    // the later of the two calls wins.
    bool OnLayer = false;
    int ToolNumber = 0;
    TColor32 ToolColorValue = 0xFFFF0000u;
    // Every pressed or moved point is kept, including points outside the bitmap that Paint leaves
    // unpainted.
    std::vector<QPoint> ToolPoints;
    TExtRubberBandLayer* BoundFrame = nullptr;
    int GridLayersMade = 0;

    // Dialogs.
    std::optional<TNewImageChoice> NewImage;
    std::optional<QSize> ResizeTo;
    std::function<void(TBitmap32&)> AlphaLayer;
    bool EditSettingsAnswer = false;
    int EditSettingsCalls = 0;
    QSize PrintedSize;
    QString PrintedTitle;
    QString AboutShown;
    /** Every adjustment dialog run: what it was asked to open, on which bitmap. */
    struct TAdjustmentRun {
        TImgAdjustment Kind;
        TBitmap32* Bitmap;
        int Index;
    };
    std::vector<TAdjustmentRun> AdjustmentRuns;
    /** Plays the dialog on the bitmap and answers whether it closed with OK; none: Cancel. */
    std::function<bool(TBitmap32&)> Adjustment;

    // Window.
    bool Visible = false;
    bool Modal = false;
    std::function<void()> WhileModal;
    // The answer of a modal ShowWindow when WhileModal never calls EndModal, or calls it with 0,
    // since 0 counts as not ended.
    int ModalResult = 2;
    int Shows = 0;
    int EndedWith = 0;
    TBitmap32* EditedBitmap = nullptr;
    std::vector<bool> StayOnTop;

    void SetToolBitmap(TBitmap32* B) override
    {
        Bitmap = B;
        OnLayer = false;
    }
    void SetToolLayer(TExtBitmapLayer* L) override
    {
        Layer = L;
        OnLayer = true;
    }
    TBitmap32* ToolBitmap() const override
    {
        // On a layer whose reference is empty this is null, so Paint records the point but draws
        // nothing.
        if (OnLayer)
            return Layer ? &Layer->Bitmap() : nullptr;
        return Bitmap;
    }
    void SetTool(int Tool) override { ToolNumber = Tool; }
    TColor32 ToolColor() const override { return ToolColorValue; }
    void ToolMouseDown(TMouseButton, TShiftState, int X, int Y) override { Paint(X, Y); }
    void ToolMouseMove(TShiftState, int X, int Y) override { Paint(X, Y); }
    TGridLayer* CreateGridLayer(TCustomImage32& View) override
    {
        ++GridLayersMade;
        auto* grid = View.Layers().Add<TGridLayer>();
        grid->SetScaled(true);
        return grid;
    }
    void BindSelectionFrame(TExtRubberBandLayer* Frame) override { BoundFrame = Frame; }

    std::optional<TNewImageChoice> RunNewImageDialog(TCustomImage32& View, int, int, TColor32) override
    {
        // Without NewImage the dialog counts as cancelled and the view is untouched; with it, the
        // layers are removed and the background is resized and filled before the choice is
        // returned.
        if (!NewImage)
            return std::nullopt;
        View.Layers().Clear();
        View.Bitmap().SetSize(NewImage->Width, NewImage->Height);
        View.Bitmap().Clear(NewImage->Color);
        return NewImage;
    }
    std::optional<QSize> RunResizeDialog(TBitmap32& B) override
    {
        // The answer is ResizeTo itself, so nullopt stands for Cancel and the bitmap keeps its
        // size.
        if (ResizeTo)
            B.SetSize(ResizeTo->width(), ResizeTo->height(), 0x00FFFFFFu);
        return ResizeTo;
    }
    bool RunAlphaLayerDialog(TBitmap32& Dest) override
    {
        if (!AlphaLayer)
            return false;
        AlphaLayer(Dest);
        return true;
    }
    bool RunAdjustmentDialog(TImgAdjustment Kind, TBitmap32& B, int Index) override
    {
        // Recorded even when Adjustment is unset; then the answer is false and the bitmap is
        // untouched.
        AdjustmentRuns.push_back({Kind, &B, Index});
        return Adjustment && Adjustment(B);
    }
    bool EditSettings() override
    {
        ++EditSettingsCalls;
        return EditSettingsAnswer;
    }
    void PrintImage(const TBitmap32& Image, const QString& Title) override
    {
        PrintedSize = QSize(Image.Width(), Image.Height());
        PrintedTitle = Title;
    }
    void ShowAbout(const QString& Text) override { AboutShown = Text; }

    bool WindowVisible() const override { return Visible; }
    int ShowWindow(bool AsModal) override
    {
        ++Shows;
        Visible = true;
        // A non-modal show returns 0 at once and leaves the window visible.
        if (!AsModal)
            return 0;
        Modal = true;
        // Reset so that an EndModal left over from an earlier run can't decide this one.
        EndedWith = 0;
        if (WhileModal)
            WhileModal();
        // For example, EndModal(1) inside WhileModal gives 1; with no call the answer is
        // ModalResult, 2 unless the test changes it.
        const int result = EndedWith ? EndedWith : ModalResult;
        Close();
        return result;
    }
    void EndModal(int Result) override
    {
        // Calls made outside a modal run are ignored.
        if (Modal)
            EndedWith = Result;
    }
    void CloseWindow() override { Close(); }
    void SetEditedBitmap(TBitmap32* B) override { EditedBitmap = B; }
    void SetStayOnTop(bool OnTop) override { StayOnTop.push_back(OnTop); }

private:
    void Close()
    {
        Visible = false;
        Modal = false;
        if (Doc)
            Doc->ClearEditor();
    }
    void Paint(int X, int Y)
    {
        ToolPoints.emplace_back(X, Y);
        TBitmap32* b = ToolBitmap();
        // For a 10 x 10 bitmap, the point (10, 3) is recorded but not painted, since right and
        // bottom edges are exclusive.
        if (b && X >= 0 && Y >= 0 && X < b->Width() && Y < b->Height())
            b->SetPixel(X, Y, ToolColorValue);
    }
};

// The image editor's commands: what each action of the document does once it is enabled.
#include "imageeditor/ImageEditorDocument.h"

#include "imaging/files/XGR32_LayeredImageFile.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/FCommonProgramVars.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/Transforms.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {

constexpr TColor32 kTransparentWhite = 0x00FFFFFFu;
const QString kUntitled = QStringLiteral("Untilted");
const QString kNoClipboardImage = QStringLiteral("The clipboard holds no image.");

/** The wait cursor while a file is read or written; restored also when it fails. Headless
 *  runs have no cursor to change. */
class TWaitCursor {
public:
    TWaitCursor() : FActive(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (FActive)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TWaitCursor()
    {
        if (FActive)
            QGuiApplication::restoreOverrideCursor();
    }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool FActive;
};

/** While editing a handed-in bitmap the window stays above all others, which would hide a
 *  file dialog: it is a normal window for the time of the dialog. */
class TNotOnTop {
public:
    TNotOnTop(TImageEditorHost& host, bool editing) : FHost(host), FEditing(editing)
    {
        if (FEditing)
            FHost.SetStayOnTop(false);
    }
    ~TNotOnTop()
    {
        if (FEditing)
            FHost.SetStayOnTop(true);
    }
    TNotOnTop(const TNotOnTop&) = delete;
    TNotOnTop& operator=(const TNotOnTop&) = delete;

private:
    TImageEditorHost& FHost;
    bool FEditing;
};

QString DirForTextures()
{
    const TCommonProgramSettings* settings = ProgramSettings();
    return settings ? settings->DirForTextures : QString();
}

void StartInTextures(TFileDialogOptions& options)
{
    if (options.InitialDir.isEmpty())
        options.InitialDir = DirForTextures();
}

/** The pixels of source that fall inside target, copied as they are, at the top-left corner. */
void CopyOverlap(const TBitmap32& source, TBitmap32& target)
{
    const int width = std::min(source.Width(), target.Width());
    const int height = std::min(source.Height(), target.Height());
    for (int y = 0; y < height; ++y)
        std::copy_n(source.ScanLine(y), width, target.ScanLine(y));
}

bool UsableFileName(const QString& name)
{
    return !name.isEmpty() && name.compare(kUntitled, Qt::CaseInsensitive) != 0 &&
           !ExtractFilePath(name).isEmpty() && !ExtractFileExt(name).isEmpty();
}

bool IsLayeredImageFile(const QString& name)
{
    return ExtractFileExt(name).compare(QStringLiteral(".NVIx"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool TImageEditorDocument::Execute(TImgAction Action)
{
    if (!Enabled(Action))
        return false;
    FNothingDone = false;
    struct TFinish {
        TImageEditorDocument& Doc;
        // The status line follows whatever the command changed, also when it failed.
        ~TFinish() { Doc.UpdateStatusBar(); }
    } finish{*this};
    Run(Action);
    if (ImgActionInfo(Action).ChangesImage && !FNothingDone)
        FModified = true;
    return true;
}

void TImageEditorDocument::NothingDone() { FNothingDone = true; }

void TImageEditorDocument::Run(TImgAction Action)
{
    TExtBitmapLayer* sel = SelectedLayer();
    TExtRubberBandLayer* frame = SelectionFrame();
    switch (Action) {
    case TImgAction::NewImage: return ActionNewImage();
    case TImgAction::ImageLoadFromFile: return ActionImageLoadFromFile();
    case TImgAction::ImageSaveToFile: ActionImageSaveToFile(); return;
    case TImgAction::ImageSaveAs: ActionImageSaveAs(); return;
    case TImgAction::ImportNewImage: return ActionImportNewImage();
    case TImgAction::ExportImage: return ActionExportImage();
    case TImgAction::Copy: return ActionCopy();
    case TImgAction::Paste: return ActionPaste();
    case TImgAction::ResizeBackground: return ActionResizeBackground();
    case TImgAction::ClearBackground: Background().Clear(kTransparentWhite); return;
    case TImgAction::Interpolated: return ActionInterpolated();
    case TImgAction::Print: return ActionPrint();
    case TImgAction::Apply:
        ActionApply();
        return;
    case TImgAction::ApplyAndClose: {
        // With the bitmap gone, closing would lose the work that could not be handed on. An
        // editor that took the bitmap while it was open closes too.
        const TFlagScope close(FCloseWhenDone);
        if (ActionApply())
            ActionClose();
        return;
    }
    case TImgAction::CloseEditor: return ActionClose();
    case TImgAction::NewEmptyLayer: return LayerMade(NewBitmapLayer());
    case TImgAction::NewLayerFromFile: return ActionNewLayerFromFile();
    case TImgAction::NewLayerFromClipboard: return ActionNewLayerFromClipboard();
    case TImgAction::NewLayerFromBackground: {
        TExtBitmapLayer* layer = NewBitmapLayer();
        layer->Bitmap().Assign(Background());
        return LayerMade(layer);
    }
    case TImgAction::NewLayerClone: return ActionNewLayerClone();
    case TImgAction::NewLayerWithAlpha: return ActionNewLayerWithAlpha();
    case TImgAction::NewLayerFromAllLayers: return ActionNewLayerFromAllLayers();
    case TImgAction::DeleteAllLayers: return DeleteAllLayers(true);
    case TImgAction::SelectPreviewLayer:
    case TImgAction::SelectNextLayer: {
        if (!sel)
            return;
        const int i = sel->Index() + (Action == TImgAction::SelectNextLayer ? 1 : -1);
        if (i >= 1 && i <= FView.Layers().Count() - 2)
            if (auto* next = dynamic_cast<TExtBitmapLayer*>(FView.Layers().Items(i)))
                SelectLayer(next);
        return;
    }
    case TImgAction::FlattenToBackground: return ActionFlattenToBackground();
    case TImgAction::FlattenToSelectedLayer: return ActionFlattenToSelectedLayer();
    case TImgAction::DeleteLayer: return ActionDeleteLayer();
    case TImgAction::LoadToSelectedLayer: return ActionLoadToSelectedLayer();
    case TImgAction::SaveSelectedLayer: return ActionSaveSelectedLayer();
    case TImgAction::PasteToLayer: return ActionPasteToLayer();
    case TImgAction::CopyLayer: return ActionCopyLayer();
    case TImgAction::Undo:
        if (sel && frame)
            frame->Undo();
        return;
    case TImgAction::ResetTransformations:
        if (sel && frame)
            frame->ResetTransformation();
        return;
    case TImgAction::ClearLayer:
        if (sel)
            sel->Bitmap().Clear(kTransparentWhite);
        return;
    case TImgAction::FitToBackground:
        if (sel && frame) {
            frame->SetPosition(0, 0);
            frame->TransformChanged();
        }
        return;
    case TImgAction::BringToFront: return MoveSelectedLayer(FView.Layers().Count() - 2);
    case TImgAction::SendToBack: return MoveSelectedLayer(1);
    case TImgAction::UpOneLevel: return MoveSelectedLayer(sel ? sel->Index() + 1 : -1);
    case TImgAction::DownOneLevel: return MoveSelectedLayer(sel ? sel->Index() - 1 : -1);
    case TImgAction::FlipHorizontally:
        if (sel)
            FlipHorz(sel->Bitmap());
        return;
    case TImgAction::FlipVertically:
        if (sel)
            FlipVert(sel->Bitmap());
        return;
    case TImgAction::FillBackground:
        BackgroundColorGlobal = FHost.ToolColor();
        return FillBackground();
    case TImgAction::FillSelectedLayer:
        if (sel)
            sel->Bitmap().Clear(FHost.ToolColor());
        return;
    case TImgAction::ZoomIn: return Zoom(ZoomedIn(FView.Scale()));
    case TImgAction::ZoomOut: return Zoom(ZoomedOut(FView.Scale()));
    case TImgAction::ResetZoom: return Zoom(1.0f);
    case TImgAction::EditorSettings: return ActionEditorSettings();
    case TImgAction::Help:
        if (TCommonProgramSettings* settings = ProgramSettings())
            settings->ShowHelpContext(1);
        return;
    case TImgAction::About: return FHost.ShowAbout(AboutText());
    case TImgAction::AdjustRGB:
    case TImgAction::AdjustHSL:
    case TImgAction::AdjustCMYK:
    case TImgAction::AdjustContrast:
    case TImgAction::AdjustCurves:
    case TImgAction::Gradient:
    case TImgAction::DropShadow:
        if (!RunAdjustment(*ActionAdjustment(Action), 0))
            NothingDone();
        return;
    }
}

QString TImageEditorDocument::AboutText() const
{
    const TCommonProgramSettings* settings = ProgramSettings();
    const QString product = settings ? settings->ProductName : QString();
    return product + QStringLiteral(" Multi Layer Image Editor \n This Editor is Full 32Bit Color");
}

std::optional<QString> TImageEditorDocument::RunFileDialog(bool Save, TFileDialogOptions& Options)
{
    const TNotOnTop notOnTop(FHost, FTarget.Watching());
    std::optional<QString> name = Save ? SaveFileName(Options) : OpenFileName(Options);
    if (name) {
        Options.InitialDir = ExtractFilePath(*name);
        Options.FileName = *name;
    }
    return name;
}

void TImageEditorDocument::ExportWithDialog(const TBitmap32& Bitmap, const QString& Name)
{
    CreateExportDialog();
    StartInTextures(ExportSaveDialog()->Options);
    const TNotOnTop notOnTop(FHost, FTarget.Watching());
    SaveBitmap32AsDialog(&Bitmap, Name, QString(), 1);
}

TFileDialogOptions& TImageEditorDocument::PictureDialog()
{
    FOpenPictureDialog.Filter = TPicture::GraphicFilter(TGraphic::StaticClass());
    return FOpenPictureDialog;
}

// --- "Image" ------------------------------------------------------------------------------

// "New Image", "Image Load from File", "Import New Image from File" and "Paste" put a new
// image in place of the whole document: unsaved work is asked about before anything of it
// goes, before their dialogs too (the new-image dialog empties the view as it closes). Also
// while a handed-in bitmap is edited: the command is no Cancel of that edit, and what it drops
// would be lost to the next Apply as well.

void TImageEditorDocument::ActionNewImage()
{
    if (!AskSaveChanges())
        return NothingDone();
    const std::optional<TNewImageChoice> choice =
        FHost.RunNewImageDialog(FView, FSettings.Width, FSettings.Height, FSettings.BackgroundColor);
    if (!choice)
        return NothingDone();
    DeleteAllLayers(true);
    DrawAsNewBackground();
    BackgroundColorGlobal = choice->Color;
    FSettings.Width = choice->Width;
    FSettings.Height = choice->Height;
    FileName = kUntitled;
    NothingDone();   // a new empty image holds no work yet
    FModified = false;
}

void TImageEditorDocument::ActionImageLoadFromFile()
{
    if (!AskSaveChanges())
        return NothingDone();
    StartInTextures(FOpenImageDialog);
    const std::optional<QString> name = RunFileDialog(false, FOpenImageDialog);
    if (!name)
        return NothingDone();
    LoadImageFile(*name);
}

void TImageEditorDocument::LoadImageFile(const QString& Name)
{
    if (Name.isEmpty())
        return NothingDone();
    // The file is read whole before anything of the open image goes: one that cannot be read
    // leaves the image, its layers and the file name that Save writes to as they were.
    TWaitCursor wait;
    TLayeredImageContent content;
    TBitmap32 picture;
    if (IsLayeredImageFile(Name)) {
        if (!LoadLayeredImageFromFile(Name, content))
            return NothingDone();   // a file of another kind holds no image
    } else {
        LoadBitmap32FromFile(&picture, Name);
        if (picture.Empty())
            return NothingDone();   // no such file
    }
    DeleteAllLayers(true);
    if (IsLayeredImageFile(Name)) {
        HandOverLayeredImage(content, FView);
        FileName = Name;
    } else {
        Background().SwapPixels(picture);
        DrawAsNewBackground();
        // The picture is no multi-layer file: Save must ask for a name, not write over the
        // one that was open.
        FileName = kUntitled;
    }
    EnsureLayerOrder();
    UpdateStatusBar();
    RebuildLayerList();
    NothingDone();
    FModified = false;
}

bool TImageEditorDocument::ActionImageSaveToFile()
{
    if (!UsableFileName(FileName))
        return ActionImageSaveAs();
    WriteLayeredFile();
    return true;
}

void TImageEditorDocument::WriteLayeredFile()
{
    TWaitCursor wait;
    SaveLayeredImageToFile(&FView, FileName);
    FModified = false;
}

bool TImageEditorDocument::ActionImageSaveAs()
{
    StartInTextures(FSaveImageDialog);
    FSaveImageDialog.FileName = FileName;
    std::optional<QString> name = RunFileDialog(true, FSaveImageDialog);
    if (!name)
        return false;
    // A name without extension would send Save back to this dialog: it gets the file's own.
    if (ExtractFileExt(*name).isEmpty())
        *name += QStringLiteral(".NVIx");
    FileName = *name;
    WriteLayeredFile();
    UpdateStatusBar();
    return true;
}

void TImageEditorDocument::ActionImportNewImage()
{
    if (!AskSaveChanges())
        return NothingDone();
    TFileDialogOptions& dialog = PictureDialog();
    StartInTextures(dialog);
    const std::optional<QString> name = RunFileDialog(false, dialog);
    if (!name)
        return NothingDone();
    LoadImageFile(*name);
}

void TImageEditorDocument::FlattenedImage(TBitmap32& Result)
{
    Result.Assign(Background());
    PaintViewInto(Result, false);
}

void TImageEditorDocument::PaintViewInto(TBitmap32& Target, bool WithBackground)
{
    struct TRestore {
        TImageEditorDocument& Doc;
        std::vector<TCustomLayer*> HiddenAids;
        std::vector<int> QuietStages;
        ~TRestore()
        {
            for (int i : QuietStages)
                Doc.FView.PaintStages().Items(i).RunTime = true;
            for (TCustomLayer* aid : HiddenAids)
                aid->SetVisible(true);
            Doc.FFlattening = false;
        }
    } restore{*this, {}, {}};
    FFlattening = true;
    // The view aids (the selection frame, the grid) are drawn for the user, never into a
    // picture.
    for (TCustomLayer* aid : {static_cast<TCustomLayer*>(SelectionFrame()), static_cast<TCustomLayer*>(GridLayer())})
        if (aid && aid->Visible()) {
            aid->SetVisible(false);
            restore.HiddenAids.push_back(aid);
        }
    if (!WithBackground) {
        // Target already holds the background: drawing it again would blend it over itself.
        TPaintStages& stages = FView.PaintStages();
        for (int i = 0; i < stages.Count(); ++i)
            if (stages.Items(i).Stage == PST_DRAW_BITMAP && stages.Items(i).RunTime) {
                stages.Items(i).RunTime = false;
                restore.QuietStages.push_back(i);
            }
    }
    FView.PaintTo(Target, QRect(0, 0, Background().Width(), Background().Height()));
}

void TImageEditorDocument::ActionExportImage()
{
    TBitmap32 image;
    FlattenedImage(image);
    ExportWithDialog(image, ChangeFileExt(FileName, QString()));
}

void TImageEditorDocument::ActionCopy()
{
    TBitmap32 image;
    FlattenedImage(image);
    CopyBitmap32ToClipboard(&image);
}

void TImageEditorDocument::ActionPaste()
{
    // Without an image on the clipboard the editor keeps what it has.
    if (!ClipboardHasBitmap()) {
        ShowMessage(kNoClipboardImage);
        return NothingDone();
    }
    if (!AskSaveChanges())
        return NothingDone();
    // Into a copy first: a clipboard whose alpha block does not fit fails, and the editor keeps
    // what the user had.
    TBitmap32 pasted;
    PasteBitmap32FromClipboard(&pasted);
    DeleteAllLayers(true);
    Background().SwapPixels(pasted);
    DrawAsNewBackground();
    FileName = kUntitled;
}

void TImageEditorDocument::ActionResizeBackground()
{
    const std::optional<QSize> size = FHost.RunResizeDialog(Background());
    if (!size)
        return NothingDone();
    FSettings.Width = size->width();
    FSettings.Height = size->height();
    RefreshMenus();
}

void TImageEditorDocument::ActionInterpolated()
{
    FInterpolated = !FInterpolated;
    Background().SetStretchFilter(FInterpolated ? TStretchFilter::sfLinear : TStretchFilter::sfNearest);
    FView.Changed();
    if (OnActionsChanged)
        OnActionsChanged();
}

void TImageEditorDocument::ActionPrint()
{
    SelectLayer(nullptr);
    TWaitCursor wait;
    TBitmap32 image(Background().Width(), Background().Height());
    PaintViewInto(image, true);
    image.SetStretchFilter(TStretchFilter::sfLinear);
    const TCommonProgramSettings* settings = ProgramSettings();
    FHost.PrintImage(image, (settings ? settings->ProductName : QString()) + QStringLiteral(" Image"));
}

void TImageEditorDocument::PaintResultInto(TBitmap32& Target)
{
    const TDrawMode mode = Target.DrawMode();
    Target.Clear(kTransparentWhite);
    // The background's own pixels, not the background blended onto transparent white, which
    // would turn a translucent pixel lighter at every Apply (as Copy and Export start).
    CopyOverlap(Background(), Target);
    PaintViewInto(Target, false);
    Target.SetDrawMode(mode);
}

bool TImageEditorDocument::HasUnappliedWork()
{
    const TBitmap32* target = FTarget.get();
    if (!target)
        return false;
    TBitmap32 result(target->Width(), target->Height());
    PaintResultInto(result);
    return !SamePicture(result, *target);
}

bool TImageEditorDocument::ActionApply()
{
    if (!FTarget.Watching())
        return true;
    TBitmap32* target = FTarget.get();
    if (!target) {
        // Its owner freed it meanwhile: nothing is written, and the picture stays here.
        ShowMessage(QStringLiteral("The image this editor was opened for no longer exists. Your work stays in the editor."));
        NothingDone();
        return false;
    }
    {
        // The owner is told once, when the result is whole.
        struct TResume {
            TBitmap32& Target;
            ~TResume() { Target.EndUpdate(); }
        } resume{*target};
        target->BeginUpdate();
        PaintResultInto(*target);
    }
    target->Changed();
    return true;
}

void TImageEditorDocument::ActionClose()
{
    if (!FTarget.Watching()) {
        FHost.CloseWindow();
        return;
    }
    if (!FModalHandIn && !FCloseWhenDone) {
        // "Close Editor..." in an editor that took the bitmap while it was open lets go of the
        // bitmap only: the window goes on as the standalone editor it was, with the work.
        LetGoOfHandedInBitmap();
        return;
    }
    // Work not yet applied is asked about first, once: the window's own closing then asks
    // nothing more.
    if (!AskApplyChanges())
        return NothingDone();
    const TFlagScope asked(FCloseAsked);
    if (FModalHandIn)
        FHost.EndModal(mrOk);
    else
        FHost.CloseWindow();
    FTarget.reset();
}

void TImageEditorDocument::LetGoOfHandedInBitmap()
{
    FTarget.reset();
    FHost.SetEditedBitmap(nullptr);
    FApplyVisible = false;
    if (OnActionsChanged)
        OnActionsChanged();
    SetCaption(FHost.GetEditorCaption());
}

// --- "Layers" -----------------------------------------------------------------------------

void TImageEditorDocument::CentrePivot(TExtBitmapLayer* Layer)
{
    // The new layer's pivot was put on the centre of a background-sized bitmap; its picture
    // has a size of its own, and turning it should turn it about its own centre.
    Layer->SetPivotAnchor(0);
}

void TImageEditorDocument::LayerMade(TExtBitmapLayer* Layer)
{
    SelectLayer(Layer);
    UpdateStatusBar();
    RebuildLayerList();
}

void TImageEditorDocument::ActionNewLayerFromFile()
{
    TFileDialogOptions& dialog = PictureDialog();
    StartInTextures(dialog);
    const std::optional<QString> name = RunFileDialog(false, dialog);
    if (!name)
        return NothingDone();
    TExtBitmapLayer* layer = NewBitmapLayer();
    try {
        LoadBitmap32FromFile(&layer->Bitmap(), *name);
    } catch (...) {
        FView.Layers().Remove(layer);
        throw;
    }
    layer->SetLayerName(ExtractFileName(*name));
    CentrePivot(layer);
    LayerMade(layer);
}

void TImageEditorDocument::ActionNewLayerFromClipboard()
{
    if (!ClipboardHasBitmap())
        return NothingDone();
    TExtBitmapLayer* layer = NewBitmapLayer();
    try {
        PasteBitmap32FromClipboard(&layer->Bitmap());
    } catch (...) {
        FView.Layers().Remove(layer);
        throw;
    }
    CentrePivot(layer);
    LayerMade(layer);
}

void TImageEditorDocument::ActionNewLayerClone()
{
    TExtBitmapLayer* source = SelectedLayer();
    if (!source)
        return NothingDone();
    TExtBitmapLayer* layer = NewBitmapLayer();
    layer->Bitmap().Assign(source->Bitmap());
    layer->SetAngle(source->Angle());
    layer->SetPosition(source->PositionX(), source->PositionY());
    layer->SetPivot(source->PivotX(), source->PivotY());
    layer->SetScaling(source->ScaleX(), source->ScaleY());
    layer->SetSkew(source->SkewX(), source->SkewY());
    LayerMade(layer);
}

void TImageEditorDocument::ActionNewLayerWithAlpha()
{
    TBitmap32 made;
    made.SetDrawMode(TDrawMode::dmBlend);
    if (!FHost.RunAlphaLayerDialog(made) || made.Empty())
        return NothingDone();
    TExtBitmapLayer* layer = NewBitmapLayer();
    layer->Bitmap().Assign(made);
    CentrePivot(layer);
    LayerMade(layer);
}

void TImageEditorDocument::ActionNewLayerFromAllLayers()
{
    // Flattened before the layer exists: the new layer would otherwise be drawn onto its own
    // bitmap, a copy of the background, and double it.
    TBitmap32 image;
    FlattenedImage(image);
    TExtBitmapLayer* layer = NewBitmapLayer();
    layer->Bitmap().Assign(image);
    LayerMade(layer);
}

void TImageEditorDocument::DeleteAllLayers(bool ResetZoom)
{
    FSelectionFrame.reset();
    FGridLayer.reset();
    FSelectedLayer.reset();
    FView.Layers().Clear();
    if (ResetZoom) {
        FView.SetScale(1.0f);
        FStatus[2] = QStringLiteral("Zoom 100%");
    }
    SelectLayer(nullptr);
    RebuildLayerList();
}

void TImageEditorDocument::ActionFlattenToBackground()
{
    SelectLayer(nullptr);
    PaintViewInto(Background(), false);
    DeleteAllLayers(false);
}

void TImageEditorDocument::ActionFlattenToSelectedLayer()
{
    TExtBitmapLayer* layer = SelectedLayer();
    if (!layer)
        return NothingDone();
    SelectLayer(nullptr);
    // Painted into a copy: the layer is drawn from its own unchanged pixels, never onto itself.
    TBitmap32 result;
    result.Assign(layer->Bitmap());
    PaintViewInto(result, true);
    layer->Bitmap().Assign(result);
    SelectLayer(layer);
}

// --- "Selection" --------------------------------------------------------------------------

void TImageEditorDocument::ActionDeleteLayer()
{
    TExtBitmapLayer* layer = SelectedLayer();
    if (!layer)
        return NothingDone();
    FView.Layers().Remove(layer);
    EnsureLayerOrder();
    const int count = FView.Layers().Count();
    TExtBitmapLayer* top = count >= 3 ? dynamic_cast<TExtBitmapLayer*>(FView.Layers().Items(count - 2)) : nullptr;
    SelectLayer(top);
    UpdateStatusBar();
    RebuildLayerList();
}

void TImageEditorDocument::ActionLoadToSelectedLayer()
{
    TExtBitmapLayer* layer = SelectedLayer();
    if (!layer)
        return NothingDone();
    TFileDialogOptions& dialog = PictureDialog();
    dialog.InitialDir = DirForTextures();
    const std::optional<QString> name = RunFileDialog(false, dialog);
    if (!name)
        return NothingDone();
    LoadBitmap32FromFile(&layer->Bitmap(), *name);
    if (TExtRubberBandLayer* frame = SelectionFrame())
        frame->SetChildLayer(layer);
}

void TImageEditorDocument::ActionSaveSelectedLayer()
{
    if (TExtBitmapLayer* layer = SelectedLayer())
        ExportWithDialog(layer->Bitmap(), QString());
}

void TImageEditorDocument::ActionPasteToLayer()
{
    TExtBitmapLayer* layer = SelectedLayer();
    if (!layer)
        return NothingDone();
    if (!ClipboardHasBitmap()) {
        ShowMessage(kNoClipboardImage);
        return NothingDone();
    }
    PasteBitmap32FromClipboard(&layer->Bitmap());
    if (TExtRubberBandLayer* frame = SelectionFrame())
        frame->SetChildLayer(layer);
}

void TImageEditorDocument::ActionCopyLayer()
{
    TExtBitmapLayer* layer = SelectedLayer();
    if (!layer)
        return;
    // The copy holds the whole turned layer; one beyond the image limits would take gigabytes.
    TBitmap32 image;
    switch (CopyTransformedLayer(*layer, image)) {
    case TLayerCopy::Copied: CopyBitmap32ToClipboard(&image); return;
    case TLayerCopy::Nothing: return;
    case TLayerCopy::BeyondLimits:
        ShowMessage(LayerBeyondLimitsText(*layer) + QStringLiteral(": it cannot be copied."));
        return;
    }
}

void TImageEditorDocument::MoveSelectedLayer(int NewIndex)
{
    TExtBitmapLayer* layer = SelectedLayer();
    if (!layer || NewIndex < 1 || NewIndex > FView.Layers().Count() - 2)
        return NothingDone();
    layer->SetIndex(NewIndex);
    EnsureLayerOrder();
    RebuildLayerList();
}

// --- "Editor" -----------------------------------------------------------------------------

void TImageEditorDocument::ActionEditorSettings()
{
    if (FHost.EditSettings())
        ApplyEditorSettings();
}

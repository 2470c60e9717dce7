#pragma once
// What the image editor window edits, without the window: the image view's background and its
// layers (grid layer at the bottom, the bitmap layers, the selection frame on top), the
// selected layer, the layer list's rows, the two modes with the bitmap protocol, every
// command with its enabled state, the zoom and the status line. The window shows this state
// and hands its input over; the frames, dialogs and the window itself are reached through
// TImageEditorHost, so tests drive the whole editor headlessly.
//
//     TImgView32 view;
//     TImageEditorDocument doc(view, host, GetImgDataModule());
//     doc.ResetEditor();
//     doc.OpenStandalone();
//     doc.Execute(TImgAction::NewEmptyLayer);   // runs only while enabled

#include "imageeditor/ImageEditorActions.h"
#include "imageeditor/ImageEditorDrawing.h"
#include "imageeditor/xImgModule.h"
#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageView.h"

#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class TBitmap32;

/** What a confirmed new-image dialog chose. */
struct TNewImageChoice {
    int Width = 0;
    int Height = 0;
    TColor32 Color = 0;
};

/** What the document needs from the window around it: the three frames, the dialogs, the
 *  printer and the window's own showing and closing. */
class TImageEditorHost {
public:
    virtual ~TImageEditorHost() = default;

    // The paint tools frame.
    virtual void SetToolBitmap(TBitmap32* Bitmap) = 0;
    virtual void SetToolLayer(TExtBitmapLayer* Layer) = 0;
    virtual TBitmap32* ToolBitmap() const = 0;
    virtual void SetTool(int Tool) = 0;
    virtual TColor32 ToolColor() const = 0;
    virtual void ToolMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
    virtual void ToolMouseMove(TShiftState Shift, int X, int Y) = 0;
    // The grid frame: a grid layer added to the view with the frame's settings.
    virtual TGridLayer* CreateGridLayer(TCustomImage32& View) = 0;
    // The layer panel.
    virtual void BindSelectionFrame(TExtRubberBandLayer* Frame) = 0;

    // Dialogs. The new-image dialog, when confirmed, has freed every layer of the view and
    // resized and cleared its bitmap.
    virtual std::optional<TNewImageChoice> RunNewImageDialog(TCustomImage32& View, int Width, int Height,
                                                             TColor32 Color) = 0;
    /** The resize dialog on a bitmap; the new size when confirmed (the bitmap has it). */
    virtual std::optional<QSize> RunResizeDialog(TBitmap32& Bitmap) = 0;
    /** The colour-and-alpha loader; when confirmed with a colour image, Dest becomes the layer
     *  bitmap it makes and the answer is true. */
    virtual bool RunAlphaLayerDialog(TBitmap32& Dest) = 0;
    /** The adjustment dialog of Kind on Bitmap, live in the view; Index is the submenus' entry
     *  for the effect dialogs. True when confirmed with OK (the bitmap keeps the result); any
     *  other close leaves the bitmap as it was, or as the dialog's Apply left it. */
    virtual bool RunAdjustmentDialog(TImgAdjustment Kind, TBitmap32& Bitmap, int Index) = 0;
    /** The settings dialog on its image editor page; true when confirmed. */
    virtual bool EditSettings() = 0;
    virtual void PrintImage(const TBitmap32& Image, const QString& Title) = 0;
    /** The About box with its text. */
    virtual void ShowAbout(const QString& Text) { ShowMessage(Text); }

    // The window.
    virtual QString GetEditorCaption() const { return QStringLiteral("Image Editor"); }
    virtual bool WindowVisible() const = 0;
    /** Shows the window; modal answers the modal result, modeless 0. */
    virtual int ShowWindow(bool Modal) = 0;
    /** Ends the modal loop with the result when one runs (nothing otherwise). */
    virtual void EndModal(int Result) = 0;
    virtual void CloseWindow() = 0;
    /** CFTEditor editing Bitmap, or CFTNone (nullptr). */
    virtual void SetEditedBitmap(TBitmap32* Bitmap) = 0;
    /** Always on top while editing a handed-in bitmap; off for the time of a file dialog. */
    virtual void SetStayOnTop(bool OnTop) = 0;
};

/** One item of an effect submenu: a separator, or a caption and the tag its click hands on. */
struct TEffectMenuItem {
    QString Caption;
    int Tag = -1;
    bool Separator = false;
};

/** One row of the layer list: the top layer is row 0. */
struct TLayerListRow {
    int Index = 0;
    QString Name;
    TExtBitmapLayer* Layer = nullptr;
};

class TImageEditorDocument {
public:
    TImageEditorDocument(TImgView32& View, TImageEditorHost& Host, TImgDataModule& Settings);
    ~TImageEditorDocument();
    TImageEditorDocument(const TImageEditorDocument&) = delete;
    TImageEditorDocument& operator=(const TImageEditorDocument&) = delete;

    TImgView32& View() { return FView; }
    TBitmap32& Background() { return FView.Bitmap(); }
    TImgDataModule& Settings() { return FSettings; }

    TExtBitmapLayer* SelectedLayer() const { return FSelectedLayer.get(); }
    TExtRubberBandLayer* SelectionFrame() const { return FSelectionFrame.get(); }
    TGridLayer* GridLayer() const { return FGridLayer.get(); }
    /** The bitmap layers from the bottom up. */
    std::vector<TExtBitmapLayer*> BitmapLayers() const;
    /** The multi-layer file worked on; "Untilted" when there is none. */
    QString FileName;
    /** The handed-in bitmap while editing one (not owned); none once its owner freed it. */
    TBitmap32* TargetBitmap() const { return FTarget.get(); }
    /** Editing a handed-in bitmap, also one freed since. */
    bool EditsHandedInBitmap() const { return FTarget.Watching(); }
    bool Flattening() const { return FFlattening; }
    bool SyncingLayerList() const { return FSyncingLayerList; }
    /** Something changed the image since the opening, the last load or the last save. */
    bool Modified() const { return FModified; }
    int Tool() const { return FTool; }
    QString Caption() const { return FCaption; }
    /** The four panels: image size, layer count, zoom, file name. */
    const std::array<QString, 4>& StatusPanels() const { return FStatus; }

    // --- opening and closing ----------------------------------------------------------
    /** The window's ExecuteFor: ResetEditor, then OpenForBitmap (the bitmap alone: layers
     *  left from the work before go) or OpenStandalone. Before a new opening replaces the open
     *  work, asks as CloseQuery does; Cancel leaves the editor and the bitmap as they are and
     *  answers mrCancel. */
    int ExecuteFor(TBitmap32* Bitmap);
    /** Whether the window may close. Unsaved standalone work is asked about first (Yes saves,
     *  No drops it, Cancel keeps the window open); a save that fails raises its error and keeps
     *  the work. Editing a handed-in bitmap, work not yet applied is asked about the same way,
     *  Yes doing what Apply does. */
    bool CloseQuery();
    /** Apply would change the handed-in bitmap: the image differs from what was handed in or
     *  last applied. False without a bitmap (or once its owner freed it). */
    bool HasUnappliedWork();
    void ResetEditor();
    int OpenForBitmap(TBitmap32* Bitmap);
    void OpenStandalone();
    /** Every closing of the window. */
    void ClearEditor();
    void ResetBackground();
    void FillBackground();

    // --- layers -----------------------------------------------------------------------
    TExtBitmapLayer* NewBitmapLayer();
    void CreateSelectionLayers();
    void SelectLayer(TExtBitmapLayer* Layer);
    /** Grid layer at 0, selection frame on top (whatever an operation did in between). */
    void EnsureLayerOrder();

    const std::vector<TLayerListRow>& LayerRows() const { return FRows; }
    /** The selected row, -1 for none. */
    int SelectedRow() const { return FSelectedRow; }
    void RebuildLayerList();
    /** The list's selection event: the layer of the row is selected (not while syncing). */
    void LayerListSelectItem(int Row);
    /** The layer panel renamed a layer: its row shows the new name; the image counts as
     *  changed. */
    void LayerNameChanged(TPropertyLayer* Layer, const QString& Name);
    /** The layer panel changed a layer (its transformation, opacity, visibility, filter,
     *  cropping, size or pivot): the image counts as changed. */
    void LayerEdited();

    // --- commands ---------------------------------------------------------------------
    bool Enabled(TImgAction Action) const { return FEnabled[size_t(Action)]; }
    bool Visible(TImgAction Action) const;
    bool Checked(TImgAction Action) const;
    /** The "Effects" menu and its commands: while the paint tools have a bitmap. */
    bool EffectsMenuEnabled() const { return FEffectsEnabled; }
    /** What the effects work on: the paint tools' bitmap (the selected layer's, else the
     *  background); none when the tools have none. */
    TBitmap32* EffectBitmap() const;
    /** Runs the command when it is enabled; answers whether it ran. */
    bool Execute(TImgAction Action);
    /** mnArrangeClick and mnLayersClick. */
    void RefreshMenus();
    void mnArrangeClick();
    void mnLayersClick();
    /** Loads a multi-layer file or any registered picture; nothing for an empty name. */
    void LoadImageFile(const QString& Name);
    /** The view painted into a copy of the background (no frame, no grid, no background
     *  stage): what Export and Copy hand on. */
    void FlattenedImage(TBitmap32& Result);
    /** The About box's text. */
    QString AboutText() const;

    // --- the effect submenus -------------------------------------------------------------
    /** "Standard Effects": "Open Standard Effects Dialog..." (tag 0), a separator, then the
     *  standard effects 1 to 27 (tags 1 to 27); empty until built. */
    const std::vector<TEffectMenuItem>& StandardEffectsMenu() const { return FStandardEffectsMenu; }
    /** "Custom Matrix Effects": "Open Matrix Effects Dialog..." (tag 0), a separator, then the
     *  matrix presets 1 to 27. */
    const std::vector<TEffectMenuItem>& MatrixEffectsMenu() const { return FMatrixEffectsMenu; }
    /** Build their submenu when it is empty; once built it stays. */
    void BuildEffectsMenu();
    void BuildMatrixEffectsMenu();
    /** An item's click: the standard-effects (matrix) dialog on the effect's bitmap, opened on
     *  entry Tag (0 the first); a sender that is no item (tag -1) does nothing. */
    void EffectsMenuClick(int Tag);
    void MatrixEffectsMenuClick(int Tag);

    // --- tools, mouse, zoom, settings -------------------------------------------------
    void SetTool(int Tool);
    QPoint ViewToBitmapPoint(int X, int Y) const;
    void ImgViewMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, TCustomLayer* Layer);
    void ImgViewMouseMove(TShiftState Shift, int X, int Y);
    /** Up zooms out, down zooms in (each only while enabled). */
    void ImgViewMouseWheel(bool Up);
    void ImgViewPaintStage(TBitmap32& Buffer, int Stage);
    void UpdateStatusBar();
    void StoreEditorSettings();
    void ApplyEditorSettings();
    void ApplySelectionFrameSettings();

    // --- notifications to the window --------------------------------------------------
    std::function<void()> OnStatusChanged;
    std::function<void()> OnLayerListChanged;
    /** The selected row changed (the list follows without selecting again). */
    std::function<void()> OnLayerListSelection;
    std::function<void()> OnActionsChanged;
    std::function<void()> OnCaptionChanged;
    /** A submenu of "Effects" was built. */
    std::function<void()> OnEffectMenusChanged;
    /** The tool changed by the document (the tool bar shows it). */
    std::function<void(int Tool)> OnToolChanged;

private:
    /** "Delete all Layers" without its enabled test; the zoom goes back to 1 when asked. */
    void DeleteAllLayers(bool ResetZoom);
    void SetZoomText();
    void Zoom(float Scale);
    void SetEnabled(TImgAction Action, bool On);
    void SetCaption(const QString& Caption);
    /** What replaced the background is drawn as a new background is (blended), whatever the
     *  picture before it was drawn with; the stretch filter is the one "Interpolated" chose. */
    void DrawAsNewBackground();
    /** Paints the view into Target at 1:1 with the view aids (the selection frame, the grid)
     *  hidden and the background stage quiet; WithBackground draws the background bitmap too. */
    void PaintViewInto(TBitmap32& Target, bool WithBackground);
    /** Ends each command that makes a layer. */
    void LayerMade(TExtBitmapLayer* Layer);
    /** A layer whose bitmap took a size of its own turns about its centre. */
    void CentrePivot(TExtBitmapLayer* Layer);
    void MoveSelectedLayer(int NewIndex);
    /** A paint tool's press or move at a view point, in the tool bitmap's pixels. */
    void ToolStep(int X, int Y, const std::function<void(QPoint)>& Step);
    /** Runs a file dialog, the window off always-on-top meanwhile when editing a bitmap. */
    std::optional<QString> RunFileDialog(bool Save, TFileDialogOptions& Options);
    /** Opening again and closing: only an open editor asks, AskApplyChanges while it edits a
     *  handed-in bitmap that lives, else AskSaveChanges (also once the bitmap's owner freed
     *  it: the work stays the editor's own); nothing while a close already asked. */
    bool AskBeforeWorkGoes();
    /** Before work not yet applied goes: "\"Image\" has Changed \rApply changes before
     *  closing?" with Yes, No and Cancel. Yes applies and answers whether it could, No answers
     *  true, Cancel false. Nothing to apply: true at once. */
    bool AskApplyChanges();
    /** Message with Yes, No and Cancel: Yes answers Keep (), No true, Cancel false. */
    bool AskAboutWork(const QString& Message, const std::function<bool()>& Keep);
    /** What Apply paints: Target cleared to $00FFFFFF, the background's pixels at its top-left
     *  corner, the visible layers over them; Target keeps its size and draw mode. */
    void PaintResultInto(TBitmap32& Target);
    /** The editor goes on standalone with the work; the bitmap is forgotten. */
    void LetGoOfHandedInBitmap();
    /** Before unsaved work is dropped: "\"Image\" has Changed \rSave to file before next
     *  action?" with Yes, No and Cancel. Yes saves and answers whether the file was written (a
     *  failed save raises its error), No answers true, Cancel false. Unchanged work: true at
     *  once. */
    bool AskSaveChanges();
    void Run(TImgAction Action);

    // The commands (see Run).
    void ActionNewImage();
    void ActionImageLoadFromFile();
    /** Answers whether the file was written. */
    bool ActionImageSaveToFile();
    bool ActionImageSaveAs();
    void ActionImportNewImage();
    void ActionExportImage();
    void ActionCopy();
    void ActionPaste();
    void ActionResizeBackground();
    void ActionInterpolated();
    void ActionPrint();
    /** Paints the result into the handed-in bitmap; false when its owner has freed it (said
     *  so, nothing written). */
    bool ActionApply();
    void ActionClose();
    void ActionNewLayerFromFile();
    void ActionNewLayerFromClipboard();
    void ActionNewLayerClone();
    void ActionNewLayerWithAlpha();
    void ActionNewLayerFromAllLayers();
    void ActionFlattenToBackground();
    void ActionFlattenToSelectedLayer();
    void ActionDeleteLayer();
    void ActionLoadToSelectedLayer();
    void ActionSaveSelectedLayer();
    void ActionPasteToLayer();
    void ActionCopyLayer();
    void ActionEditorSettings();
    /** The adjustment dialog on the effect bitmap; answers whether it left the picture changed
     *  (the image then counts as changed), whatever the dialog answered. The bitmap keeps its
     *  drawing properties throughout, the previews' included. A change of the bitmap's size is
     *  followed by the selection frame, the layer panel and the status line while the dialog
     *  previews, and by the layer list once it closes. */
    bool RunAdjustment(TImgAdjustment Kind, int Index);
    /** The selection frame and the layer panel take the selected layer's new size. */
    void FollowEffectBitmapSize();
    /** Menu := Make () when it is empty. */
    void BuildEffectMenu(std::vector<TEffectMenuItem>& Menu, const std::function<std::vector<TEffectMenuItem>()>& Make);
    /** A submenu item's click: nothing for tag -1; a picture left changed counts as a change of
     *  the image. */
    void EffectMenuClick(TImgAdjustment Kind, int Tag);
    /** A command that found nothing to do: the image does not count as changed. */
    void NothingDone();
    void WriteLayeredFile();
    /** Exports Bitmap through the shared export dialog. */
    void ExportWithDialog(const TBitmap32& Bitmap, const QString& Name);
    /** The picture dialog with the filter of every registered format. */
    TFileDialogOptions& PictureDialog();

    TImgView32& FView;
    TImageEditorHost& FHost;
    TImgDataModule& FSettings;
    TLayerRef<TExtBitmapLayer> FSelectedLayer;
    TLayerRef<TExtRubberBandLayer> FSelectionFrame;
    TLayerRef<TGridLayer> FGridLayer;
    TBitmap32Watch FTarget;
    /** How a new background is drawn: as the window made its view's bitmap. */
    TDrawingProperties FNewBackground;
    bool FFlattening = false;
    bool FSyncingLayerList = false;
    bool FModified = false;
    bool FNothingDone = false;
    bool FApplyVisible = false;
    bool FInterpolated = false;
    bool FEffectsEnabled = false;
    bool FFollowingSize = false;
    /** The modal loop of a handed-in bitmap runs. */
    bool FModalHandIn = false;
    /** A close of the window that has asked about the work already. */
    bool FCloseAsked = false;
    /** "Apply and Close Editor...": the window closes also where it took the bitmap while it
     *  was open. */
    bool FCloseWhenDone = false;
    int FTool = 0;
    QString FCaption;
    std::array<QString, 4> FStatus;
    std::vector<TLayerListRow> FRows;
    std::vector<TEffectMenuItem> FStandardEffectsMenu;
    std::vector<TEffectMenuItem> FMatrixEffectsMenu;
    int FSelectedRow = -1;
    std::array<bool, ImgActionCount> FEnabled{};
    /** Start folders and names of the editor's file dialogs, kept between uses. */
    TFileDialogOptions FOpenPictureDialog;
    TFileDialogOptions FOpenImageDialog;
    TFileDialogOptions FSaveImageDialog;
};

/** The same size and pixels. */
bool SamePicture(const TBitmap32& A, const TBitmap32& B);
/** "Zoom " + the scale in per cent (nearest integer, halves to even) + "%". */
QString ZoomText(float Scale);
/** Zoom In and Zoom Out from a scale: times 1.1 capped at 100, divided by 1.1 raised to 0.01. */
float ZoomedIn(float Scale);
float ZoomedOut(float Scale);

#pragma once
// The image editor window: the view with its background and layers in the middle, the paint
// tools bar on the left, the tabs "Layers", "Grid" and "Tool" on the right, the main menu, the
// top tool bar and the status line. Everything it shows and does is the document's
// (ImageEditorDocument.h); the window makes an action for each of its commands, hands the
// view's input to it and shows its state.
//
// Opened without a bitmap it runs standalone and modeless; with one (ExecuteFor) modally on a
// copy, and "Apply..." paints the result into the bitmap.
//
// The window holds one of each adjustment dialog component; their dialogs are its windows and
// stay above it, also while it stays above every other window.

#include "imageeditor/ImageEditorDocument.h"
#include "imaging/effects/dialogs/XGR32_AdjustmentComponents.h"
#include "kernel/TCommonIDEForm.h"

#include <QPointer>
#include <array>
#include <map>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QTableWidget;
class QTabWidget;
class QToolBar;
class TImage32Widget;
class TImageEditorFrames;

class TCommonImageEditor : public TCommonIDEForm, protected TImageEditorHost {
    Q_OBJECT
public:
    explicit TCommonImageEditor(QWidget* parent = nullptr);
    ~TCommonImageEditor() override;

    /** Obj a TBitmap32: edits a copy of it modally (the modal result); nil: standalone (0). */
    int ExecuteFor(TPersistent* Obj, int Arg1, int Arg2, int Arg3) override;
    /** The typed form of the same, for the editors that hand in a bitmap. */
    int ExecuteFor(TBitmap32* Bitmap);
    void SaveFormPosition(TSuperMemINI* Ini, const TIDEFormClassRec& Rec) override;
    void LoadFormPosition(TSuperMemINI* Ini, TIDEFormClassRec& Rec) override;
    /** Unsaved standalone work is asked about (Yes saves, No drops it, Cancel keeps it and
     *  answers false); a save that fails is shown and answers false. Editing a handed-in
     *  bitmap, work not yet applied is asked about the same way, Yes applying it. */
    bool CloseQuery() override;
    /** The settings dialog: false here. */
    virtual bool EditSettings() override;
    virtual bool ShowAbout();
    virtual void GetEditorCaption(QString& Caption) const;

    TImageEditorDocument& Document() { return *FDoc; }
    TImgView32& ImgView();
    TImage32Widget* PanelForImage() const { return FImageWidget; }
    QAction* Action(TImgAction A) const { return FActions[size_t(A)]; }
    QMenuBar* MainMenu() const { return FMenuBar; }
    QMenu* Menu(const QString& Caption) const;
    QMenu* PopupMenuForSelected() const { return FPopup; }
    QToolBar* ToolBar1() const { return FToolBar1; }
    QToolBar* ToolBar2() const { return FToolBar2; }
    QTableWidget* LayerList() const { return FLayerList; }
    QTabWidget* PageControl() const { return FPages; }
    QLabel* StatusPanel(int Index) const { return FStatus[size_t(Index)]; }
    /** The paint-tool button of a tool number, or nullptr. */
    QAction* ToolButton(int Tool) const;
    TImageEditorFrames& Frames() { return *FFrames; }
    /** The submenus "Standard Effects" and "Custom Matrix Effects" of "Effects". */
    QMenu* StandardEffectsMenu() const { return FStandardEffectsMenu; }
    QMenu* MatrixEffectsMenu() const { return FMatrixEffectsMenu; }

    // The adjustment dialog components.
    TCompColorAdj CompColorAdj1{this};
    TCompContrastAdj CompContrastAdj1{this};
    TCompMatrixEffectsAdj CompMatrixEffectsAdj1{this};
    TCompEffectsAdj CompEffectsAdj1{this};
    TCompCurvesAdj CompCurvesAdj1{this};
    TCompMakeShadow CompMakeShadow1{this};
    TCompGradient CompGradient1{this};

protected:
    void done(int Result) override;
    void reject() override;
    /** The work is asked about before the window closes (CloseQuery). */
    void closeEvent(QCloseEvent* event) override;

    // TImageEditorHost
    void SetToolBitmap(TBitmap32* Bitmap) override;
    void SetToolLayer(TExtBitmapLayer* Layer) override;
    TBitmap32* ToolBitmap() const override;
    void SetTool(int Tool) override;
    TColor32 ToolColor() const override;
    void ToolMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ToolMouseMove(TShiftState Shift, int X, int Y) override;
    TGridLayer* CreateGridLayer(TCustomImage32& View) override;
    void BindSelectionFrame(TExtRubberBandLayer* Frame) override;
    std::optional<TNewImageChoice> RunNewImageDialog(TCustomImage32& View, int Width, int Height,
                                                     TColor32 Color) override;
    std::optional<QSize> RunResizeDialog(TBitmap32& Bitmap) override;
    bool RunAlphaLayerDialog(TBitmap32& Dest) override;
    bool RunAdjustmentDialog(TImgAdjustment Kind, TBitmap32& Bitmap, int Index) override;
    void PrintImage(const TBitmap32& Image, const QString& Title) override;
    void ShowAbout(const QString& Text) override;
    QString GetEditorCaption() const override;
    bool WindowVisible() const override;
    int ShowWindow(bool Modal) override;
    void EndModal(int Result) override;
    void CloseWindow() override;
    void SetEditedBitmap(TBitmap32* Bitmap) override;
    void SetStayOnTop(bool OnTop) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    QWidget* BuildLayersTab();
    void BindView();
    void BindDocument();
    void ShowActionStates();
    void ShowLayerList();
    void ShowLayerListSelection();
    void ShowStatus();
    /** Fills each effect submenu from the document's items while it is empty. */
    void ShowEffectMenus();
    void Run(TImgAction A);

    TImage32Widget* FImageWidget = nullptr;
    std::unique_ptr<TImageEditorFrames> FFrames;
    std::unique_ptr<TImageEditorDocument> FDoc;
    std::array<QAction*, ImgActionCount> FActions{};
    QActionGroup* FToolGroup = nullptr;
    std::map<int, QAction*> FToolButtons;
    QMenuBar* FMenuBar = nullptr;
    QMenu* FEffectsMenu = nullptr;
    QMenu* FStandardEffectsMenu = nullptr;
    QMenu* FMatrixEffectsMenu = nullptr;
    QMenu* FPopup = nullptr;
    QToolBar* FToolBar1 = nullptr;
    QToolBar* FToolBar2 = nullptr;
    QToolBar* FLayerListBar = nullptr;
    QToolBar* FLayerPanelBar = nullptr;
    QTableWidget* FLayerList = nullptr;
    QTabWidget* FPages = nullptr;
    QWidget* FToolPage = nullptr;
    QWidget* FGridPage = nullptr;
    QWidget* FSelectionPanel = nullptr;
    std::array<QLabel*, 4> FStatus{};
    bool FInModal = false;
    bool FShowingList = false;
    /** The window active when a picture was handed in (a page-object editor): active again
     *  when the editor closes. */
    QPointer<QWidget> FHandedInBy;
};

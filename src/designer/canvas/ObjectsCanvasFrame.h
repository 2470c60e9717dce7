#pragma once
// The form the page editor and the popup editor share: the tool bar with the selection's and
// the view's actions, the position fields, "Transparency:" and the visibility button above
// the phone canvas, the canvas' context menu, and beside the canvas (behind a splitter) the
// object list with its inspector. The logic is the canvas controller's
// (ObjectsCanvasController.h); this form shows its Controls() and hands it what the user does.

#include <QFrame>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSlider;
class QSpinBox;
class QSplitter;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TFrameSkinObjectsList;
class TImage32Widget;
class TImgView32;
class TObjectsCanvasController;

class TObjectsCanvasFrame : public QFrame {
public:
    ~TObjectsCanvasFrame() override;

    /** The image panel's width and the object list's tree height, as the settings keep them;
     *  a value of 0 or less keeps the form's own. */
    void ApplyLayout(int imagePanelWidth, int treeHeight);
    /** The current ones, once the form was laid out; before that the ones applied last. */
    int ImagePanelWidth() const;
    int TreeHeight() const;
    /** The size at which the form shows every tool button, the whole phone screen at zoom 1
     *  beside the object list's columns and the inspector, the canvas at its wanted width. */
    QSize WholeSize() const;

    TImgView32& View() const;

    QToolBar* ToolBar1;
    QFrame* PanelForImage;
    QFrame* PanelForObjectList;
    QSplitter* Splitter1;
    TImage32Widget* ImgView;
    TFrameSkinObjectsList* ObjectsList;
    QLabel* LabelPosX;
    QLabel* LabelPosY;
    QLabel* LabelWidth;
    QLabel* LabelHeight;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QSpinBox* SpinEdit3;
    QSpinBox* SpinEdit4;
    QLabel* LabelTransparency;
    QSlider* cLayerOpacity;
    QToolButton* ButtonVisible;
    QToolButton* ButtonReSample;
    QMenu* PopupMenuForSelLayer;
    QMenu* MenuReSample;

    QAction* ActionSelEditImages;
    QAction* ActionSelResetPosition;
    QAction* ActionSelOriginalSize;
    QAction* ActionReSample_Nearest;
    QAction* ActionReSample_Draft;
    QAction* ActionReSample_Linear;
    QAction* ActionReSample_Cosine;
    QAction* ActionReSample_Spline;
    QAction* ActionReSample_Lanczos;
    QAction* ActionReSample_Mitchell;
    QAction* ActionRotateRight90;
    QAction* ActionRotateRight180;
    QAction* ActionRotateRight270;
    QAction* ActionSelFlipHorizontally;
    QAction* ActionSelFlipVertically;
    QAction* ActionZoomIN;
    QAction* ActionZoomOUT;
    QAction* ActionZoom100;
    QAction* mImageInterpolate;
    QAction* mSelInterpolate;
    QAction* mSelCropped;

    /** The layout values of the form. */
    static constexpr int DefaultImagePanelWidth = 300;
    static constexpr int MaxObjectSize = 1000;

protected:
    /** The form; the canvas is bound by the derived form once it made it (Bind). */
    TObjectsCanvasFrame(QWidget* parent, int listKind);
    /** Binds the form to its canvas and shows the canvas' controls. */
    void Bind(TObjectsCanvasController* canvas);
    /** The derived form's destructor lets go of the canvas before it goes. */
    void Unbind();
    /** Shows Controls(); a derived form adds its own controls. */
    virtual void ShowControls();
    /** The item's file actions go first on the tool bar. */
    void AddFileActions(QAction* load, QAction* save);
    /** A widget of the derived form on the tool bar, after the view's actions. */
    void AddToolBarWidget(QWidget* widget);
    /** The column above the canvas that holds the position fields. */
    QVBoxLayout* ImageColumn() const { return FImageColumn; }
    /** Runs a canvas call, its errors shown; nothing once unbound. */
    void RunCanvas(const std::function<void(TObjectsCanvasController&)>& call);
    /** An action of the form, its errors shown. */
    QAction* MakeAction(const char* caption, int imageIndex, const std::function<void(TObjectsCanvasController&)>& call);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateActions();
    void CreateControls();
    void CreateMenus();
    void ApplyWantedWidth();
    void PositionFieldChanged();

    TObjectsCanvasController* FCanvas = nullptr;
    QAction* FFirstViewAction = nullptr;
    QVBoxLayout* FImageColumn = nullptr;
    int FWantedImageWidth = DefaultImagePanelWidth;
    bool FLaidOut = false;
};

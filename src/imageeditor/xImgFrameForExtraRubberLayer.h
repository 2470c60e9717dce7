#pragma once
// The layer panel below the image editor's layer list: the transformation of the layer bound to
// the selection frame ("Transformations", shown whenever something is bound) and, for a bitmap
// layer, its visibility, filter, cropping, opacity, name and size (Panel1). Every drag of the
// frame and every edit refreshes the panel; every edit goes into the frame and on into the
// layer. The values and the edits are in xImgLayerPanel.h; this frame only shows them.
//
// For the image editor: BindSelectionFrame (frame) after every selection change;
// OnLayerNameChanged := its layer list's rename; OnLayerEdited := its changed mark.
//
// Width and Height are a pending size until it is confirmed with Enter in either edit (or the
// size button's resize dialog); stepping or typing never touches the layer's pixels, and a
// pending size that loses the focus unconfirmed goes back to the layer's.

#include "imageeditor/xImgLayerPanel.h"

#include <QFrame>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QSpinBox;
class QToolButton;

class TFrameForImageExtraRLayer : public QFrame {
public:
    explicit TFrameForImageExtraRLayer(QWidget* parent = nullptr);
    ~TFrameForImageExtraRLayer() override;

    /** What is bound and what it shows. */
    TLayerPanel Panel;

    /** Binds the panel to the frame (or none) and shows the groups that suit what is bound. */
    void BindSelectionFrame(TExtRubberBandLayer* Frame);
    /** Fills the controls again (the selection frame's change event while bound). */
    void RefreshValues();
    TExtRubberBandLayer* SelectionFrame() const { return Panel.SelectionFrame(); }
    int LayerKind() const { return Panel.LayerKind(); }
    /** After the panel renamed a layer. */
    std::function<void(TPropertyLayer* Layer, const QString& Name)>& OnLayerNameChanged = Panel.OnLayerNameChanged;
    /** After every edit that changed the bound layer. */
    std::function<void()>& OnLayerEdited = Panel.OnLayerEdited;

    // Handlers; each does nothing while Updating is set.
    void cAngleChange();
    void cPositionXChange();
    void cScalingXChange();
    void cSkewXChange();
    void cPivotPointXChange();
    void cOpacityChange();
    void cVisibleClick();
    /** A size confirmed in either edit. */
    void cWidthChange();
    void cButtonSizeClick();
    void cInterpolateClick();
    void cCroppedClick();
    void cNameChange();
    /** A "Move Pivot to ..." item, by its tag 0..8. */
    void MovePivottoCenter1Click(int Tag);

    bool Updating = false;

    QWidget* Panel1 = nullptr;
    QCheckBox* cVisible = nullptr;
    QCheckBox* cInterpolate = nullptr;
    QCheckBox* cCropped = nullptr;
    QScrollBar* cOpacity = nullptr;
    QLabel* cOpacityText = nullptr;
    QLineEdit* cName = nullptr;
    QSpinBox* cWidth = nullptr;
    QSpinBox* cHeight = nullptr;
    QToolButton* cButtonSize = nullptr;

    QGroupBox* GroupBoxForTrans = nullptr;
    QDoubleSpinBox* cAngle = nullptr;
    QDoubleSpinBox* cPositionX = nullptr;
    QDoubleSpinBox* cPositionY = nullptr;
    QDoubleSpinBox* cPivotPointX = nullptr;
    QDoubleSpinBox* cPivotPointY = nullptr;
    QDoubleSpinBox* cScalingX = nullptr;
    QDoubleSpinBox* cScalingY = nullptr;
    QDoubleSpinBox* cSkewX = nullptr;
    QDoubleSpinBox* cSkewY = nullptr;
    QToolButton* cMovePivotTo = nullptr;
    QMenu* cMenuForPivot = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanel1();
    void BuildTransformations();
    void ShowValues();
    void ShowGroups();
    /** An edit of the transformation, while the panel is not filling its controls. */
    void PushTransform(const std::function<void()>& edit);
};

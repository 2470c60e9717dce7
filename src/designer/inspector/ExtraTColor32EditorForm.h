#pragma once
// The "TColor32 Editor" tool window of the inspector's TColor32 editor: the colour is picked on
// the hue ring with its square, with the channel rows, or typed as hexadecimal text, shown in a
// swatch over a checkerboard, and applied back to the property the window was opened for.
//
// The window holds its property editor as a guarded reference: once the inspector has dropped
// that editor (another object inspected, the rows built again) or the window was closed, Apply
// does nothing until the window is opened again from a property.

#include "kernel/TCommonIDEForm.h"
#include "platform/gfx/Color32.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class QAction;
class TELColor32PropEditor;
class TGR32PanelControl;
class TRingPickerFrame;

class TColor32EditorForm : public TCommonIDEForm {
    Q_OBJECT
public:
    explicit TColor32EditorForm(QWidget* parent = nullptr);
    ~TColor32EditorForm() override;

    using TCommonIDEForm::ExecuteFor;
    /** Starts editing the property propName of object through editor (nothing without an
     *  editor): names the property at the bottom, shows the window and the property's value in
     *  the picker. arg2 is -1 from the property editor. Answers 0. */
    int ExecuteFor(TELColor32PropEditor* editor, TPersistent* object, int arg2, const QString& propName);

    TColor32 CurrentColor() const { return FCurrentColor; }
    /** CurrentColor, the picker, the swatch and the hexadecimal text. */
    void SetColor(TColor32 value);
    /** The property's value := CurrentColor, when the window still has its property. */
    void ApplyColor();
    /** The property editor applied to; null once dropped or the window closed. */
    TELColor32PropEditor* PropEditor() const;

    // The form's own handlers.
    void fColorPickerFrameColorChange();
    /** The integer value of the text ("$" hexadecimal accepted); a text that is none raises
     *  the conversion error and the colour stays. */
    void FlatArrowButton1Click();
    void cButtonUpdateClick();
    void cButtonOkClick();
    void cButtonCancelClick();

    // The controls, named as the form names them.
    QToolBar* ToolBar1 = nullptr;
    QAction* cButtonOk = nullptr;
    QAction* cButtonCancel = nullptr;
    QAction* cButtonUpdate = nullptr;
    QLineEdit* edtColorValue = nullptr;
    QToolButton* FlatArrowButton1 = nullptr;
    TGR32PanelControl* cColorPanel = nullptr;
    QWidget* Panel2 = nullptr;
    TRingPickerFrame* PickerFrame = nullptr;
    QLabel* StaticText1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<TELColor32PropEditor> FPropEditor;
    TColor32 FCurrentColor = 0;
};

/** The one colour window, made on first use and kept until the application ends. */
TColor32EditorForm& Color32EditorForm();
/** Whether the colour window has been made. */
bool Color32EditorFormExists();

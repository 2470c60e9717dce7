#pragma once
// The inspector's editor of TBitmap32 properties, for any class and property: the value text
// tells whether the property holds a picture, and the "..." button opens a new "Bitmap32
// Editor" window on a copy of the bitmap, where it is loaded, saved, copied, pasted, cleared
// and zoomed; "Apply" writes the copy back into the property and tells the inspector.
//
// Each opening makes a window of its own, freed when it closes. It belongs to the inspector's
// window, so none outlives the program's windows. It applies only while the property editor
// that opened it still exists and its property still exposes the bitmap it was opened on:
// once the inspector has dropped the editor (another object inspected, the rows built again),
// Apply does nothing.

#include "designer/inspector/PropertyEditorForms.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/PropertyEditors.h"

#include <QPointer>

class QAction;
class QLabel;
class TBitmap32;
class TImage32Widget;
class TImgView32;

/** The open dialog's start folder when its own is empty; also the proposed name of the save
 *  dialog. The program's settings set it to the images folder when they are made. */
QString& Bitmap32EditorFolder();

class TELBitmap32PropEditor : public TELClassPropEditor {
public:
    /** "None " (with a blank) for no bitmap or an empty one; else "(" + its class name + ")". */
    QString GetValue() override;
    TELPropAttrs GetAttrs() override;
    /** A new window on the property's bitmap; an error on the way is shown in a message box. */
    void Edit() override;

    /** The bitmap the property exposes on the first inspected object; null when none. */
    TBitmap32* Bitmap32Value() const;
};

class TBitMap32EditorForm : public TPictureToolWindow {
    Q_OBJECT
public:
    /** The view at 100 %, "Zoom 100%" in the status bar. */
    explicit TBitMap32EditorForm(QWidget* parent = nullptr);
    ~TBitMap32EditorForm() override;

    using TCommonIDEForm::ExecuteFor;
    /** Nothing for a null bitmap. Otherwise edits a copy of bitmap for editor (the property
     *  propName of editor's first inspected object), names the property at the bottom and
     *  shows the window. arg2 is -1 from the property editor. Answers 0. */
    int ExecuteFor(TBitmap32* bitmap, TELBitmap32PropEditor* editor, int arg2, const QString& propName);

    /** The property's bitmap := the view's, and the inspector is told; nothing once the link
     *  to the property is gone. */
    void ApplyToProperty() override;
    /** The bitmap the window applies to; null once the link is gone or the window closed. */
    TBitmap32* Value() const;
    TELBitmap32PropEditor* PropEditor() const { return FPropEditor; }
    TImgView32& View() const;
    /** The text of the status bar's one panel. */
    QString StatusText() const;

    // The form's own handlers.
    void ToolButton3Click();
    void ToolOpenClick() override;
    void ToolSaveClick() override;
    void ToolCopyClick() override;
    void ToolPasteClick() override;
    void ToolClearClick() override;
    void ToolButtonZoomInClick();
    void ToolButtonZoomOutClick();
    void ToolButtonZoomResetClick();
    /** The background: 8 x 8 squares in $FFB0B0B0 and $FFFFFFFF, $FFB0B0B0 at the top left. */
    static void Img32PaintStage(TBitmap32& buffer);

    // The controls, named as the form names them.
    QAction* ToolButton3 = nullptr;
    QAction* ToolButtonZoomIn = nullptr;
    QAction* ToolButtonZoomOut = nullptr;
    QAction* ToolButtonZoomReset = nullptr;
    TImage32Widget* Img32 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StatusBarPanel = nullptr;
    TFileDialogOptions OpenPictureDialog1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SetZoom(float scale);

    TBitmap32* FValue = nullptr;
    QPointer<TELBitmap32PropEditor> FPropEditor;
};

/** Registers TELBitmap32PropEditor for every TBitmap32 property; calling it again changes
 *  nothing. */
void RegisterBitmap32PropertyEditor();

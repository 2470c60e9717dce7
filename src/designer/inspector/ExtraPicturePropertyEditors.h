#pragma once
// The inspector's editors of toolkit pictures (TPicture), bitmaps (TBitmap) and icons (TIcon):
// the value text names the graphic's class, and the "..." button opens a new "Picture Editor"
// window on a copy of the value, where it is loaded, saved, copied, pasted and cleared;
// "Apply" writes the copy back into the property and tells the inspector.
//
// Each opening makes a window of its own, freed when it closes; it belongs to the inspector's
// window. It applies only while the property editor that opened it still exists: once the
// inspector has dropped the editor, Apply does nothing. The window edits no object of its own,
// so the closing routines close it whatever object goes away.

#include "designer/inspector/PropertyEditorForms.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Picture.h"
#include "platform/widgets/PropertyEditors.h"

#include <QPointer>
#include <QWidget>

class QAction;
class TPicEditForm;

/** The start folder of the window's file dialogs when their own is empty. The program's
 *  settings set it to the images folder when they are made. */
QString& PictureEditorFolder();

/** The editors' common part: the value's class in the value text and the window. */
class TGlyphEdit : public TELPropEditor {
public:
    /** "(None)" for no value or an empty graphic; else "(" + the value's class name + ")". */
    QString GetValue() override;
    TELPropAttrs GetAttrs() override;
    /** A new window on a copy of the value, captioned with the property (see the .cpp). */
    void Edit() override;

    /** The window opened last; null once it is gone. */
    TPicEditForm* Form() const { return FForm; }

    /** The value into the window's picture. */
    virtual void LoadIntoForm(TPicEditForm& form) = 0;
    /** The window's picture into the value (nothing when the property has no object). */
    virtual void StoreFromForm(TPicEditForm& form) = 0;

protected:
    /** The object the property exposes on the first inspected object. */
    TPersistent* Value() const { return GetObjectValue(); }

private:
    QPointer<TPicEditForm> FForm;
};

class TPictureEdit : public TGlyphEdit {
public:
    /** "(None)" for no picture or one without a graphic; else "(" + the graphic's class + ")". */
    QString GetValue() override;
    void LoadIntoForm(TPicEditForm& form) override;
    void StoreFromForm(TPicEditForm& form) override;
};

class TBitmapEdit : public TGlyphEdit {
public:
    void LoadIntoForm(TPicEditForm& form) override;
    /** The value := the picture's pixels as a bitmap, whatever graphic the picture holds. */
    void StoreFromForm(TPicEditForm& form) override;
};

class TIconEdit : public TGlyphEdit {
public:
    /** Always "(TIcon)". */
    QString GetValue() override;
    void LoadIntoForm(TPicEditForm& form) override;
    /** The value := the picture's pixels as an icon, whatever graphic the picture holds. */
    void StoreFromForm(TPicEditForm& form) override;
};

/** The window's image: the picture centred, over the window's colour. */
class TPictureImage : public QWidget {
public:
    TPictureImage(TPicture& picture, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture& FPicture;
};

class TPicEditForm : public TPictureToolWindow {
    Q_OBJECT
public:
    explicit TPicEditForm(QWidget* parent = nullptr);
    ~TPicEditForm() override;

    /** The picture edited in the window. */
    TPicture& Picture() { return FPicture; }
    /** The editor that opened the window; null once it is gone or the window closed. */
    TGlyphEdit* GlyphEditor() const { return FGlyphEditor; }
    void SetGlyphEditor(TGlyphEdit* editor) { FGlyphEditor = editor; }

    /** The editor's StoreFromForm, then the inspector is told; nothing without the editor. */
    void ApplyToProperty() override;
    /** The picture changed in code: the image is shown again. */
    void PictureChanged();

    // The form's own handlers.
    void ToolButton1Click();
    /** Loads the chosen file through the picture formats; a file that cannot be read raises
     *  the loader's error and the picture stays. */
    void ToolOpenClick() override;
    /** Writes the picture in its graphic's own format, whatever the chosen name's extension. */
    void ToolSaveClick() override;
    void ToolCopyClick() override;
    void ToolPasteClick() override;
    void ToolClearClick() override;

    // The controls, named as the form names them.
    QAction* ToolButton1 = nullptr;
    TPictureImage* Image = nullptr;
    TFileDialogOptions OpenPictureDialog1;
    TFileDialogOptions SaveDialog1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TPicture FPicture;
    QPointer<TGlyphEdit> FGlyphEditor;
};

/** Registers TPictureEdit for TPicture, TBitmapEdit for TBitmap and TIconEdit for TIcon
 *  properties of any class; calling it again changes nothing. */
void RegisterPicturePropertyEditors();

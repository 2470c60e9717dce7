#pragma once
// The image editor's page of the settings dialog: background size and colour, the selection
// frame's handles and pivot, and the colours around the image, with loading, saving and
// defaults of *.CIE files. It works on the one settings object (GetImgDataModule).
//
// How the settings dialog holds it:
//
//     auto* page = new TImageEditorSet(tabImageEditor);
//     page->ShowSettings();                 // when the dialog opens: the stored section wins
//     ...
//     if (result == mrOk)
//         page->StoreSettings();            // fields, the imaging colours, the settings INI
//
// Loading a file or the defaults change the settings object at once; the settings INI and the
// imaging library's colours change only through StoreSettings.

#include "platform/core/Dialogs.h"

#include <QFrame>

class QCheckBox;
class QSpinBox;
class QToolBar;
class QToolButton;
class TG32ColorPickerPanelControl;

class TImageEditorSet : public QFrame {
public:
    explicit TImageEditorSet(QWidget* parent = nullptr);

    /** Re-reads the settings INI's section into the settings object, then ShowValues. */
    void ShowSettings();
    /** The controls := the settings object's fields. */
    void ShowValues();
    /** The fields := the controls; the imaging library's background and unused-area colours
     *  := the settings'; then the section into the settings INI. */
    void StoreSettings();

    /** Nothing without the program's settings object. Asks for a *.CIE file from its
     *  libraries folder, reads it into the settings object and shows the values. */
    void ToolButtonLoadClick();
    /** Nothing without the program's settings object. Asks for a name from its libraries
     *  folder, then StoreSettings, the file, and ShowSettings. */
    void ToolButtonSaveClick();
    /** The defaults into the settings object, shown. */
    void ToolButtonDefaultClick();

    // The page's controls, named as the page names them.
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButtonLoad = nullptr;
    QToolButton* ToolButtonSave = nullptr;
    QToolButton* ToolButtonDefault = nullptr;
    /** Background width and height (1..10000) and the handle size (1..40). */
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    TG32ColorPickerPanelControl* IEBackgroundColor = nullptr;
    TG32ColorPickerPanelControl* IEHandleFill = nullptr;
    TG32ColorPickerPanelControl* IEHandleFrame = nullptr;
    TG32ColorPickerPanelControl* IEUnUsedFillColor = nullptr;
    TG32ColorPickerPanelControl* IEUnUsedRectColor = nullptr;
    QCheckBox* cPivotVisible = nullptr;
    /** The *.CIE file dialogs; the folder is set on every click. */
    TFileDialogOptions OpenDialog1;
    TFileDialogOptions SaveDialog1;

private:
    void Build();
};

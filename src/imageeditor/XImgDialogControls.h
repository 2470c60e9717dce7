#pragma once
// What the image editor's dialogs and its settings page share: the size edits, the ARGB
// swatch, the base of its modal tool windows (made once, hidden between uses, opened where the
// last adjustment dialog was closed), and the base of the resize and new-image dialogs with
// their width and height edits and the list of square size presets.

#include "imaging/effects/dialogs/XGR32_AdjustmentForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QLayout;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolBar;
class QToolButton;
class TG32ColorPickerPanelControl;

/** One button of a settings page's tool bar: its hint and what a click does. */
struct TSettingsToolButton {
    QString Hint;
    std::function<void()> Click;
};
/** The tool bar of a settings page, "ToolBar1", with "ToolButtonLoad", "ToolButtonSave" and
 *  "ToolButtonDefault" (open, save and reset glyphs); a click runs the button's action, an error
 *  going to the error box. */
struct TSettingsToolBar {
    QToolBar* Bar = nullptr;
    QToolButton* Load = nullptr;
    QToolButton* Save = nullptr;
    QToolButton* Default = nullptr;
};
TSettingsToolBar NewSettingsToolBar(QWidget* page, TSettingsToolButton load, TSettingsToolButton save,
                                    TSettingsToolButton reset);

/** A spin edit of min..max, named. */
QSpinBox* NewSizeSpinEdit(QWidget* parent, const char* name, int min, int max);
/** An ARGB swatch with the hint "Click to set Color", named. */
TG32ColorPickerPanelControl* NewColorSwatch(QWidget* parent, const char* name);

/** The presets under "Default": item i is the square size 2^(i+2), "4x4 Pixel" to
 *  "4096x4096 Pixel". */
constexpr int SizePresetCount = 11;
int SizePreset(int item);
QString SizePresetCaption(int item);

template <class T>
std::unique_ptr<T>& SharedDialogSlot()
{
    static std::unique_ptr<T> dialog;
    return dialog;
}
template <class T>
void FreeSharedDialog()
{
    SharedDialogSlot<T>().reset();
}
/** The one dialog of class T, made on first use and owned by the application, which frees it
 *  as it ends. */
template <class T>
T& SharedDialog()
{
    std::unique_ptr<T>& slot = SharedDialogSlot<T>();
    if (!slot) {
        slot = std::make_unique<T>();
        qAddPostRoutine(&FreeSharedDialog<T>);
    }
    return *slot;
}

/** A modal tool window of the image editor: the adjustment dialogs' tool window. */
class TImgToolDialog : public TAdjustmentToolDialog {
public:
    explicit TImgToolDialog(QWidget* parent = nullptr) : TAdjustmentToolDialog(parent) {}
};

/** The resize and new-image dialogs' common part: a preset picked fills both edits; an edit
 *  changed otherwise removes the list's selection. Nothing else happens before the dialog
 *  closes. */
class TImgSizeDialogBase : public TImgToolDialog {
public:
    explicit TImgSizeDialogBase(QWidget* parent = nullptr);

    /** With an item selected: both edits := its size, with Updating set. */
    void ListBox1Click();
    /** Both edits: unless Updating, the list's selection goes. */
    void cEdit_WidthChange();

    int NewWidth = 0;
    int NewHeight = 0;
    bool Updating = false;

    QSpinBox* cEdit_Width = nullptr;
    QSpinBox* cEdit_Height = nullptr;
    /** The preset list headed "Default". */
    QListWidget* ListBox1 = nullptr;

protected:
    /** Sets both edits with Updating set (the list keeps its selection). */
    void SetEdits(int width, int height);
    /** The dialog's layout: the edits with, below them, extras (the dialog's own controls) on
     *  the left, the presets on the right, OK and Cancel at the bottom; a fixed size. */
    void LayOut(QLayout* extras);

private:
    /** The two edits with their captions and "pixels". */
    QWidget* EditsBox();
    /** The heading "Default" over the preset list. */
    QWidget* PresetBox();
};

#pragma once
// The settings dialog's page "Object Inspectors": the eleven colours and five flags of the
// object inspectors as swatches and check boxes, a sample inspector that shows them at once,
// and loading, saving and defaults of object inspector settings files (*.COI).
//
// How the settings dialog holds it:
//
//     auto* page = new TInspectorsSettings(tabInspectors);
//     page->Inspector1->Add(sample);        // the rows the sample shows
//     page->ShowSettings(ProgramSettings()); // when the dialog opens
//     ...
//     if (result == mrOk)
//         page->StoreSettings(ProgramSettings());
//
// The page's Load, Save and Default change the settings object at once, whatever the dialog's
// result; the swatches and boxes reach it only through StoreSettings. The object inspectors of
// the page and popup editors take the settings object's values each time it changes here.

#include "designer/inspector/InspectorSettingsSlots.h"
#include "imageeditor/xImgModule.h"
#include "platform/core/Dialogs.h"

#include <QFrame>
#include <array>

class QCheckBox;
class QLabel;
class QScrollArea;
class QToolBar;
class QToolButton;
class TCommonProgramSettings;
class TELPropertyInspector;
class TShapeControl;

class TInspectorsSettings : public QFrame {
public:
    explicit TInspectorsSettings(QWidget* parent = nullptr);
    ~TInspectorsSettings() override;

    /** The swatches and boxes := the settings' group, then ApplyPreview. Nothing for null. */
    void ShowSettings(const TCommonProgramSettings* settings);
    /** The settings' group := the swatches and boxes, and the object inspectors take it at
     *  once. Nothing for null. */
    void StoreSettings(TCommonProgramSettings* settings) const;
    /** The sample inspector takes every swatch's colour and every box's flag. */
    void ApplyPreview();
    /** The group as the page shows it now. */
    TInspectorLook ShownLook() const;
    /** Tall enough for every swatch, box and the note without scrolling; the scroll box
     *  scrolls only when the dialog is made smaller than that. */
    QSize sizeHint() const override;

    /** Any mouse button on the swatch of tag 1 to 11: the colour dialog from its colour; a
     *  chosen colour goes to the swatch and the sample. Other tags: nothing. */
    void Shape1MouseDown(int tag);
    /** Every box: ApplyPreview. */
    void cShowCategoriesClick();
    /** Nothing without the program's settings object. A *.COI file from its libraries folder
     *  is read into the settings object and shown. */
    void ToolButtonLoadClick();
    /** Nothing without the program's settings object. The page into the settings object, then
     *  the file, then shown again. */
    void ToolButtonSaveClick();
    /** The default inspector colours and flags into the settings object, shown. */
    void ToolButtonDefaultClick();

    /** The red note under the boxes: the page's values reach the object inspectors with OK
     *  (Load, Save and Default reach them at once). */
    static const QString RestartNote;

    // The page's controls, named as the page names them.
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButtonLoad = nullptr;
    QToolButton* ToolButtonSave = nullptr;
    QToolButton* ToolButtonDefault = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    /** Shape1 to Shape11: tag i + 1 is element i. */
    std::array<TShapeControl*, InspectorColorCount> Shapes{};
    /** The captions of the swatches, in the same order. */
    std::array<QLabel*, InspectorColorCount> ShapeLabels{};
    QCheckBox* cGridVisible = nullptr;
    QCheckBox* cGutterVisible = nullptr;
    QCheckBox* cShowCategories = nullptr;
    QCheckBox* cExpandedCategories = nullptr;
    QCheckBox* cSelectionStyleFlat = nullptr;
    QLabel* LabelRestart = nullptr;
    /** Read-only: shows what the settings dialog adds to it. */
    TELPropertyInspector* Inspector1 = nullptr;
    /** Opened fully, any colour, sixteen custom colours "FFFFFFFF". */
    TImgColorDialog ColorDialog1;
    /** The *.COI file dialogs; the folder is set on every click. */
    TFileDialogOptions OpenDialog1;
    TFileDialogOptions SaveDialog1;

private:
    void Build();
    /** Load, Save or Default changed the settings object: the object inspectors take it and
     *  the page shows it. */
    void SettingsChanged(const TCommonProgramSettings* settings);
    std::array<QCheckBox*, InspectorFlagCount> Boxes() const;
};
